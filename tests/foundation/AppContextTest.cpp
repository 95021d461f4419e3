#include "AppContext.h"

#include "BaseConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(AppContext, InitValuesRegistersRecordsRunsHooksAndRemovesUpgradeLeftovers)
{
    int hookRuns = 0;
    CAppContext::addMetaTypeRegistration([&hookRuns] { ++hookRuns; });

    QTemporaryDir app;
    QDir().mkpath(app.filePath("conf"));
    QFile version(app.filePath("conf/version.cfg"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("[vesion_info]\nvesion=4.5.6\n");
    version.close();
    BaseConfig::instance()->setApplicationDir(app.path());

    const QString program = QCoreApplication::applicationFilePath();
    for (const char* suffix : {".upd", ".bkp"}) {
        QFile leftover(program + suffix);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }

    CAppContext context;
    EXPECT_EQ(nullptr, context.m_loginDialog);
    EXPECT_EQ(nullptr, context.m_mainWindow);
    EXPECT_EQ(nullptr, context.m_lockFile);
    context.setAttributes();
    EXPECT_EQ(1, context.m_attributes);

    context.initValues();
    EXPECT_EQ(1, hookRuns);
    EXPECT_TRUE(QMetaType::fromName("STLoginInfo").isValid());
    EXPECT_TRUE(QMetaType::fromName("LoadBalanceInfo").isValid());
    EXPECT_EQ("Main Thread", QThread::currentThread()->objectName());
    EXPECT_EQ("4.5.6", QCoreApplication::applicationVersion());
    EXPECT_FALSE(QFile::exists(program + ".upd"));
    EXPECT_FALSE(QFile::exists(program + ".bkp"));
}
