#pragma once
// The money figures of one trading account per currency: one row per
// currency, replaced as a whole by each update of the account manager.
#include <QAbstractTableModel>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "ShownSubscription.h"
#include "UIAccountDataManage.h"
#include "UIShowRecords.h"

class CCommonTableView;

class CCYAccountInfoModel : public QAbstractTableModel, public IAccountDataObserver
{
    Q_OBJECT
public:
    CCYAccountInfoModel(const QStringList& headers, QObject* parent = nullptr);

    void setColumnAlignment(int column, int alignment);
    void setHeaderList(const QStringList& headers);
    void refreshRow(int row);
    void clear();

    void onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info) override;
    void onUpdateCCYAccountInfo(const QList<UIShowStruct::STPushAccountInfo>& infos) override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The record field each column shows.
    static int fieldOfColumn(int column);

private:
    QStringList m_headers;
    QList<UIShowStruct::STPushAccountInfo> m_rows;
    QMap<int, int> m_alignments;
    int m_rowCount = 0;
};

class CCYAccountInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCYAccountInfoWidget(QWidget* parent = nullptr);
    ~CCYAccountInfoWidget() override;

    // The manager subscriptions go to; the process-wide one when unset.
    void setAccountDataManage(CUIAccountDataManage* manager);

    void setAccount(const QString& account);
    QString account() const { return m_account; }
    // The account the model is subscribed to now; empty when none.
    QString subscribedAccount() const { return m_subscription.held(); }
    void getViewParam(QJsonObject& params) const;
    void setViewParam(const QJsonObject& params);
    void refreshTranslation();

    CCommonTableView* tableView() const { return m_table; }
    CCYAccountInfoModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QStringList headerTexts(bool afterLanguageChange) const;
    CUIAccountDataManage* manager() const;
    void subscribeIfDue();
    void unsubscribe();

    QString m_account;
    CCommonTableView* m_table = nullptr;
    CCYAccountInfoModel* m_model = nullptr;
    CUIAccountDataManage* m_manager = nullptr;
    ShownSubscription<QString> m_subscription;
};
