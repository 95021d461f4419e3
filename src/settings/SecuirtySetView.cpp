/*
 * Builds the settings page for changing the login password, with three masked inputs, a side bar
 * with one button and a row of confirm buttons. Each input copies its text into m_fields when its
 * editing finishes, and passwordFields() hands out that copy, not what the inputs show at the
 * moment. The confirm row does no saving itself: its signals are emitted again on the shared
 * ConfirmView::instance(), where the settings window listens. Apply is the exception, as it stops
 * with a tip when the three inputs are empty.
 */
#include "SecuirtySetView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "ConfirmView.h"
#include "LogThread.h"
#include "SettingsPageTools.h"
#include "SymbolInputs.h"
#include "UiMsgNotifyManage.h"
#include "WidgetHelpers.h"

// ---------------------------------------------------------------- ModifyPassword

ModifyPassword::ModifyPassword(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ModifyPassword"));
    resize(417, 325);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(5, 20, 20, 0);
    // One grid: the names in one column, as wide as the widest needs (at
    // least 90), the inputs lined up beside them across the page's width.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(6);
    rows->setVerticalSpacing(12);
    rows->setColumnMinimumWidth(0, 90);
    rows->setColumnStretch(1, 1);
    outer->addLayout(rows);
    int row = 0;
    // The label and input are references to the member pointers, so each call sets the two members
    // it is given. The counter is captured by reference as well and gives the rows 0, 1 and 2 to
    // old, new and confirm. The order of the calls is also the order of creation, which Qt takes
    // as the default Tab order.
    auto addRow = [this, rows, &row](QLabel*& label, SymbolCommLineEdit*& input, const char* labelName,
                                     const char* inputName) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        input = new SymbolCommLineEdit(this);
        input->setObjectName(QLatin1String(inputName));
        // The inputs take the page's width: their hints show whole.
        input->setMinimumWidth(220);
        input->setEchoMode(QLineEdit::Password);
        rows->addWidget(label, row, 0);
        rows->addWidget(input, row, 1);
        ++row;
    };
    addRow(m_labelOld, m_oldInput, "m_labelOldPw", "m_oldPwInput");
    addRow(m_labelNew, m_newInput, "m_labelNewPw", "m_newPwInput");
    addRow(m_labelConfirm, m_confirmInput, "m_labelConfirmPw", "m_comfirmPwInput");
    outer->addStretch();
    // Writes to the three labels, so it can only run after addRow has created them.
    retranslateUi();

    // editingFinished fires on Enter or when the input loses the focus, not on each key. Text
    // still being typed is therefore not in m_fields yet.
    connect(m_oldInput, &QLineEdit::editingFinished, this, &ModifyPassword::onOldPwdEdit);
    connect(m_newInput, &QLineEdit::editingFinished, this, &ModifyPassword::onNewPwdEdit);
    connect(m_confirmInput, &QLineEdit::editingFinished, this, &ModifyPassword::onComfirmEdit);
    applyNames();
}

ModifyPassword::~ModifyPassword() = default;

void ModifyPassword::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_labelOld->setText(tr("     Old Password:"));
    m_labelNew->setText(tr("    New Password:"));
    m_labelConfirm->setText(tr("  Confirm:"));
}

// Runs at construction and again on a language change, because the hints and the tool tip go
// through tr(). The object names replace those given in addRow, except for the confirm label and
// input, which keep theirs.
void ModifyPassword::applyNames()
{
    m_labelNew->setObjectName(QStringLiteral("labelNewPW"));
    m_labelOld->setObjectName(QStringLiteral("labelOldPW"));
    m_newInput->setObjectName(QStringLiteral("newPWInput"));
    m_oldInput->setObjectName(QStringLiteral("oldPWInput"));
    m_oldInput->setPlaceholderText(tr(" Current login password"));
    // The rule in short where the user types; whole in the tool tip.
    m_newInput->setPlaceholderText(tr(" 8-16 characters, upper and lower case"));
    m_newInput->setToolTip(
        tr("Please enter a new password with 8-16 digits and a combination of uppercase and lowercase letters"));
    m_confirmInput->setPlaceholderText(tr(" Please enter the new password again"));
    for (QLineEdit* input : {static_cast<QLineEdit*>(m_oldInput), static_cast<QLineEdit*>(m_newInput),
                             static_cast<QLineEdit*>(m_confirmInput)})
        input->setProperty("IndependentWidget", "true");
}

// The finished texts stay in memory only: a password never reaches a file.
void ModifyPassword::onOldPwdEdit()
{
    // Set even when the text is empty: leaving an empty input makes it present with an empty
    // password, which is not the same as an input that was never finished.
    m_fields.oldPresent = true;
    m_fields.oldPassword = m_oldInput->text();
}

void ModifyPassword::onNewPwdEdit()
{
    m_fields.newPresent = true;
    m_fields.newPassword = m_newInput->text();
}

void ModifyPassword::onComfirmEdit()
{
    m_fields.confirmPresent = true;
    m_fields.confirmPassword = m_confirmInput->text();
}

void ModifyPassword::changeEvent(QEvent* event)
{
    // Both calls are needed: the labels are translated in retranslateUi(), the hints and the tool
    // tip in applyNames().
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        applyNames();
        update();
        return;
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- SecuirtySetView

SecuirtySetView::SecuirtySetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SecuirtySetView"));
    resize(570, 375);
    // The page itself has no layout. The bar takes x from 0 to 150 and the right part the next
    // 420, together the 570 of resize(); neither follows a later change of the page's size.
    m_barWidget = new QWidget(this);
    m_barWidget->setObjectName(QStringLiteral("m_securityBarWidget"));
    m_barWidget->setGeometry(0, 0, 150, 375);
    m_barWidget->setFixedWidth(150);
    auto* barLayout = new QVBoxLayout(m_barWidget);
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_btModify = new QPushButton(m_barWidget);
    m_btModify->setObjectName(QStringLiteral("m_toolbtMPassword"));
    m_btModify->setFixedSize(150, 24);
    m_btModify->setCursor(Qt::PointingHandCursor);
    barLayout->addWidget(m_btModify);
    barLayout->addStretch();

    m_setWidget = new QWidget(this);
    m_setWidget->setObjectName(QStringLiteral("m_setWidget"));
    m_setWidget->setGeometry(150, 0, 420, 375);
    auto* setLayout = new QVBoxLayout(m_setWidget);
    setLayout->setSpacing(0);
    setLayout->setContentsMargins(0, 0, 0, 0);
    m_pageArea = new QWidget(m_setWidget);
    m_pageArea->setObjectName(QStringLiteral("m_secuirtySetWidget"));
    m_confirmView = new ConfirmView(m_setWidget);
    m_confirmView->setFixedHeight(55);
    // The stretch of 1 gives the page area the height that the confirm row's fixed 55 leaves: 320
    // of 375.
    setLayout->addWidget(m_pageArea, 1);
    setLayout->addWidget(m_confirmView);
    retranslateUi();

    // Inside the window's page area it is an ordinary child widget.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CoverWindow);

    m_modifyPassword = new ModifyPassword(this);

    connect(m_confirmView, &ConfirmView::btOkClickedSignal, this, &SecuirtySetView::onConfirmClicked);
    connect(m_confirmView, &ConfirmView::btCancellClickedSignal, this, &SecuirtySetView::onCancelClicked);
    connect(m_confirmView, &ConfirmView::btApplyClickedSignal, this, &SecuirtySetView::onApplyClicked);
    connect(m_confirmView, &ConfirmView::btResetClickedSignal, this, &SecuirtySetView::onResetClicked);

    m_pages = std::make_unique<SettingPageArea>(m_pageArea);
    m_pages->start(m_btModify, m_modifyPassword);

    // The final names, replacing those set while building. Style rules and findChild() calls that
    // run later have to use these.
    m_barWidget->setObjectName(QStringLiteral("securityBarWidget"));
    m_btModify->setObjectName(QStringLiteral("toolbtMPassword"));
    m_setWidget->setObjectName(QStringLiteral("setWidget"));
    m_pageArea->setObjectName(QStringLiteral("secuirtySetWidget"));
    m_confirmView->setObjectName(QStringLiteral("m_comfirmView"));
    m_btModify->setProperty("SelectedWidget", "true");
    // A single sub-page: the button only logs.
    connect(m_btModify, &QPushButton::clicked, this, &SecuirtySetView::on_modifyPassWordClicked);
}

// Defined here because destroying m_pages needs the complete SettingPageArea, which the header
// only declares.
SecuirtySetView::~SecuirtySetView() = default;

// Returns a copy, so a later edit or clearPasswords() does not change what the caller holds.
PasswordFields SecuirtySetView::passwordFields() const
{
    return m_modifyPassword->fields();
}

void SecuirtySetView::clearPasswords()
{
    m_modifyPassword->clearFields();
}

void SecuirtySetView::setNotifier(UiMsgNotifyManage* notifier)
{
    // Not owned: the notifier has to stay alive as long as this page may use it. Passing null goes
    // back to the process-wide one.
    m_notifier = notifier;
}

void SecuirtySetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btModify->setText(tr("Modify Password"));
}

void SecuirtySetView::onConfirmClicked()
{
    // Emitted on the shared instance, so the settings window needs a single set of connections and
    // this page does not have to know the window.
    emit ConfirmView::instance()->btOkClickedSignal();
}

void SecuirtySetView::onCancelClicked()
{
    emit ConfirmView::instance()->btCancellClickedSignal();
}

void SecuirtySetView::onApplyClicked()
{
    // Looks at the inputs as shown, not at m_fields. One filled input is enough to pass: an old
    // password with the other two empty is relayed, and the window's own password step then
    // decides.
    if (m_modifyPassword->newInput()->text().isEmpty() && m_modifyPassword->oldInput()->text().isEmpty() &&
        m_modifyPassword->confirmInput()->text().isEmpty()) {
        UiMsgNotifyManage* notifier = m_notifier ? m_notifier : UiMsgNotifyManage::instance();
        notifier->notify(14, tr("The password is blank!"), QVariant());
        return;
    }
    emit ConfirmView::instance()->btApplyClickedSignal();
}

void SecuirtySetView::onResetClicked()
{
    emit ConfirmView::instance()->btResetClickedSignal();
}

void SecuirtySetView::on_modifyPassWordClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SecuirtySetView] ModifyPassWord button clicked"));
    // The password sub-page is the only one and always shown.
}

void SecuirtySetView::changeEvent(QEvent* event)
{
    // Refreshes this page's own texts only; the sub-page handles the event in its own
    // changeEvent().
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
        return;
    }
    QWidget::changeEvent(event);
}
