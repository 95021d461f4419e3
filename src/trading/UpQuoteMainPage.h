#pragma once
// The body of the Chart Trade view: the chart with its position tool and
// marks on the left, the chart-trade order column on the right (always
// 270 px wide), and the quick buy/sell window floating over the chart. The
// page holds no trading data and sends nothing itself: it keeps the three
// on one account and symbol, carries the tool's entry, stop and target
// prices between chart and column, and turns the chart's side into the
// title tip.
//
// The quick window is a child of the chart: it stays inside the chart,
// stacks with its view (no other view lies under it) and goes with the page.
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "BuySellWidget.h"
#include "MarketRecords.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"
#include "UIShowRecords.h"

class CDrawTradingTradeWdgt;
class CSessionManagement;
class CandlestickChartWidget;
class QPushButton;
class QVBoxLayout;
struct SymbolPriceMsg;

class CUpQuoteMainPage : public QWidget
{
    Q_OBJECT
public:
    // Where the quick window goes on a resize, from the chart's corner.
    static constexpr int kQuickOffsetX = 40;
    static constexpr int kQuickOffsetY = 65;
    static constexpr int kPanelWidth = 270;

    // parent: the owning view; the chart bounds the quick window's drags.
    // sessions: the owner of the chart bridge (the
    // process-wide one when null).
    explicit CUpQuoteMainPage(QWidget* parent, CSessionManagement* sessions = nullptr);
    ~CUpQuoteMainPage() override;

    QString getCurAccount() const;
    bool isAccountLock() const;
    // Account to column, quick window and chart; the chart's marks and line
    // are cleared (also for the account already shown).
    void setAccount(const QString& account);
    // Symbol to chart, column and quick window; emits nothing.
    void setSymbol(const QString& symbol);
    void setAccountLock(bool locked);
    void setSymbolLock(bool locked);
    // A price clicked in a linked view; whether the column took it.
    bool setSymbolPrice(const SymbolPriceMsg& msg);
    void onHotkeyTrigger(int type);
    void updatePositionItemData(const UIShowStruct::STPositionInfo& position);
    void updateTradeData(const market_quote::TradeDataItem& data);
    void setOrderDataList(const QList<UIShowStruct::STOrderData>& orders);
    void updateOrderData(const UIShowStruct::STOrderData& order);
    void setTradeLimit(const UIShowStruct::STPushAccountInfo& account);
    // The tip again in the current language.
    void refreshTranslation();
    // "chartConf", "symbol", "expiryDate", then "isAccountLock",
    // "isSymbolLock", "account".
    void getViewParam(QJsonObject& json) const;
    // A stored contract whose expiry lies before today (rules clock) rolls
    // to its product's main contract, when the security store knows it.
    void setViewParam(const QJsonObject& json);
    void showBuySellWidget();
    void hideBuySellWidget();
    void setDialogParent(QWidget* parent);

    int tradingSide() const { return m_side; }
    CandlestickChartWidget* chart() const { return m_chart; }
    CDrawTradingTradeWdgt* panel() const { return m_panel; }
    CBuySellWidget* buySellWidget() const { return m_buySell; }
    // Where a resize puts the quick window (global).
    QPoint quickWindowPoint() const;
    // The owning view moved by `delta` (a drag, a template's layout): the
    // quick window goes along, and back home when it would leave the chart.
    void ownerMoved(const QPoint& delta);

signals:
    void accountChangedSignal(const QString& account);
    void symbolChangedSignal(const QString& symbol);
    void lockStatusChangedSignal(bool locked);
    void accountLockChangedSignal(bool locked);
    void showTradeDialogSignal();
    void updateTipLabelText(const QString& text);

public slots:
    void symbolChangedSlot(const QString& symbol);
    void onThemesChanged();
    void updateLongShortDirect(int isBuy);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onPanelAccountChanged(const QString& account);

private:
    void setupUi();
    // The quick window and the chart follow the column's account; the
    // chart's marks are cleared.
    void followAccount(const QString& account);

    CandlestickChartWidget* m_chart = nullptr;
    CDrawTradingTradeWdgt* m_panel = nullptr;
    QPointer<CBuySellWidget> m_buySell;
    int m_side = -1;
    QVBoxLayout* m_vltChart = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QWidget* m_border = nullptr;
    QPushButton* m_hideButton = nullptr;
};
