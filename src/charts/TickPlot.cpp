#include "TickPlot.h"

#include <QApplication>
#include <QDebug>
#include <QtMath>

#include "LogThread.h"
#include "TickStore.h"
#include "ValueFormat.h"

QFont chartTextFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

namespace {

// Types 0-2: 1.3.2's automatic step (the edge-case numbers assume it, not
// 2.1's readability rule), then rounded to what suits the data.
class CCPStepTicker : public QCPAxisTicker
{
public:
    explicit CCPStepTicker(CCPAxis* axis) : m_axis(axis) { setTickCount(6); }

protected:
    double getTickStep(const QCPRange& range) override
    {
        double step = range.size() / (double(tickCount()) + 1e-10);
        const double magnitude = qPow(10.0, qFloor(std::log10(step)));
        const double mantissa = step / magnitude;
        step = mantissa < 5 ? int(mantissa * 2) / 2.0 * magnitude : int(mantissa / 2.0) * 2.0 * magnitude;
        const int type = m_axis->tickStepType();
        if (type == CCPAxis::tstInteger) {
            // A small value range rounds to 0: keep the smallest whole step so
            // the tick positions stay defined.
            step = qMax(1.0, double(qRound(step)));
        } else {
            const double fraction = type == CCPAxis::tstFraction ? m_axis->fractionUnit() : 0;
            const double unit = fraction > 0 ? fraction : qPow(10.0, -m_axis->numberPrecision());
            if (unit > step)
                step = unit;
            else if (step > unit)
                step = qMax(1, qRound(step / unit)) * unit;
        }
        return step;
    }

    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override
    {
        if (m_axis->tickStepType() == CCPAxis::tstFraction && m_axis->fractionUnit() > 0)
            return m_axis->formatTickLabel(tick);
        return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
    }

private:
    CCPAxis* m_axis;
};

// Types 3 and 4: ticks and labels together, read from the tick stores.
class CCPSequenceTicker : public QCPAxisTicker
{
public:
    explicit CCPSequenceTicker(CCPAxis* axis) : m_axis(axis) {}

    void generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override
    {
        QVector<QString> labels;
        m_axis->generateSequenceTicks(range, ticks, labels);
        if (subTicks)
            subTicks->clear();
        if (tickLabels)
            *tickLabels = labels;
    }

private:
    CCPAxis* m_axis;
};

QString sampleText(int type)
{
    if (type == CCPAxis::tstTimeMinute)
        return QStringLiteral("13:14");
    if (type == CCPAxis::tstTimeSecond)
        return QStringLiteral("13:14:52");
    return {};
}

QString rangeText(const QCPRange& r)
{
    return QStringLiteral("%1,%2,size:%3").arg(r.lower).arg(r.upper).arg(r.size());
}

} // namespace

// ---------------------------------------------------------------- CCPAxis

CCPAxis::CCPAxis(QCPAxisRect* parent, AxisType type) : QCPAxis(parent, type)
{
    // The painter of a sequence axis keeps room for a label while it has
    // none; it starts with the library's defaults (no paddings).
    delete mAxisPainter;
    m_painter = new CCPAxisPainterPrivate(parent->parentPlot());
    mAxisPainter = m_painter;
    mAxisPainter->type = type;
    setTicker(QSharedPointer<QCPAxisTicker>(new CCPStepTicker(this)));
    setTickLength(0, 5);
}

void CCPAxis::setTickStepType(int type)
{
    const bool wasSequence = m_tickStepType >= tstTimeMinute;
    m_tickStepType = type;
    m_painter->tickStepType = type;
    if (type == tstInteger)
        setNumberFormat(QStringLiteral("f0"));
    if (type == tstTimeMinute || type == tstTimeSecond) {
        if (!wasSequence)
            setTicker(QSharedPointer<QCPAxisTicker>(new CCPSequenceTicker(this)));
        setTicks(true);
        setTickLabels(true);
        setSubTicks(false);
        setTickLength(0, 0);
    }
    // Leaving a sequence type does not undo the settings above; the step
    // ticker comes back so the value types keep their rule.
    if (wasSequence && type < tstTimeMinute)
        setTicker(QSharedPointer<QCPAxisTicker>(new CCPStepTicker(this)));
}

void CCPAxis::setTickInfos(ST_Tick_Info* realTime, ST_Tick_Info* history)
{
    m_realTime = realTime;
    m_history = history;
}

void CCPAxis::setSecurityInfo(const market_quote::SecurityInfo* security) { m_security = security; }

double CCPAxis::fractionUnit() const
{
    if (!m_security || m_security->price_multiplier <= 0)
        return 0;
    return m_security->price_multiplier / qPow(10.0, m_security->price_decimal);
}

QString CCPAxis::formatTickLabel(double value) const
{
    if (m_tickStepType == tstFraction && m_security)
        return formatFractionPrice(value, m_security->price_multiplier, m_security->price_decimal);
    if (m_tickStepType == tstInteger)
        return formatDoubleKM(value, numberPrecision());
    const QLocale locale = mParentPlot ? mParentPlot->locale() : QLocale();
    return locale.toString(value, numberFormat().isEmpty() ? 'g' : numberFormat().at(0).toLatin1(),
                           numberPrecision());
}

void CCPAxis::setNumberFormat(const QString& code)
{
    if (code.size() >= 2 && code.at(0) == QLatin1Char('f') && code.at(1).isDigit()) {
        mCachedMarginValid = false;
        QCPAxis::setNumberFormat(QStringLiteral("f"));
        setNumberPrecision(code.mid(1).toInt());
        return;
    }
    QCPAxis::setNumberFormat(code);
}

void CCPAxis::wheelEvent(QWheelEvent* event) { event->ignore(); }

void CCPAxis::mousePressEvent(QMouseEvent* event, const QVariant&) { event->ignore(); }

bool CCPAxis::adjustScaleRange(double factor, QCPRange& newRange, const QCPRange& oldRange)
{
    const QCPRange before = newRange;
    const double size = newRange.size();
    if (size > kMaxVisibleKeys) {
        if (qAbs(oldRange.lower) < 1e-9 || qAbs(newRange.lower) < 1e-9) {
            newRange = QCPRange(0, kMaxVisibleKeys);
        } else {
            const double inset = (size - 2520 - 2) * 0.5;
            newRange = QCPRange(newRange.lower + inset, newRange.upper - inset);
        }
    } else if (size <= 10 && factor > 1 && qRound(size) - oldRange.size() <= 1) {
        // A few keys zoom out too slowly by the factor alone.
        newRange = QCPRange(newRange.lower - 1, newRange.upper + 1);
    } else {
        return false;
    }
    LOG_DEBUG("ui", QStringLiteral("[CCPAxis] adjust scale range, newRange(%1), adjustNewRange(%2), oldRange(%3)")
                        .arg(rangeText(before), rangeText(newRange), rangeText(oldRange)));
    return true;
}

void CCPAxis::scaleRange(double factor, double center)
{
    const QCPRange oldRange = mRange;
    QCPRange newRange;
    if (mScaleType == stLinear) {
        newRange.lower = (mRange.lower - center) * factor + center;
        newRange.upper = (mRange.upper - center) * factor + center;
    } else {
        if ((mRange.upper < 0 && center < 0) || (mRange.upper > 0 && center > 0)) {
            newRange.lower = qPow(mRange.lower / center, factor) * center;
            newRange.upper = qPow(mRange.upper / center, factor) * center;
        } else {
            qDebug() << "Center of scaling operation doesn't lie in same logarithmic sign domain as range:" << center;
            return;
        }
    }
    adjustScaleRange(factor, newRange, oldRange);
    if (QCPRange::validRange(newRange)) {
        mRange = mScaleType == stLinear ? newRange.sanitizedForLinScale() : newRange.sanitizedForLogScale();
    }
    mCachedMarginValid = false;
    emit rangeChanged(mRange);
    emit rangeChanged(mRange, oldRange);
}

bool CCPAxis::getHistoryOrRealTimeVItem(const ST_Tick_Info* store, double key, Quotation::TradeTickerItem& item) const
{
    if (!store || store->keyMap.isEmpty())
        return false;
    const auto k = store->keyMap.constFind(qint64(key));
    if (k == store->keyMap.cend()) {
        qDebug() << QStringLiteral("[CCPAxis] Invalid key, key=%1").arg(key);
        return false;
    }
    const auto s = store->seqMap.constFind(k.value());
    if (s == store->seqMap.cend()) {
        qDebug() << QStringLiteral("[CCPAxis] Invalid seq, seq=%1").arg(k.value());
        return false;
    }
    item = s.value();
    return true;
}

bool CCPAxis::getVItemAtPos(const QPoint& pos, Quotation::TradeTickerItem& item) const
{
    if (!m_realTime || !m_history)
        return false;
    const double coord = pixelToCoord(orientation() == Qt::Horizontal ? pos.x() : pos.y());
    const double key = qRound(coord);
    if (key < mRange.lower || key > mRange.upper)
        return false;
    return getHistoryOrRealTimeVItem(key < 0 ? m_history : m_realTime, key, item);
}

QString CCPAxis::getVItemTimeAtPos(const QPoint& pos) const
{
    Quotation::TradeTickerItem item;
    return getVItemAtPos(pos, item) ? item.time : QString();
}

int CCPAxis::sampleWidth() const
{
    return QFontMetrics(chartTextFont()).horizontalAdvance(sampleText(m_tickStepType));
}

struct CCPAxis::LabelRun
{
    QVector<double>& ticks;
    QVector<QString>& labels;
    int width;
    int lastEnd = 0;
};

void CCPAxis::labelMinutes(LabelRun& run, const ST_Tick_Info* store, QMap<qint64, qint64>::const_iterator from,
                           QMap<qint64, qint64>::const_iterator to) const
{
    // Keys are consecutive in seq order, so walking the key map walks the
    // items; each minute is labelled once, at its first item with room.
    for (auto it = from;; ++it) {
        const QString text = store->seqMap.value(it.value()).time.left(5);
        if (!run.labels.contains(text)) {
            const int x = pixelOf(it.key());
            if (run.lastEnd == 0 || x - run.lastEnd > 19) {
                run.ticks << double(it.key());
                run.labels << text;
                run.lastEnd = x + run.width;
            }
        }
        if (it == to)
            break;
    }
}

void CCPAxis::dealHistoryOrRealTimeTicks(const ST_Tick_Info* store, const QCPRange& range, LabelRun& run) const
{
    if (store->keyMap.isEmpty())
        return;
    const auto lower = store->firstKeyFrom(qint64(range.lower));
    if (lower == store->keyMap.cend()) {
        LOG_DEBUG("ui", QStringLiteral("[CCPAxis] Invalid range, lower=%1, upper=%2").arg(range.lower).arg(range.upper));
        return;
    }
    const auto upper = store->keyOrLast(qint64(range.upper));
    if (!store->seqMap.contains(lower.value()) || !store->seqMap.contains(upper.value())) {
        LOG_DEBUG("ui", QStringLiteral("[CCPAxis] Invalid seq, lower seq=%1, upper seq=%2")
                            .arg(lower.value())
                            .arg(upper.value()));
        return;
    }
    if (m_tickStepType == tstTimeMinute) {
        labelMinutes(run, store, lower, upper);
        return;
    }
    run.ticks << double(lower.key());
    run.labels << store->seqMap.value(lower.value()).time;
    if (upper != lower && pixelOf(upper.key()) - pixelOf(lower.key()) - run.width >= 20) {
        run.ticks << double(upper.key());
        run.labels << store->seqMap.value(upper.value()).time;
    }
}

void CCPAxis::dealHistoryAndRealTimeTicks(const QCPRange& range, LabelRun& run) const
{
    if (m_history->keyMap.isEmpty())
        return dealHistoryOrRealTimeTicks(m_realTime, range, run);
    if (m_realTime->keyMap.isEmpty())
        return dealHistoryOrRealTimeTicks(m_history, range, run);
    const auto hisLower = m_history->firstKeyFrom(qint64(range.lower));
    if (hisLower == m_history->keyMap.cend()) {
        LOG_DEBUG("ui", QStringLiteral("[CCPAxis] Invalid range, lower=%1, upper=%2").arg(range.lower).arg(range.upper));
        return;
    }
    const auto hisUpper = std::prev(m_history->keyMap.cend());
    const auto rtLower = m_realTime->keyMap.cbegin();
    const auto rtUpper = m_realTime->keyOrLast(qint64(range.upper));
    const auto held = [](const ST_Tick_Info* s, qint64 a, qint64 b) {
        return s->seqMap.contains(a) && s->seqMap.contains(b);
    };
    const auto badSeq = [](qint64 a, qint64 b) {
        return QStringLiteral("[CCPAxis] Invalid seq, lower seq=%1, upper seq=%2").arg(a).arg(b);
    };
    if (m_tickStepType == tstTimeMinute) {
        if (!held(m_history, hisLower.value(), hisUpper.value())) {
            LOG_ERROR("ui", badSeq(hisLower.value(), hisUpper.value()));
            return;
        }
        labelMinutes(run, m_history, hisLower, hisUpper);
        if (!held(m_realTime, rtLower.value(), rtUpper.value())) {
            LOG_ERROR("ui", badSeq(rtLower.value(), rtUpper.value()));
            return;
        }
        labelMinutes(run, m_realTime, rtLower, rtUpper);
        return;
    }
    if (!m_history->seqMap.contains(hisLower.value()) || !m_realTime->seqMap.contains(rtUpper.value())) {
        LOG_DEBUG("ui", badSeq(hisLower.value(), rtUpper.value()));
        return;
    }
    run.ticks << double(hisLower.key());
    run.labels << m_history->seqMap.value(hisLower.value()).time;
    if (pixelOf(rtUpper.key()) - pixelOf(hisLower.key()) - run.width >= 20) {
        run.ticks << double(rtUpper.key());
        run.labels << m_realTime->seqMap.value(rtUpper.value()).time;
    }
}

void CCPAxis::generateSequenceTicks(const QCPRange& range, QVector<double>& ticks, QVector<QString>& labels) const
{
    ticks.clear();
    labels.clear();
    if (range.size() > kMaxVisibleKeys || !m_realTime || !m_history)
        return;
    LabelRun run{ticks, labels, sampleWidth()};
    if (range.lower < 0 && range.upper < 0)
        dealHistoryOrRealTimeTicks(m_history, range, run);
    else if (range.lower < 0)
        dealHistoryAndRealTimeTicks(range, run);
    else
        dealHistoryOrRealTimeTicks(m_realTime, range, run);
}

int CCPAxisPainterPrivate::size()
{
    int result = QCPAxisPainterPrivate::size();
    const QString sample = sampleText(tickStepType);
    if (tickLabels.isEmpty() && !sample.isEmpty() && tickLabelSide == QCPAxis::lsOutside) {
        const QFontMetrics metrics(tickLabelFont);
        const bool horizontal = type == QCPAxis::atBottom || type == QCPAxis::atTop;
        result += (horizontal ? metrics.height() : metrics.horizontalAdvance(sample)) + tickLabelPadding;
    }
    return result;
}

// ---------------------------------------------------------------- CCPAxisRect

CCPAxisRect::CCPAxisRect(QCustomPlot* parentPlot, bool setupDefaultAxes) : QCPAxisRect(parentPlot, false)
{
    if (!setupDefaultAxes)
        return;
    CCPAxis* bottom = addAxis(QCPAxis::atBottom);
    CCPAxis* left = addAxis(QCPAxis::atLeft);
    CCPAxis* top = addAxis(QCPAxis::atTop);
    CCPAxis* right = addAxis(QCPAxis::atRight);
    setRangeDragAxes(bottom, left);
    setRangeZoomAxes(bottom, left);
    top->setVisible(false);
    right->setVisible(false);
    bottom->grid()->setVisible(true);
    left->grid()->setVisible(true);
    top->grid()->setVisible(false);
    right->grid()->setVisible(false);
    top->grid()->setZeroLinePen(Qt::NoPen);
    right->grid()->setZeroLinePen(Qt::NoPen);
}

CCPAxis* CCPAxisRect::addAxis(QCPAxis::AxisType type, QCPAxis* axis)
{
    if (!axis)
        axis = new CCPAxis(this, type);
    return qobject_cast<CCPAxis*>(QCPAxisRect::addAxis(type, axis));
}

CCPAxis* CCPAxisRect::typedAxis(QCPAxis::AxisType type, int index) const
{
    return qobject_cast<CCPAxis*>(axis(type, index));
}

void CCPAxisRect::setRangeDragAxes(CCPAxis* horizontal, CCPAxis* vertical)
{
    m_dragH = horizontal;
    m_dragV = vertical;
    QCPAxisRect::setRangeDragAxes(horizontal, vertical);
}

void CCPAxisRect::setRangeZoomAxes(CCPAxis* horizontal, CCPAxis* vertical)
{
    m_zoomH = horizontal;
    m_zoomV = vertical;
    QCPAxisRect::setRangeZoomAxes(horizontal, vertical);
}

void CCPAxisRect::setDataRange(double lower, double upper)
{
    m_dataLower = lower;
    m_dataUpper = upper;
}

void CCPAxisRect::zoomAxis(CCPAxis* axis, double factor, double pixel)
{
    setDataRange(0, 0);
    emit dataRangeRequest();
    double center = axis->pixelToCoord(pixel);
    const bool known = qAbs(m_dataLower) > 1e-9 || qAbs(m_dataUpper) > 1e-9;
    // Zooming in beside the data keeps the first visible point in place.
    if (factor < 1 && known && (center < m_dataLower || center > m_dataUpper))
        center = m_dataLower;
    axis->scaleRange(factor, center);
}

void CCPAxisRect::wheelEvent(QWheelEvent* event)
{
    if (!mParentPlot->interactions().testFlag(QCP::iRangeZoom) || !rangeZoom())
        return;
    const double steps = event->angleDelta().y() / 120.0;
    bool zoomed = false;
    if (rangeZoom().testFlag(Qt::Horizontal) && m_zoomH) {
        const double factor = qPow(rangeZoomFactor(Qt::Horizontal), steps);
        if (factor > 1 && m_zoomH->range().size() >= CCPAxis::kMaxVisibleKeys)
            return; // refused silently: nothing changes, no replot
        zoomAxis(m_zoomH, factor, event->position().x());
        zoomed = true;
    }
    // The chart never zooms vertically; the vertical branch is the same rule
    // on its own axis.
    if (rangeZoom().testFlag(Qt::Vertical) && m_zoomV) {
        const double factor = qPow(rangeZoomFactor(Qt::Vertical), steps);
        if (!(factor > 1 && m_zoomV->range().size() >= CCPAxis::kMaxVisibleKeys)) {
            zoomAxis(m_zoomV, factor, event->position().y());
            zoomed = true;
        }
    }
    if (zoomed)
        mParentPlot->replot(QCustomPlot::rpQueuedReplot);
}

// ---------------------------------------------------------------- CCustomPlot

CCustomPlot::CCustomPlot(bool withLegend, QWidget* parent) : QCustomPlot(parent)
{
    // 2.1 already has a buffered "overlay" layer on top: the cross curve
    // uses it (adding one of that name fails).
    QCPAxisRect* old = axisRect();
    old->insetLayout()->take(legend);
    plotLayout()->take(old);
    delete old;

    m_axisRect = new CCPAxisRect(this, true);
    plotLayout()->addElement(0, 0, m_axisRect);
    m_bottom = m_axisRect->typedAxis(QCPAxis::atBottom);
    m_left = m_axisRect->typedAxis(QCPAxis::atLeft);
    m_top = m_axisRect->typedAxis(QCPAxis::atTop);
    m_right = m_axisRect->typedAxis(QCPAxis::atRight);
    xAxis = m_bottom;
    yAxis = m_left;
    xAxis2 = m_top;
    yAxis2 = m_right;

    if (withLegend) {
        m_axisRect->insetLayout()->addElement(legend, Qt::AlignRight | Qt::AlignTop);
        legend->setLayer(QStringLiteral("legend"));
    } else {
        delete legend;
        legend = nullptr;
    }
    m_axisRect->insetLayout()->setMargins(QMargins(12, 12, 12, 12));
    m_axisRect->setLayer(QStringLiteral("background"));
    for (CCPAxis* a : {m_bottom, m_left, m_top, m_right}) {
        a->setLayer(QStringLiteral("axes"));
        a->grid()->setLayer(QStringLiteral("grid"));
    }
    setViewport(rect());
    replot();
}

// ---------------------------------------------------------------- CCPGraph

bool CCPGraph::coordsToPoint(double key, QPointF& point) const
{
    if (!keyAxis() || !valueAxis()) {
        qDebug() << Q_FUNC_INFO << "invalid key or value axis";
        return false;
    }
    auto it = mDataContainer->findBegin(key, false);
    if (it == mDataContainer->constEnd() || it->key != key) {
        qDebug() << Q_FUNC_INFO << "can not find the key in data map";
        return false;
    }
    point = QPointF(keyAxis()->coordToPixel(key), valueAxis()->coordToPixel(it->value));
    return true;
}

bool CCPGraph::getVisibleDataBounds(Iter& lower, Iter& upper) const
{
    if (!keyAxis()) {
        qDebug() << Q_FUNC_INFO << "invalid key axis";
        return false;
    }
    if (mDataContainer->isEmpty()) {
        lower = upper = mDataContainer->constEnd();
        return false;
    }
    const QCPRange range = keyAxis()->range();
    lower = mDataContainer->findBegin(range.lower, false);
    upper = mDataContainer->findBegin(range.upper, false);
    if (upper == mDataContainer->constEnd())
        upper = std::prev(mDataContainer->constEnd());
    return true;
}

bool CCPGraph::walkMinMax(Iter lower, Iter upper, Iter& lowest, Iter& highest) const
{
    // A range wholly after the data has no point to walk.
    if (lower == mDataContainer->constEnd() || upper < lower)
        return false;
    lowest = highest = lower;
    for (auto it = lower;; ++it) {
        if (it->value < lowest->value)
            lowest = it;
        if (it->value > highest->value)
            highest = it;
        if (it == upper)
            break;
    }
    return true;
}

bool CCPGraph::getVisibleDataMinMax(Iter& lowest, Iter& highest) const
{
    if (!keyAxis() || !valueAxis()) {
        qDebug() << Q_FUNC_INFO << "invalid key or value axis";
        return false;
    }
    Iter lower, upper;
    return getVisibleDataBounds(lower, upper) && walkMinMax(lower, upper, lowest, highest);
}

void CCPGraph::draw(QCPPainter* painter)
{
    QCPGraph::draw(painter);
    m_maxBox = m_minBox = QRect();
    m_maxLeader = m_minLeader = QLineF();
    if (!keyAxis() || !valueAxis()) {
        qDebug() << Q_FUNC_INFO << "invalid key or value axis";
        return;
    }
    Iter lowest, highest;
    if (!m_showMaxMin || !getVisibleDataMinMax(lowest, highest))
        return;
    QPointF lowPoint, highPoint;
    if (!coordsToPoint(lowest->key, lowPoint) || !coordsToPoint(highest->key, highPoint))
        return;
    painter->setPen(QPen(m_maxMinColor));
    drawMaxMinValue(painter, lowPoint, lowest->value, false);
    drawMaxMinValue(painter, highPoint, highest->value, true);
}

void CCPGraph::drawMaxMinValue(QCPPainter* painter, const QPointF& point, double value, bool isMaximum)
{
    QCPAxisRect* rectOwner = valueAxis()->axisRect();
    const QRect r = rectOwner->rect();
    if (point.y() < r.top() || point.y() > r.bottom())
        return;
    auto* right = qobject_cast<CCPAxis*>(rectOwner->axis(QCPAxis::atRight));
    if (!right)
        return;
    const QString text = right->formatTickLabel(value);
    const int h = QFontMetrics(chartTextFont()).height();
    const int w = right->marginWidth();
    const int boxH = int(h * 1.1);
    const double cx = qBound(double(r.left()), point.x(), double(r.right()));
    const int top = isMaximum ? int(point.y() - h) : int(point.y());
    const double leaderY = isMaximum ? point.y() - h / 2 : point.y() + h / 2;
    int left;
    QLineF leader;
    if (int(cx - w / 2.0) < r.left()) {
        leader = QLineF(cx, point.y(), cx + 25, leaderY);
        left = int(cx + 25);
    } else if (int(cx - w / 2.0) + w > r.right()) {
        leader = QLineF(cx, point.y(), cx - 25, leaderY);
        left = int(cx - 25 - w);
    } else {
        left = int(cx - w / 2.0);
    }
    if (!leader.isNull()) {
        painter->save();
        painter->setPen(QPen(QColor(QStringLiteral("#4c525e")), 1, Qt::DotLine));
        painter->drawLine(leader);
        painter->restore();
    }
    const QRect box(left, top, w, boxH);
    painter->drawText(box, Qt::AlignCenter, text);
    (isMaximum ? m_maxBox : m_minBox) = box;
    (isMaximum ? m_maxLeader : m_minLeader) = leader;
}

// ---------------------------------------------------------------- CCPOverlayRect

CCPOverlayRect::CCPOverlayRect(QCPAxisRect* axisRect)
    : QCPLayerable(axisRect->parentPlot(), QStringLiteral("overlay"), axisRect), m_rect(axisRect),
      m_topRect(axisRect), m_bottomRect(axisRect)
{
}

CCPOverlayRect::~CCPOverlayRect()
{
    LOG_DEBUG("ui", QStringLiteral("[CCPOverlayRect] delete CCPOverlayRect"));
}

void CCPOverlayRect::setLastValuePos(const QPointF& p)
{
    if (m_lastVisible)
        m_last = p;
}

void CCPOverlayRect::setCrossCurveRects(QCPAxisRect* top, QCPAxisRect* bottom)
{
    m_topRect = top;
    m_bottomRect = bottom;
}

void CCPOverlayRect::reset()
{
    m_cross = QPointF(-1, -1);
    m_crossVisible = false;
    if (m_lastVisible)
        m_last = QPointF(-1, -1);
}

void CCPOverlayRect::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

void CCPOverlayRect::drawRightLabel(QCPPainter* painter, double y, const QColor& bg, const QColor& text)
{
    auto* right = qobject_cast<CCPAxis*>(m_rect->axis(QCPAxis::atRight));
    if (!right)
        return;
    const QRect r = m_rect->rect();
    const int h = QFontMetrics(painter->font()).height();
    const QRect box(r.right() + 2, int(y) - h / 2, right->marginWidth(), int(h * 1.1));
    painter->setPen(QPen(bg));
    painter->setBrush(bg);
    painter->drawRect(box);
    painter->setPen(text);
    painter->drawText(box, Qt::AlignCenter, right->formatTickLabel(right->pixelToCoord(y)));
    painter->setBrush(Qt::NoBrush);
}

void CCPOverlayRect::draw(QCPPainter* painter)
{
    m_drawnTime.clear();
    m_drewVertical = false;
    if (!m_rect)
        return;
    QFont font = chartTextFont();
    font.setBold(true);
    painter->setFont(font);
    const QRect r = m_rect->rect();
    if (m_lastVisible) {
        if (m_last.y() >= r.top() && m_last.y() <= r.bottom()) {
            painter->setPen(QPen(m_lastColor, 1, Qt::DotLine));
            painter->drawLine(QLineF(r.left(), m_last.y(), r.right(), m_last.y()));
            drawRightLabel(painter, m_last.y(), m_lastBg, m_lastText);
        }
    }
    if (!m_crossVisible)
        return;
    if (m_cross.y() >= r.top() && m_cross.y() <= r.bottom()) {
        painter->setPen(QPen(m_crossColor, 1, Qt::DashLine));
        painter->drawLine(QLineF(r.left(), m_cross.y(), r.right(), m_cross.y()));
        drawRightLabel(painter, m_cross.y(), m_crossBg, m_crossText);
    }
    if (m_cross.x() < r.left() || m_cross.x() > r.right() || !m_topRect || !m_bottomRect)
        return;
    painter->setPen(QPen(m_crossColor, 1, Qt::DashLine));
    painter->drawLine(QLineF(m_cross.x(), m_topRect->rect().top(), m_cross.x(), m_bottomRect->rect().bottom()));
    m_drewVertical = true;
    auto* bottom = qobject_cast<CCPAxis*>(m_bottomRect->axis(QCPAxis::atBottom));
    if (!bottom)
        return;
    const QString text = bottom->tickStepType() >= CCPAxis::tstTimeMinute
                             ? bottom->getVItemTimeAtPos(m_cross.toPoint())
                             : bottom->formatTickLabel(bottom->pixelToCoord(m_cross.x()));
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(text) + 4;
    const QRect box(int(m_cross.x()) - tw / 2, m_bottomRect->rect().bottom() + 5, tw,
                    int(metrics.height() * 1.1));
    painter->setPen(QPen(m_crossBg));
    painter->setBrush(m_crossBg);
    painter->drawRect(box);
    painter->setPen(m_crossText);
    painter->drawText(box, Qt::AlignCenter, text);
    painter->setBrush(Qt::NoBrush);
    m_drawnTime = text;
}

// ---------------------------------------------------------------- CCPPlotTitle

CCPPlotTitle::CCPPlotTitle(QCustomPlot* parentPlot, const QString& text) : QCPTextElement(parentPlot, text)
{
    setTextFlags(m_alignment);
    setSelectable(false);
}

void CCPPlotTitle::setAlignmentFlag(int flags)
{
    m_alignment = flags;
    setTextFlags(flags);
}

void CCPPlotTitle::setTitleType(int type)
{
    m_titleType = type;
    if (type == 1) {
        setSelectable(true);
        setAlignmentFlag(Qt::AlignLeft);
    } else {
        setSelectable(false);
    }
}

void CCPPlotTitle::placeButtons()
{
    if (m_titleType != 1)
        return;
    const QRect r = mRect;
    const int h = r.height();
    int x = r.right() - 2;
    for (int i = m_buttons.size() - 1; i >= 0; --i) {
        m_buttons.at(i)->setOuterRect(QRect(x - h, r.top(), h, h));
        x -= h + 5;
    }
}

void CCPPlotTitle::draw(QCPPainter* painter)
{
    QCPTextElement::draw(painter);
    placeButtons();
}

QRect CCPPlotTitle::textBounds() const
{
    return QFontMetrics(mFont).boundingRect(0, 0, 0, 0, m_alignment | Qt::TextDontClip, mText);
}

QSize CCPPlotTitle::minimumOuterSizeHint() const
{
    if (m_titleType != 0 && m_titleType != 1)
        return QSize(0, 0);
    const QSize text = textBounds().size();
    QSize result(text.width() + mMargins.left() + mMargins.right(), text.height() + mMargins.top() + mMargins.bottom());
    if (m_titleType == 1)
        result.rwidth() += int(m_buttons.size()) * text.height();
    return result;
}

QSize CCPPlotTitle::maximumOuterSizeHint() const
{
    return QSize(QWIDGETSIZE_MAX, textBounds().height() + mMargins.top() + mMargins.bottom());
}

double CCPPlotTitle::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const
{
    if (onlySelectable && !selectable())
        return -1;
    bool hit = false;
    if (m_titleType == 0)
        hit = QFontMetrics(mFont).boundingRect(mRect, m_alignment, mText).contains(pos.toPoint());
    else if (m_titleType == 1)
        hit = QRectF(mRect).contains(pos);
    return hit && mParentPlot ? mParentPlot->selectionTolerance() * 0.99 : -1;
}

void CCPPlotTitle::mousePressEvent(QMouseEvent* event, const QVariant&)
{
    if (m_titleType != 1) {
        event->ignore();
        return;
    }
    for (CCPButton* b : m_buttons) {
        if (b->outerRect().contains(event->position().toPoint())) {
            m_pressed = b;
            b->press(event);
            break;
        }
    }
    event->accept();
}

void CCPPlotTitle::mouseReleaseEvent(QMouseEvent* event, const QPointF&)
{
    if (m_titleType != 1 || !m_pressed)
        return;
    CCPButton* b = m_pressed;
    m_pressed = nullptr;
    b->release(event);
}

// ---------------------------------------------------------------- CCPButton

CCPButton::CCPButton(QCustomPlot* parentPlot) : QCPLayoutElement(parentPlot)
{
    setLayer(QStringLiteral("axes"));
    setMargins(QMargins(0, 0, 0, 0));
}

void CCPButton::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    m_scaledInvalid = true;
    if (pixmap.isNull())
        qDebug() << Q_FUNC_INFO << "pixmap is null";
}

void CCPButton::setScaled(bool scaled, Qt::AspectRatioMode aspect, Qt::TransformationMode transform)
{
    m_scaled = scaled;
    m_aspect = aspect;
    m_transform = transform;
    m_scaledInvalid = true;
}

void CCPButton::updateCurrentPixmap()
{
    if (!m_statusPixmaps.contains(m_status)) {
        LOG_ERROR("ui", QStringLiteral("[CCPButton] Not contain %1 status in status's map").arg(m_status));
        return;
    }
    setPixmap(m_statusPixmaps.value(m_status));
    if (mParentPlot)
        mParentPlot->replot(QCustomPlot::rpQueuedReplot);
}

void CCPButton::press(QMouseEvent* event)
{
    LOG_DEBUG("ui", QStringLiteral("[CCPButton] mouse press event, pos(%1,%2)")
                        .arg(event->position().x())
                        .arg(event->position().y()));
    m_status = 2;
    updateCurrentPixmap();
    emit buttonClicked(m_key);
}

void CCPButton::release(QMouseEvent* event)
{
    LOG_DEBUG("ui", QStringLiteral("[CCPButton] mouse release event, pos(%1,%2)")
                        .arg(event->position().x())
                        .arg(event->position().y()));
    m_status = 0;
    updateCurrentPixmap();
}

void CCPButton::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, mAntialiased, QCP::aeNone);
}

void CCPButton::draw(QCPPainter* painter)
{
    if (m_pixmap.isNull())
        return;
    QRect target = mRect;
    if (!m_scaled)
        target = QRect(mRect.topLeft(), m_pixmap.size());
    else
        target.setSize(m_pixmap.size().scaled(mRect.size(), m_aspect));
    const QPen& pen = (m_status == 1 || m_status == 2) ? m_selectedPen : m_pen;
    const int pad = pen.style() == Qt::NoPen ? 0 : qCeil(pen.widthF());
    if (!target.adjusted(-pad, -pad, pad, pad).intersects(clipRect()))
        return;
    if (m_scaled) {
        if (m_scaledInvalid || m_scaledPixmap.size() != target.size())
            m_scaledPixmap = m_pixmap.scaled(target.size(), m_aspect, m_transform);
        painter->drawPixmap(target.topLeft(), m_scaledPixmap);
    } else {
        m_scaledPixmap = QPixmap();
        painter->drawPixmap(target.topLeft(), m_pixmap);
    }
    m_scaledInvalid = false;
    if (pen.style() != Qt::NoPen) {
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(target);
    }
}
