/*
 * Shows the time of day on an LCD and refreshes it on each tick of the shared program timer. A
 * tick runs onShowTime, which reads the time source, formats the time and passes the text to
 * ClockView. The time source is one function shared by every clock view, and while it is empty the
 * system's local time is used.
 */
#include "MiniClockView.h"

#include <QHBoxLayout>
#include <QLCDNumber>
#include <QTimer>

#include "ClockTimer.h"
#include "LogThread.h"
#include "TitleBars.h"
#include "ValueFormat.h"
#include "ViewGroups.h"

namespace {

// The function-local static is built on first use, and returning a reference lets setTimeSource
// replace it in place.
std::function<QTime()>& timeSource()
{
    static std::function<QTime()> source;
    return source;
}

} // namespace

ClockView::ClockView(QWidget* parent) : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[ClockView] Init ClockView"));
    setObjectName(QStringLiteral("ClockView"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(10, 2, 10, 1);
    m_lcd = new QLCDNumber(this);
    m_lcd->setObjectName(QStringLiteral("lcdNumberClock"));
    // "hh:mm:ss" needs eight places, as each colon takes one too.
    m_lcd->setDigitCount(8);
    m_lcd->setLayoutDirection(Qt::LeftToRight);
    m_lcd->setSegmentStyle(QLCDNumber::Flat);
    l->addWidget(m_lcd);
}

ClockView::~ClockView()
{
    LOG_INFO("ui", QStringLiteral("[ClockView] delete ClockView"));
}

bool ClockView::display(const QString& text)
{
    m_text = text;
    m_lcd->display(text);
    return true;
}

MiniClockView::MiniClockView(QWidget* parent) : MiniCustomView(parent)
{
    setViewType(kViewType);
    m_clock = new ClockView();
    m_clock->resize(0, 0);
    setContentWidget(m_clock);
    m_title = new ToolTittleView();
    m_title->resize(0, 0);
    m_title->setModBtnHidden(true);
    m_title->setGroupBtnHidden(true);
    setTitleWidget(m_title);
    m_title->setTitle(tr("Clock"));
    setFixedSize(210, 130);
    // Without the program's clock (no application) the view shows the time
    // of its creation only.
    if (QTimer* timer = CClockTimer::instance())
        connect(timer, &QTimer::timeout, this, &MiniClockView::onShowTime);
    // Fills the display at once instead of leaving it blank until the first tick.
    onShowTime();
}

void MiniClockView::onShowTime()
{
    const QTime now = timeSource() ? timeSource()() : QTime::currentTime();
    m_clock->display(formatTime(now));
}

bool MiniClockView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    infoviews::restoreGroupId(*this, *m_title, json);
    return true;
}

void MiniClockView::retranslate()
{
    m_title->setTitle(tr("Clock"));
}

// A new source shows at the next onShowTime; nothing is redrawn here.
void MiniClockView::setTimeSource(std::function<QTime()> source)
{
    timeSource() = std::move(source);
}
