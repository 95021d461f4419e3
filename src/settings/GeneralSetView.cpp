/*
 * Builds a scrolling form of four groups: login, window, subscription and automatic screen lock.
 * The constructor creates the controls, sets their texts, shows the stored values and only then
 * connects the slots. From there each change goes straight to TempSystemSet under a "General/"
 * key; nothing is written back to CLoginDataManager here. The subscription group holds no setting,
 * only a link that opens the purchase page in a dialog.
 */
#include "GeneralSetView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "BaseConfig.h"
#include "CheckBox.h"
#include "DialogRunner.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "NewInfoDialog.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "SettingsPageTools.h"
#include "TempSystemSet.h"

namespace {

// One runner for the whole process, empty until setDialogRunner is called. It is returned by
// reference so that the setter can assign to it.
std::shared_ptr<CDialogRunner>& dialogRunner()
{
    static std::shared_ptr<CDialogRunner> runner;
    return runner;
}

// A group of the form: a widget whose inner layout carries the rows.
QVBoxLayout* addGroup(QVBoxLayout* outer, QWidget* group, int topMargin)
{
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(19, topMargin, 0, 0);
    // Rows as close as the groups (the page is at most 375 high): with the
    // style's wider default the screen-lock help got one line of three.
    inner->setSpacing(2);
    groupLayout->addLayout(inner);
    // Also moves the group to a new parent: the constructor creates the groups as children of the
    // page, and adding them to this layout makes them children of the scrolled content. Without
    // that they would not scroll.
    outer->addWidget(group);
    return inner;
}

} // namespace

GeneralSetView::GeneralSetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GeneralSetView"));
    resize(416, 319);
    setMaximumHeight(375);
    // The groups scroll inside the page: at the larger fonts they need more
    // height than the settings window gives, and the last lines were cut.
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("generalScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, so the word-wrapped help text breaks at the
    // page's edge; only the height is left to scroll.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("generalScrollContent"));
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    pageLayout->addWidget(scroll);
    auto* outer = new QVBoxLayout(content);
    outer->setSpacing(2);
    outer->setContentsMargins(0, 0, 0, 0);

    m_widget3 = new QWidget(this);
    m_widget3->setObjectName(QStringLiteral("widget_3"));
    QVBoxLayout* login = addGroup(outer, m_widget3, 12);
    m_loginLabel = new QLabel(m_widget3);
    m_loginLabel->setObjectName(QStringLiteral("m_loginLabel"));
    m_loginLabel->setFixedHeight(20);
    m_ChBoxAutoLogin = new CCheckBox(m_widget3);
    m_ChBoxAutoLogin->setObjectName(QStringLiteral("m_ChBoxAutoLogin"));
    // With two states a click gives the slot only 0 (unchecked) or 2 (checked), not the partial
    // state 1.
    m_ChBoxAutoLogin->setTristate(false);
    m_ChBoxAutoLogin->setFixedHeight(20);
    login->addWidget(m_loginLabel);
    login->addWidget(m_ChBoxAutoLogin);

    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    QVBoxLayout* window = addGroup(outer, m_widget, 2);
    m_label3 = new QLabel(m_widget);
    m_label3->setObjectName(QStringLiteral("label_3"));
    m_label3->setFixedHeight(20);
    m_chkBoxPositionSet = new CCheckBox(m_widget);
    m_chkBoxPositionSet->setObjectName(QStringLiteral("m_chkBoxPositionSet"));
    // Twice the height of the login box, because this caption contains a line break; the same
    // holds for the next box.
    m_chkBoxPositionSet->setFixedHeight(40);
    m_chkBoxClickPosition = new CCheckBox(m_widget);
    m_chkBoxClickPosition->setObjectName(QStringLiteral("m_chkBoxClickPosition"));
    m_chkBoxClickPosition->setFixedHeight(40);
    window->addWidget(m_label3);
    window->addWidget(m_chkBoxPositionSet);
    window->addWidget(m_chkBoxClickPosition);

    m_widget2 = new QWidget(this);
    m_widget2->setObjectName(QStringLiteral("widget_2"));
    QVBoxLayout* subscription = addGroup(outer, m_widget2, 2);
    m_label = new QLabel(m_widget2);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setFixedHeight(20);
    m_sublabel = new QLabel(m_widget2);
    m_sublabel->setObjectName(QStringLiteral("m_sublabel"));
    m_sublabel->setFixedHeight(20);
    // The text from buildLinkText is HTML; naming the format spares the label from guessing it,
    // and the link depends on it.
    m_sublabel->setTextFormat(Qt::RichText);
    subscription->addWidget(m_label);
    subscription->addWidget(m_sublabel);

    m_widget4 = new QWidget(this);
    m_widget4->setObjectName(QStringLiteral("widget_4"));
    QVBoxLayout* lock = addGroup(outer, m_widget4, 2);
    m_labelAutoLockSetting = new QLabel(m_widget4);
    m_labelAutoLockSetting->setObjectName(QStringLiteral("m_labelAutoLockSetting"));
    m_labelAutoLockSetting->setFixedHeight(20);
    auto* editRow = new QHBoxLayout;
    editRow->setSpacing(2);
    editRow->setContentsMargins(0, 0, 0, 0);
    m_lineEditMinute = new QLineEdit(m_widget4);
    m_lineEditMinute->setObjectName(QStringLiteral("m_lineEditMinute"));
    // Its height follows the font (a fixed 20 cut the digits at 14 px).
    m_lineEditMinute->setFixedWidth(50);
    m_lineEditMinute->setMinimumHeight(20);
    m_lineEditMinute->setAlignment(Qt::AlignCenter);
    m_labelMinute = new QLabel(m_widget4);
    m_labelMinute->setObjectName(QStringLiteral("m_labelMinute"));
    m_labelMinute->setFixedWidth(60);
    editRow->addWidget(m_lineEditMinute);
    editRow->addWidget(m_labelMinute);
    editRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_labelScreemLockNotice = new QLabel(m_widget4);
    m_labelScreemLockNotice->setObjectName(QStringLiteral("m_labelScreemLockNotice"));
    m_labelScreemLockNotice->setFixedHeight(20);
    m_labelScreemLockInfo = new QLabel(m_widget4);
    m_labelScreemLockInfo->setObjectName(QStringLiteral("m_labelScreemLockInfo"));
    m_labelScreemLockInfo->setWordWrap(true);
    m_labelScreemLockInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As high as its wrapped lines need: the English note takes three rows
    // at the page's width, and a cap cut its last one.
    lock->addWidget(m_labelAutoLockSetting);
    lock->addLayout(editRow);
    lock->addWidget(m_labelScreemLockNotice);
    lock->addWidget(m_labelScreemLockInfo);

    // Takes the spare height when the groups are shorter than the viewport, so they stay at the
    // top.
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslateUi();

    // The controls are set before the connections, so showing the stored
    // values stages nothing.
    CLoginDataManager* store = CLoginDataManager::instance();
    // The numbers select the stored parameters: 0 for auto login, 6 for closed positions, 7 for
    // the double click and, below, 9 for the lock minutes.
    showStoredFlag(m_ChBoxAutoLogin, store->getViewParam(0));
    showStoredFlag(m_chkBoxPositionSet, store->getViewParam(6));
    showStoredFlag(m_chkBoxClickPosition, store->getViewParam(7));
    const int minutes = store->getViewParam(9);
    // A negative value shows as an empty field, which mirrors onMinuteChangeSlot staging "-1" for
    // an empty field; a stored 15 shows as "15".
    m_lineEditMinute->setText(minutes < 0 ? QString() : QString::number(minutes));
    buildLinkText();

    connect(m_chkBoxPositionSet, &QCheckBox::stateChanged, this, &GeneralSetView::onIfDiaplsyClosedPosition);
    connect(m_ChBoxAutoLogin, &QCheckBox::stateChanged, this, &GeneralSetView::onAutoLoginEnableChange);
    connect(m_chkBoxClickPosition, &QCheckBox::stateChanged, this, &GeneralSetView::onDoubleClickPosition);
    connect(m_sublabel, &QLabel::linkActivated, this, &GeneralSetView::onLinkActived);
    connect(m_lineEditMinute, &QLineEdit::textChanged, this, &GeneralSetView::onMinuteChangeSlot);
    // The validator does not replace the checks in onMinuteChangeSlot: it lets through unfinished
    // input such as "0", and setText is not held back by it at all.
    m_lineEditMinute->setValidator(new QIntValidator(1, m_maxLockMinute, m_lineEditMinute));

    m_labelScreemLockNotice->setObjectName(QStringLiteral("labelScreemLockNotice"));
    m_lineEditMinute->setObjectName(QStringLiteral("lineEditMinute"));

    // The right is looked up once, so a later change shows only on a newly built page. The hidden
    // box keeps its stored value and, as it cannot be clicked, the user stages nothing through it.
    if (!CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM))
        m_chkBoxClickPosition->hide();
}

GeneralSetView::~GeneralSetView() = default;

// Applies to every GeneralSetView, not to one object; an empty pointer brings back the plain
// exec().
void GeneralSetView::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    dialogRunner() = std::move(runner);
}

// Leaves out m_sublabel, whose text comes from buildLinkText, so a language change has to call
// both.
void GeneralSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_loginLabel->setText(tr("Login Settings:"));
    m_ChBoxAutoLogin->setText(tr("Auto login"));
    m_label3->setText(tr("Window Settings:"));
    m_chkBoxPositionSet->setText(tr("Closed positions are not displayed\nin the Account Trade Position window"));
    m_chkBoxClickPosition->setText(tr("Double click Account Trade Position\n view pop up trade view"));
    m_label->setText(tr("Subscription settings:"));
    m_labelAutoLockSetting->setText(tr("Auto Screem Lock:"));
    m_labelMinute->setText(tr("minute"));
    // The limits are written into the text and do not follow m_maxLockMinute; change the two
    // together, translations included.
    m_labelScreemLockNotice->setText(tr("Please enter an integer between 1 and 30."));
    m_labelScreemLockInfo->setText(
        tr("If the mouse or keyboard remains inactive for a set period of time, the software will automatically "
           "lock, requiring the password to be entered again to unlock it."));
}

// The href "1" is no address, just a token that makes the words a link: QLabel does not open links
// by itself by default, but emits linkActivated, which leads to onLinkActived.
void GeneralSetView::buildLinkText()
{
    // One pass: a translated text holding "%2" stays as it is.
    m_sublabel->setText(
        QStringLiteral("%1<style type=\"text/css\">a{text-decoration: none;color:#0078FF;}</style><a href=\"1\">%2</a> ")
            .arg(tr("Quote authority"), tr(" Turn on / off subscription")));
}

void GeneralSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        buildLinkText();
        update();
        return;
    }
    QWidget::changeEvent(event);
}

// This slot and the two below hand on the raw Qt::CheckState number. They run on any change of
// state, whether by a click or by code, so set a box from code before connecting it if that must
// not be staged.
void GeneralSetView::onAutoLoginEnableChange(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[GeneralSetView] AutoLoginEnableChange clicked"));
    TempSystemSet::setCheckState(QStringLiteral("General/AutoLoginEnable"), state);
}

void GeneralSetView::onIfDiaplsyClosedPosition(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[GeneralSetView] IfDiaplsyClosedPosition clicked"));
    TempSystemSet::setCheckState(QStringLiteral("General/ShowClosedPosition"), state);
}

void GeneralSetView::onDoubleClickPosition(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[GeneralSetView] DoubleClickPosition clicked"));
    TempSystemSet::setCheckState(QStringLiteral("General/DoubleClickPosition"), state);
}

void GeneralSetView::onLinkActived(QString)
{
    // Read at each click; the link's own target, passed as the argument, is ignored.
    const QString url = BaseConfig::instance()->getBuyServiceUrl();
    auto* dialog = new NewInfoDialog(nullptr);
    dialog->setFontSize(1);
    dialog->setFixedSize(800, 1000);
    dialog->loadPage(url, tr("buy service"));
    // With no runner set, exec() blocks this slot until the dialog is closed, while events go on
    // being handled.
    if (const auto& runner = dialogRunner())
        runner->exec(dialog);
    else
        dialog->exec();
}

// Keeps the field and the staged value within 1 to m_maxLockMinute, with -1 for an empty field.
// Text that is no number, or too large for an int, gives 0 from toInt and so also ends as -1.
void GeneralSetView::onMinuteChangeSlot(QString minute)
{
    int value = -1;
    if (!minute.isEmpty())
        value = minute.toInt();
    // Setting the text calls this slot again before setText returns. With a limit of 30, "45"
    // becomes "30"; the inner call finds 30 in range and stages it, then the outer one stages "30"
    // once more. The nesting ends there, as the corrected text passes the check.
    if (value > m_maxLockMinute) {
        m_lineEditMinute->setText(QString::number(m_maxLockMinute));
        value = m_maxLockMinute;
    }
    if (value <= 0) {
        // Clearing fires this slot once more, which stages "-1" as well.
        m_lineEditMinute->clear();
        value = -1;
    }
    LOG_INFO(LogModule::UI, QStringLiteral("[GeneralSetView] Sreem lock change"));
    // Stages on every edit, not when typing ends: entering 15 stages "1" and then "15".
    TempSystemSet::setValue(QStringLiteral("General/SreemLockMinute"), QString::number(value));
}
