/*
 * Shows an option chain as three tables, calls, strikes and puts, that act as one under a row of
 * selectors and a quote of the underlying month. A change of series, month or strike count empties
 * the tables and sends a signal; the answer comes back through updateOptionQuote() and
 * updateBaseQuote(). m_series, m_monthCode and m_strikeCount hold what was last asked for and
 * decide which chains are accepted. Saved settings have to reach setViewParam() before
 * setSeriesList() first fills the series box. One scroll bar drives the three tables, and
 * connectMirrors() keeps the columns of both sides alike.
 */
#include "QuotOptionView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "CommonComboBox.h"
#include "CommonMessageBox.h"
#include "CommonTableView.h"
#include "ExchangeRules.h"
#include "FlowLayout.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "OrderMsgAnalysisManage.h"
#include "QuotOptionModel.h"
#include "QuotePagesCommon.h"
#include "QuoteRequestView.h"
#include "TableItemModels.h"
#include "UiData.h"

namespace {

constexpr int kSideColumns = 16;
constexpr int kRhoColumn = 9;
constexpr int kUnderlyingColumns = 8;
// Milliseconds: one minute, as the warning in onQuoteRequest() tells the user.
constexpr int kQuoteRequestInterval = 60000;

// "yyyy/MM" as the market centre lists months; "yyyyMM" accepted as well.
QDate monthOf(const QString& text)
{
    // Neither format has a day, so Qt takes the first: "2025/03" and "202503" both give 1 March
    // 2025. Text in neither form gives an invalid date, which getMonthCode() turns into an empty
    // code.
    QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM"));
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("yyyyMM"));
    return date;
}

} // namespace

// ------------------------------------------------------------------ throttle

QuoteRequestThrottle::QuoteRequestThrottle(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // Single shot: one timeout opens the throttle again, and the timer then rests until the next
    // markSent().
    m_timer->setSingleShot(true);
    m_timer->setInterval(kQuoteRequestInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { m_allowed = true; });
}

QuoteRequestThrottle* QuoteRequestThrottle::instance()
{
    // One throttle for the whole process, so option views share the same waiting time. The
    // application object owns it; the QPointer turns null when that deletes it, and a later call
    // would make a new one instead of using a dangling pointer.
    static QPointer<QuoteRequestThrottle> throttle;
    if (!throttle)
        throttle = new QuoteRequestThrottle(qApp);
    return throttle;
}

void QuoteRequestThrottle::markSent()
{
    m_allowed = false;
    m_timer->start();
}

int QuoteRequestThrottle::interval() const
{
    return m_timer->interval();
}

void QuoteRequestThrottle::setInterval(int msec)
{
    // Stopping first drops a wait in progress, and since no timeout will then come, the flag has
    // to be set here.
    m_timer->stop();
    m_timer->setInterval(msec);
    m_allowed = true;
}

// ---------------------------------------------------------------- the view

QuotOptionView::QuotOptionView(QWidget* parent)
    : QuotOptionViewBase(parent)
{
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] Init QuotOptionView"));
    setObjectName(QStringLiteral("QuotOptionView"));
    setAttribute(Qt::WA_StyledBackground);
    // The form comes first because retranslate() writes to the labels, models and tables it
    // builds.
    buildForm();
    retranslate();
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &QuotOptionView::on_themeChanged);
}

QuotOptionView::~QuotOptionView()
{
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] delete QuotOptionView"));
    // Owned by no widget: the tables' bars only mirror it.
    delete m_scrollBar;
}

void QuotOptionView::registerCreator()
{
    // Hands out a factory that returns the base type, so callers can create the view without
    // including this class. It has to run before the first one is asked for.
    setQuotOptionViewCreator([](QWidget* parent) -> QuotOptionViewBase* { return new QuotOptionView(parent); });
}

void QuotOptionView::buildForm()
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(4);

    // Row 1: the selectors, each box with its name; in a narrow page the
    // last ones go onto a second row instead of widening the page.
    auto* selectors = new QWidget(this);
    selectors->setObjectName(QStringLiteral("widget"));
    auto* bar = new FlowLayout(selectors, 6, 4);
    bar->setContentsMargins(6, 4, 6, 0);
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_seriesLabel = label("seriesLabel");
    m_dateLabel = label("dateLabel");
    m_strikesLabel = label("strikesLabel");
    m_comboBoxSeries = new CCommonComboBox(selectors);
    m_comboBoxSeries->setObjectName(QStringLiteral("comboBoxSeries"));
    m_comboBoxSeries->setEditable(false);
    m_comboBoxSeries->setCursor(Qt::PointingHandCursor);
    m_comboBoxSeries->setMinimumWidth(80);
    m_comboBoxDateList = new CCommonComboBox(selectors);
    m_comboBoxDateList->setObjectName(QStringLiteral("strikesCombo"));
    m_comboBoxDateList->setMinimumWidth(90);
    m_strikesCombo = new CCommonComboBox(selectors);
    m_strikesCombo->setObjectName(QStringLiteral("strikesCombo"));
    // The last entry gets its text from retranslate(). strikesFromBox() knows it by its position,
    // so it has to remain last, and setSeriesList() relies on this order for 6, 10 and 20.
    m_strikesCombo->addItems({QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("20"), QString()});
    m_strikesCombo->setMinimumWidth(70);
    m_refreshButton = new QPushButton(selectors);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    m_refreshButton->hide();
    m_quotebutton = new QPushButton(selectors);
    m_quotebutton->setObjectName(QStringLiteral("quotebutton"));
    m_quotebutton->setCursor(Qt::PointingHandCursor);
    m_symbolLabel = label("seriesLabel");
    // Symbols come from outside: never read as markup.
    m_symbolLabel->setTextFormat(Qt::PlainText);
    // A name and its box go into one widget, so the flow layout moves them to the next row
    // together.
    const auto named = [selectors](QLabel* name, QWidget* box) {
        auto* pair = new QWidget(selectors);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(name);
        row->addWidget(box);
        return pair;
    };
    for (QWidget* w : std::initializer_list<QWidget*>{named(m_seriesLabel, m_comboBoxSeries),
                                                      named(m_dateLabel, m_comboBoxDateList),
                                                      named(m_strikesLabel, m_strikesCombo), m_refreshButton,
                                                      m_quotebutton, m_symbolLabel})
        bar->addWidget(w);
    page->addWidget(selectors);

    // Row 2: the underlying month's quote and the exposure, side by side
    // where both fit, else the exposure under the quote (fitQuoteRow).
    auto* quoteRow = new QHBoxLayout;
    m_quoteRow = quoteRow;
    quoteRow->setContentsMargins(6, 0, 6, 0);
    m_symbolInfoModel = new CCommonTableItemModel(this);
    m_exposureModel = new CCommonTableItemModel(this);
    m_tableWidgetSymbolInfo = new CCommonTableView(this);
    m_tableWidgetSymbolInfo->setObjectName(QStringLiteral("tableWidgetSymbolInfo"));
    m_tableWidgetSymbolInfo->setModel(m_symbolInfoModel);
    setUnderlyingTitles();
    // The one row is made of empty items now, because updateBaseQuote() and clearQuotes() only
    // write to items that exist.
    for (int c = 0; c < kUnderlyingColumns; ++c)
        m_symbolInfoModel->setThemeItem(0, c, new QStandardItem);
    m_tableWidgetSymbolInfo->setGridShown(true);
    m_tableWidgetSymbolInfo->setTableKey(QStringLiteral("OptionUnderlyer"));
    m_tableWidgetSymbolInfo->verticalHeader()->hide();
    m_tableWidgetSymbolInfo->setFixedHeight(60);
    m_tableWidgetSymbolInfo->setNarrowsToViewport(true);
    // In a narrow page the eight titles of some languages need more than
    // the row: two-word titles take two lines and the table a line more.
    connect(m_tableWidgetSymbolInfo, &CCommonTableView::titlesWrappedChanged, this, [this] {
        m_tableWidgetSymbolInfo->setFixedHeight(60 + m_tableWidgetSymbolInfo->wrappedTitlesExtraHeight());
    });
    m_tableWidgetSymbolInfo->setTitlesWrapWhenNarrow(true);
    quoteRow->addWidget(m_tableWidgetSymbolInfo);

    auto* exposureBox = new QVBoxLayout;
    // The two captions wrap onto a second row in a narrow page instead of
    // cutting each other.
    auto* captionBar = new QWidget(this);
    captionBar->setObjectName(QStringLiteral("exposureCaptions"));
    auto* captions = new FlowLayout(captionBar, 6);
    captions->setContentsMargins(0, 0, 0, 0);
    m_exposureLabel = label("seriesLabel");
    m_exposureLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_exposureLabel->setTextFormat(Qt::RichText);
    m_label = label("seriesLabel");
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setTextFormat(Qt::PlainText);
    captions->addWidget(m_exposureLabel);
    captions->addWidget(m_label);
    exposureBox->addWidget(captionBar);
    m_tableWidgetExposureOn = new CCommonTableView(this);
    m_tableWidgetExposureOn->setObjectName(QStringLiteral("tableWidgetExposureOn"));
    m_tableWidgetExposureOn->setModel(m_exposureModel);
    m_tableWidgetExposureOn->setMaximumWidth(340);
    fitExposureHeight();
    m_tableWidgetExposureOn->setGridShown(true);
    m_tableWidgetExposureOn->verticalHeader()->hide();
    m_tableWidgetExposureOn->setTableKey(QStringLiteral("ExposureOnView"));
    m_tableWidgetExposureOn->setNarrowsToViewport(true);
    m_tableWidgetExposureOn->hide();
    exposureBox->addWidget(m_tableWidgetExposureOn);
    quoteRow->addLayout(exposureBox);
    page->addLayout(quoteRow);
    connect(m_tableWidgetSymbolInfo, &QAbstractItemView::doubleClicked, this, &QuotOptionView::onSymbolInfoClicked);

    // Row 3: the side captions.
    auto* sides = new QHBoxLayout;
    sides->setContentsMargins(6, 0, 6, 0);
    m_labelLong = label("labelLong");
    m_labelShort = label("labelShort");
    m_labelLong->setFixedHeight(30);
    m_labelShort->setFixedHeight(30);
    m_labelLong->setAlignment(Qt::AlignCenter);
    m_labelShort->setAlignment(Qt::AlignCenter);
    sides->addWidget(m_labelLong, 1);
    sides->addSpacing(90);
    sides->addWidget(m_labelShort, 1);
    page->addLayout(sides);

    // Row 4: calls | strikes | puts, and the one scroll bar.
    auto* chainRow = new QHBoxLayout;
    chainRow->setSpacing(0);
    // Calls and puts share the width evenly around the fixed strike column;
    // nothing between them to drag.
    m_splitterH = new QWidget(this);
    m_splitterH->setObjectName(QStringLiteral("splitterH"));
    auto* sidesRow = new QHBoxLayout(m_splitterH);
    sidesRow->setContentsMargins(0, 0, 0, 0);
    sidesRow->setSpacing(0);
    // All three models receive the same whole chain and differ only in the kind they show, so any
    // of them can be asked for either side's item by row.
    m_callModel = new QuotOptionModel(this, QuotOptionModel::Call);
    m_strikeModel = new QuotOptionModel(this, QuotOptionModel::Strike);
    m_putModel = new QuotOptionModel(this, QuotOptionModel::Put);
    // The titles decide the column count, so they are set before the tables get their models;
    // setHeaderList() sends no notice that would tell a table later.
    m_callModel->setHeaderList(sideTitles(true, false));
    m_putModel->setHeaderList(sideTitles(false, false));
    m_strikeModel->setHeaderList({tr("Strike Price")});
    const auto table = [this, sidesRow](const char* name, QuotOptionModel* model) {
        auto* t = new CCommonTableView(m_splitterH);
        t->setObjectName(QLatin1String(name));
        t->setModel(model);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Wheel and context menu events reach the viewport, not the table itself, so the event
        // filter is set there.
        t->viewport()->installEventFilter(this);
        sidesRow->addWidget(t, model->kind() == QuotOptionModel::Strike ? 0 : 1);
        return t;
    };
    m_callTableView = table("callOptionTableView", m_callModel);
    m_strikeTableView = table("strikeTableView", m_strikeModel);
    m_putTableView = table("putOptionTableView", m_putModel);
    // Mirrored around the strikes: the call side's column 0 stands next to them.
    m_callTableView->setLayoutDirection(Qt::RightToLeft);
    m_callTableView->horizontalHeader()->viewport()->installEventFilter(this);
    m_callTableView->setAutoScroll(false);
    m_strikeTableView->setFixedWidth(90);
    m_strikeTableView->horizontalHeader()->setStretchLastSection(true);
    m_strikeTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_callTableView->setTableKey(QStringLiteral("OptionQuot"));
    m_putTableView->setTableKey(QStringLiteral("OptionQuot"));
    m_callTableView->setColumnHiddenChecked(kRhoColumn, true);
    m_putTableView->setColumnHiddenChecked(kRhoColumn, true);
    chainRow->addWidget(m_splitterH, 1);

    m_scrollBar = new QScrollBar(Qt::Vertical);
    m_scrollBar->setObjectName(QStringLiteral("optionScrollBar"));
    m_scrollBar->installEventFilter(this);
    chainRow->addWidget(m_scrollBar);
    page->addLayout(chainRow, 1);

    // The tables keep their own (hidden) bars; the shared bar follows the
    // strike table's range and drives all three.
    QScrollBar* strikeBar = m_strikeTableView->verticalScrollBar();
    connect(strikeBar, &QScrollBar::rangeChanged, m_scrollBar, [this](int min, int max) {
        m_scrollBar->setRange(min, max);
        m_scrollBar->setPageStep(m_strikeTableView->verticalScrollBar()->pageStep());
    });
    // The two directions do not loop, because setValue() with the present value emits nothing.
    // Moving the shared bar to 12 sets the tables to 12, each reports 12 back, and the bar is
    // there already. The tables need equal ranges for this: one that clamps the value to a shorter
    // range would report that and pull the bar back.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        for (CCommonTableView* t : {m_callTableView, m_strikeTableView, m_putTableView})
            t->verticalScrollBar()->setValue(value);
    });
    for (CCommonTableView* t : {m_callTableView, m_strikeTableView, m_putTableView}) {
        connect(t->verticalScrollBar(), &QScrollBar::valueChanged, m_scrollBar, &QScrollBar::setValue);
        // A side laid out after the bar moved catches up with it.
        connect(t->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                [this, t] { t->verticalScrollBar()->setValue(m_scrollBar->value()); });
    }

    // A click reports its symbol first, then moves the selection.
    for (CCommonTableView* t : {m_callTableView, m_putTableView}) {
        connect(t, &QAbstractItemView::clicked, this, &QuotOptionView::on_ClickedProcess);
        connect(t, &QAbstractItemView::doubleClicked, this, &QuotOptionView::on_doubleClickedProcess);
    }
    for (CCommonTableView* t : {m_callTableView, m_strikeTableView, m_putTableView})
        connect(t, &QAbstractItemView::clicked, this, &QuotOptionView::on_tableselectionChanged);
    connectMirrors(true);

    // Connected after the strike box was filled: adding its first entry selects it, and that must
    // not ask for data yet.
    connect(m_comboBoxSeries, &QComboBox::currentIndexChanged, this,
            [this] { onSeriesChanges(m_comboBoxSeries->currentText()); });
    connect(m_comboBoxDateList, &QComboBox::currentIndexChanged, this, &QuotOptionView::onDateChanged);
    connect(m_strikesCombo, &QComboBox::currentIndexChanged, this, &QuotOptionView::onCurrentIndexChanged);
    connect(m_quotebutton, &QPushButton::clicked, this, &QuotOptionView::onQuoteRequestBtnClicked);
}

// The two sides keep the same columns: width, order, hidden state and
// horizontal scroll, each change copied to the other side with the copy's
// own notices switched off.
void QuotOptionView::connectMirrors(bool on)
{
    // Disconnecting goes by signal and receiver, so any other connection of these four signals to
    // this view would be lost at the first copy. Such a connection has to be made in this function
    // as well.
    for (CCommonTableView* t : {m_callTableView, m_putTableView}) {
        CCommonTableView* other = t == m_callTableView ? m_putTableView : m_callTableView;
        if (!on) {
            disconnect(t->horizontalHeader(), &QHeaderView::sectionMoved, this, nullptr);
            disconnect(t->horizontalHeader(), &QHeaderView::sectionResized, this, nullptr);
            disconnect(t->horizontalScrollBar(), &QScrollBar::valueChanged, this, nullptr);
            disconnect(t, &CCommonTableView::columnVisibleChanged, this, nullptr);
            continue;
        }
        connect(t->horizontalHeader(), &QHeaderView::sectionMoved, this, [this, other](int, int from, int to) {
            // Without the pause the copy would report its own move and send it back. A move from 2
            // to 5 on the other side would emit sectionMoved, which would move 2 to 5 again here,
            // on columns already in the new order.
            connectMirrors(false);
            other->horizontalHeader()->moveSection(from, to);
            connectMirrors(true);
        });
        connect(t->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this, other](int logical, int, int size) {
                    connectMirrors(false);
                    other->setColumnWidth(logical, size);
                    connectMirrors(true);
                });
        connect(t->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, other](int value) {
            connectMirrors(false);
            other->horizontalScrollBar()->setValue(value);
            connectMirrors(true);
        });
        connect(t, &CCommonTableView::columnVisibleChanged, this, [this, t, other] {
            // The notice does not say which column changed, so the hidden state of all of them is
            // copied.
            connectMirrors(false);
            for (int c = 0; c < other->model()->columnCount(); ++c)
                other->setColumnHiddenChecked(c, t->isColumnHidden(c));
            connectMirrors(true);
        });
    }
}

// The order has to match columnText() in the model, entry by entry, including the swapped bid and
// ask columns: entry 2 is the ask size for calls and the bid size for puts. The second flag only
// chooses the translation key of entry 14.
QStringList QuotOptionView::sideTitles(bool call, bool retranslated) const
{
    // The Greek letters stay as they are in every language.
    return {tr("IV"),
            QStringLiteral("Delta"),
            call ? tr("Ask Size") : tr("Bid Size"),
            call ? tr("Ask Price") : tr("Bid Price"),
            call ? tr("Bid Price") : tr("Ask Price"),
            call ? tr("Bid Size") : tr("Ask Size"),
            QStringLiteral("Gamma"),
            QStringLiteral("Theta"),
            QStringLiteral("Vega"),
            QStringLiteral("Rho"),
            tr("LatestPrice"),
            tr("Low"),
            tr("High"),
            tr("PreClose"),
            retranslated ? tr("Open Interest") : tr("OpenInterest"),
            tr("Volume")};
}

void QuotOptionView::setUnderlyingTitles()
{
    // The order is the one in which updateBaseQuote() lists its cells.
    const QStringList titles{tr("Underlyer"), tr("Price"), tr("High"), tr("Low"), tr("PreClose"),
                             tr("Expiration Date"), tr("Change"), tr("Change(%)")};
    for (int c = 0; c < titles.size(); ++c)
        m_symbolInfoModel->setHeaderItem(c, new QStandardItem(titles.at(c)), 1);
    const QStringList exposure{tr("Symbol"), tr("Position"), tr("Delta"), tr("Exposure")};
    for (int c = 0; c < exposure.size(); ++c)
        m_exposureModel->setHeaderItem(c, new QStandardItem(exposure.at(c)), c == 0 ? 0 : 1);
}

QString QuotOptionView::sideWord(int side) const
{
    return side == 0 ? tr("call") : tr("put");
}

void QuotOptionView::retranslate()
{
    m_callModel->setHeaderList(sideTitles(true, true));
    m_putModel->setHeaderList(sideTitles(false, true));
    m_strikeModel->setHeaderList({tr("Strike Price")});
    // The models announce no header change, so the headers are told to repaint.
    for (CCommonTableView* t : {m_callTableView, m_strikeTableView, m_putTableView})
        t->horizontalHeader()->viewport()->update();
    setUnderlyingTitles();

    // The label is built anew from the text it shows, so that is read before being cleared.
    // on_tableselectionChanged() joins symbol, month, strike and side with spaces; exactly four
    // parts are put together again with the side word in the new language. Any other number, as
    // with a missing strike or a symbol holding a space, leaves the label empty.
    const QString remembered = m_symbolLabel->text();
    m_seriesLabel->setText(tr("Underlier"));
    m_dateLabel->setText(tr("Contract Month"));
    m_strikesLabel->setText(tr("Show Counts"));
    m_strikesCombo->setItemText(3, tr("All"));
    m_refreshButton->setText(tr("Refresh"));
    m_quotebutton->setText(tr("Quote Request"));
    m_labelLong->setText(tr("Call"));
    m_labelShort->setText(tr("Put"));
    m_symbolLabel->clear();
    const QStringList parts = remembered.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 4)
        m_symbolLabel->setText(
            QStringLiteral("%1 %2 %3 %4").arg(parts.at(0), parts.at(1), parts.at(2), sideWord(m_side == 0 ? 0 : 1)));
    // The titles' widths changed.
    m_tableWidgetSymbolInfo->refitColumns();
    m_tableWidgetExposureOn->refitColumns();
    fitQuoteRow();
}

void QuotOptionView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_symbolLabel)
        retranslate();
    QuotOptionViewBase::changeEvent(event);
}

void QuotOptionView::hideRefreshButton()
{
    m_refreshButton->hide();
}

QString QuotOptionView::currentSeries()
{
    // Not a plain read: m_series takes over the text of the box, and later checks of chains use
    // it.
    m_series = m_comboBoxSeries->currentText();
    return m_series;
}

void QuotOptionView::getVisibleRowRange(int& firstRow, int& rowCount) const
{
    // Asked before any row arrived too: the height decides, not the rows.
    firstRow = m_strikeTableView->firstVisibleRow();
    rowCount = m_strikeTableView->visibleRowCount(0);
}

int QuotOptionView::strikesFromBox() const
{
    // 0 stands for no limit, here and in m_strikeCount. The test goes by position because the last
    // entry's text is translated.
    if (m_strikesCombo->currentIndex() == m_strikesCombo->count() - 1)
        return 0;
    return m_strikesCombo->currentText().toInt();
}

QString QuotOptionView::getMonthCode() const
{
    const QDate month = monthOf(m_comboBoxDateList->currentText());
    if (!month.isValid() || month.year() == 0 || month.month() == 0)
        return {};
    return getOptionMonthCode(m_series, month.year(), month.month());
}

void QuotOptionView::getViewParam(QJsonObject& json) const
{
    json.insert(QStringLiteral("series"), m_series);
    json.insert(QStringLiteral("strikes"), m_strikeCount);
    // The call side's header is enough, since both sides keep the same columns; setViewParam()
    // gives this one state to both tables.
    m_callTableView->saveHeaderState(json, QStringLiteral("QuotOptionView"));
    m_tableWidgetSymbolInfo->saveHeaderState(json, QStringLiteral("UnderlyerView"));
}

void QuotOptionView::setViewParam(const QJsonObject& json)
{
    if (json.isEmpty())
        return;
    // Only stored here. setSeriesList() puts both into the boxes when it first fills the series,
    // and a missing strike count becomes 0, which is all strikes.
    m_series = json.value(QLatin1String("series")).toString();
    m_strikeCount = json.value(QLatin1String("strikes")).toInt(0);
    m_callTableView->restoreHeaderState(json, QStringLiteral("QuotOptionView"));
    m_putTableView->restoreHeaderState(json, QStringLiteral("QuotOptionView"));
    m_tableWidgetSymbolInfo->restoreHeaderState(json, QStringLiteral("UnderlyerView"));
}

void QuotOptionView::setSeriesList(const QStringList& series)
{
    // Only the first list counts: once the box has entries, later calls leave the user's choice
    // alone and send no signals.
    if (m_comboBoxSeries->count() > 0)
        return;
    {
        // Blocked because adding the first entry already makes it current, which would run
        // onSeriesChanges() before the saved series is looked up.
        const QSignalBlocker block(m_comboBoxSeries);
        for (const QString& s : series)
            if (!s.isEmpty())
                m_comboBoxSeries->addItem(s);
        // A saved series that is not in the list is replaced by the entry the box shows, so that
        // box and m_series agree.
        const int saved = m_series.isEmpty() ? -1 : m_comboBoxSeries->findText(m_series);
        if (saved >= 0)
            m_comboBoxSeries->setCurrentIndex(saved);
        else
            m_series = m_comboBoxSeries->currentText();
    }
    {
        const QSignalBlocker block(m_strikesCombo);
        // Counts without an entry of their own select the last one: 10 gives index 1, while 0 or
        // 15 gives index 3. m_strikeCount itself is not changed until strikesFromBox() is read
        // again.
        const int index = m_strikeCount == 6 ? 0 : m_strikeCount == 10 ? 1 : m_strikeCount == 20 ? 2 : 3;
        m_strikesCombo->setCurrentIndex(index);
    }
    const QString chosen = m_series;
    // The stored series is the chosen one: the change below must not clear.
    m_series.clear();
    onSeriesChanges(chosen);
    const QDate today = QDate::currentDate();
    emit optionDefaultSymbolSignal(getOptionMonthCode(m_series, today.year(), today.month()));
}

void QuotOptionView::onSeriesChanges(const QString& series)
{
    // Old data goes before the signal, so an answer given at once is not wiped. With no previous
    // series there is nothing to clear.
    if (series != m_series && !m_series.isEmpty())
        clearAll();
    m_series = series;
    m_autoCentre = true;
    emit optionSeriesChangeSignal(series);
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] series changed, series: %1").arg(series));
}

void QuotOptionView::clearQuotes()
{
    // The items stay and only their texts go, because updateBaseQuote() skips a cell without an
    // item.
    for (int c = 0; c < m_symbolInfoModel->columnCount(); ++c)
        if (QStandardItem* item = m_symbolInfoModel->item(0, c))
            item->setText(QString());
    m_exposureModel->removeRows(0, m_exposureModel->rowCount());
}

void QuotOptionView::clearModels()
{
    m_autoCentre = true;
    // Clearing is what removes rows: an update only adds or replaces them. After a change from 20
    // strikes to 6, the 14 surplus rows would otherwise stay below the new ones.
    m_callModel->clear();
    m_putModel->clear();
    m_strikeModel->clear();
}

void QuotOptionView::clearAll()
{
    clearQuotes();
    // Not blocked: losing the selected month runs onDateChanged(), which takes m_series from the
    // series box and sends optionDataChangeSignal with an empty month code.
    m_comboBoxDateList->clear();
    m_symbolLabel->clear();
    clearModels();
}

void QuotOptionView::setMonthList(const QStringList& months)
{
    m_comboBoxDateList->clear();
    {
        // Blocked so that filling the box and choosing the first month do not run onDateChanged();
        // the request is sent below, once all fields are set.
        const QSignalBlocker block(m_comboBoxDateList);
        m_comboBoxDateList->addItems(months);
        m_comboBoxDateList->setCurrentIndex(0);
    }
    // Count and code are stored before the signals, since updateOptionQuote() checks answers
    // against them, even one that arrives during the emit.
    m_strikeCount = strikesFromBox();
    m_monthCode = getMonthCode();
    emit quoteSelectSymbolSignal(m_monthCode);
    emit optionDataChangeSignal(m_monthCode, m_strikeCount);
}

void QuotOptionView::onDateChanged()
{
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] Date change clicked"));
    // The old month is removed before the new one is asked for; without a series the tables stay
    // empty and nothing is asked.
    clearQuotes();
    clearModels();
    m_series = m_comboBoxSeries->currentText();
    if (m_series.isEmpty())
        return;
    m_strikeCount = strikesFromBox();
    m_monthCode = getMonthCode();
    emit optionDataChangeSignal(m_monthCode, m_strikeCount);
}

void QuotOptionView::onCurrentIndexChanged()
{
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] StrikeCombox change clicked"));
    m_strikeCount = strikesFromBox();
    emit optionDataChangeSignal(m_monthCode, m_strikeCount);
    clearModels();
}

void QuotOptionView::updateOptionQuote(const QMap<int, OptionQuotRow>& chain)
{
    if (chain.isEmpty())
        return;
    // Answers asked for before the window shrank, or for another series or
    // month, are late: dropped.
    if (m_strikeCount != 0 && chain.size() > m_strikeCount)
        return;
    // The first row speaks for the whole chain. Its underlying has to contain the series, and has
    // to equal the month code when both are known.
    const OptionQuotRow& first = chain.first();
    if (!first.underlying.contains(m_series))
        return;
    if (!m_monthCode.isEmpty() && !first.underlying.isEmpty() && first.underlying != m_monthCode)
        return;
    // The same chain goes into all three, so equal row numbers mean the same strike; selectRow()
    // and the shared scroll bar depend on it.
    m_callModel->updateData(chain);
    m_strikeModel->updateData(chain);
    m_putModel->updateData(chain);
    // Centring repeats with each accepted chain until the user turns the wheel, presses the scroll
    // bar or clicks a cell; clearModels() starts it again.
    if (m_autoCentre) {
        // After a reset the table lays its rows out later; the scroll range
        // must know them now or the scroll is clamped to the top.
        for (CCommonTableView* t : {m_callTableView, m_strikeTableView, m_putTableView})
            t->doItemsLayout();
        m_strikeTableView->scrollTo(m_strikeModel->index(first.gearIndex, 0), QAbstractItemView::PositionAtCenter);
    }
}

void QuotOptionView::updateBaseQuote(const OptionBaseQuotItem& quote)
{
    struct Cell
    {
        const QString& text;
        QColor colour;
    };
    const Cell cells[kUnderlyingColumns] = {
        {quote.symbol, {}},          {quote.lastPrice, quote.lastColor},
        {quote.highPrice, quote.highColor}, {quote.lowPrice, quote.lowColor},
        {quote.previousClose, {}},   {quote.expiryDate, {}},
        {quote.change, quote.changeColor}, {quote.changeRatio, quote.changeRatioColor}};
    for (int c = 0; c < kUnderlyingColumns; ++c) {
        QStandardItem* item = m_symbolInfoModel->item(0, c);
        if (!item)
            continue;
        item->setText(cells[c].text);
        // Columns without a colour of their own, such as the symbol, and quotes without a valid
        // colour leave the cell's foreground as it is.
        if (cells[c].colour.isValid())
            item->setForeground(cells[c].colour);
    }
    updateExposure(quote);
    // New texts may need wider columns, and the wider columns may no longer fit beside the
    // exposure, so the two calls go in this order.
    m_tableWidgetSymbolInfo->refitColumns();
    fitQuoteRow();
}

void QuotOptionView::updateExposure(const OptionBaseQuotItem& quote)
{
    const QList<OptionExposureItem>& list = quote.exposureList;
    m_exposureModel->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        // Shown for each item, but the check of quote.exposure below may hide all three again: its
        // text decides, not the list.
        m_tableWidgetExposureOn->show();
        m_label->show();
        m_exposureLabel->show();
        if (m_exposureModel->item(i, 0)) {
            const OptionExposureItem& e = list.at(i);
            const QString texts[4] = {e.symbol, e.position, e.delta, e.exposure};
            for (int c = 0; c < 4; ++c)
                m_exposureModel->item(i, c)->setText(texts[c]);
        } else {
            // Filled by the next answer, one base-quote period later.
            for (int c = 0; c < 4; ++c)
                m_exposureModel->setThemeItem(i, c, new QStandardItem);
        }
    }
    // Expected are three caption words and a value: "a b c 12" becomes the caption "a b c " and
    // the value "12". Text without a space gives one part and hides the exposure.
    const QStringList parts = quote.exposure.split(QLatin1Char(' '));
    if (parts.size() < 2) {
        m_tableWidgetExposureOn->hide();
        m_label->hide();
        m_exposureLabel->hide();
        return;
    }
    // Fewer than four parts: the caption is the parts there are and the
    // value is empty. The texts come from the server: escaped.
    QString caption;
    for (int i = 0; i < qMin(3, int(parts.size())); ++i)
        caption += parts.at(i).toHtmlEscaped() + QLatin1Char(' ');
    const QString value = parts.size() > 3 ? parts.at(3).toHtmlEscaped() : QString();
    const bool light = UiData::instance()->getThemesType() == BaseConfig::Themes_White;
    const QString captionSpan = light ? tr("<font color = #546484>%1</font>") : tr("<font color = #62699D>%1</font>");
    const QString valueSpan = light ? tr("<font color = #121C32>%1</font>") : tr("<font color = #FFFFFF>%1</font>");
    // Each span takes its own argument before the two are joined, so a percent sign with a digit
    // in the server's caption is not taken as a place for the value.
    m_exposureLabel->setText(captionSpan.arg(caption) + valueSpan.arg(value));
    // No item: no contract to name.
    m_label->setText(list.isEmpty() ? QString() : tr("( %1 %2 )").arg(tr("exposure on"), list.first().mainSymbol));
    fitExposureHeight();
    m_tableWidgetExposureOn->refitColumns();
}

void QuotOptionView::fitQuoteRow()
{
    // Side by side needs the whole width of both tables' texts (the quote's
    // eight columns; the exposure's up to its widest); below that the
    // exposure goes under the quote, which then has the page's width.
    CCommonTableView* quote = m_tableWidgetSymbolInfo;
    CCommonTableView* exposure = m_tableWidgetExposureOn;
    const int quoteNeeds = quote->contentWidth();
    const int exposureNeeds = qMin(exposure->maximumWidth(), exposure->contentWidth());
    const QMargins margins = m_quoteRow->contentsMargins();
    // Example: a width of 1000, margins of 6 and 6 and a spacing of 4 leave 984. Needs of 620 and
    // 340 come to 960 and fit side by side; at a width of 950 only 934 are left and the exposure
    // goes below.
    const int room = width() - margins.left() - margins.right() - qMax(0, m_quoteRow->spacing());
    const bool sideBySide = room >= quoteNeeds + exposureNeeds;
    const auto direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_quoteRow->direction() != direction)
        m_quoteRow->setDirection(direction);
    // Shares in proportion to what each needs: with room for both, each gets
    // its need (no minimum width, which would keep the page from narrowing).
    m_quoteRow->setStretch(0, sideBySide ? quoteNeeds : 0);
    m_quoteRow->setStretch(1, sideBySide ? exposureNeeds : 0);
}

void QuotOptionView::resizeEvent(QResizeEvent* event)
{
    QuotOptionViewBase::resizeEvent(event);
    fitQuoteRow();
}

void QuotOptionView::fitExposureHeight()
{
    // As tall as its rows, one to four (more scroll): a position is not a
    // sliver under the header, and many leave the chain its room.
    CCommonTableView* t = m_tableWidgetExposureOn;
    // No rows still count as one, and seven count as four. With 30 pixels of header and frame and
    // rows of 28, two rows make 30 + 56 = 86.
    const int rows = qBound(1, m_exposureModel->rowCount(), 4);
    // Header and frame as the style sheet draws them once shown; before
    // that, as the header asks.
    const int chrome = t->isVisible() ? t->height() - t->viewport()->height()
                                      : t->horizontalHeader()->sizeHint().height() + 2 * t->frameWidth();
    t->setFixedHeight(chrome + rows * t->verticalHeader()->defaultSectionSize());
}

void QuotOptionView::onSymbolInfoClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] m_tableWidgetSymbolInfo_cell clicked"));
    const QStandardItem* item = m_symbolInfoModel->item(0, 0);
    if (item && !item->text().isEmpty())
        emit optionSelectSymbolSignal(item->text());
}

void QuotOptionView::on_themeChanged()
{
    m_callModel->refreshThemeColors();
    m_putModel->refreshThemeColors();
    m_strikeModel->refreshThemeColors();
}

void QuotOptionView::on_ClickedProcess(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] tableWidgetOptionQuote_cellClicked"));
    // The model gives the contract's symbol as the tooltip in all columns. Where a row has no
    // symbol on this side, nothing is sent.
    const QString symbol = index.data(Qt::ToolTipRole).toString();
    if (!symbol.isEmpty())
        emit quoteSelectSymbolSignal(symbol);
}

void QuotOptionView::on_doubleClickedProcess(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    LOG_INFO("ui", QStringLiteral("[QuotOptionView] tableWidgetOptionQuote_cellClicked"));
    const QString symbol = index.data(Qt::ToolTipRole).toString();
    if (!symbol.isEmpty())
        emit optionSelectSymbolSignal(symbol);
}

void QuotOptionView::selectRow(CCommonTableView* table, int row)
{
    // Done through the selection model, which emits no clicked signal, so
    // on_tableselectionChanged() is not called again for the marked table.
    table->selectionModel()->select(table->model()->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QuotOptionView::on_tableselectionChanged(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QAbstractItemModel* model = index.model();
    const int row = index.row();
    // m_side remembers the side last chosen: 0 for calls, 1 for puts. One side at a time is
    // selected, because the quote request takes its contract from there.
    if (model == m_callModel || model == m_putModel) {
        const bool call = model == m_callModel;
        selectRow(m_strikeTableView, row);
        (call ? m_putTableView : m_callTableView)->clearSelection();
        m_side = call ? 0 : 1;
        const int kind = call ? QuotOptionModel::Call : QuotOptionModel::Put;
        // The call model answers for puts too, since it holds whole rows. The month comes from the
        // box, and two spaces separate the parts that retranslate() later splits.
        m_symbolLabel->setText(QStringLiteral("%1  %2  %3  %4")
                                   .arg(m_callModel->getOptionSymbol(row, kind), m_comboBoxDateList->currentText(),
                                        m_callModel->getStrikeText(row), sideWord(m_side)));
    } else if (model == m_strikeModel) {
        // A click on a strike keeps the put side if that was chosen before; otherwise it settles
        // on the calls.
        if (m_side != 1)
            m_side = 0;
        selectRow(m_side == 1 ? m_putTableView : m_callTableView, row);
    }
    m_autoCentre = false;
}

int QuotOptionView::showBox(int type, const QString& title, const QString& text)
{
    // exec() runs its own event loop, in which this view may be destroyed and the box with it as
    // its child. The QPointer is then null, and deleting null does nothing; the result is a local,
    // so no member is touched afterwards.
    QPointer<CommonMessageBox> box = new CommonMessageBox(type, title, text, this);
    const int result = box->exec();
    delete box.data();
    return result;
}

void QuotOptionView::onQuoteRequestBtnClicked()
{
    // Without a chosen side, or with a side whose selection is gone after a reset, there is no
    // symbol and the user is asked to select one.
    CCommonTableView* table = m_side == 0 ? m_callTableView : m_side == 1 ? m_putTableView : nullptr;
    const QModelIndexList selected = table ? table->selectionModel()->selectedIndexes() : QModelIndexList();
    const QString symbol = selected.isEmpty() ? QString() : selected.first().data(Qt::ToolTipRole).toString();
    if (symbol.isEmpty()) {
        showBox(1, tr("Error"), tr("Please select option symbol!"));
        return;
    }
    const int kind = m_side == 0 ? QuotOptionModel::Call : QuotOptionModel::Put;
    auto* dialog = new MiniQuoteRequestView(this);
    dialog->setRequest(symbol, m_callModel->getOptionItem(selected.first().row(), kind));
    connect(dialog, &MiniQuoteRequestView::quoteRequestSignal, this, &QuotOptionView::onQuoteRequest);
    m_requestDialog = dialog;
    dialog->show();
}

MiniQuoteRequestView* QuotOptionView::requestDialog() const
{
    return m_requestDialog.data();
}

void QuotOptionView::onQuoteRequest(const QVariant& request)
{
    QuoteRequestThrottle* throttle = QuoteRequestThrottle::instance();
    // Checked when the request is sent, not when the dialog opens, so a dialog opened during the
    // wait can still be used after it.
    if (!throttle->allowed()) {
        showBox(1, tr("Warning"), tr("Please control the frequency of your inquiry to more than one minute!"));
        return;
    }
    // A refused request (the manager told the user why) keeps the throttle open.
    if (COrderMsgAnalysisManage::instance()->checkOrderRequest(request))
        throttle->markSent();
}

void QuotOptionView::showWatchListMenu(CCommonTableView* table, const QPoint& globalPos)
{
    const QModelIndex index = table->indexAt(table->viewport()->mapFromGlobal(globalPos));
    const QString symbol = index.data(Qt::ToolTipRole).toString();
    // An empty row (no option at that strike) offers no menu.
    if (!index.isValid() || symbol.isEmpty())
        return;
    // The menu's signals carry no symbol, only a group at most, and popup() returns before the
    // user has chosen. The symbol is therefore kept for the slots.
    m_menuSymbol = symbol;
    auto* menu = new COptionalOperMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->buildMenu(false, CLoginDataManager::instance()->isCustomizeSymbol(symbol), symbol);
    connect(menu, &COptionalOperMenu::addOptionalSignal, this, &QuotOptionView::onAddOptionalSlot);
    connect(menu, &COptionalOperMenu::addOptionGroupSignal, this, &QuotOptionView::onAddOptionalSlotGroups);
    // A watched option's menu lists its groups to delete it from, one by one.
    connect(menu, &COptionalOperMenu::deleteOptionFGroupSignal, this, &QuotOptionView::onDeleteOptionalSlot);
    menu->popup(globalPos);
}

void QuotOptionView::onAddOptionalSlot()
{
    quotepages::addSymbolToWatchList(m_menuSymbol, {});
}

void QuotOptionView::onAddOptionalSlotGroups(int groupId)
{
    quotepages::addSymbolToWatchList(m_menuSymbol, {groupId});
}

void QuotOptionView::onDeleteOptionalSlot(int groupId)
{
    quotepages::removeFromWatchGroupAsked(groupId, m_menuSymbol);
}

bool QuotOptionView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ContextMenu:
        if (watched == m_callTableView->viewport() || watched == m_putTableView->viewport()) {
            showWatchListMenu(watched == m_callTableView->viewport() ? m_callTableView : m_putTableView,
                              static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::Wheel:
        m_autoCentre = false;
        // A wheel event sent to the shared bar passes this filter a second time with the bar as
        // its target, and then goes on to the bar itself. Returning true keeps the table from
        // scrolling on its own.
        if (watched != m_scrollBar) {
            // The tables' own bars are hidden: the wheel turns the shared one.
            QApplication::sendEvent(m_scrollBar, event);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_scrollBar)
            m_autoCentre = false;
        else if (watched == m_callTableView->horizontalHeader()->viewport())
            m_headerDrag = true;
        break;
    case QEvent::MouseButtonRelease:
        // The release arrives here even when the mouse has left the header, because Qt sends it to
        // the widget that was pressed.
        if (watched == m_callTableView->horizontalHeader()->viewport())
            m_headerDrag = false;
        break;
    default:
        break;
    }
    // The call header's own drag scrolling is off (it runs right to left):
    // near an edge the view scrolls it.
    if (m_headerDrag && watched == m_callTableView->horizontalHeader()->viewport()) {
        // Runs with each event the header gets during the drag, one step at a time. The call table
        // runs right to left, so a higher bar value shows columns further left: with a margin of
        // 16 and a width of 400, x = 10 adds one and x = 390 takes one off. The put side follows
        // through connectMirrors().
        QWidget* viewport = m_callTableView->horizontalHeader()->viewport();
        const QPoint at = viewport->mapFromGlobal(QCursor::pos());
        const int margin = m_callTableView->autoScrollMargin();
        QScrollBar* bar = m_callTableView->horizontalScrollBar();
        if (at.x() < margin)
            bar->setValue(bar->value() + 1);
        else if (at.x() > viewport->width() - margin)
            bar->setValue(bar->value() - 1);
        m_callTableView->viewport()->update();
    }
    return QuotOptionViewBase::eventFilter(watched, event);
}
