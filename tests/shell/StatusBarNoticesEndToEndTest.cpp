// The notice road end to end: the sandbox notice service on 127.0.0.1, the
// real poller on its own thread, the status bar's strip; closing the strip
// stops the poller.
#include "CHttpClient.h"
#include "LoginDataManager.h"
#include "SandboxNotice.h"
#include "ScrollLabel.h"
#include "StatusBar.h"
#include "TestSupport.h"

#include <QPushButton>
#include <gtest/gtest.h>

TEST(StatusBarNoticesEndToEnd, PolledNoticesShowOpenAndClosingStopsThePoller)
{
    sandbox::SandboxNotice service;
    // The middle entry is of type "TASK" and must not reach the strip; the two of type "NOTICE"
    // do.
    service.setNotices({{"NOTICE", "P1", "维护", "維護", "Maintenance", "c1", "t1", "e1"},
                        {"TASK", "P2", "任务", "任務", "Not a notice", "c2", "t2", "e2"},
                        {"NOTICE", "P3", "新品", "新品", "New products", "c3", "t3", "e3"}});
    ASSERT_TRUE(service.start());
    CHttpClient client(service.url(), QStringLiteral("1.0.0"));
    CLoginDataManager store;
    // Language 2 selects the English titles and contents expected below.
    store.setViewParam(3, 2);
    CStatusBar::Links links;
    links.notices = &client;
    links.store = &store;
    // Declared after the client and the store it points to, so it is destroyed before them.
    CStatusBar bar(nullptr, links);  // starts the poller
    bar.resize(1200, 24);
    bar.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar.todoWidget()->isVisible(); }, 10000));
    const QString sep = CScrollLabel::kSeparator;
    // The separator follows the last title too, not just the gap between titles.
    EXPECT_EQ(bar.todoLabel()->text(), "Maintenance" + sep + "New products" + sep);
    EXPECT_TRUE(service.refusals().empty());

    QList<int> opened;
    QStringList contents;
    bar.setDialogOpener([&](const HttpClient::TodoNoticeList& list, int index, int language, const QString&,
                            const QString&) {
        opened << index;
        contents << list.at(index).enContent;
        EXPECT_EQ(language, 2);
    });
    // The click passes the title without its separator. Index 1 counts within the list after the
    // "TASK" entry was dropped; in the service's own list this notice stands at 2.
    bar.onLabelClicked(QStringLiteral("New products"));
    EXPECT_EQ(opened, QList<int>({1}));
    EXPECT_EQ(contents, QStringList({"e3"}));

    ASSERT_TRUE(client.isRunning());
    bar.todoCloseButton()->click();
    EXPECT_FALSE(bar.todoWidget()->isVisible());
    // The poller runs on its own thread, so its end has to be waited for; the service stops after
    // it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !client.isRunning(); }, 10000));
    service.stop();
}
