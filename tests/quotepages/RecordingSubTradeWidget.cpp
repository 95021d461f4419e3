/*
 * Fakes the order panel behind CSubTradeWidgetBase, so a test can see what the panel's owner
 * passes in and play the panel's side itself. Most calls from the owner are appended to m_calls in
 * the order they arrive, with quotations, notices and accepted hot keys kept in lists of their
 * own. In the other direction, chooseAccount, stepPriceWithWheel and an announcement made inside
 * setSymbol emit the base's signals. Panels created through the base's creator hook are of this
 * class once registerCreator has run.
 */
#include "RecordingSubTradeWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "PositionDisplayRecords.h"
#include "SymbolPriceMsg.h"

RecordingSubTradeWidget::RecordingSubTradeWidget(QWidget* parent) : CSubTradeWidgetBase(parent)
{
    setObjectName(QStringLiteral("CSubTradeWidget"));
    // A QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    m_labelSymbol = new QLabel(this);
    m_labelSymbol->setObjectName(QStringLiteral("labelSubTradeSymbol"));
    m_labelAccount = new QLabel(this);
    m_labelAccount->setObjectName(QStringLiteral("labelSubTradeAccount"));
    m_labelPrice = new QLabel(this);
    m_labelPrice->setObjectName(QStringLiteral("labelSubTradePrice"));
    // Plain text keeps a value that looks like markup from being rendered as rich text.
    for (QLabel* label : {m_labelSymbol, m_labelAccount, m_labelPrice})
        label->setTextFormat(Qt::PlainText);
    auto* buy = new QPushButton(tr("Buy"), this);
    buy->setObjectName(QStringLiteral("btnBuy"));
    auto* sell = new QPushButton(tr("Sell"), this);
    sell->setObjectName(QStringLiteral("btnSell"));
    m_btnReverse = new QPushButton(tr("Reverse"), this);
    m_btnReverse->setObjectName(QStringLiteral("btnReverse"));
    m_btnCloseAll = new QPushButton(tr("Close All"), this);
    m_btnCloseAll->setObjectName(QStringLiteral("btnCloseAll"));
    for (QPushButton* b : {buy, sell, m_btnReverse, m_btnCloseAll})
        b->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_labelSymbol, 0, 0, 1, 2);
    grid->addWidget(m_labelAccount, 1, 0, 1, 2);
    grid->addWidget(m_labelPrice, 2, 0, 1, 2);
    grid->addWidget(buy, 3, 0);
    grid->addWidget(sell, 3, 1);
    grid->addWidget(m_btnReverse, 4, 0);
    grid->addWidget(m_btnCloseAll, 4, 1);
    // The empty row 5 takes the spare height, keeping the rows above it together at the top.
    grid->setRowStretch(5, 1);
}

RecordingSubTradeWidget::~RecordingSubTradeWidget() = default;

void RecordingSubTradeWidget::registerCreator()
{
    setSubTradeWidgetCreator([](QWidget* parent) -> CSubTradeWidgetBase* { return new RecordingSubTradeWidget(parent); });
}

// The call is recorded before the refusal check, so refused symbols appear in m_calls too, while
// the current symbol and market info stay as they were.
bool RecordingSubTradeWidget::setSymbol(const QString& symbol)
{
    m_calls << QStringLiteral("setSymbol ") + symbol;
    if (m_refused.contains(symbol))
        return false;
    m_symbol = symbol;
    // Each accepted symbol, even a repeated one, drops the market info, so setMarketInfo has to
    // come after setSymbol.
    m_hasMarketInfo = false;
    m_labelSymbol->setText(symbol);
    // Emitted before returning, with the new symbol already stored; m_announce is kept, so every
    // later accepted call announces again.
    if (!m_announce.isEmpty())
        emit symbolChangeSignal(m_announce);
    return true;
}

void RecordingSubTradeWidget::setSymbolLineShown(bool shown)
{
    m_calls << QStringLiteral("setSymbolLineShown %1").arg(shown ? 1 : 0);
    m_symbolLineShown = shown;
    if (!shown)
        m_symbolLock = false;
}

void RecordingSubTradeWidget::getViewParam(QJsonObject& params) const
{
    params.insert(QStringLiteral("AccountLock"), m_accountLock);
    params.insert(QStringLiteral("SymbolLock"), m_symbolLock);
}

// A missing lock key reads as false and unlocks; a missing or empty account keeps the current one.
// No accountChangeSignal is emitted here, unlike in chooseAccount.
void RecordingSubTradeWidget::setViewParam(const QJsonObject& params)
{
    m_calls << QStringLiteral("setViewParam");
    m_accountLock = params.value(QStringLiteral("AccountLock")).toBool();
    // While the symbol line is hidden a stored lock is ignored, so the line must be shown before
    // the parameters are applied.
    if (m_symbolLineShown)
        m_symbolLock = params.value(QStringLiteral("SymbolLock")).toBool();
    const QString account = params.value(QStringLiteral("account")).toString();
    if (!account.isEmpty()) {
        m_account = account;
        m_labelAccount->setText(account);
    }
}

void RecordingSubTradeWidget::updateQuotation(const QuotationDisplayData& record)
{
    m_calls << QStringLiteral("updateQuotation ") + record.symbol;
    m_quotations << record;
    m_labelPrice->setText(record.lastPrice);
}

void RecordingSubTradeWidget::onUpdatePositionList(const UIShowStruct::STAccountPositionInfo&)
{
    m_calls << QStringLiteral("onUpdatePositionList");
}

void RecordingSubTradeWidget::onUpdatePosition(const UIShowStruct::STPositionInfo&)
{
    m_calls << QStringLiteral("onUpdatePosition");
}

void RecordingSubTradeWidget::onNotify(const QVariant& notice)
{
    m_calls << QStringLiteral("onNotify");
    m_notices << notice;
}

// Keeps only ids 7 to 12, and none while the panel is not visible: 6 and 13 are dropped, and 11 is
// dropped once the reverse button is hidden.
void RecordingSubTradeWidget::onHotkeyTrigger(uint id)
{
    if (!isVisible())
        return;
    if (id == 11 && m_btnReverse->isHidden())
        return;
    if (id == 12 && m_btnCloseAll->isHidden())
        return;
    if (id >= 7 && id <= 12)
        m_hotkeys << id;
}

void RecordingSubTradeWidget::setMarketInfo(int securityType, double boardLot)
{
    m_hasMarketInfo = true;
    m_marketType = securityType;
    m_boardLot = boardLot;
}

void RecordingSubTradeWidget::chooseAccount(const QString& account)
{
    m_account = account;
    m_labelAccount->setText(account);
    emit accountChangeSignal(account);
}

void RecordingSubTradeWidget::stepPriceWithWheel()
{
    emit signWheelChangePrice();
}
