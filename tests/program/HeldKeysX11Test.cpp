// One physical key press is one press, on a real X server: Return held
// 1.5 s through XTest with the server's auto-repeat on (660 ms, then every
// 40 ms: past two repeat periods) on every input that takes Enter, and the
// sending hot keys held the same way, with the confirmations off and on,
// counted at the sandbox's gateway. Qt's xcb plugin flags only some of the
// server's repeats; the rest arrive as an unflagged release and press.
// Off: the requests of one press. On: the held key answers no question (it
// stays open after the key is up, nothing sent), then a click on it sends
// the requests of one press. Runs under Xvfb with the platform "xcb"
// (ProgramEndToEnd.real_x11); skipped elsewhere.
#include "ProgramRig.h"

#include "AlgoTradeView.h"
#include "ChartPage.h"
#include "CommonComboBox.h"
#include "CandlestickChartWidget.h"
#include "ComboTradeInputView.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "LightOrderWidget.h"
#include "LoginDataManager.h"
#include "MiniAlgoTradeView.h"
#include "MiniChartTradeView.h"
#include "MiniComboTradingView.h"
#include "MiniCustomView.h"
#include "MiniFlashOrderView.h"
#include "MiniTradingView.h"
#include "NavigateBar.h"
#include "NormalOrderWidget.h"
#include "PriceLines.h"
#include "SingleTradeInputView.h"
#include "SubTradeWidget.h"
#include "SymbolInputs.h"
#include "TestSupport.h"
#include "TradeInputView2.h"
#include "UpQuoteMainPage.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

using namespace programtest;

namespace {

constexpr int kHoldMs = 1500;

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void type(SymbolPriceLineView* line, double price)
{
    line->getLineEdit()->setText(QString::number(price));
}

// Counts the key presses the X server sends the program, as they come off
// the connection: before any of Qt's filters, which may drop them.
class ServerPresses : public QAbstractNativeEventFilter
{
public:
    ServerPresses() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~ServerPresses() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    int presses = 0;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type == "xcb_generic_event_t"
            && (static_cast<xcb_generic_event_t*>(message)->response_type & ~0x80) == XCB_KEY_PRESS)
            ++presses;
        return false;
    }
};

// The state one scenario sets up: the views it opened, the contract.
struct Scene
{
    QString contract;
    QList<QPointer<MiniCustomView>> views;

    template <class View>
    View* open(int viewType)
    {
        auto* view = qobject_cast<View*>(openView(viewType));
        if (!view)
            return nullptr;
        views << view;
        chooseSymbol(contract);
        return view;
    }

    bool ensurePosition(bool confirm) { return ensureColumnPosition(contract, confirm); }
};

// Where the held key lands, and what one press of it sends.
struct Target
{
    QWidget* focus = nullptr;  // takes the key (null: the input did not become ready)
    int requests = 0;
    // Why the input cannot be had on this display (the web chart's page).
    QString unavailable;
};

// One held key: how the input is reached and made ready (again before each
// press, under the press's confirmation setting), the key held on it.
struct Case
{
    const char* name;
    Qt::Key key = Qt::Key_Return;
    std::function<Target(Scene&, bool confirm)> prepare;
    // The hot key's function bound to `key` (-1: none, the key is Return).
    int hotKey = -1;
};

// --------------------------------------------------------- the inputs ----

Target quoteColumnNormal(Scene& s, bool)
{
    if (!showColumn(s.contract))
        return {};
    columnPanel()->normalPageButton()->click();
    CNormalOrderWidget* page = columnPanel()->normalPage();
    if (!testsupport::waitUntil([&] { return buttonPrice(page->buy1Button()) > 0; }))
        return {};
    page->orderPriceLine()->getLineEdit()->setText(QString::number(buttonPrice(page->buy1Button())));
    page->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    return {page->shortButton(), 1};
}

Target quoteColumnFlash(Scene& s, bool)
{
    if (!showColumn(s.contract))
        return {};
    columnPanel()->lightPageButton()->click();
    CLightOrderWidget* page = columnPanel()->lightPage();
    page->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    if (!testsupport::waitUntil([&] { return buttonPrice(page->hitSellButton()) > 0; }))
        return {};
    return {page->hitSellButton(), 1};
}

Target tradingView(Scene& s, bool)
{
    const double last = lastPrice(s.contract);
    auto* view = s.views.isEmpty() ? s.open<miniTradingView>(miniTradingView::kViewType)
                                   : qobject_cast<miniTradingView*>(s.views.first());
    if (!view || last <= 0)
        return {};
    mainWindow()->navigateBar()->m_btnTrade->click();
    CTradeInputView2* input = view->panel();
    if (!testsupport::waitUntil([&] { return input->getSymbol() == s.contract && input->isTradeDataReady(); }))
        return {};
    input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(CTradeInputView2::LO));
    input->priceLine()->getLineEdit()->setText(QString::number(last));
    input->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    return {input->sellButton(), 1};
}

Target flashView(Scene& s, bool)
{
    auto* view = s.views.isEmpty() ? s.open<miniFlashOrderView>(miniFlashOrderView::kViewType)
                                   : qobject_cast<miniFlashOrderView*>(s.views.first());
    if (!view)
        return {};
    mainWindow()->navigateBar()->m_btnTrade->click();
    CSubTradeWidget* panel = view->panel();
    if (!testsupport::waitUntil([&] { return panel->getCurSymbol() == s.contract && panel->hasMarketInfo(); }))
        return {};
    panel->lightPageButton()->click();
    panel->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    if (!testsupport::waitUntil([&] { return buttonPrice(panel->lightPage()->hitSellButton()) > 0; }))
        return {};
    return {panel->lightPage()->hitSellButton(), 1};
}

// The Algo view in a style; `lines` fills the style's lines around the
// last price and says which button sends.
Target algoView(Scene& s, int style, const std::function<QPushButton*(CAlgoTradeView*, double)>& lines)
{
    const double last = lastPrice(s.contract);
    auto* view = s.views.isEmpty() ? s.open<CMiniAlgoTradeView>(CMiniAlgoTradeView::kViewType)
                                   : qobject_cast<CMiniAlgoTradeView*>(s.views.first());
    if (!view || last <= 0)
        return {};
    mainWindow()->navigateBar()->m_btnTrade->click();
    CAlgoTradeView* in = view->input();
    if (!testsupport::waitUntil([&] { return in->getSymbol() == s.contract && in->isTradeDataReady(); }))
        return {};
    const int index = in->styleCombo()->findData(style);
    if (index < 0)
        return {};
    in->styleCombo()->setCurrentIndex(index);
    in->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    QPushButton* send = lines(in, last);
    return {send, send ? (style == CAlgoTradeView::BBO ? 2 : 1) : 0};
}

Target algoLimit(Scene& s, bool)
{
    return algoView(s, CAlgoTradeView::LO, [](CAlgoTradeView* in, double last) {
        type(in->priceLine(), last);
        return in->longButton();
    });
}

Target algoBracket(Scene& s, bool)
{
    return algoView(s, CAlgoTradeView::BBO, [](CAlgoTradeView* in, double last) {
        type(in->priceLine(), last - 400);
        type(in->profitLine(), last);
        type(in->lossLine(), last - 800);
        return in->longButton();
    });
}

// A stop-limit closes the position, far from the market.
Target algoStopLimit(Scene& s, bool confirm)
{
    if (!s.ensurePosition(confirm))
        return {};
    return algoView(s, CAlgoTradeView::SLO, [](CAlgoTradeView* in, double last) -> QPushButton* {
        if (!testsupport::waitUntil([&] {
                return in->position() != 0 && in->position() == columnPanel()->netPosition()
                       && (in->position() < 0 ? in->longButton() : in->shortButton())->isEnabled();
            }))
            return nullptr;
        const bool buys = in->position() < 0;
        type(in->triggerLine(), buys ? last + 400 : last - 400);
        type(in->priceLine(), buys ? last + 401 : last - 401);
        return buys ? in->longButton() : in->shortButton();
    });
}

Target comboTrade(Scene& s, bool)
{
    const QString other = futureContract(QStringLiteral("HSI"), 1);
    const double left = lastPrice(s.contract);
    const double right = lastPrice(other);
    const QString account = columnPanel() ? columnPanel()->getCurAccount() : QString();
    auto* view = s.views.isEmpty() ? s.open<MiniComboTradingView>(MiniComboTradingView::kViewType)
                                   : qobject_cast<MiniComboTradingView*>(s.views.first());
    if (!view || other.isEmpty() || left <= 0 || right <= 0)
        return {};
    mainWindow()->navigateBar()->m_btnTrade->click();
    view->setViewParam({{"symbolLeft", s.contract}, {"symbolRight", other}, {"account", account}});
    if (!testsupport::waitUntil([&] { return view->isLeftReady() && view->isRightReady(); }))
        return {};
    ComboTradeInputView* in = view->input();
    const auto leg = [](SingleTradeInputView* leg, int direction, double price) {
        leg->directionCombo()->setCurrentIndex(direction);
        leg->styleCombo()->setCurrentIndex(
            leg->styleCombo()->findText(QCoreApplication::translate("SingleTradeInputView", "LO")));
        leg->priceLine()->getLineEdit()->setText(QString::number(price));
        leg->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
    };
    leg(in->leftInput(), 0, left);
    leg(in->rightInput(), 1, right);
    return {in->submitButton(), 2};
}

QVariant evaluate(CUpQuoteMainPage* page, const QString& script)
{
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    page->chart()->page()->page()->runJavaScript(script, [result, done](const QVariant& v) {
        *result = v;
        *done = true;
    });
    testsupport::waitUntil([done] { return *done; }, 5000);
    return *result;
}

// The Chart Trade view's page drawn on the contract; null with `why` set
// when the web chart does not load.
CUpQuoteMainPage* chartPage(Scene& s, QString* why)
{
    // Found once per run: the later chart cases skip at once.
    static QString unavailable;
    if (!unavailable.isEmpty()) {
        *why = unavailable;
        return nullptr;
    }
    auto* view = s.views.isEmpty() ? s.open<CMiniChartTradeView>(CMiniChartTradeView::kViewType)
                                   : qobject_cast<CMiniChartTradeView*>(s.views.first());
    if (!view)
        return nullptr;
    mainWindow()->navigateBar()->m_btnTrade->click();
    CUpQuoteMainPage* page = view->page();
    if (!testsupport::waitUntil([&] { return page->chart()->isChartReady(); }, 30000)) {
        // The order-input suite's chart scenarios stop at the same point
        // then: the chart is not to be had in this run.
        *why = unavailable = QStringLiteral("the web chart did not become ready");
        return nullptr;
    }
    if (!testsupport::waitUntil([&] {
            return evaluate(page, QStringLiteral("window.TVC && TVC.state ? (TVC.state().drawn && TVC.state().symbol"
                                                 " === '%1' ? 1 : 0) : 0").arg(s.contract)).toInt() == 1;
        }, 30000)) {
        ADD_FAILURE() << "the chart did not draw " << s.contract.toStdString() << ": "
                      << evaluate(page, QStringLiteral("JSON.stringify(window.TVC && TVC.state ? TVC.state() : null)"))
                             .toString()
                             .toStdString();
        return nullptr;
    }
    return page;
}

// The column's Long with the long tool placed: a bracket.
Target chartColumn(Scene& s, bool)
{
    QString why;
    CUpQuoteMainPage* page = chartPage(s, &why);
    if (!page)
        return {nullptr, 0, why};
    evaluate(page, QStringLiteral("document.querySelector('#toolbar button[data-side=\"long\"]').click(); 1"));
    CEntryOrderWdgt* entry = page->panel()->entryInputs();
    if (!testsupport::waitUntil([&] {
            return !entry->getOrderPriceText().isEmpty() && !entry->getProfitPriceText().isEmpty();
        }))
        return {};
    if (!entry->setQuantity(1))
        return {};
    return {page->panel()->longButton(), 2};
}

// ------------------------------------------------------- the hot keys ----

// A flash key on the Flash view: the view's Hit Sell button has the focus
// (it ignores the key, which goes on to the window's hot-key filter).
Target flashViewKey(Scene& s, bool confirm, int hotKey)
{
    if ((hotKey == 11 || hotKey == 12) && !s.ensurePosition(confirm))
        return {};
    Target t = flashView(s, confirm);
    if (t.focus && (hotKey == 11 || hotKey == 12)) {
        CSubTradeWidget* panel = qobject_cast<miniFlashOrderView*>(s.views.first())->panel();
        if (!testsupport::waitUntil([&] { return panel->netPosition() != 0 && panel->closeAllButton()->isEnabled(); }))
            return {};
    }
    return t;
}

// Reverse and Close All on the Chart Trade view's column.
Target chartColumnKey(Scene& s, bool confirm, int)
{
    if (!s.ensurePosition(confirm))
        return {};
    QString why;
    CUpQuoteMainPage* page = chartPage(s, &why);
    if (!page)
        return {nullptr, 0, why};
    return {page->panel()->longButton(), 1};
}

std::function<Target(Scene&, bool)> hotKeyOn(Target (*prepare)(Scene&, bool, int), int hotKey)
{
    return [prepare, hotKey](Scene& s, bool confirm) { return prepare(s, confirm, hotKey); };
}

const QList<Case>& enterCases()
{
    static const QList<Case> cases = {
        {"QuoteColumnNormalShort", Qt::Key_Return, quoteColumnNormal},
        {"QuoteColumnFlashHitSell", Qt::Key_Return, quoteColumnFlash},
        {"TradingViewSell", Qt::Key_Return, tradingView},
        {"AlgoLimitLong", Qt::Key_Return, algoLimit},
        {"AlgoStopLimit", Qt::Key_Return, algoStopLimit},
        {"AlgoBracketLong", Qt::Key_Return, algoBracket},
        {"FlashViewHitSell", Qt::Key_Return, flashView},
        {"ComboTradeSubmit", Qt::Key_Return, comboTrade},
        {"ChartTradeColumnLong", Qt::Key_Return, chartColumn},
    };
    return cases;
}

const QList<Case>& hotKeyCases()
{
    static const QList<Case> cases = {
        {"FlashViewHitBuyKey7", Qt::Key_F7, hotKeyOn(flashViewKey, 7), 7},
        {"FlashViewHitSellKey8", Qt::Key_F8, hotKeyOn(flashViewKey, 8), 8},
        {"FlashViewJoinBuyKey9", Qt::Key_F9, hotKeyOn(flashViewKey, 9), 9},
        {"FlashViewJoinSellKey10", Qt::Key_F10, hotKeyOn(flashViewKey, 10), 10},
        {"FlashViewReverseKey11", Qt::Key_F11, hotKeyOn(flashViewKey, 11), 11},
        {"FlashViewCloseAllKey12", Qt::Key_F12, hotKeyOn(flashViewKey, 12), 12},
        {"ChartTradeColumnReverseKey11", Qt::Key_F11, hotKeyOn(chartColumnKey, 11), 11},
        {"ChartTradeColumnCloseAllKey12", Qt::Key_F12, hotKeyOn(chartColumnKey, 12), 12},
    };
    return cases;
}

// ------------------------------------------------------- the scenario ----

class HeldKeyX11 : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs the xcb platform";
        ASSERT_NE(mainWindow(), nullptr);
        ASSERT_TRUE(keyboard.ok()) << "no XTest on the display";
        keyboard.setAutoRepeat(true, 660, 40);
        ASSERT_TRUE(testsupport::showActive(mainWindow()));
        answers().reset();
        scene.contract = futureContract(QStringLiteral("HSI"));
        ASSERT_FALSE(scene.contract.isEmpty()) << "no HSI month contract in the product master";
        CLoginDataManager* store = CLoginDataManager::instance();
        m_hotKeysOn = store->getViewParam(4);
        m_hotKeys = store->getShotcutKey();
        if (GetParam().hotKey >= 0) {
            store->setViewParam(4, 1);
            store->setShotcutKey({{int(GetParam().key), GetParam().hotKey}});
        }
    }
    void TearDown() override
    {
        if (!onX11())
            return;
        answers().reset();
        setConfirmations(true);
        CLoginDataManager* store = CLoginDataManager::instance();
        store->setViewParam(4, m_hotKeysOn);
        store->setShotcutKey(m_hotKeys);
        for (const QPointer<MiniCustomView>& view : scene.views)
            closeView(view);
    }

    // Holds the key on the target with the confirmations off, then on.
    void checkHeldKey()
    {
        const Case& c = GetParam();
        for (bool confirm : {false, true}) {
            SCOPED_TRACE(confirm ? "confirmations on" : "confirmations off");
            setConfirmations(confirm);
            const Target t = c.prepare(scene, confirm);
            if (!t.unavailable.isEmpty())
                GTEST_SKIP() << t.unavailable.toStdString();
            ASSERT_NE(t.focus, nullptr) << "the input did not become ready";
            ASSERT_TRUE(t.focus->isEnabled());
            answers().reset();
            ASSERT_TRUE(testsupport::showActive(t.focus->window()));
            t.focus->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(testsupport::waitUntil([&] { return t.focus->hasFocus(); }));
            hold(c.key, t.requests, confirm);
        }
    }

    void hold(Qt::Key key, int requests, bool confirm)
    {
        struct Seen
        {
            bool released = false;
            int questions = 0;
            int openAfterRelease = 0;
            int sentWhileOpen = 0;
        };
        const auto seen = std::make_shared<Seen>();
        const int from = sandbox().requests().size();
        // A question of the press waits with its answer until the key is
        // up and its last events are in: it must still be open then.
        answers().during = [seen, from](QWidget* question) {
            ++seen->questions;
            QPointer<QWidget> q(question);
            // As a window manager does: the new box takes the keyboard, so
            // the held key's repeats reach it.
            testsupport::showActive(question);
            testsupport::waitUntil([seen] { return seen->released; });
            testsupport::waitUntil([q] { return !q || !q->isVisible(); }, 500);
            if (q && q->isVisible())
                ++seen->openAfterRelease;
            seen->sentWhileOpen = int(sandbox().requests().size()) - from;
        };
        ServerPresses counter;
        QObject scope;
        xinput::Device* device = &keyboard;
        keyboard.keyDown(key);
        QTimer::singleShot(kHoldMs, &scope, [seen, device, key] {
            device->keyUp(key);
            seen->released = true;
        });
        const bool released = testsupport::waitUntil([seen] { return seen->released; }, kHoldMs + 20000);
        const QList<GatewayRequest> got = requestsAfter(from, requests);
        answers().during = {};
        if (!released)
            keyboard.keyUp(key);  // never left down on the server
        ASSERT_TRUE(released);
        EXPECT_GE(counter.presses, 3) << "the server did not repeat the key";
        EXPECT_EQ(got.size(), requests) << describe(got);
        for (const GatewayRequest& r : got)
            EXPECT_NE(r.order, "-") << r.line.toStdString();
        if (confirm) {
            EXPECT_EQ(answers().confirmations(), 1) << describe(got);
            EXPECT_EQ(seen->openAfterRelease, seen->questions) << "the held key answered a question";
            EXPECT_EQ(seen->sentWhileOpen, 0) << "sent before the question was answered";
        } else {
            EXPECT_EQ(answers().confirmations(), 0) << describe(got);
        }
    }

    xinput::Device keyboard;
    Scene scene;
    int m_hotKeysOn = 0;
    HotkeyCodeMap m_hotKeys;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class HeldEnterX11 : public HeldKeyX11
{
};

class HeldHotKeyX11 : public HeldKeyX11
{
};

TEST_P(HeldEnterX11, SendsOnePress) { checkHeldKey(); }
INSTANTIATE_TEST_SUITE_P(Inputs, HeldEnterX11, ::testing::ValuesIn(enterCases()), caseName);

TEST_P(HeldHotKeyX11, SendsOnePress) { checkHeldKey(); }
INSTANTIATE_TEST_SUITE_P(Keys, HeldHotKeyX11, ::testing::ValuesIn(hotKeyCases()), caseName);

} // namespace
