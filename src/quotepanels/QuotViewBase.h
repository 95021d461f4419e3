#pragma once
// The interface the quote mini view holds its quote panel by, and the
// price-line styling every panel shares.
#include <QColor>
#include <QMap>
#include <QString>

#include "QuoteDisplayRecords.h"

class QLabel;
class QWidget;

class QuotViewBase
{
public:
    virtual ~QuotViewBase() = 0;
    virtual void setQuotationData(const QuotationDisplayData& record) = 0;
    virtual void setTradeTickerData(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows) = 0;
    virtual bool clearData() = 0;
    virtual bool closeView() = 0;
    virtual int getViewWidth() = 0;
    virtual int getViewHeight() = 0;
    virtual QString getViewMode() = 0;
    virtual void refreshTranslation() = 0;
    virtual void setCellText(int row, int column, QString text);
    virtual void setSymbol(const QString& symbol) = 0;
    virtual QWidget* getInnerWidget();

    // Panels A, B, C and F are this tall.
    static constexpr int kViewHeight = 395;

    // Test-only: style sheets and the arrow's re-polish on every record, as
    // a plain implementation would do it (benchmark baseline).
    static void setRestyleEveryRecord(bool on);
    static bool restyleEveryRecord();

protected:
    // The shared close: the panel deletes itself on close.
    static bool closePanel(QWidget* panel);
};

// "greenUpRedDown" when the user's rise colour is green (setting 11), else
// "redUpGreenDown".
QString quoteColorProperty();

// The price line's colour sheet, "color:rgb(r, g, b);".
QString priceColorStyleSheet(const QColor& color);

// Style sheets and the arrow's properties of one panel's price line. A sheet
// is set only when its text changes and the arrow is re-polished only when
// "price" or "quotecolor" changed since its last polish: both re-resolve the
// whole style of the widget, which costs far more than the record itself.
class PriceLineStyle
{
public:
    // Sets the sheet only when it differs from the label's own.
    static void setColorSheet(QLabel* label, const QString& sheet);
    // Colours the price, change and change-rate labels in the record's last
    // colour and fills them; returns the sheet for further labels of the line.
    QString setPriceTexts(QLabel* price, QLabel* change, QLabel* changeRate, const QuotationDisplayData& record);
    static void clearPriceTexts(QLabel* price, QLabel* change, QLabel* changeRate);
    void setQuoteColor(QLabel* arrow);
    void setDirection(QLabel* arrow, const QString& direction);
    int polishCount() const { return m_polishes; }

private:
    QString m_polishedPrice;
    QString m_polishedColor;
    bool m_polished = false;
    int m_polishes = 0;
};

// The ticker rows of a one-page ticker table: the newest trade (key 0) on the
// bottom line, older ones upward, at most visibleRows of them. A key missing
// below the newest key that still fits leaves its line empty; the trades
// around it still show.
QMap<int, Quotation::TradeTickerItem> tickerRowsBottomUp(const QMap<int, Quotation::TradeTickerItem>& rows,
                                                         int visibleRows, int tableRows);
