#pragma once
// The option T-quote table: series, month and "Show Counts" boxes, the
// underlying's quote on one line and the option rows (call, strike, put) in
// a plain table. It reports the user's choices; the page that hosts it asks
// for the data.
#include "QuotOptionViewHook.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class QuotOptionView : public QuotOptionViewBase
{
    Q_OBJECT
public:
    explicit QuotOptionView(QWidget* parent = nullptr);
    ~QuotOptionView() override;

    QString currentSeries() override;
    void getVisibleRowRange(int& firstRow, int& rowCount) const override;
    void getViewParam(QJsonObject& json) const override;
    void setViewParam(const QJsonObject& json) override;
    void hideRefreshButton() override;
    void retranslate() override;
    void setSeriesList(const QStringList& series) override;
    void setMonthList(const QStringList& months) override;
    void updateOptionRows(const QMap<int, OptionQuotRow>& rows) override;
    void updateUnderlyingQuote(const OptionBaseQuotItem& quote) override;

    // The option page's creator; the process entry calls this at start.
    static void registerCreator();

    // The month symbol last reported (empty: none) and the strike count.
    QString currentSymbol() const { return m_symbol; }
    int strikes() const;
    QComboBox* seriesBox() const { return m_series; }
    QComboBox* monthBox() const { return m_month; }
    QComboBox* countsBox() const { return m_counts; }
    QLabel* underlyingLine() const { return m_underlying; }
    QTableView* table() const { return m_table; }
    QPushButton* refreshButton() const { return m_refresh; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void onSeriesActivated(int index);
    void onMonthActivated(int index);
    void onCountsActivated(int index);
    void onCellClicked(const QModelIndex& index, bool doubleClick);
    void reportMonth(int index);
    QString symbolOfMonth(int index) const;
    void setCounts(int strikes);

    QLabel* m_seriesLabel = nullptr;
    QComboBox* m_series = nullptr;
    QLabel* m_monthLabel = nullptr;
    QComboBox* m_month = nullptr;
    QLabel* m_countsLabel = nullptr;
    QComboBox* m_counts = nullptr;
    QPushButton* m_refresh = nullptr;
    QLabel* m_underlying = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QString m_currentSeries;
    QString m_pendingSeries; // restored before the series list arrived
    QString m_symbol;
};
