/*
 * Builds securities and drives the order panel for the trading view tests. InputPanelTest::SetUp
 * pins the rules clock, logs in and marks the trade connection up before it creates the panel,
 * then records each order the panel emits. A test hands in a security with open(), sets the inputs
 * through the helpers and reads what was emitted or asked. Clock, session, connection flag and
 * security tables are shared by the whole process, so TearDown destroys the panel first and then
 * resets them.
 */
#include "TradeViewsTestSupport.h"

#include <QLineEdit>
#include <QTest>

#include "CentreRig.h"
#include "CommonComboBox.h"
#include "ExchangeRules.h"
#include "LoginRecords.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "TradeInputView2.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"

namespace tradeviewstest {

market_quote::TradeDataItem item(const QString& symbol, const QString& exchange, int type, const QString& series,
                                 int lot, const QString& ladder, double last)
{
    market_quote::TradeDataItem t;
    t.symbol = symbol;
    t.securityInfo.symbol = symbol;
    t.securityInfo.exchange = exchange;
    t.securityInfo.prod_type = type;
    t.securityInfo.series = series;
    t.securityInfo.lot_size = lot;
    t.securityInfo.eng_name = symbol + QStringLiteral(" name");
    // The same maturity for each security, later than the date in pinHongKongTime, so none counts
    // as expired under the pinned clock.
    t.securityInfo.maturity_date = QDate(2027, 3, 30);
    t.spreadTable.parse(ladder, 1e-9, -1);
    t.lastPrice = last;
    return t;
}

market_quote::TradeDataItem hkfeFuture(const QString& symbol, double last)
{
    return item(symbol, QStringLiteral("HKFE"), 2, QStringLiteral("HSI"), 1, QStringLiteral("100000,1"), last);
}

market_quote::TradeDataItem sehkStock(const QString& symbol, int type)
{
    // The lot of 500 is the one lot size above 1 among these helpers, so lot rules show on this
    // security.
    return item(symbol, QStringLiteral("SEHK"), type, QString(), 500, QStringLiteral("100000,0.5"), 400);
}

market_quote::TradeDataItem usStock(const QString& symbol, int type)
{
    return item(symbol, QStringLiteral("NASDAQ"), type, QString(), 1, QStringLiteral("100000,0.01"), 190);
}

void pinHongKongTime(int hour, int minute)
{
    // The wall-clock time is labelled UTC and moved back eight hours: 10:00 becomes 02:00 UTC, and
    // 07:00 becomes 23:00 of the day before. Hong Kong has no daylight saving, so the fixed offset
    // holds.
    const QDateTime utc = QDateTime(QDate(2026, 12, 14), QTime(hour, minute), Qt::UTC).addSecs(-8 * 3600);
    // The time is captured by value, so the clock stands still until it is set again.
    setRulesClock([utc] { return utc; });
}

void login(const QString& entitlement)
{
    STLoginInfo info;
    info.result = true;
    info.clientId = QString::fromLatin1(kClient);
    info.entitlement = entitlement;
    CSessionInfo::instance()->setLoginInfo(info);
}

void selectStyle(CTradeInputView2* panel, int code)
{
    const int index = panel->styleCombo()->findData(code);
    // A fatal failure ends this helper but not the calling test, which goes on with the former
    // order type still selected.
    ASSERT_GE(index, 0) << "no order type " << code;
    panel->styleCombo()->setCurrentIndex(index);
}

void selectDuration(CTradeInputView2* panel, int code)
{
    // Found by its displayed text instead of item data. The code is narrowed to eight bits, so 256
    // would look up 0.
    const int index = panel->duraWidget()->comboBox()->findText(OrderDuraComboBox::durationText(uint8_t(code)));
    ASSERT_GE(index, 0) << "no duration " << code;
    panel->duraWidget()->comboBox()->setCurrentIndex(index);
}

void typeInto(QWidget* lineOwner, const QString& text)
{
    QLineEdit* edit = nullptr;
    if (auto* price = qobject_cast<SymbolPriceLineView*>(lineOwner))
        edit = price->getLineEdit();
    else if (auto* quantity = qobject_cast<SymbolQuantityLineView*>(lineOwner))
        edit = quantity->getLineEdit();
    // Any widget other than a price or quantity line leaves the pointer null and fails here.
    ASSERT_NE(edit, nullptr);
    // setText emits textChanged but not textEdited, so code listening for the latter does not see
    // this input.
    edit->setText(text);
}

void InputPanelTest::SetUp()
{
    UserFolderTest::SetUp();
    pinHongKongTime(10, 0);
    login(QStringLiteral("TRADE.HKFE,TRADE.SEHK,TRADE.SGX,TRADE.CME,TRADE.ICE"));
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    panel = std::make_unique<CTradeInputView2>();
    panel->setNotifyManage(&notifier);
    panel->setAccountList({kAccount, kOtherAccount});
    panel->setAccount(kAccount);
    // The panel is its own connection context, so the recording ends when the panel is destroyed.
    QObject::connect(panel.get(), &CTradeInputView2::addOrderSignal, panel.get(),
                     [this](const QVariant& v) { emitted << v.value<STAddOrderRequest>(); });
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
}

void InputPanelTest::TearDown()
{
    panel.reset();
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
    setRulesClock({});
    CSessionInfo::instance()->reset();
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    UserFolderTest::TearDown();
}

void InputPanelTest::open(const market_quote::TradeDataItem& data)
{
    // The symbol goes in first, so the data that follows belongs to the symbol the panel already
    // shows.
    panel->setSymbol(data.symbol);
    panel->setTradeData(data);
}

int InputPanelTest::confirmations() const
{
    int n = 0;
    for (const Notice& notice : notifier.notices)
        n += notice.type == 1 ? 1 : 0;
    return n;
}

} // namespace tradeviewstest
