#pragma once
// The one-click ladder input: account, symbol and quantity lines above a
// price ladder. A click on a depth cell sends a limit order at the price the
// ladder recorded for the pressed row; a click on an own-order cell or
// header cancels those orders. Requests leave as signals; the owning view
// hands them to the order gate and pushes the data in.
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "MarketRecords.h"
#include "OrderPressGate.h"
#include "STOrderData.h"
#include "TradeBaseWidget.h"

class AccountLineView;
class CCheckBox;
class LevelQuoteViewC;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class SymbolLineView;
class SymbolQuantityLineView;
namespace KyMsgNotification {
class IUiMsgNotification;
}
namespace UIShowStruct {
struct STPositionInfo;
}

class COneClickTradeInputView : public TradeBaseWidget
{
    Q_OBJECT
public:
    explicit COneClickTradeInputView(QWidget* parent = nullptr);
    ~COneClickTradeInputView() override;

    bool setSymbol(const QString& symbol);
    bool setAccount(const QString& account);
    void setAccountList(const QStringList& accounts);
    QString getAccount() const;
    QString getSymbol() const { return m_symbol; }
    // Applies the security information of the current symbol once.
    bool applyTradeData(const market_quote::TradeDataItem& item);
    bool isMarketInfoReady() const { return m_marketInfoReady; }
    void updatePosition(const UIShowStruct::STPositionInfo& position);
    void setLevelQuot(const market_quote::LevelQuot& quote);
    void setOrderList(const QList<UIShowStruct::STOrderData>& orders);
    void setSymbolName(const QString& name);
    void setNotifier(KyMsgNotification::IUiMsgNotification* notifier);
    void clearQuantity();
    void setKeepCenter(bool on);
    bool isKeepCenter() const;
    void setDoubleClick(bool on);
    bool isDoubleClick() const;
    void setSymbolLock(bool locked);
    bool isSymbolLocked() const;
    void setAccountLock(bool locked);
    bool isAccountLocked() const;
    void retranslate();
    // True while a click's or a cancel's questions are open.
    bool questionOpen() const { return m_press.busy(); }
    bool isCompact() const;

    // Parts the view, tests and grabs reach.
    LevelQuoteViewC* ladder() const { return m_ladder; }
    AccountLineView* accountLine() const { return m_widgetAccount; }
    SymbolLineView* symbolLine() const { return m_widgetSymbol; }
    SymbolQuantityLineView* quantityLine() const { return m_widgetQuantity; }
    QCheckBox* t1Box() const { return m_tCheckBox; }
    QCheckBox* keepCenterBox() const { return m_keepCenterCheckBox; }
    QCheckBox* doubleClickBox() const { return m_doubleClickCheckBox; }
    QLabel* positionValueLabel() const { return m_positionValLabel; }
    QLabel* pnlValueLabel() const { return m_pnlValLabel; }
    QWidget* infoPanel() const { return m_infowidget; }

signals:
    void updateTitleInfo(const QString& title);
    void symbolChangeSignal(const QString& symbol);
    void accountChangeSignal(const QString& account);
    void addOrderSignal(QVariant request);
    void cancelOrderSignal(QVariant request);

public slots:
    void on_oneClick_addOrder(int direction, double price, double ignored);
    void on_oneClick_cancelOrder(int direction, const QStringList& orderNumbers, int kind);
    void accountChangeSlot(const QString& account);
    void symbolChangeSlot(const QString& symbol);
    void onTCheckBoxClicked(bool checked);
    void onCenterCheckBoxClicked();
    void onDoubleClickCheckBoxClicked();
    void onChangeMod(const QString& ignored = QString());
    void doJobSlot(QWidget* widget) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Held for one click's or cancel's checks and questions; null (nothing
    // to do) when the gate ignores it or the trade server is down (told).
    OrderPressGate::Press startRequest(const char* what);
    void buildForm();
    void resetValues();
    // The time rule of the T+1 box for an eligible contract.
    void updateT1CheckBox();
    bool t1Visible() const;
    void showError(const QString& text);
    void tip(const QString& text);
    bool stillCurrent(const QString& symbol, const QString& account, const char* step) const;

    QString m_symbol;
    QString m_exchange;
    bool m_marketInfoReady = false;
    market_quote::TradeDataItem m_tradeData;
    KyMsgNotification::IUiMsgNotification* m_notifier = nullptr;
    OrderPressGate m_press{"COneClickTradeInputView"};
    bool m_applying = false;

    QWidget* m_infowidget = nullptr;
    AccountLineView* m_widgetAccount = nullptr;
    SymbolLineView* m_widgetSymbol = nullptr;
    SymbolQuantityLineView* m_widgetQuantity = nullptr;
    QCheckBox* m_tCheckBox = nullptr;
    QCheckBox* m_keepCenterCheckBox = nullptr;
    QCheckBox* m_doubleClickCheckBox = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_positionValLabel = nullptr;
    QLabel* m_pnlLabel = nullptr;
    QLabel* m_pnlValLabel = nullptr;
    QVBoxLayout* m_verticalLayoutLevel = nullptr;
    LevelQuoteViewC* m_ladder = nullptr;
};
