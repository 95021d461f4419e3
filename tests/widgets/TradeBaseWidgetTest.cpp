// The order-input base: Enter along the focus chain, the action item's job
// (once per press, also inside a dialog), the partial-send box's text and the
// clicked-price guard.
#include "LogCapture.h"
#include "OrderRecords.h"
#include "SymbolInputs.h"
#include "SymbolStoreFixture.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeBaseWidget.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

using ordertest::SymbolStoreFixture;

// An input that records its jobs; its action button also runs the job when
// clicked, as every real input's button does.
class RecordingInput : public TradeBaseWidget
{
public:
    explicit RecordingInput(QWidget* parent = nullptr) : TradeBaseWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        symbol = new SymbolLineView(this);
        layout->addWidget(symbol);
        for (QLineEdit** line : {&first, &second, &third}) {
            *line = new QLineEdit(this);
            layout->addWidget(*line);
        }
        action = new QPushButton(QStringLiteral("Buy"), this);
        layout->addWidget(action);
        outside = new QLineEdit(this);
        layout->addWidget(outside);
        connect(action, &QPushButton::clicked, this, [this] { jobs << action; });
    }
    void doJobSlot(QWidget* widget) override { jobs << widget; }

    SymbolLineView* symbol = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QLineEdit* third = nullptr;
    QPushButton* action = nullptr;
    QLineEdit* outside = nullptr;  // never in the chain
    QList<QWidget*> jobs;
};

// A key press as the platform delivers it (filters first, then the target,
// then its parents while ignored); true when some receiver accepted it.
bool press(QWidget* target, int key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &release);
    return event.isAccepted();
}

// Offscreen, a window shown after earlier tests may not become active, so
// the focus is placed with the focus events the window system would send.
void giveFocus(QWidget* widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    if (widget->hasFocus())
        return;
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &in);
}

class TradeBaseTest : public SymbolStoreFixture
{
protected:
    void SetUp() override
    {
        SymbolStoreFixture::SetUp();
        input = new RecordingInput(&window);
        window.resize(300, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The widget the window's focus is on (or would be, once active).
    QWidget* focused() const { return window.focusWidget(); }

    QWidget window;
    RecordingInput* input = nullptr;
};

TEST_F(TradeBaseTest, EnterMovesAlongTheChainOrRunsTheActionOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(RecordingInput&)> arrange;  // chain and states
        std::function<QWidget*(RecordingInput&)> start;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<QWidget*(RecordingInput&)> focusAfter;
        int jobs;
    };
    const auto all = [](RecordingInput& in) {
        in.setFocusChain({{in.first, false}, {in.second, false}, {in.third, false}, {in.action, true}});
    };
    const Case cases[] = {
        {"return moves on", all, [](auto& in) { return in.first; }, Qt::Key_Return, Qt::NoModifier,
         [](auto& in) { return in.second; }, 0},
        {"keypad enter like return", all, [](auto& in) { return in.second; }, Qt::Key_Enter, Qt::KeypadModifier,
         [](auto& in) { return in.third; }, 0},
        {"shift+enter like enter", all, [](auto& in) { return in.first; }, Qt::Key_Return, Qt::ShiftModifier,
         [](auto& in) { return in.second; }, 0},
        {"ctrl+enter like enter", all, [](auto& in) { return in.first; }, Qt::Key_Enter, Qt::ControlModifier,
         [](auto& in) { return in.second; }, 0},
        {"other keys do nothing", all, [](auto& in) { return in.first; }, Qt::Key_A, Qt::NoModifier,
         [](auto& in) { return in.first; }, 0},
        {"a widget outside the chain", all, [](auto& in) { return in.outside; }, Qt::Key_Return, Qt::NoModifier,
         [](auto& in) { return in.outside; }, 0},
        {"hidden and disabled skipped", [&](auto& in) {
             all(in);
             in.second->hide();
             in.third->setEnabled(false);
         },
         [](auto& in) { return in.first; }, Qt::Key_Return, Qt::NoModifier, [](auto& in) { return in.action; }, 0},
        {"wraps to the first shown and enabled", [&](auto& in) {
             all(in);
             in.action->setEnabled(false);
             in.first->hide();
         },
         [](auto& in) { return in.third; }, Qt::Key_Return, Qt::NoModifier, [](auto& in) { return in.second; }, 0},
        {"the only candidate keeps the focus", [&](auto& in) {
             all(in);
             in.first->setEnabled(false);
             in.third->hide();
             in.action->hide();
         },
         [](auto& in) { return in.second; }, Qt::Key_Return, Qt::NoModifier, [](auto& in) { return in.second; }, 0},
        {"action item runs once, focus stays", all, [](auto& in) { return in.action; }, Qt::Key_Return,
         Qt::NoModifier, [](auto& in) { return in.action; }, 1},
        {"listed twice: the first occurrence", [](auto& in) {
             in.setFocusChain({{in.first, false}, {in.action, false}, {in.second, false}, {in.action, true}});
         },
         [](auto& in) { return in.action; }, Qt::Key_Return, Qt::NoModifier, [](auto& in) { return in.second; }, 0},
        {"a replaced chain drops the old filters", [](auto& in) {
             in.setFocusChain({{in.first, false}, {in.second, false}});
             in.setFocusChain({{in.third, false}, {in.action, true}});
         },
         [](auto& in) { return in.first; }, Qt::Key_Return, Qt::NoModifier, [](auto& in) { return in.first; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fresh = new RecordingInput(&window);
        delete input;
        input = fresh;
        input->show();
        c.arrange(*input);
        QWidget* start = c.start(*input);
        giveFocus(start);
        ASSERT_EQ(focused(), start);
        press(start, c.key, c.modifiers);
        EXPECT_EQ(focused(), c.focusAfter(*input));
        EXPECT_EQ(input->jobs.size(), c.jobs);
        if (c.jobs > 0) {
            EXPECT_EQ(input->jobs.first(), input->action);
        }
    }
}

// The filter never eats the key: the target still sees it.
TEST_F(TradeBaseTest, TheKeyStillReachesItsTarget)
{
    input->setFocusChain({{input->first, false}, {input->action, true}});
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(input->eventFilter(input->first, &event));
    EXPECT_FALSE(input->eventFilter(input->action, &event));
    EXPECT_EQ(input->jobs.size(), 1);
    int returns = 0;
    QObject::connect(input->first, &QLineEdit::returnPressed, [&] { ++returns; });
    press(input->first);
    EXPECT_EQ(returns, 1);
}

// Enter in the symbol line while its suggestions are open picks a
// suggestion: the chain neither moves the focus nor runs an action.
TEST_F(TradeBaseTest, EnterInAnOpenSymbolSearchIsLeftToThePopup)
{
    QWidget* edit = input->symbol->comboBox();
    input->setFocusChain({{edit, true}, {input->first, false}});
    giveFocus(input->symbol->lineEdit());
    QTest::keyClicks(edit, QStringLiteral("hs"));
    ASSERT_TRUE(input->symbol->isSearchViewVisible());
    press(edit);
    EXPECT_TRUE(input->jobs.isEmpty());
    EXPECT_NE(focused(), input->first);
    // The pop-up took the key and closed: the next Enter is the chain's.
    ASSERT_FALSE(input->symbol->isSearchViewVisible());
    press(edit);
    EXPECT_EQ(input->jobs, QList<QWidget*>{edit});
}

// In a dialog, Enter on the action button runs the job once: the button's
// auto-default would click it a second time (a second order), and a held
// Enter repeats the key without repeating the job.
TEST_F(TradeBaseTest, InADialogOneJobPerPressAndNoneForAHeldKey)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* hosted = new RecordingInput(&dialog);
    layout->addWidget(hosted);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(hosted->action->autoDefault());  // what a dialog gives every button
    hosted->setFocusChain({{hosted->first, false}, {hosted->action, true}});
    EXPECT_FALSE(hosted->action->autoDefault());
    EXPECT_FALSE(hosted->action->isDefault());

    giveFocus(hosted->first);
    press(hosted->first);
    ASSERT_EQ(dialog.focusWidget(), hosted->action);
    EXPECT_TRUE(hosted->jobs.isEmpty());
    press(hosted->action);
    EXPECT_EQ(hosted->jobs.size(), 1);
    EXPECT_TRUE(dialog.isVisible());

    // Held: one press, then the repeats the keyboard sends.
    hosted->jobs.clear();
    {
        LogCapture log;
        press(hosted->action);
        for (int i = 0; i < 5; ++i)
            press(hosted->action, Qt::Key_Return, Qt::NoModifier, true);
        EXPECT_EQ(log.count(QStringLiteral("auto-repeated Enter"), "ui"), 5);
    }
    EXPECT_EQ(hosted->jobs.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(TradeBaseRules, PartialSendTextNamesTheSentOrderAndTheOneLeftOut)
{
    const struct
    {
        const char* name;
        int side;
        double quantity;
        double price;
        const char* text;
    } cases[] = {
        {"buy at a price", 0, 2, 24150,
         "Account ACC-01: the order Buy 2 MHIH6 @ 24150 was sent; the order for MCHH6 was not sent."},
        {"sell at market", 1, 4, 0,
         "Account ACC-01: the order Sell 4 MHIH6 @ Market was sent; the order for MCHH6 was not sent."},
        {"fractions as typed", 1, 1.5, 7.1845,
         "Account ACC-01: the order Sell 1.5 MHIH6 @ 7.1845 was sent; the order for MCHH6 was not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STAddOrderRequest sent;
        sent.account = QStringLiteral("ACC-01");
        sent.symbol = QStringLiteral("MHIH6");
        sent.orderType = c.side;
        sent.quantity = c.quantity;
        sent.price = c.price;
        EXPECT_EQ(TradeBaseWidget::partialSendText(sent, QStringLiteral("MCHH6")), QString::fromUtf8(c.text));
    }

    // The box shows that text.
    STAddOrderRequest sent;
    sent.account = QStringLiteral("ACC-01");
    sent.symbol = QStringLiteral("MHIH6");
    sent.quantity = 2;
    TradeBaseWidget widget;
    testui::ModalDriver driver{QString()};
    widget.showPartialSendBox(sent, QStringLiteral("MCHH6"));
    ASSERT_TRUE(driver.answered());
    EXPECT_EQ(driver.contentText(), TradeBaseWidget::partialSendText(sent, QStringLiteral("MCHH6")));
}

TEST(TradeBaseRules, AClickedEmptyLevelNeverFillsAnInput)
{
    const struct
    {
        double price;
        bool takes;
    } cases[] = {{0, false}, {1e-10, false}, {1e-9, false}, {0.01, true}, {24150, true}};
    LogCapture log;
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(TradeBaseWidget::takesClickedPrice(c.price), c.takes);
        refused += c.takes ? 0 : 1;
    }
    EXPECT_EQ(log.count(QStringLiteral("[TradeBaseWidget] clicked price of 0 ignored"), "ui"), refused);
}

} // namespace
