#pragma once
// The order-depth view of the workspace (ViewType 23): the queued orders of
// one futures symbol, bids left and asks right, in three display modes (0
// one row per order, 1 one row per price, 2 per price with order-size
// bands). It takes part in no link group; the market bridge re-posts its
// request every second while it is shown.
#include <QAbstractTableModel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "MiniCustomView.h"
#include "QuoteDisplayRecords.h"
#include "UiMarketCallbacks.h"

class CCommonTableView;
class OrderDepthTitleView;
class UiMarketDataManage;

class COrderDepthTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit COrderDepthTableModel(const QStringList& headers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaderList(const QStringList& headers);
    void clear();
    void setDepthRows(const QList<OrderDepthRow>& bids, const QList<OrderDepthRow>& asks);
    void updateRow(int row);

private:
    QStringList m_headers;
    QList<OrderDepthRow> m_bids;
    QList<OrderDepthRow> m_asks;
    QMap<int, int> m_alignments;
    int m_rows = 0;
};

class COrderDepthMenu : public QMenu
{
    Q_OBJECT
public:
    explicit COrderDepthMenu(QWidget* parent = nullptr);
    void retranslateActions();

signals:
    void orderDepthModeChanged(int mode);

public slots:
    void onIndicatesModeTriggered();
    void onBasicModeTriggered();
    void onDistributedModeTriggered();

private:
    QAction* m_actions[3] = {};
};

class COrderDepthView : public QWidget
{
    Q_OBJECT
public:
    explicit COrderDepthView(QWidget* parent = nullptr);

    // False (and nothing done) for the mode shown; emits nothing.
    bool setDisplayMode(int mode);
    int getDisplayMode() const { return m_mode; }
    void clearData();
    void setOrderDepthData(const QList<OrderDepthRow>& bids, const QList<OrderDepthRow>& asks);
    void retranslateTexts();

    CCommonTableView* table() const { return m_table; }
    COrderDepthTableModel* model() const { return m_model; }
    COrderDepthMenu* menu() const { return m_menu; }

signals:
    void displayModeChangedSignal(int mode);

public slots:
    void onOrderDepthModeChanged(int mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumnVisibility();

    CCommonTableView* m_table = nullptr;
    COrderDepthTableModel* m_model = nullptr;
    QPointer<COrderDepthMenu> m_menu;
    int m_mode = 2;
};

class CMiniOrderDepthView : public MiniCustomView, public UiOrderDepthDataCallback
{
    Q_OBJECT
public:
    static constexpr int kViewType = 23;

    // manager: the market bridge (the process's when null).
    explicit CMiniOrderDepthView(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~CMiniOrderDepthView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    void updateOrderDepthData(const OrderDepthRows& rows) override;

    QString symbol() const { return m_symbol; }
    QString dataKey() const { return QString::number(getViewId()); }
    COrderDepthView* depthView() const { return m_depth; }
    OrderDepthTitleView* titleView() const { return m_title; }

public slots:
    void changeSymbolSlot(QString symbol);
    void changeDisplayModeSlot(int mode);
    void modeChangeSlot(int mode);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void subscribe();

    UiMarketDataManage* m_manager = nullptr;
    OrderDepthTitleView* m_title = nullptr;
    COrderDepthView* m_depth = nullptr;
    QString m_symbol;
    bool m_firstData = false;
    bool m_userChange = false;
};
