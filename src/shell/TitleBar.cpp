/*
 * Lays out the top strip as nested rows and fills it from the login data and the session's rights.
 * A shared timer drives timerUpdate, which rewrites the clock label; the layout menu's choices
 * leave as signals, and a quote change is passed to the customer center session. Clicks on the
 * theme, minimise, maximise and close buttons are not handled here. Many widgets are built under
 * one object name and renamed at the end of the constructor, so only the final names can be used
 * to find or style them.
 */
#include "TitleBar.h"

#include "ClockTimer.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "LoginDataManager.h"
#include "LoginPages.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "SessionManagement.h"

#include <QAction>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>

namespace {

QFrame* makeLine(QWidget* parent, const char* designerName)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(designerName));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(1, 18);
    return line;
}

// NoFocus keeps a click on such a button from taking the keyboard focus away from the widget the
// user is working in.
QPushButton* makeButton(QWidget* parent, const char* designerName, int side)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(designerName));
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UserInfoWidget::UserInfoWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UserInfoWidget"));
    resize(108, 38);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    // Only the top margin is replaced, by 5; the other three keep the value the layout reports.
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(m.left(), 5, m.right(), m.bottom());
    m_btnUserPic = makeButton(this, "btnUserPic", 20);
    m_lblUserName = new QLabel(QStringLiteral("TextLabel"), this);
    m_lblUserName->setObjectName(QStringLiteral("lblUserName"));
    layout->addWidget(m_btnUserPic);
    layout->addWidget(m_lblUserName);
    // These are the final names; the two set a few lines above no longer match in findChild or in
    // a style sheet.
    m_btnUserPic->setObjectName(QStringLiteral("pushButtonPicture"));
    m_lblUserName->setObjectName(QStringLiteral("labelName"));
    // Drops the placeholder text, so name() is empty until setName is called.
    m_lblUserName->clear();
}

void UserInfoWidget::setName(const QString& name)
{
    m_lblUserName->setText(name);
    // The tool tip carries the whole name, so it can still be read where the label is too narrow
    // to show it.
    m_lblUserName->setToolTip(name);
}

QString UserInfoWidget::name() const
{
    return m_lblUserName->text();
}

// The client id and the logo's authority are read once in here, so login data and rights must be
// in place before the bar is created. A later change of the id needs a call to setName.
CTitleBar::CTitleBar(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CTitleBar"));
    resize(818, 38);
    setMinimumSize(60, 0);
    setWindowTitle(QStringLiteral("Form"));

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_7"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_6"));
    outer->addLayout(row);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_logoPushButton = new QPushButton(this);
    m_logoPushButton->setObjectName(QStringLiteral("m_logoPushButton"));
    m_logoPushButton->setFixedSize(95, 16);
    m_logoPushButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_logoPushButton);

    auto* right = new QHBoxLayout;
    right->setObjectName(QStringLiteral("horizontalLayout_5"));
    {
        const QMargins m = right->contentsMargins();
        right->setContentsMargins(0, m.top(), 10, m.bottom());
    }
    row->addLayout(right);
    // Together with the expanding spacer left of the logo this takes up the spare width: the logo
    // floats between the two, and the clock, user and buttons are pushed to the right edge.
    right->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* clockGroup = new QHBoxLayout;
    clockGroup->setObjectName(QStringLiteral("horizontalLayout_4"));
    clockGroup->setSpacing(16);
    auto* clockRow = new QHBoxLayout;
    clockRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    clockRow->setSpacing(6);
    QFrame* line4 = makeLine(this, "line_4");
    m_timeIconBtn = makeButton(this, "m_timeIconBtn", 26);
    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("m_timeLabel"));
    clockRow->addWidget(line4);
    clockRow->addWidget(m_timeIconBtn);
    clockRow->addWidget(m_timeLabel);
    clockGroup->addLayout(clockRow);
    QFrame* line3 = makeLine(this, "line_3");
    clockGroup->addWidget(line3);
    right->addLayout(clockGroup);

    m_wdgtUserInfo = new UserInfoWidget(this);
    m_wdgtUserInfo->setObjectName(QStringLiteral("m_wdgtUserInfo"));
    m_wdgtUserInfo->setEnabled(true);
    m_wdgtUserInfo->setMinimumSize(120, 34);
    right->addWidget(m_wdgtUserInfo);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(16);
    {
        // Only the right margin changes; its 10 pixels set the second divider off from the window
        // buttons.
        const QMargins m = buttons->contentsMargins();
        buttons->setContentsMargins(m.left(), m.top(), 10, m.bottom());
    }
    QFrame* line = makeLine(this, "line");
    m_quoteChangeButton = makeButton(this, "m_quoteChangeButton", 26);
    m_layoutButton = makeButton(this, "m_layoutButton", 26);
    m_btnThemes = makeButton(this, "m_btnThemes", 26);
    QFrame* line2 = makeLine(this, "line_2");
    buttons->addWidget(line);
    buttons->addWidget(m_quoteChangeButton);
    buttons->addWidget(m_layoutButton);
    buttons->addWidget(m_btnThemes);
    buttons->addWidget(line2);
    right->addLayout(buttons);

    auto* windowButtons = new QHBoxLayout;
    windowButtons->setObjectName(QStringLiteral("horizontalLayout"));
    windowButtons->setSpacing(4);
    m_btnMin = makeButton(this, "m_btnMin", 25);
    m_btnMax = makeButton(this, "m_btnMax", 25);
    m_btnClose = makeButton(this, "m_btnClose", 25);
    for (QPushButton* b : {m_btnMin, m_btnMax, m_btnClose}) {
        b->setBaseSize(30, 30);
        windowButtons->addWidget(b);
    }
    right->addLayout(windowButtons);

    // The main window's layout then makes the bar 42 high.
    setFixedHeight(58);
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    // All four dividers end up with one name, so a single style rule can cover them.
    for (QFrame* f : {line4, line3, line, line2})
        f->setObjectName(QStringLiteral("line"));
    m_timeIconBtn->setObjectName(QStringLiteral("iconBtn"));
    m_timeLabel->setObjectName(QStringLiteral("labelName"));
    m_btnThemes->setObjectName(QStringLiteral("btnThemes"));
    m_btnMin->setObjectName(QStringLiteral("pushButtonMinimized"));
    m_btnMax->setObjectName(QStringLiteral("pushButtonMaximized"));
    m_btnClose->setObjectName(QStringLiteral("pushButtonClose"));
    // The window starts maximised.
    m_btnMax->setProperty("SelectedWidget", QStringLiteral("false"));
    // Qt does not re-evaluate property selectors when a dynamic property changes. Unpolish
    // followed by polish makes the style sheet look at SelectedWidget again; whoever changes the
    // property later has to do the same. The value is the string "false", not a bool.
    m_btnMax->style()->unpolish(m_btnMax);
    m_btnMax->style()->polish(m_btnMax);
    // The style sheet shows the full or the lite edition's logo by name.
    m_logoPushButton->setObjectName(CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM)
                                        ? QStringLiteral("logoPushButton")
                                        : QStringLiteral("logoPushButton_lite"));

    // Named as the user's folder is, whatever letter case the server answered.
    const QString clientId = userIdOf(CLoginDataManager::instance()->getClientId());
    // The fallback text is translated once, at construction, and is stored like a real name, so
    // name() returns it too.
    m_wdgtUserInfo->setName(clientId.isEmpty() ? tr("Not Login") : clientId);

    for (QPushButton* b : {m_btnClose, m_btnThemes, m_btnMax, m_btnMin})
        b->setCursor(Qt::PointingHandCursor);

    // Fills the label at once; otherwise it would stay empty until the first tick.
    timerUpdate();
    // Without a timer the clock keeps showing the time of construction.
    if (QTimer* clock = CClockTimer::instance())
        connect(clock, &QTimer::timeout, this, &CTitleBar::timerUpdate);

    // Nothing shows these two again: the layout menu and the quote-source
    // change are not offered in this configuration.
    connect(m_layoutButton, &QPushButton::clicked, this, &CTitleBar::onLayoutButtonClicked);
    // A hidden widget gives up its place in the row, so only the theme button remains between the
    // two dividers.
    m_layoutButton->hide();
    connect(m_quoteChangeButton, &QPushButton::clicked, this, &CTitleBar::onQuoteChangeBtnClicked);
    m_quoteChangeButton->hide();
}

CTitleBar::~CTitleBar() = default;

// The widths are minimums, so a four-digit year is printed whole while the other parts are padded:
// 5 March 2024, 9:07:03 becomes "2024/03/05 09:07:03".
QString CTitleBar::formatClock(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::asprintf("%02d/%02d/%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

QString CTitleBar::clockText() const
{
    return m_timeLabel->text();
}

void CTitleBar::timerUpdate()
{
    // Reads the local time afresh on each tick instead of counting, so a late or missed tick does
    // not make the clock drift.
    m_timeLabel->setText(formatClock(QDateTime::currentDateTime()));
}

void CTitleBar::onLayoutButtonClicked(bool checked)
{
    Q_UNUSED(checked);
    // The menu has no parent, so WA_DeleteOnClose is what frees it; do not use the pointer after
    // exec returns.
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* save = menu->addAction(tr("Save Default Layout"));
    QAction* load = menu->addAction(tr("Load Default Layout"));
    // Connected before exec, which blocks until the menu closes.
    connect(save, &QAction::triggered, this, &CTitleBar::saveDefaultLayoutSignal);
    connect(load, &QAction::triggered, this, &CTitleBar::loadDefaultLayoutSignal);
    // The menu opens 25 pixels below the button's top left corner: a button at (700, 10) on the
    // screen puts it at (700, 35).
    menu->exec(m_layoutButton->mapToGlobal(QPoint(0, 0)) + QPoint(0, 25));
}

void CTitleBar::onQuoteChangeBtnClicked()
{
    // The request is dropped silently when there is no thread or it has no session yet.
    CCustomerCenterThread* thread = CSessionManagement::getInstance()->getCustomerCenterThread();
    if (thread && thread->getSession())
        emit thread->getSession()->inSendQuoteChangeReqSignal();
}

void CTitleBar::enterEvent(QEnterEvent* event)
{
    emit enterSignal();
    QWidget::enterEvent(event);
}
