#pragma once
// Display records that the data centres hand to the views: every field is
// already a text.
#include <QList>
#include <QMetaType>
#include <QString>

namespace UIShowStruct {

// The money figures of one account (or one currency of it). Every field
// starts as "--"; a record the gateway marked invalid keeps them.
struct STPushAccountInfo
{
    QString clientId = QStringLiteral("--");
    QString account = QStringLiteral("--");
    QString bodTradeLimit = QStringLiteral("--");
    QString bodCashBalance = QStringLiteral("--");
    QString tradeLimit = QStringLiteral("--");
    QString cashBalance = QStringLiteral("--");
    QString withdrawBalance = QStringLiteral("--");
    QString requiredMargin = QStringLiteral("--");
    QString maintenanceMagrin = QStringLiteral("--");
    QString PNL = QStringLiteral("--");
    QString unrealizedPNL = QStringLiteral("--");
    QString marginCall = QStringLiteral("--");
    QString marginableValue = QStringLiteral("--");
    QString marketValue = QStringLiteral("--");
    QString charges = QStringLiteral("--");
    QString equity = QStringLiteral("--");
    QString creditLimit = QStringLiteral("--");
    QString currency = QStringLiteral("--");
    QString exchangerate = QStringLiteral("--");
    QString depositCashAmt = QStringLiteral("--");
    QString withdrawCashAmt = QStringLiteral("--");
    QString holdFundAmt = QStringLiteral("--");
    QString marginRatio = QStringLiteral("--");
    QString updateTime = QStringLiteral("--");

    static constexpr int kFieldCount = 24;
    // The fields in declaration order (0 clientId ... 23 updateTime).
    QString* field(int index)
    {
        QString* fields[kFieldCount] = {&clientId, &account, &bodTradeLimit, &bodCashBalance, &tradeLimit,
                                        &cashBalance, &withdrawBalance, &requiredMargin, &maintenanceMagrin, &PNL,
                                        &unrealizedPNL, &marginCall, &marginableValue, &marketValue, &charges,
                                        &equity, &creditLimit, &currency, &exchangerate, &depositCashAmt,
                                        &withdrawCashAmt, &holdFundAmt, &marginRatio, &updateTime};
        return index >= 0 && index < kFieldCount ? fields[index] : nullptr;
    }
    QString fieldText(int index) const
    {
        const QString* f = const_cast<STPushAccountInfo*>(this)->field(index);
        return f ? *f : QString();
    }
};

} // namespace UIShowStruct

QT_DECL_METATYPE_EXTERN_TAGGED(UIShowStruct::STPushAccountInfo, UIShowStruct_STPushAccountInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(QList<UIShowStruct::STPushAccountInfo>, QList_UIShowStruct_STPushAccountInfo, )
