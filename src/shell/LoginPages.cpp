/*
 * Builds four of the login dialog's pages in code: verification code, logging in, change password
 * and reset password. The pages hold no login logic; they turn button presses into signals
 * carrying the field texts, and the receiver checks those texts and talks to the server. Shared
 * helpers strip blanks and give the pages the same rows and field heights. A page may be hidden
 * and shown again many times, so what it clears on leaving, and what it keeps, decides what the
 * user finds on return.
 */
#include "LoginPages.h"

#include "LogModule.h"
#include "LogThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QVBoxLayout>

// Brings an account to one spelling, so " ab 12" and "AB12" give the same id.
QString userIdOf(const QString& clientId)
{
    return removeBlanks(clientId).toUpper();
}

// Removes blanks inside the text as well as at the ends, unlike QString::trimmed(). isSpace() also
// covers tabs, line breaks and other Unicode spaces, so "a b\tc" becomes "abc". Empty input gives
// an empty string.
QString removeBlanks(const QString& text)
{
    QString out;
    // The result is never longer than the input, so one allocation is enough.
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

namespace {
// A row with the widget centred between two expanding spacers.
QHBoxLayout* centredRow(QWidget* widget, const char* name)
{
    // The row has no parent yet; the caller must add it to a layout, which then takes it over.
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

void setLineHeight(QLineEdit* edit)
{
    // Equal minimum and maximum heights fix the field at 24 pixels. 16777215 is Qt's largest
    // widget size, so the width stays free to follow the layout.
    edit->setMinimumSize(0, 24);
    edit->setMaximumSize(16777215, 24);
}
} // namespace

// ---- verification code ----

CCheckTokenWidget::CCheckTokenWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CCheckTokenWidget"));
    resize(285, 191);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tokenEdit = new QLineEdit(this);
    setLineHeight(m_tokenEdit);
    m_tokenEdit->setPlaceholderText(tr("Input verification code"));
    layout->addWidget(m_tokenEdit);
    m_verifyButton = new QPushButton(tr("Verify"), this);
    m_verifyButton->setFixedSize(220, 40);
    QHBoxLayout* verifyRow = centredRow(m_verifyButton, "horizontalLayout");
    // The top margin of 80 pushes the button away from the field; -1 leaves the other sides at the
    // layout's default.
    verifyRow->setContentsMargins(-1, 80, -1, -1);
    layout->addLayout(verifyRow);
    m_returnButton = new QPushButton(tr("Return login"), this);
    QHBoxLayout* returnRow = centredRow(m_returnButton, "horizontalLayout_4");
    returnRow->setSpacing(0);
    layout->addLayout(returnRow);
    // The stretch takes up spare height, so the rows stay together at the top instead of spreading
    // out.
    layout->addStretch();

    connect(m_verifyButton, &QPushButton::clicked, this, &CCheckTokenWidget::onVerifyButtonClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &CCheckTokenWidget::onReturnLoginClicked);
    m_tokenEdit->setObjectName(QStringLiteral("CheckTokenWidget_edit"));
    m_verifyButton->setObjectName(QStringLiteral("CheckTokenWidget_OKButton"));
    m_returnButton->setObjectName(QStringLiteral("CheckTokenWidget_button"));
}

CCheckTokenWidget::~CCheckTokenWidget() = default;

void CCheckTokenWidget::onVerifyButtonClicked()
{
    // The text goes out as typed, blanks included, unlike the texts of the password pages. The
    // field is emptied afterwards, so each attempt starts with a new code.
    const QString token = m_tokenEdit->text();
    emit verifyTokenSignal(token);
    m_tokenEdit->clear();
}

void CCheckTokenWidget::onReturnLoginClicked()
{
    // The dialog keeps this page and shows it again, so a code left here would reappear at the
    // next login.
    m_tokenEdit->clear();
    emit returnLoginSignal();
}

// ---- logging in ----

CLoggingInWidget::CLoggingInWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CLoggingInWidget"));
    resize(241, 207);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_accountLabel = new QLabel(this);
    m_accountLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_accountLabel);
    m_tipLabel = new QLabel(tr("Logging in..."), this);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_tipLabel);
    m_logoutButton = new QPushButton(tr("Cancel Login"), this);
    m_logoutButton->setFixedSize(220, 40);
    QHBoxLayout* row = centredRow(m_logoutButton, "horizontalLayout");
    row->setContentsMargins(-1, 80, -1, -1);
    layout->addLayout(row);
    layout->addStretch();

    // The click is forwarded signal to signal; the page itself neither hides nor changes, which is
    // left to the receiver.
    connect(m_logoutButton, &QPushButton::clicked, this, &CLoggingInWidget::logoutSignal);
    // Both labels get the same object name, so a style rule for that name matches the two of them.
    m_accountLabel->setObjectName(QStringLiteral("LoggingInWidget_label"));
    m_tipLabel->setObjectName(QStringLiteral("LoggingInWidget_label"));
    m_logoutButton->setObjectName(QStringLiteral("LoggingInWidget_button"));
}

CLoggingInWidget::~CLoggingInWidget() = default;

void CLoggingInWidget::setAccountText(const QString& account)
{
    // The account is set on each showing, because the page is built once and serves later logins
    // with other accounts.
    m_accountLabel->setText(account);
}

void CLoggingInWidget::canceLoginSlot()
{
    emit logoutSignal();
}

// ---- change password ----

CModifyPasswordWidget::CModifyPasswordWidget(QWidget* parent)
    : QWidget(parent)
{
    LOG_DEBUG(LogModule::UI, QStringLiteral("[CModifyPasswordWidget] Init CModifyPasswordWidget"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CModifyPasswordWidget"));
    resize(234, 234);
    setMinimumSize(190, 150);
    setWindowTitle(QString());
    // Closing this widget deletes it, while the dialog keeps a plain pointer to it for reuse.
    // Leave the page by hiding it, not with close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    auto* fields = new QVBoxLayout;
    fields->setObjectName(QStringLiteral("verticalLayout"));
    fields->setSpacing(10);
    // No blank and no Chinese character can be typed or pasted.
    m_validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ \\x{4E00}-\\x{9FA5}]*")), this);
    // Placeholders and member addresses run in the same order, so one loop can build the three
    // fields and store each in its member. A change to one array needs the same change to the
    // other.
    const QString placeholders[] = {tr("Input old password"), tr("Input new password"),
                                    tr("Please enter the new password again")};
    QLineEdit** edits[] = {&m_oldPwdEdit, &m_newPwdEdit, &m_CheckNewPwdEdit};
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QLineEdit(this);
        setLineHeight(edit);
        // 42 is the character code of the asterisk, shown in place of each typed character.
        edit->setStyleSheet(QStringLiteral("lineedit-password-character:42;"));
        // Far above the 16 characters the dialog accepts, on purpose of the check there: a pasted
        // password of 20 characters arrives whole and is refused with a message instead of being
        // cut short unnoticed.
        edit->setMaxLength(99);
        edit->setEchoMode(QLineEdit::Password);
        edit->setPlaceholderText(placeholders[i]);
        fields->addWidget(edit);
        *edits[i] = edit;
    }
    layout->addLayout(fields);
    m_OKButton = new QPushButton(tr("OK"), this);
    m_OKButton->setFixedSize(220, 40);
    QHBoxLayout* okRow = centredRow(m_OKButton, "horizontalLayout_3");
    okRow->setContentsMargins(-1, 74, -1, -1);
    layout->addLayout(okRow);
    m_returnButton = new QPushButton(tr("Return login"), this);
    QHBoxLayout* returnRow = centredRow(m_returnButton, "horizontalLayout_4");
    returnRow->setSpacing(0);
    layout->addLayout(returnRow);

    connect(m_OKButton, &QPushButton::clicked, this, &CModifyPasswordWidget::on_resetPwdBtn_clicked);
    // The click is passed on without clearing the fields. showPage empties them before this page
    // is seen again.
    connect(m_returnButton, &QPushButton::clicked, this, &CModifyPasswordWidget::returnLoginSignal);
    for (QLineEdit* edit : {m_oldPwdEdit, m_newPwdEdit, m_CheckNewPwdEdit}) {
        edit->setObjectName(QStringLiteral("ModifyPasswordWidget_edit"));
        // The validator filters what the user enters; text put in with setText(), as
        // setOldPassword does, is not checked by it.
        edit->setValidator(m_validator);
    }
    m_OKButton->setObjectName(QStringLiteral("ModifyPasswordWidge_OKButton"));
    m_returnButton->setObjectName(QStringLiteral("ModifyPasswordWidget_button"));
    // Requests a repaint once names and validators are in place.
    update();
}

CModifyPasswordWidget::~CModifyPasswordWidget()
{
    LOG_DEBUG(LogModule::UI, QStringLiteral("[CModifyPasswordWidget] delete CModifyPasswordWidget"));
}

// showPage calls this before filling in the old password, and the dialog calls it again after a
// successful change so that no password stays in the hidden page.
void CModifyPasswordWidget::clearAll()
{
    m_oldPwdEdit->clear();
    m_newPwdEdit->clear();
    m_CheckNewPwdEdit->clear();
}

void CModifyPasswordWidget::setOldPassword(const QString& password)
{
    m_oldPwdEdit->setText(password);
}

void CModifyPasswordWidget::on_resetPwdBtn_clicked()
{
    // Sent in the order old, new, repeated. Blanks are stripped from all three, so the receiver
    // compares the two new entries without them.
    emit modifyPwdSignal(removeBlanks(m_oldPwdEdit->text()), removeBlanks(m_newPwdEdit->text()),
                         removeBlanks(m_CheckNewPwdEdit->text()));
}

void CModifyPasswordWidget::onReturnLoginClicked()
{
    clearAll();
    emit returnLoginSignal();
}

// ---- reset password ----

CResetPwdWidget::CResetPwdWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CResetPwdWidget"));
    resize(232, 188);
    // As on the change-password page, close() would delete a widget the dialog still points to, so
    // this page is hidden instead.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    auto* fields = new QVBoxLayout;
    fields->setObjectName(QStringLiteral("verticalLayout"));
    fields->setSpacing(32);
    m_accountEdit = new QLineEdit(this);
    setLineHeight(m_accountEdit);
    m_codeEdit = new QLineEdit(this);
    setLineHeight(m_codeEdit);
    fields->addWidget(m_accountEdit);
    fields->addWidget(m_codeEdit);
    layout->addLayout(fields);
    m_methodButton = new QPushButton(this);
    m_methodButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_methodButton->setMinimumSize(100, 20);
    m_methodButton->setMaximumSize(190, 25);
    m_methodButton->setStyleSheet(QStringLiteral("text-align:left;"));
    auto* methodRow = new QHBoxLayout;
    methodRow->setObjectName(QStringLiteral("horizontalLayout"));
    // The bottom margin of 50 separates the method switch from the buttons below it.
    methodRow->setContentsMargins(-1, -1, -1, 50);
    methodRow->addWidget(m_methodButton);
    methodRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(methodRow);
    m_OKButton = new QPushButton(this);
    m_OKButton->setFixedSize(220, 40);
    layout->addLayout(centredRow(m_OKButton, "horizontalLayout_2"));
    m_returnButton = new QPushButton(this);
    QHBoxLayout* returnRow = centredRow(m_returnButton, "horizontalLayout_3");
    returnRow->setSpacing(0);
    layout->addLayout(returnRow);
    // The fields and buttons were created without text, so this call gives them their first
    // wording for the starting check type.
    retranslate();

    connect(m_methodButton, &QPushButton::clicked, this, &CResetPwdWidget::onMethodButtonClicked);
    connect(m_OKButton, &QPushButton::clicked, this, &CResetPwdWidget::onResetButtonClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &CResetPwdWidget::onReturnLoginClicked);
    m_accountEdit->setObjectName(QStringLiteral("ResetPwdWidget_Eddit"));
    m_codeEdit->setObjectName(QStringLiteral("ResetPwdWidget_Eddit"));
    m_methodButton->setObjectName(QStringLiteral("ResetPwdWidget_button"));
    m_OKButton->setObjectName(QStringLiteral("ResetPwdWidget_OKbutton"));
    m_returnButton->setObjectName(QStringLiteral("ResetPwdWidget_button"));
}

CResetPwdWidget::~CResetPwdWidget() = default;

// Sets every text that depends on the check type, so it has to run after each change of
// m_checkType. With type 1 the field asks for an email and the button offers the phone; with type
// 2 it is the other way round.
void CResetPwdWidget::retranslate()
{
    m_accountEdit->setPlaceholderText(tr("Input clientID"));
    // The button always names the other method.
    m_codeEdit->setPlaceholderText(m_checkType == 1 ? tr("Input email") : tr("Input phone number"));
    m_methodButton->setText(m_checkType == 1 ? tr("Reset password via phone") : tr("Reset password via email"));
    m_OKButton->setText(tr("Reset password"));
    m_returnButton->setText(tr("Return login"));
}

void CResetPwdWidget::setAccount(const QString& account)
{
    // Called on each opening from the main page, so it replaces an account left over from an
    // earlier visit.
    m_accountEdit->setText(account);
}

void CResetPwdWidget::focusCheckMsg()
{
    // The account usually arrives filled in, so the cursor goes to the field the user still has to
    // complete.
    m_codeEdit->setFocus(Qt::OtherFocusReason);
}

void CResetPwdWidget::onMethodButtonClicked()
{
    // An email address is no use as a phone number or the reverse, so the entry is dropped when
    // the method changes.
    m_codeEdit->clear();
    // Flips between 1 and 2; anything other than 1 becomes 1.
    m_checkType = m_checkType == 1 ? 2 : 1;
    retranslate();
    m_codeEdit->setFocus(Qt::OtherFocusReason);
}

void CResetPwdWidget::onResetButtonClicked()
{
    // The account is normalised to upper case, but the email or phone number only loses its blanks
    // and keeps its case: "555 0100" goes out as "5550100".
    emit resetPwdSignal(userIdOf(m_accountEdit->text()), removeBlanks(m_codeEdit->text()), m_checkType);
}

void CResetPwdWidget::onReturnLoginClicked()
{
    // Only the email or phone number is cleared. The account may stay, since setAccount overwrites
    // it when the page is next opened.
    m_codeEdit->clear();
    emit returnLoginSignal();
}
