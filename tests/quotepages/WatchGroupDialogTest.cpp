// The add-group dialog: the empty-name check, the simplified name, the ways
// out that send nothing, and the 10-character limit.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "AddGroupNameConfig.h"
#include "TestSupport.h"

using testsupport::waitUntil;

namespace {

// Puts a shown dialog and a spy on its result signal together. The member order matters: sent is
// built from dialog, so dialog must be declared first.
struct DialogRig
{
    // A guarded pointer, because the dialog deletes itself on closing. It then reads null, which
    // closed() tests and the destructor can delete without effect.
    QPointer<AddGroupNameConfigDialog> dialog = new AddGroupNameConfigDialog;
    QSignalSpy sent{dialog.data(), &AddGroupNameConfigDialog::confirmSettingChanged};

    DialogRig()
    {
        dialog->show();
        (void)QTest::qWaitForWindowExposed(dialog);
    }
    ~DialogRig() { delete dialog.data(); }
    QLineEdit* edit() const { return dialog->form()->groupEdit(); }
    void type(const QString& text) { QTest::keyClicks(edit(), text); }
    // The dialog is deleted when it closes.
    bool closed() const { return waitUntil([this] { return dialog.isNull() || !dialog->isVisible(); }); }
};

} // namespace

TEST(WatchGroupDialog, FormNamesAndLimit)
{
    DialogRig rig;
    AddGroupNameConfig* form = rig.dialog->form();
    EXPECT_EQ(form->objectName(), "AddGroupNameConfig");
    EXPECT_EQ(form->saveButton()->objectName(), "BtnSave");
    EXPECT_EQ(form->cancelButton()->objectName(), "BtnCanel");
    EXPECT_EQ(rig.edit()->objectName(), "GroupEdit");
    EXPECT_EQ(form->tipLabel()->objectName(), "labelTip");
    EXPECT_EQ(form->size(), QSize(200, 130));
    EXPECT_TRUE(rig.dialog->isModal());
    EXPECT_TRUE(rig.dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(form->saveButton()->text(), "Save");
    EXPECT_EQ(form->cancelButton()->text(), "Cancel");

    // Fourteen letters are typed and the edit keeps the first ten, A to J.
    rig.type(QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(rig.edit()->text(), "ABCDEFGHIJ");
}

TEST(WatchGroupDialog, SaveSendsTheSimplifiedNameOrKeepsTheDialogOpen)
{
    const struct
    {
        QString typed;
        QString sent;  // empty: refused
    } cases[] = {
        {"   ", ""},
        {"", ""},
        {" Oil  Gas ", "Oil Gas"},  // ten characters: the most the edit takes
        {"Metals", "Metals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DialogRig rig;
        rig.type(c.typed);
        QTest::mouseClick(rig.dialog->form()->saveButton(), Qt::LeftButton);
        // An empty sent value marks a refused name: no signal, the tip filled in and the dialog
        // still there.
        if (c.sent.isEmpty()) {
            EXPECT_EQ(rig.sent.count(), 0);
            EXPECT_EQ(rig.dialog->form()->tipLabel()->text(), "Name is Null,Please enter a group name");
            // Lets pending events run first, so a close that was merely queued would show in the
            // checks below.
            QCoreApplication::processEvents();
            ASSERT_FALSE(rig.dialog.isNull());
            EXPECT_TRUE(rig.dialog->isVisible());
        } else {
            // Stops the test when no signal came, since at(0) below needs an entry. " Oil  Gas "
            // arrives as "Oil Gas": outer spaces dropped, the inner pair reduced to one.
            ASSERT_EQ(rig.sent.count(), 1);
            EXPECT_EQ(rig.sent.at(0).at(0).toString(), c.sent);
            EXPECT_TRUE(rig.closed());
        }
    }
}

TEST(WatchGroupDialog, CancelEscapeAndCloseSendNothing)
{
    const QStringList ways{"cancel", "escape", "close"};
    for (const QString& way : ways) {
        SCOPED_TRACE(way.toStdString());
        DialogRig rig;
        rig.type(QStringLiteral("Oil"));
        if (way == "cancel") {
            QTest::mouseClick(rig.dialog->form()->cancelButton(), Qt::LeftButton);
        } else if (way == "escape") {
            QTest::keyClick(rig.edit(), Qt::Key_Escape);
        } else {
            // The close button is looked up by object name among the dialog's children. A null
            // result ends the test before the click.
            auto* close = rig.dialog->findChild<QPushButton*>(QStringLiteral("commonPushButtonClose"));
            ASSERT_NE(close, nullptr);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        EXPECT_TRUE(rig.closed());
        EXPECT_EQ(rig.sent.count(), 0);
        // The null test comes first, so the form is not reached through a dialog that has already
        // deleted itself.
        EXPECT_TRUE(rig.dialog.isNull() || !rig.dialog->form()->isWindow());
    }
}

TEST(WatchGroupDialog, TipAndRetranslate)
{
    DialogRig rig;
    rig.dialog->setTipText(QStringLiteral("<b>Duplicate</b>"));
    EXPECT_EQ(rig.dialog->form()->tipLabel()->text(), "<b>Duplicate</b>");
    // With plain text format the tags are shown as typed and not as bold text.
    EXPECT_EQ(rig.dialog->form()->tipLabel()->textFormat(), Qt::PlainText);
    rig.dialog->retranslate();
    // Retranslating also clears the tip, so a message set earlier does not survive it.
    EXPECT_EQ(rig.dialog->form()->tipLabel()->text(), "");
    EXPECT_EQ(rig.dialog->form()->windowTitle(), "Form");
}
