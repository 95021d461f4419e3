/*
 * Takes a client id and a password and hands them on by loginSignal once the agreement box is
 * ticked. A saved id, typed or picked, ends in loadSavedUser, which fills the password and the
 * ticks; an unknown id goes straight to loadUserSettings, which applies theme, language and font.
 * The settings live in the shared instances CLoginDataManager, BaseConfig and UiData, so loading
 * an id also changes what other code reads from them. The slots have to be connected before the
 * saved list is filled, and saveLoginInfo belongs after a login that succeeded.
 */
#include "MainLoginWidget.h"

#include "AboutView.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "LogModule.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginPages.h"
#include "UiData.h"
#include "UserLoginInfo.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QStyle>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// View parameters the page reads and writes.
constexpr int kParamAutoLogin = 0;
constexpr int kParamHaveRead = 1;
// MainMenu.cpp reads the same setting with a plain 3, so the two change together. 0 selects the
// first pair of policy addresses, any other value the Tc pair.
constexpr int kParamLanguage = 3;
constexpr int kParamFont = 5;
// At 1, loadUserSettings shows the tip about a login on another device and then has BaseConfig set
// it back to 0.
constexpr int kParamLoginTips = 8;
// ThemesMenu::applyTheme writes this one as a plain 10, so the two numbers must stay equal.
constexpr int kParamTheme = 10;

// Kept inside a function so that it is built on first use, whatever the order in which static
// objects are set up. One opener serves all pages.
CMainLoginWidget::PageOpener& pageOpener()
{
    static CMainLoginWidget::PageOpener opener;
    return opener;
}
} // namespace

// ---- saved-user row ----

CUserItemWidget::CUserItemWidget(const QString& clientId, QWidget* parent)
    : QWidget(parent)
    , m_clientId(clientId)
{
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("userItemDeleteButton"));
    m_deleteButton->setFixedSize(16, 16);
    m_deleteButton->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->addStretch();
    layout->addWidget(m_deleteButton);
    connect(m_deleteButton, &QPushButton::clicked, this, &CUserItemWidget::onDeleteButtonClicked);
}

void CUserItemWidget::onDeleteButtonClicked()
{
    emit deleteUser(m_clientId);
}

// ---- the page ----

CMainLoginWidget::CMainLoginWidget(QWidget* parent)
    : QWidget(parent)
{
    // 1. the form
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CMainLoginWidget"));
    resize(246, 270);
    // close() also deletes the page, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setAlignment(Qt::AlignTop);

    m_idWidget = new QWidget(this);
    m_idWidget->setObjectName(QStringLiteral("widget"));
    m_idWidget->setFixedHeight(80);
    auto* idLayout = new QVBoxLayout(m_idWidget);
    idLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    idLayout->setSpacing(20);
    idLayout->setContentsMargins(0, 0, 0, 0);
    m_cmbUserName = new QComboBox(m_idWidget);
    m_cmbUserName->setFixedHeight(24);
    m_cmbUserName->setMaxVisibleItems(3);
    m_cmbUserName->setMaxCount(20);
    idLayout->addWidget(m_cmbUserName);
    auto* pwdRow = new QHBoxLayout;
    pwdRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    pwdRow->setSpacing(0);
    pwdRow->setContentsMargins(-1, 0, -1, 20);
    m_edtPwd = new QLineEdit(m_idWidget);
    m_edtPwd->setFixedHeight(24);
    m_edtPwd->setMaxLength(99);
    m_pwdbtn = new QPushButton(m_idWidget);
    m_pwdbtn->setFixedSize(24, 24);
    m_pwdbtn->setFocusPolicy(Qt::NoFocus);
    pwdRow->addWidget(m_edtPwd);
    pwdRow->addWidget(m_pwdbtn);
    idLayout->addLayout(pwdRow);
    pageLayout->addWidget(m_idWidget);

    auto* lower = new QVBoxLayout;
    lower->setObjectName(QStringLiteral("verticalLayout"));
    lower->setSpacing(6);
    auto* boxes = new QHBoxLayout;
    boxes->setObjectName(QStringLiteral("horizontalLayout"));
    boxes->setSpacing(0);
    boxes->setContentsMargins(0, 0, -1, 0);
    m_ckbRememberPwd = new CCheckBox(this);
    m_ckbRememberPwd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ckbRememberPwd->setFixedHeight(20);
    m_ckbAutoLogin = new CCheckBox(this);
    m_ckbAutoLogin->setFixedHeight(20);
    boxes->addWidget(m_ckbRememberPwd);
    boxes->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    boxes->addWidget(m_ckbAutoLogin);
    lower->addLayout(boxes);
    auto* tipRow = new QHBoxLayout;
    tipRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_tipTextEdit = new QTextEdit(this);
    m_tipTextEdit->setFixedHeight(25);
    tipRow->addWidget(m_tipTextEdit);
    lower->addLayout(tipRow);
    m_btnLogin = new QPushButton(this);
    m_btnLogin->setFixedSize(220, 40);
    auto* loginRow = new QHBoxLayout;
    loginRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    loginRow->setContentsMargins(-1, 0, -1, 0);
    loginRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    loginRow->addWidget(m_btnLogin);
    loginRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lower->addLayout(loginRow);
    m_btnResetPwd = new QPushButton(this);
    m_btnResetPwd->setMinimumHeight(20);
    auto* resetRow = new QHBoxLayout;
    resetRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    resetRow->setContentsMargins(-1, 16, -1, 22);
    resetRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    resetRow->addWidget(m_btnResetPwd);
    resetRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lower->addLayout(resetRow);
    m_gridLayout = new QGridLayout;
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setHorizontalSpacing(4);
    m_gridLayout->setVerticalSpacing(2);
    m_gridLayout->setColumnStretch(1, 1);
    m_checkBox = new CCheckBox(this);
    m_checkBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_agreementLabel = new QLabel(this);
    m_agreementLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    // The translated line is wider than the page: it wraps instead of being cut.
    m_agreementLabel->setWordWrap(true);
    m_gridLayout->addWidget(m_checkBox, 0, 0);
    m_gridLayout->addWidget(m_agreementLabel, 0, 1);
    lower->addLayout(m_gridLayout);
    pageLayout->addLayout(lower);

    // 2. the client-id box, its saved-user list and the password field
    m_cmbUserName->setEditable(true);
    // No inline completion: it wrote a saved id over what was being typed
    // ("d" became "dEMO-EXPIRING"). The saved ids stay in the list and one
    // is taken only when picked there.
    m_cmbUserName->setCompleter(nullptr);
    m_userList = new QListWidget(this);
    // The model has to be set before the view: the list widget works on its own model, and the
    // combo box must already share it when it takes the view over. From here on a row added to
    // m_userList is a row of the combo box too.
    m_cmbUserName->setModel(m_userList->model());
    m_cmbUserName->setView(m_userList);
    // Only after setView does the list sit in the drop-down container, so window() gives the popup
    // here and not the page.
    QWidget* popup = m_cmbUserName->view()->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(popup);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(QStringLiteral("#C4DBFF")));
    shadow->setBlurRadius(6);
    popup->setGraphicsEffect(shadow);
    // Refuses the characters U+4E00 to U+9FA5, the common Chinese ideographs. The star lets the
    // field be empty.
    m_edtPwd->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\x{4E00}-\\x{9FA5}]*")), m_edtPwd));
    m_edtPwd->setEchoMode(QLineEdit::Password);
    m_secondAgreementLabel = new QLabel;
    retranslate();

    // 3. connections
    connect(m_cmbUserName, &QComboBox::editTextChanged, this, &CMainLoginWidget::onUserEditTextChanged);
    // The picked item's text: currentTextChanged would also fire while typing.
    connect(m_cmbUserName, &QComboBox::currentIndexChanged, this,
            [this](int index) { onUserChanged(m_cmbUserName->itemText(index)); });
    connect(m_btnResetPwd, &QPushButton::clicked, this, &CMainLoginWidget::onResetButtonClicked);
    connect(m_btnLogin, &QPushButton::clicked, this, &CMainLoginWidget::onLoginButtonClicked);
    connect(m_agreementLabel, &QLabel::linkActivated, this, &CMainLoginWidget::onLinkActived);
    connect(m_secondAgreementLabel, &QLabel::linkActivated, this, &CMainLoginWidget::onLinkActived);
    connect(m_pwdbtn, &QPushButton::clicked, this, &CMainLoginWidget::setPwdShowClicked);

    // 4. object names and styles
    m_cmbUserName->setObjectName(QStringLiteral("cmbUserName"));
    m_edtPwd->setObjectName(QStringLiteral("edtPwd"));
    m_pwdbtn->setObjectName(QStringLiteral("pwdbtn"));
    m_ckbRememberPwd->setObjectName(QStringLiteral("chkBox"));
    m_ckbAutoLogin->setObjectName(QStringLiteral("chkBox"));
    m_checkBox->setObjectName(QStringLiteral("chkBox"));
    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    m_btnResetPwd->setObjectName(QStringLiteral("btnResetPwd"));
    m_agreementLabel->setObjectName(QStringLiteral("label"));
    m_tipTextEdit->setObjectName(QStringLiteral("tipTextEdit"));
    m_pwdbtn->setProperty("SelectedWidget", QStringLiteral("false"));
    // 42 is the code of the asterisk, which is drawn for each hidden character.
    m_edtPwd->setStyleSheet(QStringLiteral("lineedit-password-character:42;"));
    for (QWidget* w : {static_cast<QWidget*>(m_ckbRememberPwd), static_cast<QWidget*>(m_ckbAutoLogin),
                       static_cast<QWidget*>(m_btnLogin), static_cast<QWidget*>(m_btnResetPwd),
                       static_cast<QWidget*>(m_checkBox), static_cast<QWidget*>(m_secondAgreementLabel)})
        w->setStyleSheet(QStringLiteral("font:12px;"));
    m_agreementLabel->setStyleSheet(QStringLiteral("font:12px;color:#4C4C4C;"));
    QFont tipFont(QStringLiteral("Microsoft YaHei"));
    tipFont.setPointSize(9);
    m_tipTextEdit->setFont(tipFont);
    m_tipTextEdit->setReadOnly(true);
    m_tipTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // 5, 6.
    loadUserSettings();
    // Has to come last: an empty combo box makes the first row added to it current, which runs the
    // slots connected in step 3 and loads that user over the look set for an empty box.
    initUserList();
}

CMainLoginWidget::~CMainLoginWidget()
{
    // The label is a child of the page in language type 2 and has no parent otherwise. Deleting it
    // here covers both, since a deleted child leaves its parent's list and is not deleted a second
    // time.
    delete m_secondAgreementLabel;
}

void CMainLoginWidget::retranslate()
{
    m_cmbUserName->lineEdit()->setPlaceholderText(tr("Input clientID"));
    m_edtPwd->setPlaceholderText(tr("Input password"));
    m_ckbRememberPwd->setText(tr("Remember me"));
    m_ckbAutoLogin->setText(tr("Auto Login"));
    m_btnLogin->setText(tr("Log in"));
    m_btnResetPwd->setText(tr("Reset password"));
}

void CMainLoginWidget::setPageOpener(PageOpener opener)
{
    pageOpener() = std::move(opener);
}

void CMainLoginWidget::openPage(const QString& url, const QString& title)
{
    if (pageOpener())
        pageOpener()(url, title);
    else
        CAboutView::openGuideAddress(url);  // web addresses only
}

void CMainLoginWidget::initUserList()
{
    CUserLoginInfo::loadUserList();
    for (const QString& name : CUserLoginInfo::getUserList()) {
        auto* item = new QListWidgetItem(name);
        m_userList->addItem(item);
        auto* row = new CUserItemWidget(name);
        // The list owns the row widget from here on, which is why it is made without a parent.
        m_userList->setItemWidget(item, row);
        connect(row, &CUserItemWidget::deleteUser, this, &CMainLoginWidget::onDeleteUser);
    }
}

// Runs on each change of the box's text, whether typed, picked or set by code. It first drops the
// password, ticks and tip of the former id and then loads the new one, so that one user's password
// does not stay beside another's id.
void CMainLoginWidget::onUserEditTextChanged(const QString& text)
{
    const QString trimmed = removeBlanks(text);
    if (trimmed != text) {
        // Without the blocker the combo box would emit editTextChanged again and run this slot
        // inside itself.
        const QSignalBlocker block(m_cmbUserName);
        m_cmbUserName->lineEdit()->setText(trimmed);
    }
    // Ids are compared in upper case: going from demo to DEMO changes nothing and must not wipe
    // the password.
    const QString upper = trimmed.toUpper();
    if (upper == m_lastUserText)
        return;
    // Remembered before any row is selected, because setCurrentIndex below can enter this slot
    // again with the same id, and that inner call has to stop at the test above.
    m_lastUserText = upper;
    m_edtPwd->clear();
    m_ckbAutoLogin->setChecked(false);
    m_ckbRememberPwd->setChecked(false);
    m_tipTextEdit->clear();

    const QList<QListWidgetItem*> matches = m_userList->findItems(upper, Qt::MatchFixedString);
    if (matches.isEmpty()) {
        loadUserSettings();
        return;
    }
    // If another row is current, setCurrentIndex selects the right one and onUserChanged loads the
    // user. If the id's own row is already current, no index signal would come, so it is loaded
    // directly: pick DEMO, delete the O and type it again, and the row was current all along. A
    // row saved as Demo matches without regard to case but is not found by the exact search, and
    // is loaded directly as well.
    if (m_cmbUserName->itemText(m_cmbUserName->currentIndex()) != upper) {
        const int index = m_cmbUserName->findText(upper, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            m_cmbUserName->setCurrentIndex(index);
            return;
        }
    }
    if (!upper.isEmpty())
        loadSavedUser(upper);
}

void CMainLoginWidget::onUserChanged(const QString& text)
{
    // No row is current, as after the last saved user was deleted; the page stays as it is.
    if (text.isEmpty())
        return;
    loadSavedUser(text);
}

// Fills the page for a saved id. loadUserSettings goes by the text in the box and not by clientId,
// so the box must already show the same id.
void CMainLoginWidget::loadSavedUser(const QString& clientId)
{
    CUserLoginInfo info(clientId);
    info.readLoginInfo();
    m_ckbRememberPwd->setChecked(info.isRememberPwd());
    m_edtPwd->setText(info.getPassword());
    loadUserSettings();
    CLoginDataManager* store = CLoginDataManager::instance();
    // The flags are read after loadUserSettings, which loads this user's values into the store;
    // before it they could still be the former user's.
    m_ckbAutoLogin->setChecked(store->getViewParam(kParamAutoLogin) != 0);
    m_checkBox->setChecked(store->getViewParam(kParamHaveRead) != 0);
}

void CMainLoginWidget::loadUserSettings()
{
    UiData* ui = UiData::instance();
    if (m_cmbUserName->currentText().isEmpty()) {
        if (m_keepAppearance) {
            // The box emptied for an account switch: the last user's
            // language, theme and font stay, as does their settings record
            // (the texts of the login's answers follow it).
            updateAgreementText();
            return;
        }
        m_languageType = BaseConfig::getSystemLanguageType();
        // Without an id there are no settings to follow, so theme 0, the system's language and
        // font 1 are used. The arguments are theme, language, font.
        ui->applyUserAppearance(0, m_languageType, 1);
        updateAgreementText();
        return;
    }
    const QString account = getAccount();
    BaseConfig* config = BaseConfig::instance();
    // Only an id that may name a directory is looked up on disk.
    const bool saved = CUserLoginInfo::isValidClientId(account) && config->setCurrentUser(account);
    CLoginDataManager* store = CLoginDataManager::instance();
    // Done for an unknown id too: language and font come from the store either way, and only the
    // theme falls back to 0 when nothing was saved.
    store->loadUserSettings(account);
    const int language = store->getViewParam(kParamLanguage);
    ui->applyUserAppearance(saved ? store->getViewParam(kParamTheme) : 0, language, store->getViewParam(kParamFont));
    // Set after applyUserAppearance, so a LanguageChange event arriving during that call still
    // builds the agreement line for the old type. The updateAgreementText at the end builds it for
    // the new one.
    m_languageType = language;
    emit store->updateLanguageSignal(language);
    if (store->getViewParam(kParamLoginTips) == 1) {
        m_tipTextEdit->setText(tr("Your account is logged in other devices!"));
        m_tipTextEdit->setAlignment(Qt::AlignCenter);
        m_tipTextEdit->show();
        config->setLoginTips(0);
    }
    updateAgreementText();
}

void CMainLoginWidget::updateAgreementText()
{
    // The label leaves grid and page first, whatever the language was before, so repeated calls
    // never add it twice. Without a parent it would appear as a window of its own, so it is hidden
    // until it is back in the grid.
    m_gridLayout->removeWidget(m_secondAgreementLabel);
    m_secondAgreementLabel->setParent(nullptr);
    m_secondAgreementLabel->hide();
    static const QString style = QStringLiteral("<style type=\"text/css\">a{text-decoration: none;color:#0078FF;}</style>");
    const QString agree = tr("I agree to ");
    const QString privacy = tr("Privacy Policy");
    const QString andText = tr("and");
    // Language type 2 splits the second link over two rows: "Terms " ends the first label and "of
    // Service" goes below it in row 1. Both halves carry the target 2, which onLinkActived
    // compares as text.
    if (m_languageType == 2) {
        // One arg call puts in all five values in a single pass, so a percent sign inside a
        // translation is not taken for a place marker.
        m_agreementLabel->setText(QStringLiteral("%1%5<a href=\"1\">%2</a> %3 <a href=\"2\">%4</a> ")
                                      .arg(agree, privacy, andText, tr("Terms "), style));
        m_secondAgreementLabel->setText(QStringLiteral("%2<a href=\"2\">%1</a>").arg(tr("of Service"), style));
        m_gridLayout->addWidget(m_secondAgreementLabel, 1, 1, Qt::AlignLeft);
        m_secondAgreementLabel->show();
    } else {
        m_agreementLabel->setText(QStringLiteral("%1%5<a href=\"1\">%2</a> %3 <a href=\"2\">%4</a> ")
                                      .arg(agree, privacy, andText, tr("Terms of Service"), style));
    }
}

void CMainLoginWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        updateAgreementText();
    }
    QWidget::changeEvent(event);
}

// Only the agreement tick is checked here. An empty id or password goes out as it is, and the
// receiver of loginSignal decides.
void CMainLoginWidget::onLoginButtonClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[CMainLoginWidget] Login button clicked"));
    if (m_checkBox->isChecked()) {
        emit loginSignal(getAccount(), getPassword());
        return;
    }
    QToolTip::showText(mapToGlobal(m_checkBox->pos() + QPoint(0, 5)),
                       tr("Please read and agree to the privacy policy and service agreement"));
}

void CMainLoginWidget::onResetButtonClicked()
{
    // Sends the text as it stands in the box: demo stays demo, where getAccount would give DEMO.
    emit showResetPwdSignal(m_cmbUserName->currentText());
}

void CMainLoginWidget::onPrivacyPolicyButtonClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[CMainLoginWidget] onPrivacyPolicyButtonClicked"));
    BaseConfig* config = BaseConfig::instance();
    const bool simplified = CLoginDataManager::instance()->getViewParam(kParamLanguage) == 0;
    openPage(simplified ? config->getPrivacyPolicyUrl() : config->getPrivacyPolicyUrlTc(), tr("Privacy Policy"));
}

void CMainLoginWidget::onServiceAgreementButtonClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[CMainLoginWidget] onServiceAgreementButtonClicked"));
    BaseConfig* config = BaseConfig::instance();
    const bool simplified = CLoginDataManager::instance()->getViewParam(kParamLanguage) == 0;
    openPage(simplified ? config->getServiceAgreementUrl() : config->getServiceAgreementUrlTc(),
             tr("Terms of Service"));
}

void CMainLoginWidget::onLinkActived(const QString& url)
{
    if (url == QLatin1String("1"))
        onPrivacyPolicyButtonClicked();
    else if (url == QLatin1String("2"))
        onServiceAgreementButtonClicked();
}

// Switches between hidden and readable by making the button checkable or not. The first click
// finds a plain button, isChecked() is false, so the password is shown and the button becomes
// checkable. The second click checks it before this slot runs, so the password is hidden again;
// setCheckable(false) also drops the check, and the third click acts like the first.
void CMainLoginWidget::setPwdShowClicked()
{
    if (m_pwdbtn->isChecked()) {
        m_pwdbtn->setCheckable(false);
        m_pwdbtn->setProperty("SelectedWidget", QStringLiteral("false"));
        m_edtPwd->setEchoMode(QLineEdit::Password);
    } else {
        // The next click toggles it to checked: clicks alternate.
        m_pwdbtn->setCheckable(true);
        m_pwdbtn->setProperty("SelectedWidget", QStringLiteral("true"));
        m_edtPwd->setEchoMode(QLineEdit::Normal);
    }
    // A style sheet rule that selects on SelectedWidget is not evaluated again when the property
    // changes; unpolish and polish force it.
    m_pwdbtn->style()->unpolish(m_pwdbtn);
    m_pwdbtn->style()->polish(m_pwdbtn);
    m_pwdbtn->update();
}

void CMainLoginWidget::onDeleteUser(const QString& user)
{
    // The id is the row's own text, so the match is exact and deleting DEMO leaves a row demo
    // alone. The stored record is deleted even if no row was found.
    const int index = m_cmbUserName->findText(user, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_cmbUserName->removeItem(index);
    CUserLoginInfo::deleteUserInfo(user);
}

QString CMainLoginWidget::getAccount() const
{
    // loadUserSettings, loginSignal and saveLoginInfo all take the id from here, so a typed demo1
    // is DEMO1 for each of them.
    return userIdOf(m_cmbUserName->currentText());
}

QString CMainLoginWidget::getPassword() const
{
    return removeBlanks(m_edtPwd->text());
}

bool CMainLoginWidget::isRememberPwd() const
{
    return m_ckbRememberPwd->checkState() != Qt::Unchecked;
}

void CMainLoginWidget::clearPassword()
{
    // m_lastUserText stays, so the saved password does not come back until the id in the box
    // changes.
    m_edtPwd->clear();
    m_tipTextEdit->clear();
}

void CMainLoginWidget::clearAccount()
{
    // setEditText runs onUserEditTextChanged before it returns, so the flag is up just while
    // loadUserSettings tests it. That slot also clears the password, both ticks and the tip. A box
    // that is already empty gives no signal, and nothing is cleared.
    m_keepAppearance = true;
    m_cmbUserName->setEditText(QString());
    m_keepAppearance = false;
}

void CMainLoginWidget::saveLoginInfo()
{
    CUserLoginInfo info(getAccount());
    const bool remember = m_ckbRememberPwd->isChecked();
    info.setRememberPwd(remember);
    // With "Remember me" off an empty password is handed over in place of the typed one.
    info.setPassword(remember ? getPassword() : QString());
    // A first login has just made the user's directory: the two flags
    // below go to that user's settings, not nowhere.
    if (info.saveLoginInfo())
        BaseConfig::instance()->setCurrentUser(getAccount());
    CLoginDataManager* store = CLoginDataManager::instance();
    store->setViewParam(kParamAutoLogin, m_ckbAutoLogin->isChecked() ? 1 : 0);
    store->setViewParam(kParamHaveRead, m_checkBox->isChecked() ? 1 : 0);
}
