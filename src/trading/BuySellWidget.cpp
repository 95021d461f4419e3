#include "BuySellWidget.h"

#include <QLabel>
#include <QMouseEvent>

#include "CheckBox.h"
#include "PriceLines.h"

QPoint CursorClip::clamp(const QPoint& screenPos) const
{
    if (!m_active || !m_rect.isValid())
        return screenPos;
    return QPoint(qBound(m_rect.left(), screenPos.x(), m_rect.right()),
                  qBound(m_rect.top(), screenPos.y(), m_rect.bottom()));
}

CBuyButton::CBuyButton(QWidget* parent) : QWidget(parent)
{
    setFixedSize(110, 60);
}

CBuyButton::~CBuyButton() = default;

void CBuyButton::setDirection(int direction)
{
    m_direction = direction;
}

void CBuyButton::setPriceText(const QString& text)
{
    m_priceText = text;
    update();
}

void CBuyButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit btnClickedSignal();
}

void CBuyButton::paintEvent(QPaintEvent*) {}

CBuySellWidget::CBuySellWidget(QWidget* parent) : QWidget(parent)
{
    buildForm();
}

CBuySellWidget::~CBuySellWidget() = default;

void CBuySellWidget::buildForm()
{
    setFixedSize(224, 90);
    m_widgetTittle = new QWidget(this);
    m_lblCode = new QLabel(m_widgetTittle);
    m_chkEnable = new CCheckBox(m_widgetTittle);
    m_btnBuy = new CBuyButton(this);
    m_btnSell = new CBuyButton(this);
    m_quantityWidget = new SymbolQuantityLineView(this);
}

void CBuySellWidget::retranslate() {}
void CBuySellWidget::setMoveArea(QWidget* area) { m_moveArea = area; }
void CBuySellWidget::setAccount(const QString& account) { m_account = account; }
void CBuySellWidget::setSymbol(const QString& symbol) { m_symbol = symbol; m_hasMarketInfo = false; }
void CBuySellWidget::updateTradeData(const market_quote::TradeDataItem& data) { m_tradeData = data; m_hasMarketInfo = true; }
void CBuySellWidget::onBtnBuyClicked() {}
void CBuySellWidget::onBtnSellClicked() {}
void CBuySellWidget::placeOrder(int) {}
void CBuySellWidget::pressButton(int) {}
void CBuySellWidget::tip(const QString&) {}
int CBuySellWidget::errorBox(const QString&) { return 0; }
QRect CBuySellWidget::moveAreaOnScreen() const { return QRect(); }
void CBuySellWidget::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }
void CBuySellWidget::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }
void CBuySellWidget::mouseDoubleClickEvent(QMouseEvent*) { emit SelectChangeSignal(this); }
void CBuySellWidget::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }
void CBuySellWidget::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
void CBuySellWidget::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
