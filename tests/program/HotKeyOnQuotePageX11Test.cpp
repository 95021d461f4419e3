// A hot key tapped on the quote page while the workspace (out of sight on
// the Trade page) holds a Flash Order view and a Chart Trade column, both
// views the key is meant for: the quote column's order panel takes it, its
// question comes, and once answered one order reaches the sandbox's
// gateway. The hidden workspace neither acts nor says the key "does not take
// effect" (a trader told so presses again). Keys tapped through the X server
// (XTest under Xvfb, the platform "xcb"; skipped elsewhere), confirmations
// on, requests counted at the gateway.
#include "ProgramRig.h"

#include "CustomTabWidget.h"
#include "LightOrderWidget.h"
#include "MiniChartTradeView.h"
#include "MiniCustomView.h"
#include "MiniFlashOrderView.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

// The workspace's refusal, in the program's language.
QString notTakenText()
{
    return QCoreApplication::translate("CMiniViewHotkeys",
                                       "The shortcut key does not take effect, because there are multiple controls "
                                       "that the shortcut key can take effect, which may cause misoperation");
}

struct KeyCase
{
    const char* name;
    Qt::Key key;
    int hotKey;       // 11 Reverse, 12 Close All
    int netAfter;     // the position after, as a multiple of the one before
};

class HotKeyOnQuotePageX11 : public XServerTest
{
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_hotKeys = std::make_unique<HotKeysScope>(QMap<int, int>{{int(Qt::Key_F5), 11}, {int(Qt::Key_F6), 12}});
        answers().reset();
        setConfirmations(true);
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        answers().reset();
        setConfirmations(true);
        m_hotKeys.reset();
        for (const QPointer<MiniCustomView>& view : views)
            closeView(view);
    }

    static bool notTakenSaid()
    {
        for (const Answers::Seen& s : answers().seen)
            if (s.text.contains(notTakenText()))
                return true;
        return false;
    }

    QList<QPointer<MiniCustomView>> views;
    std::unique_ptr<HotKeysScope> m_hotKeys;
};

} // namespace

TEST_F(HotKeyOnQuotePageX11, TheColumnTakesTheKeyAndTheHiddenWorkspaceSaysNothing)
{
    // Both kinds the Reverse and Close All keys are meant for, in the
    // workspace's shown tab.
    for (int type : {miniFlashOrderView::kViewType, CMiniChartTradeView::kViewType}) {
        MiniCustomView* view = openView(type);
        ASSERT_NE(view, nullptr) << "view type " << type;
        views << view;
    }

    const KeyCase cases[] = {
        {"Reverse on F5", Qt::Key_F5, 11, -1},
        {"Close All on F6", Qt::Key_F6, 12, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The quote page, a position in the contract the column shows.
        ASSERT_TRUE(ensureColumnPosition(contract, true));
        CSubTradeWidget* panel = columnPanel();
        panel->lightPageButton()->click();
        QPushButton* button = c.hotKey == 11 ? panel->reverseButton() : panel->closeAllButton();
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return panel->netPosition() != 0 && button->isVisible() && button->isEnabled(); }));
        ASSERT_FALSE(mainWindow()->workspace()->isVisible()) << "the Trade page is shown";
        const QString account = panel->getCurAccount();
        const double before = sandbox().book().net(account, contract);
        ASSERT_NE(before, 0);

        answers().reset();
        const int from = sandbox().requests().size();
        auto sentWhileOpen = std::make_shared<int>(-1);
        answers().during = [from, sentWhileOpen](QWidget*) {
            if (*sentWhileOpen < 0)
                *sentWhileOpen = int(sandbox().requests().size()) - from;
        };
        ASSERT_TRUE(testsupport::showActive(mainWindow()));
        QPushButton* focus = panel->lightPage()->hitSellButton();
        focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(testsupport::waitUntil([&] { return focus->hasFocus(); }));
        device.tapKey(c.key);

        const QList<GatewayRequest> got = requestsAfter(from, 1);
        // A refusal box would follow the order at once.
        testsupport::waitUntil(&HotKeyOnQuotePageX11::notTakenSaid, 1000);
        answers().during = {};
        ASSERT_EQ(got.size(), 1) << describe(got);
        EXPECT_EQ(got[0].type, "add");
        EXPECT_NE(got[0].order, "-") << got[0].line.toStdString();
        EXPECT_EQ(got[0].symbol, contract);
        EXPECT_EQ(got[0].side, before > 0 ? 1 : 0);
        EXPECT_GE(answers().seen.size(), 1) << "no question before the order";
        EXPECT_EQ(*sentWhileOpen, 0) << "sent before the question was answered";
        EXPECT_FALSE(notTakenSaid()) << describe(got);
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return sandbox().book().net(account, contract) == before * c.netAfter; }))
            << "net " << sandbox().book().net(account, contract) << ", was " << before;
    }
}
