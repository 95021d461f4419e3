// The save dialog and the template manager: what each choice emits, when
// they close, that a refused write keeps them open for a retry with the
// error box, one emission per press, the manager's order and numbering;
// grabs and the text-fit check in both themes and three languages.
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "FakeDialogRunner.h"
#include "TemplateDialogs.h"
#include "TestUi.h"

namespace {

using testui::FakeDialogRunner;

// Builds one stored template record. The view array stays empty because no test here looks at it;
// only name, remark and date matter.
QJsonObject tpl(const QString& name, const QString& date, const QString& remark = QString())
{
    return QJsonObject{{"templateName", name}, {"templateRemark", remark}, {"datetime", date},
                       {"templateView", QJsonArray()}};
}

// The map key repeats the record's templateName. B is newer than A, so newest-first order is the
// reverse of name order and a test can tell the two apart. Only A has a remark.
QJsonObject twoTemplates()
{
    return QJsonObject{{"A", tpl("A", "2024-01-01 10:00:00", "first")}, {"B", tpl("B", "2024-02-01 10:00:00")}};
}

// One shown save dialog with a scripted runner and a log of its emissions. The log is a list, so a
// duplicate emission shows up as an extra entry.
struct SaveRig
{
    std::shared_ptr<FakeDialogRunner> runner = std::make_shared<FakeDialogRunner>();
    // The pointer turns null by itself if the closed dialog gets deleted, which keeps closed() and
    // the destructor valid in either case.
    QPointer<TemplateSaveDialog> dialog = new TemplateSaveDialog();
    QList<QStringList> saved;

    SaveRig()
    {
        dialog->setDialogRunner(runner);
        dialog->setTemplateData(twoTemplates());
        // Connected before anything a test adds. Qt runs direct slots in connection order, so an
        // emission is already logged when a test's own slot refuses it or presses again.
        QObject::connect(dialog, &TemplateSaveDialog::saveTemplateSignal,
                         [this](QString name, QString remark) { saved.append({name, remark}); });
        dialog->show();
    }
    // Deleting here, before the members go, ends the connection whose lambda writes to saved. If
    // the dialog is already gone this deletes null, which does nothing.
    ~SaveRig() { delete dialog.data(); }
    // Sets both fields each time, so leaving out the remark clears an earlier one.
    void type(const QString& name, const QString& remark = QString())
    {
        dialog->form()->nameEdit()->setText(name);
        dialog->form()->remarkEdit()->setText(remark);
    }
    void pressSave() { QTest::mouseClick(dialog->form()->saveButton(), Qt::LeftButton); }
    QString tip() const { return dialog->form()->tipLabel()->text(); }
    // The dialog closed (delete-on-close: gone or hidden).
    bool closed() const { return !dialog || !dialog->isVisible(); }
};

TEST(TemplateSaveDialogTest, NamesAndTheOverrideQuestion)
{
    struct Case
    {
        const char* name;
        QString typed;
        QString answer;  // button of the question box; empty: none expected
        bool saves;
        QString tip;
    } cases[] = {
        {"empty name", "", "", false, "Template name is empty!"},
        {"blanks are a name", "  ", "", true, ""},
        {"new name", "C", "", true, ""},
        {"existing, override", "A", "OKBtn", true, ""},
        {"existing, declined", "B", "CancelBtn", false, "Template name already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRig rig;
        // The answer has to be queued before the press, because the question is asked and answered
        // inside the click.
        if (!c.answer.isEmpty())
            rig.runner->queue({c.answer});
        rig.type(c.typed, "remark");
        rig.pressSave();
        // Stops the case here on a mismatch, since the checks below index the first box seen.
        ASSERT_EQ(rig.runner->seen().size(), c.answer.isEmpty() ? 0 : 1);
        if (!c.answer.isEmpty()) {
            EXPECT_EQ(rig.runner->seen()[0].content, "Template name already exists, do you want to override it?");
            EXPECT_EQ(rig.runner->seen()[0].parent, rig.dialog.data());
        }
        // Trace for "existing, override": one emission is logged, {"A", "remark"}. Rows that do
        // not save expect an empty list, so a stray emission fails them too.
        const QList<QStringList> expected =
            c.saves ? QList<QStringList>{QStringList{c.typed, "remark"}} : QList<QStringList>{};
        EXPECT_EQ(rig.saved, expected);
        EXPECT_EQ(rig.closed(), c.saves);
        // Read after a successful save as well, so this relies on the closed dialog being hidden
        // but not yet deleted at this point.
        EXPECT_EQ(rig.tip(), c.tip);
    }
}

TEST(TemplateSaveDialogTest, FieldsStopAtTheirLengthsAndCancelClosesWithoutSaving)
{
    SaveRig rig;
    // Each field gets one key more than it takes: 11 letters leave A to J, and 21 r's leave 20.
    // The surplus key is dropped and does not replace an earlier one.
    QTest::keyClicks(rig.dialog->form()->nameEdit(), "ABCDEFGHIJK");
    QTest::keyClicks(rig.dialog->form()->remarkEdit(), QString(21, QLatin1Char('r')));
    EXPECT_EQ(rig.dialog->form()->nameEdit()->text(), "ABCDEFGHIJ");
    EXPECT_EQ(rig.dialog->form()->remarkEdit()->text(), QString(20, QLatin1Char('r')));
    QTest::mouseClick(rig.dialog->form()->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.closed());
    EXPECT_TRUE(rig.saved.isEmpty());
}

// The receiver refuses the write (the store could not save): the error box
// over the dialog, the dialog open with what was typed; the next press
// retries and, once saved, closes.
TEST(TemplateSaveDialogTest, ARefusedSaveKeepsTheDialogOpenForARetry)
{
    // The two routes differ in boxes: "C" is new and emits straight away, while "A" exists and
    // passes the override question first.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "override" : "new name");
        SaveRig rig;
        bool refuse = true;
        // Runs inside the emission, after the rig's recorder. A refused save is therefore still
        // counted in saved, and the dialog learns of the refusal before its emit returns.
        QObject::connect(rig.dialog, &TemplateSaveDialog::saveTemplateSignal, rig.dialog, [&] {
            if (refuse)
                rig.dialog->saveRefused();
        });
        // Both boxes open within the single press, so all answers are queued up front: one for "C"
        // (error box), two for "A" (question, then error box).
        rig.runner->queue({"OKBtn"});  // the question (existing) or the error box
        if (existing)
            rig.runner->queue({"OKBtn"});
        rig.type(existing ? "A" : "C", "r");
        rig.pressSave();
        ASSERT_EQ(rig.saved.size(), 1);
        ASSERT_FALSE(rig.closed());
        // The error box is the last one seen on both routes: the first box for "C", the second for
        // "A".
        const FakeDialogRunner::Seen& error = rig.runner->seen().last();
        EXPECT_EQ(error.content, "Failed to save the template.");
        EXPECT_EQ(error.visibleButtons, QStringList{"OKBtn"});
        EXPECT_EQ(error.parent, rig.dialog.data());
        EXPECT_EQ(rig.dialog->form()->nameEdit()->text(), existing ? "A" : "C");

        refuse = false;
        // The retry asks the override question again for an existing name. No error box follows
        // this time, so one answer is enough, and "C" needs none.
        if (existing)
            rig.runner->queue({"OKBtn"});
        rig.pressSave();
        // Two emissions: the refused one and the retry.
        EXPECT_EQ(rig.saved.size(), 2);
        EXPECT_TRUE(rig.closed());
    }
}

// Presses that arrive while the question is open or while the save runs
// (a nested event loop of the receiver) send nothing more.
TEST(TemplateSaveDialogTest, OnePressOneSave)
{
    SaveRig rig;
    rig.type("A");
    // The callback presses save again while the question is open. That nested call must return
    // without a second question or emission, and the OK answer then lets the first press go on.
    rig.runner->queue({"OKBtn", false, [&] { rig.dialog->onSaveTemplate(); }});
    // Presses again from within the emission, after the recorder has logged it. If this call got
    // through, it would ask or emit again from inside the first save.
    QObject::connect(rig.dialog, &TemplateSaveDialog::saveTemplateSignal, rig.dialog,
                     [&] { rig.dialog->onSaveTemplate(); });
    rig.pressSave();
    EXPECT_EQ(rig.saved.size(), 1);
    EXPECT_EQ(rig.runner->seen().size(), 1);
    // After the save the dialog is closing: a late press sends nothing.
    if (rig.dialog)
        rig.dialog->onSaveTemplate();
    EXPECT_EQ(rig.saved.size(), 1);
}

// The same arrangement as SaveRig for the manager dialog, with separate logs for applied and
// deleted names.
struct ManagerRig
{
    std::shared_ptr<FakeDialogRunner> runner = std::make_shared<FakeDialogRunner>();
    QPointer<TemplateControlDialog> dialog = new TemplateControlDialog();
    QStringList used;
    QStringList deleted;

    ManagerRig()
    {
        dialog->setDialogRunner(runner);
        dialog->setTemplateData(twoTemplates());
        QObject::connect(dialog, &TemplateControlDialog::useTemplateSignal, [this](QString n) { used << n; });
        QObject::connect(dialog, &TemplateControlDialog::deleteTemplateSignal, [this](QString n) { deleted << n; });
        dialog->show();
    }
    ~ManagerRig() { delete dialog.data(); }
    QTableWidget* table() const { return dialog->form()->table(); }
    bool closed() const { return !dialog || !dialog->isVisible(); }
    // Cell texts in column order: number, name, date, remark. The row must exist, because item()
    // returns null for a missing cell and is dereferenced here.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << table()->item(r, c)->text();
        return cells;
    }
};

TEST(TemplateControlDialogTest, NewestFirstNumberedFromTheBottom)
{
    ManagerRig rig;
    ASSERT_EQ(rig.table()->rowCount(), 2);
    // The number counts down to 1 at the oldest: with two rows, row 0 shows 2 and row 1 shows 1.
    EXPECT_EQ(rig.row(0), QStringList({"2", "B", "2024-02-01 10:00:00", ""}));
    EXPECT_EQ(rig.row(1), QStringList({"1", "A", "2024-01-01 10:00:00", "first"}));
    EXPECT_EQ(rig.table()->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    // A header click does not re-sort.
    QTest::mouseClick(rig.table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(rig.table()->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    // An ascending sort by name would have put A on top.
    EXPECT_EQ(rig.row(0)[1], "B");
    // Fails only if the item is editable and the table also has an edit trigger; either lock alone
    // is enough.
    EXPECT_FALSE(rig.table()->item(0, 1)->flags() & Qt::ItemIsEditable &&
                 rig.table()->editTriggers() != QAbstractItemView::NoEditTriggers);
}

TEST(TemplateControlDialogTest, ApplyDoubleClickAndDelete)
{
    enum Act { Apply, DoubleClick, Delete };
    // Rows refer to the displayed order, so 0 is B and 1 is A: applying row 1 must emit "A".
    struct Case
    {
        const char* name;
        Act act;
        int currentRow;   // -1: none selected
        QString answer;   // question button; empty: no question expected
        QStringList used;
        QStringList deleted;
        bool closes;
    } cases[] = {
        {"apply the selected row", Apply, 1, "", {"A"}, {}, true},
        {"apply without a row", Apply, -1, "", {}, {}, false},
        {"double click applies at once", DoubleClick, 0, "", {"B"}, {}, true},
        {"delete confirmed", Delete, 0, "OKBtn", {}, {"B"}, true},
        {"delete declined", Delete, 1, "CancelBtn", {}, {}, false},
        {"delete without a row asks nothing", Delete, -1, "", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerRig rig;
        // Column 2 holds the date, so the emitted name has to come from the row and not from the
        // current cell's text. With -1 no cell is made current.
        if (c.currentRow >= 0)
            rig.table()->setCurrentCell(c.currentRow, 2);
        if (!c.answer.isEmpty())
            rig.runner->queue({c.answer});
        switch (c.act) {
        case Apply:
            QTest::mouseClick(rig.dialog->form()->useButton(), Qt::LeftButton);
            break;
        case DoubleClick: {
            QTableWidget* t = rig.table();
            // visualItemRect gives viewport coordinates, which is why both mouse events go to the
            // viewport and not to the table.
            const QPoint at = t->visualItemRect(t->item(c.currentRow, 3)).center();
            // A real double click: a press, then the double-click event.
            QTest::mousePress(t->viewport(), Qt::LeftButton, {}, at);
            // An item view accepts a double click only on the item that took the preceding press;
            // without that press it would treat this event as a plain one.
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
            break;
        }
        case Delete:
            QTest::mouseClick(rig.dialog->form()->deleteButton(), Qt::LeftButton);
            break;
        }
        EXPECT_EQ(rig.runner->seen().size(), c.answer.isEmpty() ? 0 : 1);
        if (!c.answer.isEmpty()) {
            EXPECT_EQ(rig.runner->seen()[0].content, "Do you want to delete templates?");
            // The delete question has no parent, unlike the override question and the error boxes,
            // which sit over their dialog.
            EXPECT_EQ(rig.runner->seen()[0].parent, nullptr);
        }
        EXPECT_EQ(rig.used, c.used);
        EXPECT_EQ(rig.deleted, c.deleted);
        EXPECT_EQ(rig.closed(), c.closes);
    }
}

TEST(TemplateControlDialogTest, ARefusedDeleteKeepsTheManagerOpenAndOnePressDeletesOnce)
{
    ManagerRig rig;
    bool refuse = true;
    // Connected after the rig's recorder, so a refused delete still appears in deleted.
    QObject::connect(rig.dialog, &TemplateControlDialog::deleteTemplateSignal, rig.dialog, [&] {
        if (refuse)
            rig.dialog->deleteRefused();
    });
    rig.table()->setCurrentCell(1, 1);
    // A second press while the question is open is ignored.
    rig.runner->queue({"OKBtn", false, [&] { rig.dialog->onDeleteTemplate(); }});
    rig.runner->queue({"OKBtn"});  // the error box
    QTest::mouseClick(rig.dialog->form()->deleteButton(), Qt::LeftButton);
    // A single entry shows that the nested press during the question emitted nothing.
    EXPECT_EQ(rig.deleted, QStringList{"A"});
    // The question and the error box; a question from the nested press would make it three.
    ASSERT_EQ(rig.runner->seen().size(), 2);
    EXPECT_EQ(rig.runner->seen()[1].content, "Failed to save the template.");
    EXPECT_EQ(rig.runner->seen()[1].parent, rig.dialog.data());
    ASSERT_FALSE(rig.closed());
    // Emitting the delete does not remove the row by itself, so a refusal leaves the table as it
    // was.
    EXPECT_EQ(rig.table()->rowCount(), 2);

    refuse = false;
    // Only the question needs an answer now. Row 1 is still current, so the retry emits "A" again
    // without a new selection, and the refusal must have made the delete button work again.
    rig.runner->queue({"OKBtn"});
    QTest::mouseClick(rig.dialog->form()->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(rig.deleted, QStringList({"A", "A"}));
    EXPECT_TRUE(rig.closed());
}

TEST(TemplateControlDialogTest, ADoubleClickAppliesOnce)
{
    ManagerRig rig;
    QObject::connect(rig.dialog, &TemplateControlDialog::useTemplateSignal, rig.dialog, [&] {
        // The user's second click arriving while the tab is rebuilt.
        rig.dialog->cellDoubleClicked(1);
        rig.dialog->onUseTemplate();
    });
    rig.table()->setCurrentCell(0, 0);
    rig.dialog->cellDoubleClicked(0);
    EXPECT_EQ(rig.used, QStringList{"B"});
}

TEST(TemplateDialogsGrabTest, BothDialogsInEveryThemeAndLanguage)
{
    // Both rigs are built anew on each pass, so the dialogs are created under the theme and
    // language being checked.
    testui::forEachThemeAndLanguage([](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        // An empty name shows the tip line too.
        SaveRig empty;
        empty.type(QString(), "morning");
        empty.pressSave();
        testui::grabForReview(empty.dialog, "workspace", "template_save" + suffix, theme);
        testui::expectTextFits(empty.dialog, QStringLiteral("template_save"));
        // Found by object name, so the spelling must match the form's; findChild returns null
        // otherwise.
        const QString title = empty.dialog->findChild<QLabel*>("labelTittle")->text();
        // Compares two truths: language 2 must show exactly this title and the others must not, so
        // a title left untranslated fails.
        EXPECT_EQ(language == 2, title == "Save Template") << title.toStdString();

        ManagerRig manager;
        manager.table()->setCurrentCell(0, 0);
        testui::grabForReview(manager.dialog, "workspace", "template_manage" + suffix, theme);
        testui::expectTextFits(manager.dialog, QStringLiteral("template_manage"));
        // Cell texts are painted by the view and are not child labels, so their faults are
        // collected separately.
        testui::expectTextFits(testui::itemTextFitFaults(manager.table()), QStringLiteral("template_manage table"));
    });
}

} // namespace
