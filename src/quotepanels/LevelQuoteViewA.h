#pragma once
// The order-book table of the quote panels: 1, 5 or 10 levels, bids left
// and asks right, each led by a coloured level number, under a bar with
// the first-level bid share. A click on a price, volume or count cell hands
// a price and a quantity to the embedding panel.
#include <QVariant>
#include <QWidget>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"

class QJsonObject;
class QModelIndex;
class CCommonTableView;
class CCorvuProgressBar;
class CLevelQuoteViewAModel;

class LevelQuoteViewA : public QWidget
{
    Q_OBJECT
public:
    explicit LevelQuoteViewA(QWidget* parent = nullptr, int levelCount = 5);
    ~LevelQuoteViewA() override;

    void setLevelCount(int n);
    int levelCount() const { return m_levelCount; }
    bool clearData();
    void setSymbol(const QString& symbol);
    bool setQuotationData(const QuotationDisplayData& record, const QString& samplePrice);
    // The record's level part; false (and nothing changes) when both sides
    // are empty or the levels are of another symbol.
    bool updateLevelQuot(const QuotationDisplayData& record);
    void getViewParam(QJsonObject& params) const;
    void showScrollBar();

    CCommonTableView* tableView() const { return m_tableViewLevelQuot; }
    CCorvuProgressBar* ratioBar() const { return m_orderRatio; }
    CLevelQuoteViewAModel* model() const { return m_model; }

signals:
    void PriceClickedSignal(QVariant msg);

public slots:
    void defaultFillChangeSlot(BaseConfig::DefaultFill fillType);
    void tableWidgetLevelQuot_cellClicked(const QModelIndex& index);
    void hoverRepaintColSlot(int nowHoverCol, int& beginHoverCol, int& endHoverCol);
    void hoverLeaveSlot();

private:
    void refreshLevelNumbers();
    double readPrice(const QString& text) const;

    CCorvuProgressBar* m_orderRatio = nullptr;
    CCommonTableView* m_tableViewLevelQuot = nullptr;
    int m_levelCount = 5;
    CLevelQuoteViewAModel* m_model = nullptr;
    QuotationDisplayData m_record;
};
