#pragma once
// The left part of the status bar: the mini index futures' main contract
// ("MHImain") with its last price and arrow, and its premium or discount
// against its index. It polls the quote status four times a second.
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "BaseConfig.h"
#include "UiMarketCallbacks.h"

class CArrowCellWidget;
class QHBoxLayout;
class QTableWidget;
class UiMarketDataManage;

class QuoteStatusView : public QWidget, public UiQuoteStatusCallBack
{
    Q_OBJECT
public:
    // Registers with `manager` (the registry's market-side manager when
    // null) under its own address as view id, asks once and starts polling.
    explicit QuoteStatusView(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    // Withdraws the registration, so that no answer reaches a destroyed view.
    ~QuoteStatusView() override;

    void updateQuoteStatus(const ST_IMsg_QuoteStatus_Out& status) override;
    // Called by the status bar on a language change.
    void retranslate();

    QTableWidget* table() const { return m_indexTable; }
    CArrowCellWidget* arrowCell() const { return m_arrowCell; }
    const QString& viewId() const { return m_viewId; }
    const QTimer& refreshTimer() const { return m_timer; }

public slots:
    void onUpdataBaseQuot();

private:
    void setupForm();
    void layOutTable();
    QString indexName() const;
    void setCell(int column, const QString& text, const QColor& color = QColor());

    QHBoxLayout* m_outerLayout = nullptr;
    QHBoxLayout* m_innerLayout = nullptr;
    QTableWidget* m_indexTable = nullptr;
    QString m_viewId;
    QTimer m_timer;
    QList<IndexProfileItem> m_hkfeIndexes;
    CArrowCellWidget* m_arrowCell = nullptr;
    UiMarketDataManage* m_manager = nullptr;
};
