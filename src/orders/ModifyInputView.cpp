/*
 * Lets the user amend one order and builds the change request for it. setOrderData picks the
 * visible lines from the order's instruction bits, and the first matching trade data adds the
 * price steps and lot size. OK asks the order cache for the order again, and for a BBO also for
 * its group partner. Once the open questions are answered, sendChangeRequest checks the entries
 * and emits the request, or the first failing check stops it. The int 0 on the same signal asks
 * the host to close. m_questions and the disabled button keep a second attempt from starting
 * meanwhile.
 */
#include "ModifyInputView.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVector>

#include <cmath>

#include "CommonDateEdit.h"
#include "CommonLineView.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "LoginRecords.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SymbolChecks.h"
#include "ValueFormat.h"
#include "WindowId.h"

namespace {

// The mask is 3, so an instruction with either bit set, or both, is handled as an odd-lot order.
constexpr uint32_t kOddLotBits = 0x1 | 0x2;
constexpr uint32_t kInactiveBit = 0x20;
constexpr uint32_t kAuctionBit = 0x200;
constexpr uint32_t kExpiryBit = 0x100000;
// This bit is tested in instruction1, while the other masks here are tested in instruction.
constexpr uint32_t kConditionalBit = 0x8000000;
constexpr int kFilled = 4;
// Prices and filled quantities are doubles, so values up to this bound count as zero instead of
// being compared with 0 exactly.
constexpr double kZero = 1e-9;

// The enum is unscoped so that its names can serve as case labels for the plain int in
// m_instruction.type.
enum InstructionType { SO = 1, TSO = 2, BBO = 3, SLO = 4, SMO = 5, OCO = 6 };

QDate epochDate()
{
    return QDate(1970, 1, 1);
}

QDate today()
{
    // The date checks here take the day from rulesNow(), not from the system clock directly, so
    // they all follow the same notion of today.
    return rulesNow().date();
}

} // namespace

CModifyInputView::CModifyInputView(QWidget* parent) : TradeBaseWidget(parent), m_viewId(nextViewId())
{
    setWindowTitle(tr("Dialog"));
    resize(185, 450);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(-1, 9, -1, -1);

    // Inside the constructor this lambda hides the member function priceLine(Line). It creates a
    // line, while the member looks one up.
    auto priceLine = [this](const char* name) {
        auto* line = new SymbolPriceLineView(this);
        line->setObjectName(QLatin1String(name));
        line->setFixedHeight(24);
        return line;
    };
    m_widgetAccount = new CommonLineView(this);
    m_widgetAccount->setObjectName(QStringLiteral("m_widgetAccount"));
    m_widgetOrderNo = new CommonLineView(this);
    m_widgetOrderNo->setObjectName(QStringLiteral("m_widgetOrderNo"));
    m_widgetPrice = priceLine("m_widgetPrice");
    m_widgetQuantity = new SymbolQuantityLineView(this);
    m_widgetQuantity->setObjectName(QStringLiteral("m_widgetQuantity"));
    m_widgetStopPrice = priceLine("m_widgetStopPrice");
    m_widgetBBO = new QWidget(this);
    m_widgetBBO->setObjectName(QStringLiteral("m_widgetBBO"));
    auto* bboLayout = new QVBoxLayout(m_widgetBBO);
    bboLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    bboLayout->setSpacing(10);
    bboLayout->setContentsMargins(0, 0, 0, 0);
    m_widgetTakeProfit = priceLine("m_widgetTakeProfit");
    m_widgetStopLoss = priceLine("m_widgetStopLoss");
    bboLayout->addWidget(m_widgetTakeProfit);
    bboLayout->addWidget(m_widgetStopLoss);
    m_widgetTolerPrice = priceLine("m_widgetTolerPrice");
    // This lets the line itself take negative tolerances. checkPrices is stricter for SO and TSO,
    // which need a value above 0.
    m_widgetTolerPrice->setMinPrice(-10000000);
    m_widgetStepPrice = priceLine("m_widgetStepPrice");
    m_widgetStepPrice->setMinPrice(1e-7);
    m_dateEditEnd = new CCommonDateEdit(this);
    m_dateEditEnd->setObjectName(QStringLiteral("m_dateEditEnd"));
    for (CommonLineView* line : {m_widgetAccount, m_widgetOrderNo})
        line->setFixedHeight(24);
    m_widgetQuantity->setFixedHeight(24);

    // The list order is the order on screen from top to bottom. A box layout gives no room to
    // hidden widgets, so showing a subset later needs no change to the layout.
    for (QWidget* w : std::initializer_list<QWidget*>{m_widgetAccount, m_widgetOrderNo, m_widgetPrice,
                                                      m_widgetQuantity, m_widgetStopPrice, m_widgetBBO,
                                                      m_widgetTolerPrice, m_widgetStepPrice, m_dateEditEnd})
        layout->addWidget(w);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    buttonRow->setSpacing(0);
    buttonRow->setContentsMargins(-1, 5, -1, -1);
    m_modifyBtn = new QPushButton(this);
    m_modifyBtn->setObjectName(QStringLiteral("modifyBtn"));
    m_modifyBtn->setFixedSize(75, 28);
    m_modifyBtn->setCursor(Qt::PointingHandCursor);
    buttonRow->addWidget(m_modifyBtn);
    layout->addLayout(buttonRow);
    // Connected by pointer, so the link survives setOrderData giving the button another object
    // name.
    connect(m_modifyBtn, &QPushButton::clicked, this, &CModifyInputView::on_modifyBtn_clicked);

    // The style sheets address the lines by these names.
    for (SymbolPriceLineView* line : {m_widgetPrice, m_widgetStepPrice, m_widgetStopPrice, m_widgetTolerPrice})
        line->setObjectName(QStringLiteral("symbolPriceLineView"));
    m_widgetAccount->setObjectName(QStringLiteral("commonLineView"));
    m_widgetOrderNo->setObjectName(QStringLiteral("commonLineView"));
    m_widgetQuantity->setObjectName(QStringLiteral("symbolQuantityLineView"));

    refreshTranslation();
    resetInputs();
    initInputs();
    if (CUIOrderDataManage* orders = orderdialogs::orders())
        orders->addOrderDataCallback(m_viewId, this);

    // findChild returns null when a line holds no QLineEdit. The chain below follows the order of
    // the lines on screen and can only be built once they exist.
    auto editOf = [](QWidget* line) { return line->findChild<QLineEdit*>(); };
    setFocusChain({{editOf(m_widgetAccount), false},
                   {m_widgetOrderNo->findChild<QLineEdit*>(), false},
                   {m_widgetPrice->getLineEdit(), false},
                   {m_widgetQuantity->getLineEdit(), false},
                   {m_widgetStopPrice->getLineEdit(), false},
                   {m_widgetTakeProfit->getLineEdit(), false},
                   {m_widgetStopLoss->getLineEdit(), false},
                   {m_widgetTolerPrice->getLineEdit(), false},
                   {m_widgetStepPrice->getLineEdit(), false},
                   {m_dateEditEnd->getDateEdit(), false},
                   {m_modifyBtn, true}});
}

CModifyInputView::~CModifyInputView()
{
    if (CUIOrderDataManage* orders = orderdialogs::orders())
        orders->removeOrderDataCallback(m_viewId);
}

SymbolPriceLineView* CModifyInputView::priceLine(Line line) const
{
    switch (line) {
    case Line::Price: return m_widgetPrice;
    case Line::Trigger: return m_widgetStopPrice;
    case Line::Toler: return m_widgetTolerPrice;
    case Line::Step: return m_widgetStepPrice;
    case Line::Profit: return m_widgetTakeProfit;
    case Line::Loss: return m_widgetStopLoss;
    }
    // Reached only for a value outside the enumerators, which makes null the answer for an unknown
    // line.
    return nullptr;
}

void CModifyInputView::resetInputs()
{
    // Brings the form back to its bare state: account, order number and quantity are not hidden
    // below, while the lines that depend on the order type are. setOrderData has to call this
    // before it shows the lines of the new order, or lines of the former order would stay visible.
    for (SymbolPriceLineView* line : {m_widgetPrice, m_widgetStopPrice, m_widgetTolerPrice, m_widgetStepPrice,
                                      m_widgetTakeProfit, m_widgetStopLoss})
        line->setLockBtnHidden(true);
    m_widgetQuantity->setLockBtnHidden(true);
    for (CommonLineView* line : {m_widgetAccount, m_widgetOrderNo}) {
        line->setLineEditEnabled(false);
        line->setSpacerWidth(0);
    }
    // The profit and loss lines are missing from this list because they are children of
    // m_widgetBBO and disappear with it.
    for (QWidget* w : std::initializer_list<QWidget*>{m_dateEditEnd, m_widgetBBO, m_widgetPrice, m_widgetStepPrice,
                                                      m_widgetTolerPrice, m_widgetStopPrice})
        w->hide();
}

void CModifyInputView::initInputs()
{
    m_dateEditEnd->hideLabel();
}

void CModifyInputView::refreshTranslation()
{
    setWindowTitle(tr("Dialog"));
    m_modifyBtn->setText(tr("OK"));
    m_widgetAccount->setLabelText(tr("Account"));
    m_widgetOrderNo->setLabelText(tr("OrderNo"));
    m_widgetStopPrice->setLabelText(tr("Trigger.P"));
    m_widgetTolerPrice->setLabelText(tr("Toler"));
    m_widgetStepPrice->setLabelText(tr("Step"));
    m_widgetPrice->setLabelText(tr("Price"));
    m_widgetStopLoss->setLabelText(tr("Loss"));
    m_widgetTakeProfit->setLabelText(tr("Profit"));
}

bool CModifyInputView::isConditional() const
{
    return m_order.instruction1 & kConditionalBit;
}

QDate CModifyInputView::expiryDate() const
{
    // Text in any other format, including an empty one, gives an invalid date, which hasExpiryDate
    // reports as no expiry.
    return QDate::fromString(m_order.expiryDate, QStringLiteral("yyyy-MM-dd"));
}

bool CModifyInputView::hasExpiryDate() const
{
    const QDate d = expiryDate();
    // The epoch day itself counts as "no date": "1970-01-01" gives false and "1970-01-02" gives
    // true.
    return d.isValid() && d > epochDate();
}

bool CModifyInputView::setOrderData(const UIShowStruct::STOrderData& order)
{
    // The order of the steps matters: the old state is cleared, the values common to all orders
    // are filled in, and then the instruction decides which lines appear. A false result means the
    // type of a conditional order is not supported, and the user has already been told so.
    resetInputs();
    m_openPrice = 0;
    m_order = order;
    for (SymbolPriceLineView* line : {m_widgetPrice, m_widgetStopPrice, m_widgetTolerPrice, m_widgetStepPrice})
        line->resetPrice();
    m_widgetQuantity->resetQuantity();
    m_widgetQuantity->setOddLotMode(order.instruction & kOddLotBits);
    // Makes the next matching trade data load the price steps and the lot size again, as they may
    // belong to another symbol.
    m_securityLoaded = false;

    m_widgetAccount->setText(order.account);
    m_widgetOrderNo->setText(order.orderNo);
    m_widgetPrice->setPrice(order.price, 0);
    m_widgetQuantity->checkQuantity(int(order.quantity));
    m_modifyBtn->setObjectName(order.direction == 0 ? QStringLiteral("btnBuy") : QStringLiteral("btnSell"));

    if (isConditional()) {
        m_instruction = order.orderInstruction;
        // The quantity of a conditional order cannot change.
        m_widgetQuantity->toggleLock();
        // Each type shows only the lines that its request and its checks use. SMO needs the
        // trigger alone and SLO a price as well, while BBO and OCO show the same profit, loss and
        // tolerance lines.
        switch (m_instruction.type) {
        case SO: m_widgetStopPrice->show(); m_widgetTolerPrice->show(); break;
        case TSO: m_widgetStopPrice->show(); m_widgetTolerPrice->show(); m_widgetStepPrice->show(); break;
        case BBO: m_widgetTolerPrice->show(); m_widgetBBO->show(); break;
        case SLO: m_widgetStopPrice->show(); m_widgetPrice->show(); break;
        case SMO: m_widgetStopPrice->show(); break;
        case OCO: m_widgetBBO->show(); m_widgetTolerPrice->show(); break;
        default:
            orderdialogs::runBox(1, tr("Error"), tr("Modification is not supported!"), this, 0);
            return false;
        }
        // All five lines are filled, hidden ones included. checkPrices and sendChangeRequest read
        // the lines and not m_instruction, so a line left empty would lose the order's value.
        m_widgetStopPrice->setPrice(m_instruction.stopPrice, 0);
        m_widgetTolerPrice->setPrice(m_instruction.toler, 0);
        m_widgetStepPrice->setPrice(m_instruction.priceStep, 0);
        m_widgetTakeProfit->setPrice(m_instruction.stopGain, 0);
        m_widgetStopLoss->setPrice(m_instruction.stopLoss, 0);
    } else if (!((order.instruction & kAuctionBit) && std::fabs(order.price) <= kZero)) {
        // An auction order without a price gets no price line. With the auction bit set, a price
        // of 0 keeps the line hidden and a price of 10.5 shows it.
        m_widgetPrice->show();
    }
    loadValidity();
    return true;
}

// The date line is filled whenever the expiry text gives a date, so that the
// validity check of any order with such a text reads a set line; it is shown
// only for an order that carries its expiry date (bit 0x100000).
void CModifyInputView::loadValidity()
{
    if (!hasExpiryDate())
        return;
    const QDate expiry = expiryDate();
    // If the lookup fails, the record is reset, so that the exchange and maturity date of an
    // earlier symbol do not decide this order's limits.
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(m_order.symbol, m_security))
        m_security = market_quote::SecurityInfo();
    if (isHKFEFutures(m_order.exchange, m_security.prod_type) || isHKFEOption(m_order.exchange, m_security.prod_type)) {
        // For these products the expiry cannot be chosen: the line is disabled and its range is
        // narrowed to the single day the order already has.
        m_dateEditEnd->setEnabled(false);
        m_dateEditEnd->setMaximumDate(expiry);
        m_dateEditEnd->setMinimumDate(expiry);
        m_dateEditEnd->setDate(expiry);
    } else {
        m_dateEditEnd->setEnabled(true);
        // Without a valid maturity date the upper limit is left as it was.
        if (m_security.maturity_date.isValid())
            m_dateEditEnd->setMaximumDate(m_security.maturity_date);
        const QDate tomorrow = today().addDays(1);
        // The minimum is normally tomorrow but never later than the order's own expiry, so that
        // this date stays inside the range. If today is 10 May, an expiry of 20 May gives a
        // minimum of 11 May, and an expiry of 10 May gives 10 May.
        m_dateEditEnd->setMinimumDate(tomorrow < expiry ? tomorrow : expiry);
        m_dateEditEnd->setDate(expiry);
    }
    if (m_order.instruction & kExpiryBit)
        m_dateEditEnd->show();
}

void CModifyInputView::onTradeData(const market_quote::TradeDataItem& item)
{
    // Data for another symbol must not reach the checks, which compare the entries with
    // m_curPrice.
    if (item.symbol != m_order.symbol)
        return;
    m_curPrice = item.lastPrice;
    // The price is taken from each matching item, but the rest is loaded once per order. The host
    // repeats its query while the user is typing, and loading again would overwrite the entries.
    if (m_securityLoaded)
        return;
    m_securityLoaded = true;
    m_security = item.securityInfo;
    auto load = [&item](SymbolPriceLineView* line) { line->setSecurityInfo(item.securityInfo, item.spreadTable); };
    load(m_widgetPrice);
    // The order's values are written again once the line knows the security and its price steps.
    // This is the pattern for the lines below too.
    m_widgetPrice->setPrice(m_order.price, 0);
    load(m_widgetStopPrice);
    m_widgetStopPrice->setPrice(m_instruction.stopPrice, 0);
    load(m_widgetTolerPrice);
    // The constructor's lower limit is set again after the security info and before the value, so
    // the value is written with that limit in force. The step line below does the same.
    m_widgetTolerPrice->setMinPrice(-10000000);
    m_widgetTolerPrice->setPrice(m_instruction.toler, m_curPrice);
    load(m_widgetStepPrice);
    m_widgetStepPrice->setMinPrice(1e-7);
    m_widgetStepPrice->setPrice(m_instruction.priceStep, m_curPrice);
    load(m_widgetStopLoss);
    m_widgetStopLoss->setPrice(m_instruction.stopLoss, 0);
    load(m_widgetTakeProfit);
    m_widgetTakeProfit->setPrice(m_instruction.stopGain, 0);
    m_widgetQuantity->setLotSize(m_security.lot_size);
    if (m_order.instruction & kOddLotBits)
        m_widgetQuantity->setOddLotMode(true);
    m_widgetQuantity->checkQuantity(int(m_order.quantity));
}

void CModifyInputView::doJobSlot(QWidget* widget)
{
    // This takes the same route as a click, so the guard against a second attempt holds here as
    // well.
    if (widget == m_modifyBtn)
        on_modifyBtn_clicked();
}

void CModifyInputView::on_modifyBtn_clicked()
{
    // A second OK or Enter while the attempt runs sends nothing.
    if (m_questions.isOpen() || !m_modifyBtn->isEnabled())
        return;
    CUIOrderDataManage* orders = orderdialogs::orders();
    if (!orders)
        return;
    // A partner kept from an earlier attempt could be filled or gone by now, so each attempt
    // starts without one.
    m_groupPartner.reset();
    const bool bbo = isConditional() && m_instruction.type == BBO;
    // Question 0 is the order itself and question 1 the partner in its BBO group. Both are opened
    // before the first query. With only 0 open, an answer delivered inside that call would look
    // like the last one, and the request would go out without the partner.
    m_questions.ask(bbo ? QList<int>{0, 1} : QList<int>{0});
    m_modifyBtn->setEnabled(false);
    const QString account = m_widgetAccount->getText();
    orders->queryOrderByCache(m_viewId, account, 0, QVariant(m_widgetOrderNo->getText()));
    if (bbo)
        orders->queryOrderByCache(m_viewId, account, 1, QVariant(QString::fromStdString(m_instruction.group)));
}

void CModifyInputView::onOrderDataByCache(const QString& viewId, int type, const UIShowStruct::STOrderData& order)
{
    if (viewId != m_viewId)
        return;
    // An empty record answering the order itself means the cache has no such
    // order; for the group question it means "no working partner".
    if (type == 0 && orderdialogs::isMissing(order))
        handleCachedOrder(type, {});
    else
        handleCachedOrder(type, {order});
}

void CModifyInputView::onOrderListByCache(const QString&, int, const QList<UIShowStruct::STOrderData>&) {}

void CModifyInputView::onOrderDataByCacheEmpty(const QString& viewId, int type)
{
    // An empty callback ends the attempt for either question, unlike an empty record for question
    // 1, which merely means there is no partner.
    if (viewId == m_viewId)
        handleCachedOrder(type, {});
}

void CModifyInputView::handleCachedOrder(int type, const QList<UIShowStruct::STOrderData>& found)
{
    // An answer uses up its question, so one that comes twice, or after the attempt was closed, is
    // logged and has no effect.
    if (!m_questions.take(type)) {
        LOG_INFO("ui", QStringLiteral("[CModifyInputView] answer %1 for no open question dropped").arg(type));
        return;
    }
    QString message;
    if (found.isEmpty()) {
        message = tr("Failed to find this order(%1) info.").arg(m_order.orderNo);
    } else if (type == 1) {
        // A copy is kept because the partner is needed only later, when sendChangeRequest runs
        // after both answers are in.
        m_groupPartner = std::make_unique<UIShowStruct::STOrderData>(found.first());
    } else if (COrderMsgAnalysisManage::instance()->getOrderOperability(found.first()).modifyDisabled) {
        message = tr("This order(%1) doesn't be allowed to modify.").arg(m_order.orderNo);
    } else {
        // The checks that follow use the fresh record, for example its filled quantity. The user's
        // entries in the lines and m_instruction stay as they were.
        m_order = found.first();
    }
    if (!message.isEmpty()) {
        // The attempt is decided: an answer arriving while the box is open
        // must not go on to send.
        m_questions.close();
        // The form may be destroyed while the box is open, so it is tested before the signal is
        // emitted.
        const QPointer<CModifyInputView> self(this);
        orderdialogs::runBox(1, QString(), message, this, font().pixelSize());
        if (self)
            emit modifyOrderSignal(QVariant(int(0)));
        return;
    }
    if (m_questions.isOpen())
        return;  // a BBO waits for its group's answer
    // sendChangeRequest can open message boxes and its signal can close the host, so the form may
    // no longer exist when it returns.
    const QPointer<CModifyInputView> self(this);
    sendChangeRequest();
    if (self)
        endAttempt();
}

void CModifyInputView::endAttempt()
{
    // Runs after a sent request as well as after a failed check, so that the user can correct an
    // entry and press OK again.
    m_questions.close();
    m_modifyBtn->setEnabled(true);
}

double CModifyInputView::getOrderPrice() const
{
    const double price = m_widgetPrice->getPrice();
    // A line at 0 falls back to the order's own price. With an order at 12.3 and a line at 0, the
    // request carries 12.3. This matters for types whose price line is hidden, as checkPrices
    // refuses a 0 for a normal order.
    return price == 0 ? m_order.price : price;
}

bool CModifyInputView::applyValidity(STChangeOrderRequest& request)
{
    // The date is written only after it passed, so a refused request keeps its expiry field
    // untouched.
    if (!checkValidity())
        return false;
    request.expirydate = formatDate(m_dateEditEnd->getDate());
    return true;
}

void CModifyInputView::sendChangeRequest()
{
    // Each return below leaves without emitting, and the caller then ends the attempt and enables
    // the button again. The instruction bits are tested in a fixed order: conditional, auction,
    // expiry, then the rest, so an order with several bits is handled by the first branch that
    // fits.
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login))
        return;
    STChangeOrderRequest request;
    request.runner = login.clientId;
    request.clientId = login.clientId;
    request.orderNo = m_widgetOrderNo->getText();
    request.quantity = m_widgetQuantity->getQuantity();
    request.price = getOrderPrice();
    request.symbol = m_order.symbol;

    if (isConditional()) {
        // A conditional order needs both the expiry bit and a usable date before its validity is
        // checked and sent.
        if ((m_order.instruction & kExpiryBit) && hasExpiryDate() && !applyValidity(request))
            return;
        if (!checkOrderQuantity())
            return;
        const int type = m_instruction.type;
        // The partner counts only if it is a real record and not yet filled. The profit and loss
        // limits are then compared with the partner's price instead of the market price, so this
        // has to come before checkPrices.
        if (type == BBO && m_groupPartner && !m_groupPartner->orderNo.isEmpty() && m_groupPartner->status != kFilled) {
            m_openPrice = m_groupPartner->price;
            m_useCurPrice = false;
        }
        if (!checkPrices(type))
            return;
        // The JSON holds only the values of the type at hand. Mode and group are passed through
        // from the order's instruction, since the form has no line for them.
        QJsonObject json;
        switch (type) {
        case SO:
            json.insert(QStringLiteral("Type"), QStringLiteral("SO"));
            json.insert(QStringLiteral("StopPrice"), m_widgetStopPrice->getPrice());
            json.insert(QStringLiteral("Toler"), m_widgetTolerPrice->getPrice());
            json.insert(QStringLiteral("Mode"), m_instruction.mode);
            break;
        case TSO:
            json.insert(QStringLiteral("Type"), QStringLiteral("TSO"));
            json.insert(QStringLiteral("StopPrice"), m_widgetStopPrice->getPrice());
            json.insert(QStringLiteral("Toler"), m_widgetTolerPrice->getPrice());
            json.insert(QStringLiteral("PriceStep"), m_widgetStepPrice->getPrice());
            break;
        case BBO:
            json.insert(QStringLiteral("Type"), QStringLiteral("BBO"));
            json.insert(QStringLiteral("StopGain"), m_widgetTakeProfit->getPrice());
            json.insert(QStringLiteral("Toler"), m_widgetTolerPrice->getPrice());
            json.insert(QStringLiteral("StopLoss"), m_widgetStopLoss->getPrice());
            json.insert(QStringLiteral("Trigger"), 0);
            json.insert(QStringLiteral("Group"), QString::fromStdString(m_instruction.group));
            // BBO and OCO send the take-profit price as the order price, replacing the value from
            // getOrderPrice.
            request.price = m_widgetTakeProfit->getPrice();
            break;
        case SLO:
        case SMO:
            json.insert(QStringLiteral("Type"), type == SLO ? QStringLiteral("SLO") : QStringLiteral("SMO"));
            json.insert(QStringLiteral("StopPrice"), m_widgetStopPrice->getPrice());
            break;
        case OCO:
            json.insert(QStringLiteral("Type"), QStringLiteral("OCO"));
            json.insert(QStringLiteral("StopGain"), m_widgetTakeProfit->getPrice());
            json.insert(QStringLiteral("StopLoss"), m_widgetStopLoss->getPrice());
            json.insert(QStringLiteral("Toler"), m_widgetTolerPrice->getPrice());
            request.price = m_widgetTakeProfit->getPrice();
            break;
        default:
            break;
        }
        // Compact output has no spaces or line breaks, and QJsonObject sorts its keys. An SMO with
        // a trigger of 10.5 becomes {"StopPrice":10.5,"Type":"SMO"}.
        request.algocommand = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
        request.orderKind = QStringLiteral("Algo");
    } else if (m_order.instruction & kAuctionBit) {
        if (!checkOrderQuantity())
            return;
        // An auction order at price 0 has no visible price line, so its price is not checked. One
        // with a price goes through the same check as a normal order.
        if (std::fabs(m_order.price) > kZero && !checkPrices(-1))
            return;
    } else if (m_order.instruction & kExpiryBit) {
        // Here the quantity is checked before the price, and in the last branch it is the other
        // way round. The order decides which message the user sees first when both are wrong.
        if (!checkOrderQuantity() || !checkPrices(-1))
            return;
        if (hasExpiryDate() && !applyValidity(request))
            return;
    } else {
        if (!checkPrices(-1) || !checkOrderQuantity())
            return;
        // The expiry bit is not set in this branch. A text that gives a date is enough to have it
        // checked and sent, which is why loadValidity fills the date line even when it stays
        // hidden.
        if (hasExpiryDate() && !applyValidity(request))
            return;
    }
    // The host may close in response, so nothing that uses the form follows here.
    emit modifyOrderSignal(QVariant::fromValue(request));
}

bool CModifyInputView::fail(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CModifyInputView] refused: %1").arg(text));
    // Returns only when the user has closed the box. The result is false so that a check can
    // report and leave in one statement.
    orderdialogs::runBox(1, tr("Error"), text, this, 0);
    return false;
}

bool CModifyInputView::failWithoutWaiting(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CModifyInputView] refused: %1").arg(text));
    // show() returns at once, so the attempt ends and OK is enabled again while the box is still
    // open. The box deletes itself when closed, and as a child of the form it goes with the form
    // at the latest.
    auto* box = new CommonMessageBox(1, tr("Error"), text, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return false;
}

bool CModifyInputView::checkValidity()
{
    const QDate d = m_dateEditEnd->getDate();
    const QString exchange = m_security.exchange;
    bool bad = false;
    // For these three exchanges the date only has to be today or later, with no look at the
    // maturity date.
    if (exchange == QLatin1String("SEHK") || exchange == QLatin1String("USSE") || exchange == QLatin1String("ICE")) {
        bad = d < today();
    } else if (hasExpiryDate()) {
        const QDate last = m_security.maturity_date;
        // Elsewhere an order with an expiry date also needs a valid maturity date as its last day.
        // With a maturity of 30 June, 30 June passes and 1 July fails, and without a valid
        // maturity no date passes.
        bad = d < today() || !last.isValid() || d > last;
    }
    return bad ? fail(tr("Term of validity error!")) : true;
}

bool CModifyInputView::checkOrderQuantity()
{
    const int q = m_widgetQuantity->getQuantity();
    const int lot = m_security.lot_size;
    const double filled = m_order.filledQuantity;
    // The new quantity has to be above what is already filled. With 300 filled, 300 is refused and
    // 301 goes on to the next checks.
    if (filled > kZero && !(filled < q))
        return failWithoutWaiting(tr("The number must be more than the filled quantity!"));
    QString text;
    // A true result means the user has to confirm the quantity. Anything but acceptance stops the
    // request, and acceptance does not skip the lot checks below.
    if (checkQuantityWarning(m_order.symbol.toUtf8(), q, text)) {
        if (orderdialogs::runBox(0, tr("Warning"), text, nullptr, font().pixelSize()) != QDialog::Accepted)
            return false;
    }
    if (m_order.instruction & kOddLotBits) {
        // An odd lot has to stay below one full lot. With a lot size of 100, quantities from 1 to
        // 99 pass, while 0 and 100 are refused.
        if (lot != 0 && (q >= lot || q < kZero))
            return failWithoutWaiting(
                tr("The number of broken stock order must be less than number of shares each hand!"));
        return true;
    }
    // With a lot size of 100, 300 passes and 250 is refused. A lot size of 0 skips the test, which
    // also avoids a division by zero.
    if (q > 0 && lot != 0 && q % lot != 0)
        return failWithoutWaiting(tr("The number must be an integral multiple of the number of shares per hand!"));
    if (q <= 0)
        return failWithoutWaiting(tr("The quantity is empty!"));
    return true;
}

// The line checks accept a price of 0, and the gate checks no change
// request's prices: a trigger, profit, loss or price of 0 fails here.
bool CModifyInputView::checkPrices(int type)
{
    auto valid = [](SymbolPriceLineView* line) { return line->getPrice() > kZero && line->checkPrice(); };
    auto tolerValid = [this] {
        // A tolerance of exactly 0 passes without asking the line. SO and TSO rule it out with
        // their own test before they call this.
        return m_widgetTolerPrice->getPrice() == 0 || m_widgetTolerPrice->checkPrice();
    };
    const double cur = m_curPrice;
    // For such symbols the comparisons with the current price are left out. The tests of the
    // single lines stay in force.
    const bool skipIce = isSkipCheckICESymbol(m_order.symbol);
    const bool buy = m_order.direction == 0;
    const double trigger = m_widgetStopPrice->getPrice();
    const double profit = m_widgetTakeProfit->getPrice();
    const double loss = m_widgetStopLoss->getPrice();

    switch (type) {
    case SO:
        if (!valid(m_widgetStopPrice))
            return fail(tr("Trigger price invalid!"));
        if (m_widgetTolerPrice->getPrice() <= kZero)
            return fail(tr("TolerPrice must be greater than 0!"));
        if (!tolerValid())
            return fail(tr("Tolerance price invalid!"));
        if (skipIce)
            return true;
        // Mode 0 waits for a rise and mode 1 for a fall, and a trigger at the current price fits
        // neither. At a current price of 50, mode 0 refuses 50 and takes 50.1, while mode 1 takes
        // 49.9.
        if (m_instruction.mode == 0 && !(trigger > cur))
            return fail(tr("Rise triggered, trigger price should be higher than the current price!"));
        if (m_instruction.mode == 1 && !(trigger < cur))
            return fail(tr("Fall trigger, trigger price should be lower than current price!"));
        return true;
    case TSO:
        if (!valid(m_widgetStopPrice))
            return fail(tr("Trigger price invalid!"));
        if (m_widgetTolerPrice->getPrice() <= kZero)
            return fail(tr("TolerPrice must be greater than 0!"));
        if (!tolerValid())
            return fail(tr("Tolerance price invalid!"));
        if (!m_widgetStepPrice->checkPrice())
            return fail(tr("Step price invalid!"));
        if (m_widgetStepPrice->getPrice() < kZero)
            return fail(tr("Step price must be higher than 0!"));
        if (skipIce)
            return true;
        if (m_order.direction == 1 && !(trigger < cur))
            return fail(tr("Tracking stop loss selling, trigger price must be lower than current price!"));
        if (m_order.direction == 0 && trigger < cur)
            return fail(tr("Tracking stop loss buying, trigger price must be higher than current price!"));
        return true;
    case BBO: {
        if (!valid(m_widgetStopLoss))
            return fail(tr("Loss price invalid!"));
        if (!tolerValid())
            return fail(tr("Tolerance price invalid!"));
        if (!valid(m_widgetTakeProfit))
            return fail(tr("Profit price invalid!"));
        // The rows of the side and the price mode, in order, each "a below b".
        struct Below
        {
            double a;
            double b;
            // Points to a string literal, which outlives the row. QT_TR_NOOP only marks the text
            // for translation, and tr() translates it when a row fails.
            const char* text;
        };
        const bool openMode = !m_useCurPrice;
        QVector<Below> rows;
        if (buy) {
            // A buy needs profit below the reference price and loss above it. With an open price
            // of 20, profit 18 and loss 22 pass all three rows, while profit 20 fails the second.
            rows = {{profit, loss, QT_TR_NOOP("Profit price must be lower than Loss price!")}};
            if (openMode)
                rows += {{profit, m_openPrice, QT_TR_NOOP("Profit price must be lower than open price!")},
                         {m_openPrice, loss, QT_TR_NOOP("Loss price must be higher than open price!")}};
            else if (!skipIce)
                rows += {{profit, cur, QT_TR_NOOP("Profit price must be lower than current price!")},
                         {cur, loss, QT_TR_NOOP("Loss price must be higher than current price!")}};
        } else {
            // A sell is the mirror image: with an open price of 20, loss 18 and profit 22 pass.
            // The open price rows apply even when skipIce is set, as they do not use the current
            // price.
            rows = {{loss, profit, QT_TR_NOOP("Profit price must be higher than Loss price!")}};
            if (openMode)
                rows += {{m_openPrice, profit, QT_TR_NOOP("Profit price must be higher than open price!")},
                         {loss, m_openPrice, QT_TR_NOOP("Loss price must be lower than open price!")}};
            else if (!skipIce)
                rows += {{cur, profit, QT_TR_NOOP("Profit price must be higher than current price!")},
                         {loss, cur, QT_TR_NOOP("Loss price must be lower than current price!")}};
        }
        for (const Below& row : rows) {
            // The comparison is strict, so equal prices fail. The first failing row gives the
            // message, which makes the row order matter.
            if (!(row.a < row.b))
                return fail(tr(row.text));
        }
        return true;
    }
    case SLO:
    case SMO:
        if (!valid(m_widgetStopPrice))
            return fail(tr("Trigger price invalid!"));
        if (type == SLO && !valid(m_widgetPrice))
            return fail(tr("Price invalid!"));
        if (skipIce)
            return true;
        // A sell has to trigger below the market and a buy above it. At a current price of 50, a
        // trigger of 50 is refused for both sides.
        if (!buy && !(trigger < cur))
            return fail(tr("The trigger price must be lower than the current price!"));
        if (buy && !(trigger > cur))
            return fail(tr("The trigger price must be higher than the current price!"));
        return true;
    case OCO:
        if (!valid(m_widgetStopLoss))
            return fail(tr("Loss price invalid!"));
        if (!valid(m_widgetTakeProfit))
            return fail(tr("Profit price invalid!"));
        if (skipIce)
            return true;
        // At a current price of 50, a buy passes with profit 48 and loss 52, and a sell with
        // profit 52 and loss 48.
        if (buy) {
            if (!(profit < cur))
                return fail(tr("The Profit price must be lower than the current price"));
            if (!(loss > cur))
                return fail(tr("The Loss price must be higher than the current price"));
            return true;
        }
        if (!(profit > cur))
            return fail(tr("The Profit price must be higher than the current price"));
        if (!(loss < cur))
            return fail(tr("The Loss price must be lower than the current price"));
        return true;
    // This value is no instruction type. sendChangeRequest passes it for orders that are not
    // conditional.
    case -1: {
        if (!valid(m_widgetPrice))
            return fail(tr("Price invalid!"));
        // The deviation warning is only for orders with no instruction bit besides 0x20. Values of
        // 0 and 0x20 go on, while 0x200 or 0x100000 return here.
        if (m_order.instruction & ~kInactiveBit)
            return true;
        QString text;
        // The box opens only if the deviation check asks for it, and declining it stops the
        // request.
        if (checkPriceDeviation(m_order.symbol.toUtf8(), m_widgetPrice->getPrice(), cur, m_security, text)
            && orderdialogs::runBox(0, tr("Warning"), text, nullptr, font().pixelSize()) != QDialog::Accepted)
            return false;
        return true;
    }
    default:
        return true;
    }
}

void CModifyInputView::showEvent(QShowEvent* event)
{
    TradeBaseWidget::showEvent(event);
    // setOrderData chooses the visible lines after construction and refreshTranslation can change
    // their labels, so the alignment is repeated at each show.
    orderdialogs::alignLabelColumn(this);
}
