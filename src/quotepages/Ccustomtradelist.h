#pragma once
// The right-hand column of the quote page: for one symbol the header with
// the daily statistics, the ticker, the order book (1, 5 or 10 levels), the
// Hong Kong broker queues and, at the bottom, the embedded order panel
// (premium right) or the contract table. It polls quotation and ticker
// every 200 ms while shown.
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "BaseConfig.h"
#include "TickDetailedDialogHook.h"
#include "UIPositionDataManage.h"
#include "UiMarketCallbacks.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class BrokerViewA;
class BrokerViewB;
class CContractInfo;
class CStatisticsViewBase;
class CSubTradeWidgetBase;
class LevelQuoteViewA;
class LevelQuoteViewD;
class UiMarketDataManage;

class Ccustomtradelist : public QWidget,
                         public UiQuotationDataCallBack,
                         public UiTradeTickerCallBack,
                         public IPositionDataObserver
{
    Q_OBJECT
public:
    // The bridges are the process-wide ones unless given (tests).
    explicit Ccustomtradelist(QWidget* parent = nullptr, UiMarketDataManage* market = nullptr,
                              CUIPositionDataManage* positions = nullptr);
    ~Ccustomtradelist() override;

    void getViewParam(QJsonObject& params) const;
    void setViewParam(const QJsonObject& params);

    // The level count every column shows (1, 5 or 10), shared by the
    // process; 5 at start.
    static int gearCount();
    static void resetGearCount();

    static const char* viewId() { return "RightQuoteOffer"; }

    // UiQuotationDataCallBack
    void updateQuotationData(const QuotationDisplayData& record) override;
    void onQuoteSourceChanged() override;
    // UiTradeTickerCallBack
    void updateTradeTicker(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows) override;
    // IPositionDataObserver
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;

    // The parts, for the page container and the tests.
    QString symbol() const { return m_symbol; }
    QString account() const { return m_account; }
    CStatisticsViewBase* statisticsView() const { return m_statisticsView; }
    CSubTradeWidgetBase* subTradeWidget() const { return m_subTrade; }
    CContractInfo* contractInfo() const { return m_contractInfo; }
    LevelQuoteViewA* levelView() const { return m_levelView; }
    LevelQuoteViewD* tickerView() const { return m_tickerView; }
    BrokerViewA* brokerViewA() const { return m_brokerA; }
    BrokerViewB* brokerViewB() const { return m_brokerB; }
    QFrame* separator() const { return m_separator; }
    QWidget* brokerWidget() const { return m_brockerWidget; }
    QWidget* levelArea() const { return m_widgetLevel; }
    QWidget* levelWidget() const { return m_levewidget; }
    QPushButton* moreButton() const { return m_MoreButton; }
    QPushButton* detailsButton() const { return m_detailsBtn; }
    QPushButton* changeButton() const { return m_changeBtn; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    CTickDetailedDialogBase* historyDialog() const { return m_hisTickDialog; }
    const QTimer& refreshTimer() const { return m_timer; }

public slots:
    void setSymbol(QString symbol);
    void onAccountChangeSlot(QString account);
    void onUpdateQuotationData();
    void on_themeChanged(BaseConfig::ThemesType themesType);
    void onMoreButtonClicked();
    void OnBtnFiveGearClicked();
    void OnBtnTenGearClicked();
    void OnBtnOneGearClicked();
    void colseHisTickDialogSlot();
    void onDetailBtnClicked();
    void onChangeButtonClicked();
    void onPriceClicked(QVariant msg);
    void slotWheelChangePrice();
    void onHotkeyTrigger(uint id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Scrolls the column just far enough that the order panel's last row
    // (its send buttons) shows whole: a send button is always in view.
    void keepOrderPanelBottomInView();
    void setupUi();
    void retranslateUi();
    void applyObjectNames();
    void clearAll();
    void applyGear(int gear);
    void subscribePositions();

    UiMarketDataManage* m_market = nullptr;
    CUIPositionDataManage* m_positions = nullptr;

    // Form.
    QVBoxLayout* verticalLayout_11 = nullptr;
    CStatisticsViewBase* m_statisticsView = nullptr;
    QWidget* m_headerPlaceholder = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QLabel* m_tickerLabel = nullptr;
    QPushButton* m_detailsBtn = nullptr;
    QWidget* m_tickerTableView = nullptr;
    QWidget* m_levewidget = nullptr;
    QLabel* m_labelLevelQuotBuy = nullptr;
    QLabel* m_labelLevelQuotSell = nullptr;
    QPushButton* m_MoreButton = nullptr;
    QWidget* m_widgetLevel = nullptr;
    QVBoxLayout* verticalLayout_9 = nullptr;
    QWidget* m_brockerWidget = nullptr;
    QLabel* m_labelBrokerBuy = nullptr;
    QLabel* m_labelBrokerSell = nullptr;
    QPushButton* m_changeBtn = nullptr;
    QVBoxLayout* m_verticalLayoutBroker = nullptr;
    QVBoxLayout* m_verticalLayoutSubTrade = nullptr;
    QList<QFrame*> m_formLines;

    // Parts.
    CContractInfo* m_contractInfo = nullptr;
    LevelQuoteViewA* m_levelView = nullptr;
    LevelQuoteViewD* m_tickerView = nullptr;
    BrokerViewB* m_brokerB = nullptr;
    BrokerViewA* m_brokerA = nullptr;
    QFrame* m_separator = nullptr;
    CSubTradeWidgetBase* m_subTrade = nullptr;
    QPointer<CTickDetailedDialogBase> m_hisTickDialog;

    QTimer m_timer;
    QString m_symbol;
    QString m_account;
    bool m_brokerToggle = false;
    bool m_wheelFlag = false;
    // Set while setSymbol runs: the order panel may announce a symbol from
    // inside its own setSymbol, which would otherwise recurse without end.
    bool m_settingSymbol = false;
};
