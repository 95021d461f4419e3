/*
 * Supplies the defaults of the quote panel interface, the price-line styling the panels share and
 * the mapping of trades to table lines. For a record a panel calls setPriceTexts and then
 * setDirection; both compare with what is already applied and skip Qt's costly restyling when
 * nothing changed. One process-wide flag switches these comparisons off.
 */
#include "QuotViewBase.h"

#include "LoginDataManager.h"
#include "WidgetHelpers.h"

#include <QLabel>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {
bool g_restyleEveryRecord = false;
}

// A pure virtual destructor still needs this body, since the destructor of each derived panel
// calls it.
QuotViewBase::~QuotViewBase() = default;

void QuotViewBase::setCellText(int, int, QString) {}

QWidget* QuotViewBase::getInnerWidget()
{
    return nullptr;
}

void QuotViewBase::setRestyleEveryRecord(bool on)
{
    g_restyleEveryRecord = on;
}

bool QuotViewBase::restyleEveryRecord()
{
    return g_restyleEveryRecord;
}

bool QuotViewBase::closePanel(QWidget* panel)
{
    // The result of close() is dropped, so callers get true even when the close event was ignored.
    panel->close();
    return true;
}

QString quoteColorProperty()
{
    return CLoginDataManager::instance()->getViewParam(11) != 0 ? QStringLiteral("greenUpRedDown")
                                                                 : QStringLiteral("redUpGreenDown");
}

QString priceColorStyleSheet(const QColor& color)
{
    // Qt's style-sheet parser rejects rgba() with three components, which
    // would leave the labels uncoloured: three components go in rgb().
    return QStringLiteral("color:rgb(%1, %2, %3);").arg(color.red()).arg(color.green()).arg(color.blue());
}

void PriceLineStyle::setColorSheet(QLabel* label, const QString& sheet)
{
    if (QuotViewBase::restyleEveryRecord() || label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

QString PriceLineStyle::setPriceTexts(QLabel* price, QLabel* change, QLabel* changeRate,
                                      const QuotationDisplayData& record)
{
    const QString sheet = priceColorStyleSheet(record.lastColor);
    for (QLabel* l : {price, changeRate, change})
        setColorSheet(l, sheet);
    price->setText(record.lastPrice);
    change->setText(record.change);
    changeRate->setText(record.changeRate);
    return sheet;
}

void PriceLineStyle::clearPriceTexts(QLabel* price, QLabel* change, QLabel* changeRate)
{
    for (QLabel* l : {price, change, changeRate})
        l->clear();
}

void PriceLineStyle::setQuoteColor(QLabel* arrow)
{
    // Only the property is stored; the arrow takes the new look at the next setDirection, which
    // reads it back and sees the difference.
    arrow->setProperty("quotecolor", quoteColorProperty());
}

void PriceLineStyle::setDirection(QLabel* arrow, const QString& direction)
{
    arrow->setProperty("price", direction);
    const QString color = arrow->property("quotecolor").toString();
    // m_polished forces the first polish, even when direction and colour are both still empty
    // strings like the cached ones.
    if (!QuotViewBase::restyleEveryRecord() && m_polished && m_polishedPrice == direction && m_polishedColor == color)
        return;
    m_polished = true;
    m_polishedPrice = direction;
    m_polishedColor = color;
    ++m_polishes;
    repolishWidget(arrow);
}

QMap<int, Quotation::TradeTickerItem> tickerRowsBottomUp(const QMap<int, Quotation::TradeTickerItem>& rows,
                                                         int visibleRows, int tableRows)
{
    QMap<int, Quotation::TradeTickerItem> shown;
    if (rows.isEmpty() || visibleRows <= 0)
        return shown;
    const int newestLast = rows.lastKey();
    for (int k = 0; k < visibleRows && k <= newestLast; ++k) {
        const int line = tableRows - 1 - k;
        if (line < 0)
            break;
        shown.insert(line, rows.value(k));
    }
    return shown;
}
