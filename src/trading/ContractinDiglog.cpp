/*
 * Shows one contract's facts by wrapping the shared CContractInfo table in a dialog with fixed
 * columns. The constructor fills the caption map and hands the table a provider that reads it;
 * updateContractInfo then lets the table fill itself, corrects the rows this dialog treats
 * differently and sets the height to match. Language, theme and activation changes are passed on
 * to the captions, the table and a style property.
 */
#include "ContractinDiglog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "ContractInfo.h"
#include "UiData.h"
#include "WidgetHelpers.h"

namespace {

// Indexed by row, so the order must follow the row numbers of CContractInfo. The macro only marks
// the texts for translation; initRowLabels looks them up at run time, which lets a language change
// renew them.
const char* const kRowLabels[CContractInfo::RowCount] = {
    QT_TRANSLATE_NOOP("CContractinDiglog", "Name"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Symbol"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Underlying"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Exchange"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "First Trading Day"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "LTD"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "First Delivery Day"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Last Delivery Day"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "FND"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Last Notice Day"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "ContractSize"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Currency"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "I.Margin"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "M.Margin"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Minmum Fluctuation"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "To Expiry"),
    QT_TRANSLATE_NOOP("CContractinDiglog", "Trade Period"),
};

// The rows a settlement kind decides on.
constexpr int kKindRows[] = {CContractInfo::FirstTradingDayRow, CContractInfo::FirstDeliveryDayRow,
                             CContractInfo::LastDeliveryDayRow, CContractInfo::FirstNoticeDayRow,
                             CContractInfo::LastNoticeDayRow};

} // namespace

CContractinDiglog::CContractinDiglog(QWidget* parent) : CommonDialog(parent)
{
    initRowLabels();
    setTitle(tr("Contract Info"));
    // The property does not exist yet, so this call does write "false" and gives style rules a
    // defined value from the start.
    setActive(false);

    m_info = new CContractInfo(this);
    // The dialog's title strip names it already.
    m_info->titleLabel()->hide();
    // The provider reads the map at each call, not a copy of it, and yields an empty caption for a
    // row the map lacks.
    m_info->setCaptionProvider([this](int row) { return m_rowLabels.value(row); });
    QTableWidget* t = m_info->table();
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* horizontal = t->horizontalHeader();
    horizontal->setStretchLastSection(false);
    horizontal->setSectionResizeMode(QHeaderView::Fixed);
    t->setColumnWidth(0, 160);
    t->setColumnWidth(1, 225);
    QHeaderView* vertical = t->verticalHeader();
    vertical->setMinimumSectionSize(kRowHeight);
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    vertical->setDefaultSectionSize(kRowHeight);
    setContentWidget(m_info);
    // The two fixed columns plus 2 pixels, 387 in all; the last column does not stretch to fill a
    // wider dialog.
    resize(160 + 225 + 2, height());

    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CContractinDiglog::on_themeChanged);
}

CContractinDiglog::~CContractinDiglog()
{
    // Deleted here and not left to the parent's cleanup, which runs after m_rowLabels is
    // destroyed: the caption provider must not outlive the map it reads. From here on table(),
    // valueText() and captionText() must not be called, not even by a slot of the signal below.
    delete m_info;
    m_info = nullptr;
    emit dialogCloseSignal();
}

void CContractinDiglog::initRowLabels()
{
    m_rowLabels.clear();
    for (int row = 0; row < CContractInfo::RowCount; ++row)
        m_rowLabels.insert(row, tr(kRowLabels[row]));
}

QTableWidget* CContractinDiglog::table() const
{
    return m_info->table();
}

QString CContractinDiglog::valueText(int row) const
{
    return m_info->valueText(row);
}

QString CContractinDiglog::captionText(int row) const
{
    return m_info->captionText(row);
}

void CContractinDiglog::setActive(bool active)
{
    const QString value = active ? QStringLiteral("true") : QStringLiteral("false");
    // Leaves early when nothing changes, because repolishing restyles the widget. It is needed
    // after a real change, since Qt does not re-evaluate style sheet rules when a dynamic property
    // changes.
    if (property("Active").toString() == value)
        return;
    setProperty("Active", value);
    repolishWidget(this);
    update();
}

void CContractinDiglog::updateContractInfo(const QuotationDisplayData& record)
{
    QTableWidget* t = m_info->table();
    // A record of an unknown product (kind 0) leaves the dated rows as the
    // last record left them; the shared table would hide them.
    struct Kept
    {
        bool hidden;
        QString text;
    };
    QList<Kept> kept;
    // Must run before setContractInfo, which overwrites these rows. The entries follow the order
    // of kKindRows, and the restoring loop pairs them by index.
    if (record.settlementKind != 1 && record.settlementKind != 2) {
        for (int row : kKindRows)
            kept.append({t->isRowHidden(row), m_info->valueText(row)});
    }
    m_info->setContractInfo(record);
    if (!kept.isEmpty()) {
        for (int i = 0; i < int(std::size(kKindRows)); ++i) {
            t->setRowHidden(kKindRows[i], kept[i].hidden);
            t->item(kKindRows[i], 1)->setText(kept[i].text);
        }
    }
    // Replaces the text the shared table put in this row, wrapped anew for this dialog's font and
    // its 225-pixel value column.
    QTableWidgetItem* period = t->item(CContractInfo::TradePeriodRow, 1);
    period->setText(CContractInfo::wrapTradePeriod(record.tradingHours, QFontMetrics(font()), t->columnWidth(1),
                                                   CContractInfo::WrapStyle::AsWritten));
    int rows = CContractInfo::RowCount;
    // With 17 rows, kind 1 without a first trading date counts 12 rows and gets 12 * 25 + 10 = 310
    // pixels; with the date it counts 13 and gets 335. Other kinds get 17 * 25 + 10 = 435.
    if (record.settlementKind == 1)
        rows -= record.firstTradeDate.isEmpty() ? 5 : 4;
    // The hidden maintenance-margin row stays counted: it makes room for
    // the title strip.
    resize(width(), rows * kRowHeight + 10);
}

void CContractinDiglog::on_themeChanged(BaseConfig::ThemesType themesType)
{
    m_info->on_themeChanged(themesType);
}

void CContractinDiglog::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
        setTitle(tr("Contract Info"));
        initRowLabels();
        m_info->setCaptionProvider([this](int row) { return m_rowLabels.value(row); });
        return;
    case QEvent::ActivationChange:
        setActive(isActiveWindow());
        return;
    default:
        QWidget::changeEvent(event);
    }
}
