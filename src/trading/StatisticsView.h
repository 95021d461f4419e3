#pragma once
// The symbol header of the right-hand quote column: symbol, name, price
// line with its arrow, and the daily table of the record's security type.
// For now a stand-in that shows those parts plainly and records every call
// the column makes, until the trading workspace lands.
#include <QStringList>

#include "TradeColumnHooks.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class CDailyTableBase;

class CStatisticsView : public CStatisticsViewBase
{
    Q_OBJECT
public:
    explicit CStatisticsView(QWidget* parent = nullptr);
    ~CStatisticsView() override;

    void setSymbol(const QString& symbol) override;
    void updateQuotation(const QuotationDisplayData& record) override;
    void clearData() override;
    void setDetailBtnVisible(bool visible) override;
    void closeContractDialog() override;

    // Every call in order: "setSymbol HSIZ6", "updateQuotation HSIZ6",
    // "clearData", "setDetailBtnVisible 1", "closeContractDialog".
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    int polishCount() const { return m_polishes; }
    int styleSheetCount() const { return m_sheets; }
    // For tests and the benchmark's baseline: style sheets and the arrow's
    // re-polish on every record, as a plain header would do it.
    void setRestyleEveryRecord(bool on) { m_restyleEveryRecord = on; }
    QLabel* priceLabel() const { return m_labelNowPrice; }
    QLabel* arrowLabel() const { return m_arrowLabel; }
    QLabel* nameLabel() const { return m_labelName; }
    QPushButton* detailButton() const { return m_detailBtn; }
    CDailyTableBase* dailyTable() const { return m_dailyTable; }

    // The column's creator; the process entry calls this at start.
    static void registerCreator();

private:
    void showDailyTable(int securityType);
    void setSheet(QLabel* label, const QColor& colour);
    void setArrow(const QString& direction);

    QStringList m_calls;
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_labelSymbol = nullptr;
    QLabel* m_labelName = nullptr;
    QLabel* m_labelNowPrice = nullptr;
    QLabel* m_labelChange = nullptr;
    QLabel* m_labelChangeRate = nullptr;
    QLabel* m_arrowLabel = nullptr;
    QPushButton* m_detailBtn = nullptr;
    QPushButton* m_starBtn = nullptr;
    CDailyTableBase* m_dailyTable = nullptr;
    int m_dailyType = -1;
    QString m_polishedPrice;
    QString m_polishedColour;
    bool m_polished = false;
    int m_polishes = 0;
    int m_sheets = 0;
    bool m_restyleEveryRecord = false;
};
