/*
 * Gives each test a temporary user folder and a fresh store, and turns what the store does into
 * plain lists that can be compared. SetUp points the BaseConfig singleton at the temporary folder
 * before it creates the store, and TearDown takes the store's providers out of the shared objects
 * before deleting it. Signals are recorded only from the moment a test calls record(). The free
 * functions read and write JSON and files, and the translator serves texts from a table while it
 * exists.
 */
#include "DataCenterTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BaseConfig.h"
#include "QuotListDataModel.h"
#include "TestSupport.h"

// Text that does not parse gives an empty object and no error, so a typing slip in a test's JSON
// shows up as missing sections.
QJsonObject jsonObject(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Walks down one key per slash, three steps for "Settings/Appearance/Skin". A missing step or a
// value that is not an object gives an undefined value, whose toInt() is 0.
QJsonValue at(const QJsonObject& object, const QString& path)
{
    QJsonValue v = object;
    for (const QString& key : path.split('/'))
        v = v.toObject().value(key);
    return v;
}

QJsonArray jsonArray(const char* text)
{
    return QJsonDocument::fromJson(text).array();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion leaves only this helper and the calling test runs on. The file is flushed
    // and closed when f goes out of scope, so it can be read right after the call.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one both give empty bytes; use QFile::exists to tell them apart.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void UserFolderTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    BaseConfig* config = BaseConfig::instance();
    config->setApplicationDir(testsupport::sourcePath("resources"));
    config->setSystemAppDataDir(tmp.filePath("data"));
    config->setUserId("C1001");
    // Must match the folder BaseConfig derives from the data directory and user id set above.
    userDir = tmp.filePath("data/Users/C1001");
    store = std::make_unique<CLoginDataManager>();
}

void UserFolderTest::TearDown()
{
    // Both providers are static or held by a singleton, so left in place they would call a deleted
    // store.
    BaseConfig::instance()->setViewParamProvider(nullptr);
    QuotListDataModel::setQuotConfigProvider(nullptr);
    store.reset();
}

void UserFolderTest::record()
{
    CLoginDataManager* s = store.get();
    QObject::connect(s, &CLoginDataManager::updateLanguageSignal, s,
                     [this](int v) { events << QStringLiteral("language:%1").arg(v); });
    QObject::connect(s, &CLoginDataManager::screemLockMinuteSetChangeSignal, s,
                     [this](int v) { events << QStringLiteral("lock:%1").arg(v); });
    QObject::connect(s, &CLoginDataManager::updataViewParamSignal, s,
                     [this](int v) { events << QStringLiteral("view:%1").arg(v); });
    QObject::connect(s, &CLoginDataManager::updateWatchSymbolSignal, s,
                     [this](WatchSymbolInfo info, bool add) {
                         events << QStringLiteral("watch:%1:%2").arg(info.symbol).arg(add);
                     });
    QObject::connect(s, &CLoginDataManager::UpdateWatchGroupsTitleSignal, s, [this] { events << "title"; });
    QObject::connect(s, &CLoginDataManager::notificationTipSignal, s,
                     [this](int type, QString text) { events << QStringLiteral("tip:%1:%2").arg(type).arg(text); });
    // An upload goes into both lists: its document into uploads, its place among the other signals
    // into events.
    QObject::connect(s, &CLoginDataManager::updateCustomerConfSignal, s, [this](QJsonObject doc) {
        uploads << doc;
        events << "upload";
    });
}

QString UserFolderTest::summary(const QList<WatchGroupInfo>& groups)
{
    QStringList parts;
    for (const WatchGroupInfo& g : groups) {
        QStringList symbols;
        for (const WatchSymbolInfo& s : g.watchList)
            symbols << s.symbol;
        parts << QStringLiteral("%1/%2/%3/%4[%5]")
                     .arg(g.watchGroupType)
                     .arg(g.market, g.groupName)
                     .arg(g.groupId)
                     .arg(symbols.join(QLatin1Char(',')));
    }
    return parts.join(QStringLiteral(" | "));
}

TableTranslator::TableTranslator(QMap<QPair<QString, QString>, QString> table) : m_table(std::move(table))
{
    // Active from construction to destruction, so a test limits the translations by scope.
    QCoreApplication::installTranslator(this);
}

TableTranslator::~TableTranslator()
{
    QCoreApplication::removeTranslator(this);
}

QString TableTranslator::translate(const char* context, const char* source, const char*, int) const
{
    // A pair not in the table gives a null string, which Qt takes as no translation and falls back
    // to other translators or the source text.
    return m_table.value({QString::fromUtf8(context), QString::fromUtf8(source)});
}
