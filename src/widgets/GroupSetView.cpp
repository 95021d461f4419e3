/*
 * Shows a popup of ten coloured buttons and keeps a title bar's group button in step with the
 * choice. A click in the popup emits the id and then closes it, so GroupButtonControl first
 * stores, announces and paints the new id and then clears the button's selected look. The popup is
 * created on the first open and only hidden afterwards. Ids run from 1 to 10, where 10 is the "/"
 * button and stands for no group.
 */
#include "GroupSetView.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "UiData.h"
#include "WidgetHelpers.h"

namespace {

QString groupColor(int id)
{
    return UiData::instance()->getGroupColor(id);
}

// Setting this sheet replaces the button's earlier one, so a repaint with another id leaves no old
// colour behind.
QString groupSheet(int id)
{
    return QStringLiteral("background-color:%1;border:0;").arg(groupColor(id));
}

} // namespace

GroupSetView::GroupSetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupSetView"));
    setWindowTitle(QStringLiteral("Form"));
    resize(144, 72);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_setWieget = new QWidget(this);
    outer->addWidget(m_setWieget);
    auto* rows = new QVBoxLayout(m_setWieget);
    rows->setObjectName(QStringLiteral("verticalLayout_2"));
    rows->setSpacing(10);
    auto* row1 = new QHBoxLayout;
    row1->setObjectName(QStringLiteral("m_groupLayout"));
    row1->setSpacing(3);
    auto* row2 = new QHBoxLayout;
    row2->setObjectName(QStringLiteral("horizontalLayout"));
    row2->setSpacing(3);
    rows->addLayout(row1);
    rows->addLayout(row2);

    // Takes effect only for an accepted close, and closeEvent ignores the event, so closing does
    // not delete the popup.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);

    // Both arrays are indexed by id - 1 and must keep the same order and length. The texts are
    // only marked here; tr() translates them when the buttons are made.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("GroupSetView", "1"), QT_TRANSLATE_NOOP("GroupSetView", "2"),
        QT_TRANSLATE_NOOP("GroupSetView", "3"), QT_TRANSLATE_NOOP("GroupSetView", "4"),
        QT_TRANSLATE_NOOP("GroupSetView", "5"), QT_TRANSLATE_NOOP("GroupSetView", "6"),
        QT_TRANSLATE_NOOP("GroupSetView", "7"), QT_TRANSLATE_NOOP("GroupSetView", "8"),
        QT_TRANSLATE_NOOP("GroupSetView", "9"), QT_TRANSLATE_NOOP("GroupSetView", "/")};
    static const char* const names[] = {"IdBtnOne", "IdBtnTwo",    "IdBtnThree", "IdBtnFour",    "IdBtnFive",
                                        "IdBtnSix", "IdBtnSevent", "IdBtnEight", "m_groupNight", "m_groupNull"};
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    for (int id = 1; id <= 10; ++id) {
        auto* b = new QPushButton(tr(texts[id - 1]), m_setWieget);
        b->setFixedSize(20, 20);
        b->setObjectName(QLatin1String(names[id - 1]));
        b->setStyleSheet(groupSheet(id));
        (id <= 5 ? row1 : row2)->addWidget(b);
        // The button group's id is the group id itself, so idClicked passes it on without a
        // lookup.
        m_buttonGroup->addButton(b, id);
    }
    m_setWieget->setObjectName(QStringLiteral("setWidget"));
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &GroupSetView::onGroupIdBtnClicked);
}

// Null for an id outside 1 to 10, as no such button is in the group.
QPushButton* GroupSetView::buttonOf(int id) const
{
    return qobject_cast<QPushButton*>(m_buttonGroup->button(id));
}

void GroupSetView::onGroupIdBtnClicked(int id)
{
    if (id < 1 || id > 10)
        return;
    emit groupIdChangeSignal(uint32_t(id));
    close();
}

// Runs both after a choice and when the popup is dismissed by a click elsewhere. As the ignored
// event leaves the window open, it has to be hidden here.
void GroupSetView::closeEvent(QCloseEvent* event)
{
    // Kept alive and shown again on the next click.
    event->ignore();
    hide();
    emit closeSignal();
}

// The control's constructor paints nothing, so the button keeps this look until setGroupId or
// paint is called.
void initGroupButton(QPushButton* button, const QString& toolTip)
{
    button->setObjectName(QStringLiteral("groupBtn"));
    button->setFixedSize(20, 20);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("SelectedWidget", false);
    button->setProperty("groupStaus", QStringLiteral("false"));
    button->setToolTip(toolTip);
}

GroupButtonControl::GroupButtonControl(QPushButton* button, QWidget* titleBar)
    : QObject(titleBar), m_button(button), m_titleBar(titleBar)
{
}

GroupButtonControl::~GroupButtonControl()
{
    // The selector has no parent to delete it. The pointer is null when it was never opened, and
    // deleting null does nothing.
    delete m_selector.data();
}

void GroupButtonControl::setGroupId(uint32_t id)
{
    m_groupId = id;
    paint();
}

void GroupButtonControl::paint()
{
    const int g = int(m_groupId);
    // The style sheet can select on these properties, but Qt does not reevaluate it when a
    // property changes, hence the repolish at the end.
    m_button->setProperty("groupStaus", g == 10 ? QStringLiteral("false") : QStringLiteral("true"));
    m_button->setText(g == 10 ? QString() : QString::number(g));
    m_button->setStyleSheet(groupSheet(g));
    repolishWidget(m_button);
}

void GroupButtonControl::open()
{
    if (!m_selector) {
        m_selector = new GroupSetView(nullptr);
        connect(m_selector, &GroupSetView::groupIdChangeSignal, this, &GroupButtonControl::onGroupIdchange);
        connect(m_selector, &GroupSetView::closeSignal, this, &GroupButtonControl::onGroupViewClose);
    }
    m_selector->show();
    const QPoint p = m_button->mapToGlobal(QPoint(0, 0));
    QScreen* screen = m_titleBar->screen();
    const QRect r = screen ? screen->availableGeometry() : QRect();
    const int w = m_selector->width();
    // Keeps the popup inside the right screen edge: on a screen 1920 wide, a button at x 1850 and
    // a popup 144 wide would end at 1994, so it moves to 1776. The width is read after show(),
    // when the layout has settled it.
    const int x = (r.isValid() && p.x() + w > r.x() + r.width()) ? r.x() + r.width() - w : p.x();
    m_selector->move(x, p.y() + 30);
    m_button->setProperty("SelectedWidget", true);
    repolishWidget(m_button);
}

void GroupButtonControl::onGroupIdchange(uint32_t id)
{
    // Choosing the current group again announces nothing. A new id is stored before the signal, so
    // a listener that reads groupId() gets the new one.
    if (id == m_groupId)
        return;
    m_groupId = id;
    emit changed(id);
    paint();
}

void GroupButtonControl::onGroupViewClose()
{
    m_button->setProperty("SelectedWidget", false);
    repolishWidget(m_button);
}
