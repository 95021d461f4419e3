#pragma once
// The compact order-book table: best bid and best ask prices in large type,
// the bid/ask ratio bar, and five levels of volumes and counts per side.
#include <QWidget>

#include "QuoteDisplayRecords.h"

class QTableWidget;
class CCommonTableView;
class CCorvuProgressBar;
class CLevelQuoteViewAModel;

class LevelQuoteViewB : public QWidget
{
    Q_OBJECT
public:
    explicit LevelQuoteViewB(QWidget* parent = nullptr);
    ~LevelQuoteViewB() override;

    bool clearData();
    void setSymbol(const QString& symbol);
    void setQuotationData(const QuotationDisplayData& record);
    bool updateLevelQuot(const QuotationDisplayData& record);

    QTableWidget* priceTable() const { return m_tableWidgetLevelPrice; }
    CCommonTableView* tableView() const { return m_tableWidgetLevelQuot; }
    CCorvuProgressBar* ratioBar() const { return m_orderRatio; }
    CLevelQuoteViewAModel* model() const { return m_model; }

public slots:
    void hoverRepaintColSlot(int nowHoverCol, int& beginHoverCol, int& endHoverCol);

private:
    QTableWidget* m_tableWidgetLevelPrice = nullptr;
    CCorvuProgressBar* m_orderRatio = nullptr;
    CCommonTableView* m_tableWidgetLevelQuot = nullptr;
    CLevelQuoteViewAModel* m_model = nullptr;
    QuotationDisplayData m_record;
};
