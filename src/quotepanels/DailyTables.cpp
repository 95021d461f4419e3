/*
 * Shows a security's daily figures as a table of label and value cells, with one cell list per
 * kind of security. The data arrives as a map from numeric keys to values; a cell's spec names the
 * key of its text and, where it has one, the key of its colour. CDailyTableSpecBase builds the
 * cells from the specs in order, so spec i belongs to cell i throughout. setData stores the map
 * and refreshes the cells, and a language change renews the labels alone. createDailyTableForType
 * picks the table for a security type.
 */
#include "DailyTables.h"

#include "LoginDataManager.h"
#include "PlainTextTip.h"
#include "QuotViewBase.h"
#include "UiData.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

CDailyTableCellWidget::CDailyTableCellWidget(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CDailyTableCellWidget"));
    resize(206, 72);
    // Expands sideways, so the cells of a grid row share out the spare width between them.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(14);
    setWindowTitle(tr("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 5, 0);
    m_describeLabel = new QLabel(this);
    m_describeLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_describeLabel->setMinimumSize(0, 0);
    m_valueLabel = new QLabel(this);
    // The value takes the width that the description leaves over.
    m_valueLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Values come from the server: never read as markup.
    m_valueLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_describeLabel);
    layout->addWidget(m_valueLabel);
    m_describeLabel->setText(label);
    // A style sheet that styles the two labels separately has to select on these exact object
    // names.
    m_describeLabel->setObjectName(QStringLiteral("describeLabel"));
    m_valueLabel->setObjectName(QStringLiteral("valeLabel"));
}

void CDailyTableCellWidget::setLabelText(const QString& text)
{
    m_describeLabel->setText(text);
}

void CDailyTableCellWidget::setValueText(const QString& text)
{
    m_valueLabel->setText(text);
    // The tool tip repeats the value, so it can still be read in full when the cell is too narrow
    // for it.
    m_valueLabel->setToolTip(plainTextToolTip(text));
}

void CDailyTableCellWidget::setValueColor(const QColor& color)
{
    // Every polled record sets the colour again: a new sheet re-resolves the
    // label's style and lays its cell out anew, so an equal one is not set.
    PriceLineStyle::setColorSheet(m_valueLabel, priceColorStyleSheet(color));
    // Tells clearData that there is a colour to take back.
    m_colourSet = true;
}

void CDailyTableCellWidget::setValueAlignment(Qt::Alignment alignment)
{
    m_valueLabel->setAlignment(alignment);
}

void CDailyTableCellWidget::clearData()
{
    setValueText(QStringLiteral("--"));
    // A cell that was not coloured since the last clear keeps its current style, so clearing twice
    // costs no second restyle.
    if (!m_colourSet)
        return;
    // The theme is looked up at the time of clearing: navy text on the light theme, white on the
    // others.
    const QColor neutral(UiData::instance()->getThemesType() == BaseConfig::Themes_White ? QStringLiteral("#121C32")
                                                                                          : QStringLiteral("#FFFFFF"));
    PriceLineStyle::setColorSheet(m_valueLabel, priceColorStyleSheet(neutral));
    m_colourSet = false;
}

CDailyTableBase::CDailyTableBase(QWidget* parent)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    // Passing this as the context ends the connection when the table is destroyed. The lambda goes
    // through the virtual retranslateLabels, so the subclass decides what a language change
    // renews.
    connect(CLoginDataManager::instance(), &CLoginDataManager::updateLanguageSignal, this,
            [this] { retranslateLabels(); });
}

// Appends one cell per label; the position in the list is the cell number that the setters below
// use. It is meant to run once per table, since a second call would place new cells over the same
// grid positions.
void CDailyTableBase::createCells(const QStringList& labels, int layout)
{
    for (int i = 0; i < labels.size(); ++i) {
        auto* cell = new CDailyTableCellWidget(labels.at(i), this);
        m_cells.append(cell);
        if (layout == 0) {
            // Three cells to a row: cell 4 lands in row 1, column 1, cell 9 in row 3, column 0.
            m_grid->addWidget(cell, i / 3, i % 3);
        } else {
            // Any other layout stacks the cells in one column, with the values lined up at the
            // right edge.
            m_grid->addWidget(cell, i, 0);
            cell->setValueAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// The new map replaces the old one as a whole, yet a cell whose key is missing from it keeps the
// text and colour it already shows. Blanking the cells takes clearData.
void CDailyTableBase::setData(const QMap<int, QVariant>& values)
{
    m_values = values;
    refreshValues();
}

void CDailyTableBase::clearData()
{
    for (CDailyTableCellWidget* cell : qAsConst(m_cells))
        cell->clearData();
}

void CDailyTableBase::setCellText(int cell, int key)
{
    // A cell number outside the table is ignored, as is a key the map does not hold.
    if (cell < 0 || cell >= m_cells.size())
        return;
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return;
    QString text = it->toString();
    // Key 20 is the lot size in the lists below: "500" becomes "500 shares". The suffix is
    // translated in the QObject context, not in that of the table class.
    if (key == 20)
        text += QObject::tr(" shares");
    m_cells.at(cell)->setValueText(text);
    if (key == 10) {
        // The basis is a number of its own: "35.6" is a premium too.
        bool ok = false;
        // Parsed in the C locale, so the point is the decimal sign whatever the user's language.
        // It reads the raw value rather than the displayed text.
        const double basis = QLocale::c().toDouble(it->toString().trimmed(), &ok);
        // The cell's label follows the sign: "35.6" gives Premium, while "-12", "0" and text that
        // is not a number give Discount. The small threshold counts rounding residue around zero
        // as zero.
        m_cells.at(cell)->setLabelText(ok && basis > 1e-9 ? QObject::tr("Premium") : QObject::tr("Discount"));
    }
}

// Works like setCellText with a colour entry of the same map. The text and the colour are looked
// up under separate keys, so one can change without the other.
void CDailyTableBase::setCellColor(int cell, int key)
{
    if (cell < 0 || cell >= m_cells.size())
        return;
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return;
    const QColor color = it->value<QColor>();
    // An invalid colour would paint black on a dark theme: keep the last one.
    if (!color.isValid())
        return;
    m_cells.at(cell)->setValueColor(color);
}

void CDailyTableBase::setCellLabels(const QStringList& labels)
{
    // Stops at the shorter of the two lists: surplus labels are dropped, and cells without a new
    // label keep the old one.
    for (int i = 0; i < labels.size() && i < m_cells.size(); ++i)
        m_cells.at(i)->setLabelText(labels.at(i));
}

// Context and specs have to be in place before createCells, because translatedLabels reads both.
// The context pointer is stored as it is, so the string must outlive the table; the subclasses
// below pass literals.
CDailyTableSpecBase::CDailyTableSpecBase(QWidget* parent, const char* context, QVector<DailyCellSpec> specs,
                                         int layout)
    : CDailyTableBase(parent)
    , m_context(context)
    , m_specs(std::move(specs))
{
    createCells(translatedLabels(), layout);
}

QStringList CDailyTableSpecBase::translatedLabels() const
{
    QStringList labels;
    // The specs hold the untranslated source text, and the lookup happens on each call, so the
    // result follows the language in force at that moment. If the context differs from the one in
    // the QT_TRANSLATE_NOOP mark, no translation is found and the source text is shown.
    for (const DailyCellSpec& spec : m_specs)
        labels.append(QCoreApplication::translate(m_context, spec.label));
    return labels;
}

void CDailyTableSpecBase::refreshValues()
{
    // For the High cell in the lists below, the text comes from key 0 and the colour from key 44.
    for (int i = 0; i < m_specs.size(); ++i)
        setCellText(i, m_specs.at(i).key);
    for (int i = 0; i < m_specs.size(); ++i) {
        // A negative colour key marks a cell without a colour of its own; it is skipped, so its
        // style is left alone.
        if (m_specs.at(i).colourKey >= 0)
            setCellColor(i, m_specs.at(i).colourKey);
    }
}

void CDailyTableSpecBase::retranslateLabels()
{
    // Values and colours stay as they are, since they come from the data and not from the
    // translation.
    setCellLabels(translatedLabels());
}

namespace {

// The cell lists, left to right and top to bottom. The labels are marked
// for translation in each class's context.
QVector<DailyCellSpec> stockCells(int layout)
{
    // Each entry gives the label, the value key and, for some cells, the colour key. These 15
    // cells fill five rows of three. The order of the entries is the order on screen, so inserting
    // one shifts the cells after it.
    if (layout == 0)
        return {{QT_TRANSLATE_NOOP("CDailyTableWidget", "High"), 0, 44},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Open"), 1, 45},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Volume"), 4},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Low"), 2, 46},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "PreClose"), 3},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Turnover"), 5},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "AvgPrice"), 12, 48},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "P/B"), 19},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Volumn%"), 17},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Amplitude"), 14},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "TOR"), 13},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Bid/Ask%"), 16},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "52wk High"), 21},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "52wk Low"), 22},
                {QT_TRANSLATE_NOOP("CDailyTableWidget", "Lot Size"), 20}};
    // The single column shows nine cells and puts High and Low together, where the grid has Low
    // below High. The keys match the grid's, so the same data map serves both layouts.
    return {{QT_TRANSLATE_NOOP("CDailyTableWidget", "High"), 0, 44},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "Low"), 2, 46},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "Open"), 1, 45},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "PreClose"), 3},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "Volume"), 4},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "Turnover"), 5},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "Amplitude"), 14},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "AvgPrice"), 12, 48},
            {QT_TRANSLATE_NOOP("CDailyTableWidget", "Lot Size"), 20}};
}

QVector<DailyCellSpec> futureCells(int layout)
{
    // Ten cells make three full rows and one cell alone in the fourth. That last one uses key 10,
    // so setCellText switches its label between Premium and Discount, and the text given here is
    // just the starting label.
    if (layout == 0)
        return {{QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "High"), 0, 44},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Open"), 1, 45},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Volume"), 4},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Low"), 2, 46},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "PreClose"), 3},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "OpenInterest"), 7},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "LTD"), 8},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "PreSettle"), 6},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Increase"), 9},
                {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Discount"), 10, 47}};
    // Twelve cells in one column; Expiration Date and ContractSize appear in this layout but not
    // in the grid.
    return {{QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "High"), 0, 44},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Low"), 2, 46},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Open"), 1, 45},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "PreClose"), 3},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "PreSettle"), 6},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Volume"), 4},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "OpenInterest"), 7},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Increase"), 9},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Expiration Date"), 32},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "LTD"), 8},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "ContractSize"), 11},
            {QT_TRANSLATE_NOOP("CFutureDailyTableWidget", "Discount"), 10, 47}};
}

// Takes no layout: the same six cells form two rows of three in layout 0 and a single column
// otherwise.
QVector<DailyCellSpec> indexCells()
{
    return {{QT_TRANSLATE_NOOP("CIndexDailyTableWidget", "High"), 0, 44},
            {QT_TRANSLATE_NOOP("CIndexDailyTableWidget", "Open"), 1, 45},
            {QT_TRANSLATE_NOOP("CIndexDailyTableWidget", "Turnover"), 5},
            {QT_TRANSLATE_NOOP("CIndexDailyTableWidget", "Low"), 2, 46},
            {QT_TRANSLATE_NOOP("CIndexDailyTableWidget", "PreClose"), 3},
            {QT_TRANSLATE_NOOP("CIndexDailyTableWidget", "Amplitude"), 14}};
}

QVector<DailyCellSpec> warrantCells(int layout)
{
    // Twenty cells: six full rows and two cells in the seventh. Premium reads key 27 here, not key
    // 10, so its label stays fixed.
    if (layout == 0)
        return {{QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "High"), 0, 44},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Open"), 1, 45},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Volume"), 4},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Low"), 2, 46},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "PreClose"), 3},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Turnover"), 5},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Premium"), 27},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Strike"), 28},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "BEP"), 29},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Eff.Gearing"), 30},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Outstanding"), 31},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "LTD"), 8},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Gearing"), 33},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Outstanding%"), 34},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Exp.date"), 32},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Right%"), 35},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Delta"), 36},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "IV"), 37},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Lot Size"), 20},
                {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Sensitivity"), 38}};
    // A choice of 15 of the cells above, under the same keys; BEP, Outstanding, Gearing, Exp.date
    // and Sensitivity are left out.
    return {{QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "High"), 0, 44},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Low"), 2, 46},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Open"), 1, 45},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "PreClose"), 3},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Volume"), 4},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Turnover"), 5},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Strike"), 28},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Premium"), 27},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Eff.Gearing"), 30},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "IV"), 37},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Outstanding%"), 34},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Delta"), 36},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Right%"), 35},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "LTD"), 8},
            {QT_TRANSLATE_NOOP("CWarrantDailyQuotView", "Lot Size"), 20}};
}

QVector<DailyCellSpec> inlineWarrantCells(int layout)
{
    // Follows the warrant grid, but the third row holds the upper and lower limit (keys 42 and 43)
    // and the premium in place of Premium, Strike and BEP. Without a Sensitivity cell the count is
    // 19, so the last row has one cell.
    if (layout == 0)
        return {{QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "High"), 0, 44},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Open"), 1, 45},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Volume"), 4},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Low"), 2, 46},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "PreClose"), 3},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Turnover"), 5},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "UpperLimit"), 42},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "LowerLimit"), 43},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Premium"), 27},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Eff.Gearing"), 30},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Outstanding"), 31},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "LTD"), 8},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Gearing"), 33},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Outstanding%"), 34},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Exp.date"), 32},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Right%"), 35},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Delta"), 36},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "IV"), 37},
                {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Lot Size"), 20}};
    // Also 15 cells, as in the warrant column, with the two limits instead of Strike and
    // Eff.Gearing.
    return {{QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "High"), 0, 44},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Low"), 2, 46},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Open"), 1, 45},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "PreClose"), 3},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Volume"), 4},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Turnover"), 5},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "UpperLimit"), 42},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "LowerLimit"), 43},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Premium"), 27},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Outstanding%"), 34},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Delta"), 36},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "IV"), 37},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Right%"), 35},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "LTD"), 8},
            {QT_TRANSLATE_NOOP("CInlineWarrantDailyQuotView", "Lot Size"), 20}};
}

QVector<DailyCellSpec> bbcCells(int layout)
{
    // Twenty cells as for warrants. Key 33, labelled Gearing there, is called Leverage here, and
    // the places of Eff.Gearing, Delta and IV go to Moneyness, CallPrice and To CallPrice.
    if (layout == 0)
        return {{QT_TRANSLATE_NOOP("CBBCDailyQuotView", "High"), 0, 44},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Open"), 1, 45},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Volume"), 4},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Low"), 2, 46},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "PreClose"), 3},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Turnover"), 5},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Premium"), 27},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Strike"), 28},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "BEP"), 29},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Moneyness"), 39},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Outstanding"), 31},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "LTD"), 8},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Leverage"), 33},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Outstanding%"), 34},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Exp.date"), 32},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Right%"), 35},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "CallPrice"), 40},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "To CallPrice"), 41},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Lot Size"), 20},
                {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Sensitivity"), 38}};
    // Fourteen cells in one column; BEP, Moneyness and To CallPrice are among those shown in the
    // grid alone.
    return {{QT_TRANSLATE_NOOP("CBBCDailyQuotView", "High"), 0, 44},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Low"), 2, 46},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Open"), 1, 45},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "PreClose"), 3},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Volume"), 4},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Turnover"), 5},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Premium"), 27},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Strike"), 28},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "LTD"), 8},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Leverage"), 33},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Outstanding%"), 34},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Right%"), 35},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "CallPrice"), 40},
            {QT_TRANSLATE_NOOP("CBBCDailyQuotView", "Lot Size"), 20}};
}

} // namespace

// The layout goes to both the cell list and the base, and the two must agree: the first chooses
// which cells exist, the second how they are arranged. The context string has to equal the one
// used in the list's translation marks.
CDailyTableWidget::CDailyTableWidget(QWidget* parent, int layout)
    : CDailyTableSpecBase(parent, "CDailyTableWidget", stockCells(layout), layout)
    , m_mode(layout)
{
}

CFutureDailyTableWidget::CFutureDailyTableWidget(QWidget* parent, int layout)
    : CDailyTableSpecBase(parent, "CFutureDailyTableWidget", futureCells(layout), layout)
    , m_mode(layout)
{
}

CWarrantDailyQuotView::CWarrantDailyQuotView(QWidget* parent, int layout)
    : CDailyTableSpecBase(parent, "CWarrantDailyQuotView", warrantCells(layout), layout)
    , m_mode(layout)
{
}

CInlineWarrantDailyQuotView::CInlineWarrantDailyQuotView(QWidget* parent, int layout)
    : CDailyTableSpecBase(parent, "CInlineWarrantDailyQuotView", inlineWarrantCells(layout), layout)
    , m_mode(layout)
{
}

CBBCDailyQuotView::CBBCDailyQuotView(QWidget* parent, int layout)
    : CDailyTableSpecBase(parent, "CBBCDailyQuotView", bbcCells(layout), layout)
    , m_mode(layout)
{
}

// The cell list is the same for each layout, so the layout affects nothing but the arrangement.
CIndexDailyTableWidget::CIndexDailyTableWidget(QWidget* parent, int layout)
    : CDailyTableSpecBase(parent, "CIndexDailyTableWidget", indexCells(), layout)
{
}

// The new table belongs to the parent; with a null parent the caller has to delete it. The layout
// is passed through unchanged, so 0 gives the three-column grid for each type.
CDailyTableBase* createDailyTableForType(int securityType, QWidget* parent, int layout)
{
    switch (securityType) {
    // Types 2 and 3 share the futures table.
    case 2:
    case 3:
        return new CFutureDailyTableWidget(parent, layout);
    case 4:
        return new CWarrantDailyQuotView(parent, layout);
    case 8:
        return new CInlineWarrantDailyQuotView(parent, layout);
    case 9:
        return new CBBCDailyQuotView(parent, layout);
    case 10:
        return new CIndexDailyTableWidget(parent, layout);
    // A type without a case of its own gets the stock table, so the result is a usable table for
    // unknown numbers too.
    default:
        return new CDailyTableWidget(parent, layout);
    }
}
