/*
 * Describes a workspace view that receives trade data, positions and account lists through three
 * callback interfaces and hands them to an algo input. The constructor sets up only the key and
 * the timer; init() creates the input and the title, so input() and titleView() return null before
 * it. m_symbol and m_account decide which incoming records are taken.
 */
#pragma once
// The Algo view of the workspace (ViewType 16, "Algo Order"): the algo
// input fed with trade data and the position of its account while shown,
// linked with its colour group, its presses sent through the order gate
// (both requests of a BBO checked before the first goes out).
#include <QJsonObject>
#include <QMap>
#include <QTimer>

#include "MarketRecords.h"
#include "MiniCustomView.h"
#include "UIAccountDataManage.h"
#include "UIPositionDataManage.h"
#include "UiMarketCallbacks.h"

class CAlgoTradeView;
class ToolTittleView;

class CMiniAlgoTradeView : public MiniCustomView,
                           public UiTradeDataCallback,
                           public IPositionDataObserver,
                           public IAccountListObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 16;

    explicit CMiniAlgoTradeView(QWidget* parent = nullptr);
    ~CMiniAlgoTradeView() override;

    bool init();

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override { return m_account; }

    void updateTradeData(QString key, const market_quote::TradeDataItem& item) override;
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;
    void onUpdateAccountList(const QStringList& accounts) override;

    CAlgoTradeView* input() const { return m_input; }
    ToolTittleView* titleView() const { return m_title; }
    QString symbol() const { return m_symbol; }
    QString tradeDataKey() const { return m_key; }
    bool isPolling() const { return m_timer.isActive(); }

public slots:
    void onAccountChange(const QString& account);
    void onSymbolChange(const QString& symbol);
    void onAddOrderSlot(QVariant requests);
    void onUpdateSecurityInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startTradeDataQuery();
    // takeSymbol records a symbol the input already has, while applySymbol writes it into the
    // input first.
    void takeSymbol(const QString& symbol);
    void applySymbol(const QString& symbol);
    void takeAccount(const QString& account);
    void subscribePositions();
    double positionOfSymbol() const;
    void resetInputs();

    CAlgoTradeView* m_input = nullptr;
    ToolTittleView* m_title = nullptr;
    QString m_symbol;
    QString m_key;
    QString m_account;
    QTimer m_timer;
    // Cleared with a new symbol; the first matching record sets it.
    bool m_tradeDataReceived = false;
    // Net quantities of m_account by position symbol, emptied when the account changes.
    QMap<QString, double> m_positions;
    QString m_savedAccount;
    bool m_symbolChosenHere = false;
    // Set by init(); tells the destructor to remove the account list observer.
    bool m_observing = false;
    // True only while applySymbol writes to the input, when onSymbolChange must not answer.
    bool m_applyingSymbol = false;
};
