// The Trading and Algo views show their texts whole in the three languages,
// dark and white: the Trading view for a SEHK stock, a HKFE future after
// 16:30 and a US stock, its T+1 refusal box, and the Algo view for BBO, OCO,
// TSO and SMO, the ComboTrade view with stock legs (short-sell box) and
// future legs (T+1) and its confirmation; review grabs of each (only with
// TERMINAL_SCREENSHOT_DIR set).
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QLabel>
#include <gtest/gtest.h>

#include "AccountDataView.h"
#include "AlgoTradeView.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "ComboTradeInputView.h"
#include "CommonComboBox.h"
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

struct GrabTest : UserFolderTest
{
    void SetUp() override
    {
        UserFolderTest::SetUp();
        login("TRADE.HKFE,TRADE.SEHK");
        tradeviews::registerMiniViews();
    }
    void TearDown() override
    {
        CMiniViewCreators::clear();
        setRulesClock({});
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        CSpreadTableManage::instance()->clear();
        UserFolderTest::TearDown();
    }

    template <class View>
    std::unique_ptr<View> open(int viewType, const market_quote::TradeDataItem& data)
    {
        std::unique_ptr<View> v(static_cast<View*>(CMiniViewCreators::createView(viewType, nullptr)));
        v->onUpdateAccountList({kAccount});
        v->setViewParam({{"symbol", data.symbol}, {"account", kAccount}});
        v->show();
        v->updateTradeData(v->tradeDataKey(), data);
        return v;
    }
};

QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

} // namespace

TEST_F(GrabTest, TradingViewForAStockAFutureAfterHoursAndAUSStock)
{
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
            pinHongKongTime(c.hour, 0);
            auto view = open<miniTradingView>(2, c.data);
            testui::grabForReview(view.get(), "tradeviews", c.name + suffix, theme);
            testui::expectTextFits(view.get(), QString::fromLatin1(c.name));
            // The field names keep clear of the view's left frame.
            for (QLabel* label : view->panel()->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty())
                    EXPECT_GE(label->mapTo(view.get(), QPoint(0, 0)).x(), 5)
                        << c.name << " " << label->text().toStdString();
            }
            if (c.data.securityInfo.exchange == "HKFE") {
                EXPECT_TRUE(view->panel()->t1Box()->isChecked());
                EXPECT_FALSE(view->panel()->t1Box()->isEnabled());
            }
        }
        // A click on T+1 without the after-hours right, in the day session.
        pinHongKongTime(10, 0);
        auto view = open<miniTradingView>(2, hkfeFuture());
        orderinputtest::BoxAnswerer boxes;
        boxes.during = [&](CommonMessageBox*) { testui::grabOpenBoxes("tradeviews", "no_t1_right" + suffix, theme); };
        view->panel()->t1Box()->click();
        EXPECT_EQ(boxes.texts.size(), 1);
    });
}

TEST_F(GrabTest, AlgoViewForBracketOcoTrailingAndStopMarketOrders)
{
    pinHongKongTime(10, 0);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        auto view = open<CMiniAlgoTradeView>(16, hkfeFuture());
        const std::pair<int, const char*> styles[] = {{CAlgoTradeView::BBO, "bbo"},
                                                      {CAlgoTradeView::OCO, "oco"},
                                                      {CAlgoTradeView::TSO, "tso"},
                                                      {CAlgoTradeView::SMO, "smo"}};
        for (const auto& [style, styleName] : styles) {
            CCommonComboBox* combo = view->input()->styleCombo();
            combo->setCurrentIndex(combo->findData(style));
            const QString name = QStringLiteral("algo_") + QLatin1String(styleName);
            testui::grabForReview(view.get(), "tradeviews", name + suffix, theme);
            testui::expectTextFits(view.get(), name);
        }
    });
}

TEST_F(GrabTest, ComboTradeWithStockAndFutureLegsAndItsConfirmation)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        struct Case
        {
            const char* name;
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
            view->onUpdateAccountList({kAccount});
            view->setViewParam({{"symbolLeft", c.left.symbol}, {"symbolRight", c.right.symbol}, {"account", kAccount}});
            view->show();
            view->updateTradeData(view->tradeDataKey(), c.left);
            view->updateTradeData(view->tradeDataKey(), c.right);
            for (SingleTradeInputView* leg : {view->input()->leftInput(), view->input()->rightInput()}) {
                leg->styleCombo()->setCurrentIndex(leg->styleCombo()->findText(SingleTradeInputView::tr("LO")));
                leg->quantityLine()->getLineEdit()->setText(QString::number(c.left.securityInfo.lot_size));
            }
            if (c.left.securityInfo.exchange == "SEHK")
                EXPECT_TRUE(view->input()->rightInput()->shortSellBox()->isVisible());
            else
                EXPECT_TRUE(view->input()->rightInput()->t1Box()->isVisible());
            testui::grabForReview(view.get(), "tradeviews", c.name + suffix, theme);
            testui::expectTextFits(view.get(), QString::fromLatin1(c.name));

            if (c.left.securityInfo.exchange != "SEHK")
                continue;
            // The confirmation of this pair, the right leg a short sale.
            view->input()->rightInput()->shortSellBox()->setChecked(true);
            QList<ComboOrderConfirmInfo> rows;
            for (SingleTradeInputView* leg : {view->input()->leftInput(), view->input()->rightInput()}) {
                leg->setCheckFlags(SingleTradeInputView::Passed);
                leg->checkOrder();
                ASSERT_NE(leg->checkFlags(), 0);
                ComboOrderConfirmInfo row;
                static_cast<OrderConfirmInfo&>(row) = leg->confirmInfo();
                rows << row;
            }
            EXPECT_EQ(rows[1].shortSell, SingleTradeInputView::tr("Short Sell"));
            auto* dialog = new CComboTradeConfirmDialog();
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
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

// The Account Trade view on each of its six tabs under its funds row: the
// tab buttons (selected and not), the title and the funds row show whole.
TEST_F(GrabTest, AccountTradeViewOnEachTabWithItsFundsRow)
{
    // The Close/Reverse column needs the right; the shipped layouts give
    // the columns their widths.
    CSessionInfo::instance()->reset();
    login("TRADE.HKFE,CORPRO.PREMIUM");
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    const int fontType = CLoginDataManager::instance()->getViewParam(5);
    CLoginDataManager::instance()->setViewParam(5, 0);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        std::unique_ptr<CMiniAccountTrade> view(
            static_cast<CMiniAccountTrade*>(CMiniViewCreators::createView(CMiniAccountTrade::kViewType, nullptr)));
        view->onUpdateAccountList({kAccount, kOtherAccount});
        view->show();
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
            area->button(tab)->click();
            if (tab == CPositionWidget::PositionTab) {
                UIShowStruct::STAccountPositionInfo list;
                list.account = kAccount;
                for (const auto& [symbol, net] : {std::pair<QString, QString>{"HSIZ6", "3"}, {"MHIZ6", "-2"}}) {
                    UIShowStruct::STPositionInfo p;
                    p.account = kAccount;
                    p.symbol = symbol;
                    p.name = symbol;
                    p.netPosition = net;
                    p.dayLong = net.startsWith('-') ? "0" : net;
                    p.dayShort = net.startsWith('-') ? net.mid(1) : "0";
                    p.avgPrice = "20,000.00";
                    p.currency = "HKD";
                    list.positions << p;
                }
                view->onUpdatePositionAllData(list);
            }
            const QString name = QStringLiteral("account_trade_") + QLatin1String(tabName);
            testui::grabForReview(view.get(), "tradeviews", name + suffix, theme);
            // The funds row, the title and the tab bar; each tab's own
            // texts are its own tests'.
            testui::expectTextFits(view->accountTable(), name + "_funds");
            testui::expectTextFits(view->titleView(), name + "_title");
            testui::expectTextFits(area->findChild<QWidget*>("Optionwidget"), name + "_tabs");
        }
    });
    CLoginDataManager::instance()->setViewParam(5, fontType);
}
