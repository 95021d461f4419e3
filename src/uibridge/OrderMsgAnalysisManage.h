#pragma once
// The one gate every order command of the views passes before it reaches
// the order data centre, and the order display rows and permissions.
#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include "OrderDisplayRecords.h"
#include "STOrderData.h"

class CUIOrderDataManage;
namespace KyMsgNotification {
class IUiMsgNotification;
}

// Translation context of the direction, cash-flow and special status texts.
class COrderAnalysisAssist : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void directionText(const UIShowStruct::STOrderData& order, QString& text, QColor& color) const;
    QString statusText(const UIShowStruct::STOrderData& order, const QMap<int, QString>& statusTexts) const;
};

class COrderMsgAnalysisManage : public QObject
{
    Q_OBJECT
public:
    // Created on the first call (GUI thread), never destroyed.
    static COrderMsgAnalysisManage* instance();

    // True when the request passed its checks and was handed on unchanged;
    // every refusal shows one tip. The flag has no effect.
    bool checkOrderRequest(const QVariant& request, bool unused = false);
    // The same checks and the same tip, but nothing is handed on: inputs of
    // several requests check every one before they send the first.
    bool verifyOrderRequest(const QVariant& request);
    void retranslate();
    QMap<int, QString> statusTexts() const { return m_statusTexts; }

    // dateMode not empty: full date and time, else the time of day.
    void orderDataToGridRow(const UIShowStruct::STOrderData& order, STOrderDisplayRow& row, QString dateMode);
    STOrderOperability getOrderOperability(const UIShowStruct::STOrderData& order);
    // The order with its four permission flags set (1 forbids), as the chart
    // page's hook wants it.
    static UIShowStruct::STOrderData withOperabilityFlags(const UIShowStruct::STOrderData& order);

    // Seams. The notifier is the process-wide notification manager when
    // unset; the order manager is registered by the UI data registry.
    void setNotifier(KyMsgNotification::IUiMsgNotification* notifier) { m_notifier = notifier; }
    KyMsgNotification::IUiMsgNotification* notifier() const;
    void setOrderDataManage(CUIOrderDataManage* manage) { m_orderDataManage = manage; }
    CUIOrderDataManage* orderDataManage() const { return m_orderDataManage; }

private:
    COrderMsgAnalysisManage();
    bool refuse(const char* text);
    bool checkAdd(const QVariant& v);
    bool checkChange(const QVariant& v);
    bool checkOrderNoRunnerFlag(const QString& orderNo, const QString& runner, const QString& flag);
    bool checkBulkCancel(const QVariant& v);
    bool checkQuote(const QVariant& v);

    QMap<int, QString> m_statusTexts;
    COrderAnalysisAssist m_assist;
    KyMsgNotification::IUiMsgNotification* m_notifier = nullptr;
    CUIOrderDataManage* m_orderDataManage = nullptr;
};
