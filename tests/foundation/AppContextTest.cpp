/*
 * Plants the state that the context's start-up step has to act on, runs that step once and checks
 * its process-wide effects. The inputs are a registered hook, a version file in a temporary
 * program directory and two leftover files beside the test executable. They must be in place
 * before initValues() runs, and the window icon and version it sets are cleared at the end.
 */
#include "AppContext.h"

#include "BaseConfig.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(AppContext, InitValuesRegistersRecordsRunsHooksAndRemovesUpgradeLeftovers)
{
    // The hook stays registered for the rest of the process: it captures
    // nothing of this stack frame.
    static int hookRuns = 0;
    hookRuns = 0;
    CAppContext::addMetaTypeRegistration([] { ++hookRuns; });

    QTemporaryDir app;
    QDir().mkpath(app.filePath("conf"));
    QFile version(app.filePath("conf/version.cfg"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    // The group and key are spelled as the reader looks them up, so 4.5.6 comes back as the
    // application version.
    version.write("[vesion_info]\nvesion=4.5.6\n");
    version.close();
    BaseConfig::instance()->setApplicationDir(app.path());

    const QString program = QCoreApplication::applicationFilePath();
    for (const char* suffix : {".upd", ".bkp"}) {
        // Opening for writing creates the file, and its presence is all that matters here.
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

    // The program's own icon, drawn in every size (not blank).
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 256}) {
        // QIcon may hand back a smaller pixmap than requested, so the size check shows that 256 is
        // really supplied.
        const QImage image = icon.pixmap(size, size).toImage();
        EXPECT_EQ(QSize(size, size), image.size());
        EXPECT_EQ(0, qAlpha(image.pixel(0, 0))) << size;  // the rounded corner
        EXPECT_EQ(255, qAlpha(image.pixel(size / 2, size / 2))) << size;
    }
    QApplication::setWindowIcon(QIcon());
    QCoreApplication::setApplicationVersion(QString());
}
