/*
 * Declares a widget that shows one symbol's quotes and is driven through the QuotViewBase
 * interface. Callers push in records, ticker rows and symbols, and price clicks come back out as
 * PriceClickedSignal. The widgets sit behind a forward-declared Ui struct, so code including this
 * header does not depend on the layout.
 */
#pragma once
// Quote panel A: price line, daily mini table, ticker, level quotes and,
// except for futures, the broker queues.
#include <QMap>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "BaseConfig.h"
#include "QuotPanelParts.h"
#include "QuotViewBase.h"

class BrokerViewA;
class CArrowCellDelegate;
class CCommonTableView;
class CTickerDataModel;
class CTickerWidget;
class LevelQuoteViewA;
class QLabel;
class QTableWidget;

class QuotView : public QWidget, public QuotViewBase
{
    Q_OBJECT
public:
    explicit QuotView(QWidget* parent = nullptr);
    ~QuotView() override;

    void setQuotationData(const QuotationDisplayData& record) override;
    void setTradeTickerData(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows) override;
    bool clearData() override;
    bool closeView() override;
    int getViewWidth() override;
    int getViewHeight() override;
    QString getViewMode() override;
    void refreshTranslation() override;
    void setCellText(int row, int column, QString text) override;
    void setSymbol(const QString& symbol) override;
    QWidget* getInnerWidget() override;

    // The accessors hand out pointers and references to parts of the panel. Callers must not
    // delete them or keep them beyond the panel's lifetime.
    BrokerViewA* brokerView() const { return m_brokerView; }
    LevelQuoteViewA* levelView() const { return m_levelView; }
    CTickerDataModel* tickerModel() const { return m_ticker.model(); }
    CArrowCellDelegate* arrowDelegate() const { return m_ticker.arrows(); }
    // These three read Ui, which is incomplete in this header, so their bodies are in the source
    // file.
    CTickerWidget* tickerWidget() const;
    CCommonTableView* tickerTable() const;
    QTableWidget* dailyTable() const;
    const QMap<int, Quotation::TradeTickerItem>& tickerRows() const { return m_ticker.rows(); }
    int visibleRows() const { return m_ticker.visibleRows(); }
    const PriceLineStyle& priceLineStyle() const { return m_style; }

signals:
    void PriceClickedSignal(QVariant msg);

public slots:
    void onLevelQuotViewPriceClicked(QVariant msg);
    void on_themeChanged(BaseConfig::ThemesType themesType);
    void onQuoteColorChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Ui;
    void retranslateUi();
    void applySymbolLayout(const QString& symbol, int securityType, const QString& lastPrice);
    void updatePriceLabels(const QuotationDisplayData& record);

    std::unique_ptr<Ui> ui;
    // Both views are created in the constructor and belong to the Qt parent chain, so they are not
    // deleted by hand.
    BrokerViewA* m_brokerView = nullptr;
    LevelQuoteViewA* m_levelView = nullptr;
    // Symbol of the last record that went through applySymbolLayout; empty until the first one.
    QString m_lastSymbol;
    quotpanel::OnePageTicker m_ticker;
    PriceLineStyle m_style;
};
