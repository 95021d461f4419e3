#include "QuotOptionView.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ExchangeRules.h"
#include "ListTableRules.h"

namespace {

enum Column { CallBid, CallAsk, CallLast, Strike, PutLast, PutBid, PutAsk, ColumnCount };

constexpr int kSymbolRole = Qt::UserRole + 1;

// A chain never has this many strikes; a row number beyond it is dropped
// rather than growing the table to it.
constexpr int kMaxRows = 2000;

// "Show Counts" entries and the strike counts they stand for ("All" is 0).
constexpr int kCounts[] = {6, 10, 20, 0};

} // namespace

QuotOptionView::QuotOptionView(QWidget* parent)
    : QuotOptionViewBase(parent)
{
    setObjectName(QStringLiteral("QuotOptionView"));
    setAttribute(Qt::WA_StyledBackground);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(4);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    m_seriesLabel = new QLabel(this);
    m_seriesLabel->setObjectName(QStringLiteral("labelOptionSeries"));
    m_series = new QComboBox(this);
    m_series->setObjectName(QStringLiteral("comboBoxOptionSeries"));
    m_series->setMinimumWidth(90);
    m_monthLabel = new QLabel(this);
    m_monthLabel->setObjectName(QStringLiteral("labelOptionMonth"));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("comboBoxOptionMonth"));
    m_month->setMinimumWidth(90);
    m_countsLabel = new QLabel(this);
    m_countsLabel->setObjectName(QStringLiteral("labelOptionCounts"));
    m_counts = new QComboBox(this);
    m_counts->setObjectName(QStringLiteral("comboBoxOptionCounts"));
    for (int count : kCounts)
        m_counts->addItem(QString::number(count), count);
    m_counts->setCurrentIndex(0);
    m_refresh = new QPushButton(this);
    m_refresh->setObjectName(QStringLiteral("btnOptionRefresh"));
    m_refresh->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : std::initializer_list<QWidget*>{m_seriesLabel, m_series, m_monthLabel, m_month,
                                                      m_countsLabel, m_counts, m_refresh})
        bar->addWidget(w);
    bar->addStretch(1);
    page->addLayout(bar);

    m_underlying = new QLabel(this);
    m_underlying->setObjectName(QStringLiteral("labelOptionUnderlying"));
    // Symbols and prices come from outside: never read as markup.
    m_underlying->setTextFormat(Qt::PlainText);
    m_underlying->setText(QStringLiteral("--"));
    page->addWidget(m_underlying);

    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableViewOption"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(25);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    page->addWidget(m_table, 1);

    connect(m_series, qOverload<int>(&QComboBox::activated), this, &QuotOptionView::onSeriesActivated);
    connect(m_month, qOverload<int>(&QComboBox::activated), this, &QuotOptionView::onMonthActivated);
    connect(m_counts, qOverload<int>(&QComboBox::activated), this, &QuotOptionView::onCountsActivated);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& i) { onCellClicked(i, false); });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { onCellClicked(i, true); });
    retranslate();
}

QuotOptionView::~QuotOptionView() = default;

void QuotOptionView::registerCreator()
{
    setQuotOptionViewCreator([](QWidget* parent) -> QuotOptionViewBase* { return new QuotOptionView(parent); });
}

QString QuotOptionView::currentSeries()
{
    m_currentSeries = m_series->currentText();
    return m_currentSeries;
}

void QuotOptionView::getVisibleRowRange(int& firstRow, int& rowCount) const
{
    // The height decides, not the rows held: the first request, before any
    // row has arrived, asks for a whole screen.
    const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    const int wholeRows = rowHeight > 0 ? m_table->viewport()->height() / rowHeight : 0;
    const RowSpan rows = rowsInView(m_table->rowAt(0), wholeRows);
    firstRow = rows.first;
    rowCount = rows.count();
}

int QuotOptionView::strikes() const
{
    return m_counts->currentData().toInt();
}

void QuotOptionView::setCounts(int strikes)
{
    const int index = m_counts->findData(strikes);
    if (index >= 0)
        m_counts->setCurrentIndex(index);
}

void QuotOptionView::getViewParam(QJsonObject& json) const
{
    const QString series = m_series->count() > 0 ? m_series->currentText() : m_pendingSeries;
    json.insert(QStringLiteral("series"), series);
    json.insert(QStringLiteral("strikes"), strikes());
}

void QuotOptionView::setViewParam(const QJsonObject& json)
{
    if (json.isEmpty())
        return;
    if (json.contains(QLatin1String("strikes"))) {
        const int before = strikes();
        setCounts(json.value(QLatin1String("strikes")).toInt());
        if (strikes() != before && !m_symbol.isEmpty())
            emit optionDataChangeSignal(m_symbol, strikes());
    }
    const QString series = json.value(QLatin1String("series")).toString();
    if (series.isEmpty())
        return;
    if (m_series->count() == 0) {
        // The list comes later; it selects this one then.
        m_pendingSeries = series;
        return;
    }
    const int index = m_series->findText(series);
    if (index >= 0 && index != m_series->currentIndex()) {
        m_series->setCurrentIndex(index);
        onSeriesActivated(index);
    }
}

void QuotOptionView::hideRefreshButton()
{
    m_refresh->hide();
}

void QuotOptionView::retranslate()
{
    m_seriesLabel->setText(tr("Series"));
    m_monthLabel->setText(tr("Month"));
    m_countsLabel->setText(tr("Show Counts"));
    m_refresh->setText(tr("Refresh"));
    m_counts->setItemText(m_counts->findData(0), tr("All"));
    m_model->setHorizontalHeaderLabels({tr("Bid"), tr("Ask"), tr("Last"), tr("Strike"), tr("Last"), tr("Bid"),
                                        tr("Ask")});
}

void QuotOptionView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QuotOptionViewBase::changeEvent(event);
}

void QuotOptionView::setSeriesList(const QStringList& series)
{
    if (m_series->count() > 0 || series.isEmpty())
        return;
    m_series->addItems(series);
    int index = m_pendingSeries.isEmpty() ? -1 : m_series->findText(m_pendingSeries);
    m_pendingSeries.clear();
    if (index < 0)
        index = 0;
    m_series->setCurrentIndex(index);
    onSeriesActivated(index);
}

void QuotOptionView::onSeriesActivated(int index)
{
    const QString series = m_series->itemText(index);
    if (series == m_currentSeries)
        return;
    m_currentSeries = series;
    m_month->clear();
    m_model->removeRows(0, m_model->rowCount());
    m_underlying->setText(QStringLiteral("--"));
    m_symbol.clear();
    emit optionSeriesChangeSignal(series);
}

QString QuotOptionView::symbolOfMonth(int index) const
{
    return m_month->itemData(index).toString();
}

void QuotOptionView::setMonthList(const QStringList& months)
{
    m_month->clear();
    for (const QString& month : months) {
        const QDate date = QDate::fromString(month, QStringLiteral("yyyy/MM"));
        QString symbol = date.isValid() ? getOptionMonthCode(m_currentSeries, date.year(), date.month()) : QString();
        if (symbol.isEmpty())
            symbol = month;
        m_month->addItem(month, symbol);
    }
    if (months.isEmpty()) {
        m_symbol.clear();
        emit optionDataChangeSignal(m_symbol, strikes());
        return;
    }
    m_month->setCurrentIndex(0);
    reportMonth(0);
}

void QuotOptionView::onMonthActivated(int index)
{
    if (symbolOfMonth(index) != m_symbol)
        reportMonth(index);
}

void QuotOptionView::reportMonth(int index)
{
    m_symbol = symbolOfMonth(index);
    m_model->removeRows(0, m_model->rowCount());
    emit quoteSelectSymbolSignal(m_symbol);
    emit optionDataChangeSignal(m_symbol, strikes());
}

void QuotOptionView::onCountsActivated(int)
{
    emit optionDataChangeSignal(m_symbol, strikes());
}

void QuotOptionView::onCellClicked(const QModelIndex& index, bool doubleClick)
{
    const QString symbol = index.data(kSymbolRole).toString();
    if (symbol.isEmpty())
        return;
    if (doubleClick)
        emit optionSelectSymbolSignal(symbol);
    else
        emit quoteSelectSymbolSignal(symbol);
}

void QuotOptionView::updateOptionRows(const QMap<int, OptionQuotRow>& rows)
{
    if (rows.isEmpty())
        return;
    const int needed = qMin(rows.lastKey() + 1, kMaxRows);
    if (m_model->rowCount() != needed) {
        m_model->removeRows(0, m_model->rowCount());
        m_model->setRowCount(needed);
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const OptionQuotRow& row = it.value();
        if (it.key() < 0 || it.key() >= needed)
            continue;
        // Quotes tick often: refresh the row's cells in place rather than
        // replacing them with new items on every update.
        const auto set = [&](int column, const QString& text, const QString& symbol) {
            QStandardItem* item = m_model->item(it.key(), column);
            if (!item) {
                item = new QStandardItem(text);
                item->setData(symbol, kSymbolRole);
                item->setTextAlignment(Qt::AlignCenter);
                m_model->setItem(it.key(), column, item);
                return;
            }
            if (item->text() != text)
                item->setText(text);
            if (item->data(kSymbolRole).toString() != symbol)
                item->setData(symbol, kSymbolRole);
        };
        set(CallBid, row.call.bidPrice, row.callSymbol);
        set(CallAsk, row.call.askPrice, row.callSymbol);
        set(CallLast, row.call.lastPrice, row.callSymbol);
        set(Strike, row.strike.strikeText, QString());
        set(PutLast, row.put.lastPrice, row.putSymbol);
        set(PutBid, row.put.bidPrice, row.putSymbol);
        set(PutAsk, row.put.askPrice, row.putSymbol);
    }
}

void QuotOptionView::updateUnderlyingQuote(const OptionBaseQuotItem& quote)
{
    m_underlying->setText(QStringLiteral("%1  %2  %3  %4")
                              .arg(quote.symbol, quote.lastPrice, quote.change, quote.changeRatio));
}
