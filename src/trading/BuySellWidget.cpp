#include "BuySellWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "PositionOperate.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "TradeBaseWidget.h"
#include "UiMsgNotification.h"
#include "ValueFormat.h"

namespace {

constexpr uint32_t kAfterHoursBit = 0x200;
constexpr int kInputClearSetting = 23;
// The window's top-left stays this far inside the move area while dragged.
constexpr int kMarginLeft = 8;
constexpr int kMarginTop = 2;
constexpr int kMarginRight = 8;
constexpr int kMarginBottom = 8;
// Where a window found outside its area is put, from the area's top-left.
constexpr QPoint kHomeOffset(100, 160);

const char* kBuyPicture = "://Resources/Client_icons/btnBuy_Up.png";
const char* kSellPicture = "://Resources/Client_icons/btnSell_Down.png";

void logInfo(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CBuySellWidget] ") + text);
}

// The first level of a side when it has volume; null when the side has none.
const market_quote::LevelItem* bestLevel(const QVector<market_quote::LevelItem>& levels)
{
    return !levels.isEmpty() && levels.first().volume > 0 ? &levels.first() : nullptr;
}

// What a side trades against: Long the best ask (sell 1), Short the best
// bid (buy 1).
const market_quote::LevelItem* opposite(const market_quote::TradeDataItem& data, int side)
{
    return bestLevel(side == 0 ? data.levelQuot.askLevels : data.levelQuot.bidLevels);
}

} // namespace

QPoint CursorClip::clamp(const QPoint& screenPos) const
{
    if (!m_active)
        return screenPos;
    return QPoint(qBound(m_rect.left(), screenPos.x(), m_rect.right()),
                  qBound(m_rect.top(), screenPos.y(), m_rect.bottom()));
}

// ------------------------------------------------------------------ button

CBuyButton::CBuyButton(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CBuyButton"));
    setFixedSize(110, 60);
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_pixmap.load(QString::fromLatin1(kBuyPicture));
    resize(m_pixmap.size());
}

CBuyButton::~CBuyButton() = default;

void CBuyButton::setDirection(int direction)
{
    m_direction = direction;
    m_pixmap.load(QString::fromLatin1(direction != 0 ? kSellPicture : kBuyPicture));
}

void CBuyButton::setPriceText(const QString& text)
{
    m_priceText = text;
    update();
}

void CBuyButton::mousePressEvent(QMouseEvent* event)
{
    // Every press stops here: none starts a drag of the window below.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit btnClickedSignal();
}

void CBuyButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The platform delivers the second press of a double click as a press
    // of its own (reported above); the double click itself stays here, so
    // it does not reach the window as a double click on its own area.
    event->accept();
}

void CBuyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixmap);
    painter.setPen(QColor(0xff, 0xff, 0xff));
    QFont caption(QStringLiteral("Microsoft YaHei"));
    caption.setPointSize(12);
    painter.setFont(caption);
    if (m_direction == 0)
        painter.drawText(QPoint(68, 18), QObject::tr("Long"));
    else
        painter.drawText(QPoint(8, 18), QObject::tr("Short"));
    QFont price(QStringLiteral("Microsoft YaHei"));
    price.setPointSize(14);
    price.setWeight(QFont::Bold);
    painter.setFont(price);
    // 25 pixels taller than the button: the text sits in its lower part.
    painter.drawText(QRect(0, 0, width(), height() + 25), Qt::AlignCenter, m_priceText);
}

// ------------------------------------------------------------------ window

CBuySellWidget::CBuySellWidget(QWidget* parent) : QWidget(parent)
{
    buildForm();
    // Given a parent (its chart), it is a child of that chart: clipped by
    // it and stacked with its view, so it never lies over another view. A
    // window of its own floated over every view of the workspace.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    m_btnBuy->setDirection(0);
    m_btnSell->setDirection(1);
    m_quantityWidget->setLockBtnHidden(true);
    m_quantityWidget->setLabelHidden(true);
    // A new window is locked: its buttons send nothing until unlocked.
    m_chkEnable->setChecked(true);
    // The names the theme style sheets address.
    m_lblCode->setObjectName(QStringLiteral("lblContext"));
    m_chkEnable->setObjectName(QStringLiteral("lockChk"));
    connect(m_btnBuy, &CBuyButton::btnClickedSignal, this, &CBuySellWidget::onBtnBuyClicked);
    connect(m_btnSell, &CBuyButton::btnClickedSignal, this, &CBuySellWidget::onBtnSellClicked);
}

CBuySellWidget::~CBuySellWidget()
{
    logInfo(QStringLiteral("delete CBuySellWidget"));
}

void CBuySellWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CBuySellWidget"));
    setFixedSize(224, 90);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 1);

    m_widgetTittle = new QWidget(this);
    m_widgetTittle->setObjectName(QStringLiteral("m_widgetTittle"));
    m_widgetTittle->setMaximumSize(16777215, 27);
    auto* strip = new QHBoxLayout(m_widgetTittle);
    strip->setObjectName(QStringLiteral("horizontalLayout_3"));
    strip->setSpacing(0);
    strip->setContentsMargins(3, 0, 0, 0);
    m_lblCode = new QLabel(m_widgetTittle);
    m_lblCode->setObjectName(QStringLiteral("lblCode"));
    strip->addWidget(m_lblCode);
    m_chkEnable = new CCheckBox(m_widgetTittle);
    m_chkEnable->setObjectName(QStringLiteral("chkEnable"));
    m_chkEnable->setFixedSize(22, 22);
    m_chkEnable->setIconSize(QSize(25, 25));
    strip->addWidget(m_chkEnable);
    outer->addWidget(m_widgetTittle);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget"));
    buttons->setFixedSize(222, 60);
    m_btnBuy = new CBuyButton(buttons);
    m_btnBuy->setObjectName(QStringLiteral("btnBuy"));
    m_btnBuy->setGeometry(114, 0, 110, 60);
    m_btnSell = new CBuyButton(buttons);
    m_btnSell->setObjectName(QStringLiteral("btnSell"));
    m_btnSell->setGeometry(2, 0, 110, 60);
    // Created last, so it lies above the buttons' inner top corners, which
    // their pictures leave transparent.
    m_quantityWidget = new SymbolQuantityLineView(buttons);
    m_quantityWidget->setObjectName(QStringLiteral("m_quantityWidget"));
    m_quantityWidget->setGeometry(57, 0, 112, 24);
    m_quantityWidget->setFixedSize(112, 24);
    connect(m_quantityWidget, &SymbolQuantityLineView::userLeftSignal, this, [this] {
        if (m_hasMarketInfo)
            m_quantityWidget->setLotSize(m_tradeData.securityInfo.lot_size);
    });
    outer->addWidget(buttons);
    retranslate();
}

void CBuySellWidget::retranslate()
{
    setWindowTitle(tr("Form"));
}

void CBuySellWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The captions are translated as they are painted.
        m_btnBuy->update();
        m_btnSell->update();
    }
    QWidget::changeEvent(event);
}

void CBuySellWidget::setMoveArea(QWidget* area)
{
    m_moveArea = area;
}

void CBuySellWidget::setHome(QWidget* anchor, std::function<QPoint()> home)
{
    m_anchor = anchor;
    m_home = std::move(home);
}

QRect CBuySellWidget::frameOnScreen() const
{
    if (isWindow() || !parentWidget())
        return frameGeometry();
    return QRect(parentWidget()->mapToGlobal(pos()), size());
}

bool CBuySellWidget::overAnchor() const
{
    if (!m_anchor)
        return true;
    return QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()).contains(frameOnScreen());
}

void CBuySellWidget::moveToScreenPoint(const QPoint& global)
{
    move(isWindow() || !parentWidget() ? global : parentWidget()->mapFromGlobal(global));
}

void CBuySellWidget::followAnchor(const QPoint& delta)
{
    // A child goes along with its parent by itself.
    if (delta.isNull() || !isWindow())
        return;
    move(pos() + delta);
    if (isVisible() && m_home && !overAnchor())
        moveToScreenPoint(m_home());
}

void CBuySellWidget::setAccount(const QString& account)
{
    m_account = account;
}

void CBuySellWidget::setSymbol(const QString& symbol)
{
    m_hasMarketInfo = false;
    m_symbol = symbol;
    m_lblCode->setText(SecurityBaseInfoManage::instance()->getMainContract(symbol));
    m_btnBuy->setPriceText(QStringLiteral("--"));
    m_btnSell->setPriceText(QStringLiteral("--"));
}

void CBuySellWidget::updateTradeData(const market_quote::TradeDataItem& data)
{
    m_tradeData = data;
    const bool quotesShown = hasQuoteDisplayRight(m_tradeData.securityInfo);
    auto priceText = [&](const QVector<market_quote::LevelItem>& levels) {
        const market_quote::LevelItem* best = bestLevel(levels);
        if (!best || !quotesShown || !m_tradeData.spreadTable.isValidPrice(best->price))
            return QStringLiteral("--");
        return formatPriceBySecurity(m_tradeData.securityInfo, m_tradeData.spreadTable, best->price, 0);
    };
    m_btnBuy->setPriceText(priceText(m_tradeData.levelQuot.askLevels));
    m_btnSell->setPriceText(priceText(m_tradeData.levelQuot.bidLevels));
    // The lot rounds (or refills) the quantity: never under the user's
    // hands, where the digits typed next would join the written text; the
    // line takes the lot when the user leaves it.
    if (!m_quantityWidget->isInUserHands())
        m_quantityWidget->setLotSize(m_tradeData.securityInfo.lot_size);
    m_hasMarketInfo = true;
}

// ------------------------------------------------------------------ orders

void CBuySellWidget::onBtnBuyClicked()
{
    pressButton(0);
}

void CBuySellWidget::onBtnSellClicked()
{
    pressButton(1);
}

void CBuySellWidget::pressButton(int side)
{
    const OrderPressGate::Press press = m_press.press(side == 0 ? "Long" : "Short");
    if (!press)
        return;
    const market_quote::LevelItem* best = opposite(m_tradeData, side);
    if (!best) {
        errorBox(side == 0 ? tr("Market Sell 1 No pending orders") : tr("Market Buy 1 No pending orders"));
        return;
    }
    placeOrder(side, best->price);
}

void CBuySellWidget::tip(const QString& text)
{
    chartorder::tip("CBuySellWidget", text);
}

void CBuySellWidget::errorBox(const QString& text)
{
    chartorder::errorBox(this, "CBuySellWidget", tr("Error"), text);
}

bool CBuySellWidget::sameTarget(const QString& symbol, const QString& account) const
{
    return chartorder::sameTarget("CBuySellWidget", "quick order", symbol, account, m_symbol, m_account);
}

void CBuySellWidget::placeOrder(int side, double price)
{
    if (!chartorder::tradeConnected())
        return tip(tr("Trade server is not  connected"));
    // The lock is checked after the gateway link, as the window always did.
    if (m_chkEnable->isChecked())
        return tip(tr("Lock status, can not add order"));
    if (m_symbol.isEmpty())
        return errorBox(tr("The securities code is empty!"));
    if (!m_hasMarketInfo)
        return errorBox(tr("Failed to obtain market information, unable to trade!"));
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login))
        return tip(tr("Failed to obtain user information"));
    QString refusal;
    hasTradeRightForExchange(*CSessionInfo::instance(), refusal, m_tradeData.securityInfo.exchange);
    if (!refusal.isEmpty())
        return errorBox(refusal);

    // Everything the request carries is fixed now, before the first
    // question: trade data keeps arriving while the boxes are open.
    const QString symbolAtPress = m_symbol;
    const QString accountAtPress = m_account;
    const market_quote::TradeDataItem data = m_tradeData;
    const QString symbol = SecurityBaseInfoManage::instance()->getMainContract(symbolAtPress);
    const double quantity = m_quantityWidget->getQuantity();

    QString warning;
    if (checkQuantityWarning(symbol.toUtf8(), quantity, warning)) {
        CommonMessageBox box(2, tr("Warning"), warning, nullptr);
        if (TradeBaseWidget::execQuestion(box, font().pixelSize()) != QDialog::Accepted)
            return;
        if (!sameTarget(symbolAtPress, accountAtPress))
            return;
        // The side emptied while the warning was open: the press's price
        // has no order left against it, so nothing is sent.
        if (!opposite(m_tradeData, side)) {
            PositionOperate::tellNothingSent("CBuySellWidget",
                                             tr("%1 emptied while the question was open.")
                                                 .arg(side == 0 ? tr("Sell 1") : tr("Buy 1")),
                                             "quantity warning");
            return;
        }
    }

    // T+1 at any hour for a supported HKFE product (the day-session rule of
    // the order panel's box does not apply to this window).
    const bool afterHours = checkProductSupport(data.securityInfo);
    STAddOrderRequest request;
    request.account = accountAtPress;
    request.clientId = login.clientId;
    request.runner = login.clientId;
    request.symbol = symbol;
    request.orderType = side;
    request.price = price;
    request.quantity = quantity;
    request.exchange = data.securityInfo.exchange;
    request.instruction2 = afterHours ? kAfterHoursBit : 0;
    request.instruction = 0;

    OrderConfirmInfo info;
    info.account = accountAtPress;
    info.symbol = symbol;
    info.orderType = tr("LO");
    info.direction = side == 0 ? tr("Long") : tr("Short");
    info.quantity = formatDouble(quantity);
    // A price off the spread table (the button shows "--") is shown as it
    // is sent, not rounded to the table's decimals.
    info.price = data.spreadTable.isValidPrice(price)
                     ? formatPriceBySecurity(data.securityInfo, data.spreadTable, price, 0)
                     : formatDouble(price);
    if (afterHours)
        info.tPlusOne = tr("Yes");

    COrderMsgAnalysisManage* gate = COrderMsgAnalysisManage::instance();
    if (!gate->notifier()->notify(1, QString(), QVariant::fromValue(info)))
        return;
    if (!sameTarget(symbolAtPress, accountAtPress))
        return;
    if (!gate->checkOrderRequest(QVariant::fromValue(request)))
        return;
    if (CLoginDataManager::instance()->getViewParam(kInputClearSetting) != 0)
        m_quantityWidget->clearQuantity();
}

// ------------------------------------------------------------------ dragging

QRect CBuySellWidget::moveAreaOnScreen() const
{
    if (!m_moveArea)
        return QRect();
    const QRect frame = m_moveArea->frameGeometry();
    QWidget* parent = m_moveArea->isWindow() ? nullptr : m_moveArea->parentWidget();
    return parent ? QRect(parent->mapToGlobal(frame.topLeft()), frame.size()) : frame;
}

void CBuySellWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QRect stripFrame = m_widgetTittle->frameGeometry();
        const QPoint stripTopLeft = mapToGlobal(stripFrame.topLeft());
        const QPoint stripBottomRight = mapToGlobal(stripFrame.bottomRight());
        m_pressPos = event->globalPosition().toPoint();
        if (m_pressPos.x() > stripTopLeft.x() && m_pressPos.y() > stripTopLeft.y()
            && m_pressPos.x() < stripBottomRight.x() && m_pressPos.y() < stripBottomRight.y()) {
            m_dragging = true;
            m_windowPos = frameGeometry().topLeft();
        }
        const QRect area = moveAreaOnScreen();
        if (area.isValid()) {
            // The cursor range that keeps the whole window inside the area;
            // the area's right and bottom edges are exclusive here.
            const QPoint inWindow = event->position().toPoint();
            const int left = area.left() + kMarginLeft + inWindow.x();
            const int top = area.top() + kMarginTop + inWindow.y();
            const int right = qMax(left, area.left() + area.width() + inWindow.x() - width() - kMarginRight);
            const int bottom = qMax(top, area.top() + area.height() + inWindow.y() - height() - kMarginBottom);
            m_clip.set(QRect(QPoint(left, top), QPoint(right, bottom)));
        }
    }
    QWidget::mousePressEvent(event);
}

void CBuySellWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    if ((event->buttons() & Qt::LeftButton) && m_dragging) {
        // The clip holds the cursor, and with it the window, in the area.
        const QPoint cursor = m_clip.clamp(event->globalPosition().toPoint());
        move(m_windowPos + (cursor - m_pressPos));
    }
    QWidget::mouseMoveEvent(event);
}

void CBuySellWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_clip.clear();
    }
    QWidget::mouseReleaseEvent(event);
}

void CBuySellWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    emit SelectChangeSignal(this);
}

void CBuySellWidget::showEvent(QShowEvent* event)
{
    if (m_moveArea && !m_moveArea->isVisible()) {
        hide();
        return;
    }
    QWidget::showEvent(event);
    // Above the chart's own content (its web view), within the chart.
    if (!isWindow())
        raise();
    // Over its own chart, never over a neighbour's fields.
    if (m_anchor && m_home) {
        if (!overAnchor()) {
            logInfo(QStringLiteral("off its chart at (%1,%2), moved home").arg(pos().x()).arg(pos().y()));
            moveToScreenPoint(m_home());
        }
        return;
    }
    if (!m_moveArea)
        return;
    // The test and the move are made in the coordinates the window lives
    // in: the screen while it has no parent, its parent's once the page has
    // given it one. The home point is (100, 160) from the area's top-left,
    // so a window put back lands inside its area in both cases.
    const QPoint areaOnScreen = m_moveArea->mapToGlobal(QPoint(0, 0));
    const QPoint areaOrigin = isWindow() ? areaOnScreen : parentWidget()->mapFromGlobal(areaOnScreen);
    const QRect area(areaOrigin, m_moveArea->size());
    if (!area.contains(pos())) {
        logInfo(QStringLiteral("outside its area at (%1,%2), moved home").arg(pos().x()).arg(pos().y()));
        move(areaOrigin + kHomeOffset);
    }
}
