/*
 * Declares a plot widget that is also its own quotation callback, so it hands itself to the tick
 * source and gets rows back through the update overrides. Live and history rows are kept in two
 * separate stores, and one merger is built over both. Price and volume have separate x axes, so
 * each has its own range slot and a flag tells the private range handlers which axis moved. Title,
 * follow and drag state live in the view beside the timers and plot items.
 */
#pragma once
// The tick chart: every trade of one symbol as a price-line point and a
// volume bar, history ticks left of key 0 and live ticks from 0 on, on a
// time axis labelled by minute (mode 1) or first/last second (mode 2).
// Includes qcustomplot.h: include only from the chart library's .cpp files.
#include <QTimer>
#include <functional>
#include <memory>

#include "BaseConfig.h"
#include "SpreadTable.h"
#include "TickPlot.h"
#include "TickStore.h"
#include "UiMarketCallbacks.h"

// The QObject-derived base has to stay first in this list, because moc requires that order under
// multiple inheritance.
class TickChartView : public CCustomPlot, public UiQuotationDataCallBack
{
    Q_OBJECT
public:
    // Where the chart asks for ticks (kind 1 real time, 0 history) and drops
    // its callback; tests and benchmarks put their own source here.
    struct TickSource
    {
        // cb is a raw pointer to the view and carries no ownership, so a source must not call it
        // once the view is destroyed. Calling an unset std::function throws
        // std::bad_function_call, so a replacement source should fill in both members.
        std::function<void(const QString& viewId, const QString& symbol, int kind, UiQuotationDataCallBack* cb)> query;
        // Gets only the view id, not the callback pointer, so the id must be the same one that was
        // given to query.
        std::function<void(const QString& viewId)> remove;
    };
    // Static, so one call changes the source for the whole class rather than for a single view.
    static void setTickSource(const TickSource& source);

    explicit TickChartView(QWidget* parent = nullptr);
    ~TickChartView() override;

    QString viewId() const { return m_viewIdText; }
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void resetChart();
    void loadSymbol();
    void startQueries();
    bool initSymbolInfo();
    void queryHistoryTick();
    void updatePriceYRange();
    void updateVolumeYRange();

    void setViewMod(int mode);
    int getViewMod() const { return m_viewMod; }
    void toggleViewMod();
    void setDefaultRanges(int width);
    void keepLatestInView();
    void setLastValueColors(const QColor& color);
    void updateTitleText();

    // The callback's answers.
    void updateHisTickData(const QList<Quotation::TradeTickerItem>& rows) override;
    void updateRealTradeTick(const QList<Quotation::TradeTickerItem>& rows) override;
    void onQuoteSourceChanged() override;

    // Read access for the mini view and tests.
    const ST_Tick_Info& realTimeTicks() const { return m_realTime; }
    // Returns the live store by reference, not a snapshot; copy it if the values must outlast the
    // next update.
    const ST_Tick_Info& historyTicks() const { return m_history; }
    QString realTimeStr() const { return m_merger.boundaryText(); }
    bool followLatest() const { return m_followLatest; }
    int dragState() const { return m_dragState; }
    bool symbolReady() const { return m_symbolReady; }
    QColor backgroundColor() const { return m_backgroundColor; }
    CCPGraph* priceGraph() const { return m_priceGraph; }
    CCPBars* upBars() const { return m_upBars; }
    CCPBars* downBars() const { return m_downBars; }
    CCPAxisRect* volumeRect() const { return m_volumeRect; }
    CCPAxis* volumeBottomAxis() const { return m_volumeBottom; }
    CCPAxis* volumeLeftAxis() const { return m_volumeLeft; }
    CCPOverlayRect* priceOverlay() const { return m_priceOverlay; }
    CCPOverlayRect* volumeOverlay() const { return m_volumeOverlay; }
    CCPPlotTitle* plotTitle() const { return m_title; }
    CCPButton* backButton() const { return m_backButton; }
    // The timers are members held by value: these pointers die with the view and must never be
    // deleted.
    QTimer* tickTimer() { return &m_tickTimer; }
    QTimer* historyTimer() { return &m_historyTimer; }
    QTimer* initTimer() { return &m_initTimer; }

signals:
    // Has the same parameter list as onUpdateTickToPlot; change both together or a connection
    // between them no longer matches.
    void sigUpdateTickToPlot(int tickType, qint64 oldSeq, int newCount);

public slots:
    void onInitTimerSlot();
    void onUpdateTickSlot();
    void onUpdateHistoryTickSlot();
    void onUpdateTickToPlot(int tickType, qint64 oldSeq, int newCount);
    void onXAxisRangeChanged(const QCPRange& newRange, const QCPRange& oldRange);
    void onVolXAxisRangeChanged(const QCPRange& newRange, const QCPRange& oldRange);
    void onDataRangeRequest();
    void onBackToLastestSlot(const QString& key);
    void onColorChangeSlot();
    void onThemeChanged();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initPlot();
    void connectXRanges(bool on);
    void clampXRange(const QCPRange& newRange, bool fromPriceAxis);
    void onXRangeChanged(const QCPRange& newRange, bool fromPriceAxis);
    // firstKey is signed because history keys lie below 0 while live keys start at 0.
    void plotRows(const QVector<Quotation::TradeTickerItem>& rows, ST_Tick_Info& store, qint64 firstKey);
    void initPriceFormat(const QString& priceText, double price);
    double parsePrice(const QString& text) const;
    void dealHistoryOrRealTimeVolYRange(qint64 lower, qint64 upper, const ST_Tick_Info& store);
    // Takes no store because a range can cross key 0: -5 to 3 touches both history and live ticks,
    // while -20 to -5 needs history alone.
    void dealHistoryAndRealTimeVolYRange(qint64 lower, qint64 upper);
    // Returns a pointer, so test for null before use: a new view has no rows yet.
    const Quotation::TradeTickerItem* newestRow() const;
    void showTickInTitle(const Quotation::TradeTickerItem& row);
    void showCurrentTickInTitle(const ST_Tick_Info& store);
    void replotHint();
    void applyRiseFallColors();
    bool fraction() const;
    QString logPrefix() const;
    void query(int kind);

    QString m_viewIdText;
    QString m_symbol;
    // Built with 0 here and 1 for history, the reverse of the kind numbers passed to
    // TickSource::query, so don't swap one for the other.
    ST_Tick_Info m_realTime{0};
    ST_Tick_Info m_history{1};
    // Must stay declared below both stores: members are initialised in declaration order and
    // destroyed in reverse.
    TickMerger m_merger{m_realTime, m_history};
    std::unique_ptr<market_quote::SecurityInfo> m_securityInfo;
    std::unique_ptr<CSpreadTable> m_spreadTable;
    bool m_symbolReady = false;
    int m_initCount = 0;
    bool m_waitingHistory = true;
    bool m_priceFormatReady = false;
    // Zero until a price format is set, so dividing by it before then gives no usable number.
    double m_priceUnit = 0;
    double m_priceMinSpan = 0;
    QTimer m_initTimer;
    QTimer m_tickTimer;
    QTimer m_historyTimer;

    // The plot item pointers from here on start null, and their getters return them unchecked.
    CCPPlotTitle* m_title = nullptr;
    CCPButton* m_backButton = nullptr;
    CCPGraph* m_priceGraph = nullptr;
    CCPOverlayRect* m_priceOverlay = nullptr;
    CCPAxisRect* m_volumeRect = nullptr;
    CCPOverlayRect* m_volumeOverlay = nullptr;
    CCPBars* m_downBars = nullptr;
    CCPBars* m_upBars = nullptr;
    CCPAxis* m_volumeLeft = nullptr;
    CCPAxis* m_volumeRight = nullptr;
    CCPAxis* m_volumeBottom = nullptr;
    QColor m_backgroundColor;
    int m_viewMod = 1;
    int m_dragState = 0;
    bool m_followLatest = true;
    bool m_cursorInPlot = false;
    QString m_titleTime, m_titlePrice, m_titleVolume;
    // Keeping the handles lets exactly these connections be dropped, leaving other listeners on
    // the axes connected.
    QMetaObject::Connection m_xConn, m_volXConn;
};
