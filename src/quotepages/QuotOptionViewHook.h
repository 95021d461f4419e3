#pragma once
// The option T-quote table lives in a higher library (infoviews). The option
// page only knows this base and a creator that the process entry registers
// at start-up; a static library cannot register itself reliably.
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "QuoteDisplayRecords.h"

class QuotOptionViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit QuotOptionViewBase(QWidget* parent = nullptr);
    ~QuotOptionViewBase() override;

    // Stores and returns the series box's current text.
    virtual QString currentSeries() = 0;
    // The option table's first visible row and the rows in view.
    virtual void getVisibleRowRange(int& firstRow, int& rowCount) const = 0;
    virtual void getViewParam(QJsonObject& json) const = 0;
    // An empty object is ignored.
    virtual void setViewParam(const QJsonObject& json) = 0;
    virtual void hideRefreshButton() = 0;
    virtual void retranslate() = 0;
    // Fills the series box, only while it is empty.
    virtual void setSeriesList(const QStringList& series) = 0;
    // Refills the month box, selects the first month and reports it.
    virtual void setMonthList(const QStringList& months) = 0;
    virtual void updateOptionRows(const QMap<int, OptionQuotRow>& rows) = 0;
    virtual void updateUnderlyingQuote(const OptionBaseQuotItem& quote) = 0;

signals:
    void optionDefaultSymbolSignal(const QString& symbol);
    void optionSeriesChangeSignal(const QString& series);
    void optionDataChangeSignal(const QString& symbol, int strikes);
    void optionSelectSymbolSignal(const QString& symbol);
    void quoteSelectSymbolSignal(const QString& symbol);
};

// parent -> a new option table.
using QuotOptionViewCreator = std::function<QuotOptionViewBase*(QWidget* parent)>;

// Registers the creator (an empty function unregisters).
void setQuotOptionViewCreator(QuotOptionViewCreator creator);
QuotOptionViewCreator quotOptionViewCreator();
