/*
 * Gives a position row its initial texts, so a value nobody has filled in already reads "--" in
 * nearly every text field, and groups such rows under one account.
 */
#pragma once
// Display records of the position views: one position as texts, and all
// positions of one account.
#include <QList>
#include <QMetaType>
#include <QString>

namespace UIShowStruct {

struct STPositionInfo
{
    QString account = QStringLiteral("--");
    QString symbol = QStringLiteral("--");
    QString name = QStringLiteral("--");
    QString lastPrice = QStringLiteral("--");
    QString preClose = QStringLiteral("--");
    QString contractSize = QStringLiteral("--");
    QString netPosition = QStringLiteral("--");
    QString avgPrice = QStringLiteral("--");
    QString dayLong = QStringLiteral("--");
    QString dayShort = QStringLiteral("--");
    // Starts empty, not "--" like its neighbours, so a test for the placeholder misses an unfilled
    // value here.
    QString dayNet;
    QString bodPosition = QStringLiteral("--");
    QString realizedPnl = QStringLiteral("--");
    QString unrealizedPnl = QStringLiteral("--");
    QString pnl = QStringLiteral("--");
    QString marketValue = QStringLiteral("--");
    QString currency = QStringLiteral("--");
    QString expiryDate = QStringLiteral("--");
    QString exchange = QStringLiteral("--");
    // Also starts empty instead of "--".
    QString exchangeRate;
    QString stopLoss = QStringLiteral("--");
    QString stopProfit = QStringLiteral("--");
    QString closeOrderNo = QStringLiteral("--");
    qint64 time = 0;
};

struct STAccountPositionInfo
{
    QString account;
    // Implicitly shared: copying the record copies no rows until one copy is modified.
    QList<STPositionInfo> positions;
};

} // namespace UIShowStruct

// Must stay at global scope, since the macro opens Qt's own namespace; the tag spells "::" as "_"
// because it must be an identifier.
QT_DECL_METATYPE_EXTERN_TAGGED(UIShowStruct::STPositionInfo, UIShowStruct_STPositionInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(UIShowStruct::STAccountPositionInfo, UIShowStruct_STAccountPositionInfo, )
