#pragma once
// The One Click view of the workspace (ViewType 10): the ladder input fed
// with the trade data, level quotes, positions and working orders of its
// futures contract and account while shown, linked with the view's colour
// group, its requests handed to the order gate.
#include <QJsonObject>
#include <QMap>
#include <QTimer>

#include "MiniCustomView.h"
#include "PositionDisplayRecords.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"
#include "UIPositionDataManage.h"
#include "UiMarketCallbacks.h"

class COneClickTradeInputView;
class ToolTittleView;
class UiMarketDataManage;

class miniOneCliceTradeView : public MiniCustomView,
                              public UiTradeDataCallback,
                              public UiQuotationDataCallBack,
                              public IPositionDataObserver,
                              public IAccountListObserver,
                              public IThatDayOrderDataObserver,
                              public UiOrderDataCallback
{
    Q_OBJECT
public:
    static constexpr int kViewType = 10;

    // The bridges the view talks to; a null field takes the process-wide
    // manager (tests put in the order bridge of their order centre).
    struct Bridges
    {
        UiMarketDataManage* market = nullptr;
        CUIOrderDataManage* orders = nullptr;
        CUIPositionDataManage* positions = nullptr;
        CUIAccountDataManage* accounts = nullptr;
    };
    static void setBridges(const Bridges& bridges);

    explicit miniOneCliceTradeView(QWidget* parent = nullptr);
    ~miniOneCliceTradeView() override;

    bool init();

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override { return m_account; }

    void updateTradeData(QString key, const market_quote::TradeDataItem& item) override;
    void updateLevelQuot(market_quote::LevelQuot quote) override;
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;
    void onUpdateAccountList(const QStringList& accounts) override;
    void onDistributionOrderData(const QList<UIShowStruct::STOrderData>&) override {}
    void onDistributionTransData(const QList<UIShowStruct::STOrderData>&) override {}
    void onPushOrderData(const UIShowStruct::STOrderData& order) override;
    void onPushTransData(const UIShowStruct::STOrderData&) override {}
    void onOrderDataByCache(const QString&, int, const UIShowStruct::STOrderData&) override {}
    void onOrderListByCache(const QString& viewId, int type, const QList<UIShowStruct::STOrderData>& orders) override;
    void onOrderDataByCacheEmpty(const QString& viewId, int type) override;

    COneClickTradeInputView* input() const { return m_input; }
    ToolTittleView* titleView() const { return m_title; }
    QString viewKey() const { return m_key; }
    QString symbol() const { return m_symbol; }
    bool securityReady() const { return m_securityReady; }
    bool isPollingSecurity() const { return m_securityTimer.isActive(); }
    bool isPollingQuotes() const { return m_baseQuoteTimer.isActive(); }
    bool orderQueryPending() const { return m_queriesInFlight > 0; }

public slots:
    void onUpdateTitleInfo(const QString& title);
    void onSymbolChange(const QString& symbol);
    void onAccountChange(const QString& account);
    void onAddOrderSlot(QVariant request);
    void onCancelOrderSlot(QVariant request);
    void OnUpdateBaseQuot();
    void onUpdateSecurityInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    UiMarketDataManage* market() const;
    CUIOrderDataManage* orders() const;
    CUIPositionDataManage* positions() const;
    CUIAccountDataManage* accounts() const;

    void startSecurityPolling();
    void startBaseQuoteTimer();
    void queryOrders();
    void subscribeAccount();
    void takeSymbol(const QString& symbol);
    void takeAccount(const QString& account);
    QString realContract() const;

    COneClickTradeInputView* m_input = nullptr;
    ToolTittleView* m_title = nullptr;
    QString m_account;
    QString m_symbol;
    QString m_savedAccount;
    QMap<QString, UIShowStruct::STPositionInfo> m_positions;
    QString m_key;
    QTimer m_baseQuoteTimer;
    QTimer m_securityTimer;
    bool m_securityReady = false;
    int m_securityType = 0;
    bool m_recordHistory = false;
    bool m_observingAccounts = false;
    bool m_shownOnce = false;
    // Order-cache questions of this view still unanswered (answers come in
    // order), the account the latest one asked about, and whether a pushed
    // order change came while one was out.
    int m_queriesInFlight = 0;
    QString m_queryAccount;
    bool m_requery = false;
};
