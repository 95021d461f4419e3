/*
 * Shows one account's record as a table with a label and a value per row. AccountViewA only draws
 * the rows and reports the account picked; MiniAccountView decides which account is current and
 * subscribes to it. A pick in the account line, a group message, a new account list and restored
 * parameters all lead to switchTo, which empties the values, sets m_account and moves the
 * subscription. The subscription follows the view's visibility: hiding gives it up and showing
 * takes it again for the same account.
 */
#include "MiniAccountView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "AccountLineView.h"
#include "InfoBridges.h"
#include "InfoViewSupport.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "TitleBars.h"
#include "UiData.h"

namespace {

// Record field shown by each row, top down.
constexpr int kRowFields[AccountViewA::kRowCount] = {17, 22, 2, 4, 16, 9, 5, 3, 7, 8, 11, 15, 6, 19, 20, 21, 23};

// Rows whose value is repeated as tool tip: the amounts, which a narrow
// view elides.
bool hasValueTip(int row)
{
    // Rows count from 0: 2 is "Intial Trade Limit" and 14 is "Withdraw Amt". Inserting or moving a
    // row means adjusting these bounds along with kRowFields and rowLabels.
    return row >= 2 && row <= 14;
}

// Makes a new item on each call, since a table takes ownership of the item it is given and one
// item cannot fill two cells. With the two flags removed the cell can be neither selected nor
// edited.
QTableWidgetItem* valuePrototype()
{
    auto* item = new QTableWidgetItem();
    QFont font = item->font();
    font.setPointSize(9);
    item->setFont(font);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    return item;
}

} // namespace

AccountViewA::AccountViewA(QWidget* parent)
    : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[AccountViewA] Init AccountViewA"));
    setObjectName(QStringLiteral("AccountViewA"));
    auto* outer = new QHBoxLayout(this);
    const QMargins m = outer->contentsMargins();
    outer->setContentsMargins(m.left(), 5, 4, 3);
    auto* column = new QVBoxLayout();
    column->setSpacing(3);
    outer->addLayout(column);

    m_accountLine = new AccountLineView(this);
    m_accountLine->setObjectName(QStringLiteral("m_widgetAccount"));
    m_accountLine->setMinimumHeight(48);
    m_accountLine->setMaximumHeight(52);
    m_accountLine->setMaximumWidth(300);
    column->addWidget(m_accountLine);

    m_table = new QTableWidget(kRowCount, 2, this);
    m_table->setObjectName(QStringLiteral("m_tableWidgetAccount"));
    m_table->setObjectName(QStringLiteral("tableWidgetAccount"));
    m_table->horizontalHeader()->setVisible(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(27);
    m_table->verticalHeader()->setMinimumSectionSize(25);
    m_table->horizontalHeader()->setDefaultSectionSize(80);
    m_table->horizontalHeader()->setMinimumSectionSize(70);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_table->setMinimumSize(180, 297);
    column->addWidget(m_table);

    const QStringList labels = rowLabels();
    // Gives both cells of every row an item, which is why updateAccountInfo and clearValues can
    // use item(row, 1) without a null check.
    for (int row = 0; row < kRowCount; ++row) {
        auto* label = new QTableWidgetItem(labels.at(row));
        label->setFlags(label->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        label->setToolTip(labels.at(row));
        m_table->setItem(row, 0, label);
        m_table->setItem(row, 1, valuePrototype());
    }
    // Needs the label items made above, as it colours existing items only.
    colourLabels();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    outer->setAlignment(Qt::AlignLeft);
    m_table->setWordWrap(false);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(m_accountLine, &AccountLineView::accountChangeSignal, this, &AccountViewA::accountChangeSlot);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &AccountViewA::on_themeChanged);
}

AccountViewA::~AccountViewA()
{
    LOG_INFO("ui", QStringLiteral("[AccountViewA] delete AccountViewA"));
}

// The position in this list is the table row, so the order must match kRowFields: row 1, "Margin
// Level", shows field 22. There must be an entry for each row, or labels.at goes out of range. The
// texts are translated on each call, which lets retranslate fetch them in the new language.
QStringList AccountViewA::rowLabels() const
{
    return {tr("Currency"),        tr("Margin Level"),     tr("Intial Trade Limit"),   tr("Trading Limit"),
            tr("Credit Limit"),    tr("P/L"),              tr("Cash Balance"),         tr("BOD Cash Balance"),
            tr("Required Margin"), tr("M.Margin"),         tr("Margin Call"),          tr("Net Asset value"),
            tr("Withdrawable Balance"), tr("Deposit Amt"), tr("Withdraw Amt"),         tr("Hold Amt"),
            tr("Updated Time")};
}

// Gives -1 for a row outside the table, so the array is not read past its ends.
int AccountViewA::fieldOfRow(int row)
{
    return row >= 0 && row < kRowCount ? kRowFields[row] : -1;
}

// The colour is set on each item, so a theme change does not reach the labels by itself;
// on_themeChanged calls this again.
void AccountViewA::colourLabels()
{
    const QColor colour = UiData::instance()->getThemeColor(4);
    for (int row = 0; row < kRowCount; ++row)
        if (QTableWidgetItem* label = m_table->item(row, 0))
            label->setForeground(colour);
}

void AccountViewA::accountChangeSlot(const QString& account)
{
    // Emptied before the signal goes out, so the old account's figures do not stand under the new
    // account while its first record is awaited.
    clearValues();
    emit accountChangeSignal(account);
}

// Fills the rows by looking up each one's field: row 0 asks the record for field 17, row 2 for
// field 2. The caller checks that the record belongs to the current account.
void AccountViewA::updateAccountInfo(const UIShowStruct::STPushAccountInfo& info)
{
    for (int row = 0; row < kRowCount; ++row) {
        QTableWidgetItem* value = m_table->item(row, 1);
        value->setText(info.fieldText(kRowFields[row]));
        if (hasValueTip(row))
            value->setToolTip(value->text());
    }
}

// Clears the tool tips with the texts; otherwise hovering over an empty cell would still show the
// previous account's amount. The result is true in every case.
bool AccountViewA::clearValues()
{
    for (int row = 0; row < kRowCount; ++row) {
        QTableWidgetItem* value = m_table->item(row, 1);
        value->setText(QString());
        value->setToolTip(QString());
    }
    return true;
}

QString AccountViewA::getAccount() const
{
    return m_accountLine->getAccount();
}

void AccountViewA::setAccountList(const QStringList& accounts)
{
    m_accountLine->setAccountList(accounts, false);
}

bool AccountViewA::setAccount(const QString& account)
{
    return m_accountLine->setAccount(account);
}

bool AccountViewA::isAccountLocked() const
{
    return m_accountLine->isLocked();
}

void AccountViewA::setAccountLocked(bool locked)
{
    m_accountLine->setLockStatus(locked);
}

void AccountViewA::on_themeChanged(BaseConfig::ThemesType theme)
{
    (void)theme;
    colourLabels();
}

// Changes the labels only; the values stay until the next record.
void AccountViewA::retranslate()
{
    const bool sorting = m_table->isSortingEnabled();
    // With sorting on, a changed text could move its row at once, and the remaining labels would
    // land on the wrong rows.
    m_table->setSortingEnabled(false);
    const QStringList labels = rowLabels();
    for (int row = 0; row < kRowCount; ++row) {
        QTableWidgetItem* label = m_table->item(row, 0);
        label->setText(labels.at(row));
        label->setToolTip(labels.at(row));
    }
    m_table->setSortingEnabled(sorting);
}

// ---------------------------------------------------------------- the view

MiniAccountView::MiniAccountView(QWidget* parent)
    : MiniCustomView(parent)
    , m_subscription([this](const QString& account) { infoviews::accountBridge()->subscribeAccountInfo(account, this); },
                     [this](const QString& account) {
                         // Looks the manager up at each call instead of keeping a pointer to it.
                         infoviews::accountBridge()->unsubscribeAccountInfo(account, this);
                     })
{
    setViewType(kViewType);
    m_content = new AccountViewA();
    m_content->resize(0, 0);
    setContentWidget(m_content);

    m_title = new ToolTittleView();
    m_title->resize(0, 0);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    connect(m_title, &ToolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_content, &AccountViewA::accountChangeSignal, this, &MiniAccountView::onAccountChange);
    m_title->setTitle(tr("AccountInfo"));

    // The limits set below also bound this width: a configured 450 is cut to 400, and 150 is
    // raised to 210.
    resize(BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_account")), 530);
    setHResizeEnabled(true);
    setVResizeEnabled(true);
    setMinimumSize(210, 200);
    setMaximumSize(400, 700);

    // Registered last, because onUpdateAccountList works on m_content.
    infoviews::accountBridge()->addAccountListObserver(this);
}

MiniAccountView::~MiniAccountView()
{
    CUIAccountDataManage* accounts = infoviews::accountBridge();
    // Asks m_subscription for the account, because m_account stays set while the view is hidden
    // and nothing is subscribed.
    accounts->unsubscribeAccountInfo(m_subscription.held(), this, true);
    accounts->removeAccountListObserver(this);
}

// A hidden view follows the empty account. m_account itself is kept, so showing the view again
// returns to the same account.
void MiniAccountView::resubscribe()
{
    m_subscription.follow(m_shown ? m_account : QString());
}

void MiniAccountView::switchTo(const QString& account)
{
    m_content->clearValues();
    // Must be set before resubscribe, which reads it. onUpdateAccountInfo compares with it too, so
    // records of the new account are accepted from here on.
    m_account = account;
    resubscribe();
}

void MiniAccountView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // Set before resubscribe, which would otherwise still follow the empty account.
    m_shown = true;
    resubscribe();
}

// The values are not cleared: the last record stays in the table and is there when the view is
// shown again.
void MiniAccountView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    m_shown = false;
    resubscribe();
}

void MiniAccountView::onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info)
{
    // A record queued for the account the view just left is not this one's.
    if (info.account != m_account)
        return;
    m_content->updateAccountInfo(info);
}

// Handles the user's pick. A report of the account already current is ignored, so it neither
// empties the values nor notifies anyone. Of the methods that call switchTo, this one alone emits
// notifySignal itself.
void MiniAccountView::onAccountChange(const QString& account)
{
    if (account == m_account)
        return;
    switchTo(account);
    emit notifySignal(this, QVariant::fromValue(AccountMsg{QString(), account}));
}

// Takes over the account of an AccountMsg and leaves other messages to the base class.
void MiniAccountView::onNotify(const QVariant& info)
{
    if (info.userType() != qMetaTypeId<AccountMsg>()) {
        MiniCustomView::onNotify(info);
        return;
    }
    const QString account = info.value<AccountMsg>().account;
    // When setAccount returns false, the view stays as it is: the account, values and subscription
    // are untouched.
    if (account == m_account || !m_content->setAccount(account))
        return;
    // Logged before switchTo, while m_account still names the old account.
    LOG_INFO("ui", QStringLiteral("[MiniAccountView] %1 change to %2").arg(m_account, account));
    switchTo(account);
}

void MiniAccountView::onUpdateAccountList(const QStringList& accounts)
{
    m_content->setAccountList(accounts);
    if (accounts.contains(m_savedAccount)) {
        // Goes through the lock, because setViewParam may have locked the line before the saved
        // account could be selected.
        infoviews::selectThroughLock(m_content->accountLine(), m_savedAccount);
    }
    // Reads back what the line has selected now, since the new list may lack the old account. If
    // m_account was A and the line now stands on B, the view moves to B; with the same account,
    // values and subscription stay.
    const QString selected = m_content->getAccount();
    if (selected != m_account)
        switchTo(selected);
}

QJsonObject MiniAccountView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    json.insert(QStringLiteral("account"), m_content->getAccount());
    // Written only when locked; setViewParam reads a missing key as unlocked.
    if (m_content->isAccountLocked())
        json.insert(QStringLiteral("accountisLock"), true);
    return json;
}

bool MiniAccountView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    const QString account = json.value(QStringLiteral("account")).toString();
    const bool locked = json.value(QStringLiteral("accountisLock")).toBool(false);
    // Remembered even if the selection below fails, so that onUpdateAccountList can make it once a
    // list contains the account.
    m_savedAccount = account;
    if (account != m_account) {
        const bool selected = m_content->setAccount(account);
        // Locks after the selection, not before, as a locked line has to be unlocked for one. The
        // lock is set even when the account could not be selected.
        m_content->setAccountLocked(locked);
        if (selected)
            switchTo(account);
    }
    // restoreGroup has already set the view and its border; the title bar gets the same id here,
    // so all three agree.
    m_title->setGroupId(infoviews::restoreGroup(this, json));
    return true;
}

void MiniAccountView::retranslate()
{
    m_title->setTitle(tr("AccountInfo"));
    m_content->retranslate();
}

// Answers with the selection in the account line, not with m_account.
QString MiniAccountView::getCurAccount()
{
    return m_content->getAccount();
}
