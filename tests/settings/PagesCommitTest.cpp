// The trade, alert and appearance pages inside the settings window, over
// the process-wide settings store: what reaches the store through the
// window's OK, Apply and Cancel when the pages' own bars are clicked.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "ConfirmView.h"
#include "LoginDataManager.h"
#include "SettingWidget.h"
#include "SettingsPagesSupport.h"
#include "RemindersSetView.h"
#include "StyleSetView.h"
#include "TradeSetView.h"
#include "UILoginManage.h"
#include "UiData.h"

using namespace pagestest;

namespace {

class PagesInWindow : public StagedPagesFixture
{
protected:
    // A login bridge of the test's own: the window registers with it only
    // for a password change, which these tests never request.
    std::unique_ptr<SettingWidget> openWindow()
    {
        SettingWidget::Links links;
        links.login = &m_login;
        auto window = std::make_unique<SettingWidget>(nullptr, links);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window;
    }

    // The page's own OK / Apply / Cancel button.
    static QPushButton* pageBarButton(QWidget* page, const char* name)
    {
        auto* bar = page->findChild<ConfirmView*>();
        return bar ? bar->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    }

    template <class T>
    static T* byKey(QWidget* root, const char* key)
    {
        for (T* w : root->findChildren<T*>()) {
            if (w->property("key").toString() == QLatin1String(key))
                return w;
        }
        return nullptr;
    }

    CUILoginManage m_login;
};

} // namespace

// The window merges the staged alert keys into the store's record: an edited
// limit and flag change, a limit shown clamped but never touched keeps its
// stored text.
TEST_F(PagesInWindow, AlertEditsReachTheTradeLimitRecord)
{
    STTradeLimit stored;
    stored.WarnPrice = "1";
    stored.OptionWarnPrice = "abc";
    stored.WarnCount = "5000";
    stored.FutureNeedCheck = false;
    stored.OptionNeedCheck = true;
    stored.CountNeedCheck = true;
    setTradeLimit(stored);
    std::unique_ptr<SettingWidget> window = openWindow();
    window->on_tradeBtClicked();
    TradeSetView* trade = window->tradeSetView();
    buttonByText(trade, "Transaction Alert")->click();

    auto* quantity = byKey<QSpinBox>(trade, "WarnCount");
    auto* option = byKey<QSpinBox>(trade, "OptionWarnPrice");
    auto* price = byKey<QDoubleSpinBox>(trade, "WarnPrice");
    ASSERT_TRUE(quantity && option && price);
    EXPECT_EQ(quantity->text(), "1000");
    EXPECT_EQ(option->text(), "2");
    price->stepUp();
    byKey<QCheckBox>(trade, "FutureNeedCheck")->click();
    byKey<QCheckBox>(trade, "CountNeedCheck")->click();

    pageBarButton(trade, "btApply")->click();
    STTradeLimit expected = stored;
    expected.WarnPrice = "2.00";
    expected.FutureNeedCheck = true;
    expected.CountNeedCheck = false;
    const STTradeLimit now = CLoginDataManager::instance()->getTradeLimit();
    EXPECT_EQ(now.WarnPrice, "2.00");
    EXPECT_EQ(now.OptionWarnPrice, "abc");
    EXPECT_EQ(now.WarnCount, "5000");
    EXPECT_TRUE(now == expected);
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_TRUE(window->isVisible());

    // The page keeps showing the edit, now equal to the store; a second
    // Apply changes nothing.
    EXPECT_EQ(price->text(), "2.00");
    pageBarButton(trade, "btApply")->click();
    EXPECT_TRUE(CLoginDataManager::instance()->getTradeLimit() == expected);
}

// Boxes the user leaves alone stage nothing, so OK leaves their parameters
// as stored, odd values included; the colour page's write while it was
// built is dropped by the window.
TEST_F(PagesInWindow, UntouchedControlsLeaveTheStoreAsItWas)
{
    setParam(12, 5);
    setParam(13, 1);
    setParam(25, 2);
    setParam(10, 0);
    setParam(11, 1);
    std::unique_ptr<SettingWidget> window = openWindow();
    EXPECT_TRUE(staged().isEmpty());
    QSignalSpy colour(UiData::instance(), &UiData::quoteColorChangeSignal);
    QSignalSpy fill(UiData::instance(), &UiData::defaultFillChangeSignal);

    window->on_tradeBtClicked();
    TradeSetView* trade = window->tradeSetView();
    auto* cancelBox = named<QCheckBox>(trade, "cancelOrderComfirm");
    ASSERT_NE(cancelBox, nullptr);
    cancelBox->click();
    window->on_styleBtClicked();
    pageBarButton(window->styleSetView(), "btOk")->click();

    CLoginDataManager* store = CLoginDataManager::instance();
    EXPECT_EQ(store->getViewParam(12), 5);
    EXPECT_EQ(store->getViewParam(13), 0);
    EXPECT_EQ(store->getViewParam(25), 2);
    EXPECT_EQ(store->getViewParam(10), 0);
    EXPECT_EQ(store->getViewParam(11), 1);
    EXPECT_EQ(colour.count(), 0);
    EXPECT_EQ(fill.count(), 0);
    EXPECT_TRUE(staged().isEmpty());
}

// Cancel drops the pages' edits; a new window shows the store again.
TEST_F(PagesInWindow, CancelDropsTheEditsAndANewWindowRereadsTheStore)
{
    setParam(26, 1);
    setParam(11, 0);
    {
        std::unique_ptr<SettingWidget> window = openWindow();
        window->on_reminderBtClicked();
        auto* submit = named<QCheckBox>(window->remindersSetView(), "OrderSubmit");
        ASSERT_NE(submit, nullptr);
        submit->click();
        window->on_styleBtClicked();
        buttonByText(window->styleSetView(), "Color Display")->click();
        buttonByText(window->styleSetView(), "Green Up/Red Down")->click();
        EXPECT_EQ(staged().size(), 2);
        pageBarButton(window->styleSetView(), "btCancel")->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(staged().isEmpty());
    }
    EXPECT_EQ(CLoginDataManager::instance()->getViewParam(26), 1);
    EXPECT_EQ(CLoginDataManager::instance()->getViewParam(11), 0);

    std::unique_ptr<SettingWidget> window = openWindow();
    auto* submit = named<QCheckBox>(window->remindersSetView(), "OrderSubmit");
    ASSERT_NE(submit, nullptr);
    EXPECT_TRUE(submit->isChecked());
    window->on_styleBtClicked();
    buttonByText(window->styleSetView(), "Color Display")->click();
    auto* redUp = qobject_cast<QRadioButton*>(buttonByText(window->styleSetView(), "Red Up/Green Down"));
    ASSERT_NE(redUp, nullptr);
    EXPECT_TRUE(redUp->isChecked());
    EXPECT_TRUE(staged().isEmpty());
}
