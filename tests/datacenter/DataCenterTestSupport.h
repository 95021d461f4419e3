#pragma once
// Helpers of the data-centre tests: a temporary user folder behind the
// process-wide configuration, a store of the test's own, and a recorder of
// the store's signals on the main thread.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVariant>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "LoginDataManager.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

QJsonObject jsonObject(const char* text);
// The value at a path of keys joined with "/" ("Settings/Trade/TradeLimit").
QJsonValue at(const QJsonObject& object, const QString& path);
QJsonArray jsonArray(const char* text);
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The process-wide configuration pointed at a fresh data folder with the
// user "C1001" and the shipped "conf"; a store of the test's own.
struct UserFolderTest : ::testing::Test
{
    QTemporaryDir tmp;
    QString userDir;
    std::unique_ptr<CLoginDataManager> store;

    void SetUp() override;
    void TearDown() override;
    // The store's signals, in order: "name:argument".
    QStringList events;
    void record();
    QList<QJsonObject> uploads;
    // The groups as "type/market/name/id[sym,sym]" joined with " | ".
    static QString summary(const QList<WatchGroupInfo>& groups);
};

// A translator from a table of (context, source) -> text, installed for its
// lifetime: the tests switch languages without shipping .qm files.
class TableTranslator : public QTranslator
{
public:
    explicit TableTranslator(QMap<QPair<QString, QString>, QString> table);
    ~TableTranslator() override;
    bool isEmpty() const override { return m_table.isEmpty(); }
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override;

private:
    QMap<QPair<QString, QString>, QString> m_table;
};
