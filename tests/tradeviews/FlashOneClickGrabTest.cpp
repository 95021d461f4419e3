// The Flash Order and One Click views show their texts whole in the three
// languages, dark and white: Flash on both pages, One Click in its normal
// and compact layout with own orders and a position, and the one-click
// confirmation of a fraction-priced future; review grabs of each (only with
// TERMINAL_SCREENSHOT_DIR set).
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "DialogRunner.h"
#include "ExchangeRules.h"
#include "LevelQuoteViewC.h"
#include "LoginDataManager.h"
#include "MiniFlashOrderView.h"
#include "MiniOneClickTradeView.h"
#include "MiniViewCreators.h"
#include "OneClickTradeInputView.h"
#include "PositionDisplayRecords.h"
#include "PriceLines.h"
#include "QuoteDisplayRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "SubTradeWidget.h"
#include "TestUi.h"
#include "TradeMiniViews.h"
#include "TradeViewsTestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMsgNotifyManage.h"

using namespace tradeviewstest;

namespace {

// Key of the setting in CLoginDataManager that the confirmation test turns to 1 before it sends an
// order.
constexpr int kOneClickConfirmSetting = 20;

// Language 2 keeps the plain file name, while the others get an underscore and their name, so
// grabs in different languages don't overwrite each other.
QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

// Builds eight levels a side around bestBid, which is also the last price. With bestBid 452.25 and
// tick 0.25, asks run from 452.50 up to 454.25 and bids from 452.25 down to 450.50. The second
// value differs by side, 3 to 17 in steps of two for asks and 4 to 11 for bids, so swapped sides
// would be visible in a grab.
market_quote::LevelQuot book(const QString& symbol, double bestBid, double tick)
{
    market_quote::LevelQuot q;
    q.symbol = symbol;
    q.lastPrice = bestBid;
    for (int i = 0; i < 8; ++i) {
        q.askLevels.append(market_quote::LevelItem{bestBid + tick * (i + 1), 3 + 2 * i, 1});
        q.bidLevels.append(market_quote::LevelItem{bestBid - tick * i, 4 + i, 1});
    }
    return q;
}

market_quote::TradeDataItem cornFuture()
{
    market_quote::TradeDataItem d = item(QStringLiteral("ZCH7"), QStringLiteral("CBOT"), 2, QStringLiteral("ZC"), 1,
                                         QStringLiteral("99999999,0.25"), 452.25);
    // This flag also makes openOneClick build the book in steps of 0.25 rather than 1.
    d.securityInfo.is_converted_score = true;
    d.securityInfo.price_multiplier = 1.25;
    d.securityInfo.price_decimal = 1;
    return d;
}

// Account and symbol are fixed, so these orders belong to the same kAccount and HSIZ6 pair as the
// position in the normal and compact test.
UIShowStruct::STOrderData order(const QString& number, int direction, double price, double quantity)
{
    UIShowStruct::STOrderData o;
    o.orderNo = number;
    o.account = kAccount;
    o.symbol = QStringLiteral("HSIZ6");
    o.direction = o.side = direction;
    o.price = price;
    o.quantity = quantity;
    o.status = 2;
    return o;
}

// Shows each dialog, grabs it and accepts it.
class GrabbingRunner : public CDialogRunner
{
public:
    // Optional; runs while the dialog is visible and before exec returns, so whatever it captures
    // must still be alive then.
    std::function<void(QDialog*)> onOpen;
    int exec(QDialog* dialog) override
    {
        // show() returns at once, whereas a modal exec would start a nested event loop and block
        // the test waiting for a click.
        dialog->show();
        if (onOpen)
            onOpen(dialog);
        return QDialog::Accepted;
    }
};

struct FlashOneClickGrabTest : UserFolderTest
{
    void SetUp() override
    {
        UserFolderTest::SetUp();
        pinHongKongTime(10, 0);
        login(QStringLiteral("TRADE.HKFE,TRADE.CBOT,OE.AHFT,CORPRO.PREMIUM"));
        // Set by hand because the test opens no server connection; TearDown puts it back to false.
        CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
        // Must come before any createView call, since the tests get their views from these
        // registered creators.
        tradeviews::registerMiniViews();
    }
    void TearDown() override
    {
        // Creators, connection flag, clock, session and the two tables are shared beyond one test,
        // so they are put back here, before the base class does its own cleanup.
        CMiniViewCreators::clear();
        CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
        setRulesClock({});
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
        UserFolderTest::TearDown();
    }

    static std::unique_ptr<miniOneCliceTradeView> openOneClick(const market_quote::TradeDataItem& data)
    {
        // The cast is unchecked and relies on kViewType being registered for this very class. The
        // parent is null, so the unique_ptr is the sole owner.
        std::unique_ptr<miniOneCliceTradeView> v(static_cast<miniOneCliceTradeView*>(
            CMiniViewCreators::createView(miniOneCliceTradeView::kViewType, nullptr)));
        v->onUpdateAccountList({kAccount, kOtherAccount});
        v->setViewParam({{"symbol", data.symbol}, {"account", kAccount}});
        v->show();
        v->updateTradeData(v->viewKey(), data);
        // The step must suit the price: 452.25 with 0.25 gives a best ask of 452.50, a proper
        // quarter, where a step of 1 would skip the quarters between.
        v->updateLevelQuot(book(data.symbol, data.lastPrice, data.securityInfo.is_converted_score ? 0.25 : 1));
        // The order call in the confirmation test passes no 2 among its arguments, so the quantity
        // has to be in the input beforehand.
        v->input()->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
        return v;
    }
};

} // namespace

// At the user's font sizes 12 and 14 px (the account line's label read
// "Accoun" at 14).
TEST_F(FlashOneClickGrabTest, FlashOrderViewOnBothPages)
{
    for (int pixels : testui::fitFontSizes()) {
        SCOPED_TRACE(pixels);
        testui::FontSizeScope font(pixels);
        testui::forEachThemeAndLanguage([&](int theme, int language) {
            // 12 px adds nothing and other sizes add theirs, so language 2 gives flash_page at 12
            // and flash_page_14px at 14.
            const QString suffix = suffixOf(language) + (pixels == 12 ? QString() : QStringLiteral("_%1px").arg(pixels));
            std::unique_ptr<miniFlashOrderView> view(static_cast<miniFlashOrderView*>(
                CMiniViewCreators::createView(miniFlashOrderView::kViewType, nullptr)));
            CSubTradeWidget* panel = view->panel();
            panel->onUpdateAccountList({kAccount, kOtherAccount});
            view->setViewParam({{"symbol", "HSIZ6"}, {"account", kAccount}});
            view->show();
            market_quote::TradeDataItem data = hkfeFuture();
            data.levelQuot.bidLevels.append({19999, 5, 1});
            data.levelQuot.askLevels.append({20001, 7, 1});
            panel->updateTradeData(panel->viewId(), data);
            // The same book goes in twice, as numbers to the panel and as ready text to the view.
            // Keep both at 19999 with 5 and 20001 with 7, or the grab may show two different
            // markets.
            QuotationDisplayData q;
            q.symbol = q.quoteSymbol = QStringLiteral("HSIZ6");
            q.bidLevels.append({QStringLiteral("19999"), QStringLiteral("5"), QStringLiteral("(1)")});
            q.askLevels.append({QStringLiteral("20001"), QStringLiteral("7"), QStringLiteral("(1)")});
            view->updateQuotationData(q);
            UIShowStruct::STPositionInfo position;
            position.account = kAccount;
            position.symbol = QStringLiteral("HSIZ6");
            position.netPosition = QStringLiteral("2");
            position.unrealizedPnl = QStringLiteral("1,200.00");
            position.pnl = QStringLiteral("1,500.00");
            view->onUpdatePositionData(position);
            // Both pages are grabbed from one view with the same data; each click must come before
            // its grab and text check.
            panel->onBtnLightClickedSlot();
            testui::grabForReview(view.get(), "tradeviews", "flash_page" + suffix, theme);
            testui::expectTextFits(view.get(), QStringLiteral("flash page"));
            panel->onBtnNormalClickedSlot();
            testui::grabForReview(view.get(), "tradeviews", "flash_normal_page" + suffix, theme);
            testui::expectTextFits(view.get(), QStringLiteral("flash normal page"));
        });
    }
}

TEST_F(FlashOneClickGrabTest, OneClickViewNormalAndCompactWithOrdersAndPosition)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        auto view = openOneClick(hkfeFuture());
        view->input()->setOrderList({order("B1", 0, 19998, 3), order("B2", 0, 19997, 1), order("S1", 1, 20003, 2)});
        UIShowStruct::STPositionInfo position;
        position.account = kAccount;
        position.symbol = QStringLiteral("HSIZ6");
        // A short position and a loss bring minus signs into the texts, which the flash test's
        // positive values don't cover.
        position.netPosition = QStringLiteral("-3");
        position.unrealizedPnl = QStringLiteral("-12,345.67");
        view->onUpdatePositionData(position);
        testui::grabForReview(view.get(), "tradeviews", "one_click" + suffix, theme);
        testui::expectTextFits(view.get(), QStringLiteral("one click"));
        view->input()->onChangeMod();
        // A failed ASSERT leaves only this lambda, not the whole test; it keeps a normal layout
        // from being saved and checked under the compact name.
        ASSERT_TRUE(view->input()->isCompact());
        testui::grabForReview(view.get(), "tradeviews", "one_click_compact" + suffix, theme);
        testui::expectTextFits(view.get(), QStringLiteral("one click compact"));
    });
}

TEST_F(FlashOneClickGrabTest, OneClickConfirmationOfAFractionPrice)
{
    CLoginDataManager::instance()->setViewParam(kOneClickConfirmSetting, 1);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        auto view = openOneClick(cornFuture());
        UiMsgNotifyManage notifier{UiMsgNotifyManage::Sources{}};
        auto runner = std::make_shared<GrabbingRunner>();
        int shown = 0;
        // Must be in place before the order is sent, because the dialog is grabbed and checked
        // only inside this callback.
        runner->onOpen = [&](QDialog* dialog) {
            ++shown;
            testui::grabForReview(dialog, "tradeviews", "one_click_confirm" + suffix, theme);
            testui::expectTextFits(dialog, QStringLiteral("one click confirmation"));
        };
        notifier.setDialogRunner(runner);
        view->input()->setNotifier(&notifier);
        // The price is the book's best bid, and its quarter is what makes the confirmation show a
        // fraction price.
        view->input()->on_oneClick_addOrder(0, 452.25, 0);
        // Without this count the test would pass with no dialog at all, as the text check would
        // never run; it also catches a second confirmation. The dialog has to open within the call
        // above, since nothing waits for it.
        EXPECT_EQ(shown, 1);
    });
}
