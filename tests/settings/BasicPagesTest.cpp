// The Basic settings page and its General, Language and Font sub-pages: what
// each control shows from the store, what it stages in "TempSystemSet.cfg",
// the sub-page switch, the relay of the page's bar and the staging file's
// mode.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

#include "BasicSetView.h"
#include "CheckBox.h"
#include "ConfirmView.h"
#include "FakeDialogRunner.h"
#include "FontSetWidget.h"
#include "GeneralSetView.h"
#include "LanguageSet.h"
#include "NewInfoDialog.h"
#include "SettingsTestScope.h"
#include "TempSystemSet.h"
#include "TestUi.h"

namespace {

// Finds a descendant by type and object name. The check has to be EXPECT, because ASSERT works
// only in functions returning void. A miss is therefore reported with the name, but the test goes
// on with a null pointer.
template <class T>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST(GeneralSetView, ShowsTheStoredValuesAndStagesNothingWhileBuilt)
{
    // The first four members are what the store holds, the rest what the page must show for it. A
    // stored -1 minutes shows as an empty field, while 0 shows as a digit.
    struct Case
    {
        int autoLogin, closed, doubleClick, minutes;
        Qt::CheckState autoState, closedState, doubleState;
        const char* minuteText;
    };
    const Case cases[] = {
        {1, 0, 1, 30, Qt::Checked, Qt::Unchecked, Qt::Checked, "30"},
        {0, 1, 0, -1, Qt::Unchecked, Qt::Checked, Qt::Unchecked, ""},
        // Values outside the table leave the boxes unchecked; 0 shows as is.
        {5, -2, 2, 0, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, "0"},
    };
    for (const Case& c : cases) {
        // The scope takes pairs of setting number and value. In these tests 0 is the automatic
        // login, 3 the language, 5 the font size, 6 the closed positions, 7 the double click and 9
        // the lock minutes. It is created before the view, because the view reads the store while
        // it is built.
        SettingsTestScope scope({{0, c.autoLogin}, {6, c.closed}, {7, c.doubleClick}, {9, c.minutes}});
        GeneralSetView view;
        EXPECT_EQ(child<CCheckBox>(&view, "m_ChBoxAutoLogin")->checkState(), c.autoState) << c.autoLogin;
        EXPECT_EQ(child<CCheckBox>(&view, "m_chkBoxPositionSet")->checkState(), c.closedState) << c.closed;
        EXPECT_EQ(child<CCheckBox>(&view, "m_chkBoxClickPosition")->checkState(), c.doubleState);
        EXPECT_EQ(child<QLineEdit>(&view, "lineEditMinute")->text(), QLatin1String(c.minuteText));
        // Filling the controls changes their state just as a user would. This checks that the page
        // does not take its own initial values for edits.
        EXPECT_TRUE(scope.staged().isEmpty()) << scope.staged().join(' ').toStdString();
    }
}

TEST(GeneralSetView, CheckBoxesStageOneAndZero)
{
    const std::pair<const char*, const char*> boxes[] = {
        {"m_ChBoxAutoLogin", "General/AutoLoginEnable"},
        {"m_chkBoxPositionSet", "General/ShowClosedPosition"},
        {"m_chkBoxClickPosition", "General/DoubleClickPosition"},
    };
    for (const auto& [name, key] : boxes) {
        // All three start unchecked, so the first click checks the box under test and the second
        // unchecks it. A new scope for each box also keeps the staged keys of one round out of the
        // next.
        SettingsTestScope scope({{0, 0}, {6, 0}, {7, 0}});
        GeneralSetView view;
        view.show();
        auto* box = child<CCheckBox>(&view, name);
        // The click goes near the left edge, where the mark is. The default position is the
        // widget's centre, which can miss the clickable part when the widget is wider than its
        // text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_EQ(scope.stagedValue(QLatin1String(key)).toString(), QStringLiteral("1")) << name;
        // Checking and unchecking again leaves "0".
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_EQ(scope.stagedValue(QLatin1String(key)).toString(), QStringLiteral("0")) << name;
        // Exactly one key after both clicks: the box wrote under its own key and touched no other.
        EXPECT_EQ(scope.staged().size(), 1) << scope.staged().join(' ').toStdString();
        // A partial state writes nothing.
        TempSystemSet::clear();
        // The slot is called directly, since clicking a two-state box never produces the partial
        // state. The file was emptied just before, so anything found now would come from this
        // call.
        view.onAutoLoginEnableChange(Qt::PartiallyChecked);
        EXPECT_TRUE(scope.staged().isEmpty());
    }
}

TEST(GeneralSetView, LockMinutesEdit)
{
    // One way of editing the field, with the text it must then show and the value it must stage.
    // An empty staged text stands for a key that was not written.
    struct Case
    {
        const char* typed;
        bool byKeys;  // through the validator, else set directly
        const char* shown;
        const char* staged;
    };
    const Case cases[] = {
        {"0", true, "", "-1"},   // intermediate input: cleared and stored as no lock
        {"", false, "", "-1"},   // emptied
        {"5", true, "5", "5"},
        {"31", false, "30", "30"},  // past the largest time
        {"x", true, "", ""},     // refused by the validator: nothing staged
    };
    for (const Case& c : cases) {
        // The stored 12 differs from every value tried, so each case is a real change of the
        // field.
        SettingsTestScope scope({{9, 12}});
        GeneralSetView view;
        view.show();
        auto* edit = child<QLineEdit>(&view, "lineEditMinute");
        // Key presses pass through the validator, while setText() bypasses it. That is how "31"
        // reaches the page's own limit and becomes 30, both in the field and in the file.
        if (c.byKeys) {
            edit->setFocus();
            edit->selectAll();
            // Emptying the field is an edit too and stages "-1". The file is cleared afterwards,
            // so that what is found later comes from the typed text alone; otherwise the refused
            // "x" would seem to have staged something.
            QTest::keyClick(edit, Qt::Key_Backspace);
            TempSystemSet::clear();
            QTest::keyClicks(edit, QLatin1String(c.typed));
        } else {
            edit->setText(QLatin1String(c.typed));
        }
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(scope.stagedValue(QStringLiteral("General/SreemLockMinute")).toString(), QLatin1String(c.staged))
            << c.typed;
    }
}

TEST(GeneralSetView, DoubleClickBoxOnlyWithRight22)
{
    {
        // The stored value is 1 in both halves and only the rights differ, so the rights alone
        // decide whether the box is visible. The inner block ends the first view and scope before
        // the second scope sets its own rights.
        SettingsTestScope scope({{7, 1}}, QStringLiteral("OE.AHFT"));
        GeneralSetView view;
        view.show();
        auto* box = child<CCheckBox>(&view, "m_chkBoxClickPosition");
        EXPECT_FALSE(box->isVisible());
        // The user cannot reach the hidden box: the other edits stage
        // nothing under its key.
        for (const char* name : {"m_ChBoxAutoLogin", "m_chkBoxPositionSet"})
            child<CCheckBox>(&view, name)->click();
        // Two clicks on two other boxes give two keys, so a third key could only come from the
        // hidden box.
        EXPECT_EQ(scope.staged().size(), 2);
        EXPECT_FALSE(scope.stagedValue(QStringLiteral("General/DoubleClickPosition")).isValid());
    }
    SettingsTestScope scope({{7, 1}}, QStringLiteral("OE.AHFT,CORPRO.PREMIUM"));
    GeneralSetView view;
    view.show();
    // Visible only because the second right is present; the first one was there in the hidden case
    // too.
    EXPECT_TRUE(child<CCheckBox>(&view, "m_chkBoxClickPosition")->isVisible());
}

TEST(GeneralSetView, LinkOpensTheBuyServicePageAndChangesNothing)
{
    SettingsTestScope scope;
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    // The runner is shared by all views of the class. It is replaced before the link is used, and
    // set back to null below so that no later test inherits the fake.
    GeneralSetView::setDialogRunner(runner);
    GeneralSetView view;
    auto* link = child<QLabel>(&view, "m_sublabel");
    EXPECT_EQ(link->text(),
              QStringLiteral("Quote authority<style type=\"text/css\">a{text-decoration: none;color:#0078FF;}</style>"
                             "<a href=\"1\"> Turn on / off subscription</a> "));
    QSize size;
    QString title;
    // Size and title are copied by the callback while the dialog is visible. The checks at the end
    // use only these copies, so they do not depend on the dialog still existing.
    runner->queue({QString(), false, [&] {
                       for (QWidget* w : QApplication::topLevelWidgets())
                           if (auto* dialog = qobject_cast<NewInfoDialog*>(w); dialog && dialog->isVisible()) {
                               size = dialog->size();
                               title = dialog->findChild<QLabel*>(QStringLiteral("InfoLabel"))->text();
                           }
                   }});
    // Emitted directly, which avoids having to find the link's position inside the rich text.
    emit link->linkActivated(QStringLiteral("1"));
    GeneralSetView::setDialogRunner(nullptr);
    // Must stop the test on failure: the next line reads the first entry.
    ASSERT_EQ(runner->seen().size(), 1);
    EXPECT_EQ(runner->seen().at(0).objectName, QStringLiteral("InfoWidget"));
    EXPECT_EQ(size, QSize(800, 1000));
    EXPECT_EQ(title, QStringLiteral("buy service"));
    EXPECT_TRUE(scope.staged().isEmpty());
}

TEST(LanguageSet, ShowsTheStoredLanguageAndButtonsWriteTwice)
{
    // The stored number selects the button: 0 is btCH_EN, 1 is btCH_HK and 2 is btEnglish. 7 is
    // outside the table, so its null name means that all three buttons must stay unchecked.
    const std::pair<int, const char*> stored[] = {{0, "btCH_EN"}, {1, "btCH_HK"}, {2, "btEnglish"}, {7, nullptr}};
    for (const auto& [language, checked] : stored) {
        SettingsTestScope scope({{3, language}});
        LanguageSet view;
        for (const char* name : {"btCH_EN", "btCH_HK", "btEnglish"})
            EXPECT_EQ(child<QRadioButton>(&view, name)->isChecked(), checked && qstrcmp(name, checked) == 0)
                << language << name;
        EXPECT_TRUE(scope.staged().isEmpty());
    }

    SettingsTestScope scope({{3, 2}});
    LanguageSet view;
    view.show();
    auto* english = child<QRadioButton>(&view, "btEnglish");
    auto* simplified = child<QRadioButton>(&view, "btCH_EN");
    // The button losing the check writes first: what stood in the file then.
    QStringList seenWhileUnchecking;
    // Context for the connection below. It is declared after the list the lambda writes to and
    // after the view, so it is destroyed before both and ends the connection while they still
    // exist.
    QObject context;
    // Slots of one signal run in the order they were connected. The view made its connections
    // while it was built, so this lambda sees the file after the view has handled the same signal.
    QObject::connect(english, &QRadioButton::toggled, &context, [&](bool on) {
        if (!on)
            seenWhileUnchecking << scope.stagedValue(QStringLiteral("General/LanguageType")).toString();
    });
    QTest::mouseClick(simplified, Qt::LeftButton, {}, QPoint(6, simplified->height() / 2));
    // The click causes two writes. English loses the check and writes its own "2", then the
    // simplified button gains it and writes "0". The right value stays only because the newly
    // checked button writes last; in the opposite order the file would end with the old language.
    EXPECT_EQ(seenWhileUnchecking, QStringList{QStringLiteral("2")});
    EXPECT_EQ(scope.stagedValue(QStringLiteral("General/LanguageType")).toString(), QStringLiteral("0"));
    // English and back to simplified Chinese leaves "0".
    QTest::mouseClick(english, Qt::LeftButton, {}, QPoint(6, english->height() / 2));
    EXPECT_EQ(scope.stagedValue(QStringLiteral("General/LanguageType")).toString(), QStringLiteral("2"));
    QTest::mouseClick(simplified, Qt::LeftButton, {}, QPoint(6, simplified->height() / 2));
    EXPECT_EQ(scope.stagedValue(QStringLiteral("General/LanguageType")).toString(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(&view, "label")->text(), QStringLiteral("Language Settings\uFF1A"));
}

TEST(FontSetWidget, ShowsTheStoredSizeAndStagesTheIndex)
{
    // The stored type is used as the index of the box. 9 has no entry, so nothing is selected and
    // the index is -1.
    const std::pair<int, int> stored[] = {{0, 0}, {3, 3}, {9, -1}};
    for (const auto& [type, index] : stored) {
        SettingsTestScope scope({{5, type}});
        FontSetWidget view;
        EXPECT_EQ(child<QComboBox>(&view, "comboBox")->currentIndex(), index) << type;
    }
    SettingsTestScope scope({{5, 1}});
    FontSetWidget view;
    auto* box = child<QComboBox>(&view, "comboBox");
    const QStringList texts{QStringLiteral("10 pix (small)"), QStringLiteral("12 pix (medium)  recommend"),
                            QStringLiteral("14 pix (large)"), QStringLiteral("16 pix (super large\uFF09")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box->itemText(i), texts.at(i));
        // Each entry is drawn in the size it offers: 10, 12, 14 and 16 pixels for the indexes 0 to
        // 3.
        EXPECT_EQ(box->itemData(i, Qt::FontRole).value<QFont>().pixelSize(), 10 + 2 * i);
    }
    EXPECT_EQ(child<QLabel>(&view, "labelTip")->text(), QStringLiteral("Font Size\uFF1A"));
    // The index is what gets staged, not the pixel size: choosing the 14-pixel entry writes "2".
    box->setCurrentIndex(2);
    EXPECT_EQ(scope.stagedValue(QStringLiteral("Font/FontType")).toString(), QStringLiteral("2"));
    // The stored size again is staged too; the window sees no change.
    box->setCurrentIndex(1);
    EXPECT_EQ(scope.stagedValue(QStringLiteral("Font/FontType")).toString(), QStringLiteral("1"));
}

TEST(BasicSetView, SwitchesSubPagesAndMarksTheButton)
{
    SettingsTestScope scope;
    // These pointers turn null when their widgets are deleted, so the deletion can be checked
    // after the page is gone.
    QPointer<QWidget> language;
    QPointer<QWidget> font;
    {
        auto* page = new BasicSetView(nullptr);
        // The unique_ptr below owns the page. Were the page also to delete itself on closing, it
        // would be deleted twice.
        page->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<BasicSetView> owner(page);
        TempSystemSet::clear();  // the font sub-page stages its stored size
        page->show();
        EXPECT_EQ(page->objectName(), QStringLiteral("basicSetMainWidget"));
        // All three of these buttons share one object name, so they can be told apart only by
        // their place in the list. The first one opens the language sub-page.
        auto buttons = page->findChildren<QPushButton*>(QStringLiteral("toolbtLanguage"));
        ASSERT_EQ(buttons.size(), 3);
        auto* general = child<QPushButton>(page, "toolbtLogin");
        EXPECT_EQ(page->currentSubPage(), page->generalSetView());
        EXPECT_EQ(general->property("SelectedWidget").toString(), QStringLiteral("true"));
        language = page->languageSet();
        font = page->fontSetWidget();
        // A sub-page not shown yet has no parent, so Qt's parent-child deletion would not reach
        // it. The checks after the block make sure it is deleted all the same.
        EXPECT_EQ(language->parent(), nullptr);

        buttons.at(0)->click();
        EXPECT_EQ(page->currentSubPage(), page->languageSet());
        EXPECT_TRUE(page->languageSet()->isVisible());
        EXPECT_FALSE(page->generalSetView()->isVisible());
        // The mark moves with the page: the old button must lose it as well as the new one gain
        // it, or two buttons would look selected.
        EXPECT_EQ(general->property("SelectedWidget").toString(), QStringLiteral("false"));
        EXPECT_EQ(buttons.at(0)->property("SelectedWidget").toString(), QStringLiteral("true"));
        // The same button again changes nothing.
        buttons.at(0)->click();
        EXPECT_EQ(page->currentSubPage(), page->languageSet());
        EXPECT_EQ(buttons.at(0)->property("SelectedWidget").toString(), QStringLiteral("true"));
        general->click();
        EXPECT_EQ(page->currentSubPage(), page->generalSetView());
        // The file was emptied after the page was built, so this covers the switching alone:
        // moving between sub-pages counts as no edit.
        EXPECT_TRUE(scope.staged().isEmpty());
    }
    // The shown sub-page died with its area, the never-shown one with the page.
    EXPECT_TRUE(language.isNull());
    EXPECT_TRUE(font.isNull());
}

TEST(BasicSetView, BarClicksEndAtTheRelay)
{
    SettingsTestScope scope;
    BasicSetView page(nullptr);
    page.setAttribute(Qt::WA_DeleteOnClose, false);
    page.show();
    // The relay is the one shared ConfirmView, while the bar on the page is a separate object of
    // the same class. The spies watch the shared object only, so a click counts here only if the
    // page's bar passes it on.
    ConfirmView* relay = ConfirmView::instance();
    QSignalSpy ok(relay, &ConfirmView::btOkClickedSignal);
    QSignalSpy cancel(relay, &ConfirmView::btCancellClickedSignal);
    QSignalSpy apply(relay, &ConfirmView::btApplyClickedSignal);
    QSignalSpy reset(relay, &ConfirmView::btResetClickedSignal);
    auto* bar = page.findChild<ConfirmView*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(child<QPushButton>(bar, "btReset")->isVisible());
    EXPECT_EQ(child<QPushButton>(bar, "btOk")->text(), QStringLiteral("OK"));
    // Apply is clicked twice and the others once, so the counts show that each click is relayed
    // exactly once and under its own signal.
    for (const char* name : {"btOk", "btApply", "btApply", "btCancel"})
        QTest::mouseClick(child<QPushButton>(bar, name), Qt::LeftButton);
    // The reset button is hidden on this page and cannot receive a mouse click. click() works
    // without the button being visible and shows that its relay is still connected.
    child<QPushButton>(bar, "btReset")->click();
    EXPECT_EQ(ok.size(), 1);
    EXPECT_EQ(apply.size(), 2);
    EXPECT_EQ(cancel.size(), 1);
    EXPECT_EQ(reset.size(), 1);
    // The shared object only carries signals here; using it must not bring up a window.
    EXPECT_FALSE(relay->isVisible());
}

TEST(TempSystemSet, StagingFileIsOwnerOnlyAndSavesKeepTheMode)
{
    SettingsTestScope scope;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // QFile::permissions() also reports the flags of the current user, which would make a plain
    // comparison fail. The mask keeps only the owner, group and other bits.
    const QFileDevice::Permissions mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Missing: created owner-only.
    ASSERT_TRUE(TempSystemSet::makePrivate());
    EXPECT_EQ(QFile::permissions(scope.stagingPath()) & mask, ownerOnly);
    TempSystemSet::setValue(QStringLiteral("General/AutoLoginEnable"), QStringLiteral("1"));
    TempSystemSet::setValue(QStringLiteral("Font/FontType"), QStringLiteral("2"));
    // Checked again after two saves, because a save that replaces the file instead of rewriting it
    // could bring back the default mode.
    EXPECT_EQ(QFile::permissions(scope.stagingPath()) & mask, ownerOnly);
    TempSystemSet::clear();
    EXPECT_EQ(QFile::permissions(scope.stagingPath()) & mask, ownerOnly);
    EXPECT_TRUE(scope.staged().isEmpty());
    // An existing file readable by others is narrowed.
    QFile::setPermissions(scope.stagingPath(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(TempSystemSet::makePrivate());
    TempSystemSet::setValue(QStringLiteral("General/AutoLoginEnable"), QStringLiteral("0"));
    // Both steps have to hold: makePrivate() narrows the existing file, and the write after it
    // does not widen it again.
    EXPECT_EQ(QFile::permissions(scope.stagingPath()) & mask, ownerOnly);
    EXPECT_EQ(scope.stagedValue(QStringLiteral("General/AutoLoginEnable")).toString(), QStringLiteral("0"));
}

// The chosen language reads as chosen in both themes: a round mark with a
// light dot in its middle, not a filled square.
TEST(LanguageSet, TheChosenLanguageShowsADotInARoundMark)
{
    // The stored language is English, so its button is the checked one whose mark is examined.
    SettingsTestScope scope({{3, 2}});
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::UiThemeScope themeScope(theme);
        // Built inside the theme scope, so that it takes its look from the theme of this round.
        LanguageSet view;
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto* english = child<QRadioButton>(&view, "btEnglish");
        ASSERT_TRUE(english->isChecked());
        QStyleOptionButton option;
        // Copies the button's rectangle and state into the option. The style needs them to say
        // where the mark is, so the test holds no fixed coordinates.
        option.initFrom(english);
        const QRect mark = english->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, english);
        const QImage image = english->grab().toImage();
        const QColor middle = image.pixelColor(mark.center());
        // A point two pixels inside the right edge of the mark, level with its centre. For a mark
        // 16 pixels wide that is 8 - 2 = 6 pixels to the right of the centre.
        const QColor ring = image.pixelColor(mark.center() + QPoint(mark.width() / 2 - 2, 0));
        // The corner of the mark's rectangle lies outside a circle drawn in it. On a round mark it
        // shows the background, on a filled square the same colour as the ring.
        const QColor corner = image.pixelColor(mark.topLeft());
        // Lightness runs from 0 to 255, so above 200 means a light dot in both themes.
        EXPECT_GT(middle.lightness(), 200) << middle.name().toStdString();
        EXPECT_NE(ring, middle);
        EXPECT_NE(corner, ring) << "a square mark";
    }
}

// The staging file removed while the window is open (a cleaner, the user):
// whichever write brings it back, it comes back owner-only.
TEST(TempSystemSet, AStagingFileRemovedMeanwhileComesBackOwnerOnly)
{
    SettingsTestScope scope;
    // Only these nine bits are compared; the flags for the current user that Qt adds are masked
    // out.
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                         | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Three different ways of writing, because each of them may be the first to find the file
    // missing.
    const struct
    {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"a page's edit", [] { TempSystemSet::setValue(QStringLiteral("Proxy/Password"), QStringLiteral("pw")); }},
        {"a check box", [] { TempSystemSet::setCheckState(QStringLiteral("General/AutoLoginEnable"), Qt::Checked); }},
        {"emptied on OK", [] { TempSystemSet::clear(); }},
    };
    ASSERT_TRUE(TempSystemSet::makePrivate());
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        // Asserted, because the case means nothing unless the file is really gone and the write
        // has to create it.
        ASSERT_TRUE(QFile::remove(scope.stagingPath()));
        w.write();
        ASSERT_TRUE(QFile::exists(scope.stagingPath()));
        EXPECT_EQ(QFile::permissions(scope.stagingPath()) & all, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The last write only emptied a newly created file, so the value staged by the check box in
    // the round before must not turn up again.
    EXPECT_EQ(scope.stagedValue(QStringLiteral("General/AutoLoginEnable")).toString(), QString());
}

// The General page at the settings window's size: at the larger fonts its
// groups scroll, and every line of them can be read whole (the screen-lock
// note's last line and the minutes' digits were cut at 14 px).
TEST(GeneralSetView, EveryLineFitsAtTheLargerFonts)
{
    SettingsTestScope scope({{0, 1}, {3, 2}, {5, 2}, {6, 1}, {7, 0}, {9, 10}});
    // The font belongs to the whole application. It is kept here and put back at the end, or the
    // following tests would run with 16 pixels.
    const QFont before = QApplication::font();
    for (int pixels : {12, 14, 16}) {
        QFont font = before;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        // A failing ASSERT inside the lambda leaves only the lambda, not the test, so the font is
        // still restored below.
        testui::forEachThemeAndLanguage([&](int theme, int language) {
            BasicSetView page(nullptr);
            page.setAttribute(Qt::WA_DeleteOnClose, false);
            page.resize(527, 375);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            // Names size, theme and language in the failure text, since the same checks run for
            // every combination.
            const QString where = QStringLiteral("%1 px %2 %3").arg(pixels).arg(testui::ThemeFixture::themeName(theme),
                                                                            testui::LanguageScope::languageName(language));
            auto* general = page.findChild<GeneralSetView*>();
            testui::expectTextFits(general, where);
            // Scrolled to its end, the note's last line is in view.
            auto* note = general->findChild<QLabel*>("m_labelScreemLockInfo");
            auto* area = general->findChild<QScrollArea*>();
            ASSERT_TRUE(note && area);
            // The margins are 0, so the area scrolls just far enough to show the note and no
            // further.
            area->ensureWidgetVisible(note, 0, 0);
            // Lets pending layout and scroll events take effect before positions are read.
            QCoreApplication::processEvents();
            // The note's rectangle is translated into the coordinates of the visible part. If it
            // lies wholly inside, no line is cut off at the edge.
            const QRect shown = QRect(note->mapTo(area->viewport(), QPoint(0, 0)), note->size());
            EXPECT_TRUE(area->viewport()->rect().contains(shown)) << where.toStdString();
            // The first check compares the note only with the viewport. This one compares it with
            // its own text: heightForWidth() is the height the wrapped text needs at the present
            // width, and a smaller note would cut its last line.
            EXPECT_GE(note->height(), note->heightForWidth(note->width())) << where.toStdString();
            // One size is enough for the pictures; the checks above run for all three.
            if (pixels == 14)
                testui::grabForReview(&page, QStringLiteral("settings"),
                                      "basic_general_font14_" + testui::LanguageScope::languageName(language), theme);
        });
    }
    QApplication::setFont(before);
}

TEST(BasicPagesReviewGrabs, EverySubPage)
{
    // Without a target directory there is nothing to produce. The test then counts as skipped
    // rather than passed.
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    SettingsTestScope scope({{0, 1}, {3, 2}, {5, 1}, {6, 1}, {7, 0}, {9, 10}});
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope themeScope(theme);
        BasicSetView page(nullptr);
        page.setAttribute(Qt::WA_DeleteOnClose, false);
        page.resize(527, 375);
        // Taken before any switch, because a new page starts with the General sub-page.
        testui::grabForReview(&page, QStringLiteral("settings"), QStringLiteral("basic_general"), theme);
        // The button's slot is called directly, so the picture does not depend on finding the
        // button among those that share its name.
        page.on_languageBtSetClicked();
        testui::grabForReview(&page, QStringLiteral("settings"), QStringLiteral("basic_language"), theme);
        page.on_fontBtSetClicked();
        testui::grabForReview(&page, QStringLiteral("settings"), QStringLiteral("basic_font"), theme);
    }
}
