// The save dialog the export buttons open, in both themes: its toolbar's
// icon buttons (back, forward, parent folder, new folder, list and detail
// view) show their pictures; the buttons' general text padding left them
// blank squares.
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QImage>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

#include "HistoryQueryCondit.h"
#include "TestUi.h"
#include "WidgetsTestSupport.h"

namespace {

// Colours in the middle of the button: a drawn icon brings several, an
// empty face one or two.
int coloursInside(QToolButton* button)
{
    const QImage image = button->grab().toImage();
    QSet<QRgb> colours;
    const QRect inner = image.rect().adjusted(4, 4, -4, -4);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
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
                                            if (coloursInside(b) < 4)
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
