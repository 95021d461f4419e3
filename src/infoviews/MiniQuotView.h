#pragma once
// The quote view of the workspace (ViewType 1): one symbol's quotation in one
// of five quote panels ("A", "B", "C", "F", "L") under a symbol title bar.
// The title bar's mode button cycles the panels; the view follows its link
// group's symbol unless locked, sends the user's symbol and every clicked
// price to the group, opens the contract dialog for futures and options, and
// polls every 250 ms while shown.
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "ContractinDiglog.h"
#include "MiniCustomView.h"
#include "MiniViewHotkeys.h"
#include "QuoteDisplayRecords.h"
#include "UiMarketCallbacks.h"

class QuotViewBase;
class SymbolTittleView;
class UiMarketDataManage;

class miniQuotView : public MiniCustomView,
                     public UiQuotationDataCallBack,
                     public UiTradeTickerCallBack,
                     public CHotkeyTargetProvider
{
    Q_OBJECT
public:
    static constexpr int kViewType = 1;

    // manager: the market bridge (the process's when null).
    explicit miniQuotView(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~miniQuotView() override;

    // Builds the panel of the mode letter and the title bar; false when the
    // letter names no panel (the view then shows the title bar alone).
    bool init(const QString& mode);
    void switchMode(const QString& mode);
    void _setSymbol(const QString& symbol);

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;

    void updateQuotationData(const QuotationDisplayData& record) override;
    void updateTradeTicker(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows) override;
    // The open history dialog of the panel's ticker, or null.
    CTickDetailedDialogBase* getHotkeyTarget() override;

    QString symbol() const { return m_symbol; }
    QString dataKey() const { return m_dataKey; }
    QuotViewBase* panel() const { return m_panel; }
    QWidget* panelWidget() const { return m_panelWidget; }
    SymbolTittleView* titleView() const { return m_title; }
    CContractinDiglog* contractDialog() const { return m_contractDialog; }
    const QuotationDisplayData& lastQuote() const { return m_lastQuote; }
    bool pollTimerActive() const { return m_timer.isActive(); }

public slots:
    void onUpdateSymbol(const QString& symbol);
    void onChangeMod(QString);
    void onUpdateQuotationData();
    void onPriceClicked(QVariant value);
    void onContractInfoClickedSlot();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createPanel(const QString& mode);

    UiMarketDataManage* m_manager = nullptr;
    QString m_symbol;
    QuotViewBase* m_panel = nullptr;
    QPointer<QWidget> m_panelWidget;
    QPointer<CContractinDiglog> m_contractDialog;
    SymbolTittleView* m_title = nullptr;
    QuotationDisplayData m_lastQuote;
    QString m_dataKey;
    bool m_userChange = false;
    bool m_firstQuote = false;
    QTimer m_timer;
    QString m_requestedMode;
};
