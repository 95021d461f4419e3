#pragma once
// Pieces the quote panels build alike: the daily mini table, the one-page
// ticker table and plain-text labels.
#include <QColor>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "QuoteDisplayRecords.h"

class QFont;
class QLabel;
class QTableWidget;
class QWidget;
class CArrowCellDelegate;
class CDailyTableBase;
class CCommonTableView;
class CTickerDataModel;

namespace quotpanel {

// A label that shows server texts as typed.
QLabel* plainLabel(QWidget* parent, const char* objectName);

// The 2 x 6 daily mini table: six label cells (even columns) in the order
// (0,0) (0,2) (0,4) (1,0) (1,2) (1,4), value cells (odd columns) empty and
// bold; nothing selectable or enabled.
void setupDailyMiniTable(QTableWidget* table, const QStringList& labels);
void setDailyMiniLabels(QTableWidget* table, const QStringList& labels);
// Label cells in theme colour role 4, value cells "#484646" on the light
// theme, else white.
void recolorDailyMiniTable(QTableWidget* table, int theme);
// Sets a value cell's text (and colour when valid) only when it changed.
void setDailyCell(QTableWidget* table, int row, int column, const QString& text, const QColor& color = QColor());
void clearDailyValues(QTableWidget* table);
// Fills the value cells from a record. A panel that names the turnover cell
// "Amount" passes that label: a futures record, having no turnover, then
// blanks both the label and the value.
void setDailyMiniValues(QTableWidget* table, const QuotationDisplayData& record,
                        const QString& amountLabel = QString());
// The volume with K/M/B and two decimals; a text that is no integer ("--"
// before the first trade) stays as it is rather than reading 0.
QString volumeText(const QString& volume);

// The one-page ticker table of panels A, B and C.
struct TickerTableSpec
{
    int priceColumnWidth = 65;
    int iconHeight = 25;
    bool hideHorizontalScrollBar = true;
};
void setupTickerTable(const QWidget* panel, CCommonTableView* table, CTickerDataModel* model, CArrowCellDelegate* arrows,
                      int visibleRows, const TickerTableSpec& spec);
// The one-page ticker of panels A, B and C: its model (owned by the panel),
// its parentless arrow column and the trades shown, newest at the bottom.
class OnePageTicker
{
public:
    OnePageTicker();
    OnePageTicker(const OnePageTicker&) = delete;
    OnePageTicker& operator=(const OnePageTicker&) = delete;
    // Takes the arrow column off the table before deleting it.
    ~OnePageTicker();

    void setup(QWidget* panel, CCommonTableView* table, const TickerTableSpec& spec);
    // Keeps the rows; they reach the table only once the panel shows a
    // record of a real symbol (not empty, not "--").
    void setRows(const QMap<int, Quotation::TradeTickerItem>& rows, const QString& shownSymbol);
    void setVisibleRows(int n);
    void clear();
    void setSymbol(const QString& symbol);

    CTickerDataModel* model() const { return m_model; }
    CArrowCellDelegate* arrows() const { return m_arrows.get(); }
    const QMap<int, Quotation::TradeTickerItem>& rows() const { return m_rows; }
    int visibleRows() const { return m_visibleRows; }

private:
    QPointer<CCommonTableView> m_table;
    CTickerDataModel* m_model = nullptr;
    std::unique_ptr<CArrowCellDelegate> m_arrows;
    QMap<int, Quotation::TradeTickerItem> m_rows;
    int m_visibleRows = 0;
};

// The daily table of panels C and F for a security type, its fixed height
// in the single-column layout.
int singleColumnDailyHeight(int securityType);

// The daily statistics table of panels C and F: the table of the shown
// security type, alone in one column of its host widget. A record of
// another type replaces the table.
class SingleColumnDailyTable
{
public:
    SingleColumnDailyTable() = default;
    SingleColumnDailyTable(const SingleColumnDailyTable&) = delete;
    SingleColumnDailyTable& operator=(const SingleColumnDailyTable&) = delete;
    ~SingleColumnDailyTable();

    // Lays the host out for the table and puts in the one of type 0.
    void attach(QWidget* host);
    void setData(const QuotationDisplayData& record);
    void clearData();
    CDailyTableBase* table() const { return m_table; }
    int type() const { return m_type; }

private:
    void create(int securityType);

    QWidget* m_host = nullptr;
    CDailyTableBase* m_table = nullptr;
    int m_type = 0;
};

// Column 0 fits "00:00:00 U", column 1 the sample price and one digit more.
int tickerTimeWidth(const QWidget* panel);
int tickerPriceWidth(const QWidget* panel, const QString& samplePrice);

} // namespace quotpanel
