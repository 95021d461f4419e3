#pragma once
// A recording fake of the column's order panel: it implements the panel's
// base as the column sees it, records every call and lets a test play the
// panel's side (refused symbols, a symbol announced from inside setSymbol,
// the trading information, an account picked, a price stepped). It keeps no
// rules of its own, so the column's tests show what the column passes.
#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include "TradeColumnHooks.h"

namespace columntest {

class RecordingSubTrade : public CSubTradeWidgetBase
{
public:
    explicit RecordingSubTrade(QWidget* parent = nullptr) : CSubTradeWidgetBase(parent)
    {
        // Labels and buttons of about a panel's size, so the column's layout
        // and grabs look as they will.
        setObjectName(QStringLiteral("CSubTradeWidget"));
        setAttribute(Qt::WA_StyledBackground, true);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(8, 8, 8, 8);
        m_labelSymbol = new QLabel(this);
        m_labelAccount = new QLabel(this);
        m_labelPrice = new QLabel(this);
        for (QLabel* label : {m_labelSymbol, m_labelAccount, m_labelPrice})
            label->setTextFormat(Qt::PlainText);
        auto* buy = new QPushButton(QStringLiteral("Buy"), this);
        buy->setObjectName(QStringLiteral("btnBuy"));
        auto* sell = new QPushButton(QStringLiteral("Sell"), this);
        sell->setObjectName(QStringLiteral("btnSell"));
        m_btnReverse = new QPushButton(QStringLiteral("Reverse"), this);
        m_btnCloseAll = new QPushButton(QStringLiteral("Close All"), this);
        for (QPushButton* b : {buy, sell, m_btnReverse, m_btnCloseAll})
            b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(m_labelSymbol, 0, 0, 1, 2);
        grid->addWidget(m_labelAccount, 1, 0, 1, 2);
        grid->addWidget(m_labelPrice, 2, 0, 1, 2);
        grid->addWidget(buy, 3, 0);
        grid->addWidget(sell, 3, 1);
        grid->addWidget(m_btnReverse, 4, 0);
        grid->addWidget(m_btnCloseAll, 4, 1);
        grid->setRowStretch(5, 1);
    }

    static void registerCreator()
    {
        setSubTradeWidgetCreator([](QWidget* parent) -> CSubTradeWidgetBase* { return new RecordingSubTrade(parent); });
    }

    bool setSymbol(const QString& symbol) override
    {
        m_calls << QStringLiteral("setSymbol ") + symbol;
        if (m_refused.contains(symbol))
            return false;
        m_symbol = symbol;
        m_hasMarketInfo = false;
        m_labelSymbol->setText(symbol);
        if (!m_announce.isEmpty())
            emit symbolChangeSignal(m_announce);
        return true;
    }
    void setSymbolLineShown(bool shown) override
    {
        m_calls << QStringLiteral("setSymbolLineShown %1").arg(shown ? 1 : 0);
        m_symbolLineShown = shown;
        if (!shown)
            m_symbolLock = false;
    }
    QString getCurSymbol() const override { return m_symbol; }
    QString getCurAccount() const override { return m_account; }
    void getViewParam(QJsonObject& params) const override
    {
        params.insert(QStringLiteral("AccountLock"), m_accountLock);
        params.insert(QStringLiteral("SymbolLock"), m_symbolLock);
    }
    void setViewParam(const QJsonObject& params) override
    {
        m_calls << QStringLiteral("setViewParam");
        m_accountLock = params.value(QStringLiteral("AccountLock")).toBool();
        if (m_symbolLineShown)
            m_symbolLock = params.value(QStringLiteral("SymbolLock")).toBool();
        const QString account = params.value(QStringLiteral("account")).toString();
        if (!account.isEmpty()) {
            m_account = account;
            m_labelAccount->setText(account);
        }
    }
    void updateQuotation(const QuotationDisplayData& record) override
    {
        m_calls << QStringLiteral("updateQuotation ") + record.symbol;
        m_quotations << record;
        m_labelPrice->setText(record.lastPrice);
    }
    void onUpdatePositionList(const UIShowStruct::STAccountPositionInfo&) override
    {
        m_calls << QStringLiteral("onUpdatePositionList");
    }
    void onUpdatePosition(const UIShowStruct::STPositionInfo&) override { m_calls << QStringLiteral("onUpdatePosition"); }
    void onNotify(const QVariant& notice) override
    {
        m_calls << QStringLiteral("onNotify");
        m_notices << notice;
    }
    // Every hot key the column passes, whatever the panel would make of it.
    void onHotkeyTrigger(uint id) override { m_hotkeys << id; }
    bool hasMarketInfo() const override { return m_hasMarketInfo; }
    int marketSecurityType() const override { return m_marketType; }
    double marketBoardLot() const override { return m_boardLot; }

    void setRefusedSymbols(const QSet<QString>& symbols) { m_refused = symbols; }
    void setAnnounceInsideSetSymbol(const QString& symbol) { m_announce = symbol; }
    void setMarketInfo(int securityType, double boardLot)
    {
        m_hasMarketInfo = true;
        m_marketType = securityType;
        m_boardLot = boardLot;
    }
    void chooseAccount(const QString& account)
    {
        m_account = account;
        m_labelAccount->setText(account);
        emit accountChangeSignal(account);
    }
    void stepPriceWithWheel() { emit signWheelChangePrice(); }

    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    QList<QVariant> notices() const { return m_notices; }
    QList<uint> hotkeys() const { return m_hotkeys; }
    QList<QuotationDisplayData> quotations() const { return m_quotations; }
    bool symbolLineShown() const { return m_symbolLineShown; }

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

} // namespace columntest
