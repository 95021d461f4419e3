/*
 * Prepares process-wide state for widget tests and acts on windows that appear later. The scoped
 * types change shared singletons and the application style sheet on construction and reset them on
 * destruction, so theme scopes must end in reverse order. The polling helper runs from the event
 * loop, so create it before a call that blocks in a dialog.
 */
#include "WidgetsTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "TestSupport.h"
#include "UiData.h"

namespace widgetstest {

ProgramDirFixture::ProgramDirFixture(const QJsonObject& defaultClientConfig)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("conf"));
    QFile file(m_dir.filePath(QStringLiteral("conf/defaultClientConfig.data")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(defaultClientConfig).toJson());
    // Closing flushes the JSON to disk before the directory switch below can lead to a read.
    file.close();
    BaseConfig::instance()->setApplicationDir(m_dir.path());
}

ProgramDirFixture::~ProgramDirFixture()
{
    // Goes back to the source tree's resources, not to whatever directory was set before.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
}

ThemeScope::ThemeScope(int theme)
    : m_previousSheet(qApp->styleSheet())
    , m_previousTheme(UiData::instance()->getThemesType())
{
    UiData::instance()->setThemes(theme);
    QFile sheet(testsupport::sourcePath(theme == 3 ? QStringLiteral("resources/themes/light_thm.qss")
                                                   : QStringLiteral("resources/themes/dark_thm.qss")));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

ThemeScope::~ThemeScope()
{
    UiData::instance()->setThemes(m_previousTheme);
    qApp->setStyleSheet(m_previousSheet);
}

WhenShown::WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act, int timeoutMs)
{
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    // Shared because the lambda's captures are const; a timeout of 30 gives three lookups, and 0
    // still gives one.
    auto remaining = std::make_shared<int>(timeoutMs);
    connect(timer, &QTimer::timeout, this, [this, timer, remaining, find, act] {
        *remaining -= 10;
        if (QWidget* w = find()) {
            // Stopped before act, which may run a nested event loop where another tick would act
            // twice.
            timer->stop();
            m_done = true;
            act(w);
        } else if (*remaining <= 0) {
            timer->stop();
        }
    });
    timer->start();
}

void setConfigVersion(const QString& version)
{
    QJsonObject doc;
    // An empty version leaves the key out altogether.
    if (!version.isEmpty())
        doc.insert(QStringLiteral("version"), version);
    CLoginDataManager::instance()->initConfig(doc);
}

} // namespace widgetstest
