/*
 * Declares a panel that is both a QWidget and an implementation of QuotViewBase, so code that
 * feeds it records, trades and symbols can work through the base alone. It keeps pointers to its
 * child views and passes data on to them. The other widget pointers sit in a struct completed only
 * in the .cpp, so the destructor and tickerWidget cannot be inline.
 */
#pragma once
// Quote panel F: price line above the daily statistics table of the
// symbol's type on the left; ticker (two-half trade table) and five-level
// book on the right.
#include <QMap>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "BaseConfig.h"
#include "QuotPanelParts.h"
#include "QuotViewBase.h"

class CDailyTableBase;
class CTickerWidget;
class LevelQuoteViewA;
class LevelQuoteViewD;

class QuotFutureView : public QWidget, public QuotViewBase
{
    Q_OBJECT
public:
    explicit QuotFutureView(QWidget* parent = nullptr);
    ~QuotFutureView() override;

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

    LevelQuoteViewA* levelView() const { return m_levelView; }
    LevelQuoteViewD* tradeQuoteView() const { return m_tradeQuoteView; }
    // Ask again after each setQuotationData: a record of another security type deletes this table
    // and makes a new one.
    CDailyTableBase* dailyTable() const { return m_daily.table(); }
    int dailyTableType() const { return m_daily.type(); }
    CTickerWidget* tickerWidget() const;

signals:
    void PriceClickedSignal(QVariant msg);

public slots:
    void onLevelQuotViewPriceClicked(QVariant msg);
    void onQuoteColorChange();

private:
    struct Ui;
    void retranslateUi();
    void applyStyleNames();
    void updatePriceLabels(const QuotationDisplayData& record);

    std::unique_ptr<Ui> ui;
    LevelQuoteViewA* m_levelView = nullptr;
    LevelQuoteViewD* m_tradeQuoteView = nullptr;
    // Symbol of the last record. Only setQuotationData writes it, and setTradeTickerData drops
    // trades while it is empty or "--".
    QString m_lastSymbol;
    quotpanel::SingleColumnDailyTable m_daily;
    PriceLineStyle m_style;
};
