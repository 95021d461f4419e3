#pragma once
// The plotting pieces of the tick chart on QCustomPlot 2.1: an axis that can
// be a tick-sequence time axis, its painter and tickers, the plot with an
// overlay layer, an axis rect whose wheel zoom is capped, the price graph
// with max/min marks, the bars, the cross-curve overlay, the title line and
// its pixmap buttons. Include only from .cpp files: qcustomplot.h is costly.
#include <QMap>
#include <QPixmap>
#include <QPointer>

#include <qcustomplot.h>

#include "QuoteDisplayRecords.h"
#include "SecurityInfo.h"

struct ST_Tick_Info;

// The font of the chart's texts: the application font at pixel size 12.
QFont chartTextFont();

class CCPAxis : public QCPAxis
{
    Q_OBJECT
    Q_PROPERTY(int tickStepType READ tickStepType WRITE setTickStepType)
public:
    enum TickStepType { tstNormal = 0, tstInteger = 1, tstFraction = 2, tstTimeMinute = 3, tstTimeSecond = 4 };
    // Most keys a sequence axis shows; the label walk is bounded by it.
    static constexpr double kMaxVisibleKeys = 2522;

    CCPAxis(QCPAxisRect* parent, AxisType type);

    int tickStepType() const { return m_tickStepType; }
    void setTickStepType(int type);
    void setTickInfos(ST_Tick_Info* realTime, ST_Tick_Info* history);
    void setSecurityInfo(const market_quote::SecurityInfo* security);
    const market_quote::SecurityInfo* securityInfo() const { return m_security; }
    // The fraction unit of the security when its prices are fractions, else 0.
    double fractionUnit() const;

    bool getHistoryOrRealTimeVItem(const ST_Tick_Info* store, double key, Quotation::TradeTickerItem& item) const;
    bool getVItemAtPos(const QPoint& pos, Quotation::TradeTickerItem& item) const;
    QString getVItemTimeAtPos(const QPoint& pos) const;
    QString formatTickLabel(double value) const;
    // The room the axis takes beside its rect (the value labels are as wide).
    int marginWidth() { return calculateMargin(); }

    // Zoom with the 2,522-key cap (the base's scaleRange is not virtual:
    // callers use this type).
    void scaleRange(double factor, double center);
    // Caps a zoomed range; true (and a DEBUG line) when it changed it.
    static bool adjustScaleRange(double factor, QCPRange& newRange, const QCPRange& oldRange);
    // The base's codes plus "f<digits>": fixed with that precision.
    void setNumberFormat(const QString& formatCode);

    // The sequence labels of a range (types 3 and 4).
    void generateSequenceTicks(const QCPRange& range, QVector<double>& ticks, QVector<QString>& labels) const;

protected:
    // 2.1 lets the axis itself zoom and drag, around the cap: leave the
    // events to the axis rect.
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event, const QVariant& details) override;

private:
    struct LabelRun;
    void labelMinutes(LabelRun& run, const ST_Tick_Info* store, QMap<qint64, qint64>::const_iterator from,
                      QMap<qint64, qint64>::const_iterator to) const;
    void dealHistoryOrRealTimeTicks(const ST_Tick_Info* store, const QCPRange& range, LabelRun& run) const;
    void dealHistoryAndRealTimeTicks(const QCPRange& range, LabelRun& run) const;
    int pixelOf(qint64 key) const { return int(coordToPixel(double(key))); }
    int sampleWidth() const;

    int m_tickStepType = 0;
    class CCPAxisPainterPrivate* m_painter = nullptr;
    ST_Tick_Info* m_realTime = nullptr;
    ST_Tick_Info* m_history = nullptr;
    const market_quote::SecurityInfo* m_security = nullptr;
};

class CCPAxisPainterPrivate : public QCPAxisPainterPrivate
{
public:
    explicit CCPAxisPainterPrivate(QCustomPlot* plot) : QCPAxisPainterPrivate(plot) {}
    int size() override;
    int tickStepType = 0;
};

class CCPAxisRect : public QCPAxisRect
{
    Q_OBJECT
public:
    explicit CCPAxisRect(QCustomPlot* parentPlot, bool setupDefaultAxes = true);

    CCPAxis* addAxis(QCPAxis::AxisType type, QCPAxis* axis = nullptr);
    CCPAxis* typedAxis(QCPAxis::AxisType type, int index = 0) const;
    void setRangeDragAxes(CCPAxis* horizontal, CCPAxis* vertical);
    void setRangeZoomAxes(CCPAxis* horizontal, CCPAxis* vertical);
    void setDataRange(double lower, double upper);
    double dataLower() const { return m_dataLower; }
    double dataUpper() const { return m_dataUpper; }

signals:
    void dataRangeRequest();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void zoomAxis(CCPAxis* axis, double factor, double pixel);

    QPointer<CCPAxis> m_dragH, m_dragV, m_zoomH, m_zoomV;
    double m_dataLower = 0;
    double m_dataUpper = 0;
};

class CCustomPlot : public QCustomPlot
{
    Q_OBJECT
public:
    explicit CCustomPlot(bool withLegend = false, QWidget* parent = nullptr);

    CCPAxisRect* mainAxisRect() const { return m_axisRect; }
    CCPAxis* bottomAxis() const { return m_bottom; }
    CCPAxis* leftAxis() const { return m_left; }
    CCPAxis* topAxis() const { return m_top; }
    CCPAxis* rightAxis() const { return m_right; }

protected:
    CCPAxisRect* m_axisRect = nullptr;
    CCPAxis* m_bottom = nullptr;
    CCPAxis* m_left = nullptr;
    CCPAxis* m_top = nullptr;
    CCPAxis* m_right = nullptr;
};

class CCPGraph : public QCPGraph
{
    Q_OBJECT
    Q_PROPERTY(bool showMaxMinValue READ showMaxMinValue WRITE setShowMaxMinValue)
    Q_PROPERTY(QColor maxMinValueColor READ maxMinValueColor WRITE setMaxMinValueColor)
public:
    using Iter = QCPGraphDataContainer::const_iterator;
    CCPGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

    bool showMaxMinValue() const { return m_showMaxMin; }
    void setShowMaxMinValue(bool on) { m_showMaxMin = on; }
    QColor maxMinValueColor() const { return m_maxMinColor; }
    void setMaxMinValueColor(const QColor& c) { m_maxMinColor = c; }

    bool coordsToPoint(double key, QPointF& point) const;
    // First point at or after the range's lower bound, first point at or
    // past its upper bound (else the last point); both inclusive.
    bool getVisibleDataBounds(Iter& lower, Iter& upper) const;
    bool getVisibleDataMinMax(Iter& lowest, Iter& highest) const;
    // Where the last draw put its marks (tests look at them).
    QRect lastMaxBox() const { return m_maxBox; }
    QRect lastMinBox() const { return m_minBox; }
    QLineF lastMaxLeader() const { return m_maxLeader; }

protected:
    void draw(QCPPainter* painter) override;
    void drawMaxMinValue(QCPPainter* painter, const QPointF& point, double value, bool isMaximum);

private:
    bool walkMinMax(Iter lower, Iter upper, Iter& lowest, Iter& highest) const;

    bool m_showMaxMin = false;
    QColor m_maxMinColor;
    QRect m_maxBox, m_minBox;
    QLineF m_maxLeader, m_minLeader;
};

class CCPBars : public QCPBars
{
    Q_OBJECT
public:
    CCPBars(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPBars(keyAxis, valueAxis) {}
};

class CCPOverlayRect : public QCPLayerable
{
    Q_OBJECT
    Q_PROPERTY(bool crossCurveVisible READ crossCurveVisible WRITE setCrossCurveVisible)
    Q_PROPERTY(bool lastValueVisible READ lastValueVisible WRITE setLastValueVisible)
    Q_PROPERTY(QColor lastValueColor READ lastValueColor WRITE setLastValueColor)
public:
    explicit CCPOverlayRect(QCPAxisRect* axisRect);
    ~CCPOverlayRect() override;

    bool crossCurveVisible() const { return m_crossVisible; }
    void setCrossCurveVisible(bool on) { m_crossVisible = on; }
    void setCrossCurveColor(const QColor& c) { m_crossColor = c; }
    void setCrossCurveTextBgColor(const QColor& c) { m_crossBg = c; }
    void setCrossCurveTextColor(const QColor& c) { m_crossText = c; }
    bool lastValueVisible() const { return m_lastVisible; }
    void setLastValueVisible(bool on) { m_lastVisible = on; }
    QColor lastValueColor() const { return m_lastColor; }
    void setLastValueColor(const QColor& c) { m_lastColor = c; }
    QColor lastValueTextBgColor() const { return m_lastBg; }
    void setLastValueTextBgColor(const QColor& c) { m_lastBg = c; }
    QColor lastValueTextColor() const { return m_lastText; }
    void setLastValueTextColor(const QColor& c) { m_lastText = c; }
    QPointF crossPos() const { return m_cross; }
    void setCrossPos(const QPointF& p) { m_cross = p; }
    QPointF lastValuePos() const { return m_last; }
    void setLastValuePos(const QPointF& p);
    void setCrossCurveRects(QCPAxisRect* top, QCPAxisRect* bottom);
    void reset();

    // What the last draw showed (tests look at it).
    QString lastTimeLabel() const { return m_drawnTime; }
    bool lastDrewVerticalLine() const { return m_drewVertical; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    void drawRightLabel(QCPPainter* painter, double y, const QColor& bg, const QColor& text);

    QCPAxisRect* m_rect;
    bool m_crossVisible = false;
    QColor m_crossColor{QStringLiteral("#758696")};
    QColor m_crossBg{QStringLiteral("#4c525e")};
    QColor m_crossText{QStringLiteral("#ffffff")};
    bool m_lastVisible = false;
    QColor m_lastColor{QStringLiteral("#758696")};
    QColor m_lastBg{QStringLiteral("#4c525e")};
    QColor m_lastText{QStringLiteral("#ffffff")};
    QPointF m_cross{0, 0};
    QPointF m_last{0, 0};
    QCPAxisRect* m_topRect;
    QCPAxisRect* m_bottomRect;
    QString m_drawnTime;
    bool m_drewVertical = false;
};

class CCPButton;

class CCPPlotTitle : public QCPTextElement
{
    Q_OBJECT
    Q_PROPERTY(int alignmentFlag READ alignmentFlag WRITE setAlignmentFlag)
    Q_PROPERTY(int titleType READ titleType WRITE setTitleType)
public:
    CCPPlotTitle(QCustomPlot* parentPlot, const QString& text);

    int alignmentFlag() const { return m_alignment; }
    void setAlignmentFlag(int flags);
    int titleType() const { return m_titleType; }
    void setTitleType(int type);
    void addButton(CCPButton* button) { m_buttons.append(button); }
    // Places the buttons at the right end (type 1); draw does it too.
    void placeButtons();

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QSize minimumOuterSizeHint() const override;
    QSize maximumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;
    void mousePressEvent(QMouseEvent* event, const QVariant& details) override;
    void mouseReleaseEvent(QMouseEvent* event, const QPointF& startPos) override;

private:
    QRect textBounds() const;

    int m_alignment = Qt::AlignCenter;
    int m_titleType = 0;
    QList<CCPButton*> m_buttons;
    CCPButton* m_pressed = nullptr;
};

class CCPButton : public QCPLayoutElement
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey)
public:
    explicit CCPButton(QCustomPlot* parentPlot);

    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    int status() const { return m_status; }
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap);
    void setScaled(bool scaled, Qt::AspectRatioMode aspect = Qt::KeepAspectRatio,
                   Qt::TransformationMode transform = Qt::SmoothTransformation);
    void setStatusPixmaps(const QMap<int, QPixmap>& pixmaps) { m_statusPixmaps = pixmaps; }
    void setPen(const QPen& pen) { m_pen = pen; }
    void setSelectedPen(const QPen& pen) { m_selectedPen = pen; }
    void updateCurrentPixmap();

    // Presses reach a button only through its title (one path, one click).
    void press(QMouseEvent* event);
    void release(QMouseEvent* event);
    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QSize minimumOuterSizeHint() const override { return m_pixmap.size(); }
    QSize maximumOuterSizeHint() const override { return m_pixmap.size(); }

signals:
    void buttonClicked(QString key);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    QString m_key;
    int m_status = 0;
    QPixmap m_pixmap;
    QPixmap m_scaledPixmap;
    bool m_scaled = false;
    bool m_scaledInvalid = true;
    Qt::AspectRatioMode m_aspect = Qt::KeepAspectRatio;
    Qt::TransformationMode m_transform = Qt::SmoothTransformation;
    QPen m_pen{Qt::NoPen};
    QPen m_selectedPen{Qt::NoPen};
    QMap<int, QPixmap> m_statusPixmaps;
};
