// The message box variants, the prompt box's parent, offsets and close count.
#include "AppContext.h"
#include "CommonMessageBox.h"
#include "TestSupport.h"
#include "TestUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One row of the variant table. The fields up to answer set the box up and answer it;
// visibleButtons, result and signalOrder are what the run must then show.
struct BoxCase
{
    const char* label;
    int type;
    bool purchase;
    bool tick;               // check box shown and ticked before answering
    const char* answer;      // object name of the button, "" for Escape
    QStringList visibleButtons;  // object name=text, in layout order
    int result;
    // Short names in the order the signals arrive, repeats included; an empty list means that none
    // of the three watched signals may fire, as in the Escape row.
    QStringList signalOrder;
};

// isVisible() is false for every child while the box itself is not shown, so this gives a useful
// answer only while the box is open.
QStringList visibleButtons(QDialog* box)
{
    QStringList out;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible())
            out << b->objectName() + QLatin1Char('=') + b->text();
    return out;
}

TEST(CommonMessageBoxTest, VariantsButtonsResultsAndSignalOrder)
{
    // Type 1 has OK alone, type 0 adds Cancel, and purchase puts goBtn in place of OK. "confirm"
    // is expected only when the check box is ticked and OK pressed: a ticked Cancel gives just
    // "close". In the purchase variant both buttons end in Accepted, and Go Purchase gives "close"
    // twice before "link".
    const QList<BoxCase> cases = {
        {"one button, OK", 1, false, false, "OKBtn", {"OKBtn=OK"}, QDialog::Accepted, {"close"}},
        {"two buttons, ticked, OK", 0, false, true, "OKBtn", {"OKBtn=OK", "CancelBtn=Cancel"},
         QDialog::Accepted, {"close", "confirm"}},
        {"two buttons, ticked, Cancel", 0, false, true, "CancelBtn",
         {"OKBtn=OK", "CancelBtn=Cancel"}, QDialog::Rejected, {"close"}},
        {"two buttons, unticked, OK", 0, false, false, "OKBtn", {"OKBtn=OK", "CancelBtn=Cancel"},
         QDialog::Accepted, {"close"}},
        {"two buttons, Escape", 0, false, true, "", {"OKBtn=OK", "CancelBtn=Cancel"},
         QDialog::Rejected, {}},
        {"purchase, Cancel-labelled", 0, true, false, "CancelBtn",
         {"CancelBtn=Cancel", "goBtn=Go Purchase"}, QDialog::Accepted, {"close"}},
        {"purchase, Go Purchase", 0, true, false, "goBtn", {"CancelBtn=Cancel", "goBtn=Go Purchase"},
         QDialog::Accepted, {"close", "close", "link"}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.label);
        CommonMessageBox box(c.type, QStringLiteral("Secret title"), QStringLiteral("Body text"),
                             nullptr, c.purchase);
        QStringList order;
        // These lambdas run directly inside the emit, so order records the true sequence of the
        // signals.
        QObject::connect(&box, &CommonMessageBox::closeSignal, [&] { order << "close"; });
        QObject::connect(&box, &CommonMessageBox::confirmSettingChanged, [&] { order << "confirm"; });
        QObject::connect(&box, &CommonMessageBox::linkActivedSignal, [&] { order << "link"; });
        if (c.tick)
            box.setCheckBoxHidden(false);
        QStringList shown;
        bool checkShown = false;
        // exec() blocks, and the buttons are visible only while it runs. The reading is therefore
        // queued first and carried out by the dialog's own event loop; before or after exec() the
        // list would be empty.
        QTimer::singleShot(0, &box, [&] {
            shown = visibleButtons(&box);
            checkShown = box.findChild<QCheckBox*>("m_checkBoxSetting")->isVisible();
        });
        // Set up before exec(), which does not return until something answers the box.
        testui::ModalDriver driver(QString::fromLatin1(c.answer));
        driver.setTickCheckBox(c.tick);
        const int result = box.exec();
        EXPECT_TRUE(driver.answered());
        EXPECT_TRUE(driver.hadContentLabel());
        EXPECT_EQ(driver.contentText(), QStringLiteral("Body text"));
        EXPECT_EQ(shown, c.visibleButtons);
        // Only the ticked rows call setCheckBoxHidden(false), so for the other rows this checks
        // that the check box starts hidden.
        EXPECT_EQ(checkShown, c.tick);
        EXPECT_FALSE(box.findChild<QPushButton*>("m_noticeBtn")->isVisible());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(order, c.signalOrder);
        // The title is accepted and shown nowhere.
        EXPECT_TRUE(box.windowTitle().isEmpty());
        // The title given above contains "Secret" and the body does not, so a label with that word
        // could only have taken it from the title.
        for (QLabel* l : box.findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains("Secret")) << l->objectName().toStdString();
        EXPECT_EQ(box.width(), 360);
        EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    }
}

// The prompt is opened by CPromptBox, which hands no pointer back, so the widget list is polled
// for a visible box that is not in before. Returns nullptr if none turns up in time; callers must
// check. With several new boxes at once, whichever is met first is returned, so open one at a
// time.
CommonMessageBox* waitForPrompt(const QSet<QWidget*>& before)
{
    CommonMessageBox* found = nullptr;
    testsupport::waitUntil([&] {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* box = qobject_cast<CommonMessageBox*>(w);
            if (box && box->isVisible() && !before.contains(box)) {
                found = box;
                return true;
            }
        }
        return false;
    }, 3000);
    return found;
}

// Hidden boxes are included too, so one that is closed but not yet deleted is not taken for a new
// prompt. Use the pointers of an older set for comparison only, as their boxes may be gone by
// then.
QSet<QWidget*> currentBoxes()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<CommonMessageBox*>(w))
            out.insert(w);
    return out;
}

// Restores the process-wide context the prompt reads.
struct ContextFixture
{
    // Member initialisers run before the constructor's body, so this keeps the old pointer before
    // it is replaced.
    CAppContext* previous = g_appContext;
    CAppContext context;
    ContextFixture() { g_appContext = &context; }
    // Runs on an early return from a failed ASSERT as well, so the global never keeps pointing at
    // a context that has left the stack.
    ~ContextFixture() { g_appContext = previous; }
};

TEST(CPromptBoxTest, ParentFallbackAndQueuedOpening)
{
    ContextFixture ctx;
    // Neither window is shown here, so neither can become the active window and take part in the
    // choice of parent.
    QWidget mainWindow;
    QDialog loginDialog;
    struct Case
    {
        const char* label;
        QWidget* main;
        QDialog* login;
        QWidget* expectedParent;
    };
    const QList<Case> cases = {
        {"main window", &mainWindow, &loginDialog, &mainWindow},
        {"login dialog before the main window", nullptr, &loginDialog, &loginDialog},
        {"no window at all", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An active window would be taken as the prompt's parent ahead of the two fallbacks, and
        // the row would prove nothing about them.
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        ctx.context.m_mainWindow = c.main;
        ctx.context.m_loginDialog = c.login;
        // Taken right before the emit and used twice: to show that the emit opened nothing by
        // itself, and then to pick out the new box.
        const auto before = currentBoxes();
        emit CPromptBox::instance()->ShowMsg_signal("t", "prompt text");
        // Queued: nothing opens inside the emitter's call.
        EXPECT_EQ(currentBoxes(), before);
        CommonMessageBox* box = waitForPrompt(before);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), c.expectedParent);
        EXPECT_EQ(box->findChild<QLabel*>("contentLabel")->text(), "prompt text");
        EXPECT_FALSE(box->findChild<QPushButton*>("CancelBtn")->isVisible());
        // The box is deleted after its close, so box must not be used past this point; the guard
        // turns null when that happens. Waiting for it keeps one row's prompt from still being
        // open, or active, in the next.
        QPointer<CommonMessageBox> guard(box);
        box->close();
        EXPECT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }, 3000));
    }
}

TEST(CPromptBoxTest, OffsetsAndEveryKindOfCloseCounted)
{
    ContextFixture ctx;
    // Over a parent the box's shown position is its centre, the same for
    // both, so the offset alone separates them.
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 800, 600);
    ctx.context.m_mainWindow = &mainWindow;
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    // The spy listens to the shared instance, not to one box, so the closes of all three prompts
    // add up in one count.
    QSignalSpy closed(CPromptBox::instance(), &CPromptBox::closeSignal);
    const auto before = currentBoxes();
    emit CPromptBox::instance()->ShowMsg_signal("t", "first", QPoint(0, 0));
    CommonMessageBox* first = waitForPrompt(before);
    ASSERT_NE(first, nullptr);
    // The active window is the next prompt's parent: keep it the main window.
    QApplication::setActiveWindow(&mainWindow);
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == &mainWindow; }));
    emit CPromptBox::instance()->ShowMsg_signal("t", "second", QPoint(50, 50));
    // The snapshot is taken after the emit, yet it does not hold the new box, because the opening
    // is queued and no events run in between. It does hold the first box, which is still open and
    // must not be returned again.
    CommonMessageBox* second = waitForPrompt(currentBoxes());
    ASSERT_NE(second, nullptr);
    // Both boxes start from the same centred position, so the offsets (0, 0) and (50, 50) must
    // leave them exactly (50, 50) apart.
    EXPECT_EQ(second->pos() - first->pos(), QPoint(50, 50));
    EXPECT_EQ(second->parentWidget(), &mainWindow);

    // An Escape, a window close and the OK button each count once.
    emit CPromptBox::instance()->ShowMsg_signal("t", "third", QPoint(0, 0));
    CommonMessageBox* third = waitForPrompt(currentBoxes());
    ASSERT_NE(third, nullptr);
    QTest::keyClick(first, Qt::Key_Escape);
    second->close();
    third->findChild<QPushButton*>("OKBtn")->click();
    EXPECT_TRUE(testsupport::waitUntil([&] { return closed.count() >= 3; }, 3000));
    // The wait above ends as soon as the count reaches 3. Running events a little longer lets a
    // surplus signal arrive, so that a close counted twice fails the exact check.
    QTest::qWait(20);
    EXPECT_EQ(closed.count(), 3);
}

// The width is fixed: a long question at the largest fonts takes more
// lines, and the box grows to show the last one whole, in both themes.
TEST(MessageBoxFit, ALongQuestionIsShownWholeAtEveryFontSize)
{
    // The application font is process-wide: each size is made from this copy, which is put back at
    // the end.
    const QFont before = QApplication::font();
    const QString question = QStringLiteral(
        "Do you want to delete Groups?After the group is deleted, the self selection in the group will only "
        "exist in the default group");
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        for (int pixels : {12, 14, 16}) {
            SCOPED_TRACE(pixels);
            QFont font = before;
            font.setPixelSize(pixels);
            QApplication::setFont(font);
            // Built after setFont(), so the box is created and laid out at the size under test.
            CommonMessageBox box(0, "Question", question);
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            auto* content = box.findChild<QLabel*>("contentLabel");
            // heightForWidth() is the height the wrapped text needs at the label's present width;
            // a lower label would cut off the end of the text.
            EXPECT_GE(content->height(), content->heightForWidth(content->width()))
                << "the question's last line is cut";
            EXPECT_EQ(box.width(), 360);
            testui::expectTextFits(&box, QStringLiteral("%1 px").arg(pixels));
            if (pixels == 14)
                testui::grabForReview(&box, "uikit", "box_long_question_font14", theme);
        }
    }
    QApplication::setFont(before);
}

TEST(MessageBoxGrabs, VariantsAndCascadePerTheme)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    ContextFixture ctx;
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        struct Variant
        {
            const char* name;
            int type;
            bool purchase;
            bool checkBox;
            // Rows that stop after checkBox keep this question; the last two pass a text of their
            // own.
            const char* text = "Set all order Active?";
        };
        // The longest tips of the order roads, in English and in Chinese.
        const char* movedEn = "The position in HSIZ6 changed while the question was open: it was long 10, it is now "
                              "long 9. A new press is sized from the position now. Nothing was sent.";
        const char* movedZh = "询问期间 HSIZ6 的持仓已改变：原为多头 10，现为多头 9。再次操作将按当前持仓下单。"
                              "未发送任何订单。";
        for (const Variant& v : {Variant{"box_one_button", 1, false, false},
                                 Variant{"box_two_buttons", 0, false, false},
                                 Variant{"box_dont_show_again", 0, false, true},
                                 Variant{"box_purchase", 0, true, false},
                                 Variant{"box_nothing_sent_en", 1, false, false, movedEn},
                                 Variant{"box_nothing_sent_zh", 1, false, false, movedZh}}) {
            CommonMessageBox box(v.type, "title", QString::fromUtf8(v.text), nullptr, v.purchase);
            // The setter takes "hidden" and the row says "shown", hence the negation.
            box.setCheckBoxHidden(!v.checkBox);
            testui::grabForReview(&box, "uikit", v.name, theme);
        }
        const auto before = currentBoxes();
        // Five prompts, each 50 pixels further right and down than the one before: offsets 0, 50,
        // 100, 150 and 200.
        for (int n = 0; n < 5; ++n)
            emit CPromptBox::instance()->ShowMsg_signal(
                "Error", QStringLiteral("Deal order %1 abnormal. error code:98765, error message:Price out of range").arg(n),
                QPoint(50 * n, 50 * n));
        QList<CommonMessageBox*> prompts;
        testsupport::waitUntil([&] {
            // The condition runs again at every poll, so the list starts empty each time;
            // otherwise a box seen in two polls would be counted twice.
            prompts.clear();
            for (QWidget* w : currentBoxes())
                if (!before.contains(w) && w->isVisible())
                    prompts << static_cast<CommonMessageBox*>(w);
            return prompts.size() == 5;
        }, 3000);
        ASSERT_EQ(prompts.size(), 5);
        QRect area;
        // The union of all frames in screen coordinates; it gives the size of the picture and the
        // origin the boxes are drawn from.
        for (CommonMessageBox* p : prompts)
            area |= p->frameGeometry();
        QImage image(area.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The widget list has no useful order. Sorting by x paints the smallest offset first, so
        // each later prompt overlaps the earlier one.
        std::sort(prompts.begin(), prompts.end(),
                  [](QWidget* a, QWidget* b) { return a->pos().x() < b->pos().x(); });
        {
            // The inner block ends the painter before the image is saved. Positions are moved to
            // the picture's origin: with area starting at x = 300, a box at x = 350 is drawn at
            // 50.
            QPainter painter(&image);
            for (CommonMessageBox* p : prompts)
                painter.drawPixmap(p->pos() - area.topLeft(), p->grab());
        }
        testui::saveReviewImage(image, "uikit", "prompt_cascade", theme);
        // Made before the closes, since the raw pointers in prompts may dangle afterwards. The
        // next theme starts once every guard is null or the wait runs out.
        QList<QPointer<CommonMessageBox>> guards(prompts.begin(), prompts.end());
        for (CommonMessageBox* p : prompts)
            p->close();
        testsupport::waitUntil([&] {
            for (const auto& g : guards)
                if (g)
                    return false;
            return true;
        }, 3000);
    }
}

} // namespace
