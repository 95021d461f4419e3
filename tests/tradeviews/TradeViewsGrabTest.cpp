// The Trading and Algo views show their texts whole in the three languages,
// dark and white: the Trading view for a SEHK stock, a HKFE future after
// 16:30 and a US stock, its T+1 refusal box, and the Algo view for BBO, OCO,
// TSO and SMO, the ComboTrade view with stock legs (short-sell box) and
// future legs (T+1) and its confirmation; review grabs of each (only with
// TERMINAL_SCREENSHOT_DIR set).
#include <QAbstractItemView>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QPushButton>
#include <QTableWidget>

#include <QLabel>
#include <gtest/gtest.h>

#include "AccountDataView.h"
#include "AccountLineView.h"
#include "AlgoTradeView.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "ComboTradeInputView.h"
#include "CommonComboBox.h"
#include "CustomTabPage.h"
#include "CustomTabWidget.h"
#include "LoginDataManager.h"
#include "MiniAccountTrade.h"
#include "MiniAlgoTradeView.h"
#include "MiniComboTradingView.h"
#include "PositionWidget.h"
#include "MiniTradingView.h"
#include "MiniViewCreators.h"
#include "OrderInputTestSupport.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SingleTradeInputView.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TitleBars.h"
#include "TradeConfirmDialog.h"
#include "TradeInputView2.h"
#include "TradeMiniViews.h"
#include "TradeViewsTestSupport.h"

using namespace tradeviewstest;

namespace {

// Shared setup for the grabs: a logged-in session and the filled view registry. The tests pin the
// clock themselves where the hour matters, since some need a different hour for each case.
struct GrabTest : UserFolderTest
{
    void SetUp() override
    {
        UserFolderTest::SetUp();
        // These rights leave out after-hours trading, which the T+1 refusal box in the first test
        // depends on.
        login("TRADE.HKFE,TRADE.SEHK");
        tradeviews::registerMiniViews();
    }
    void TearDown() override
    {
        // The registry, clock, session, security data and spread tables are shared by the whole
        // process. Each is emptied here, so a later test does not find this one's login or
        // securities.
        CMiniViewCreators::clear();
        setRulesClock({});
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
        UserFolderTest::TearDown();
    }

    // Creates, fills and shows a view in the order it needs. View must be the class registered
    // under viewType, because the cast is not checked: 2 goes with miniTradingView, 16 with
    // CMiniAlgoTradeView.
    template <class View>
    std::unique_ptr<View> open(int viewType, const market_quote::TradeDataItem& data)
    {
        std::unique_ptr<View> v(static_cast<View*>(CMiniViewCreators::createView(viewType, nullptr)));
        // The accounts go in before the parameters, since a view keeps its present account when it
        // is given one it does not know.
        v->onUpdateAccountList({kAccount});
        v->setViewParam({{"symbol", data.symbol}, {"account", kAccount}});
        v->show();
        // The key is asked of the view after its symbol is set, and the data is handed over
        // directly, so no server has to answer.
        v->updateTradeData(v->tradeDataKey(), data);
        return v;
    }
};

// The ending that keeps the languages' grabs apart. Language 2 has none, so "trade_us" stays
// "trade_us", while the others add an underscore and the language's name.
QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

} // namespace

TEST_F(GrabTest, TradingViewForAStockAFutureAfterHoursAndAUSStock)
{
    // The body runs once for each theme and language and builds its views inside, so every view is
    // created with the language and theme it is checked in.
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        struct Case
        {
            const char* name;
            market_quote::TradeDataItem data;
            int hour;
        };
        const QList<Case> cases = {
            {"trade_sehk", sehkStock(), 10},
            {"trade_hkfe_after_hours", hkfeFuture(), 17},
            {"trade_us", usStock(), 10},
        };
        for (const Case& c : cases) {
            // Pinned before the view opens, so the view is built and filled at the case's hour.
            // The future gets 17:00, past the 16:30 close of the day session, and the stocks
            // 10:00.
            pinHongKongTime(c.hour, 0);
            auto view = open<miniTradingView>(2, c.data);
            testui::grabForReview(view.get(), "tradeviews", c.name + suffix, theme);
            testui::expectTextFits(view.get(), QString::fromLatin1(c.name));
            // The field names keep clear of the view's left frame.
            for (QLabel* label : view->panel()->findChildren<QLabel*>()) {
                // Hidden labels and labels without text draw nothing, so their place does not
                // matter. For the others the left edge, measured in the view's own coordinates,
                // must be at least 5 pixels in.
                if (label->isVisible() && !label->text().isEmpty())
                    EXPECT_GE(label->mapTo(view.get(), QPoint(0, 0)).x(), 5)
                        << c.name << " " << label->text().toStdString();
            }
            // After hours a future can only be a T+1 order, so the box must be ticked and the user
            // must not be able to untick it.
            if (c.data.securityInfo.exchange == "HKFE") {
                EXPECT_TRUE(view->panel()->t1Box()->isChecked());
                EXPECT_FALSE(view->panel()->t1Box()->isEnabled());
            }
        }
        // A click on T+1 without the after-hours right, in the day session.
        pinHongKongTime(10, 0);
        auto view = open<miniTradingView>(2, hkfeFuture());
        // Must be in place before the click below, because the refusal box opens in answer to that
        // click. The grab is taken from the callback, while the box is still up.
        orderinputtest::BoxAnswerer boxes;
        boxes.during = [&](CommonMessageBox*) { testui::grabOpenBoxes("tradeviews", "no_t1_right" + suffix, theme); };
        view->panel()->t1Box()->click();
        // Exactly one: no box would mean the click was let through, and two would mean the user is
        // told twice.
        EXPECT_EQ(boxes.texts.size(), 1);
    });
}

TEST_F(GrabTest, AlgoViewForBracketOcoTrailingAndStopMarketOrders)
{
    // The hour is the same for every theme and language here, so it is pinned once outside the
    // loop.
    pinHongKongTime(10, 0);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        // One view serves all four styles, so each grab also shows that switching leaves no cut
        // text behind from the style before.
        auto view = open<CMiniAlgoTradeView>(16, hkfeFuture());
        const std::pair<int, const char*> styles[] = {{CAlgoTradeView::BBO, "bbo"},
                                                      {CAlgoTradeView::OCO, "oco"},
                                                      {CAlgoTradeView::TSO, "tso"},
                                                      {CAlgoTradeView::SMO, "smo"}};
        for (const auto& [style, styleName] : styles) {
            CCommonComboBox* combo = view->input()->styleCombo();
            // Looked up by the style's value and not by its text, which changes with the language.
            combo->setCurrentIndex(combo->findData(style));
            const QString name = QStringLiteral("algo_") + QLatin1String(styleName);
            testui::grabForReview(view.get(), "tradeviews", name + suffix, theme);
            testui::expectTextFits(view.get(), name);
        }
    });
}

// The Trading and Algo views as the palette opens them in the Trade page's
// workspace at the size a 1600×1000 main window gives it (the window less
// the navigation bar, title bar, status bar and margins), at the widths the
// program's size configuration gives each font size: whole inside the
// workspace, every text whole and clear of the left frame, the Algo view's
// type list clear of the account field.
TEST_F(GrabTest, TradingAndAlgoViewsOpenWholeInTheWorkspaceAtItsRealSize)
{
    pinHongKongTime(10, 0);
    // The program's store answers the views' size questions, as after a login.
    CLoginDataManager* settings = CLoginDataManager::instance();
    settings->registerSeams(nullptr);
    // The store is shared by the whole process, so the font size is read here and written back at
    // the end. A failed ASSERT inside the lambda returns only from the lambda, so the write at the
    // end still happens.
    const int savedFont = settings->getViewParam(5);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        for (int font = 0; font <= 3; ++font) {
            SCOPED_TRACE(font);
            // A user's font size, as the login reads it (0 to 3).
            settings->setViewParam(5, font);
            // The view widths come from this configuration. Without a positive value the checks
            // below would measure some other width than the one the program uses.
            ASSERT_GT(BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_commonTrade")), 0);
            CCustomTabWidget workspace(nullptr);
            // The page is 1544 by 922 pixels: 1600 less 56 across, and 1000 less 78 down.
            workspace.resize(1600 - 52 - 4, 1000 - 42 - 24 - 4 - 8);
            workspace.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
            // A workspace may start with no page, and the views need one to open in, so the add
            // button is pressed as a user would do.
            if (!workspace.currentPage())
                workspace.addTabButton()->click();
            ASSERT_NE(workspace.currentPage(), nullptr);
            // Finds an opened view by its type number, or gives null. The page is new in each
            // round, so there is no older view of the same type to be found by mistake.
            const auto opened = [&](int type) -> MiniCustomView* {
                for (MiniCustomView* v : workspace.currentPage()->findChildren<MiniCustomView*>())
                    if (v->getViewType() == type)
                        return v;
                return nullptr;
            };
            // Opens the view through the palette's own handler, so its size and place are those
            // the workspace gives it. The view belongs to the page and goes with the workspace, so
            // the pointer must not be deleted or kept past this round.
            workspace.buttonClickCreatTradingView();
            auto* trading = static_cast<miniTradingView*>(opened(2));
            ASSERT_NE(trading, nullptr);
            workspace.buttonClickAlgoTradeView();
            auto* algo = static_cast<CMiniAlgoTradeView*>(opened(16));
            ASSERT_NE(algo, nullptr);
            const QJsonObject params{{"symbol", hkfeFuture().symbol}, {"account", kAccount}};
            // The same order as in open(): accounts, then parameters, then the data under the key
            // the view gives.
            trading->onUpdateAccountList({kAccount});
            trading->setViewParam(params);
            trading->updateTradeData(trading->tradeDataKey(), hkfeFuture());
            algo->onUpdateAccountList({kAccount});
            algo->setViewParam(params);
            algo->updateTradeData(algo->tradeDataKey(), hkfeFuture());
            // The viewport is the part of the workspace that can be seen, without frame or scroll
            // bars. It is also an ancestor of both views, which mapTo needs.
            QWidget* area = workspace.currentPage()->mdiArea()->viewport();
            for (MiniCustomView* view : {static_cast<MiniCustomView*>(trading), static_cast<MiniCustomView*>(algo)}) {
                // The two views may overlap, so the one to be checked comes to the front. Pending
                // layout events then run, since sizes read before that could be out of date.
                view->raise();
                QApplication::processEvents();
                // Only the input form's labels are held to the left margin below, so the search
                // starts at the form and not at the view with its title bar.
                QWidget* form = view == trading ? static_cast<QWidget*>(trading->panel()) : algo->input();
                const QString name = (view == trading ? QStringLiteral("workspace_trading") : QStringLiteral("workspace_algo"))
                                     + QStringLiteral("_font%1").arg(font);
                testui::grabForReview(view, "tradeviews", name + suffix, theme);
                // The view's rectangle is brought into the viewport's coordinates and must lie
                // wholly inside. In a viewport 1500 wide, a view 320 wide placed at 1200 would end
                // at 1520 and fail.
                EXPECT_TRUE(
                    QRect(QPoint(0, 0), area->size()).contains(QRect(view->mapTo(area, QPoint(0, 0)), view->size())))
                    << name.toStdString();
                testui::expectTextFits(view, name);
                // The field names keep clear of the view's left frame.
                for (QLabel* label : form->findChildren<QLabel*>()) {
                    if (label->isVisible() && !label->text().isEmpty())
                        EXPECT_GE(label->mapTo(view, QPoint(0, 0)).x(), 5)
                            << name.toStdString() << " " << label->text().toStdString();
                }
            }
            // The list is checked at one font size for each theme and language, and the other
            // three rounds end here.
            if (font != 1)
                continue;
            // The type list drops below its box, off the account field above.
            CCommonComboBox* type = algo->input()->styleCombo();
            // The last entry is the hardest case: a list that lines up its current row with the
            // box would reach furthest upwards, over the account field.
            type->setCurrentIndex(type->count() - 1);
            type->showPopup();
            // The list sits in a popup window of its own, placed in screen coordinates. The
            // account field and the box are therefore mapped to the screen before they are
            // compared with it.
            QWidget* list = type->view()->window();
            ASSERT_TRUE(list->isVisible());
            QWidget* account = algo->input()->accountLine();
            const QRect accountOnScreen(account->mapToGlobal(QPoint(0, 0)), account->size());
            EXPECT_FALSE(list->frameGeometry().intersects(accountOnScreen));
            // The point at the box's full height is the first row below it, so the list may touch
            // the box but not cover it.
            EXPECT_GE(list->frameGeometry().top(), type->mapToGlobal(QPoint(0, type->height())).y());
            testui::grabForReview(list, "tradeviews", "algo_type_list" + suffix, theme);
            type->hidePopup();
        }
    });
    // Puts back the font size for the tests that follow in this process.
    settings->setViewParam(5, savedFont);
}

TEST_F(GrabTest, ComboTradeWithStockAndFutureLegsAndItsConfirmation)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        struct Case
        {
            const char* name;
            // Both legs of a case are on the same exchange, so the checks below need to look only
            // at the left one.
            market_quote::TradeDataItem left, right;
            int hour;
        };
        const QList<Case> cases = {
            {"combo_sehk", sehkStock(QStringLiteral("00700")), sehkStock(QStringLiteral("00005")), 10},
            {"combo_hkfe", hkfeFuture(QStringLiteral("HSIZ6")), hkfeFuture(QStringLiteral("MHIZ6")), 10},
        };
        for (const Case& c : cases) {
            pinHongKongTime(c.hour, 0);
            std::unique_ptr<MiniComboTradingView> view(
                static_cast<MiniComboTradingView*>(CMiniViewCreators::createView(22, nullptr)));
            // Accounts first, then both symbols, then the data, for the same reasons as in open(),
            // which takes one symbol only and so cannot serve here.
            view->onUpdateAccountList({kAccount});
            view->setViewParam({{"symbolLeft", c.left.symbol}, {"symbolRight", c.right.symbol}, {"account", kAccount}});
            view->show();
            // The call does not say which leg it is for. What differs between the two items is
            // their own content, so the legs need different symbols.
            view->updateTradeData(view->tradeDataKey(), c.left);
            view->updateTradeData(view->tradeDataKey(), c.right);
            for (SingleTradeInputView* leg : {view->input()->leftInput(), view->input()->rightInput()}) {
                // Found by the shown text, so it has to be translated in the input view's own
                // context. An untranslated "LO" might not be found in another language.
                leg->styleCombo()->setCurrentIndex(leg->styleCombo()->findText(SingleTradeInputView::tr("LO")));
                leg->quantityLine()->getLineEdit()->setText(QString::number(c.left.securityInfo.lot_size));
            }
            // Stocks offer the short-sell box and futures the T+1 box. The right leg is the one
            // checked, as it is later ticked as the short sale.
            if (c.left.securityInfo.exchange == "SEHK")
                EXPECT_TRUE(view->input()->rightInput()->shortSellBox()->isVisible());
            else
                EXPECT_TRUE(view->input()->rightInput()->t1Box()->isVisible());
            testui::grabForReview(view.get(), "tradeviews", c.name + suffix, theme);
            testui::expectTextFits(view.get(), QString::fromLatin1(c.name));

            // The confirmation is built for the stock pair only, as its right leg has to be a
            // short sale.
            if (c.left.securityInfo.exchange != "SEHK")
                continue;
            // The confirmation of this pair, the right leg a short sale.
            view->input()->rightInput()->shortSellBox()->setChecked(true);
            QList<ComboOrderConfirmInfo> rows;
            for (SingleTradeInputView* leg : {view->input()->leftInput(), view->input()->rightInput()}) {
                // The flags are set to Passed before checkOrder runs and must still be nonzero
                // after it. Only then is confirmInfo read, so a leg that the check turned down
                // never reaches the dialog.
                leg->setCheckFlags(SingleTradeInputView::Passed);
                leg->checkOrder();
                ASSERT_NE(leg->checkFlags(), 0);
                ComboOrderConfirmInfo row;
                // confirmInfo fills only the base part of the row. Assigning through the base
                // reference copies that part and leaves the row's own further fields at their
                // defaults.
                static_cast<OrderConfirmInfo&>(row) = leg->confirmInfo();
                rows << row;
            }
            // The loop above goes left, then right, so row 1 is the right leg, whose box was
            // ticked.
            EXPECT_EQ(rows[1].shortSell, SingleTradeInputView::tr("Short Sell"));
            auto* dialog = new CComboTradeConfirmDialog();
            // The test deletes the dialog itself at the end. If closing deleted it too, that would
            // be a second delete of the same object.
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            // The rows travel inside a QVariant, so the list type here must stay the very type the
            // dialog takes out again.
            dialog->setConfirmInfo(QVariant::fromValue(rows), QString());
            testui::grabForReview(dialog, "tradeviews", "combo_confirm" + suffix, theme);
            dialog->show();
            testui::expectTextFits(dialog, QStringLiteral("combo_confirm"));
            // The leg cells too: "LongSell/ShortSell" was cut in English.
            for (QTableWidget* table : dialog->findChildren<QTableWidget*>())
                testui::expectTextFits(testui::itemTextFitFaults(table), QStringLiteral("combo_confirm cells"));
            delete dialog;
        }
    });
}

// The Combo view as the palette opens it in the Trade page's workspace of a
// 1600×1000 and a 1024×700 main window, at the user's font sizes 12 and 14
// px: each leg's contract name whole, in English and Chinese (a leg's name
// was cut at 1024×700).
TEST_F(GrabTest, ComboTradeLegNamesWholeInTheWorkspaceAtBothSizesAndFonts)
{
    pinHongKongTime(10, 0);
    CLoginDataManager* settings = CLoginDataManager::instance();
    settings->registerSeams(nullptr);
    // Setting 3 holds the user's language, as setting 5 holds the font size. It is changed in the
    // loop below and written back at the end.
    const int savedLanguage = settings->getViewParam(3);
    for (int pixels : testui::fitFontSizes()) {
        SCOPED_TRACE(pixels);
        // Holds for one pass of the loop, so all themes and languages are checked at this size
        // before the next one begins.
        testui::FontSizeScope font(pixels);
        testui::forEachThemeAndLanguage([&](int theme, int language) {
            // The names come in the user's language.
            settings->setViewParam(3, language);
            // The two pages come to 1544 by 922 and 968 by 622 pixels, both less the same 56
            // across and 78 down for the bars and margins.
            for (const auto& [page, name] : {std::pair{QSize(1600 - 52 - 4, 1000 - 42 - 24 - 4 - 8), "1600x1000"},
                                             std::pair{QSize(1024 - 52 - 4, 700 - 42 - 24 - 4 - 8), "1024x700"}}) {
                SCOPED_TRACE(name);
                CCustomTabWidget workspace(nullptr);
                workspace.resize(page);
                workspace.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
                if (!workspace.currentPage())
                    workspace.addTabButton()->click();
                ASSERT_NE(workspace.currentPage(), nullptr);
                workspace.buttonClickCreatComboTradeView();
                // Only the Combo view was opened on this new page, so a search by class is enough.
                MiniComboTradingView* view = workspace.currentPage()->findChild<MiniComboTradingView*>();
                ASSERT_NE(view, nullptr);
                market_quote::TradeDataItem left = hkfeFuture(QStringLiteral("HSIZ6"));
                market_quote::TradeDataItem right = hkfeFuture(QStringLiteral("MHIZ6"));
                // Each contract gets a long name in all three languages, since the view shows the
                // one for the language set above. The right leg's are the longer ones and so the
                // harder to fit.
                left.securityInfo.eng_name = QStringLiteral("Hang Seng Index Futures Dec 2026");
                left.securityInfo.gb_name = QStringLiteral("恒生指数期货 2026年12月");
                left.securityInfo.chi_name = QStringLiteral("恒生指數期貨 2026年12月");
                right.securityInfo.eng_name = QStringLiteral("Mini-Hang Seng Index Futures Dec 2026");
                right.securityInfo.gb_name = QStringLiteral("小型恒生指数期货 2026年12月");
                right.securityInfo.chi_name = QStringLiteral("小型恒生指數期貨 2026年12月");
                view->onUpdateAccountList({kAccount});
                view->setViewParam({{"symbolLeft", left.symbol}, {"symbolRight", right.symbol}, {"account", kAccount}});
                view->updateTradeData(view->tradeDataKey(), left);
                view->updateTradeData(view->tradeDataKey(), right);
                view->raise();
                QApplication::processEvents();
                // Names the round in a failure message, for example "combo 1024x700 12 px".
                const QString where = QStringLiteral("combo %1 %2 px").arg(name).arg(pixels);
                testui::grabForReview(view, "tradeviews",
                                      QStringLiteral("workspace_combo_%1_%2px%3").arg(name).arg(pixels).arg(suffixOf(language)),
                                      theme);
                QWidget* area = workspace.currentPage()->mdiArea()->viewport();
                EXPECT_TRUE(QRect(QPoint(0, 0), area->size()).contains(QRect(view->mapTo(area, QPoint(0, 0)), view->size())))
                    << where.toStdString();
                for (SingleTradeInputView* leg : {view->input()->leftInput(), view->input()->rightInput()}) {
                    auto* legName = leg->findChild<QLabel*>(QStringLiteral("labelSymbolName"));
                    ASSERT_NE(legName, nullptr);
                    // An empty label would pass the fit check below without showing anything. The
                    // year is in all six names, so finding it proves that a contract name has
                    // arrived, whatever the language.
                    EXPECT_TRUE(legName->text().contains(QStringLiteral("2026"))) << legName->text().toStdString();
                }
                testui::expectTextFits(view, where);
            }
        });
    }
    settings->setViewParam(3, savedLanguage);
}

// The Account Trade view on each of its six tabs under its funds row: the
// tab buttons (selected and not), the title and the funds row show whole.
TEST_F(GrabTest, AccountTradeViewOnEachTabWithItsFundsRow)
{
    // The Close/Reverse column needs the right; the shipped layouts give
    // the columns their widths.
    CSessionInfo::instance()->reset();
    login("TRADE.HKFE,CORPRO.PREMIUM");
    // The layouts are taken from the source tree's resources, so the directory is set before the
    // first view is created.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    const int fontType = CLoginDataManager::instance()->getViewParam(5);
    // The font size is held at 0 for the whole test, so a size left in the store cannot change the
    // widths. The old value is written back at the end.
    CLoginDataManager::instance()->setViewParam(5, 0);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        std::unique_ptr<CMiniAccountTrade> view(
            static_cast<CMiniAccountTrade*>(CMiniViewCreators::createView(CMiniAccountTrade::kViewType, nullptr)));
        view->onUpdateAccountList({kAccount, kOtherAccount});
        view->show();
        // The amounts are ready-made text with separators and signs, not numbers, so what is typed
        // here is what has to fit into the row.
        UIShowStruct::STPushAccountInfo funds;
        funds.account = kAccount;
        funds.currency = "HKD";
        funds.equity = "1,250,300.00";
        funds.tradeLimit = "2,000,000.00";
        funds.PNL = "-3,120.50";
        funds.cashBalance = "980,000.00";
        funds.bodCashBalance = "975,000.00";
        funds.requiredMargin = "120,000.00";
        funds.maintenanceMagrin = "96,000.00";
        funds.marginCall = "0.00";
        funds.marginRatio = "10.42%";
        funds.depositCashAmt = "50,000.00";
        funds.withdrawCashAmt = "0.00";
        funds.holdFundAmt = "0.00";
        funds.withdrawBalance = "860,000.00";
        funds.creditLimit = "500,000.00";
        view->onUpdateAccountInfo(funds);
        CPositionWidget* area = view->accountWidget();
        const std::pair<CPositionWidget::Tab, const char*> tabs[] = {
            {CPositionWidget::PositionTab, "position"},        {CPositionWidget::OrderTab, "order"},
            {CPositionWidget::FillTab, "fill"},                {CPositionWidget::CurrencyTab, "currency"},
            {CPositionWidget::HistoryOrderTab, "history_order"}, {CPositionWidget::HistoryFillTab, "history_fill"},
        };
        for (const auto& [tab, tabName] : tabs) {
            // Clicks the real tab button, so the page changes and the button takes on its selected
            // look, which is part of what the fit check covers.
            area->button(tab)->click();
            if (tab == CPositionWidget::PositionTab) {
                UIShowStruct::STAccountPositionInfo list;
                list.account = kAccount;
                // One long and one short position, so that the table shows both signs.
                for (const auto& [symbol, net] : {std::pair<QString, QString>{"HSIZ6", "3"}, {"MHIZ6", "-2"}}) {
                    UIShowStruct::STPositionInfo p;
                    p.account = kAccount;
                    p.symbol = symbol;
                    p.name = symbol;
                    p.netPosition = net;
                    // The sign decides the side: "3" gives 3 long and 0 short, while "-2" gives 0
                    // long and, with the minus cut off, 2 short.
                    p.dayLong = net.startsWith('-') ? "0" : net;
                    p.dayShort = net.startsWith('-') ? net.mid(1) : "0";
                    p.avgPrice = "20,000.00";
                    p.currency = "HKD";
                    list.positions << p;
                }
                // Both rows go over in one call, and the list and each row name the same account,
                // the one the funds above belong to.
                view->onUpdatePositionAllData(list);
            }
            const QString name = QStringLiteral("account_trade_") + QLatin1String(tabName);
            testui::grabForReview(view.get(), "tradeviews", name + suffix, theme);
            // The funds row, the title and the tab bar; each tab's own
            // texts are its own tests'.
            testui::expectTextFits(view->accountTable(), name + "_funds");
            testui::expectTextFits(view->titleView(), name + "_title");
            // The tab bar is found by its object name, so renaming that widget would leave this
            // check with a null pointer.
            testui::expectTextFits(area->findChild<QWidget*>("Optionwidget"), name + "_tabs");
        }
    });
    CLoginDataManager::instance()->setViewParam(5, fontType);
}
