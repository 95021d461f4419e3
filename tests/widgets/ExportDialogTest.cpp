// The save dialog the export buttons open, in both themes: its toolbar's
// icon buttons (back, forward, parent folder, new folder, list and detail
// view) show their pictures; the buttons' general text padding left them
// blank squares.
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>

#include "HistoryQueryCondit.h"
#include "TestUi.h"
#include "WidgetsTestSupport.h"

namespace {

// Pixels of the button's face that stand out from it: a drawn icon has
// dozens, an empty face (or a sliver of an icon) a handful.
int iconPixels(QToolButton* button)
{
    const QImage image = button->grab().toImage();
    const QRect inner = image.rect().adjusted(3, 3, -3, -3);
    const QColor face = image.pixelColor(inner.topLeft());
    int count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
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
        widgetstest::ThemeScope scope(theme);
        CHistoryQueryCondit bar(nullptr, QDate(2026, 12, 15));
        QStringList blank;
        int buttons = 0;
        widgetstest::WhenShown seen([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                                    [&](QWidget* dialog) {
                                        QApplication::processEvents();
                                        for (QToolButton* b : dialog->findChildren<QToolButton*>()) {
                                            if (!b->isVisible() || b->icon().isNull())
                                                continue;
                                            ++buttons;
                                            if (iconPixels(b) < 15)
                                                blank << b->objectName();
                                        }
                                        testui::grabForReview(dialog, "widgets", "export_save_dialog", theme);
                                        static_cast<QFileDialog*>(dialog)->reject();
                                    });
        bar.on_saveBtn_clicked();
        ASSERT_TRUE(seen.done());
        EXPECT_GE(buttons, 4);
        EXPECT_TRUE(blank.isEmpty()) << blank.join(", ").toStdString();
    }
}

} // namespace
