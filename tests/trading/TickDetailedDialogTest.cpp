// The history-ticker dialog behind the ticker frame's hook.
#include "TestSupport.h"
#include "TickDetailedDialog.h"
#include "TickerWidget.h"

#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

TEST(TickDetailedDialog, RegisteredCreatorServesTheTickerFrame)
{
    CTickDetailedDialog::registerCreator();
    {
        CTickerWidget frame;
        frame.setSymbol(QStringLiteral("HSIZ6"));
        frame.onHistoryButtonClicked();
        QPointer<CTickDetailedDialog> dialog = qobject_cast<CTickDetailedDialog*>(frame.historyDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mode(), 1);
        EXPECT_EQ(dialog->symbol(), QStringLiteral("HSIZ6"));
        EXPECT_NE(dialog->findChild<QTableView*>(QStringLiteral("tickerTableView")), nullptr);
        EXPECT_GE(dialog->minimumWidth(), 600);
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
        dialog->close();
        ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(frame.historyDialog(), nullptr);
    }
    setTickDetailedDialogCreator({});
}

TEST(TickDetailedDialog, TickerHotKeysPageTheTableOnlyWhileShown)
{
    CTickDetailedDialog dialog(1);
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tickerTableView"));
    ASSERT_NE(table, nullptr);
    QStandardItemModel model(500, 3);
    table->setModel(&model);
    QScrollBar* bar = table->verticalScrollBar();

    dialog.onHotkeyTrigger(19);  // hidden: nothing
    EXPECT_EQ(bar->value(), 0);

    dialog.resize(600, 600);
    dialog.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > 2 * bar->pageStep(); }));
    struct Step
    {
        uint hotkey;
        int pagesFromTop;
    };
    // 19 toward older trades (down), 20 toward newer ones; others nothing.
    const Step steps[] = {{19, 1}, {19, 2}, {7, 2}, {21, 2}, {20, 1}, {20, 0}, {20, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hotkey);
        dialog.onHotkeyTrigger(s.hotkey);
        EXPECT_EQ(bar->value(), s.pagesFromTop * bar->pageStep());
    }
    dialog.hide();
    dialog.onHotkeyTrigger(19);
    EXPECT_EQ(bar->value(), 0);
}
