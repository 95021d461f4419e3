/*
 * Points the process-wide configuration at a temporary folder for the length of a test, so the
 * staging file lands there, and puts the earlier folder, view parameters and trade limit back
 * afterwards. A parameter is saved on its first change through setParam(), the trade limit once in
 * SetUp(). The staging readers go back to the file at each call, and the two widget lookups give
 * null for an ambiguous match as well as for none.
 */
#include "SettingsPagesSupport.h"

#include <QFile>
#include <QSettings>

#include "BaseConfig.h"
#include "LoginDataManager.h"

namespace pagestest {

void StagedPagesFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_previousDataDir = BaseConfig::instance()->getSystemAppDataDir();
    BaseConfig::instance()->setSystemAppDataDir(m_dir.path());
    m_savedLimit = CLoginDataManager::instance()->getTradeLimit();
}

void StagedPagesFixture::TearDown()
{
    CLoginDataManager* store = CLoginDataManager::instance();
    for (auto it = m_savedParams.cbegin(); it != m_savedParams.cend(); ++it)
        store->setViewParam(it.key(), it.value());
    store->setTradeLimit(m_savedLimit);
    BaseConfig::instance()->setSystemAppDataDir(m_previousDataDir);
}

QMap<QString, QString> StagedPagesFixture::staged() const
{
    QMap<QString, QString> keys;
    QSettings settings(BaseConfig::instance()->getTempSystemSetPath(), QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        keys.insert(key, settings.value(key).toString());
    return keys;
}

QByteArray StagedPagesFixture::stagedBytes() const
{
    QFile file(BaseConfig::instance()->getTempSystemSetPath());
    // A file that is missing or cannot be opened gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void StagedPagesFixture::setParam(int id, int value)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    // Only the first change of an id is saved: after setParam(12, 0) and setParam(12, 1),
    // TearDown() still writes back the value from before the test.
    if (!m_savedParams.contains(id))
        m_savedParams.insert(id, store->getViewParam(id));
    store->setViewParam(id, value);
}

void StagedPagesFixture::setTradeLimit(const STTradeLimit& limit)
{
    CLoginDataManager::instance()->setTradeLimit(limit);
}

QAbstractButton* buttonByText(QWidget* root, const QString& text)
{
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->text() == text) {
            if (found)
                return nullptr;
            found = b;
        }
    }
    return found;
}

QWidget* visiblePage(QWidget* root, const QStringList& classNames)
{
    QWidget* found = nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!classNames.contains(QString::fromLatin1(w->metaObject()->className())) || !w->isVisible())
            continue;
        if (found)
            return nullptr;
        found = w;
    }
    return found;
}

} // namespace pagestest
