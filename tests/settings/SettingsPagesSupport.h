#pragma once
// Shared by the tests of the trade, alert, reminder and appearance pages: a
// temporary per-user folder for the staging file, the store's settings put
// back after each test, and small lookups.
#include <QAbstractButton>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "UserSettings.h"

namespace pagestest {

class StagedPagesFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Every key of the staging file with its value as text.
    QMap<QString, QString> staged() const;
    // The staging file as written on disk.
    QByteArray stagedBytes() const;
    void setParam(int id, int value);
    void setTradeLimit(const STTradeLimit& limit);

    QTemporaryDir m_dir;

private:
    QString m_previousDataDir;
    QMap<int, int> m_savedParams;
    STTradeLimit m_savedLimit;
};

// The button of the given text below root (the bars' buttons are told apart
// by their texts: several share an object name).
QAbstractButton* buttonByText(QWidget* root, const QString& text);

// The one widget of this class that is visible below root; null when none
// or more than one.
QWidget* visiblePage(QWidget* root, const QStringList& classNames);

template <class T>
T* named(QWidget* root, const QString& name)
{
    return root->findChild<T*>(name);
}

} // namespace pagestest
