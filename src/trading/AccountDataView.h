#pragma once
// One account's money figures as a one-row table of fifteen columns above
// the account tabs. It only shows what its owner hands it; it subscribes to
// nothing.
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "UIShowRecords.h"

class CCommonTableView;
class QHBoxLayout;
class QStandardItemModel;

class CAccountDataView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumnCount = 15;

    explicit CAccountDataView(QWidget* parent = nullptr);
    ~CAccountDataView() override;

    void updateAccountInfo(const UIShowStruct::STPushAccountInfo& record);
    // Empties the row's texts (the widths stay): the owner calls it when its
    // account changes, so no figure shows under another account's name.
    void clear();

    CCommonTableView* tableView() const { return m_accountTableView; }
    QStandardItemModel* model() const { return m_model; }
    QString account() const { return m_account; }
    static QStringList headerTexts();
    // The record's text shown in a column.
    static QString fieldText(const UIShowStruct::STPushAccountInfo& record, int column);

protected:
    void changeEvent(QEvent* event) override;

private:
    int textWidth(const QString& text) const;

    QHBoxLayout* horizontalLayout_2 = nullptr;
    CCommonTableView* m_accountTableView = nullptr;
    QStandardItemModel* m_model = nullptr;
    QVector<int> m_minColumnWidths;
    QString m_account;
};
