// The save dialog the export buttons open, in both themes: its toolbar's
// icon buttons (back, forward, parent folder, new folder, list and detail
// view) show their pictures; the buttons' general text padding left them
// blank squares. Its kinds and dates follow the program's language.
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdlib>

#include "HistoryQueryCondit.h"
#include "LanguageLocale.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiData.h"
#include "WidgetsTestSupport.h"

namespace {

// Pixels of the button's face that stand out from it: a drawn icon has
// dozens, an empty face (or a sliver of an icon) a handful.
int iconPixels(QToolButton* button)
{
    // Renders the button as it is painted now, style and icon included, so the count judges what a
    // user would see and not what icon() holds.
    const QImage image = button->grab().toImage();
    // Three pixels come off each side to keep the border out of the count: a 24 by 24 image leaves
    // 3 to 20 both ways. QRect's right() and bottom() are inside the rectangle, hence the <= in
    // the loops.
    const QRect inner = image.rect().adjusted(3, 3, -3, -3);
    // The inner corner stands for the empty face, so an icon reaching into that corner would turn
    // the count round.
    const QColor face = image.pixelColor(inner.topLeft());
    int count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 or 0. Against a face of 240, 240, 240 a pixel of 215, 215, 215
            // differs by 75 and counts; one of 220, 220, 220 differs by exactly 60 and doesn't.
            count += std::abs(c.red() - face.red()) + std::abs(c.green() - face.green())
                             + std::abs(c.blue() - face.blue())
                         > 60;
        }
    return count;
}

TEST(ExportDialogTest, TheSaveDialogsToolbarShowsItsIcons)
{
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        // Declared before the bar, so the bar is built after the theme scope begins and destroyed
        // before it ends.
        widgetstest::ThemeScope scope(theme);
        CHistoryQueryCondit bar(nullptr, QDate(2026, 12, 15));
        QStringList blank;
        int buttons = 0;
        // Must be set up before the click below: the callback does its work while the dialog is
        // open. The cast gives null while no modal file dialog is active.
        widgetstest::WhenShown seen([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                                    [&](QWidget* dialog) {
                                        QApplication::processEvents();
                                        for (QToolButton* b : dialog->findChildren<QToolButton*>()) {
                                            // Hidden buttons and those without an icon have no
                                            // picture to judge, so they count neither as seen nor
                                            // as blank.
                                            if (!b->isVisible() || b->icon().isNull())
                                                continue;
                                            ++buttons;
                                            if (iconPixels(b) < 15)
                                                blank << b->objectName();
                                        }
                                        testui::grabForReview(dialog, "widgets", "export_save_dialog", theme);
                                        // The cast holds because the finder above returns nothing
                                        // but a QFileDialog. Rejecting comes last, once the
                                        // buttons have been measured and the picture taken.
                                        static_cast<QFileDialog*>(dialog)->reject();
                                    });
        bar.on_saveBtn_clicked();
        // Checked first, since a callback that did not run would leave the blank list empty and
        // look like a pass there.
        ASSERT_TRUE(seen.done());
        // Keeps the blank check from passing on a toolbar where no icon button was found.
        EXPECT_GE(buttons, 4);
        EXPECT_TRUE(blank.isEmpty()) << blank.join(", ").toStdString();
    }
}

// The save dialog speaks the program's language, not the system's: in
// Chinese a folder's kind and its date are Chinese ("Folder" and
// "17 Dec 2026 12:07:21" were shown, the date elided).
TEST(ExportDialogTest, TheSaveDialogShowsKindsAndDatesInTheLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("exports")));
    // The expected date is read from the folder itself, not from the clock, so it matches the time
    // the dialog lists.
    const QDateTime modified = QFileInfo(dir.filePath(QStringLiteral("exports"))).lastModified();
    const struct
    {
        int language;
        const char* kind;
    } cases[] = {
        {0, "文件夹"},
        {1, "資料夾"},
        {2, "Folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testui::LanguageScope language(c.language);
        const QLocale locale(getLanguageLocale(c.language));
        CHistoryQueryCondit bar(nullptr, QDate(2026, 12, 15));
        QString kind, date;
        QStringList dateFaults;
        widgetstest::WhenShown seen([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                                    [&](QWidget* widget) {
                                        auto* dialog = static_cast<QFileDialog*>(widget);
                                        // Kind and date are columns of the detail view's tree, so
                                        // this mode is needed before they can be read or measured.
                                        dialog->setViewMode(QFileDialog::Detail);
                                        dialog->setDirectory(dir.path());
                                        auto* view = dialog->findChild<QTreeView*>();
                                        QModelIndex row;
                                        // The file dialog's model fills in the background. Each
                                        // try reads the root index afresh and looks for the folder
                                        // again, until its row exists and its date text isn't
                                        // empty.
                                        testsupport::waitUntil([&] {
                                            if (!view || !view->model())
                                                return false;
                                            const QModelIndex root = view->rootIndex();
                                            for (int r = 0; r < view->model()->rowCount(root); ++r)
                                                if (view->model()->index(r, 0, root).data() == "exports")
                                                    row = view->model()->index(r, 0, root);
                                            return row.isValid() && !row.siblingAtColumn(3).data().toString().isEmpty();
                                        });
                                        QApplication::processEvents();
                                        // Measured while the view is still on screen; the faults
                                        // are kept and reported after the dialog has closed.
                                        dateFaults = testui::itemTextFitFaults(view, 3);
                                        // Column 2 holds the kind and column 3 the date. Both are
                                        // copied out as strings because the index is of no use
                                        // once the dialog's model is gone.
                                        kind = row.siblingAtColumn(2).data().toString();
                                        date = row.siblingAtColumn(3).data().toString();
                                        testui::grabForReview(dialog, "widgets",
                                                              QStringLiteral("export_save_dialog_")
                                                                  + testui::LanguageScope::languageName(c.language),
                                                              UiData::instance()->getThemesType());
                                        dialog->reject();
                                    });
        bar.on_saveBtn_clicked();
        ASSERT_TRUE(seen.done());
        EXPECT_EQ(kind, QString::fromUtf8(c.kind));
        // The same moment written in the short format of the case's own locale, so a date in the
        // system's language or in a longer format fails.
        EXPECT_EQ(date, locale.toString(modified, QLocale::ShortFormat));
        testui::expectTextFits(dateFaults, "the save dialog's dates");
    }
}

} // namespace
