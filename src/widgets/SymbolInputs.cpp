/*
 * Runs the symbol entry of the order panels: a combo box with its own line edit, and a pop-up of
 * matches that stands in for the combo's list. While the edit has focus, typed text goes to the
 * shared market manager as a fuzzy search, and the answers come back by signal and fill the
 * pop-up. A row picked there, or Enter on the typed text, ends in SymbolLineView::setSymbol, which
 * stores the symbol and announces it. Pressing the combo offers recent symbols through the same
 * pop-up. The combo's enabled state doubles as the lock: while it is disabled, setSymbol refuses
 * changes.
 */
#include "SymbolInputs.h"

#include <QApplication>
#include <algorithm>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStandardItem>
#include <QVBoxLayout>

#include "CommonTableView.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "TableItemModels.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

namespace {

void uiLog(const QString& text)
{
    LOG_INFO("ui", text);
}

UiMarketDataManage* marketManager()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

} // namespace

QRegularExpression symbolInputPattern()
{
    // Inside the brackets '|' is a plain character, not an alternative, and the '-' between the
    // ranges a-z and A-Z stands for itself. An empty text does not match, but the validator rates
    // it as intermediate, so the box can still be cleared.
    return QRegularExpression(QStringLiteral("^[/.|0-9|a-z-A-Z]{1,14}$"));
}

// Keeps the order of the history and does not merge duplicates. Empty symbols and those the
// security store cannot find are left out, so the result can be empty even when the history is
// not.
QList<market_quote::FuzzySearchResults> recentSymbolRows(const QStringList& history, int language)
{
    QList<market_quote::FuzzySearchResults> rows;
    for (const QString& symbol : history) {
        if (symbol.isEmpty())
            continue;
        market_quote::SecurityInfo info;
        if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info))
            continue;
        rows.append({symbol, info.exchange, getSecurityName(info, language)});
    }
    return rows;
}

// ---------------------------------------------------------------- CComboBox

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void CComboBox::mousePressEvent(QMouseEvent* event)
{
    // Sent before the base handler, which may call showPopup in the same press: a listener gets
    // clickedSignal first and showPopupSignal after it.
    emit clickedSignal();
    QComboBox::mousePressEvent(event);
}

// The base method is not called, so the combo's own list does not open; listeners decide what to
// show instead. hidePopup leaves out the base call in the same way.
void CComboBox::showPopup()
{
    emit showPopupSignal();
}

void CComboBox::hidePopup()
{
    emit hidePopupSignal();
}

// ------------------------------------------------------- SymbolCommLineEdit

SymbolCommLineEdit::SymbolCommLineEdit(QWidget* parent) : QLineEdit(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SymbolCommLineEdit"));
    resize(400, 24);
    setMaximumHeight(24);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
}

void SymbolCommLineEdit::focusInEvent(QFocusEvent* event)
{
    // The base handler runs first, so slots of the signal find the edit already updated. The
    // focus-out and mouse handlers below keep the same order.
    QLineEdit::focusInEvent(event);
    emit getFocusSignal();
}

void SymbolCommLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit lostFocusSignal();
}

void SymbolCommLineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    emit mouseClickedSignal();
}

// --------------------------------------------------------- SymbolSearchView

SymbolSearchView::SymbolSearchView(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags(0x00040841))
{
    setObjectName(QStringLiteral("SymbolSearchView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(212, 150);
    setFixedWidth(212);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    m_serchTableView = new CCommonTableView(this);
    m_serchTableView->setObjectName(QStringLiteral("m_serchTableView"));
    m_serchTableView->setFixedWidth(210);
    layout->addWidget(m_serchTableView);
    // close() would delete the view, while SymbolLineView holds a plain pointer to it. The code
    // here therefore puts the pop-up away with hide(), and the same object is filled again for the
    // next search.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    // The pop-up must not take the focus, here or through its table: typing goes on in the symbol
    // edit while it is shown, and a focus loss there would run onFocusOutSlot, which hides the
    // pop-up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_serchTableView->setFocusPolicy(Qt::NoFocus);

    m_model = new CCommonTableItemModel(this);
    m_model->setColumnCount(3);
    const char* headers[] = {QT_TR_NOOP("Symbol"), QT_TR_NOOP("Name"), QT_TR_NOOP("Exchange")};
    for (int c = 0; c < 3; ++c)
        m_model->setHeaderItem(c, new QStandardItem(tr(headers[c])), Qt::AlignLeft | Qt::AlignVCenter);
    m_serchTableView->setModel(m_model);
    m_serchTableView->setColumnWidth(0, 70);
    m_serchTableView->setColumnWidth(1, 80);
    m_serchTableView->setColumnWidth(2, 50);
    m_serchTableView->horizontalHeader()->hide();
    m_serchTableView->setGridShown(false);
    // Without mouse tracking the table sends entered only while a button is held, and hovering
    // would not move the selection.
    m_serchTableView->setMouseTracking(true);
    connect(m_serchTableView, &QAbstractItemView::clicked, this, &SymbolSearchView::onTableClicked);
    connect(m_serchTableView, &QAbstractItemView::entered, this, &SymbolSearchView::onMouseEnter);
    uiLog(QStringLiteral("[SymbolSearchView] SymbolSearchView init"));
}

SymbolSearchView::~SymbolSearchView()
{
    uiLog(QStringLiteral("[SymbolSearchView] SymbolSearchView delete"));
}

void SymbolSearchView::setSearchResults(QList<market_quote::FuzzySearchResults> results)
{
    m_model->removeRows(0, m_model->rowCount());
    // Each new result list starts with no row chosen, so Enter takes the typed text until the user
    // picks a row. The current index is reset too, because clearSelection leaves it alone and
    // confirmSelection reads it.
    m_selectedRow = -1;
    m_serchTableView->clearSelection();
    m_serchTableView->setCurrentIndex(QModelIndex());
    for (int i = 0; i < results.size(); ++i) {
        const auto& r = results.at(i);
        if (r.symbol.isEmpty())
            continue;
        m_model->setThemeItem(i, 0, new QStandardItem(r.symbol));
        m_model->setThemeItem(i, 1, new QStandardItem(r.name));
        m_model->setThemeItem(i, 2, new QStandardItem(r.exchange));
    }
    // 25 pixels for a row and 5 over: four rows give a height of 105.
    setFixedHeight(m_model->rowCount() * 25 + 5);
}

// The row is stored even when it lies outside the model; then nothing is highlighted. Keyboard and
// mouse both come through here, so an arrow key goes on from the row last hovered.
void SymbolSearchView::selectRow(int row)
{
    m_selectedRow = row;
    m_serchTableView->clearSelection();
    if (row >= 0 && row < m_model->rowCount()) {
        // Current and selected together: confirmSelection reads the current row.
        m_serchTableView->selectionModel()->setCurrentIndex(
            m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

// Direction 1 moves down and 0 moves up, wrapping at both ends; other values do nothing. With
// three rows, Down goes from 2 to 0 and from no selection (-1) to 0, while Up goes from -1 or 0 to
// 2.
void SymbolSearchView::moveSelection(int direction)
{
    const int rows = m_model->rowCount();
    if (rows <= 0)
        return;
    if (direction == 1) {
        selectRow(m_selectedRow < rows - 1 ? m_selectedRow + 1 : 0);
    } else if (direction == 0) {
        // From no selection (or the first row) Up goes to the last row.
        selectRow(m_selectedRow <= 0 ? rows - 1 : m_selectedRow - 1);
    }
}

void SymbolSearchView::confirmSelection()
{
    const QModelIndex index = m_serchTableView->currentIndex();
    // Hidden before the signal goes out, so its slots already find the pop-up gone. It is hidden
    // even when no row is current and nothing is sent.
    hide();
    if (!index.isValid())
        return;
    // The symbol stands in column 0, whichever column is current; onTableClicked reads it the same
    // way.
    const QString symbol = m_model->index(index.row(), 0).data().toString();
    if (!symbol.isEmpty())
        emit symbolChangeSignal(symbol);
}

void SymbolSearchView::onTableClicked(const QModelIndex& index)
{
    if (index.isValid()) {
        const QString symbol = m_model->index(index.row(), 0).data().toString();
        if (!symbol.isEmpty())
            emit symbolChangeSignal(symbol);
    }
    hide();
}

void SymbolSearchView::onMouseEnter(const QModelIndex& index)
{
    // Moving between cells of one row reports each cell; returning early saves selecting the same
    // row again.
    if (!index.isValid() || index.row() == m_selectedRow)
        return;
    selectRow(index.row());
}

void SymbolSearchView::showResults(QWidget* anchor, QPoint topLeft, int xOffset, int rightGap,
                                   QList<market_quote::FuzzySearchResults> results)
{
    if (isHidden())
        show();
    // Placing reads only the width, which is fixed, so it can come before setSearchResults sets
    // the height for the new rows.
    placeBelow(anchor, topLeft, xOffset, rightGap);
    setSearchResults(results);
}

void SymbolSearchView::placeBelow(QWidget* anchor, QPoint p, int xOffset, int rightGap)
{
    QScreen* screen = anchor->screen();
    // Without a screen a very large area stands in, so that ordinary positions take the offset
    // branch below.
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    const int w = width();
    // The right edge is x plus width, since QRect::right() is one less. On a screen from 0 to 1920
    // with width 212 and gap 20, a point at x 1700 gives 1932, so the pop-up moves to 1708; at x
    // 1000 with offset 30 it goes to 1030.
    if (p.x() + w + rightGap > r.x() + r.width())
        move(r.x() + r.width() - w, p.y() + 30);
    else
        move(p.x() + xOffset, p.y() + 30);
}

// ----------------------------------------------------------- SymbolLineView

namespace {
// The name line under the symbol box, one line of text.
constexpr int kNameHeight = 24;
} // namespace

SymbolLineView::SymbolLineView(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SymbolLineView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(253, 60);
    setFixedHeight(60);
    setSizeIncrement(0, 40);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_labelSymbol = new QLabel(tr("Symbol"), this);
    m_labelSymbol->setMinimumWidth(30);
    m_labelSymbol->setMaximumWidth(100);
    // A name longer than the 30 px keeps clear of its box, as the price and
    // quantity names do inside theirs.
    m_labelSymbol->setContentsMargins(0, 0, 3, 0);
    m_labelSymbol->setFixedHeight(24);
    m_comboBoxSymbol = new CComboBox(this);
    m_comboBoxSymbol->setEditable(true);
    m_comboBoxSymbol->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_comboBoxSymbol->setFixedHeight(28);
    m_comboBoxSymbol->setFocusPolicy(Qt::StrongFocus);
    m_btnSymbolLock = new QPushButton(this);
    m_btnSymbolLock->setFixedSize(20, 24);
    m_btnSymbolLock->setFocusPolicy(Qt::NoFocus);
    auto* lockColumn = new QVBoxLayout;
    lockColumn->setContentsMargins(6, 0, 0, 0);
    lockColumn->addWidget(m_btnSymbolLock);
    row->addWidget(m_labelSymbol);
    row->addWidget(m_comboBoxSymbol);
    row->addLayout(lockColumn);
    m_labelSymbolName = new QLabel(this);
    m_labelSymbolName->setFixedHeight(kNameHeight);
    m_labelSymbolName->setContentsMargins(30, 0, 0, 0);
    outer->addLayout(row);
    outer->addWidget(m_labelSymbolName);

    setAttribute(Qt::WA_StyledBackground);
    m_lineEdit = new SymbolCommLineEdit(m_comboBoxSymbol);
    // The combo takes ownership of the edit and drops the one that setEditable made. The completer
    // and the validator belong to the current edit, so both are set after this call; removing the
    // completer keeps Qt's own completion from competing with the search pop-up.
    m_comboBoxSymbol->setLineEdit(m_lineEdit);
    m_comboBoxSymbol->setCompleter(nullptr);
    // An editable combo is the focus proxy of its edit, so key presses arrive at the combo first
    // and the filter sees Up, Down and Enter before the edit does.
    m_comboBoxSymbol->installEventFilter(this);
    m_labelSymbol->setObjectName(QStringLiteral("labelSymbol"));
    m_comboBoxSymbol->setObjectName(QStringLiteral("comboBoxSymbol"));
    m_btnSymbolLock->setObjectName(QStringLiteral("btnSymbolLock"));
    m_labelSymbolName->setObjectName(QStringLiteral("labelSymbolName"));
    m_btnSymbolLock->setProperty("SelectedWidget", QStringLiteral("false"));
    m_comboBoxSymbol->setValidator(new QRegularExpressionValidator(symbolInputPattern(), this));
    m_btnSymbolLock->setCursor(Qt::PointingHandCursor);
    m_labelSymbolName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(m_btnSymbolLock, &QPushButton::clicked, this, &SymbolLineView::onBtnSymbolLockClicked);
    // textEdited reports only the user's typing, so the text that setSymbol writes does not start
    // another search.
    connect(m_lineEdit, &QLineEdit::textEdited, this, &SymbolLineView::onTextEdit);
    connect(m_lineEdit, &SymbolCommLineEdit::getFocusSignal, this, &SymbolLineView::onFocusInSlot);
    connect(m_lineEdit, &SymbolCommLineEdit::lostFocusSignal, this, &SymbolLineView::onFocusOutSlot);
    connect(m_comboBoxSymbol, &CComboBox::clickedSignal, this, &SymbolLineView::onComboBoxClicked);
    connect(m_lineEdit, &SymbolCommLineEdit::mouseClickedSignal, this, &SymbolLineView::onHideSearView);
}

// The edit reports its focus loss while the children go: not to a half-destroyed line.
SymbolLineView::~SymbolLineView()
{
    disconnect(m_lineEdit, nullptr, this, nullptr);
    disconnect(m_resultConnection);
    // The combo is a child and is deleted only in the base destructor, after this class's own
    // members are gone.
    m_comboBoxSymbol->removeEventFilter(this);
}

// Returns true only when the symbol changed. A disabled combo refuses the call, and an unchanged
// symbol still gets its text rewritten, which replaces a half-typed entry, but sends no signal.
bool SymbolLineView::setSymbol(QString symbol)
{
    if (!m_comboBoxSymbol->isEnabled())
        return false;
    const QString t = normalizeSymbolText(symbol);
    // The box shows what the store gives as main contract, while m_symbol and the signal carry the
    // normalized symbol itself; the two texts can differ.
    const QString shown = SecurityBaseInfoManage::instance()->getMainContract(t);
    m_comboBoxSymbol->setEditText(shown);
    if (t == m_symbol)
        return false;
    // Stored before the signal, so slots that call getSymbol get the new value. The old name is
    // cleared as well, since it belongs to the previous symbol; a slot can set the new one through
    // setSymbolName.
    m_symbol = t;
    m_labelSymbolName->clear();
    m_labelSymbolName->setToolTip(QString());
    fitNameHeight();
    emit symbolChangeSignal(t);
    uiLog(QStringLiteral("[SymbolLineView] setSymbol symbol=%1").arg(t));
    return true;
}

bool SymbolLineView::isSearchViewVisible() const
{
    return m_searchView && m_searchView->isVisible();
}

// Disabling also makes setSymbol refuse, because that tests the combo. The lock button's look is
// left as it is and lockStatusChangedSignal is not sent.
void SymbolLineView::setSymbolEnabled(bool enabled)
{
    m_lineEdit->setEnabled(enabled);
    m_comboBoxSymbol->setEnabled(enabled);
}

void SymbolLineView::setLockBtnHidden(bool hidden)
{
    m_btnSymbolLock->setHidden(hidden);
}

void SymbolLineView::setSymbolName(const QString& name)
{
    m_labelSymbolName->setText(name);
    fitNameHeight();
}

void SymbolLineView::setSymbolNameWraps()
{
    // The height is fixed, so the maximum is the present height. Call this while the name still
    // takes one line: a height that has already grown would become the base and be added to again.
    m_oneLineHeight = maximumHeight();
    m_labelSymbolName->setWordWrap(true);
    fitNameHeight();
}

// Does nothing until setSymbolNameWraps has stored a base height. The line grows by what the name
// needs beyond one line: with a base of 60 and a wrapped name of 38, it becomes 60 + 38 - 24 = 74.
// An empty name counts as one line.
void SymbolLineView::fitNameHeight()
{
    if (m_oneLineHeight <= 0)
        return;
    const int oneLine = kNameHeight;
    const int name = m_labelSymbolName->text().isEmpty()
                         ? oneLine
                         : std::max(oneLine, m_labelSymbolName->heightForWidth(width()));
    m_labelSymbolName->setFixedHeight(name);
    setFixedHeight(m_oneLineHeight + name - oneLine);
}

void SymbolLineView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can change the wrapping. The height set here may cause another resize, but the
    // width is then the same and gives the same height, so it settles.
    fitNameHeight();
}

void SymbolLineView::setSymbolNameToolTip(const QString& tip)
{
    m_labelSymbolName->setToolTip(tip);
}

void SymbolLineView::hideSearchView()
{
    if (isSearchViewVisible())
        m_searchView->hide();
}

void SymbolLineView::onBtnSymbolLockClicked()
{
    uiLog(QStringLiteral("[SymbolLineView]  Lock clicked"));
    // The lock has no flag of its own: an enabled combo means unlocked, so this click locks it and
    // the signal carries true.
    const bool lock = m_comboBoxSymbol->isEnabled();
    m_comboBoxSymbol->setEnabled(!lock);
    m_btnSymbolLock->setProperty("SelectedWidget", lock ? QStringLiteral("true") : QStringLiteral("false"));
    // Style sheet rules that depend on a property are not applied again when it changes, so the
    // button is repolished. The repaint then draws it at once, before the slots of the signal run.
    repolishWidget(m_btnSymbolLock);
    m_btnSymbolLock->repaint();
    emit lockStatusChangedSignal(!m_comboBoxSymbol->isEnabled());
}

void SymbolLineView::onTextEdit(const QString& text)
{
    if (!text.isEmpty())
        marketManager()->fuzzySearch(text);
    else
        hideSearchView();
}

void SymbolLineView::onFocusInSlot()
{
    // Only the focused line receives answers.
    disconnect(m_resultConnection);
    m_resultConnection = connect(marketManager(), &UiMarketDataManage::fuzzySearchResultSignal, this,
                                 &SymbolLineView::fuzzySearchResultSlot);
}

void SymbolLineView::onFocusOutSlot()
{
    // Disconnected before the reset, so nothing the shared manager sends from here on can open the
    // pop-up of a line the user has left.
    disconnect(m_resultConnection);
    marketManager()->resetFuzzySearch();
    hideSearchView();
}

void SymbolLineView::fuzzySearchResultSlot(QList<market_quote::FuzzySearchResults> result)
{
    if (result.isEmpty()) {
        hideSearchView();
        return;
    }
    if (!m_searchView) {
        // Made at the first non-empty result and reused afterwards; as a child it goes with the
        // line. Its signal leads to setSymbol, so a picked row follows the same path as typed
        // text.
        m_searchView = new SymbolSearchView(this);
        connect(m_searchView, &SymbolSearchView::symbolChangeSignal, this, &SymbolLineView::setSymbol);
    }
    m_searchView->showResults(this, mapToGlobal(QPoint(0, 0)), 30, 20, result);
}

void SymbolLineView::onComboBoxClicked()
{
    // A second press closes the pop-up, so the combo works as a toggle.
    if (isSearchViewVisible()) {
        m_searchView->hide();
        return;
    }
    const QStringList history = CLoginDataManager::instance()->getSymbolHistory();
    if (history.isEmpty())
        return;
    // Uses the search answer's path directly, without the focus connection. When the store knows
    // none of the recent symbols the rows are empty, and nothing is shown.
    fuzzySearchResultSlot(recentSymbolRows(history, CLoginDataManager::instance()->getViewParam(3)));
}

void SymbolLineView::onHideSearView()
{
    hideSearchView();
}

void SymbolLineView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_labelSymbol->setText(tr("Symbol"));
        market_quote::SecurityInfo info;
        // The name is fetched again in the new language; if the store does not find the symbol,
        // the old name stays.
        if (!m_symbol.isEmpty() && SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, info)) {
            const QString name = getSecurityName(info, CLoginDataManager::instance()->getViewParam(3));
            m_labelSymbolName->setText(name);
            m_labelSymbolName->setToolTip(name);
        }
    }
    QWidget::changeEvent(event);
}

bool SymbolLineView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_comboBoxSymbol)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (isSearchViewVisible()) {
        if (key == Qt::Key_Up) {
            m_searchView->moveSelection(0);
            // Up and Down are consumed while the pop-up is open, so the combo does not also step
            // through its own items.
            return true;
        }
        if (key == Qt::Key_Down) {
            m_searchView->moveSelection(1);
            return true;
        }
        if (enter) {
            // With no row chosen Enter takes the typed text; with one chosen, confirmSelection
            // sends its symbol to setSymbol. Enter is not consumed in either case and goes on to
            // the combo.
            if (m_searchView->getSelectedRow() < 0) {
                const QString text = m_comboBoxSymbol->currentText();
                if (!text.isEmpty())
                    setSymbol(text);
            } else {
                m_searchView->confirmSelection();
            }
            hideSearchView();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (enter)
        setSymbol(m_comboBoxSymbol->currentText());
    return QWidget::eventFilter(watched, event);
}
