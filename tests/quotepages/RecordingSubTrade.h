#pragma once
// A recording fake of the column's order panel: it implements the panel's
// base as the column sees it, records every call and lets a test play the
// panel's side (refused symbols, a symbol announced from inside setSymbol,
// the trading information, an account picked, a price stepped). It keeps no
// rules of its own, so the column's tests show what the column passes.
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>
#include <QVariant>

#include "TradeColumnHooks.h"

namespace columntest {

class RecordingSubTrade : public CSubTradeWidgetBase
{
public:
    explicit RecordingSubTrade(QWidget* parent = nullptr) : CSubTradeWidgetBase(parent)
    {
        // One line of what the panel holds, at about a panel's height, so the
        // column's layout and grabs keep their shape.
        setObjectName(QStringLiteral("CSubTradeWidget"));
        setMinimumHeight(160);
        auto* layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        m_label->setTextFormat(Qt::PlainText);
        layout->addWidget(m_label, 0, Qt::AlignTop);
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
        showState();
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
        if (!m_account.isEmpty())
            params.insert(QStringLiteral("account"), m_account);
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
            showState();
        }
    }
    void updateQuotation(const QuotationDisplayData& record) override
    {
        m_calls << QStringLiteral("updateQuotation ") + record.symbol;
        m_quotations << record;
        showState();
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
        showState();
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
    void showState()
    {
        const QString price = m_quotations.isEmpty() ? QString() : m_quotations.last().lastPrice;
        m_label->setText(QStringList{m_symbol, m_account, price}.join(QStringLiteral("  ")));
    }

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
    QLabel* m_label = nullptr;
};

} // namespace columntest
