// The history-ticker dialog behind the ticker frame's hook.
#include "TestSupport.h"
#include "TickDetailedDialog.h"
#include "TickerWidget.h"

#include <QPointer>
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
