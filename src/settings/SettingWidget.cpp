/*
 * Runs the settings window: a menu bar that selects one of five pages, and the commit that carries
 * the user's edits from a staging file into the store. OK and Apply arrive through the shared
 * ConfirmView and both end in commit(), which deals with a password change first, then lets one
 * step per group of settings apply its staged keys. The steps return how many changes count for
 * the server copy, and finishCommit() empties the staging file and writes the client configuration
 * at most once. A password change is answered later, through onLoginProcessResult(). Cancel and
 * the close button drop the staged edits.
 */
#include "SettingWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "BaseConfig.h"
#include "BasicSetView.h"
#include "ConfirmView.h"
#include "FollowWindows.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "PasswordChangeStep.h"
#include "RemindersSetView.h"
#include "SecuirtySetView.h"
#include "SettingsPageTools.h"
#include "StyleSetView.h"
#include "TempSystemSet.h"
#include "TitleBars.h"
#include "TradeSetView.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"
#include "WidgetHelpers.h"

namespace {

// A staged key and the view parameter it is stored in.
struct ViewKey
{
    // The name inside its group of the staging file. The same name can stand in two groups:
    // OrderConfrim is parameter 12 under Trade and 20 under OneClick.
    const char* key;
    int viewParam;
    bool counts;  // kept by the server copy of the settings
};

// The keys are matched letter by letter, odd spellings included. A key changed here alone would no
// longer be found in the file, and the edit would be skipped without any message.
constexpr ViewKey kTradeKeys[] = {
    {"OrderConfrim", 12, true},          {"CancelOrderConfrim", 13, true},
    {"CancelAllOrderConfrim", 18, true}, {"ActiveOrderConfirm", 14, true},
    {"InativeOrderConfirm", 15, true},   {"ActiveAllOrderConfirm", 16, true},
    {"InativeAllOrderConfirm", 17, true}, {"ComboTradeOrderConfirm", 19, true},
    {"TradeInputClear", 23, true},       {"TradeDefaultFill", 25, true},
};
constexpr ViewKey kOneClickKeys[] = {
    {"OrderConfrim", 20, true},
    {"CancelOrderConfrim", 21, true},
    {"CancelAllOrderConfrim", 22, true},
};
// AutoLoginEnable and SreemLockMinute are stored like the others but do not count, so a commit
// that changes only these two does not call writeClientConfig().
constexpr ViewKey kGeneralKeys[] = {
    {"ShortcutsEnable", 4, true},     {"AutoLoginEnable", 0, false},     {"AutoRunEnable", 2, true},
    {"ShowClosedPosition", 6, true},  {"DoubleClickPosition", 7, true}, {"SreemLockMinute", 9, false},
};
constexpr ViewKey kReminderKeys[] = {
    {"OrderSubmit", 26, true}, {"OrderFill", 27, true},   {"OrderError", 28, true},
    {"MessageBus", 31, true},  {"TradeServer", 29, true}, {"QuotServer", 30, true},
};

// The staging file opened for one commit step; invalid when the data folder
// is unknown.
struct StagedFile
{
    // Has to stay declared before settings, whose initializer reads it: members are initialized in
    // the order of their declaration.
    QString path = TempSystemSet::path();
    // Null when there is no path, which is why each step tests it and returns 0. The file object
    // goes away with the step's local variable.
    std::unique_ptr<QSettings> settings =
        path.isEmpty() ? nullptr : std::make_unique<QSettings>(path, QSettings::IniFormat);
};

// An unreadable number reads as 0.
int readInt(const QSettings& s, const QString& key)
{
    // " 15 " gives 15, while "abc", "1.5" and a missing key give 0. The steps therefore ask
    // contains() first, so that a key nobody staged does not overwrite a stored value with 0.
    return s.value(key).toString().trimmed().toInt();
}

} // namespace

// ---------------------------------------------------------------- menu bar

SetMenuBar::SetMenuBar(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("SetMenuBar"));
    resize(493, 127);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("m_btLayout"));
    buttons->setSpacing(20);
    buttons->setContentsMargins(0, 15, 0, 0);
    // This spacer and its twin after the last button share the spare width, which keeps the
    // buttons in the middle.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Equal minimum and maximum heights fix each button at 80 high, while its width may go from 68
    // to 90.
    auto addButton = [this, buttons](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(68, 80);
        b->setMaximumSize(90, 80);
        b->setIconSize(QSize(40, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        buttons->addWidget(b);
        return b;
    };
    m_btBasicSetting = addButton("m_btBasicSetting");
    m_btStyleSetting = addButton("m_btStyleSetting");
    m_btTradeStting = addButton("m_btTradeStting");
    m_btNoticSeting = addButton("m_btNoticSeting");
    m_btSafeSetting = addButton("m_btSafeSetting");
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(buttons);
    // Sets the text of the five buttons, so it has to follow the addButton calls.
    retranslateUi();

    // The names from here on; those given in addButton serve only during construction.
    m_btSafeSetting->setObjectName(QStringLiteral("safeSet"));
    m_btTradeStting->setObjectName(QStringLiteral("tradeSet"));
    m_btBasicSetting->setObjectName(QStringLiteral("basicSet"));
    m_btStyleSetting->setObjectName(QStringLiteral("styleSet"));
    m_btNoticSeting->setObjectName(QStringLiteral("NoticSet"));
    for (QToolButton* b : {m_btSafeSetting, m_btTradeStting, m_btBasicSetting, m_btStyleSetting, m_btNoticSeting})
        b->setProperty("SelectedWidget", QStringLiteral("false"));
}

SetMenuBar::~SetMenuBar() = default;

void SetMenuBar::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btBasicSetting->setText(tr("Basic"));
    m_btStyleSetting->setText(tr("Appearance"));
    m_btTradeStting->setText(tr("Trade"));
    m_btNoticSeting->setText(tr("Warnings"));
    m_btSafeSetting->setText(tr("Security"));
}

void SetMenuBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- window

SettingWidget::SettingWidget(QWidget* parent) : SettingWidget(parent, Links{})
{
}

// A null member of links falls back to the process-wide object in store(), loginManage() and
// notifier(). The pages and the password step receive the members as they are, null included.
SettingWidget::SettingWidget(QWidget* parent, const Links& links) : QWidget(parent), m_links(links)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget] Init SettingWidget"));
    // Comes first because the code below uses the menu bar, the close button, the title widget and
    // the page area that it creates.
    buildForm();
    // close() therefore also ends the object's life, through a deferred delete. Code that keeps a
    // pointer to this window must not use it after the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::CoverWindow | Qt::FramelessWindowHint);
    // Qt applies the modality when a window is shown, so it is set before that.
    setWindowModality(Qt::ApplicationModal);

    // The staging file holds the user's edits (passwords never): owner-only
    // before any page writes to it.
    TempSystemSet::makePrivate();

    // The five pages are created at once and live as long as the window, so a commit can use the
    // Basic and Security pages whichever page is shown.
    m_basicSetView = new BasicSetView(this, m_links.store, m_links.runner);
    m_styleSetView = new StyleSetView(this);
    m_tradeSetView = new TradeSetView(this, m_links.store);
    m_remindersSetView = new RemindersSetView(this);
    m_secuirtySetView = new SecuirtySetView(this);
    if (m_links.notify)
        m_secuirtySetView->setNotifier(m_links.notify);
    PasswordChangeStep::Links stepLinks;
    stepLinks.login = m_links.login;
    stepLinks.store = m_links.store;
    stepLinks.notify = m_links.notify;
    stepLinks.runner = m_links.runner;
    m_passwordStep = std::make_unique<PasswordChangeStep>(this, stepLinks);

    m_titleView = new ToolTittleView(this);
    m_titleView->setModBtnHidden(true);
    m_titleView->setGroupBtnHidden(true);
    m_titleView->setTitle(tr("System Settings"));

    // The relay is shared and not owned by this window. With this as the receiver, Qt drops the
    // connections when the window is destroyed.
    ConfirmView* relay = ConfirmView::instance();
    connect(relay, &ConfirmView::btOkClickedSignal, this, &SettingWidget::onBtComfirmClicked);
    connect(relay, &ConfirmView::btCancellClickedSignal, this, &SettingWidget::onBtCancelClicked);
    connect(relay, &ConfirmView::btApplyClickedSignal, this, &SettingWidget::onBtApplyClicked);
    connect(relay, &ConfirmView::btResetClickedSignal, this, &SettingWidget::onBtResetClicked);
    connect(m_menuBar->m_btBasicSetting, &QToolButton::clicked, this, &SettingWidget::on_basicBtClicked);
    connect(m_menuBar->m_btStyleSetting, &QToolButton::clicked, this, &SettingWidget::on_styleBtClicked);
    connect(m_menuBar->m_btTradeStting, &QToolButton::clicked, this, &SettingWidget::on_tradeBtClicked);
    connect(m_menuBar->m_btNoticSeting, &QToolButton::clicked, this, &SettingWidget::on_reminderBtClicked);
    connect(m_menuBar->m_btSafeSetting, &QToolButton::clicked, this, &SettingWidget::on_securityBtClicked);
    // The close button acts as Cancel, so closing that way drops the staged edits too.
    connect(m_btClose, &QPushButton::clicked, this, &SettingWidget::onBtCancelClicked);

    auto* titleLayout = new QVBoxLayout(m_titleWidget);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_titleView);
    m_pages = std::make_unique<SettingPageArea>(m_settingWidget);
    m_pages->start(m_menuBar->m_btBasicSetting, m_basicSetView);

    // Whatever the pages staged while showing the stored values is dropped.
    TempSystemSet::clear();
    // Makes the page start without remembered passwords, matching the staging file that was just
    // emptied.
    m_secuirtySetView->clearPasswords();
    // Undone in the destructor; the two calls have to stay paired.
    CFollowWindows::addFollowWindow(this);

    repolishWidget(this);
    // These names replace the ones from buildForm(). The Security page also names one of its
    // widgets setWidget, so that name alone does not identify the page area.
    setObjectName(QStringLiteral("setMainWidget"));
    m_btClose->setObjectName(QStringLiteral("btClose"));
    m_titleWidget->setObjectName(QStringLiteral("titleWidget"));
    m_menuBar->setObjectName(QStringLiteral("menuBarWidget"));
    m_settingWidget->setObjectName(QStringLiteral("setWidget"));
}

SettingWidget::~SettingWidget()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget] delete SettingWidget"));
    CFollowWindows::removeFollowWindow(this);
    // Keeps the login manager from reporting to a window that no longer exists. loginManage() may
    // return null, hence the test.
    if (CUILoginManage* login = loginManage())
        login->removeObserver(this);
}

// Creates only the frame: title row, menu bar and an empty page area. The constructor fills the
// title and the page area afterwards.
void SettingWidget::buildForm()
{
    setObjectName(QStringLiteral("SettingWidget"));
    resize(573, 495);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(1);
    outer->setContentsMargins(1, 1, 1, 1);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 3, 0, 0);
    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("m_titleWidget"));
    m_titleWidget->setFixedHeight(25);
    m_titleWidget->setMaximumWidth(600);
    m_btClose = new QPushButton(this);
    m_btClose->setObjectName(QStringLiteral("m_btClose"));
    m_btClose->setFlat(true);
    m_btClose->setMaximumSize(25, 25);
    titleRow->addWidget(m_titleWidget);
    titleRow->addWidget(m_btClose);
    outer->addLayout(titleRow);

    auto* body = new QVBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(0, 2, 0, 0);
    m_menuBar = new SetMenuBar(this);
    m_menuBar->setFixedHeight(85);
    m_menuBar->setMaximumWidth(600);
    m_settingWidget = new QWidget(this);
    m_settingWidget->setObjectName(QStringLiteral("m_settingWidget"));
    m_settingWidget->setMinimumWidth(527);
    m_settingWidget->setMaximumWidth(600);
    // The heights add up to just under the 495 of resize(): 28 for the title row with its margin,
    // 462 for the body (2 + 85 + 375), 1 of spacing and 2 of margins make 493.
    m_settingWidget->setFixedHeight(375);
    m_settingWidget->setStyleSheet(QString());
    body->addWidget(m_menuBar);
    body->addWidget(m_settingWidget);
    outer->addLayout(body);
    retranslateUi();
}

void SettingWidget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btClose->setText(QString());
}

CLoginDataManager* SettingWidget::store() const
{
    return m_links.store ? m_links.store : CLoginDataManager::instance();
}

// The result can be null when no link is set and the process-wide manager has none to give, so
// callers have to test it.
CUILoginManage* SettingWidget::loginManage() const
{
    return m_links.login ? m_links.login : CUIDataManage::instance()->getUILoginManage();
}

UiMsgNotifyManage* SettingWidget::notifier() const
{
    return m_links.notify ? m_links.notify : UiMsgNotifyManage::instance();
}

// ---------------------------------------------------------------- pages

void SettingWidget::switchPage(QWidget* button, QWidget* page)
{
    // Nothing happens before a first page has been started, nor on a click on the button of the
    // page already shown.
    if (!m_pages->currentPage() || m_pages->currentPage() == page)
        return;
    m_pages->switchTo(button, page);
    // Qt does not apply style sheet rules again when a dynamic property changes, so the bar is
    // repolished after the switch.
    repolishWidget(m_menuBar);
}

QWidget* SettingWidget::currentPage() const
{
    return m_pages->currentPage();
}

// This handler and the four after it differ only in the log text and in the button and page they
// pair. The pair here has to match the one given to start() in the constructor.
void SettingWidget::on_basicBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget] BasicSet button clicked"));
    switchPage(m_menuBar->m_btBasicSetting, m_basicSetView);
}

void SettingWidget::on_styleBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget] StyleSet button clicked"));
    switchPage(m_menuBar->m_btStyleSetting, m_styleSetView);
}

void SettingWidget::on_tradeBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget] Trade button clicked"));
    switchPage(m_menuBar->m_btTradeStting, m_tradeSetView);
}

void SettingWidget::on_reminderBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget] Reminders button clicked"));
    switchPage(m_menuBar->m_btNoticSeting, m_remindersSetView);
}

void SettingWidget::on_securityBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget] Security button clicked"));
    switchPage(m_menuBar->m_btSafeSetting, m_secuirtySetView);
}

// ---------------------------------------------------------------- dragging

void SettingWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The title widget is a direct child of the window, so its frame is in window coordinates and
    // the window's mapToGlobal() fits.
    const QRect title = m_titleWidget->frameGeometry();
    const QPoint topLeft = mapToGlobal(title.topLeft());
    const QPoint bottomRight = mapToGlobal(title.bottomRight());
    const QPoint press = event->globalPosition().toPoint();
    // The comparisons are strict, so the outermost pixels do not start a drag. A title 600 wide at
    // global x 100 ends at 699, and presses from 101 to 698 count.
    if (press.x() > topLeft.x() && press.y() > topLeft.y() && press.x() < bottomRight.x()
        && press.y() < bottomRight.y()) {
        m_dragging = true;
        markSelectedWidget(this, true);
        m_pressPos = press;
        // The corner and the press position stay fixed during the drag; mouseMoveEvent() measures
        // from them.
        m_windowTopLeft = frameGeometry().topLeft();
        m_windowBottomRight = frameGeometry().bottomRight();
    }
}

void SettingWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    // A move event reports no button in button(), so the held ones are read from buttons(). The
    // target is worked out from the start of the drag, so errors do not add up: window at (200,
    // 100), press at (250, 110), pointer now at (300, 150) gives (250, 140).
    if ((event->buttons() & Qt::LeftButton) && m_dragging)
        move(m_windowTopLeft + (event->globalPosition().toPoint() - m_pressPos));
}

void SettingWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Undoes the marking made on the press, and only if that press started a drag.
    if (event->button() == Qt::LeftButton && m_dragging) {
        markSelectedWidget(this, false);
        m_dragging = false;
    }
}

void SettingWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Kept out of retranslateUi(), because buildForm() calls that before m_titleView exists.
        m_titleView->setTitle(tr("System Settings"));
        update();
        return;
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- commit

void SettingWidget::onBtCancelClicked()
{
    // Drops only what has not been committed; settings stored by an earlier Apply stay as they
    // are.
    TempSystemSet::clear();
    m_secuirtySetView->clearPasswords();
    close();
}

// Leaves the window open, unless the font step closes it for a restart.
void SettingWidget::onBtApplyClicked()
{
    commit(false);
}

void SettingWidget::onBtComfirmClicked()
{
    commit(true);
}

void SettingWidget::onBtResetClicked()
{
}

// The password step comes first and can stop everything: in that case no setting is stored and the
// staging file stays as it is, so the edits are still there for the next commit.
void SettingWidget::commit(bool closeAfterFont)
{
    if (!checkSecuritySetConf())
        return;
    // Reset on each run, since the window stays open after Apply and can commit again.
    m_commitCount = 0;
    m_commitFinished = false;
    // Takes its count straight from the Basic page; the steps below read the staging file.
    m_commitCount += m_basicSetView->saveHotkeySettings();
    m_commitCount += getTradeSetConf();
    m_commitCount += getBasicSetConf();
    m_commitCount += getRemindersSetConf();
    m_commitCount += getLanguageSetConf();
    m_commitCount += getStyleSetConf();
    // Has to stay last: it may call finishCommit() from inside, with the total reached so far. A
    // step placed after it would find the staging file emptied.
    m_commitCount += getFontSetConf();
    // Closing only schedules the deletion: the rest still runs.
    if (closeAfterFont && !m_closing) {
        // Set before close() so that the window is closed once, whichever of the font step, OK or
        // a successful password change gets there first.
        m_closing = true;
        close();
    }
    // Does nothing if the font step has already finished this commit.
    finishCommit();
}

void SettingWidget::finishCommit()
{
    // Reached from the font step, from the end of commit() or from both in turn; the flag lets
    // only the first call of a commit do the work.
    if (m_commitFinished)
        return;
    m_commitFinished = true;
    TempSystemSet::clear();
    m_secuirtySetView->clearPasswords();
    // One write for the whole commit, however many settings changed. Two trade keys and a theme
    // give 3 and one call; a changed language alone gives 0 and none.
    if (m_commitCount > 0)
        store()->writeClientConfig();
}

// Applies three groups: the trade confirmations, the one-click confirmations and the trade limits.
// Returns the number of staged keys that count for the server copy.
int SettingWidget::getTradeSetConf()
{
    StagedFile file;
    if (!file.settings)
        return 0;
    QSettings& s = *file.settings;
    CLoginDataManager* data = store();
    int count = 0;
    s.beginGroup(QStringLiteral("Trade"));
    for (const ViewKey& k : kTradeKeys) {
        const QString key = QLatin1String(k.key);
        // A key that is absent was not staged, so the stored value is left alone.
        if (!s.contains(key))
            continue;
        const int value = readInt(s, key);
        // Stored before the signal below goes out, so a listener that reads the store finds the
        // new value.
        data->setViewParam(k.viewParam, value);
        if (k.viewParam == 25)
            emit UiData::instance()->defaultFillChangeSignal(static_cast<BaseConfig::DefaultFill>(value));
        count += k.counts ? 1 : 0;
    }
    // Groups nest in QSettings: without this call the next one would be Trade/OneClick and its
    // keys would not be found.
    s.endGroup();
    s.beginGroup(QStringLiteral("OneClick"));
    for (const ViewKey& k : kOneClickKeys) {
        const QString key = QLatin1String(k.key);
        if (!s.contains(key))
            continue;
        data->setViewParam(k.viewParam, readInt(s, key));
        count += k.counts ? 1 : 0;
    }
    s.endGroup();
    s.beginGroup(QStringLiteral("TradeLimit"));
    // Starts from the stored limits, so fields that were not staged keep their values when the
    // whole structure is written back below.
    STTradeLimit limit = data->getTradeLimit();
    // The table points into the local copy; nothing reaches the store until setTradeLimit().
    const struct
    {
        const char* key;
        QString* field;
    } texts[] = {{"WarnPrice", &limit.WarnPrice},
                 {"OptionWarnPrice", &limit.OptionWarnPrice},
                 {"WarnCount", &limit.WarnCount}};
    // The limits are kept as text, exactly as staged, with no conversion to a number here.
    for (const auto& t : texts) {
        if (s.contains(QLatin1String(t.key))) {
            *t.field = s.value(QLatin1String(t.key)).toString();
            ++count;
        }
    }
    const struct
    {
        const char* key;
        bool* field;
    } flags[] = {{"FutureNeedCheck", &limit.FutureNeedCheck},
                 {"OptionNeedCheck", &limit.OptionNeedCheck},
                 {"CountNeedCheck", &limit.CountNeedCheck}};
    for (const auto& f : flags) {
        // toBool() takes the texts "false" and "0" and an empty text as false, and other text as
        // true.
        if (s.contains(QLatin1String(f.key))) {
            *f.field = s.value(QLatin1String(f.key)).toBool();
            ++count;
        }
    }
    s.endGroup();
    // Also runs when no limit was staged; it then writes back the values just read and adds
    // nothing to the count.
    data->setTradeLimit(limit);
    return count;
}

// The language key lies in the same General group but not in the table: getLanguageSetConf()
// handles it, as it needs more than storing.
int SettingWidget::getBasicSetConf()
{
    StagedFile file;
    if (!file.settings)
        return 0;
    QSettings& s = *file.settings;
    int count = 0;
    s.beginGroup(QStringLiteral("General"));
    for (const ViewKey& k : kGeneralKeys) {
        const QString key = QLatin1String(k.key);
        if (!s.contains(key))
            continue;
        const int value = readInt(s, key);
        store()->setViewParam(k.viewParam, value);
        if (k.viewParam == 9)
            LOG_INFO(LogModule::UI, QStringLiteral("[SettingWidget], SreemLockMinute is set %1").arg(value));
        count += k.counts ? 1 : 0;
    }
    // The group is left open, which does no harm since the settings object ends with this
    // function.
    return count;
}

// Same pattern as the basic settings: only staged keys are stored, and each of them counts.
int SettingWidget::getRemindersSetConf()
{
    StagedFile file;
    if (!file.settings)
        return 0;
    QSettings& s = *file.settings;
    int count = 0;
    s.beginGroup(QStringLiteral("Reminders"));
    for (const ViewKey& k : kReminderKeys) {
        const QString key = QLatin1String(k.key);
        if (!s.contains(key))
            continue;
        store()->setViewParam(k.viewParam, readInt(s, key));
        count += k.counts ? 1 : 0;
    }
    return count;
}

// Returns 0 even when the language changed, so a new language alone does not lead to a write of
// the client configuration.
int SettingWidget::getLanguageSetConf()
{
    StagedFile file;
    if (!file.settings)
        return 0;
    const QString key = QStringLiteral("General/LanguageType");
    if (!file.settings->contains(key))
        return 0;
    const int value = readInt(*file.settings, key);
    // Stored first, quietly: the switch rebuilds texts at once (symbol names
    // among them) and they read the language from the store. Those that
    // follow the store's signal translate, so it comes once the new
    // translation is installed.
    {
        // Silences all signals of the store, so it lasts only for this block; the signal emitted
        // below has to get through.
        const QSignalBlocker quiet(store());
        store()->setViewParam(3, value);
    }
    UiData::instance()->setLanguage(value);
    // Sends the value read back from the store, so listeners get what is stored.
    emit store()->updateLanguageSignal(store()->getViewParam(3));
    return 0;
}

// Both settings are stored before the interface is told, and each counts as one change. Without a
// staged key neither the theme nor the colours are applied again.
int SettingWidget::getStyleSetConf()
{
    StagedFile file;
    if (!file.settings)
        return 0;
    QSettings& s = *file.settings;
    int count = 0;
    const QString theme = QStringLiteral("Skin/ThemsType");
    if (s.contains(theme)) {
        const int value = readInt(s, theme);
        store()->setViewParam(10, value);
        UiData::instance()->setThemes(value);
        ++count;
    }
    const QString colour = QStringLiteral("QuoteColor/UpOrDownColor");
    if (s.contains(colour)) {
        const int value = readInt(s, colour);
        store()->setViewParam(11, value);
        // The quote colours are announced by a signal, while the theme above is set by a direct
        // call.
        emit UiData::instance()->quoteColorChangeSignal(static_cast<BaseConfig::QuoteUpDownColor>(value));
        ++count;
    }
    return count;
}

// Returns 0 on each path: a font change does not count for the server copy. Its step can still
// complete the commit itself, with the count of the steps before it.
int SettingWidget::getFontSetConf()
{
    StagedFile file;
    if (!file.settings)
        return 0;
    const QString key = QStringLiteral("Font/FontType");
    if (!file.settings->contains(key))
        return 0;
    const int value = readInt(*file.settings, key);
    // Lets go of the staging file first, because finishCommit() below empties it while this
    // function is still running.
    file.settings.reset();
    // A staged value equal to the stored one needs no restart, so the user is not asked.
    if (value == store()->getViewParam(5))
        return 0;
    // Stored before the question and whatever its answer; only a true result goes on to the
    // restart.
    store()->setViewParam(5, value);
    if (notifier()->notify(12, tr("Tips:Font settings need to log out and log in to take effect."), QVariant())) {
        // The restart closes the main window at once: the commit is made
        // complete (file emptied, the one upload sent) before it starts.
        finishCommit();
        UiData::instance()->setFontType(value);
        // Closes after Apply as well as after OK. commit() sees the flag afterwards and does not
        // close a second time.
        if (!m_closing) {
            m_closing = true;
            close();
        }
    }
    return 0;
}

// ---------------------------------------------------------------- password

// Passwords are never staged: the Security page holds the finished texts,
// read here where the staged keys would be read.
bool SettingWidget::checkSecuritySetConf()
{
    // Only NothingToDo lets the commit go on. With another outcome commit() returns at once, and
    // the remembered passwords are kept.
    return m_passwordStep->check(m_secuirtySetView->passwordFields(), this)
           == PasswordChangeStep::Outcome::NothingToDo;
}

void SettingWidget::onLoginInfo(const STLoginInfo&)
{
}

void SettingWidget::onLoginProcessResult(int type, const STErrResponse& result)
{
    // The password step judges whether a login result completes its change. Results other than
    // Succeeded leave the window open.
    if (m_passwordStep->handleResult(type, result) != PasswordChangeStep::Result::Succeeded)
        return;
    if (!m_closing) {
        m_closing = true;
        // The deletion is only scheduled here, so the object is still there to emit the signal
        // below. The signal goes out even if the window was already closing.
        close();
    }
    emit loginAgainSignal();
}
