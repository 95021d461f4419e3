#pragma once
// A recording panel behind the column's creator hook: it holds a symbol, an
// account and the market-information flag (security type, board lot), can
// be told to refuse symbols, and records every call the column makes, so
// the column's tests see exactly what the column hands its panel.
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include "TradeColumnHooks.h"

class QLabel;
class QPushButton;

class RecordingSubTradeWidget : public CSubTradeWidgetBase
{
    Q_OBJECT
public:
    explicit RecordingSubTradeWidget(QWidget* parent = nullptr);
    ~RecordingSubTradeWidget() override;

    bool setSymbol(const QString& symbol) override;
    void setSymbolLineShown(bool shown) override;
    QString getCurSymbol() const override { return m_symbol; }
    QString getCurAccount() const override { return m_account; }
    void getViewParam(QJsonObject& params) const override;
    void setViewParam(const QJsonObject& params) override;
    void updateQuotation(const QuotationDisplayData& record) override;
    void onUpdatePositionList(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePosition(const UIShowStruct::STPositionInfo& position) override;
    void onNotify(const QVariant& notice) override;
    void onHotkeyTrigger(uint id) override;
    bool hasMarketInfo() const override { return m_hasMarketInfo; }
    int marketSecurityType() const override { return m_marketType; }
    double marketBoardLot() const override { return m_boardLot; }

    // What a test or the trading road sets.
    void setRefusedSymbols(const QSet<QString>& symbols) { m_refused = symbols; }
    // The symbol input announces this symbol from inside setSymbol (empty:
    // none), as a panel that corrects what it was given does.
    void setAnnounceInsideSetSymbol(const QString& symbol) { m_announce = symbol; }
    // The trading information of the symbol arrived.
    void setMarketInfo(int securityType, double boardLot);
    // The user picks an account: announced to the column.
    void chooseAccount(const QString& account);
    // A price stepped with the wheel: announced to the column.
    void stepPriceWithWheel();

    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    QList<QVariant> notices() const { return m_notices; }
    QList<uint> hotkeys() const { return m_hotkeys; }
    QList<QuotationDisplayData> quotations() const { return m_quotations; }
    bool symbolLineShown() const { return m_symbolLineShown; }
    QPushButton* reverseButton() const { return m_btnReverse; }
    QPushButton* closeAllButton() const { return m_btnCloseAll; }

    // Registers this fake as the column's panel creator.
    static void registerCreator();

private:
    QStringList m_calls;
    QList<QVariant> m_notices;
    QList<uint> m_hotkeys;
    QList<QuotationDisplayData> m_quotations;
    QSet<QString> m_refused;
    QString m_announce;
    QString m_symbol;
    QString m_account;
    bool m_symbolLineShown = true;
    bool m_symbolLock = false;
    bool m_accountLock = false;
    bool m_hasMarketInfo = false;
    int m_marketType = 0;
    double m_boardLot = 0;
    QLabel* m_labelSymbol = nullptr;
    QLabel* m_labelAccount = nullptr;
    QLabel* m_labelPrice = nullptr;
    QPushButton* m_btnReverse = nullptr;
    QPushButton* m_btnCloseAll = nullptr;
};
