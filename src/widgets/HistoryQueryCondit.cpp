/*
 * Lays out the query bar of the order history and turns its fields into a list of OrderFiltering
 * entries. The query button checks the date range and then emits that list; the export button asks
 * for a path and emits it, so the query and the writing are left to the receivers. Typing in the
 * symbol box starts a search in the shared market data manager, whose results come back by signal
 * and fill a popup list. That signal is connected only while the box has the focus, and the event
 * filter lends the box's keys to the visible list.
 */
#include "HistoryQueryCondit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AccountLineView.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "FlowLayout.h"
#include "LanguageLocale.h"
#include "LogThread.h"
#include "SymbolInputs.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "ValueFormat.h"

namespace {

// Counted from begin to end without the first day, so a range may cover 31 calendar days.
constexpr int kMaxQueryDays = 30;

void uiLog(const QString& text)
{
    LOG_INFO("ui", text);
}

UiMarketDataManage* marketManager()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

// A label and its field, kept together on one row of the bar.
QWidget* pair(QWidget* row, QWidget* label, QWidget* field)
{
    // Adding the two widgets to the cell's layout makes them children of the cell, so they are no
    // longer direct children of the bar and must be searched for recursively.
    auto* cell = new QWidget(row);
    auto* l = new QHBoxLayout(cell);
    l->setSpacing(3);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(label);
    l->addWidget(field);
    return cell;
}

// Room for an order number or a symbol as typed (twelve digits), with the
// box's frame and text margins.
int textBoxWidth(const QWidget* box)
{
    // Measured in the font the box has when this is called; the result is not updated if the font
    // changes later.
    return box->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))) + 16;
}

} // namespace

// An invalid date means the current one. The default range and the export's file name both come
// from m_today, not from the clock at the time of use.
CHistoryQueryCondit::CHistoryQueryCondit(QWidget* parent, QDate today)
    : QWidget(parent), m_today(today.isValid() ? today : QDate::currentDate())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CHistoryQueryCondit"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1159, 60);
    // One row when the view is wide enough, more when it is not: a narrow
    // view squeezed the order number and symbol boxes to 20 px.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_widgetAccount = new AccountLineView(this);
    m_widgetAccount->setObjectName(QStringLiteral("m_widgetAccount"));
    m_widgetAccount->setFixedWidth(180);
    m_widgetAccount->setMinimumHeight(48);
    m_widgetAccount->setMaximumHeight(52);
    m_labelBeginDate = new QLabel(this);
    m_dateEditBegin = new CCommonDateEdit(this);
    m_labelEndDate = new QLabel(this);
    m_dateEditEnd = new CCommonDateEdit(this);
    m_directionLabel = new QLabel(this);
    m_ComboxDirectionc = new CCommonComboBox(this);
    m_orderIdLabel = new QLabel(this);
    m_orderNoEdit = new SymbolCommLineEdit(this);
    m_orderNoEdit->setObjectName(QStringLiteral("m_orderNoEdit"));
    m_symbolLabel = new QLabel(this);
    m_symbolLabel->setMargin(0);
    m_symbolEdit = new SymbolCommLineEdit(this);
    m_symbolEdit->setObjectName(QStringLiteral("m_symbolEdit"));
    m_queryButton = new QPushButton(this);
    m_queryButton->setFixedSize(60, 24);
    m_btnsave = new QPushButton(this);
    for (QLabel* l : {m_labelBeginDate, m_labelEndDate})
        l->setMinimumWidth(20), l->setMaximumWidth(65);
    for (QLabel* l : {m_directionLabel, m_orderIdLabel, m_symbolLabel})
        l->setMinimumWidth(20), l->setMaximumWidth(60);
    for (CCommonDateEdit* d : {m_dateEditBegin, m_dateEditEnd})
        d->setMinimumWidth(100), d->setMaximumWidth(140), d->setFixedHeight(28);
    m_ComboxDirectionc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ComboxDirectionc->setMinimumWidth(80);
    m_ComboxDirectionc->setMaximumWidth(200);
    m_ComboxDirectionc->setFixedHeight(28);
    for (SymbolCommLineEdit* e : {m_orderNoEdit, m_symbolEdit}) {
        e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        e->setMinimumWidth(textBoxWidth(e));
        e->setMaximumWidth(200);
        e->setMinimumHeight(28);
        e->setMaximumHeight(28);
    }
    // Empty entries that retranslate fills by index. Their order (all, long, short) is what
    // getFilterConditions and setFilterConditions count on.
    for (int i = 0; i < 3; ++i)
        m_ComboxDirectionc->addItem(QString());

    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_widgetAccount, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* fieldsRow = new QWidget(this);
    fieldsRow->setObjectName(QStringLiteral("fieldsRow"));
    auto* fields = new FlowLayout(fieldsRow, 10, 2, 32);
    fields->addWidget(pair(fieldsRow, m_labelBeginDate, m_dateEditBegin));
    fields->addWidget(pair(fieldsRow, m_labelEndDate, m_dateEditEnd));
    fields->addWidget(pair(fieldsRow, m_directionLabel, m_ComboxDirectionc));
    fields->addWidget(pair(fieldsRow, m_orderIdLabel, m_orderNoEdit));
    fields->addWidget(pair(fieldsRow, m_symbolLabel, m_symbolEdit));
    fields->addWidget(m_queryButton);
    fields->addWidget(m_btnsave);
    column->addWidget(fieldsRow);
    column->addSpacing(8);
    // The stretch gives the fields all the width beside the fixed account line, so they are what
    // wraps when the view narrows.
    row->addLayout(column, 1);
    // Needs every label, button and date field and the three direction entries to exist. The bar
    // is not visible yet, so the label widths are left to the first show.
    retranslate();

    m_dateEditBegin->hideLabel();
    // The default range is the seven days before today: on the 20th it runs from the 13th to the
    // 19th.
    m_dateEditBegin->setDate(m_today.addDays(-7));
    m_dateEditBegin->setFocusPolicy(Qt::NoFocus);
    m_dateEditEnd->hideLabel();
    m_dateEditEnd->setDate(m_today.addDays(-1));
    m_dateEditEnd->setFocusPolicy(Qt::NoFocus);
    connect(m_btnsave, &QPushButton::clicked, this, &CHistoryQueryCondit::on_saveBtn_clicked);
    connect(m_widgetAccount, &AccountLineView::accountChangeSignal, this, &CHistoryQueryCondit::accountChangedSignal);
    connect(m_queryButton, &QPushButton::clicked, this, &CHistoryQueryCondit::onQueryBtnClicked);
    connect(m_symbolEdit, &QLineEdit::textEdited, this, &CHistoryQueryCondit::onTextEdit);
    connect(m_symbolEdit, &SymbolCommLineEdit::getFocusSignal, this, &CHistoryQueryCondit::onFocusInSlot);
    connect(m_symbolEdit, &SymbolCommLineEdit::lostFocusSignal, this, &CHistoryQueryCondit::onFocusOutSlot);
    // The filter serves two ends: it fits the labels when the box is shown and steers the result
    // list from the keyboard.
    m_symbolEdit->installEventFilter(this);
    m_labelBeginDate->setObjectName(QStringLiteral("beginDateLabel"));
    m_dateEditBegin->setObjectName(QStringLiteral("dateEdit"));
    m_labelEndDate->setObjectName(QStringLiteral("endDateLabel"));
    m_dateEditEnd->setObjectName(QStringLiteral("endDateEdit"));
    m_directionLabel->setObjectName(QStringLiteral("directionLabel"));
    m_ComboxDirectionc->setObjectName(QStringLiteral("ComboxDirectionc"));
    m_orderIdLabel->setObjectName(QStringLiteral("orderIdLabel"));
    m_symbolLabel->setObjectName(QStringLiteral("symbolLabel"));
    m_queryButton->setObjectName(QStringLiteral("queryButton"));
    m_btnsave->setObjectName(QStringLiteral("btnsave"));
    m_symbolEdit->setProperty("IndependentWidget", QStringLiteral("true"));
    m_orderNoEdit->setProperty("IndependentWidget", QStringLiteral("true"));
    m_queryButton->setCursor(Qt::PointingHandCursor);
    m_btnsave->setCursor(Qt::PointingHandCursor);
    m_btnsave->hide();
    uiLog(QStringLiteral("[CHistoryQueryCondit] Init CHistoryQueryCondit"));
}

// The symbol box is a child and is destroyed only later, in the QWidget destructor, when this
// class's part is already gone. Cutting its signals and the filter first keeps a late focus change
// from calling into it. The result connection may never have been made; disconnecting an empty one
// does nothing.
CHistoryQueryCondit::~CHistoryQueryCondit()
{
    uiLog(QStringLiteral("[CHistoryQueryCondit] delete CHistoryQueryCondit"));
    disconnect(m_symbolEdit, nullptr, this, nullptr);
    disconnect(m_resultConnection);
    m_symbolEdit->removeEventFilter(this);
}

void CHistoryQueryCondit::retranslate()
{
    m_labelBeginDate->setText(tr("Begin Date"));
    m_labelEndDate->setText(tr("End Date"));
    m_directionLabel->setText(tr("Direction"));
    // The entries are renamed in place, not cleared and refilled, so the user's chosen direction
    // survives a language switch.
    m_ComboxDirectionc->setItemText(0, tr("All"));
    m_ComboxDirectionc->setItemText(1, tr("Long"));
    m_ComboxDirectionc->setItemText(2, tr("Short"));
    m_orderIdLabel->setText(tr("OrderNo"));
    m_symbolLabel->setText(tr("Symbol"));
    m_queryButton->setText(tr("Query"));
    m_btnsave->setText(tr("Export"));
    m_dateEditBegin->setLocale(getLanguageLocale());
    m_dateEditEnd->setLocale(getLanguageLocale());
    // New texts need new widths, or a longer label stays clipped.
    if (m_symbolEdit->isVisible())
        fitLabelWidths();
}

// Gives each visible label the width of its text plus 2 px. The fixed width replaces the limits
// set in the constructor, so a text of 70 px gets 72 although the date labels started with a
// maximum of 65. The search goes through all levels and so also reaches labels inside the child
// widgets. Texts are measured in this widget's font, not the label's own.
void CHistoryQueryCondit::fitLabelWidths()
{
    const QFontMetrics metrics(font());
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->isVisible())
            label->setFixedWidth(metrics.horizontalAdvance(label->text()) + 2);
    }
}

// Each entry's type says which of its fields are filled: 1 the direction, 2 the symbol, 6 the
// order number, 7 the date range. Fields left empty add no entry, while the range is always added,
// so the list is never empty. setFilterConditions reads the same types back, and the two must
// change together.
QList<OrderFiltering> CHistoryQueryCondit::getFilterConditions() const
{
    QList<OrderFiltering> list;
    const int direction = m_ComboxDirectionc->currentIndex();
    // Index 0 means all directions and adds no filter. Long at index 1 becomes choice 0, short at
    // index 2 becomes choice 1.
    if (direction == 1 || direction == 2) {
        OrderFiltering f;
        f.type = 1;
        f.choice = direction - 1;
        list.append(f);
    }
    if (!m_symbolEdit->text().isEmpty()) {
        OrderFiltering f;
        f.type = 2;
        f.text1 = m_symbolEdit->text();
        list.append(f);
    }
    if (!m_orderNoEdit->text().isEmpty()) {
        OrderFiltering f;
        f.type = 6;
        f.text6 = m_orderNoEdit->text();
        list.append(f);
    }
    OrderFiltering range;
    range.type = 7;
    range.beginTime = m_dateEditBegin->getDateTime();
    range.endTime = m_dateEditEnd->getDateTime();
    list.append(range);
    return list;
}

void CHistoryQueryCondit::getDateRangeText(QString& begin, QString& end) const
{
    begin = formatDateTime(m_dateEditBegin->getDateTime());
    // The end text lies one day after the chosen end date: with the 19th chosen, it names the
    // 20th. The range entry of getFilterConditions carries the end date without this extra day.
    end = formatDateTime(m_dateEditEnd->getDateTime().addDays(1));
}

QString CHistoryQueryCondit::getAccount() const
{
    return m_widgetAccount->getAccount();
}

void CHistoryQueryCondit::setAccountList(const QStringList& accounts)
{
    m_widgetAccount->setAccountList(accounts, false);
}

// Returns false and emits nothing when the account line does not take the account. On success the
// signal is sent from here, so listeners hear of a change made by code as they do of the user's.
bool CHistoryQueryCondit::setAccount(const QString& account)
{
    // The account line announces only the user's own choice.
    if (!m_widgetAccount->setAccount(account))
        return false;
    emit accountChangedSignal(account);
    return true;
}

bool CHistoryQueryCondit::isAccountLocked() const
{
    return m_widgetAccount->isLocked();
}

void CHistoryQueryCondit::setAccountLockStatus(bool locked)
{
    m_widgetAccount->setLockStatus(locked);
}

// Changes only the fields that have an entry in the list; the others keep what they show. Later
// entries of the same type overwrite earlier ones, and unknown types are skipped.
void CHistoryQueryCondit::setFilterConditions(const QList<OrderFiltering>& filters)
{
    for (const OrderFiltering& f : filters) {
        switch (f.type) {
        case 1:
            // The reverse of getFilterConditions: choice 0 selects index 1, choice 1 selects index
            // 2. Any other choice leaves the box alone.
            if (f.choice == 0 || f.choice == 1)
                m_ComboxDirectionc->setCurrentIndex(f.choice + 1);
            break;
        case 2:
            // Text set by code does not emit textEdited, so filling the box starts no symbol
            // search.
            m_symbolEdit->setText(f.text1);
            break;
        case 6:
            m_orderNoEdit->setText(f.text6);
            break;
        case 7:
            m_dateEditBegin->setDate(f.beginTime.date());
            m_dateEditEnd->setDate(f.endTime.date());
            break;
        default:
            break;
        }
    }
}

// Emits the filters only for a range that passes both checks; otherwise the user gets a notice and
// the fields stay as they are.
void CHistoryQueryCondit::onQueryBtnClicked()
{
    uiLog(QStringLiteral("[CHistoryQueryCondit] Query history order button clicked"));
    const QDate begin = m_dateEditBegin->getDate();
    const QDate end = m_dateEditEnd->getDate();
    // From the 1st to the 31st of a month is 30 days and passes; one day more is refused. With the
    // dates reversed the count is negative, so that case gets past here and is caught by the next
    // check.
    if (begin.daysTo(end) > kMaxQueryDays) {
        UiMsgNotifyManage::instance()->notify(14, tr("You can only query data for %1 days at most").arg(kMaxQueryDays),
                                              QVariant());
        return;
    }
    if (end < begin) {
        UiMsgNotifyManage::instance()->notify(14, tr("Begin date cannot be later than end date"), QVariant());
        return;
    }
    emit orderFilteringSignal(getFilterConditions());
}

void CHistoryQueryCondit::on_saveBtn_clicked()
{
    uiLog(QStringLiteral("[CHistoryQueryCondit] Save button clicked"));
    const QString name = tr("%1-HistoryOrderInfo").arg(formatDate(m_today));
    // A host's own m_saveFileName is asked if set, otherwise a save dialog opens. The suggested
    // name needs no suffix, since askCsvPath adds ".csv" where it is missing.
    const QString path = csvexport::askCsvPath(this, m_saveFileName, tr("Save Historyorder"), name);
    // An empty path means the user cancelled, and then nothing is exported.
    if (!path.isEmpty())
        emit saveOrderSignal(path);
}

void CHistoryQueryCondit::hideSearchView()
{
    // The list exists only after the first search with results, so it can still be null here.
    if (m_searchView && m_searchView->isVisible())
        m_searchView->hide();
}

// Called for the user's typing only. The search returns nothing here; its results arrive in
// fuzzySearchResultSlot.
void CHistoryQueryCondit::onTextEdit(const QString& text)
{
    if (!text.isEmpty())
        marketManager()->fuzzySearch(text);
    else
        hideSearchView();
}

// The manager is shared, so the results of searches begun elsewhere would open a list here if the
// connection outlived the focus. Dropping the old connection first keeps a repeated focus signal
// from connecting twice and handling each result twice.
void CHistoryQueryCondit::onFocusInSlot()
{
    disconnect(m_resultConnection);
    m_resultConnection = connect(marketManager(), &UiMarketDataManage::fuzzySearchResultSignal, this,
                                 &CHistoryQueryCondit::fuzzySearchResultSlot);
}

void CHistoryQueryCondit::onFocusOutSlot()
{
    // Disconnected before the reset, so that a result signal sent during it cannot open the list
    // again.
    disconnect(m_resultConnection);
    marketManager()->resetFuzzySearch();
    hideSearchView();
}

void CHistoryQueryCondit::fuzzySearchResultSlot(QList<market_quote::FuzzySearchResults> result)
{
    // No match closes the list, so the results of an earlier text do not stay on screen.
    if (result.isEmpty()) {
        hideSearchView();
        return;
    }
    // Created once and reused; this widget owns it as its parent. Connecting inside the block
    // keeps a choice from being delivered more than once.
    if (!m_searchView) {
        m_searchView = new SymbolSearchView(this);
        connect(m_searchView, &SymbolSearchView::symbolChangeSignal, this, &CHistoryQueryCondit::setSymbol);
    }
    // The position passed is the top left corner of the symbol box in screen coordinates.
    m_searchView->showResults(this, m_symbolEdit->mapToGlobal(QPoint(0, 0)), 0, 0, result);
}

// Takes the symbol chosen in the list. Setting the text this way starts no new search, and the
// result is always true.
bool CHistoryQueryCondit::setSymbol(QString symbol)
{
    m_symbolEdit->setText(symbol);
    return true;
}

bool CHistoryQueryCondit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_symbolEdit) {
        // Fitting waits for the show because fitLabelWidths skips labels that are not visible.
        if (event->type() == QEvent::Show)
            fitLabelWidths();
        // The keys are redirected only while the list is open; otherwise they reach the box
        // unchanged.
        if (event->type() == QEvent::KeyPress && m_searchView && m_searchView->isVisible()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up) {
                m_searchView->moveSelection(0);
                // Returning true consumes the key, so Up and Down move the selection and never
                // reach the box.
                return true;
            }
            if (key == Qt::Key_Down) {
                m_searchView->moveSelection(1);
                return true;
            }
            // Confirms the selected result but does not consume the key, so the box still receives
            // Return or Enter afterwards.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_searchView->confirmSelection();
        }
    }
    return QWidget::eventFilter(watched, event);
}
