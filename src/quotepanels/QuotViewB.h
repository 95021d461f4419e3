/*
 * Declares a quote panel widget that its owner drives through the QuotViewBase interface:
 * quotation records, ticker rows, symbol changes and clearing arrive as virtual calls. The ticker
 * state sits in m_ticker, and the accessors for model, arrow delegate, rows and visible row count
 * just forward to it. The theme and quote-colour slots take setting changes apart from the data
 * path.
 */
#pragma once
// Quote panel B: ticker and compact level table on the left; price line,
// daily mini table and broker lists on the right.
#include <QMap>
#include <QWidget>
#include <memory>

#include "BaseConfig.h"
#include "QuotPanelParts.h"
#include "QuotViewBase.h"

class BrokerViewB;
class CArrowCellDelegate;
class CCommonTableView;
class CTickerDataModel;
class CTickerWidget;
class LevelQuoteViewB;
class QTableWidget;

// QWidget has to stay the first base, because moc expects the QObject-derived class at the front
// of the list.
class QuotViewB : public QWidget, public QuotViewBase
{
    Q_OBJECT
public:
    explicit QuotViewB(QWidget* parent = nullptr);
    ~QuotViewB() override;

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

    BrokerViewB* brokerView() const { return m_brokerView; }
    LevelQuoteViewB* levelView() const { return m_levelView; }
    CTickerDataModel* tickerModel() const { return m_ticker.model(); }
    CArrowCellDelegate* arrowDelegate() const { return m_ticker.arrows(); }
    CTickerWidget* tickerWidget() const;
    CCommonTableView* tickerTable() const;
    QTableWidget* dailyTable() const;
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

    // Ui is only declared in this class, so the destructor must be defined where Ui is complete;
    // otherwise unique_ptr cannot delete it.
    std::unique_ptr<Ui> ui;
    BrokerViewB* m_brokerView = nullptr;
    LevelQuoteViewB* m_levelView = nullptr;
    QString m_lastSymbol;
    quotpanel::OnePageTicker m_ticker;
    PriceLineStyle m_style;
};
