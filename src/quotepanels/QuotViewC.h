/*
 * Declares a quote panel that an owner feeds through QuotViewBase. Each quotation record goes to
 * the price line, the daily table and the level table, while ticker rows take their own path into
 * m_ticker. Both paths meet in m_lastSymbol, which the records set and which is passed along with
 * the ticker rows.
 */
#pragma once
// Quote panel C: price line above the daily statistics table of the
// symbol's type on the left; ticker and compact level table on the right.
#include <QMap>
#include <QWidget>
#include <memory>

#include "BaseConfig.h"
#include "QuotPanelParts.h"
#include "QuotViewBase.h"

class CArrowCellDelegate;
class CCommonTableView;
class CDailyTableBase;
class CTickerDataModel;
class CTickerWidget;
class LevelQuoteViewB;

class QuotViewC : public QWidget, public QuotViewBase
{
    Q_OBJECT
public:
    explicit QuotViewC(QWidget* parent = nullptr);
    ~QuotViewC() override;

    void setQuotationData(const QuotationDisplayData& record) override;
    void setTradeTickerData(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows) override;
    bool clearData() override;
    bool closeView() override;
    int getViewWidth() override;
    int getViewHeight() override;
    QString getViewMode() override;
    void refreshTranslation() override;
    void setSymbol(const QString& symbol) override;
    QWidget* getInnerWidget() override;

    CTickerDataModel* tickerModel() const { return m_ticker.model(); }
    CArrowCellDelegate* arrowDelegate() const { return m_ticker.arrows(); }
    CDailyTableBase* dailyTable() const { return m_daily.table(); }
    int dailyTableType() const { return m_daily.type(); }
    // These three read through Ui, which is incomplete in this header, so they cannot be inline
    // like the accessors above.
    LevelQuoteViewB* levelView() const;
    CTickerWidget* tickerWidget() const;
    CCommonTableView* tickerTable() const;
    const QMap<int, Quotation::TradeTickerItem>& tickerRows() const { return m_ticker.rows(); }
    int visibleRows() const { return m_ticker.visibleRows(); }

public slots:
    void on_themeChanged(BaseConfig::ThemesType themesType);
    void onQuoteColorChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Ui;
    void retranslateUi();
    void initTickerTable();
    void updatePriceLabels(const QuotationDisplayData& record);

    std::unique_ptr<Ui> ui;
    quotpanel::OnePageTicker m_ticker;
    // Symbol of the last quotation record, not of the last setSymbol call; empty until a record
    // with a symbol arrives.
    QString m_lastSymbol;
    quotpanel::SingleColumnDailyTable m_daily;
    PriceLineStyle m_style;
};
