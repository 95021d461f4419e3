// The hot-key page on a real X server (run under Xvfb with the platform
// "xcb"; skipped elsewhere): a combination grabbed by another X client shows
// as occupied and stays out of the saved key map.
#include <QGuiApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "HeldKeys.h"
#include "HotKeysSetView.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestSupport.h"

TEST(HotKeysX11, ThePageShowsACombinationGrabbedByAnotherClientAsOccupied)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the xcb platform";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    BaseConfig* config = BaseConfig::instance();
    config->setApplicationDir(testsupport::sourcePath("resources"));
    config->setSystemAppDataDir(tmp.filePath("data"));
    config->setUserId("C1001");
    STLoginInfo login;
    login.result = true;
    login.clientId = "C1001";
    login.entitlement = "CORPRO.PREMIUM";
    CSessionInfo::instance()->setLoginInfo(login);
    HotkeyTable table;
    config->getDefaultHotkeyMsgConf(table);
    ASSERT_FALSE(table.isEmpty());
    table[0].key = "Ctrl+F7";
    CLoginDataManager store;
    store.setShotcutKeyList(table);

    {
        HeldByAnotherProgram held(Qt::Key_F7, Qt::ControlModifier);
        ASSERT_TRUE(held.ok());
        HotKeysSetView page(nullptr, &store);
        QTableWidget* t = page.table();
        ASSERT_EQ(table.size(), t->rowCount());
        EXPECT_EQ(QStringLiteral("Already occupied by other software"), t->item(0, 2)->text());
        EXPECT_EQ(HotKeysSetView::Normal, t->item(1, 2)->data(Qt::UserRole).toInt());
        page.saveHotkeySettings();
        const HotkeyCodeMap map = store.getShotcutKey();
        EXPECT_FALSE(map.contains(int(Qt::ControlModifier) | Qt::Key_F7));
        EXPECT_EQ(1, map.value(int(Qt::AltModifier) | Qt::Key_2, -1));
    }
    // The probe gave back what it took: the combination is free again.
    {
        HotKeysSetView page(nullptr, &store);
        EXPECT_EQ(HotKeysSetView::Normal, page.table()->item(0, 2)->data(Qt::UserRole).toInt());
    }
    CSessionInfo::instance()->reset();
}
