#pragma once
// The one-click price ladder: one row per price of the order book, highest
// at the top, with the market depth and the user's working orders at each
// price. A click (or double click) on a depth cell asks to buy or sell at
// that row's price; on an order cell or header, to cancel orders.
#include <QFont>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include "LadderRowModel.h"
#include "QuoteRecords.h"
#include "STOrderData.h"
#include "SecurityInfo.h"
#include "SpreadTable.h"

class QModelIndex;
class QTableView;
class QTimer;
class CCommonToolTip;

struct LadderLevel
{
    double price = 0;
    int volume = 0;
    int orderCount = 0;
    int side = 0; // 1 bid, 2 ask
};

struct LadderOrderEntry
{
    double price = 0;
    int netQuantity = 0; // buys positive, sells negative
    QStringList orderNumbers;
};

class LevelQuoteViewC : public QWidget
{
    Q_OBJECT
public:
    explicit LevelQuoteViewC(QWidget* parent = nullptr);
    ~LevelQuoteViewC() override;

    void setDoubleClickTrade(bool on);
    void setKeepCenter(bool on);
    void setSpreadTable(const CSpreadTable& table);
    bool setSecurityInfo(const market_quote::SecurityInfo& info);
    bool updateLevelQuot(const market_quote::LevelQuot& levelQuot);
    bool updateOrders(const QList<UIShowStruct::STOrderData>& orders);
    bool clearData();
    void clearOrders();

    // Read access for the owner's checks and the tests.
    QTableView* tableView() const { return m_table; }
    LadderRowModel* model() const { return m_model; }
    CCommonToolTip* priceTip() const { return m_tip; }
    // The tip telling that a press sent nothing because its price moved
    // (null until the first such press).
    CCommonToolTip* movedTip() const { return m_movedTip; }
    // The rows stand still under a press until its click or double click
    // ends, at most the double-click time: a quote or order change meanwhile
    // shows after it.
    bool rowsHeld() const;
    const QMap<QString, LadderLevel>& levelMap() const { return m_levels; }
    const QMap<QString, LadderOrderEntry>& orderMap() const { return m_orders; }
    QMap<int, double> rowPrices() const;
    double bestAsk() const { return m_bestAsk; }
    int buyQuantity() const { return m_buyQuantity; }
    int sellQuantity() const { return m_sellQuantity; }
    bool keepCenter() const { return m_keepCenter; }
    // The row holding the price, -1 when none does.
    int rowOfPrice(double price) const;

signals:
    void PriceClickedSignal(int dir, double price, double quantity);
    void cancellOrderSingal(int dir, QStringList orderList, int cancelType);

public slots:
    void on_tableWidgetLevelQuot_doubleClicked(const QModelIndex& index);
    void onCancellAllOrder(int column);
    void onQuoteColorChange();
    void onClickLatestPriceTipSlot();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString priceKey(double price) const;
    QString displayText(double price) const;
    QString tipText(double lastPrice) const;
    bool computeDepth(const market_quote::LevelQuot& levelQuot);
    void refreshRows();
    void holdRows();
    void releaseRows();
    void tellPriceMoved(const QModelIndex& index);
    void placeTip(int y, int side);
    void scrollToBestAsk();
    void updatePriceTip();
    void setHeaderTexts(int buy, int sell);
    void retranslateHeaders();
    void fitColumns();

    QTableView* m_table = nullptr;
    LadderRowModel* m_model = nullptr;
    QMap<QString, LadderLevel> m_levels;
    QMap<QString, LadderOrderEntry> m_orders;
    int m_buyQuantity = 0;
    QStringList m_buyOrderNumbers;
    int m_sellQuantity = 0;
    QStringList m_sellOrderNumbers;
    double m_bestAsk = 0;
    double m_previousClose = 0;
    CSpreadTable m_spreadTable;
    market_quote::SecurityInfo m_securityInfo;
    bool m_hasSecurityInfo = false;
    bool m_keepCenter = false;
    bool m_doubleClickTrade = true;
    CCommonToolTip* m_tip = nullptr;
    bool m_bestAskSeen = false;
    int m_tipSide = 2;
    // The row and price under a press: a quote may move rows between press
    // and activation. A double click is two presses; the ladder can re-centre
    // between them, so both are kept and must agree.
    struct Press
    {
        bool valid = false;
        int row = -1;
        double price = 0;
    };
    Press m_press;       // the latest press
    Press m_firstPress;  // the one before it (the first of a double click)
    bool m_buttonDown = false;
    bool m_secondPressDown = false;  // the double click's second press, until its release
    // Rows held under a press: the hold (running while held), its number
    // (a release queued for an earlier press ends no later one) and whether
    // a change waits for its end.
    QTimer* m_rowsHold = nullptr;
    int m_holdNumber = 0;
    bool m_rowsPending = false;
    CCommonToolTip* m_movedTip = nullptr;
    QTimer* m_movedTipTimer = nullptr;
    LadderCellDelegate* m_delegate = nullptr;
    // Columns 1 to 3 fit their contents: the width each header title asks
    // for, measured again when the title, font or style changes.
    QFont m_titleFont;
    QString m_measuredTitles[3];
    int m_titleWidths[3] = {0, 0, 0};
};
