#pragma once
// The algo input on its own: a security of a chosen class in the stores, its
// trade data applied, the user's account, and a notifier standing where the
// notification manager stands (records tips and confirmations, answers the
// confirmation, runs what may happen while it is open).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "AlgoTradeView.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "OrderInputTestSupport.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "UiMsgNotification.h"

namespace algotest {

inline const QString kAccount = QStringLiteral("C1001-A");

struct ConfirmRecorder : KyMsgNotification::IUiMsgNotification
{
    QList<OrderConfirmInfo> confirms;
    QStringList confirmTitles;
    QStringList tips;
    bool answer = true;
    std::function<void()> during;  // runs inside each confirmation

    bool notify(int type, const QString& text, const QVariant& data) override
    {
        if (type != 1) {
            tips << text;
            return true;
        }
        confirms << data.value<OrderConfirmInfo>();
        confirmTitles << text;
        if (during)
            during();
        return answer;
    }
};

// A security of the exchange and type, ticks of 1 up to 100000, expiring
// at the end of 2030.
inline market_quote::SecurityInfo security(const QString& symbol, const QString& exchange, int type,
                                           const QString& series = QString())
{
    market_quote::SecurityInfo info = orderinputtest::hkfeFuture(symbol, series);
    info.exchange = exchange;
    info.prod_type = type;
    return info;
}

struct AlgoRig
{
    ConfirmRecorder notifier;
    CAlgoTradeView view;
    QList<QList<STAddOrderRequest>> presses;  // what each emission carried

    explicit AlgoRig(const market_quote::SecurityInfo& info, double last = 20000, double position = 0)
    {
        orderinputtest::storeSecurity(info);
        view.setMsgNotification(&notifier);
        view.setAccountList({kAccount, QStringLiteral("C1001-B")});
        QObject::connect(&view, &CAlgoTradeView::addOrderSignal,
                         [this](const QVariant& v) { presses << CAlgoTradeView::requestsOf(v); });
        view.setSymbol(info.symbol);
        view.setTradeData(tradeData(info, last));
        view.setPosition(position);
    }
    static market_quote::TradeDataItem tradeData(const market_quote::SecurityInfo& info, double last)
    {
        market_quote::TradeDataItem d;
        d.symbol = info.symbol;
        d.securityInfo = info;
        d.spreadTable = orderinputtest::tickOfOne();
        d.lastPrice = last;
        d.hasPrice = true;
        return d;
    }
    void choose(int code)
    {
        CCommonComboBox* combo = view.styleCombo();
        combo->setCurrentIndex(combo->findData(code));
    }
    void chooseDuration(int code)
    {
        CCommonComboBox* combo = view.durationCombo()->comboBox();
        combo->setCurrentIndex(combo->findText(OrderDuraComboBox::durationText(uint8_t(code))));
    }
    static void setText(SymbolPriceLineView* line, const QString& text) { line->getLineEdit()->setText(text); }
    void setQuantity(int n) { view.quantityLine()->getLineEdit()->setText(QString::number(n)); }
    // 1 Long, 0 Short.
    void press(int side) { (side == 1 ? view.longButton() : view.shortButton())->click(); }
    QList<int> styleCodes() const
    {
        QList<int> codes;
        for (int i = 0; i < view.styleCombo()->count(); ++i)
            codes << view.styleCombo()->itemData(i).toInt();
        return codes;
    }
};

} // namespace algotest
