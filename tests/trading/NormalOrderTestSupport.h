/*
 * Gives the tests an order page that works without the trading panel and still sends through the
 * real gate. PageRig owns a TestHost and a page, ties them together by pointers and loads the page
 * with one future's trade data. The host answers the page's callbacks: beginOrder holds off a
 * second order, checkAndFillRequest supplies account and symbol, and submitOrder passes the
 * request to COrderMsgAnalysisManage and records it once accepted. Tests steer the page by writing
 * the host's public fields, such as symbol or position, before or during a press.
 */
#pragma once
// Pieces of the normal order page's tests: a host that stands where the
// panel stands and sends through the real order gate, and a page on it with
// the HSI future of OrderInputTestSupport.h.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <functional>

#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonMessageBox.h"
#include "MarketRecords.h"
#include "NormalOrderWidget.h"
#include "OrderInputTestSupport.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderRecords.h"
#include "PriceLines.h"
#include "QuoteDisplayRecords.h"
#include "ExchangeRules.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"

namespace normaltest {

inline const QString kAccount = QStringLiteral("C1001-A");

using orderinputtest::hkfeFuture;
using orderinputtest::resetPageState;
using orderinputtest::setHongKongTime;
using orderinputtest::storeSecurity;
using orderinputtest::tickOfOne;
using orderinputtest::BoxAnswerer;

// What the panel is to the page: the symbol, account, position and trade
// data it holds, the order-in-progress guard, and sending through the gate.
class TestHost : public CNormalOrderHost
{
public:
    // Set by PageRig. The after-hours methods use it without a null check, so a TestHost used
    // alone needs a page first.
    CNormalOrderWidget* page = nullptr;
    QString symbol = QStringLiteral("HSIZ6");
    QString account = kAccount;
    QString clientId = QStringLiteral("C1001");
    double position = 0;
    bool ready = true;
    market_quote::TradeDataItem data;
    bool inProgress = false;
    int droppedPresses = 0;
    QSet<QString> declined;  // symbols whose confirmation the user declines
    QList<STAddOrderRequest> sent;

    // Fills only who orders and which symbol; side, price, quantity and flags stay as the page has
    // them. Without a symbol or ready trade data it returns false and leaves r untouched.
    bool checkAndFillRequest(STAddOrderRequest& r) override
    {
        if (symbol.isEmpty() || !ready)
            return false;
        r.account = account;
        r.clientId = clientId;
        r.runner = clientId;
        r.symbol = symbol;
        return true;
    }
    bool submitOrder(const STAddOrderRequest& r, QWidget*) override { return send(r); }
    bool submitOrder(const STAddOrderRequest& r, const market_quote::TradeDataItem&, QWidget*) override
    {
        return send(r);
    }
    uint32_t getAfterHoursFlag() override
    {
        QCheckBox* box = page->getAHFTCheckBox();
        // isVisibleTo judges the box relative to the page, so it works for a page that has not
        // been shown, where isVisible would be false.
        return box->isVisibleTo(page) && box->isChecked() ? 0x200 : 0;
    }
    QString getCurSymbol() const override { return symbol; }
    QString getCurAccount() const override { return account; }
    double netPosition() const override { return position; }
    bool tradeDataReady() const override { return ready; }
    const market_quote::TradeDataItem& tradeData() const override { return data; }
    double parsePriceText(const QString& text) const override { return text.toDouble(); }
    QCheckBox* getAHFTCheckBox() override { return page->getAHFTCheckBox(); }
    // Each true needs a matching endOrder, or later presses are refused and counted as dropped.
    bool beginOrder(const QString&) override
    {
        if (inProgress) {
            ++droppedPresses;
            return false;
        }
        inProgress = true;
        return true;
    }
    void endOrder() override { inProgress = false; }

private:
    bool send(const STAddOrderRequest& r)
    {
        if (declined.contains(r.symbol))
            return false;
        if (!COrderMsgAnalysisManage::instance()->checkOrderRequest(QVariant::fromValue(r)))
            return false;
        // Reached after the gate has accepted, so the list leaves out declined and refused
        // requests.
        sent.append(r);
        return true;
    }
};

// A page on the host with the HSI future's trade data, last 20000, best
// 19999 / 20001.
struct PageRig
{
    // Declared before page and so destroyed after it, since the page is given a pointer to the
    // host.
    TestHost host;
    CNormalOrderWidget page;
    market_quote::SecurityInfo info = hkfeFuture(QStringLiteral("HSIZ6"), QStringLiteral("HSI"));

    PageRig()
    {
        storeSecurity(info);
        host.page = &page;
        host.data.symbol = info.symbol;
        host.data.securityInfo = info;
        host.data.spreadTable = tickOfOne();
        host.data.lastPrice = 20000;
        page.setSubTradeWidget(&host);
        page.initTradeState();
        page.setSymbol(info.symbol);
        page.setSecurityInfo(info, host.data.spreadTable);
        page.setPrice(20000);
        page.updateT1CheckBox();
        page.updateQuotation(quote(20000, 19999, 20001));
    }

    static QuotationDisplayData quote(double last, double bid, double ask)
    {
        QuotationDisplayData q;
        q.symbol = QStringLiteral("HSIZ6");
        // QString::number keeps six significant digits by default: 20000 stays 20000, but 1234567
        // would turn into 1.23457e+06.
        q.lastPrice = QString::number(last);
        LevelRow b;
        b.price = QString::number(bid);
        b.volume = QStringLiteral("3");
        LevelRow a;
        a.price = QString::number(ask);
        a.volume = QStringLiteral("5");
        q.bidLevels = {b};
        q.askLevels = {a};
        return q;
    }

    // Advanced with the type of the code, or not Advanced for -1.
    void choose(int type)
    {
        if (type < 0) {
            page.advancedBox()->setChecked(false);
            return;
        }
        page.advancedBox()->setChecked(true);
        // findData gives -1 for a type that is not in the list, which clears the selection instead
        // of failing.
        page.typeList()->setCurrentIndex(page.typeList()->findData(type));
    }
    void choosePeriod(int code) { page.periodList()->setCurrentIndex(page.periodList()->findData(code)); }
    static void setText(SymbolPriceLineView* line, const QString& text) { line->getLineEdit()->setText(text); }
    void setQuantity(int n) { page.quantityLine()->getLineEdit()->setText(QString::number(n)); }
};

} // namespace normaltest
