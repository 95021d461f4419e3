#pragma once
// The trade-quote table: the latest trades in two side-by-side halves of n
// rows, each row time, price, volume and a side arrow. The newest trade is
// the bottom row of the left half; both halves fill upwards.
#include <QMap>
#include <QWidget>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"

class CArrowCellDelegate;
class CCommonTableView;
class CTickerDataModel;

class LevelQuoteViewD : public QWidget
{
    Q_OBJECT
public:
    explicit LevelQuoteViewD(QWidget* parent = nullptr, int rowCount = 10);
    ~LevelQuoteViewD() override;

    bool clearData();
    void setSymbol(const QString& symbol);
    void setQuotationData(const QuotationDisplayData& record, int securityType, const QString& samplePrice);
    // rows: the ticker answer as the callback carries it; the i-th key in
    // ascending order is the i-th newest trade (key 0 the newest).
    void updateTradeTicker(const QString& viewId, int count, const QMap<int, Quotation::TradeTickerItem>& rows);

    int rowCount() const { return m_rowCount; }
    CCommonTableView* tableView() const { return m_tableWidgetTradeQuot; }
    CTickerDataModel* model() const { return m_model; }
    CArrowCellDelegate* leftArrows() const { return m_leftArrows; }
    CArrowCellDelegate* rightArrows() const { return m_rightArrows; }

public slots:
    void on_themeChanged(BaseConfig::ThemesType themesType);
    void hoverRepaintColSlot(int nowHoverCol, int& beginHoverCol, int& endHoverCol);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CCommonTableView* m_tableWidgetTradeQuot = nullptr;
    int m_rowCount = 10;
    QMap<int, Quotation::TradeTickerItem> m_leftRows;
    QMap<int, Quotation::TradeTickerItem> m_rightRows;
    CTickerDataModel* m_model = nullptr;
    CArrowCellDelegate* m_leftArrows = nullptr;
    CArrowCellDelegate* m_rightArrows = nullptr;
    QString m_symbol;
};
