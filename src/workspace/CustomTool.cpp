/*
 * Builds a frameless palette of view buttons from one static table and turns each click into a
 * signal. The table in entries() drives the rest: a row's index is also the index of its button in
 * m_buttons, and texts, grid cells, view types and slots are read from that row. The constructor
 * creates the buttons first, then sets their texts, wires them and places them according to the
 * user's right. With no system frame, the mouse handlers move the window by its title strip and a
 * mask rounds its corners. Static helpers turn the two-line button names into running text.
 */
#include "CustomTool.h"

#include "FollowWindows.h"
#include "LogThread.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "TitleBars.h"
#include "CustomTabPage.h"

#include <QBitmap>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// One row of the palette's table. The text is the untranslated source, so setTexts can translate
// it again after a language change.
struct CustomTool::Entry
{
    const char* objectName;
    const char* text;
    bool underIcon;      // text under a 28 x 28 icon
    bool iconSize;       // the icon size is set (not for "Order\nDepth", "Close\nPosition")
    // The cells differ between the two layouts so that hidden buttons leave no gaps: "Order" sits
    // at row 2, column 2 with the right and at row 1, column 1 without it.
    int rowRight, columnRight;  // with right 22
    int row, column;            // without it; -1 hidden
    int viewType;
    bool needsRight;
    void (CustomTool::*slot)();
};

QString CustomTool::kindName(int viewType)
{
    // Translated first and joined afterwards, because a translation can have line breaks of its
    // own. In English "Mini \nQuote" comes out as "Mini Quote".
    for (int i = 0; i < entryCount(); ++i)
        if (entries()[i].viewType == viewType)
            return joinLines(tr(entries()[i].text));
    return QString();
}

QString CustomTool::joinLines(const QString& text)
{
    // The palette breaks a name over two lines; on one line Chinese takes
    // no space between its characters ("迷你行情"), English takes one.
    QString joined;
    for (const QString& part : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // simplified() also strips the blank before the break in "Mini \nQuote", which would
        // otherwise leave two spaces in the result.
        const QString piece = part.simplified();
        if (piece.isEmpty())
            continue;
        // joined is tested first because back() needs a non-empty string; piece cannot be empty
        // here. The space is dropped only if there is a Han character on both sides of the break.
        if (!joined.isEmpty() && !(isHan(joined.back()) && isHan(piece.front())))
            joined += QLatin1Char(' ');
        joined += piece;
    }
    return joined;
}

bool CustomTool::isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

QString CustomTool::keptWhole(const QString& name)
{
    // A name in a wrapped note stays on one line: no break at its spaces
    // (no-break spaces), after its hyphens nor between its Chinese
    // characters (word joiners, which draw nothing).
    QString whole;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char(' ')) {
            whole += QChar(0x00A0);
            continue;
        }
        // The joiner goes in front of the current character: "K-line" becomes K, hyphen, joiner,
        // l, i, n, e. The previous character is read from name, not from whole, so a space is
        // still recognised after its replacement; next to a space no joiner is added.
        if (i > 0) {
            const QChar before = name.at(i - 1);
            if (before != QLatin1Char(' ') && (isHan(c) || isHan(before) || before == QLatin1Char('-')))
                whole += QChar(0x2060);
        }
        whole += c;
    }
    return whole;
}

const CustomTool::Entry* CustomTool::entries()
{
    // Adding or removing a row also means changing entryCount(). View types must stay unique,
    // since kindName and buttonForViewType stop at the first match.
    static const Entry table[] = {
        {"buttonMiniQuot", QT_TRANSLATE_NOOP("CustomTool", "Mini \nQuote"), true, true, 0, 0, 0, 0, 1, false,
         &CustomTool::onButtonClickMiniQuotView},
        {"buttonQuotCharts", QT_TRANSLATE_NOOP("CustomTool", "K-line"), true, true, 0, 1, 0, 1, 6, false,
         &CustomTool::onButtonClickQuotChartsView},
        {"buttonMiniQuotOption", QT_TRANSLATE_NOOP("CustomTool", "Option"), true, true, 0, 2, 0, 2, 13, false,
         &CustomTool::onButtonClickMiniQuotOptionView},
        {"buttonOptional", QT_TRANSLATE_NOOP("CustomTool", "WatchLists"), false, false, 0, 3, 0, 3, 21, false,
         &CustomTool::onButtonClickOptionalView},
        {"buttonTrading", QT_TRANSLATE_NOOP("CustomTool", "Trade"), true, true, 1, 0, 1, 0, 2, false,
         &CustomTool::onButtonClickTradingView},
        {"buttonAlgoTrade", QT_TRANSLATE_NOOP("CustomTool", "Algo"), true, true, 1, 1, -1, -1, 16, true,
         &CustomTool::onButtonClickAlgoTradeView},
        {"buttonOneClickTrade", QT_TRANSLATE_NOOP("CustomTool", "One Click"), true, true, 1, 2, -1, -1, 10, true,
         &CustomTool::onButtonClickOneClickTradeView},
        {"buttonFlashOrder", QT_TRANSLATE_NOOP("CustomTool", "Flash\nOrder"), false, false, 1, 3, -1, -1, 27, true,
         &CustomTool::onButtonClickFlashOrderView},
        {"buttonChartTrade", QT_TRANSLATE_NOOP("CustomTool", "Chart\nTrade"), false, false, 2, 0, -1, -1, 26, true,
         &CustomTool::onChartTradeView},
        {"buttonComboTrading", QT_TRANSLATE_NOOP("CustomTool", "Combo\ntrade"), false, false, 2, 1, -1, -1, 22, true,
         &CustomTool::onButtonClickComboTradeView},
        {"buttonCurrentOrder", QT_TRANSLATE_NOOP("CustomTool", "Order"), true, true, 2, 2, 1, 1, 4, false,
         &CustomTool::onButtonClickCurrOrderView},
        {"buttonHisOrder", QT_TRANSLATE_NOOP("CustomTool", "History"), true, true, 2, 3, 1, 2, 5, false,
         &CustomTool::onButtonClickHisOrderView},
        {"buttonAccount", QT_TRANSLATE_NOOP("CustomTool", "Account"), true, true, 3, 0, 1, 3, 8, false,
         &CustomTool::onButtonClickAccountView},
        {"buttonPosition", QT_TRANSLATE_NOOP("CustomTool", "Position"), true, true, 3, 1, 2, 0, 9, false,
         &CustomTool::onButtonClickPositionView},
        {"buttonAccountTrade", QT_TRANSLATE_NOOP("CustomTool", "Account\nTrade"), false, false, 3, 2, 2, 1, 28, false,
         &CustomTool::onButtonClickAccountTradeView},
        {"m_buttonOrderDepth", QT_TRANSLATE_NOOP("CustomTool", "Order\nDepth"), true, false, 3, 3, -1, -1, 23, true,
         &CustomTool::onButtonClickOrderDepthView},
        {"buttonClock", QT_TRANSLATE_NOOP("CustomTool", "Clock"), true, true, 4, 0, 2, 2, 14, false,
         &CustomTool::onButtonClickMiniClockView},
        {"buttonMiniTickChart", QT_TRANSLATE_NOOP("CustomTool", "Tick\nChart"), true, true, 4, 1, 2, 3, 24, false,
         &CustomTool::onButtonClickTickChartView},
        {"buttonClosePosition", QT_TRANSLATE_NOOP("CustomTool", "Close\nPosition"), true, false, 4, 2, 3, 0, 25, false,
         &CustomTool::onClosePositionView},
    };
    return table;
}

int CustomTool::entryCount()
{
    // Must equal the number of rows in entries(): a larger number makes the loops read past the
    // table, a smaller one drops the last buttons.
    return 19;
}

CustomTool::CustomTool(QWidget* parent) : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CustomTool] Init CustomTool"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CustomTool"));
    resize(282, 361);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    m_widgetTittle = new QWidget(this);
    m_widgetTittle->setObjectName(QStringLiteral("m_widgetTittle"));
    m_widgetTittle->setMinimumSize(0, 25);
    m_widgetTittle->setMaximumSize(QWIDGETSIZE_MAX, 25);
    m_widgetTittle->setBaseSize(0, 20);
    titleRow->addWidget(m_widgetTittle);
    m_pushButtonClose = new QPushButton(this);
    m_pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pushButtonClose->setFixedSize(25, 25);
    m_pushButtonClose->setBaseSize(20, 20);
    m_pushButtonClose->setText(QString());
    titleRow->addWidget(m_pushButtonClose);
    layout->addLayout(titleRow);

    m_widgetTool = new QWidget(this);
    m_widgetTool->setObjectName(QStringLiteral("widgetTool"));
    m_widgetTool->setEnabled(true);
    m_widgetTool->setMinimumSize(280, 280);
    m_widgetTool->setMaximumSize(290, 350);
    auto* grid = new QGridLayout(m_widgetTool);
    grid->setHorizontalSpacing(3);
    // Four buttons of 60 pixels, three gaps of 3 and the side margins take 4 * 60 + 3 * 3 + 2 * 5
    // = 259 pixels, which fits the minimum width of 280.
    grid->setContentsMargins(5, 15, 5, 5);
    layout->addWidget(m_widgetTool);

    for (int i = 0; i < entryCount(); ++i) {
        const Entry& e = entries()[i];
        auto* button = new QToolButton(m_widgetTool);
        button->setObjectName(QLatin1String(e.objectName));
        button->setFixedSize(60, 60);
        if (e.underIcon)
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (e.iconSize)
            button->setIconSize(QSize(28, 28));
        m_buttons.append(button);
    }
    setTexts();

    // Closing deletes the window, so a plain pointer kept elsewhere goes stale. The close button
    // itself only emits buttonClickClose; closing is left to the receiver.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    m_titleView = new ToolTittleView(this);
    m_titleView->setModBtnHidden(true);
    m_titleView->setGroupBtnHidden(true);
    m_titleView->setTitle(tr("ToolBox"));
    auto* titleLayout = new QVBoxLayout(m_widgetTittle);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_titleView);

    connect(m_pushButtonClose, &QPushButton::clicked, this, &CustomTool::onButtonClickClose);
    for (int i = 0; i < entryCount(); ++i)
        connect(m_buttons[i], &QToolButton::clicked, this, entries()[i].slot);

    setSelectedProperty(this, true);
    m_pushButtonClose->setCursor(Qt::PointingHandCursor);
    for (QToolButton* b : m_buttons)
        b->setCursor(Qt::PointingHandCursor);

    CFollowWindows::addFollowWindow(this);
    // The right is read once, here: a palette that already exists keeps its layout if the right
    // changes.
    arrangeButtons(CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM));
}

CustomTool::~CustomTool()
{
    LOG_INFO("ui", QStringLiteral("[CustomTool] Delete CustomTool"));
    CFollowWindows::removeFollowWindow(this);
}

// Runs in the constructor and again on a language change. The title view's text is not set here
// because the constructor calls this before m_titleView exists.
void CustomTool::setTexts()
{
    setWindowTitle(tr("Form"));
    for (int i = 0; i < entryCount(); ++i)
        m_buttons[i]->setText(tr(entries()[i].text));
}

void CustomTool::arrangeButtons(bool tradeRight)
{
    auto* grid = static_cast<QGridLayout*>(m_widgetTool->layout());
    for (int i = 0; i < entryCount(); ++i) {
        const Entry& e = entries()[i];
        const int row = tradeRight ? e.rowRight : e.row;
        const int column = tradeRight ? e.columnRight : e.column;
        // hide() is needed: a button left out of the grid is still a child of m_widgetTool and
        // would show up at its top left corner. Only the row is tested for -1.
        if (row < 0) {
            m_buttons[i]->hide();
            continue;
        }
        grid->addWidget(m_buttons[i], row, column);
    }
}

void CustomTool::setViewTypeAvailable(const std::function<bool(int)>& isAvailable)
{
    for (int i = 0; i < entryCount(); ++i) {
        // An empty std::function makes every kind unavailable. It has to be tested first, since
        // calling an empty one throws std::bad_function_call.
        const bool available = isAvailable && isAvailable(entries()[i].viewType);
        QToolButton* button = m_buttons[i];
        button->setEnabled(available);
        // The style dims the text only; the glyph fades with it.
        if (available) {
            // Qt deletes the old effect when another one or null is set. The test for an existing
            // effect below keeps repeated calls from building a new one each time.
            button->setGraphicsEffect(nullptr);
        } else if (!button->graphicsEffect()) {
            auto* fade = new QGraphicsOpacityEffect(button);
            fade->setOpacity(0.6);
            button->setGraphicsEffect(fade);
        }
    }
}

// Also returns buttons that arrangeButtons hid, so a result does not mean that the user can see
// the button.
QToolButton* CustomTool::buttonForViewType(int viewType) const
{
    for (int i = 0; i < entryCount(); ++i) {
        if (entries()[i].viewType == viewType)
            return m_buttons[i];
    }
    return nullptr;
}

QList<QToolButton*> CustomTool::viewButtons() const
{
    return m_buttons;
}

// Each slot logs its click and emits one signal without arguments. logText must be a string
// literal, since it is joined to its neighbours at compile time. The signal is passed explicitly
// because its name does not follow from the slot's: onButtonClickFlashOrderView emits
// buttonFlashOrderView.
#define CUSTOM_TOOL_SLOT(slotName, logText, signalName)                        \
    void CustomTool::slotName()                                                \
    {                                                                          \
        LOG_INFO("ui", QStringLiteral("[CustomTool] " logText " button clicked")); \
        emit signalName();                                                     \
    }

CUSTOM_TOOL_SLOT(onButtonClickClose, "close", buttonClickClose)
CUSTOM_TOOL_SLOT(onButtonClickMiniQuotView, "MiniQuotView", buttonClickMiniQuotView)
CUSTOM_TOOL_SLOT(onButtonClickQuotChartsView, "QuoChartsView", buttonClickQuotChartsView)
CUSTOM_TOOL_SLOT(onButtonClickMiniQuotOptionView, "MiniQuotOptionView", buttonClickMiniQuotOptionView)
CUSTOM_TOOL_SLOT(onButtonClickOptionalView, "OptionalView", buttonClickOptionalView)
CUSTOM_TOOL_SLOT(onButtonClickTradingView, "TradingView", buttonClickTradingView)
CUSTOM_TOOL_SLOT(onButtonClickAlgoTradeView, "AlgoTradeView", buttonClickAlgoTradeView)
CUSTOM_TOOL_SLOT(onButtonClickOneClickTradeView, "OneClickTradView", buttonClickOneClickTradeView)
CUSTOM_TOOL_SLOT(onButtonClickFlashOrderView, " Flash Order", buttonFlashOrderView)
CUSTOM_TOOL_SLOT(onChartTradeView, " Chart trade", buttonChartTradeView)
CUSTOM_TOOL_SLOT(onButtonClickComboTradeView, "ComboTradeView", buttonClickComboTradeView)
CUSTOM_TOOL_SLOT(onButtonClickCurrOrderView, "CurrentOrderView", buttonClickCurrOrderView)
CUSTOM_TOOL_SLOT(onButtonClickHisOrderView, "HistoryOrderView", buttonClickHisOrderView)
CUSTOM_TOOL_SLOT(onButtonClickAccountView, "AccountView", buttonClickAccountView)
CUSTOM_TOOL_SLOT(onButtonClickPositionView, "PositionView", buttonClickPositionView)
CUSTOM_TOOL_SLOT(onButtonClickAccountTradeView, " Account Trade", buttonAccountTradeView)
CUSTOM_TOOL_SLOT(onButtonClickOrderDepthView, "Order depth", buttonClickOrderDepthView)
CUSTOM_TOOL_SLOT(onButtonClickMiniClockView, "MiniClockView", buttonClickMiniClockView)
CUSTOM_TOOL_SLOT(onButtonClickTickChartView, "Tick chart", buttonClickTickChartView)
CUSTOM_TOOL_SLOT(onClosePositionView, " Close Position", buttonClosePositionViewtView)

#undef CUSTOM_TOOL_SLOT

void CustomTool::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // frameGeometry() is relative to the parent, so the parent maps it to global coordinates, in
    // which the cursor is given too.
    const QRect frame = m_widgetTittle->frameGeometry();
    const QRect title(m_widgetTittle->parentWidget()->mapToGlobal(frame.topLeft()), frame.size());
    const QPoint global = event->globalPosition().toPoint();
    // Strictly inside: a press on the title's border line starts no drag.
    if (global.x() > title.left() && global.x() < title.right() && global.y() > title.top() &&
        global.y() < title.bottom()) {
        m_dragging = true;
        setSelectedProperty(this, true);
        m_pressPos = global;
        m_windowTopLeft = frameGeometry().topLeft();
        m_windowBottomRight = frameGeometry().bottomRight();
    }
    // Sent for each left press handled here, on the title or off it.
    emit signMouseEvent();
}

void CustomTool::mouseMoveEvent(QMouseEvent* event)
{
    // With the window at (100, 100) and a press at (150, 110), a cursor at (180, 130) gives (180,
    // 130) + (-50, -10) = (130, 120). Checking the button again keeps the window from following
    // the cursor if the release was never delivered.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() + (m_windowTopLeft - m_pressPos));
}

void CustomTool::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        setSelectedProperty(this, false);
        m_dragging = false;
    }
}

void CustomTool::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A mask does not grow with the window, so it is rebuilt on each resize. Qt also sends a
    // resize event before the window is first shown, which makes the first mask.
    updateMask();
}

// Rounded corners at any size: a one-bit mask of a rounded rectangle.
void CustomTool::updateMask()
{
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    // Pixels drawn in color1 stay visible, those left in color0 are cut away. Qt::AbsoluteSize
    // gives the radius in pixels, so the corners keep their shape at any window size.
    painter.drawRoundedRect(rect(), 3, 3, Qt::AbsoluteSize);
    // Painting must be finished before the bitmap is used as the mask.
    painter.end();
    setMask(mask);
}

void CustomTool::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setTexts();
        m_titleView->setTitle(tr("ToolBox"));
    }
    QWidget::changeEvent(event);
}
