/*
 * Offers four one-press orders priced from the best bid and ask, each shifted by an offset the
 * user sets. setSymbol empties the state, setSecurityInfo prepares the offset lines, and
 * updateQuotation stores the two best levels that repaintPrices writes onto the buttons. Clicks,
 * the focus chain and hot keys all meet in press, which works out the price and passes it to
 * placeFlashOrder for the checks and the hand-over to m_subTradeWidget. The flags m_hasBuy1 and
 * m_hasSell1 govern both what is shown and what can be sent. Without m_subTradeWidget prices can
 * still be shown, but no order goes out.
 */
#include "LightOrderWidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "OrderConversion.h"
#include "OrderRecords.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTable.h"
#include "SubTradeWidget.h"
#include "TradeBaseWidget.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

namespace {

// The height is fixed at 32 while the width may grow freely: 16777215 is Qt's own upper limit for
// a widget's size.
QPushButton* priceButton(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setMinimumSize(130, 32);
    b->setMaximumSize(16777215, 32);
    return b;
}

SymbolPriceLineView* offsetLine(QWidget* parent)
{
    auto* line = new SymbolPriceLineView(parent);
    line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    line->setMinimumSize(120, 32);
    line->setMaximumSize(16777215, 32);
    // The line's own label is hidden because the grid has a caption above it in the same column.
    line->setLabelHidden(true);
    line->setObjectName(QStringLiteral("dbspPrice"));
    return line;
}

} // namespace

CLightOrderWidget::CLightOrderWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CLightOrderWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(416, 278);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(20);
    outer->setContentsMargins(0, 3, 0, 20);

    auto* quantityBlock = new QVBoxLayout;
    quantityBlock->setSpacing(0);
    quantityBlock->setContentsMargins(0, -1, 25, -1);
    auto* quantityHead = new QHBoxLayout;
    quantityHead->setContentsMargins(-1, -1, -1, 6);
    m_qtyLabel = new QLabel(this);
    m_ckbAHFT = new CCheckBox(this);
    m_ckbAHFT->setObjectName(QStringLiteral("m_ckbAHFT"));
    quantityHead->addWidget(m_qtyLabel);
    quantityHead->addStretch(1);
    quantityHead->addWidget(m_ckbAHFT);
    auto* quantityRow = new QHBoxLayout;
    m_widgetQuantity = new SymbolQuantityLineView(this);
    m_widgetQuantity->setMinimumSize(190, 30);
    m_widgetQuantity->setMaximumSize(16777215, 30);
    m_widgetQuantity->setLabelHidden(true);
    quantityRow->addWidget(m_widgetQuantity);
    quantityRow->addStretch(1);
    quantityBlock->addLayout(quantityHead);
    quantityBlock->addLayout(quantityRow);
    outer->addLayout(quantityBlock);

    auto* hit = new QWidget(this);
    auto* hitGrid = new QGridLayout(hit);
    hitGrid->setSpacing(8);
    hitGrid->setContentsMargins(0, 0, 0, 0);
    m_lblSell1 = new QLabel(hit);
    m_lblSell1->setMinimumHeight(14);
    m_lblBuy1 = new QLabel(hit);
    m_lblPriceDiff1 = new QLabel(hit);
    m_btnBuy1 = priceButton(hit);
    m_btnSell1 = priceButton(hit);
    m_spPriceGap1 = offsetLine(hit);
    // The captions are crossed on purpose. A hit takes the other side of the book, so the Sell 1
    // price stands above Hit Buy and the Buy 1 price above Hit Sell.
    hitGrid->addWidget(m_lblSell1, 0, 0);
    hitGrid->addWidget(m_lblBuy1, 0, 1);
    hitGrid->addWidget(m_lblPriceDiff1, 0, 2);
    hitGrid->addWidget(m_btnBuy1, 1, 0);
    hitGrid->addWidget(m_btnSell1, 1, 1);
    hitGrid->addWidget(m_spPriceGap1, 1, 2);
    outer->addWidget(hit);

    auto* join = new QWidget(this);
    auto* joinGrid = new QGridLayout(join);
    joinGrid->setSpacing(8);
    joinGrid->setContentsMargins(0, 0, 0, 0);
    m_lblBuy2 = new QLabel(join);
    m_lblBuy2->setMinimumHeight(14);
    m_lblSell2 = new QLabel(join);
    m_lblPriceDiff2 = new QLabel(join);
    m_btnBuy2 = priceButton(join);
    m_btnSell2 = priceButton(join);
    m_spPriceGap2 = offsetLine(join);
    // Joining queues on one's own side, so here each caption matches the button below it.
    joinGrid->addWidget(m_lblBuy2, 0, 0);
    joinGrid->addWidget(m_lblSell2, 0, 1);
    joinGrid->addWidget(m_lblPriceDiff2, 0, 2);
    joinGrid->addWidget(m_btnBuy2, 1, 0);
    joinGrid->addWidget(m_btnSell2, 1, 1);
    joinGrid->addWidget(m_spPriceGap2, 1, 2);
    outer->addWidget(join);
    outer->addStretch(1);

    // Names the theme style sheets address; the page keeps its pointers.
    for (QLabel* l : {m_lblBuy1, m_lblSell1, m_lblPriceDiff1, m_lblBuy2, m_lblSell2, m_lblPriceDiff2, m_qtyLabel})
        l->setObjectName(QStringLiteral("lblTip"));
    m_btnBuy1->setObjectName(QStringLiteral("btnBuy"));
    m_btnBuy2->setObjectName(QStringLiteral("btnBuy"));
    m_btnSell1->setObjectName(QStringLiteral("btnSell"));
    m_btnSell2->setObjectName(QStringLiteral("btnSell"));
    retranslate();

    connect(m_btnBuy1, &QPushButton::clicked, this, &CLightOrderWidget::onBtnBuy1ClickedSlot);
    connect(m_btnSell1, &QPushButton::clicked, this, &CLightOrderWidget::onBtnSell1ClickedSlot);
    connect(m_btnBuy2, &QPushButton::clicked, this, &CLightOrderWidget::onBtnBuy2ClickedSlot);
    connect(m_btnSell2, &QPushButton::clicked, this, &CLightOrderWidget::onBtnSell2ClickedSlot);
    for (SymbolPriceLineView* line : {m_spPriceGap1, m_spPriceGap2}) {
        // Both offset lines and the quantity line feed the same signal, so a receiver learns that
        // a wheel turned but not on which line.
        connect(line, &SymbolPriceLineView::signWheelChangePrice, this, &CLightOrderWidget::signWheelChangePrice);
        // The buttons show what they would send: an offset change repaints
        // them at once, not only at the next quote.
        connect(line->getLineEdit(), &QLineEdit::textChanged, this, &CLightOrderWidget::repaintPrices);
    }
    connect(m_widgetQuantity, &SymbolQuantityLineView::signWheelQuantity, this,
            &CLightOrderWidget::signWheelChangePrice);
    // Set before the connect below, so this starting state does not go out as signCkbAHFT.
    m_ckbAHFT->setChecked(isOutsideHKDayTradingTime());
    connect(m_ckbAHFT, &CCheckBox::stateChanged, this, &CLightOrderWidget::signCkbAHFT);
}

CLightOrderWidget::~CLightOrderWidget() = default;

// Writes the plain captions without prices; repaintPrices is what puts the numbers in.
void CLightOrderWidget::retranslate()
{
    m_qtyLabel->setText(tr("Qty"));
    m_ckbAHFT->setText(tr("T+1"));
    m_lblPriceDiff1->setText(tr("Hit(Ticks)"));
    m_lblPriceDiff2->setText(tr("Join(Ticks)"));
    m_lblSell1->setText(tr("Sell"));
    m_lblBuy1->setText(tr("Buy"));
    // The trailing space makes this a different translation key from the "Buy" of the upper row,
    // so the two can be translated separately. The same holds for "Sell ".
    m_lblBuy2->setText(tr("Buy "));
    m_lblSell2->setText(tr("Sell "));
    m_btnBuy1->setText(tr("Hit Buy"));
    m_btnSell1->setText(tr("Hit Sell"));
    m_btnBuy2->setText(tr("Join Buy"));
    m_btnSell2->setText(tr("Join Sell"));
}

// Puts the buttons and captions back to their state before a quote. repaintPrices cannot do this,
// since it returns at once while m_hasQuote is false and would leave the old symbol's prices
// standing.
void CLightOrderWidget::resetTexts()
{
    m_btnBuy1->setText(tr("Hit Buy"));
    m_btnSell1->setText(tr("Hit Sell"));
    m_lblSell1->setText(tr("Sell 1"));
    m_lblBuy1->setText(tr("Buy 1"));
    m_btnBuy2->setText(tr("Join Buy"));
    m_btnSell2->setText(tr("Join Sell"));
    m_lblBuy2->setText(tr("Buy 1"));
    m_lblSell2->setText(tr("Sell 1"));
}

// Must run before quotes of the new symbol arrive, because updateQuotation compares each record
// with m_symbol.
void CLightOrderWidget::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    m_spPriceGap1->resetPrice();
    m_spPriceGap2->resetPrice();
    m_widgetQuantity->resetQuantity();
    // The old symbol's best levels must not price an order of the new one
    // before its first quote.
    m_buy1Price = m_sell1Price = 0;
    m_hasBuy1 = m_hasSell1 = false;
    m_hasQuote = false;
    // Has to come last. Emptying the offset lines above can fire textChanged, and repaintPrices
    // would then still write the old quote, because m_hasQuote is cleared only after that.
    resetTexts();
}

bool CLightOrderWidget::setSecurityInfo(const market_quote::SecurityInfo& info, const CSpreadTable& table)
{
    m_spPriceGap1->resetPrice();
    m_spPriceGap2->resetPrice();
    m_widgetQuantity->setLotSize(info.lot_size);
    for (SymbolPriceLineView* line : {m_spPriceGap1, m_spPriceGap2}) {
        line->setSecurityInfo(info, table);
        // A bound just under 0 lets an offset of exactly 0 pass and keeps negative ones out. It is
        // set before the price, so that the 0 below is judged against it.
        line->setMinPrice(-1e-9);
        line->setPrice(0, 0);
    }
    return true;
}

// Tells whether a level's volume text stands for a real quantity. "300" is read as a number, while
// "12.5K" would not parse and is accepted by its letter. "0", an empty text or "--" give false.
bool CLightOrderWidget::hasVolume(const QString& text)
{
    if (text.contains(QLatin1Char('K'), Qt::CaseInsensitive) || text.contains(QLatin1Char('M'), Qt::CaseInsensitive))
        return true;
    return text.toDouble() > 1e-9;
}

void CLightOrderWidget::updateQuotation(const QuotationDisplayData& record)
{
    // A symbol may stand for a main contract, whose quotes arrive under the contract's own symbol.
    // Those are taken as well; anything else is dropped, so that a late quote of another symbol
    // cannot price an order.
    if (record.symbol != m_symbol
        && SecurityBaseInfoManage::instance()->getMainContract(m_symbol) != record.symbol) {
        LOG_DEBUG("ui", QStringLiteral("[CLightOrderWidget] quote of %1 dropped, symbol %2")
                            .arg(record.symbol, m_symbol));
        return;
    }
    // Reads the first level of one side. An empty side clears the price as well as the flag, so
    // nothing of the previous quote remains.
    auto read = [this](const QVector<LevelRow>& levels, double& price, bool& has) {
        if (levels.isEmpty()) {
            price = 0;
            has = false;
            return;
        }
        // The panel knows how its price texts are written, so its parser is preferred. The plain
        // conversion serves only when no panel is set.
        price = m_subTradeWidget ? m_subTradeWidget->parsePriceText(levels.first().price)
                                 : levels.first().price.toDouble();
        // A level can carry a price but no volume. The price is stored all the same, and the flag
        // keeps it from being shown or sent.
        has = hasVolume(levels.first().volume);
    };
    read(record.askLevels, m_sell1Price, m_hasSell1);
    read(record.bidLevels, m_buy1Price, m_hasBuy1);
    // Has to be set before the repaint, which does nothing without it.
    m_hasQuote = true;
    repaintPrices();
}

// Uses the panel's security and spread table, so prices here read as they do for the symbol the
// panel holds. Without a panel the bare number is shown.
QString CLightOrderWidget::priceText(double price) const
{
    if (!m_subTradeWidget)
        return QString::number(price);
    return formatPriceBySecurity(m_subTradeWidget->m_tradeData.securityInfo, m_subTradeWidget->m_tradeData.spreadTable,
                                 price, 0);
}

namespace {
// Buy 1 / Sell 1 labels and buttons are restyled by the theme when their
// text changes; an unchanged text is not set again.
void setTextIfChanged(QAbstractButton* b, const QString& text)
{
    if (b->text() != text)
        b->setText(text);
}
void setTextIfChanged(QLabel* l, const QString& text)
{
    if (l->text() != text)
        l->setText(text);
}
} // namespace

// Uses the same four sums as press, and the two must be changed together, or a button would show a
// price other than the one it sends. With bid 10.00, ask 10.02, a hit offset of 0.01 and a join
// offset of 0.02, it shows Hit Sell 9.99, Join Buy 9.98, Hit Buy 10.03 and Join Sell 10.04.
void CLightOrderWidget::repaintPrices()
{
    if (!m_hasQuote)
        return;
    const double hit = m_spPriceGap1->getPrice();
    const double join = m_spPriceGap2->getPrice();
    // The bid prices Hit Sell and Join Buy, the ask the other two. One empty side therefore blanks
    // only its own pair, and the other pair stays usable.
    if (m_hasBuy1) {
        setTextIfChanged(m_btnSell1, tr("Hit Sell %1").arg(priceText(m_buy1Price - hit)));
        setTextIfChanged(m_btnBuy2, tr("Join Buy %1").arg(priceText(m_buy1Price - join)));
        const QString label = tr("Buy 1 %1").arg(priceText(m_buy1Price));
        setTextIfChanged(m_lblBuy1, label);
        setTextIfChanged(m_lblBuy2, label);
    } else {
        setTextIfChanged(m_btnSell1, tr("Hit Sell --"));
        setTextIfChanged(m_btnBuy2, tr("Join Buy --"));
        setTextIfChanged(m_lblBuy1, tr("Buy 1 --"));
        setTextIfChanged(m_lblBuy2, tr("Buy 1 --"));
    }
    if (m_hasSell1) {
        setTextIfChanged(m_btnBuy1, tr("Hit Buy %1").arg(priceText(m_sell1Price + hit)));
        setTextIfChanged(m_btnSell2, tr("Join Sell %1").arg(priceText(m_sell1Price + join)));
        const QString label = tr("Sell 1 %1").arg(priceText(m_sell1Price));
        setTextIfChanged(m_lblSell1, label);
        setTextIfChanged(m_lblSell2, label);
    } else {
        setTextIfChanged(m_btnBuy1, tr("Hit Buy --"));
        setTextIfChanged(m_btnSell2, tr("Join Sell --"));
        setTextIfChanged(m_lblSell1, tr("Sell 1 --"));
        setTextIfChanged(m_lblSell2, tr("Sell 1 --"));
    }
}

void CLightOrderWidget::setAHFTChecked(bool checked)
{
    // A real change of state also emits signCkbAHFT, just as a click does; setting the state it
    // already has emits nothing.
    m_ckbAHFT->setChecked(checked);
}

QCheckBox* CLightOrderWidget::getAHFTCheckBox() const
{
    return m_ckbAHFT;
}

QVector<QPair<QWidget*, bool>> CLightOrderWidget::getFocusChain() const
{
    // The flag is true for the four buttons, which doJob can act on, and false for the input
    // lines. The order follows the page from top to bottom.
    return {{m_widgetQuantity->getLineEdit(), false}, {m_btnBuy1, true}, {m_btnSell1, true},
            {m_spPriceGap1->getLineEdit(), false},    {m_btnBuy2, true}, {m_btnSell2, true},
            {m_spPriceGap2->getLineEdit(), false}};
}

// Carries out the focused button as if it had been clicked. An input line from the chain, or any
// other widget, does nothing.
void CLightOrderWidget::doJob(QWidget* current)
{
    if (current == m_btnBuy1)
        onBtnBuy1ClickedSlot();
    else if (current == m_btnSell1)
        onBtnSell1ClickedSlot();
    else if (current == m_btnBuy2)
        onBtnBuy2ClickedSlot();
    else if (current == m_btnSell2)
        onBtnSell2ClickedSlot();
}

// Empties only what the user typed. Symbol, best levels and flags stay, so the buttons remain
// priced, unlike after setSymbol.
void CLightOrderWidget::clearInputs()
{
    m_widgetQuantity->clearQuantity();
    m_spPriceGap1->clearPrice();
    m_spPriceGap2->clearPrice();
}

void CLightOrderWidget::onBtnBuy1ClickedSlot()
{
    LOG_INFO("ui", QStringLiteral("[CLightOrderWidget] Btn buy1 clicked"));
    press(Button::HitBuy, "Hit Buy");
}

void CLightOrderWidget::onBtnBuy2ClickedSlot()
{
    LOG_INFO("ui", QStringLiteral("[CLightOrderWidget] Btn buy2 clicked"));
    press(Button::JoinBuy, "Join Buy");
}

void CLightOrderWidget::onBtnSell1ClickedSlot()
{
    LOG_INFO("ui", QStringLiteral("[CLightOrderWidget] Btn sell1 clicked"));
    press(Button::HitSell, "Hit Sell");
}

void CLightOrderWidget::onBtnSell2ClickedSlot()
{
    LOG_INFO("ui", QStringLiteral("[CLightOrderWidget] Btn sell2 clicked"));
    press(Button::JoinSell, "Join Sell");
}

// Blocks until the box is closed. The result is always false, and press casts it to void because
// it has nothing to return.
bool CLightOrderWidget::showError(const QString& text)
{
    CommonMessageBox box(1, tr("Error"), text, this);
    setWidgetsFontSize(&box, font().pixelSize());
    box.exec();
    return false;
}

bool CLightOrderWidget::askWarning(const QString& text)
{
    CommonMessageBox box(2, tr("Warning"), text);
    // Only an explicit acceptance counts as yes; closing the box in another way stops the order.
    return TradeBaseWidget::execQuestion(box, font().pixelSize()) == QDialog::Accepted;
}

// Goes straight to press without the click slots, so the log and the name given to holdOrder show
// that a key was used. Ids outside 7 to 10 are logged and then ignored.
void CLightOrderWidget::pressHotKey(uint id)
{
    LOG_INFO("ui", QStringLiteral("[CLightOrderWidget] hot key %1").arg(id));
    switch (id) {
    case 7: press(Button::HitBuy, "hot key 7"); break;
    case 8: press(Button::HitSell, "hot key 8"); break;
    case 9: press(Button::JoinBuy, "hot key 9"); break;
    case 10: press(Button::JoinSell, "hot key 10"); break;
    default: break;
    }
}

void CLightOrderWidget::press(Button button, const char* road)
{
    if (!m_subTradeWidget)
        return;
    // One order at a time across the panel: a press while a box of another
    // order is open does nothing.
    const CSubTradeWidget::OrderInProgress order = m_subTradeWidget->holdOrder(QLatin1String(road));
    if (!order)
        return;
    // The price is fixed here; quotes arriving under a box do not move it.
    const double hit = m_spPriceGap1->getPrice();
    const double join = m_spPriceGap2->getPrice();
    switch (button) {
    case Button::HitBuy:
        // A hit buy is priced from the ask, so it needs a seller. Without this test the order
        // would be built on a stored price that has no volume behind it, or on 0.
        if (!m_hasSell1)
            return void(showError(tr("Market Sell 1 No pending orders")));
        placeFlashOrder(0, m_sell1Price + hit);
        break;
    case Button::HitSell:
        if (!m_hasBuy1)
            return void(showError(tr("Market Buy 1 No pending orders")));
        placeFlashOrder(1, m_buy1Price - hit);
        break;
    case Button::JoinBuy:
        // Joining the buyers is priced from the bid, so this tests the same flag as Hit Sell,
        // although the order is a buy.
        if (!m_hasBuy1)
            return void(showError(tr("Market Buy 1 No pending orders")));
        placeFlashOrder(0, m_buy1Price - join);
        break;
    case Button::JoinSell:
        if (!m_hasSell1)
            return void(showError(tr("Market Sell 1 No pending orders")));
        placeFlashOrder(1, m_sell1Price + join);
        break;
    }
}

// The steps run from cheap to costly for the user: the connection, the fields the panel fills, the
// hard limits, and only then the questions that can be answered with yes. Each early return leaves
// without sending.
void CLightOrderWidget::placeFlashOrder(int side, double price)
{
    if (!m_subTradeWidget->isTradeConnected()) {
        m_subTradeWidget->notifyTradeServerDown();
        return;
    }
    STAddOrderRequest request;
    // The panel fills the common fields first and the lines below then overwrite those that belong
    // to this page, so this call has to stay ahead of them.
    if (!m_subTradeWidget->checkAndFillRequest(request))
        return;
    const market_quote::TradeDataItem& data = m_subTradeWidget->orderTradeData();
    // 0 buys and 1 sells, as press passes them.
    request.orderType = side;
    request.quantity = double(m_widgetQuantity->getQuantity());
    request.openClose = 0;
    request.price = price;
    request.instruction = 0;
    request.instruction2 = m_subTradeWidget->getAfterHoursFlag();
    request.exchange = data.securityInfo.exchange;
    // A combination of several legs may trade at 0 or below, so only single securities are held to
    // a positive price. A bid of 0.01 with a hit offset of 0.02 gives -0.01 and is refused here.
    if (data.securityInfo.leg_count <= 1 && request.price < 1e-8) {
        showError(tr("The  price must be greater than 0. Please re-enter"));
        return;
    }
    if (request.quantity < 1e-8) {
        showError(tr("The quantity is empty!"));
        return;
    }
    QString text;
    // The check fills in the text and the question appears only if it finds something to warn
    // about. Answering no drops the order; answering yes goes on to the quantity check, which may
    // ask a second time.
    if (checkPriceDeviation(request.symbol.toUtf8(), request.price, data.lastPrice, data.securityInfo, text)
        && !askWarning(text))
        return;
    if (checkQuantityWarning(request.symbol.toUtf8(), request.quantity, text) && !askWarning(text))
        return;
    m_subTradeWidget->submitOrder(request, this);
}

void CLightOrderWidget::changeEvent(QEvent* event)
{
    // Only the language change is dealt with here; other change events go on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        return;
    }
    QWidget::changeEvent(event);
}
