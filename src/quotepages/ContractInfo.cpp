/*
 * Shows one contract's static details as a two-column table, captions on the left and values on
 * the right. The constructor creates an item for every cell, and later code relies on these. A
 * record enters through setContractInfo, which keeps a copy, and fill writes that copy into the
 * value column and hides rows that do not apply. Because the copy is kept, a language change can
 * refill the table without a new record. Captions follow a separate path, retranslateUi for text
 * and colourCaptions for colour.
 */
#include "ContractInfo.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "LogThread.h"
#include "PlainTextTip.h"
#include "UiData.h"

namespace {

// Captions in display order (the texts are the table's own, kept as they
// are translated).
const char* const kCaptions[CContractInfo::RowCount] = {
    QT_TRANSLATE_NOOP("CContractInfo", "ContractName"),
    QT_TRANSLATE_NOOP("CContractInfo", "Symbol"),
    QT_TRANSLATE_NOOP("CContractInfo", "Underlying"),
    QT_TRANSLATE_NOOP("CContractInfo", "Exchange"),
    QT_TRANSLATE_NOOP("CContractInfo", "First Trading Day"),
    QT_TRANSLATE_NOOP("CContractInfo", "LTD"),
    QT_TRANSLATE_NOOP("CContractInfo", "First Delivery Day"),
    QT_TRANSLATE_NOOP("CContractInfo", "Last Delivery Day"),
    QT_TRANSLATE_NOOP("CContractInfo", "FND "),
    QT_TRANSLATE_NOOP("CContractInfo", "Last Notice Day"),
    QT_TRANSLATE_NOOP("CContractInfo", "ContractSize"),
    QT_TRANSLATE_NOOP("CContractInfo", "Currency"),
    QT_TRANSLATE_NOOP("CContractInfo", "I.Margin"),
    QT_TRANSLATE_NOOP("CContractInfo", "M.Margin"),
    QT_TRANSLATE_NOOP("CContractInfo", "Minmum Fluctuation"),
    QT_TRANSLATE_NOOP("CContractInfo", "To Expiry Date"),
    QT_TRANSLATE_NOOP("CContractInfo", "Trade Period"),
};

// Room the cell keeps beside its text.
constexpr int kTextPadding = 4;

} // namespace

// The order matters: setupUi creates the table, the loop creates the items, and only then can
// retranslateUi and colourCaptions write to them without meeting a null item.
CContractInfo::CContractInfo(QWidget* parent) : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CContractInfo] init CContractInfo."));
    setupUi();
    setWindowTitle(tr("Contract Info"));
    // These names replace the ones setupUi gave, so style rules and lookups by object name must
    // use these.
    m_titlelabel->setObjectName(QStringLiteral("titlelabel"));
    m_ContractTableWidget->setObjectName(QStringLiteral("ContractTableWidget"));

    QHeaderView* horizontal = m_ContractTableWidget->horizontalHeader();
    horizontal->setCascadingSectionResizes(false);
    horizontal->setMinimumSectionSize(10);
    horizontal->setDefaultSectionSize(90);
    horizontal->setHighlightSections(true);
    horizontal->setStretchLastSection(true);
    // The stretched last section takes precedence over this mode, so column 1 fills the remaining
    // width.
    horizontal->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The captions take the width their texts need (several are wider than
    // the default section); the values keep the rest of the row.
    horizontal->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    QHeaderView* vertical = m_ContractTableWidget->verticalHeader();
    vertical->setMinimumSectionSize(14);
    vertical->setDefaultSectionSize(30);
    vertical->setHighlightSections(true);
    // Row height follows the content, which gives a trade period broken over several lines the
    // height it needs.
    vertical->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Without this attribute a QWidget subclass does not paint the background a style sheet sets
    // for it.
    setAttribute(Qt::WA_StyledBackground, true);

    // Each value cell is a copy of this local item, so alignment and flags are set once. The table
    // owns the copies; the prototype ends with the constructor.
    QTableWidgetItem prototype;
    prototype.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prototype.setFlags(Qt::NoItemFlags);
    for (int row = 0; row < RowCount; ++row) {
        auto* caption = new QTableWidgetItem;
        caption->setFlags(Qt::NoItemFlags);
        m_ContractTableWidget->setItem(row, 0, caption);
        m_ContractTableWidget->setItem(row, 1, new QTableWidgetItem(prototype));
    }
    retranslateUi();
    // retranslateUi has just set another window title, so this call has to come after it.
    setWindowTitle(tr("Contract Info"));
    colourCaptions();
    m_ContractTableWidget->setFocusPolicy(Qt::NoFocus);
    m_ContractTableWidget->setShowGrid(false);
    m_ContractTableWidget->setWordWrap(false);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CContractInfo::on_themeChanged);
}

CContractInfo::~CContractInfo()
{
    LOG_INFO("ui", QStringLiteral("[CContractInfo] delete CContractInfo."));
}

void CContractInfo::setupUi()
{
    setObjectName(QStringLiteral("CContractInfo"));
    resize(407, 538);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 8, 0, 0);
    m_titlelabel = new QLabel(this);
    m_titlelabel->setObjectName(QStringLiteral("m_titlelabel"));
    m_titlelabel->setMinimumHeight(20);
    m_titlelabel->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(m_titlelabel);
    m_ContractTableWidget = new QTableWidget(RowCount, 2, this);
    m_ContractTableWidget->setObjectName(QStringLiteral("m_ContractTableWidget"));
    m_ContractTableWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_ContractTableWidget->horizontalHeader()->setVisible(false);
    m_ContractTableWidget->verticalHeader()->setVisible(false);
    verticalLayout->addWidget(m_ContractTableWidget);
}

// Runs from the constructor, on a language change and when the caption provider changes. It
// touches only captions and titles; translated values are fill's work.
void CContractInfo::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_titlelabel->setText(tr("Contract Info"));
    for (int row = 0; row < RowCount; ++row) {
        QTableWidgetItem* caption = m_ContractTableWidget->item(row, 0);
        // kCaptions holds untranslated source texts, so tr runs here on each call. A provider
        // replaces the built-in captions for all rows and must return text in the current language
        // itself.
        const QString text = m_captionProvider ? m_captionProvider(row) : tr(kCaptions[row]);
        caption->setText(text);
        caption->setToolTip(text);
    }
}

// An empty provider brings the built-in captions back.
void CContractInfo::setCaptionProvider(std::function<QString(int row)> provider)
{
    m_captionProvider = std::move(provider);
    retranslateUi();
}

void CContractInfo::colourCaptions()
{
    const QColor colour = UiData::instance()->getThemeColor(4);
    for (int row = 0; row < RowCount; ++row)
        m_ContractTableWidget->item(row, 0)->setForeground(colour);
}

// The theme argument is ignored; the colour is read from UiData at the time of the call.
void CContractInfo::on_themeChanged(BaseConfig::ThemesType)
{
    colourCaptions();
}

void CContractInfo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Before the first record there is nothing to fill again: the
        // captions change, the empty values stay as they are.
        if (m_hasRecord)
            fill();
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

// A hidden row still returns the text last written to it, since fill hides rows without emptying
// them. A row outside the table gives an empty string.
QString CContractInfo::valueText(int row) const
{
    const QTableWidgetItem* item = m_ContractTableWidget->item(row, 1);
    return item ? item->text() : QString();
}

QString CContractInfo::captionText(int row) const
{
    const QTableWidgetItem* item = m_ContractTableWidget->item(row, 0);
    return item ? item->text() : QString();
}

void CContractInfo::setValue(int row, const QString& text)
{
    m_ContractTableWidget->item(row, 1)->setText(text);
}

void CContractInfo::clearData()
{
    for (int row = 0; row < RowCount; ++row)
        setValue(row, QStringLiteral("--"));
}

// Replaces the previous record completely and redraws at once.
void CContractInfo::setContractInfo(const QuotationDisplayData& record)
{
    m_record = record;
    // The table shows no book: the copy keeps the quote, colours and fields.
    m_record.bidLevels.clear();
    m_record.askLevels.clear();
    m_record.bidBrokers.clear();
    m_record.askBrokers.clear();
    m_hasRecord = true;
    fill();
}

void CContractInfo::fill()
{
    const QuotationDisplayData& r = m_record;
    QTableWidget* t = m_ContractTableWidget;
    // The table is reused from contract to contract, so both branches set row visibility
    // explicitly; otherwise rows hidden for the last contract would stay hidden. In this branch a
    // missing date leaves a visible row with an empty value.
    if (r.settlementKind == 2) {
        // Delivered contracts: the trading start and the delivery and notice
        // days.
        const QString* dates[] = {&r.firstTradeDate, &r.firstDeliveryDate, &r.lastDeliveryDate, &r.firstNoticeDate,
                                  &r.lastNoticeDate};
        // Paired by index with dates above: both arrays and the loop bound of 5 must change
        // together.
        const int rows[] = {FirstTradingDayRow, FirstDeliveryDayRow, LastDeliveryDayRow, FirstNoticeDayRow,
                            LastNoticeDayRow};
        for (int i = 0; i < 5; ++i) {
            t->setRowHidden(rows[i], false);
            setValue(rows[i], *dates[i]);
        }
    } else {
        const bool firstTrading = !r.firstTradeDate.isEmpty();
        t->setRowHidden(FirstTradingDayRow, !firstTrading);
        if (firstTrading)
            setValue(FirstTradingDayRow, r.firstTradeDate);
        // Relies on the delivery and notice rows being consecutive, so a row inserted between them
        // would be hidden too.
        for (int row = FirstDeliveryDayRow; row <= LastNoticeDayRow; ++row)
            t->setRowHidden(row, true);
    }
    setValue(ContractNameRow, r.name);
    setValue(SymbolRow, r.symbol);
    setValue(UnderlyingRow, r.series);
    setValue(ExchangeRow, r.exchange);
    setValue(LastTradingDayRow, r.lastTradeDate);
    setValue(ContractSizeRow, r.contractUnit);
    setValue(CurrencyRow, r.currency);
    setValue(InitialMarginRow, r.initMargin);
    // Hidden for every record; the row keeps its place so that captions and row indexes still
    // match.
    t->setRowHidden(MaintenanceMarginRow, true);
    setValue(MinFluctuationRow, r.minPriceFluctuation);
    t->item(MinFluctuationRow, 1)->setToolTip(plainTextToolTip(r.minPriceFluctuation));
    // Zero days still shows as "0"; only a negative count, such as -1, reads "Expired".
    setValue(ToExpiryRow, r.daysToMaturity < 0 ? tr("Expired") : QString::number(r.daysToMaturity));
    // Wrapped to the column width at this moment, while the tooltip below carries the full text
    // without added breaks.
    setValue(TradePeriodRow, wrapTradePeriod(r.tradingHours));
    t->item(TradePeriodRow, 1)->setToolTip(plainTextToolTip(r.tradingHours));
}

QString CContractInfo::wrapTradePeriod(const QString& text) const
{
    return wrapTradePeriod(text, QFontMetrics(m_ContractTableWidget->font()), m_ContractTableWidget->columnWidth(1));
}

// Breaks only at commas, and only when the whole text does not fit. With a column of 100 and two
// sessions 60 wide each, the first gives 4 + 60 = 64 and stays; the second reaches 124, so a line
// break goes before it and the count restarts at 64.
QString CContractInfo::wrapTradePeriod(const QString& text, const QFontMetrics& metrics, int columnWidth,
                                       WrapStyle style)
{
    if (metrics.horizontalAdvance(text) + kTextPadding <= columnWidth)
        return text;
    const bool asWritten = style == WrapStyle::AsWritten;
    QString wrapped;
    int lineWidth = kTextPadding;
    bool first = true;
    // Keeping empty parts lets AsWritten reproduce doubled or leading commas; the other style
    // drops them.
    for (const QString& part : text.split(QLatin1Char(','), asWritten ? Qt::KeepEmptyParts : Qt::SkipEmptyParts)) {
        const int partWidth = metrics.horizontalAdvance(part);
        lineWidth += partWidth;
        // The comma goes in before the next part, so it ends the old line ahead of a break and
        // none is added after the last part. The flag is used because wrapped can still be empty
        // after an empty first part.
        if (asWritten && !first)
            wrapped += QLatin1Char(',');
        // A part wider than the column starts the text without a break.
        if (lineWidth > columnWidth && !wrapped.isEmpty()) {
            wrapped += QLatin1Char('\n');
            lineWidth = kTextPadding + partWidth;
        }
        wrapped += part;
        // This style puts a comma after every part, the last one included.
        if (!asWritten)
            wrapped += QLatin1Char(',');
        first = false;
    }
    // Text made only of commas leaves no parts in the skipping style, so it is returned unchanged.
    return wrapped.isEmpty() ? text : wrapped;
}
