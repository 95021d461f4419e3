// Presses and a question's answer timed as a trader makes them, through the
// X server (XTest under Xvfb, the platform "xcb"; skipped elsewhere), with
// the confirmations on, counted at the sandbox's gateway:
// - the same input pressed again right after its question was answered
//   with a click on OK is an order of its own (Enter, the hot key, a click);
// - a click on a question refused as too soon, then a second one past the
//   refusal time, which the platform delivers as a double click: the second
//   answers.
#include "ProgramRig.h"

#include "LightOrderWidget.h"
#include "PriceLines.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeConfirmDialog.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

// Wide enough that the clicks timed inside and past it keep their side of
// it on a busy machine.
constexpr int kDoubleClickMs = 1000;

// The order confirmations as they show, and when.
class QuestionWatch : public QObject
{
public:
    QuestionWatch() { qApp->installEventFilter(this); }
    ~QuestionWatch() override { qApp->removeEventFilter(this); }
    struct Shown
    {
        QPointer<QWidget> question;
        QElapsedTimer since;
    };
    QList<Shown> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && w && w->isWindow() && qobject_cast<CTradeConfirmDialog*>(w)) {
            Shown s;
            s.question = w;
            s.since.start();
            shown << s;
        }
        return false;
    }
};

// The kinds of mouse presses a widget got.
class PressKinds : public QObject
{
public:
    explicit PressKinds(QWidget* w) : m_w(w) { w->installEventFilter(this); }
    ~PressKinds() override
    {
        if (m_w)
            m_w->removeEventFilter(this);
    }
    QStringList kinds;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            kinds << QStringLiteral("press");
        else if (event->type() == QEvent::MouseButtonDblClick)
            kinds << QStringLiteral("double click");
        return false;
    }

private:
    QPointer<QWidget> m_w;
};

enum class Again { Enter, HotKey, Click };

class QuestionTimingX11 : public XServerTest
{
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_hotKeys = std::make_unique<HotKeysScope>(QMap<int, int>{{int(Qt::Key_F7), 7}});  // Hit Buy
        setConfirmations(true);
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        answers().reset();
        m_hotKeys.reset();
    }

    // The quote column's Flash page on the contract, one lot, in front; the
    // last press (an earlier case's) out of the double-click time.
    QPushButton* hitBuy()
    {
        device.flush(kDoubleClickMs);
        if (!showColumn(contract))
            return nullptr;
        CSubTradeWidget* panel = columnPanel();
        panel->lightPageButton()->click();
        panel->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        QPushButton* buy = panel->lightPage()->hitBuyButton();
        if (!testsupport::waitUntil([&] { return buttonPrice(buy) > 0; }) || !testsupport::showActive(mainWindow()))
            return nullptr;
        return buy;
    }

    void pressOnce(Again how, QPushButton* buy)
    {
        if (how == Again::Click) {
            device.click(buy);
            return;
        }
        buy->setFocus(Qt::OtherFocusReason);
        testsupport::waitUntil([&] { return buy->hasFocus(); });
        device.tapKey(how == Again::Enter ? Qt::Key_Return : Qt::Key_F7);
    }

    testui::DoubleClickIntervalScope interval{kDoubleClickMs};
    std::unique_ptr<HotKeysScope> m_hotKeys;
};

} // namespace

// Hit Buy pressed, its question answered with a click on OK past the
// refusal time, the same press again 350 ms after that click: two orders,
// two questions, for Enter, the hot key and a click.
TEST_F(QuestionTimingX11, ThePressAfterTheAnswerIsAnOrderOfItsOwn)
{
    const struct
    {
        const char* name;
        Again how;
    } cases[] = {{"Enter on Hit Buy", Again::Enter}, {"the Hit Buy hot key", Again::HotKey},
                 {"a click on Hit Buy", Again::Click}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* buy = hitBuy();
        ASSERT_NE(buy, nullptr) << "the Flash page did not become ready";
        answers().reset();
        QuestionWatch watch;
        bool clickedOk = false;
        QElapsedTimer sinceOk;
        answers().during = [&](QWidget* question) {
            if (clickedOk || watch.shown.isEmpty() || question != watch.shown.first().question)
                return;
            QPushButton* ok = okButtonOf(question);
            if (!ok || !QTest::qWaitForWindowExposed(question->windowHandle()))
                return;
            const QElapsedTimer& since = watch.shown.first().since;
            testsupport::waitUntil([&] { return since.elapsed() > kDoubleClickMs + 300; });
            const QPointer<QWidget> q(question);
            device.click(ok);
            clickedOk = testsupport::waitUntil([&] { return !q || !q->isVisible(); });
            sinceOk.start();
        };
        const int from = sandbox().requests().size();
        pressOnce(c.how, buy);
        ASSERT_TRUE(testsupport::waitUntil([&] { return clickedOk; })) << "the click on OK did not answer";
        ASSERT_TRUE(testsupport::waitUntil([&] { return sandbox().requests().size() > from; }));
        answers().during = {};
        // Under Xvfb no window manager gives the focus back.
        ASSERT_TRUE(testsupport::showActive(mainWindow()));
        testsupport::waitUntil([&] { return sinceOk.elapsed() >= 350; });
        pressOnce(c.how, buy);
        const QList<GatewayRequest> got = requestsAfter(from, 2);
        ASSERT_EQ(got.size(), 2) << describe(got);
        for (const GatewayRequest& r : got) {
            SCOPED_TRACE(r.line.toStdString());
            EXPECT_EQ(r.type, "add");
            EXPECT_EQ(r.side, 0);
            EXPECT_EQ(r.symbol, contract);
            EXPECT_DOUBLE_EQ(r.quantity, 1);
        }
        EXPECT_EQ(answers().confirmations(), 2);
    }
}

// A click on OK 0.6 s after the question showed (refused: within the
// double-click time), a second 1.3 s after, which the platform delivers as
// a double click: the second answers, and the order goes out.
TEST_F(QuestionTimingX11, AClickPastTheRefusalTimeAnswersAlsoAsADoubleClick)
{
    QPushButton* buy = hitBuy();
    ASSERT_NE(buy, nullptr) << "the Flash page did not become ready";
    answers().reset();
    QuestionWatch watch;
    bool ran = false;
    bool openAfterFirst = false;
    bool answeredBySecond = false;
    QStringList kinds;
    answers().during = [&](QWidget* question) {
        if (ran || watch.shown.isEmpty() || question != watch.shown.first().question)
            return;
        ran = true;
        QPushButton* ok = okButtonOf(question);
        if (!ok || !QTest::qWaitForWindowExposed(question->windowHandle()))
            return;
        PressKinds got(ok);
        const QPointer<QWidget> q(question);
        const QElapsedTimer& since = watch.shown.first().since;
        testsupport::waitUntil([&] { return since.elapsed() >= 600; });
        device.click(ok);
        testsupport::waitUntil([&] { return !q || !q->isVisible() || !got.kinds.isEmpty(); }, 1000);
        device.flush();
        openAfterFirst = q && q->isVisible();
        testsupport::waitUntil([&] { return since.elapsed() >= 1300; });
        device.click(ok);
        answeredBySecond = testsupport::waitUntil([&] { return !q || !q->isVisible(); }, 1500);
        kinds = got.kinds;
    };
    const int from = sandbox().requests().size();
    device.click(buy);
    ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }))
        << "no question; " << describe(sandbox().requests().mid(from));
    answers().during = {};
    EXPECT_TRUE(openAfterFirst) << "the click within the double-click time answered it";
    EXPECT_TRUE(answeredBySecond) << "the click past the refusal time did not answer it; it got: "
                                  << kinds.join(QLatin1String(", ")).toStdString();
    const QList<GatewayRequest> got = requestsAfter(from, 1);
    ASSERT_EQ(got.size(), 1) << describe(got);
    EXPECT_EQ(got[0].side, 0);
    EXPECT_EQ(answers().confirmations(), 1);
}
