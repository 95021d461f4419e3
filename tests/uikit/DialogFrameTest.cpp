// The dialog frame, the follow-window registry, the painted tool tip and the
// no-focus check box.
#include "CheckBox.h"
#include "CommonDialog.h"
#include "CommonMessageBox.h"
#include "CommonToolTip.h"
#include "FollowWindows.h"
#include "TradeConfirmDialog.h"
#include "TestSupport.h"
#include "TestUi.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The list keeps one entry per add: after two adds and one remove, a is still in it once. Removing
// a window that was never added also returns true, so the result does not tell whether the list
// changed.
TEST(CFollowWindowsTest, DuplicatesAndUnknownWindows)
{
    QWidget a, b;
    // The registry is static and may already hold other windows, so sizes are compared with this
    // starting value and not with zero.
    const int start = CFollowWindows::followWindows().size();
    EXPECT_TRUE(CFollowWindows::addFollowWindow(&a));
    EXPECT_TRUE(CFollowWindows::addFollowWindow(&a));
    EXPECT_TRUE(CFollowWindows::removeFollowWindow(&a));
    EXPECT_EQ(CFollowWindows::followWindows().count(&a), 1);
    EXPECT_TRUE(CFollowWindows::removeFollowWindow(&b));  // never added
    EXPECT_TRUE(CFollowWindows::removeFollowWindow(&a));
    EXPECT_EQ(CFollowWindows::followWindows().size(), start);
}

TEST(CommonDialogTest, FormRegistrationContentAndLanguageChange)
{
    QPointer<CommonDialog> dialog = new CommonDialog();
    EXPECT_EQ(dialog->objectName(), "CommonDialog");
    EXPECT_TRUE(CFollowWindows::followWindows().contains(dialog.data()));
    for (const char* name : {"commonWidgetTittle", "labelTittle", "pushButtonMaximized",
                             "commonPushButtonClose", "widgetMain"})
        EXPECT_NE(dialog->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(dialog->property("SelectedWidget").toString(), "false");
    EXPECT_EQ(dialog->findChild<QWidget*>("commonWidgetTittle")->maximumHeight(), 26);

    auto* first = new QLabel("first");
    auto* second = new QLabel("second");
    EXPECT_TRUE(dialog->setContentWidget(first));
    // The second call returns true as well but leaves the widget without a parent: the first
    // content stays, and the caller still owns the second, hence the delete below.
    EXPECT_TRUE(dialog->setContentWidget(second));
    EXPECT_EQ(first->parentWidget(), dialog->findChild<QWidget*>("widgetMain"));
    EXPECT_EQ(second->parentWidget(), nullptr);
    delete second;

    dialog->setTitle("Title");
    auto* title = dialog->findChild<QLabel*>("labelTittle");
    EXPECT_EQ(title->text(), "Title");
    // A language change empties the title, so whoever set it must set it again afterwards.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog, &change);
    EXPECT_TRUE(title->text().isEmpty());

    // Closing deletes it and leaves the follow list.
    CommonDialog* raw = dialog.data();
    dialog->show();
    dialog->close();
    // Qt defers the deletion of a window that deletes itself on close, so the pointer clears only
    // once events have run.
    EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }, 3000));
    EXPECT_FALSE(CFollowWindows::followWindows().contains(raw));
}

TEST(CommonDialogTest, ReturnAndEnterOnTheCloseButtonClose)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        // A new dialog for each key, since a successful close destroys it.
        QPointer<CommonDialog> dialog = new CommonDialog();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* close = dialog->findChild<QPushButton*>("commonPushButtonClose");
        QTest::keyClick(close, key);
        // Space is the button's own click: it closes through clicked().
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }, 3000));
        // After a successful close this deletes null, which does nothing. After a failed one it
        // removes the dialog before the next key.
        delete dialog.data();
    }
}

// The dialogs an order waits on, as they open: the focus is never on the
// frame's close button, Return (sent where the keyboard's focus is) does
// what the dialog's OK says and Escape closes it without an answer.
TEST(CommonDialogTest, ReturnAnswersWithTheOkOfEveryOrderDialogAndEscapeCloses)
{
    struct Opened
    {
        // Guarded pointers, because the dialogs delete themselves on closing and take the button
        // with them.
        QPointer<QDialog> dialog;
        QPointer<QPushButton> ok;
    };
    struct Case
    {
        const char* name;
        std::function<Opened()> open;
    };
    // A frame around a form like the cancel dialog's: two read-only lines, a
    // check box and its OK.
    auto frame = [] {
        auto* dialog = new CommonDialog();
        auto* form = new QWidget();
        auto* layout = new QVBoxLayout(form);
        for (int i = 0; i < 2; ++i) {
            auto* line = new QLineEdit(form);
            // Disabled lines cannot take the focus and CCheckBox refuses it, which leaves OK as
            // the only control of the form that can hold it.
            line->setEnabled(false);
            layout->addWidget(line);
        }
        layout->addWidget(new CCheckBox(form));
        auto* ok = new QPushButton(QStringLiteral("OK"), form);
        layout->addWidget(ok);
        dialog->setContentWidget(form);
        // The frame is given no OK of its own here, so the form's button has to be connected to
        // accept().
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        return Opened{dialog, ok};
    };
    auto box = [](int type) {
        auto* dialog = new CommonMessageBox(type, QStringLiteral("Warning"), QStringLiteral("Sure?"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return Opened{dialog, dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))};
    };
    // These dialogs' OK is recognised by being the default button. Without one, ok stays null and
    // the ASSERT in the loop reports it.
    auto confirmation = [](QDialog* dialog) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPushButton* ok = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isDefault())
                ok = b;
        return Opened{dialog, ok};
    };
    const QList<Case> cases = {
        {"dialog frame with a form", frame},
        {"question box", [&] { return box(0); }},
        {"OK box", [&] { return box(1); }},
        {"order confirmation", [&] { return confirmation(new CTradeConfirmDialog()); }},
        {"combo confirmation", [&] { return confirmation(new CComboTradeConfirmDialog()); }},
    };
    for (const Case& c : cases)
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(c.name) + ", key " + std::to_string(int(key)));
            Opened opened = c.open();
            ASSERT_TRUE(opened.dialog && opened.ok);
            // Both spies are attached before the dialog is shown, so a signal sent while it opens
            // would be counted too.
            QSignalSpy clicked(opened.ok.data(), &QPushButton::clicked);
            QSignalSpy finished(opened.dialog.data(), &QDialog::finished);
            opened.dialog->show();
            opened.dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(opened.dialog));
            QWidget* focus = QApplication::focusWidget();
            EXPECT_NE(focus ? focus->objectName() : QString(), QStringLiteral("commonPushButtonClose"));
            // The key goes to the widget with the focus, as real typing would, and to the dialog
            // itself when nothing has it. Sending it straight to OK would not show where Return
            // ends up.
            QTest::keyClick(focus ? focus : opened.dialog.data(), key);
            const bool answers = key != Qt::Key_Escape;
            // Exactly one click for Return or Enter: zero would mean the dialog closed some other
            // way, two that the key was handled twice. Escape must close it without touching OK.
            EXPECT_EQ(clicked.size(), answers ? 1 : 0);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !finished.isEmpty(); }, 3000)) << "still open";
            EXPECT_EQ(finished.first().first().toInt(), answers ? QDialog::Accepted : QDialog::Rejected);
            delete opened.dialog.data();
        }
}

TEST(CommonDialogTest, DragStartsOnlyStrictlyInsideTheStripWithTheLeftButton)
{
    struct Case
    {
        const char* label;
        QPoint pressInStrip;  // relative to the strip's top-left
        Qt::MouseButton button;
        bool moves;
    };
    // The strip is 398 x 26 at (1, 1) of a 400 x 300 dialog.
    const QList<Case> cases = {
        {"inside", {50, 10}, Qt::LeftButton, true},
        {"left edge column", {0, 10}, Qt::LeftButton, false},
        {"top edge row", {50, 0}, Qt::LeftButton, false},
        {"bottom edge row", {50, 25}, Qt::LeftButton, false},
        {"right button", {50, 10}, Qt::RightButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CommonDialog dialog;
        // The dialog is on the stack, so it must not delete itself when closed.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.move(100, 100);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QWidget* strip = dialog.findChild<QWidget*>("commonWidgetTittle");
        // With the strip at (1, 1), "inside" becomes (51, 11) in the dialog. "Left edge column"
        // becomes (1, 11) and "bottom edge row" (51, 26), the strip's first column and last row,
        // and neither may start a drag.
        const QPoint local = strip->geometry().topLeft() + c.pressInStrip;
        const QPoint start = dialog.pos();
        const QPoint global = dialog.mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, c.button, c.button, Qt::NoModifier);
        // Sent to the dialog and not to the strip, so the position is in the dialog's coordinates.
        QCoreApplication::sendEvent(&dialog, &press);
        EXPECT_EQ(dialog.property("SelectedWidget").toString(), c.moves ? "true" : "false");
        // The left button is reported as held in every case, the right-button one included. A
        // dialog that stays put therefore does so because the press started no drag.
        QMouseEvent move(QEvent::MouseMove, local + QPoint(30, 20), global + QPoint(30, 20),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &move);
        EXPECT_EQ(dialog.pos() - start, c.moves ? QPoint(30, 20) : QPoint(0, 0));
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, c.button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &release);
        // The property ends at "false" whether or not a drag had begun.
        EXPECT_EQ(dialog.property("SelectedWidget").toString(), "false");
    }
}

TEST(CommonDialogTest, MaximiseFlipsTheButtonState)
{
    CommonDialog dialog;
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* button = dialog.findChild<QPushButton*>("pushButtonMaximized");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The button stays hidden until a caller asks for it with hideMaximizeButton(false).
    EXPECT_FALSE(button->isVisible());
    dialog.hideMaximizeButton(false);
    EXPECT_TRUE(button->isVisible());
    button->click();
    // The window system may apply the new state later, so it is waited for and not read at once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isMaximized(); }, 3000));
    // The state is a property holding the text "true" or "false". Here it belongs to the button;
    // in the drag test the property of the same name is on the dialog itself.
    EXPECT_EQ(button->property("SelectedWidget").toString(), "true");
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        testui::grabForReview(&dialog, "uikit", "frame_maximised", theme);
    }
    button->click();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !dialog.isMaximized(); }, 3000));
    EXPECT_EQ(button->property("SelectedWidget").toString(), "false");
    dialog.setTitle("Dialog title");
    dialog.setContentWidget(new QLabel("Content"));
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        testui::grabForReview(&dialog, "uikit", "frame_normal", theme);
    }
}

// Accepts nearly pure, nearly opaque red, so small rounding in the painting does no harm. An edge
// pixel half covered by the shape has an alpha of about 128 and does not count as filled, nor does
// the transparent background.
bool isFill(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60 && c.alpha() > 200;
}

TEST(CCommonToolTipTest, ArrowShapesPerSide)
{
    struct Case
    {
        const char* label;
        int side;
        QSize size;
        QPoint tip;
        // Points that must lie in the painted shape, with those that must stay outside it in the
        // next list. For "top", (24, 10) is in the arrow two rows below its tip, while (90, 10) in
        // the same row is beside the arrow and above the box.
        QList<QPoint> filled;
        QList<QPoint> empty;
    };
    const QList<Case> cases = {
        // top: tip (24, 8), box from y = 12
        {"top", 2, {100, 60}, {24, 8}, {{24, 10}, {24, 13}, {9, 13}, {90, 47}},
         {{24, 6}, {21, 10}, {27, 9}, {90, 10}}},
        // bottom in 100 x 60: tip (24, 52), box down to y = 48
        {"bottom", 3, {100, 60}, {24, 52}, {{24, 50}, {24, 46}, {90, 9}},
         {{24, 54}, {21, 50}, {90, 50}}},
        // left: tip (8, 17), box from x = 12
        {"left", 0, {100, 60}, {8, 17}, {{10, 17}, {13, 40}}, {{6, 17}, {10, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CCommonToolTip tip;
        tip.setGraphicsEffect(nullptr);  // the shadow would blur the edges
        // The fill is taken from the Window colour, and pure red is easy to tell from the
        // transparent image.
        QPalette palette = tip.palette();
        palette.setColor(QPalette::Window, Qt::red);
        tip.setPalette(palette);
        tip.setArrowDirection(c.side);
        tip.resize(c.size);
        // The tip follows from both side and size: for "bottom" it lies 8 pixels above the lower
        // edge, 60 - 8 = 52.
        EXPECT_EQ(tip.arrowTip(), c.tip);
        QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is cleared before anything is painted on it.
        image.fill(Qt::transparent);
        // Without DrawWindowBackground, render() leaves out the plain rectangular background,
        // which would otherwise fill the corners and the space beside the arrow with red.
        tip.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        for (const QPoint& p : c.filled)
            EXPECT_TRUE(isFill(image, p.x(), p.y())) << p.x() << "," << p.y();
        for (const QPoint& p : c.empty)
            EXPECT_FALSE(isFill(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
}

TEST(CCommonToolTipTest, MarginsTextAndOneClickPerPress)
{
    CCommonToolTip tip;
    tip.setArrowDirection(2);
    // The arrow's side gets 13 where the others get 8. With the arrow on top the box begins at y =
    // 12, so the content starts just inside it.
    EXPECT_EQ(tip.layout()->contentsMargins(), QMargins(8, 13, 8, 8));
    tip.setArrowDirection(3);
    EXPECT_EQ(tip.layout()->contentsMargins(), QMargins(8, 8, 8, 13));
    tip.setText("hint");
    EXPECT_EQ(tip.text(), "hint");
    QSignalSpy clicks(&tip, &CCommonToolTip::clickSignal);
    QTest::mousePress(&tip, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&tip, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(&tip, Qt::RightButton, {}, QPoint(20, 20));
    // Each press counts, with either button, and the release adds nothing: 1 + 0 + 1 = 2.
    EXPECT_EQ(clicks.count(), 2);

    for (int side : {0, 2, 3}) {
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture fixture(theme);
            CCommonToolTip shown;
            shown.setArrowDirection(side);
            shown.setText("Tool tip");
            shown.resize(120, 48);
            testui::grabForReview(&shown, "uikit", QStringLiteral("tooltip_side%1").arg(side), theme);
        }
    }
}

// Ticking the box must not take the keyboard from the control that has it; the form in the order
// dialog test relies on this for Return to reach OK.
TEST(CCheckBoxTest, NeverTakesFocus)
{
    CCheckBox box;
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus);
}

} // namespace
