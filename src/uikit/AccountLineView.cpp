/*
 * Lets the user pick one account from a combo and lock that choice. m_account holds the account
 * last taken over, so picking the same account again does nothing. A user's pick goes through
 * onComboBoxAccountIndexChanged and is announced by accountChangeSignal; setAccountList and
 * setAccount change the choice silently. The lock has no field of its own: it is the combo's
 * enabled state. The list must be filled before setAccount can find an account in it.
 */
#include "AccountLineView.h"

#include "CommonComboBox.h"
#include "LogThread.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "WidgetHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccountLineView::AccountLineView(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AccountLineView"));
    resize(162, 56);
    setMinimumHeight(56);
    setMaximumHeight(80);
    auto* rows = new QVBoxLayout(this);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* row1 = new QHBoxLayout();
    row1->setSpacing(1);
    m_labelAccount = new QLabel(this);
    m_labelAccount->setObjectName(QStringLiteral("m_labelAccount"));
    // No width of its own: the label keeps its text's width at every font
    // and language, the combo takes what is left.
    m_labelAccount->setFixedHeight(20);
    row1->addWidget(m_labelAccount);
    // Clear of the combo beside it as the other field names are (a few px).
    row1->addSpacing(3);
    m_comboBoxAccount = new CCommonComboBox(this);
    m_comboBoxAccount->setObjectName(QStringLiteral("m_comboBoxAccount"));
    m_comboBoxAccount->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_comboBoxAccount->setFixedHeight(28);
    m_comboBoxAccount->setMaxVisibleItems(20);
    // The width hint comes from 8 characters and the icon, not from the items, so long account
    // names don't widen the line.
    m_comboBoxAccount->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboBoxAccount->setMinimumContentsLength(8);
    m_comboBoxAccount->setIconSize(QSize(25, 25));
    row1->addWidget(m_comboBoxAccount);
    row1->addSpacing(6);
    m_btnLockAccount = new QPushButton(this);
    m_btnLockAccount->setObjectName(QStringLiteral("m_btnLockAccount"));
    m_btnLockAccount->setFixedSize(20, 20);
    m_btnLockAccount->setFocusPolicy(Qt::NoFocus);
    row1->addWidget(m_btnLockAccount);
    rows->addLayout(row1);
    auto* row2 = new QHBoxLayout();
    m_filler = new QLabel(this);
    m_filler->setObjectName(QStringLiteral("label"));
    m_filler->setFixedSize(30, 20);
    row2->addWidget(m_filler);
    m_labelAccountName = new QLabel(this);
    m_labelAccountName->setObjectName(QStringLiteral("m_labelAccountName"));
    m_labelAccountName->setFixedHeight(24);
    row2->addWidget(m_labelAccountName);
    rows->addLayout(row2);
    retranslateForm();

    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // These names replace the ones set above; style sheets and findChild must use them.
    m_labelAccount->setObjectName(QStringLiteral("labelAccount"));
    m_comboBoxAccount->setObjectName(QStringLiteral("comboBoxAccount"));
    m_btnLockAccount->setObjectName(QStringLiteral("btnLockAccount"));
    m_labelAccountName->setObjectName(QStringLiteral("labelAccountName"));
    connect(m_btnLockAccount, &QPushButton::clicked, this, &AccountLineView::onBtnLockAccountClicked);
    // activated comes from the user's choice, not from setCurrentIndex, so changing the combo in
    // code doesn't reach the handler.
    connect(m_comboBoxAccount, qOverload<int>(&QComboBox::activated), this,
            &AccountLineView::onComboBoxAccountIndexChanged);
    m_comboBoxAccount->installEventFilter(this);
    m_btnLockAccount->setProperty("SelectedWidget", QStringLiteral("false"));
    m_btnLockAccount->setCursor(Qt::PointingHandCursor);
    m_comboBoxAccount->setCursor(Qt::PointingHandCursor);
    LOG_INFO("ui", QStringLiteral("[AccountLineView] Init AccountLineView"));
}

AccountLineView::~AccountLineView()
{
    LOG_INFO("ui", QStringLiteral("[AccountLineView] delete AccountLineView"));
}

void AccountLineView::retranslateForm()
{
    setWindowTitle(tr("Form"));
    m_labelAccount->setText(tr("Account"));
    m_btnLockAccount->setText(QString());
    m_filler->setText(QString());
    m_labelAccountName->setText(QString());
}

// Depends on the login alone, not on the chosen account; empty when there is no login info or
// isDormancy is not "Y".
QString AccountLineView::dormantMarker() const
{
    STLoginInfo login;
    if (CSessionInfo::instance()->getLoginInfo(login) && login.isDormancy == QLatin1String("Y"))
        return tr("Inactive");
    return QString();
}

QString AccountLineView::getAccount() const
{
    return m_comboBoxAccount->currentText();
}

QWidget* AccountLineView::getAccountComboBox() const
{
    return m_comboBoxAccount;
}

// Replaces the list and selects the first real account: for A1 and A2 with withAll the items are
// All, A1, A2 and index 1 is A1; without it A1 is at index 0. An empty list leaves nothing
// selected and m_account empty. The lock isn't checked here.
void AccountLineView::setAccountList(const QStringList& accounts, bool withAll)
{
    m_withAll = withAll;
    m_comboBoxAccount->clear();
    if (withAll)
        m_comboBoxAccount->addItem(tr("All"));
    m_comboBoxAccount->addItems(accounts);
    m_comboBoxAccount->setCurrentIndex(withAll ? 1 : 0);
    const QString marker = dormantMarker();
    if (!marker.isEmpty())
        m_labelAccountName->setText(marker);
    m_account = m_comboBoxAccount->currentText();
}

// True only when the choice changed. False, with nothing touched, means the line is locked, the
// account is already current, or its exact, case-sensitive text isn't in the list.
bool AccountLineView::setAccount(const QString& account)
{
    if (isLocked() || account == m_account)
        return false;
    const int index = m_comboBoxAccount->findText(account, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    m_account = account;
    disconnect(m_comboBoxAccount, qOverload<int>(&QComboBox::activated), this,
               &AccountLineView::onComboBoxAccountIndexChanged);
    m_labelAccountName->clear();
    m_labelAccountName->setText(dormantMarker());
    m_comboBoxAccount->setCurrentIndex(index);
    m_comboBoxAccount->setToolTip(account);
    connect(m_comboBoxAccount, qOverload<int>(&QComboBox::activated), this,
            &AccountLineView::onComboBoxAccountIndexChanged);
    return true;
}

// isEnabled is also false while a parent widget is disabled, so the line counts as locked then
// too.
bool AccountLineView::isLocked() const
{
    return !m_comboBoxAccount->isEnabled();
}

void AccountLineView::applyLock(bool locked)
{
    m_comboBoxAccount->setEnabled(!locked);
    m_btnLockAccount->setProperty("SelectedWidget", locked ? QStringLiteral("true") : QStringLiteral("false"));
    // Qt doesn't re-evaluate style sheet rules that select on a property when it changes, so the
    // button must be polished again to show the new state.
    repolishWidget(m_btnLockAccount);
    m_btnLockAccount->update();
}

// Sets the lock without lockStatusChangedSignal, which only the button's handler emits.
void AccountLineView::setLockStatus(bool locked)
{
    applyLock(locked);
}

void AccountLineView::onBtnLockAccountClicked()
{
    LOG_INFO("ui", QStringLiteral("[AccountLineView] m_btnLockAccount clicked."));
    const bool locked = !isLocked();
    applyLock(locked);
    emit lockStatusChangedSignal(locked);
}

void AccountLineView::onComboBoxAccountIndexChanged(int)
{
    const QString text = m_comboBoxAccount->currentText();
    if (text == m_account)
        return;
    m_labelAccountName->clear();
    const QString marker = dormantMarker();
    // Stored before the signal, so a directly connected slot that calls setAccount with this text
    // returns at once.
    m_account = text;
    m_comboBoxAccount->setToolTip(text);
    emit accountChangeSignal(text);
    m_labelAccountName->setText(marker);
    m_labelAccountName->setToolTip(marker);
    LOG_INFO("ui", QStringLiteral("[AccountLineView] onComboBoxSymbolChanged accountInfo=%1").arg(text));
}

bool AccountLineView::eventFilter(QObject* watched, QEvent* event)
{
    // Swallowing the wheel keeps scrolling over the combo from changing the account by accident.
    if (watched == m_comboBoxAccount && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}

void AccountLineView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        // Item 0 is the All entry only when the list was filled with withAll; otherwise it is an
        // account and must keep its text.
        if (m_withAll && m_comboBoxAccount->count() > 0)
            m_comboBoxAccount->setItemText(0, tr("All"));
        // retranslateForm emptied the label, so the marker is put back in the new language.
        const QString marker = dormantMarker();
        if (!marker.isEmpty())
            m_labelAccountName->setText(marker);
        return;
    }
    QWidget::changeEvent(event);
}
