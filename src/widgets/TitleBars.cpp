/*
 * Builds the title strips of several views: two symbol bars, an account bar, a futures contract
 * bar and a plain tool bar. The symbol bars share one base class, where typed text goes to the
 * market manager's fuzzy search, results return by signal while the edit has focus, and a choice
 * is stored and announced through updateSymbolSignal. The symbol and account bars are locked by
 * disabling their combo box. Several setters change a bar without emitting, so an owner can pass
 * on state without causing an echo, and group handling is delegated to GroupButtonControl where a
 * group button exists.
 */
#include "TitleBars.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QStandardItem>

#include "CommonComboBox.h"
#include "CommonMessageBox.h"
#include "CommonTableView.h"
#include "DialogRunner.h"
#include "GroupSetView.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SessionManagement.h"
#include "SymbolChecks.h"
#include "SymbolInputs.h"
#include "TableItemModels.h"
#include "UIDataManage.h"
#include "WatchGroupRemoval.h"
#include "UiMarketCallbacks.h"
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

QPushButton* plainButton(QWidget* parent, int w, int h)
{
    auto* b = new QPushButton(parent);
    b->setFixedSize(w, h);
    // A click must not take focus from the symbol edit, since losing focus makes onFocusOutSlot
    // reset the search and close its list.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

int providerLanguage(market_quote::MarketDataProvider* provider)
{
    // View parameter 3 is the language setting used when no provider is at hand;
    // OrderDepthTitleView reads the same one.
    return provider ? provider->getLanguage() : CLoginDataManager::instance()->getViewParam(3);
}

} // namespace

// ------------------------------------------------------ SymbolTitleBarBase

SymbolTitleBarBase::SymbolTitleBarBase(const char* className, bool chartTrade, QWidget* parent,
                                       CSessionManagement* sessions)
    : QWidget(parent), m_className(className), m_chartTrade(chartTrade), m_runner(std::make_shared<CDialogRunner>())
{
    setObjectName(QLatin1String(className));
    setWindowTitle(QStringLiteral("Form"));
    resize(684, 40);
    setMinimumHeight(23);
    setMaximumHeight(40);
    m_symbolComboBox = new CComboBox(this);
    m_symbolComboBox->setEditable(true);
    m_symbolComboBox->setMinimumSize(100, 23);
    m_symbolComboBox->setMaximumSize(120, 23);
    m_labelSymbolName = new QLabel(this);
    m_labelSymbolName->setMinimumSize(100, 20);
    // 16777215 is Qt's largest widget size, so the width is in effect unlimited.
    m_labelSymbolName->setMaximumSize(16777215, 20);
    m_btnDelay = plainButton(this, 20, 20);
    m_btnCustomize = plainButton(this, 23, 23);
    m_groupBtn = plainButton(this, 20, 20);
    m_pushButtonLock = plainButton(this, 20, 20);
    // The two variants own different widgets: the contract and mode buttons are made only here,
    // the tip label only in the other branch. That is why the shared code further down tests these
    // pointers before using them.
    if (!chartTrade) {
        m_btnContractInfo = plainButton(this, 16, 16);
        m_pushButtonMod = plainButton(this, 20, 20);
        auto* top = new QHBoxLayout(this);
        top->setObjectName(QStringLiteral("horizontalLayout_4"));
        top->setSpacing(0);
        top->setContentsMargins(0, 0, 0, 0);
        auto* l3 = new QHBoxLayout;
        l3->setSpacing(8);
        l3->addWidget(m_symbolComboBox);
        l3->addWidget(m_labelSymbolName);
        auto* l1 = new QHBoxLayout;
        l1->setSpacing(7);
        l1->addWidget(m_btnDelay);
        l1->addWidget(m_btnContractInfo);
        l1->addWidget(m_btnCustomize);
        auto* l2 = new QHBoxLayout;
        l2->addWidget(m_groupBtn);
        l2->addWidget(m_pushButtonLock);
        l2->addWidget(m_pushButtonMod);
        top->addLayout(l3);
        // The name's own gap before its buttons: the contract button
        // otherwise touches the name.
        top->addSpacing(8);
        top->addLayout(l1);
        // The expanding spacer takes up the spare width and keeps the group, lock and mode buttons
        // at the right edge.
        top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        top->addLayout(l2);
    } else {
        m_tipLabel = new QLabel(this);
        m_tipLabel->setMinimumSize(220, 0);
        auto* l = new QHBoxLayout(this);
        l->setObjectName(QStringLiteral("horizontalLayout"));
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_symbolComboBox);
        l->addWidget(m_pushButtonLock);
        l->addWidget(m_labelSymbolName);
        l->addWidget(m_btnDelay);
        l->addWidget(m_btnCustomize);
        l->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        l->addWidget(m_tipLabel);
        l->addWidget(m_groupBtn);
    }
    setAttribute(Qt::WA_StyledBackground);
    m_provider = marketManager();

    m_symbolComboBox->setObjectName(QStringLiteral("comboBoxSymbol"));
    m_labelSymbolName->setObjectName(QStringLiteral("labelSymbolName"));
    m_pushButtonLock->setObjectName(QStringLiteral("pushButtonLock"));
    m_pushButtonLock->setProperty("SelectedWidget", QStringLiteral("false"));
    m_pushButtonLock->setCursor(Qt::PointingHandCursor);
    m_btnDelay->setObjectName(QStringLiteral("btnDelay"));
    m_btnDelay->setToolTip(tr("Delayed at least 15 minutes"));
    m_btnDelay->setCursor(Qt::PointingHandCursor);
    initGroupButton(m_groupBtn, tr("Group settings"));
    m_btnCustomize->setObjectName(QStringLiteral("btnCustomize"));
    m_btnCustomize->setProperty("SelectedWidget", QStringLiteral("false"));
    // A style sheet rule that depends on a dynamic property takes effect only after the widget is
    // polished again.
    repolishWidget(m_btnCustomize);
    m_btnCustomize->setCursor(Qt::PointingHandCursor);
    if (m_pushButtonMod) {
        m_pushButtonMod->setObjectName(QStringLiteral("pushButtonMod"));
        m_pushButtonMod->setCursor(Qt::PointingHandCursor);
    }
    if (m_btnContractInfo) {
        m_btnContractInfo->setObjectName(QStringLiteral("btnContractInfo"));
        m_btnContractInfo->setToolTip(tr("Contract Info"));
        m_btnContractInfo->setCursor(Qt::PointingHandCursor);
    }
    if (m_tipLabel) {
        m_tipLabel->setObjectName(QStringLiteral("tipLabel"));
        QFont f = font();
        // QFontInfo gives the size really in use; QFont::pixelSize would return -1 for a font set
        // in points. A 12 pixel font becomes 14.
        f.setPixelSize(QFontInfo(f).pixelSize() + 2);
        m_tipLabel->setFont(f);
    }
    // The order-entry symbol pattern, '.' included (class-share symbols).
    auto* validator = new QRegularExpressionValidator(symbolInputPattern(), this);
    m_group = new GroupButtonControl(m_groupBtn, this);
    m_group->paint();
    connect(m_group, &GroupButtonControl::changed, this, &SymbolTitleBarBase::groupIdChangeSignal);

    m_lineEdit = new SymbolCommLineEdit(m_symbolComboBox);
    fitLineEditHeight();
    // The edit has to be installed before the next two calls, because the combo box hands
    // validator and completer to whichever edit it holds at that moment. Clearing the completer
    // turns off Qt's own completion, which would compete with the search list.
    m_symbolComboBox->setLineEdit(m_lineEdit);
    m_symbolComboBox->setValidator(validator);
    m_symbolComboBox->setCompleter(nullptr);
    // An editable combo box is the focus proxy of its line edit, so key presses reach the box
    // first and are caught there.
    m_symbolComboBox->installEventFilter(this);

    m_listModel = new CCommonTableItemModel();
    m_listModel->setParent(this);
    m_listModel->setColumnCount(3);
    m_listModel->setHeaderItem(0, new QStandardItem(tr("Symbol")), Qt::AlignLeft | Qt::AlignVCenter);
    m_listModel->setHeaderItem(1, new QStandardItem(tr("Name")), Qt::AlignLeft | Qt::AlignVCenter);
    m_listModel->setHeaderItem(2, new QStandardItem(tr("Exchange")), Qt::AlignLeft | Qt::AlignVCenter);
    m_listView = new CCommonTableView(this);
    m_listView->hide();
    m_listView->setModel(m_listModel);
    m_listView->horizontalHeader()->hide();
    m_listView->setColumnWidth(0, 80);
    m_listView->setColumnWidth(1, 70);
    m_listView->setColumnWidth(2, 60);
    m_listView->setGridShown(false);
    m_listView->setMinimumWidth(210);
    connect(m_listView, &QAbstractItemView::entered, this, &SymbolTitleBarBase::onMouseEnter);

    if (m_tipLabel)
        m_tipLabel->setFixedWidth(220);
    // Stays hidden until quoteChangeSlot or setDelayTagVisible decides otherwise.
    m_btnDelay->hide();

    connect(m_pushButtonLock, &QPushButton::clicked, this, &SymbolTitleBarBase::onpushButtonLock_clicked);
    connect(m_symbolComboBox, qOverload<int>(&QComboBox::activated), this, &SymbolTitleBarBase::buttonClickUpdateSymbol);
    // textEdited reports typing only, so the setEditText calls in this class do not start a
    // search.
    connect(m_lineEdit, &QLineEdit::textEdited, this, &SymbolTitleBarBase::onTextEdit);
    connect(m_lineEdit, &SymbolCommLineEdit::getFocusSignal, this, &SymbolTitleBarBase::onFocusInSlot);
    connect(m_lineEdit, &SymbolCommLineEdit::lostFocusSignal, this, &SymbolTitleBarBase::onFocusOutSlot);
    connect(m_lineEdit, &SymbolCommLineEdit::mouseClickedSignal, this, &SymbolTitleBarBase::onHideSearView);
    connect(m_symbolComboBox, &CComboBox::clickedSignal, this, &SymbolTitleBarBase::onComboBoxClicked);
    connect(m_groupBtn, &QPushButton::clicked, this, &SymbolTitleBarBase::onGroupBtnClicked);
    connect(m_btnCustomize, &QPushButton::clicked, this, &SymbolTitleBarBase::addCustomizeSymbol);
    connect(CLoginDataManager::instance(), &CLoginDataManager::updateWatchSymbolSignal, this,
            &SymbolTitleBarBase::onUpdateWatchSymbolSlot);
    // A session manager passed in takes the place of the global one.
    connect(sessions ? sessions : CSessionManagement::getInstance(), &CSessionManagement::quoteChangeFinishedSignal,
            this, &SymbolTitleBarBase::quoteChangeSlot);
}

SymbolTitleBarBase::~SymbolTitleBarBase()
{
    // Child widgets are destroyed by the QWidget destructor, after this class's part is gone. A
    // focus-lost signal sent then would run onFocusOutSlot on a half-destroyed bar, so the links
    // to the line edit, the search results and the event filter are cut first.
    disconnect(m_lineEdit, nullptr, this, nullptr);
    disconnect(m_resultConnection);
    m_symbolComboBox->removeEventFilter(this);
}

void SymbolTitleBarBase::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    // A null runner is replaced by a default one, because later code dereferences m_runner without
    // a check.
    m_runner = runner ? std::move(runner) : std::make_shared<CDialogRunner>();
}

void SymbolTitleBarBase::setSymbolName(const QString& name)
{
    m_labelSymbolName->setText(name);
}

void SymbolTitleBarBase::setSymbolNameToolTip(const QString& tip)
{
    m_labelSymbolName->setToolTip(tip);
}

void SymbolTitleBarBase::setDelayTagVisible(bool visible)
{
    // Holds only until the next finished quote change, when quoteChangeSlot works out the
    // visibility from the symbol again.
    m_btnDelay->setVisible(visible);
}

bool SymbolTitleBarBase::isLocked() const
{
    // The combo box's enabled state is itself the lock; there is no second flag that could
    // disagree with it.
    return !m_symbolComboBox->isEnabled();
}

// Shared by the click and by setLockStatus. It emits nothing, so a lock set by code is not
// reported as a user's action.
void SymbolTitleBarBase::applyLock(bool locked)
{
    m_symbolComboBox->setEnabled(!locked);
    m_pushButtonLock->setProperty("SelectedWidget", locked ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(m_pushButtonLock);
    m_pushButtonLock->repaint();
}

void SymbolTitleBarBase::setLockStatus(bool locked)
{
    applyLock(locked);
}

void SymbolTitleBarBase::hideCustomizeBtn()
{
    m_btnCustomize->hide();
}

void SymbolTitleBarBase::onpushButtonLock_clicked()
{
    uiLog(QStringLiteral("[%1] Lock button clicked").arg(QLatin1String(m_className)));
    applyLock(!isLocked());
    // Sent after the switch, so the signal carries the new state.
    emit lockStatusChangedSignal(isLocked());
}

void SymbolTitleBarBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitLineEditHeight();
}

// Runs once in the constructor and again on each resize. A bar 40 high gives min(36, 23) = 23 and
// one 23 high gives 19. The symbol box needs its maximum height set beforehand.
void SymbolTitleBarBase::fitLineEditHeight()
{
    // The bar's height less 4, but never taller than the symbol box it sits
    // in: a 40-high bar gave the line edit 36 pixels in the 23-high box and
    // its text was drawn below the box's edge.
    m_lineEdit->setFixedHeight(qMin(height() - 4, m_symbolComboBox->maximumHeight()));
}

void SymbolTitleBarBase::hideSearchView()
{
    // The list is created with the first non-empty result, so before that there is nothing to
    // hide.
    if (m_searchView && m_searchView->isVisible())
        m_searchView->hide();
}

void SymbolTitleBarBase::onTextEdit(const QString& text)
{
    // An empty text asks for no search and just closes the list. Otherwise the answer comes back
    // later through fuzzySearchResultSlot.
    if (!text.isEmpty())
        marketManager()->fuzzySearch(text);
    else
        hideSearchView();
}

void SymbolTitleBarBase::onFocusInSlot()
{
    // The bars share one market manager whose results go to whoever is connected, so a bar listens
    // only from focus-in to focus-out. The old link is dropped first, or a repeated focus-in would
    // deliver each result twice.
    disconnect(m_resultConnection);
    m_resultConnection = connect(marketManager(), &UiMarketDataManage::fuzzySearchResultSignal, this,
                                 &SymbolTitleBarBase::fuzzySearchResultSlot);
}

void SymbolTitleBarBase::onFocusOutSlot()
{
    // Disconnected before the reset, so that a result sent while resetting does not open the list
    // again.
    disconnect(m_resultConnection);
    marketManager()->resetFuzzySearch();
    hideSearchView();
}

void SymbolTitleBarBase::onHideSearView()
{
    hideSearchView();
}

void SymbolTitleBarBase::fuzzySearchResultSlot(QList<market_quote::FuzzySearchResults> result)
{
    // Serves two sources: the manager's search signal and the recent symbols from
    // onComboBoxClicked. An empty result closes the list rather than showing it blank.
    if (result.isEmpty()) {
        hideSearchView();
        return;
    }
    if (!m_searchView) {
        m_searchView = new SymbolSearchView(this);
        connect(m_searchView, &SymbolSearchView::symbolChangeSignal, this, &SymbolTitleBarBase::setSymbol);
    }
    if (m_searchView->isHidden())
        m_searchView->show();
    m_searchView->placeBelow(this, m_symbolComboBox->mapToGlobal(QPoint(0, 0)), 0, 0);
    m_searchView->setSearchResults(result);
}

void SymbolTitleBarBase::setSymbol(QString symbol)
{
    // Normalised here too, so "700" and "00700" are one symbol.
    const QString s = normalizeSymbolText(symbol);
    // Written before the comparison, so the box shows the normalised form even when the symbol
    // itself is unchanged: with "00700" current, typing "700" puts "00700" back and emits nothing.
    m_symbolComboBox->setEditText(s);
    if (s == m_symbol)
        return;
    // The old name must not stand beside the new symbol; the label stays blank until a name is set
    // again.
    m_labelSymbolName->clear();
    // Stored before the signal, so a receiver that calls setSymbol with the same symbol returns at
    // the check above instead of looping.
    m_symbol = s;
    emit updateSymbolSignal(s);
}

void SymbolTitleBarBase::buttonClickUpdateSymbol(int)
{
    uiLog(QStringLiteral("[%1] m_symbolComboBox clicked").arg(QLatin1String(m_className)));
    const QString text = m_symbolComboBox->currentText();
    const QString symbol = normalizeSymbolText(text);
    if (symbol.isEmpty())
        return;
    // By default an editable combo box adds entered text to its own items. For a symbol outside
    // the recent list that item is taken out again, and since removing it can change the edit
    // text, the symbol is written back afterwards.
    if (!m_recentSymbols.contains(symbol)) {
        const int row = m_symbolComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row >= 0)
            m_symbolComboBox->removeItem(row);
        m_symbolComboBox->setEditText(symbol);
    } else if (text != symbol) {
        m_symbolComboBox->setCurrentText(symbol);
    }
    // After Enter the event filter has already stored the symbol through setSymbol, so this test
    // fails and the change is announced once, not twice.
    if (symbol != m_symbol) {
        m_symbol = symbol;
        m_labelSymbolName->clear();
        emit updateSymbolSignal(symbol);
    }
}

void SymbolTitleBarBase::onComboBoxClicked()
{
    // A second click on the box closes the open list.
    if (m_searchView && m_searchView->isVisible()) {
        m_searchView->hide();
        return;
    }
    m_recentSymbols = CLoginDataManager::instance()->getSymbolHistory();
    if (m_recentSymbols.isEmpty())
        return;
    // Recent symbols are turned into search rows and shown in the same list, so picking one also
    // ends in setSymbol.
    fuzzySearchResultSlot(recentSymbolRows(m_recentSymbols, providerLanguage(m_provider)));
}

void SymbolTitleBarBase::onMouseEnter(const QModelIndex& index)
{
    // Moving across the cells of one row reports several indexes; the selection is redone only
    // when the row changes.
    if (!index.isValid() || index.row() == m_hoverRow)
        return;
    m_hoverRow = index.row();
    m_listView->clearSelection();
    m_listView->selectRow(m_hoverRow);
}

bool SymbolTitleBarBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_symbolComboBox || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // With the list open, the arrow keys and Enter belong to the list. Returning true keeps them
    // from the combo box, which would otherwise step through its own items.
    if (m_searchView && m_searchView->isVisible()) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_searchView->moveSelection(key == Qt::Key_Down ? 1 : 0);
            return true;
        }
        if (enter) {
            // With no row selected, Enter takes the typed text as the symbol, and an empty box
            // goes back to the current symbol. With a row selected, that row is confirmed instead.
            if (m_searchView->getSelectedRow() < 0) {
                if (!m_symbolComboBox->currentText().isEmpty())
                    setSymbol(m_symbolComboBox->currentText());
                else
                    m_symbolComboBox->setEditText(m_symbol);
            } else {
                m_searchView->confirmSelection();
            }
            hideSearchView();
            return true;
        }
        // Other keys go on to the box, so typing continues to refine the search while the list is
        // open.
        return QWidget::eventFilter(watched, event);
    }
    if (enter) {
        const QString symbol = normalizeSymbolText(m_symbolComboBox->currentText());
        if (symbol.isEmpty()) {
            // Nothing to choose: the box shows the current symbol again.
            m_symbolComboBox->setEditText(m_symbol);
            return true;
        }
        // Normalised first, so the box's activation that follows sees the
        // same symbol and emits nothing more.
        setSymbol(symbol);
    }
    return QWidget::eventFilter(watched, event);
}

void SymbolTitleBarBase::quoteChangeSlot()
{
    // Without a symbol the tag is hidden and the delay check is not asked.
    m_btnDelay->setVisible(!m_symbol.isEmpty() && isDelayedQuoteSymbol(m_symbol));
}

void SymbolTitleBarBase::onGroupBtnClicked()
{
    m_group->open();
}

// This and the neighbouring group slots pass straight through to GroupButtonControl, which holds
// the group state for the bar.
void SymbolTitleBarBase::onGroupIdchange(uint32_t id)
{
    m_group->onGroupIdchange(id);
}

void SymbolTitleBarBase::onGroupViewClose()
{
    m_group->onGroupViewClose();
}

void SymbolTitleBarBase::refreshCustomizeBtn(bool selected)
{
    // The property is the text "true" or "false", not a bool, in the same form that the
    // constructor and applyLock write.
    m_btnCustomize->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(m_btnCustomize);
}

// Acts as a toggle. A symbol already watched opens a picker for removal; another one is added at
// once, followed by a picker for further groups if the user has any. The button's look is not
// changed here but in onUpdateWatchSymbolSlot, when the store reports the change.
void SymbolTitleBarBase::addCustomizeSymbol()
{
    uiLog(QStringLiteral("[%1] m_btnCustomize clicked").arg(QLatin1String(m_className)));
    // "--" is placeholder text and not a symbol. The chart bar skips the check on the name label
    // that follows.
    if (m_symbol == QLatin1String("--"))
        return;
    if (!m_chartTrade && m_labelSymbolName->text() == QLatin1String("--"))
        return;
    WatchSymbolData::WatchSymbolInfo info;
    info.symbol = m_symbol;
    market_quote::SecurityInfo security;
    // When the security is unknown the entry is still added, with just its symbol filled in.
    if (!m_symbol.isEmpty() && SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, security)) {
        info.chiName = security.chi_name;
        info.gbName = security.gb_name;
        info.engName = security.eng_name;
        info.shortName = security.short_name;
        info.expiryDate = formatDate(security.maturity_date);
    }
    CLoginDataManager* store = CLoginDataManager::instance();
    if (store->isCustomizeSymbol(m_symbol)) {
        auto* picker = new GroupsListMenuWidget(this);
        m_groupsPicker = picker;
        // The flag tells the two uses of the picker apart: false here leads to
        // DeleteOptionalActionSLOT, true further down leads to AddGroupsActionSLOT.
        picker->initView(false, m_symbol);
        connect(picker, qOverload<QList<int>>(&GroupsListMenuWidget::addGroupsName), this,
                &SymbolTitleBarBase::DeleteOptionalActionSLOT);
        picker->moveTo(QCursor::pos());
        picker->show();
        return;
    }
    if (m_symbol.isEmpty()) {
        CommonMessageBox box(1, tr("Error"), tr("Symbol is empty cannot be add Customize Symbol!"), this);
        m_runner->exec(&box);
        return;
    }
    // The add does not wait for the picker: with an empty group list the symbol is stored now, so
    // closing the picker without a choice still leaves it watched.
    store->addWatchSymbol(info, QList<int>());
    if (store->hasUserWatchGroup()) {
        auto* picker = new GroupsListMenuWidget(this);
        m_groupsPicker = picker;
        picker->initView(true, m_symbol);
        connect(picker, qOverload<QList<int>>(&GroupsListMenuWidget::addGroupsName), this,
                &SymbolTitleBarBase::AddGroupsActionSLOT);
        picker->moveTo(QCursor::pos());
        picker->show();
    }
}

// Second step of an add: the symbol was stored by addCustomizeSymbol before the picker opened, and
// this call sends the groups picked there.
void SymbolTitleBarBase::AddGroupsActionSLOT(QList<int> ids)
{
    WatchSymbolData::WatchSymbolInfo info;
    info.symbol = m_symbol;
    CLoginDataManager::instance()->addWatchSymbol(info, ids);
}

void SymbolTitleBarBase::DeleteOptionalActionSLOT(QList<int> ids)
{
    // The picker is put away before the question opens, so that the two are not on screen
    // together.
    if (m_groupsPicker)
        m_groupsPicker->hide();
    const WatchRemovalTexts texts{
        tr("Question"),
        tr("The selected group contains the default group. After deleting the selected content from the default "
           "group, it will be synchronized to other groups. Do you want to delete the selected ?"),
        tr("The selected content will be deleted from this group. Do you want to delete the selected?")};
    removeWatchSymbolAfterQuestion(*m_runner, m_symbol, ids, texts, 2, this);
}

void SymbolTitleBarBase::onUpdateWatchSymbolSlot(WatchSymbolData::WatchSymbolInfo info, bool isAdd)
{
    // The store reports each change to all bars, so a bar ignores symbols it is not showing. This
    // path also covers changes made elsewhere, such as in another bar with the same symbol.
    if (info.symbol != m_symbol)
        return;
    refreshCustomizeBtn(isAdd);
}

void SymbolTitleBarBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        market_quote::SecurityInfo security;
        if (!m_symbol.isEmpty() && SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, security)) {
            // A security's name is not a translated string but is chosen from its record by
            // language, so it has to be looked up again.
            const QString name = getSecurityName(security, providerLanguage(m_provider));
            m_labelSymbolName->setText(name);
            m_labelSymbolName->setToolTip(name);
            m_btnDelay->setToolTip(tr("Delayed at least 15 minutes"));
            m_groupBtn->setToolTip(tr("Group settings"));
            if (m_btnContractInfo)
                m_btnContractInfo->setToolTip(tr("Contract Info"));
        }
    }
    QWidget::changeEvent(event);
}

// --------------------------------------------------------- SymbolTittleView

SymbolTittleView::SymbolTittleView(QWidget* parent, CSessionManagement* sessions)
    : SymbolTitleBarBase("SymbolTittleView", false, parent, sessions)
{
    // Passing false to the base is what creates both buttons connected here.
    connect(m_pushButtonMod, &QPushButton::clicked, this, &SymbolTittleView::buttonClickUpdateMod);
    connect(m_btnContractInfo, &QPushButton::clicked, this, &SymbolTittleView::clickContractInfoBtnSignal);
}

// The silent counterpart of setSymbol: it neither normalises nor emits. Pass the normalised form,
// because setSymbol compares with the stored text and would take "00700" after "700" for a new
// symbol.
void SymbolTittleView::setSymbolText(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbolComboBox->setEditText(symbol);
    m_labelSymbolName->clear();
    m_symbol = symbol;
}

void SymbolTittleView::setGroupId(uint32_t id)
{
    m_group->setGroupId(id);
}

void SymbolTittleView::updateCustomizeBtn(const QString& symbol)
{
    // Needed after a change of symbol, since the store's signal reports additions and removals but
    // not that the bar now shows something else.
    refreshCustomizeBtn(CLoginDataManager::instance()->isCustomizeSymbol(symbol));
}

void SymbolTittleView::setModBtnHidden(bool hidden)
{
    m_pushButtonMod->setHidden(hidden);
}

void SymbolTittleView::setContractInfoBtnHidden(bool hidden)
{
    m_btnContractInfo->setHidden(hidden);
}

void SymbolTittleView::buttonClickUpdateMod()
{
    uiLog(QStringLiteral("[SymbolTittleView] m_pushButtonMod clicked"));
    // The argument is left empty; the signal tells only that the button was clicked.
    emit updateModSignal(QString());
}

// ------------------------------------------------------ ChartTradeTitleView

ChartTradeTitleView::ChartTradeTitleView(QWidget* parent, CSessionManagement* sessions)
    : SymbolTitleBarBase("ChartTradeTitleView", true, parent, sessions)
{
}

void ChartTradeTitleView::updateTipLabelText(const QString& text)
{
    // Relies on the true passed to the base constructor, without which the label is not created.
    m_tipLabel->setText(text);
}

// -------------------------------------------------------- AccountTittleView

AccountTittleView::AccountTittleView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AccountTittleView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 40);
    setMinimumHeight(23);
    setMaximumHeight(40);
    auto* l = new QHBoxLayout(this);
    l->setObjectName(QStringLiteral("horizontalLayout"));
    l->setSpacing(6);
    l->setContentsMargins(0, 0, 0, 0);
    m_comboBoxAccount = new CCommonComboBox(this);
    m_comboBoxAccount->setMinimumSize(140, 23);
    m_btnLockAccount = plainButton(this, 20, 20);
    m_titleLabel = new QLabel(this);
    m_groupBtn = plainButton(this, 20, 20);
    m_pushButtonMod = plainButton(this, 20, 20);
    l->addWidget(m_comboBoxAccount);
    l->addWidget(m_btnLockAccount);
    l->addWidget(m_titleLabel);
    l->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Index 3 is the spacer, after the box, the lock button and the title. Its large stretch gives
    // it nearly all spare width, so adding a widget in front of it means changing this index.
    l->setStretch(3, 10000);
    l->addWidget(m_groupBtn);
    l->addWidget(m_pushButtonMod);
    m_comboBoxAccount->setEditable(false);
    m_comboBoxAccount->setObjectName(QStringLiteral("comboBoxAccount"));
    m_btnLockAccount->setObjectName(QStringLiteral("btnLockAccount"));
    m_btnLockAccount->setProperty("SelectedWidget", QStringLiteral("false"));
    m_pushButtonMod->setObjectName(QStringLiteral("pushButtonMod"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    initGroupButton(m_groupBtn, tr("Group settings"));
    m_group = new GroupButtonControl(m_groupBtn, this);
    m_group->paint();
    connect(m_group, &GroupButtonControl::changed, this, &AccountTittleView::groupIdChangeSignal);
    m_btnLockAccount->setCursor(Qt::PointingHandCursor);
    m_pushButtonMod->setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    connect(m_btnLockAccount, &QPushButton::clicked, this, &AccountTittleView::onBtnLockAccountClicked);
    // Made through connectBox so that the link can be cut while code changes the selection.
    connectBox(true);
    connect(m_pushButtonMod, &QPushButton::clicked, this, &AccountTittleView::buttonClickUpdateMod);
    connect(m_groupBtn, &QPushButton::clicked, this, &AccountTittleView::onGroupBtnClicked);
}

void AccountTittleView::connectBox(bool on)
{
    // Dropping the old link first makes repeated calls harmless: switching on twice still leaves
    // one connection. While it is off, changes to the box do not reach
    // onComboBoxAccountIndexChanged.
    disconnect(m_boxConnection);
    if (on)
        m_boxConnection = connect(m_comboBoxAccount, qOverload<int>(&QComboBox::currentIndexChanged), this,
                                  [this](int index) { onComboBoxAccountIndexChanged(m_comboBoxAccount->itemText(index)); });
}

void AccountTittleView::setAccountList(const QStringList& accounts, bool withAll)
{
    m_withAll = withAll;
    // Clearing and refilling moves the current index several times, and none of these steps is an
    // account change by the user.
    connectBox(false);
    m_comboBoxAccount->clear();
    if (withAll)
        m_comboBoxAccount->addItem(tr("All"));
    m_comboBoxAccount->addItems(accounts);
    // Row 0 is "All" when present, so the first real account is preselected: accounts A and B give
    // the rows All, A, B with A current.
    m_comboBoxAccount->setCurrentIndex(withAll ? 1 : 0);
    connectBox(true);
    // The new selection is recorded without accountChangeSignal; after filling the list, a caller
    // reads the account through getSelectedAccounts.
    m_account = m_comboBoxAccount->currentText();
}

QStringList AccountTittleView::getSelectedAccounts() const
{
    // "All" is expanded into the accounts behind it, starting at row 1 to leave out the entry
    // itself. Otherwise the result has exactly one element, which is an empty string if nothing is
    // selected.
    if (m_withAll && m_comboBoxAccount->currentIndex() == 0 && m_comboBoxAccount->currentText() == tr("All")) {
        QStringList all;
        for (int i = 1; i < m_comboBoxAccount->count(); ++i)
            all << m_comboBoxAccount->itemText(i);
        return all;
    }
    return {m_comboBoxAccount->currentText()};
}

bool AccountTittleView::setAccount(const QString& account)
{
    // Returns true only when the account really changed; a locked bar, the current account and an
    // unknown one all give false and leave the bar as it was.
    if (isLocked() || account == m_account)
        return false;
    const int row = m_comboBoxAccount->findText(account, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        return false;
    m_account = account;
    // Unlinked so that an account set by code does not come back as accountChangeSignal, which
    // could send linked views round in a circle.
    connectBox(false);
    m_comboBoxAccount->setCurrentIndex(row);
    m_comboBoxAccount->setToolTip(account);
    connectBox(true);
    return true;
}

bool AccountTittleView::isLocked() const
{
    // As in the symbol bars, the disabled box is the lock. It stops the user directly, while
    // setAccount has to ask for it.
    return !m_comboBoxAccount->isEnabled();
}

void AccountTittleView::applyLock(bool locked)
{
    m_comboBoxAccount->setEnabled(!locked);
    m_btnLockAccount->setProperty("SelectedWidget", locked ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(m_btnLockAccount);
    m_btnLockAccount->repaint();
}

void AccountTittleView::setLockStatus(bool locked)
{
    applyLock(locked);
}

void AccountTittleView::setModBtnHidden(bool hidden)
{
    m_pushButtonMod->setHidden(hidden);
}

void AccountTittleView::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

void AccountTittleView::setGroupId(uint32_t id)
{
    m_group->setGroupId(id);
}

void AccountTittleView::onBtnLockAccountClicked()
{
    uiLog(QStringLiteral("[AccountTittleView] m_btnLockAccount clicked."));
    applyLock(!isLocked());
    // Only a click gets here; setLockStatus applies the same change without a signal.
    emit lockStatusChangedSignal(isLocked());
}

void AccountTittleView::onComboBoxAccountIndexChanged(const QString& text)
{
    // The index can change while the text stays the same, so accounts are compared by text and a
    // repeat is not reported.
    if (text == m_account)
        return;
    uiLog(QStringLiteral("[AccountTittleView] account %1 change to %2").arg(m_account, text));
    m_account = text;
    m_comboBoxAccount->setToolTip(text);
    emit accountChangeSignal(text);
}

void AccountTittleView::buttonClickUpdateMod()
{
    uiLog(QStringLiteral("[AccountTittleView] m_pushButtonMod clicked"));
    emit updateModSignal(QString());
}

void AccountTittleView::onGroupBtnClicked()
{
    m_group->open();
}

void AccountTittleView::onGroupIdchange(uint32_t id)
{
    m_group->onGroupIdchange(id);
}

void AccountTittleView::onGroupViewClose()
{
    m_group->onGroupViewClose();
}

void AccountTittleView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (m_withAll && m_comboBoxAccount->count() > 0) {
            // Retranslating the current "All" must not read as a new account.
            connectBox(false);
            m_comboBoxAccount->setItemText(0, tr("All"));
            // m_account has to follow the new wording. With the old word kept, the next comparison
            // in onComboBoxAccountIndexChanged would be made against a text no longer in the list.
            if (m_comboBoxAccount->currentIndex() == 0)
                m_account = m_comboBoxAccount->currentText();
            connectBox(true);
        } else {
            m_groupBtn->setToolTip(tr("Group settings"));
        }
    }
    QWidget::changeEvent(event);
}

// ------------------------------------------------------ OrderDepthTitleView

OrderDepthTitleView::OrderDepthTitleView(QWidget* parent, std::function<QDate()> today)
    : QWidget(parent), m_today(today ? std::move(today) : [] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("OrderDepthTitleView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 40);
    setMinimumHeight(23);
    setMaximumHeight(40);
    auto* l = new QHBoxLayout(this);
    l->setObjectName(QStringLiteral("horizontalLayout"));
    l->setContentsMargins(0, 0, 0, 0);
    m_symbolComboBox = new CCommonComboBox(this);
    m_symbolComboBox->setObjectName(QStringLiteral("m_symbolComboBox"));
    m_symbolComboBox->setEditable(false);
    m_symbolComboBox->setMinimumSize(100, 23);
    m_symbolComboBox->setMaximumSize(120, 23);
    m_labelSymbolName = new QLabel(this);
    m_labelSymbolName->setObjectName(QStringLiteral("m_labelSymbolName"));
    m_labelSymbolName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_labelSymbolName->setMinimumSize(100, 20);
    m_labelSymbolName->setMaximumSize(16777215, 20);
    m_pushButtonMod = plainButton(this, 20, 20);
    m_pushButtonMod->setObjectName(QStringLiteral("m_pushButtonMod"));
    l->addWidget(m_symbolComboBox);
    l->addWidget(m_labelSymbolName);
    l->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    l->addWidget(m_pushButtonMod);
    m_pushButtonMod->setText(QStringLiteral("2"));
    // The list is still empty at this point, so it is its size and not this date that makes the
    // first opening of the popup build it.
    m_refreshDay = m_today();

    m_model = new CCommonTableItemModel(this);
    m_model->setColumnCount(3);
    for (int c = 0; c < 3; ++c)
        m_model->setHeaderItem(c, new QStandardItem(), Qt::AlignLeft | Qt::AlignVCenter);
    // The closed box shows column 0, the contract. Columns 1 and 2 hold name and exchange for the
    // popup table, and symbolChangedSlot reads the name back from column 1.
    m_symbolComboBox->setModel(m_model);
    m_listView = new CCommonTableView();
    m_listView->horizontalHeader()->hide();
    m_listView->setTableKey(QStringLiteral("SymbolSearchView"));
    m_listView->setGridShown(false);
    // Lets eventFilter see the popup list being shown, which is the moment the contracts are
    // brought up to date.
    m_listView->installEventFilter(this);
    m_symbolComboBox->setView(m_listView);
    m_listView->setMinimumWidth(212);
    // The handle is kept so that updateSymbolList can silence the box while refilling it.
    m_textConnection = connect(m_symbolComboBox, &QComboBox::currentTextChanged, this,
                               &OrderDepthTitleView::symbolChangedSlot);
    connect(m_pushButtonMod, &QPushButton::clicked, this, &OrderDepthTitleView::buttonClickUpdateMod);
}

// Expects three product letters, a month letter and a year digit. The month letters run from F for
// January to Z for December, so "HSIK5" becomes "HSIM5" and "HSIZ9" becomes "HSIF0". A text under
// four characters or with another letter in the month place gives an empty string.
QString OrderDepthTitleView::nextMonthContract(const QString& contract)
{
    static const QString codes = QStringLiteral("FGHJKMNQUVXZ");
    if (contract.size() < 4)
        return QString();
    const int month = codes.indexOf(contract.at(3));
    if (month < 0)
        return QString();
    // Before December only the letter moves on; the year stays as it is.
    if (month < 11) {
        QString next = contract;
        next[3] = codes.at(month + 1);
        return next;
    }
    const QChar last = contract.at(contract.size() - 1);
    if (last < QLatin1Char('0') || last > QLatin1Char('9'))
        return QString();
    // The year digit wraps: "Z9" is followed by "F0" (a year digit, not 10).
    const int year = (last.unicode() - '0' + 1) % 10;
    return contract.left(3) + QLatin1Char('F') + QString::number(year);
}

// Each alias adds its main contract and the month after it, so four aliases give at most 4 x 2 = 8
// entries, the number eventFilter checks for.
QStringList OrderDepthTitleView::buildContractList()
{
    QStringList list;
    for (const char* name : {"HSImain", "HHImain", "MHImain", "MCHmain"}) {
        const QString main = QLatin1String(name);
        const QString contract = SecurityBaseInfoManage::instance()->getMainContract(main);
        // An alias the store cannot resolve is no contract.
        if (contract.isEmpty() || contract == main)
            continue;
        list << contract;
        const QString next = nextMonthContract(contract);
        if (!next.isEmpty())
            list << next;
    }
    return list;
}

void OrderDepthTitleView::updateSymbolList()
{
    // The row is remembered, not the contract: after a rollover the same position may hold the
    // following month.
    const int row = m_symbolComboBox->currentIndex();
    // Clearing and refilling would otherwise emit the current text several times. The slot is
    // called once by hand at the end instead.
    disconnect(m_textConnection);
    // Removes the rows but leaves the header items, from which setThemeItem takes each cell's
    // alignment.
    m_symbolComboBox->clear();
    m_symbolList = buildContractList();
    // Assumed true and lowered by the first contract whose details are missing, which makes the
    // next opening of the popup try again.
    m_complete = true;
    const int language = CLoginDataManager::instance()->getViewParam(3);
    for (int i = 0; i < m_symbolList.size(); ++i) {
        const QString& contract = m_symbolList.at(i);
        m_model->setThemeItem(i, 0, new QStandardItem(contract));
        market_quote::SecurityInfo security;
        if (SecurityBaseInfoManage::instance()->getSecurityInfo(contract, security)) {
            m_model->setThemeItem(i, 1, new QStandardItem(getSecurityName(security, language)));
            m_model->setThemeItem(i, 2, new QStandardItem(security.exchange));
        } else {
            m_complete = false;
        }
    }
    // A remembered row past a shorter list falls back to the first.
    m_symbolComboBox->setCurrentIndex(row >= 0 && row < m_symbolComboBox->count() ? row : 0);
    // Runs even if the contract is the same as before, so a refresh of a non-empty list sends
    // updateSymbolSignal and also renews the name label.
    symbolChangedSlot(m_symbolComboBox->currentText());
    m_textConnection = connect(m_symbolComboBox, &QComboBox::currentTextChanged, this,
                               &OrderDepthTitleView::symbolChangedSlot);
}

void OrderDepthTitleView::setModeText(int mode)
{
    m_pushButtonMod->setText(QString::number(mode));
}

void OrderDepthTitleView::setCurrentSymbol(const QString& symbol)
{
    // The box is not editable, so a text that is not in the list changes nothing. A match on
    // another row does go through symbolChangedSlot and is emitted.
    m_symbolComboBox->setCurrentText(symbol);
}

void OrderDepthTitleView::symbolChangedSlot(const QString& text)
{
    const int row = m_symbolComboBox->currentIndex();
    // Blank when no row is current or when the contract's details were not found.
    const QString name = row >= 0 ? m_model->index(row, 1).data().toString() : QString();
    m_labelSymbolName->setText(name);
    m_labelSymbolName->setToolTip(name);
    if (!text.isEmpty())
        emit updateSymbolSignal(text);
}

void OrderDepthTitleView::buttonClickUpdateMod()
{
    // Built at the first click and reused, so the actions and the triggered connection exist once.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setMaximumWidth(28);
        for (const char* mode : {"0", "1", "2"})
            m_menu->addAction(QLatin1String(mode));
        connect(m_menu, &QMenu::triggered, this, &OrderDepthTitleView::onModeChanged);
    }
    // A child's geometry is given in its parent's coordinates, which is why the bar and not the
    // button maps the point to the screen. The offset moves the menu 4 pixels left and 4 down.
    const QPoint at = m_pushButtonMod->frameGeometry().bottomLeft() + QPoint(-4, 4);
    m_menu->exec(mapToGlobal(at));
}

// Passes on the number written on the action. The button keeps its old text until setModeText is
// called.
void OrderDepthTitleView::onModeChanged(QAction* action)
{
    bool ok = false;
    const int mode = action->text().toInt(&ok);
    if (ok)
        emit modeChangedSignal(mode);
}

bool OrderDepthTitleView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listView && event->type() == QEvent::Show) {
        const QDate today = m_today();
        // The list is reused only if it is full, has details for all its contracts and was built
        // today. A short or incomplete list is rebuilt at each opening, as the store may know more
        // by then, and a new day may bring a new main contract.
        if (!(m_symbolList.size() >= 8 && m_complete && m_refreshDay == today)) {
            updateSymbolList();
            m_refreshDay = today;
        }
    }
    // The event is passed on, so the popup still appears as usual, now with the refreshed rows.
    return QWidget::eventFilter(watched, event);
}

// ----------------------------------------------------------- ToolTittleView

ToolTittleView::ToolTittleView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolTittleView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(464, 40);
    setMinimumHeight(20);
    setMaximumHeight(40);
    auto* l = new QHBoxLayout(this);
    l->setObjectName(QStringLiteral("horizontalLayout"));
    l->setContentsMargins(0, 0, 4, 0);
    m_labelPicture = new QLabel(this);
    m_labelPicture->setObjectName(QStringLiteral("m_labelPicture"));
    m_labelPicture->setFixedSize(9, 20);
    m_labelTittle = new QLabel(this);
    m_labelTittle->setMinimumSize(180, 20);
    m_labelTittle->setMaximumSize(180, 20); // the minimum wins over the form's 60
    m_groupBtn = plainButton(this, 20, 20);
    m_pushButtonMod = plainButton(this, 20, 20);
    l->addWidget(m_labelPicture);
    l->addWidget(m_labelTittle);
    l->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    l->addWidget(m_groupBtn);
    l->addWidget(m_pushButtonMod);
    m_pushButtonMod->setObjectName(QStringLiteral("pushButtonMod"));
    m_labelTittle->setObjectName(QStringLiteral("labelTittle"));
    initGroupButton(m_groupBtn, tr("Group settings"));
    m_pushButtonMod->setCursor(Qt::PointingHandCursor);
    m_group = new GroupButtonControl(m_groupBtn, this);
    m_group->paint();
    connect(m_group, &GroupButtonControl::changed, this, &ToolTittleView::groupIdChangeSignal);
    setAttribute(Qt::WA_StyledBackground);
    connect(m_pushButtonMod, &QPushButton::clicked, this, &ToolTittleView::buttonClickUpdateMod);
    connect(m_groupBtn, &QPushButton::clicked, this, &ToolTittleView::onGroupBtnClicked);
}

void ToolTittleView::setTitle(const QString& title)
{
    const QFontMetrics metrics(m_labelTittle->font());
    // Shortened once for the label's width, which is fixed at 180, so no later resize has to
    // repeat it. The tooltip keeps the full title.
    m_labelTittle->setText(metrics.elidedText(title, Qt::ElideRight, m_labelTittle->width()));
    m_labelTittle->setToolTip(title);
}

void ToolTittleView::setGroupId(uint32_t id)
{
    m_group->setGroupId(id);
}

void ToolTittleView::setGroupBtnHidden(bool hidden)
{
    m_groupBtn->setHidden(hidden);
}

void ToolTittleView::setModBtnHidden(bool hidden)
{
    m_pushButtonMod->setHidden(hidden);
}

void ToolTittleView::buttonClickUpdateMod()
{
    uiLog(QStringLiteral("[ToolTittleView] m_pushButtonMod clicked"));
    emit updateModSignal(QString());
}

void ToolTittleView::onGroupBtnClicked()
{
    m_group->open();
}

void ToolTittleView::onGroupIdchange(uint32_t id)
{
    m_group->onGroupIdchange(id);
}

void ToolTittleView::onGroupViewClose()
{
    m_group->onGroupViewClose();
}

void ToolTittleView::changeEvent(QEvent* event)
{
    // The title is the caller's text and has to be set again by the caller after a language
    // change.
    if (event->type() == QEvent::LanguageChange)
        m_groupBtn->setToolTip(tr("Group settings"));
    QWidget::changeEvent(event);
}

void ToolTittleView::keyPressEvent(QKeyEvent* event)
{
    // Accepting Enter ends it here, so it does not travel on to a parent such as a dialog, where
    // it could press the default button. Ignored keys continue to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
    else
        event->ignore();
}
