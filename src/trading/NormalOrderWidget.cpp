#include "NormalOrderWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "PriceLines.h"
#include "QuoteDisplayRecords.h"
#include "SymbolPriceMsg.h"

// First cut: the page's interface; the form and the submission follow.
CNormalOrderWidget::CNormalOrderWidget(QWidget* parent)
    : TradeBaseWidget(parent)
{
    m_ckbStopLoss = new CCheckBox(this);
    m_ckbBidding = new CCheckBox(this);
    m_prepareCheckBox = new CCheckBox(this);
    m_ckbAHFT = new CCheckBox(this);
    m_btnBuy = new QPushButton(this);
    m_btnSell = new QPushButton(this);
    setFixedWidth(392);
}

CNormalOrderWidget::~CNormalOrderWidget() = default;

void CNormalOrderWidget::setSubTradeWidget(CNormalOrderHost* host) { m_host = host; }
void CNormalOrderWidget::initTradeState() {}
void CNormalOrderWidget::setSymbol(const QString&) {}
bool CNormalOrderWidget::setSecurityInfo(const market_quote::SecurityInfo& security, const CSpreadTable&)
{
    m_security = security;
    return true;
}
void CNormalOrderWidget::setPrice(double) {}
void CNormalOrderWidget::updateQuotation(const QuotationDisplayData&) {}
bool CNormalOrderWidget::setSymbolPrice(const SymbolPriceMsg&) { return false; }
void CNormalOrderWidget::clearInputs() {}
void CNormalOrderWidget::resetPrices() {}
void CNormalOrderWidget::updateT1CheckBox() {}
QCheckBox* CNormalOrderWidget::getAHFTCheckBox() const { return m_ckbAHFT; }
QVector<FocusChainItem> CNormalOrderWidget::getFocusChain() const
{
    return {{m_btnBuy, true}, {m_btnSell, true}};
}
void CNormalOrderWidget::doJob(QWidget*) {}
void CNormalOrderWidget::getViewParam(QJsonObject&) const {}
void CNormalOrderWidget::setViewParam(const QJsonObject&) {}
void CNormalOrderWidget::setSpecialOrderFlag(const QString& flag, const QString& level)
{
    m_specialFlag = flag;
    m_specialLevel = level;
    m_specialFlagSet = true;
}
bool CNormalOrderWidget::isICEProduct() const { return m_security.series.contains(QStringLiteral("ICE")); }
QString CNormalOrderWidget::getItemText(int, int) { return {}; }

void CNormalOrderWidget::t1StateChanged(int) {}
void CNormalOrderWidget::onTradeTypeIndexChangedSlot(int) {}
void CNormalOrderWidget::onStopLossStateChangedSlot(int) {}
void CNormalOrderWidget::onStopTypeIndexChangedSlot(int) {}
void CNormalOrderWidget::onManualStateChangedSlot(int) {}
void CNormalOrderWidget::onBiddingStateChangedSlot(int) {}
void CNormalOrderWidget::onBtnChangeTradeStateSlot() {}
void CNormalOrderWidget::onOrderPriceValueChangedSlot() {}
void CNormalOrderWidget::onStopPriceValueChangedSlot() {}
void CNormalOrderWidget::slotWheelChangePrice() { emit signWheelChangePrice(); }
void CNormalOrderWidget::slotChangeQuantity() {}
void CNormalOrderWidget::slotQuantityTextChange(QString) {}
void CNormalOrderWidget::slotDataTimeChange(const QDateTime&) {}
void CNormalOrderWidget::onBtnSell1ClickedSlot() {}
void CNormalOrderWidget::onBtnBuy1ClickedSlot() {}
void CNormalOrderWidget::onBtnFollowPriceClickedSlot() {}
void CNormalOrderWidget::onBtnPriceClickedSlot() {}
void CNormalOrderWidget::onBtnMarketPriceClickedSlot() {}
void CNormalOrderWidget::onBtnBuy1PriceClickedSlot() {}
void CNormalOrderWidget::onBtnSell1PriceClickedSlot() {}
void CNormalOrderWidget::onBtnBuyClickedSlot() {}
void CNormalOrderWidget::onBtnSellClickedSlot() {}
void CNormalOrderWidget::doJobSlot(QWidget* widget) { doJob(widget); }
void CNormalOrderWidget::changeEvent(QEvent* event) { TradeBaseWidget::changeEvent(event); }
