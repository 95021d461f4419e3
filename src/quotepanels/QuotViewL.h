/*
 * Declares a single-column quote panel that is both a widget and an implementation of the
 * QuotViewBase interface. Quotes and ticker rows are pushed in through the overridden setters, and
 * a clicked price can leave through a signal carrying a QVariant. The child widgets sit behind a
 * private Ui struct and are reached from outside through accessors. Alongside them the panel keeps
 * the values that choose between the 1, 5 and 10-level displays.
 */
#pragma once
// Quote panel L: one column with the price line, a compact daily table that
// expands into the full one, the trade ticker and a 1/5/10-level book.
#include <QMap>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "BaseConfig.h"
#include "QuotViewBase.h"

class CDailyTableBase;
class CTickerWidget;
class LevelQuoteViewA;
class LevelQuoteViewD;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// QWidget has to stay the first base: moc needs the QObject-derived class at the head of the list.
class QuotViewL : public QWidget, public QuotViewBase
{
    Q_OBJECT
public:
    explicit QuotViewL(QWidget* parent = nullptr);
    // Defined out of line because deleting ui needs the complete Ui type, which this header only
    // declares.
    ~QuotViewL() override;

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

    // Null until the implementation assigns it, as are the next two pointers, so check before use.
    LevelQuoteViewA* levelView() const { return m_levelView; }
    LevelQuoteViewD* tradeQuoteView() const { return m_tradeQuoteView; }
    CDailyTableBase* dailyTable() const { return m_dailyTable; }
    int dailyTableType() const { return m_dailyTableType; }
    int levelCount() const { return m_levelCount; }
    bool oneLevelForced() const { return m_oneLevelForced; }
    QString currentSymbol() const { return m_currentSymbol; }
    bool isDailyExpanded() const;
    CTickerWidget* tickerWidget() const;
    QTableWidget* compactTable() const;
    QPushButton* moreButton() const;
    QPushButton* expandButton() const;
    QWidget* levelArea() const;

signals:
    void PriceClickedSignal(QVariant msg);

public slots:
    // Has the same signature as PriceClickedSignal, so the value can be passed on without
    // conversion.
    void onLevelQuotViewPriceClicked(QVariant msg);
    void onQuoteColorChange();
    void onMoreButtonClicked();
    void OnBtnFiveGearClicked();
    void OnBtnTenGearClicked();
    void OnBtnOneGearClicked();
    void on_themeChanged(BaseConfig::ThemesType themesType);
    void onClickedExpandSlot();

private:
    struct Ui;
    void retranslateUi();
    void applyStyleNames();
    void initDailyMiniTable();
    void createDailyTable(int securityType);
    void fillDailyMiniTable(const QuotationDisplayData& record);
    void updatePriceLabels(const QuotationDisplayData& record);
    void chooseLevelDisplay(const QuotationDisplayData& record);
    void applyLevelRow(int count, int areaHeight);
    void setDailyExpanded(bool expand);

    std::unique_ptr<Ui> ui;
    LevelQuoteViewA* m_levelView = nullptr;
    LevelQuoteViewD* m_tradeQuoteView = nullptr;
    CDailyTableBase* m_dailyTable = nullptr;
    int m_dailyTableType = 0;
    int m_levelCount = 5;
    // Starts out empty, whereas m_lastSymbol starts as "--"; a test for "no symbol yet" differs
    // between the two.
    QString m_currentSymbol;
    // What picks the level display, as of the last record (a blank record's
    // values to start with).
    QString m_lastSymbol = QStringLiteral("--");
    QString m_lastExchange = QStringLiteral("--");
    int m_lastSecurityType = 0;
    bool m_oneLevelForced = false;
    QString m_levelText;
    PriceLineStyle m_style;
};

// The full daily table's fixed height in panel L's grid layout.
int gridDailyHeight(int securityType);
