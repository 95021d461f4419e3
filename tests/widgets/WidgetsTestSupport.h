#pragma once
// Shared pieces of the widget tests: a program folder with a default table
// layout, a theme scope, and answering pop-ups while they are open.
#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "TestUi.h"

class QWidget;

namespace widgetstest {

// A program folder whose "conf/defaultClientConfig.data" holds the given
// object; the configuration reads it until the fixture is gone.
class ProgramDirFixture
{
public:
    explicit ProgramDirFixture(const QJsonObject& defaultClientConfig);
    ~ProgramDirFixture();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The review theme applied both as style sheet and as the UI state's theme.
class ThemeScope
{
public:
    explicit ThemeScope(int theme);
    ~ThemeScope();

private:
    QString m_previousSheet;
    int m_previousTheme;
};

// Runs act on the first widget find() returns, polling from the event loop
// (while a menu or a modal dialog runs its own loop). Gives up after
// timeoutMs; done() tells whether it ran.
class WhenShown : public QObject
{
public:
    WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act, int timeoutMs = 5000);
    bool done() const { return m_done; }

private:
    bool m_done = false;
};

// The stored configuration's version as the layouts read it.
void setConfigVersion(const QString& version);

using testui::doubleClick;

} // namespace widgetstest
