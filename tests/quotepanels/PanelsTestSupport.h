#pragma once
// Scopes that put the process-wide theme and user settings back as found.
#include "LoginDataManager.h"
#include "TestUi.h"
#include "UiData.h"

#include <QApplication>
#include <memory>

namespace panelstest {

using ThemeScope = testui::UiThemeScope;

// One user setting by id (11 rise/fall colours, 25 fill mode), read by the
// colour rules through the store as at run time. The store's seam is
// withdrawn again at the end (a test process starts without it).
class SettingScope
{
public:
    SettingScope(int id, int value)
        : m_id(id)
        , m_previous(CLoginDataManager::instance()->getViewParam(id))
    {
        BaseConfig::instance()->setViewParamProvider(
            [](int key) { return CLoginDataManager::instance()->getViewParam(key); });
        CLoginDataManager::instance()->setViewParam(id, value);
    }
    ~SettingScope()
    {
        CLoginDataManager::instance()->setViewParam(m_id, m_previous);
        BaseConfig::instance()->setViewParamProvider({});
    }

private:
    int m_id;
    int m_previous;
};

// The themes of the review grabs: dark, dark blue (text flips like dark)
// and white.
inline QList<int> grabThemes()
{
    return {0, 1, 3};
}

// A review grab; the dark-blue theme gets its own file beside the dark one.
inline void grab(QWidget* widget, const QString& name, int theme)
{
    const QString file = theme == 1 || theme == 2 ? name + QStringLiteral("_darkblue") : name;
    testui::grabForReview(widget, QStringLiteral("quotepanels"), file, theme);
}

} // namespace panelstest
