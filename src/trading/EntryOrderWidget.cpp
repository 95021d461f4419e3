/*
 * Lays out four price lines over a quantity line and gives the owner one place to fill, read and
 * check them. setTradeData prepares the lines for a symbol, and the user or the setters then
 * change them. checkOrderPrices reads them back and stops at the first bad value. The pop-up's
 * buttons all end in choosePriceSource, which stores the source, locks or frees the entry line and
 * tells the owner through btnPriceClickedSignal. The stored source also decides which label
 * retranslate puts on the entry line.
 */
#include "EntryOrderWidget.h"

#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "CommonMessageBox.h"
#include "FollowPricePopWnd.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "TradeBaseWidget.h"

namespace {

// Loss, profit and tolerance may sit at 0 or below the market's floor (a
// spread or a far stop): their lines take anything above this bound.
constexpr double kOpenLowerBound = -1e8;
// Prices are doubles, so a value up to this bound counts as 0 instead of being compared with 0
// exactly.
constexpr double kZero = 1e-9;

} // namespace

CEntryOrderWdgt::CEntryOrderWdgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CEntryOrderWdgt"));
    resize(260, 180);
    setMinimumSize(260, 180);
    setMaximumSize(16777215, 180);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spbOrderPrice = new SymbolTypePriceLineView(this);
    m_spbOrderPrice->setObjectName(QStringLiteral("m_spbOrderPrice"));
    m_spbOrderPrice->setMinimumSize(200, 28);
    m_spbOrderPrice->setMaximumSize(240, 28);
    m_spbProfitPrice = new SymbolPriceLineView(this);
    m_spbProfitPrice->setObjectName(QStringLiteral("m_spbProfitPrice"));
    m_spbLossPrice = new SymbolPriceLineView(this);
    m_spbLossPrice->setObjectName(QStringLiteral("m_spbLossPrice"));
    m_spbTolerPrice = new SymbolPriceLineView(this);
    m_spbTolerPrice->setObjectName(QStringLiteral("m_spbTolerPrice"));
    for (SymbolPriceLineView* line : {m_spbProfitPrice, m_spbLossPrice, m_spbTolerPrice}) {
        line->setMinimumSize(0, 28);
        line->setMaximumSize(240, 28);
    }
    m_quantityWidget = new SymbolQuantityLineView(this);
    m_quantityWidget->setObjectName(QStringLiteral("m_quantityWidget"));
    m_quantityWidget->setMinimumSize(175, 28);
    m_quantityWidget->setMaximumSize(240, 28);
    layout->addWidget(m_spbOrderPrice);
    layout->addWidget(m_spbProfitPrice);
    layout->addWidget(m_spbLossPrice);
    layout->addWidget(m_spbTolerPrice);
    layout->addWidget(m_quantityWidget);

    // The pop-up has to exist before the connects below, which reach into its button members.
    m_popup = new CFollowPricePopWnd(this);
    m_popup->hide();
    retranslate();
    m_spbOrderPrice->setLockBtnHidden(false);

    connect(m_spbOrderPrice, &SymbolTypePriceLineView::signFollowPriceClicked, this,
            &CEntryOrderWdgt::OnBtnFollowPriceClicked);
    connect(m_popup->m_btnPrice, &QPushButton::clicked, this, &CEntryOrderWdgt::OnBtnPriceClicked);
    connect(m_popup->m_btnMarketPrice, &QPushButton::clicked, this, &CEntryOrderWdgt::OnBtnMarketPriceClicked);
    connect(m_popup->m_btnBuy1Price, &QPushButton::clicked, this, &CEntryOrderWdgt::OnBtnBuy1PriceClicked);
    connect(m_popup->m_btnSell1Price, &QPushButton::clicked, this, &CEntryOrderWdgt::OnBtnSell1PriceClicked);
    // Only loss, profit and entry edits are passed on. Tolerance and quantity have no change
    // signal here, so an owner reads them when it needs them.
    connect(m_spbLossPrice, &SymbolPriceLineView::priceChangedSignal, this, &CEntryOrderWdgt::lossPriceChangeSignal);
    connect(m_spbProfitPrice, &SymbolPriceLineView::priceChangedSignal, this,
            &CEntryOrderWdgt::profitPriceChangeSignal);
    connect(m_spbOrderPrice, &SymbolPriceLineView::priceChangedSignal, this,
            &CEntryOrderWdgt::orderPriceChangeSignal);
}

// The lines and the pop-up are children of this widget, so Qt deletes them with it.
CEntryOrderWdgt::~CEntryOrderWdgt() = default;

// The getters return what the lines hold, without any check. An order should read them only after
// checkOrderPrices has returned true.
double CEntryOrderWdgt::getOrderPrice() const { return m_spbOrderPrice->getPrice(); }
double CEntryOrderWdgt::getProfitPrice() const { return m_spbProfitPrice->getPrice(); }
double CEntryOrderWdgt::getLossPrice() const { return m_spbLossPrice->getPrice(); }
double CEntryOrderWdgt::getTolerPrice() const { return m_spbTolerPrice->getPrice(); }
QString CEntryOrderWdgt::getOrderPriceText() const { return m_spbOrderPrice->getPriceText(); }
QString CEntryOrderWdgt::getProfitPriceText() const { return m_spbProfitPrice->getPriceText(); }
QString CEntryOrderWdgt::getLossPriceText() const { return m_spbLossPrice->getPriceText(); }
QString CEntryOrderWdgt::getTolerPriceText() const { return m_spbTolerPrice->getPriceText(); }
double CEntryOrderWdgt::getQuantity() const { return m_quantityWidget->getQuantity(); }

bool CEntryOrderWdgt::setOrderPrice(double price) { return m_spbOrderPrice->setPrice(price, 0); }
bool CEntryOrderWdgt::setProfitPrice(double price) { return m_spbProfitPrice->setPrice(price, 0); }
bool CEntryOrderWdgt::setLossPrice(double price) { return m_spbLossPrice->setPrice(price, 0); }

bool CEntryOrderWdgt::setQuantity(double quantity)
{
    // The fraction is cut, not rounded: 250.9 is offered as 250. The result is the quantity line's
    // own answer to that number.
    return m_quantityWidget->checkQuantity(int(std::trunc(quantity)));
}

void CEntryOrderWdgt::setInputFocus(int which)
{
    // Any other value leaves the focus where it is.
    if (which == 0)
        m_quantityWidget->getLineEdit()->setFocus();
    else if (which == 1)
        m_spbOrderPrice->setEditFocus();
}

void CEntryOrderWdgt::resetInput()
{
    m_quantityWidget->resetQuantity();
    // The entry line has a derived type, and a braced list in a range-for needs one element type,
    // hence the cast.
    for (SymbolPriceLineView* line :
         {m_spbLossPrice, static_cast<SymbolPriceLineView*>(m_spbOrderPrice), m_spbTolerPrice, m_spbProfitPrice})
        line->resetPrice();
}

void CEntryOrderWdgt::clearInput()
{
    m_quantityWidget->clearQuantity();
    for (SymbolPriceLineView* line :
         {m_spbLossPrice, static_cast<SymbolPriceLineView*>(m_spbOrderPrice), m_spbTolerPrice, m_spbProfitPrice})
        line->clearPrice();
}

QVector<QWidget*> CEntryOrderWdgt::getInputWidgets() const
{
    return {m_spbOrderPrice->getLineEdit(), m_spbProfitPrice->getLineEdit(), m_spbLossPrice->getLineEdit(),
            m_spbTolerPrice->getLineEdit(), m_quantityWidget->getLineEdit()};
}

// Fills the form for a new symbol. The order matters: the lines get their security and spread
// table first, then the wider bound, and only then the default prices that must fit within it.
void CEntryOrderWdgt::setTradeData(const market_quote::TradeDataItem& data)
{
    // Kept because OnBtnFollowPriceClicked asks about the quote right long after this call.
    m_security = data.securityInfo;
    for (SymbolPriceLineView* line :
         {static_cast<SymbolPriceLineView*>(m_spbOrderPrice), m_spbLossPrice, m_spbTolerPrice, m_spbProfitPrice})
        line->setSecurityInfo(data.securityInfo, data.spreadTable);
    // The entry line is left out on purpose of this loop: it keeps the floor that comes with its
    // security.
    for (SymbolPriceLineView* line : {m_spbLossPrice, m_spbProfitPrice, m_spbTolerPrice})
        line->setMinPrice(kOpenLowerBound);
    // Tolerance is a distance, so it counts two ticks up from 0, not from a price: 0.02 with a
    // tick of 0.01. It needs no quote and is therefore set even without the quote right.
    m_spbTolerPrice->setPrice(data.spreadTable.priceUpTicks(0, 2), 0);
    // The last price may be shown only with the quote right. Without it entry, loss and profit are
    // not touched here.
    if (hasQuoteDisplayRight(m_security)) {
        setOrderPrice(data.lastPrice);
        // The defaults lie 100 ticks to each side of the last price, in the order a long needs. At
        // 50.00 with a tick of 0.01, loss becomes 49.00 and profit 51.00.
        setLossPrice(data.spreadTable.priceDownTicks(data.lastPrice, 100));
        setProfitPrice(data.spreadTable.priceUpTicks(data.lastPrice, 100));
    }
    // A lot size of 0 or less is not passed on, so the quantity line keeps the one it had.
    if (data.securityInfo.lot_size > 0)
        m_quantityWidget->setLotSize(int(data.securityInfo.lot_size));
}

// Always returns false, so that a check can show its message and fail in a single return
// statement.
bool CEntryOrderWdgt::refuse(const QString& text)
{
    CommonMessageBox box(1, tr("Error"), text, this);
    TradeBaseWidget::execQuestion(box, font().pixelSize());
    return false;
}

// Each line is checked alone before any are compared, so the comparisons further down work only on
// prices that have passed.
bool CEntryOrderWdgt::checkOrderPrices(int side)
{
    if (!m_spbOrderPrice->checkPrice())
        return refuse(tr("Price invalid!"));
    // A stop or target at 0 would sit at no price at all: the line's own
    // bound lets 0 and negatives through (spreads), the order does not.
    if (!m_spbLossPrice->checkPrice() || getLossPrice() <= kZero)
        return refuse(tr("Loss price invalid!"));
    if (!m_spbProfitPrice->checkPrice() || getProfitPrice() <= kZero)
        return refuse(tr("Profit price invalid!"));
    // A tolerance of 0 means none and skips the line's own check. Any other value, such as 0.02 or
    // -0.02, has to pass it.
    if (std::fabs(getTolerPrice()) > kZero && !m_spbTolerPrice->checkPrice())
        return refuse(tr("Tolerance price invalid!"));
    const double entry = getOrderPrice();
    const double profit = getProfitPrice();
    const double loss = getLossPrice();
    // Equality is refused too. With an entry of 50, a long passes with profit 51 and loss 49,
    // while a profit of exactly 50 fails; a short needs the two the other way round. Any other
    // side skips these comparisons.
    if (side == 0) {
        if (profit <= entry)
            return refuse(tr("Profit price must be higher than open price!"));
        if (loss >= entry)
            return refuse(tr("Loss price must be lower than open price!"));
    } else if (side == 1) {
        if (profit >= entry)
            return refuse(tr("Profit price must be lower than open price!"));
        if (loss <= entry)
            return refuse(tr("Loss price must be higher than open price!"));
    }
    return true;
}

QString CEntryOrderWdgt::priceLabel(int source) const
{
    switch (source) {
    case Price: return tr("Price");
    case Latest: return tr("Latest");
    case Bid1: return tr("Bid1");
    case Ask1: return tr("Ask1");
    default: return QString();
    }
}

void CEntryOrderWdgt::retranslate()
{
    setWindowTitle(tr("Form"));
    const QString label = priceLabel(m_priceSource);
    // priceLabel returns an empty text for an unknown source, and the label then stays as it is.
    if (!label.isEmpty())
        m_spbOrderPrice->setLabelText(label);
    m_spbLossPrice->setLabelText(tr("Loss"));
    m_spbTolerPrice->setLabelText(tr("Toler"));
    m_spbProfitPrice->setLabelText(tr("Profit"));
}

void CEntryOrderWdgt::OnBtnFollowPriceClicked()
{
    // Following a price would reveal the quote, so without the right the pop-up stays shut and the
    // source cannot be changed from it.
    if (!hasQuoteDisplayRight(m_security))
        return;
    const QPoint cursor = QCursor::pos();
    m_popup->move(m_popup->popupPosition(cursor));
    // Written again at each opening, because the pop-up's own retranslate puts its default wording
    // back after a language change.
    m_popup->m_btnBuy1Price->setText(tr("Follow Bid 1"));
    m_popup->m_btnSell1Price->setText(tr("Follow Ask 1"));
    m_popup->show();
}

// The single road for all four choices. Label, source and pop-up are settled before the signal
// goes out, so a directly connected slot that calls priceSource() already sees the new value.
void CEntryOrderWdgt::choosePriceSource(int source)
{
    m_spbOrderPrice->setLabelText(priceLabel(source));
    m_priceSource = source;
    m_popup->hide();
    // Only a specified price can be typed. A followed one is written by the owner, and typing
    // would compete with it.
    m_spbOrderPrice->setPriceEnabled(source == Price);
    emit btnPriceClickedSignal(source);
}

void CEntryOrderWdgt::OnBtnPriceClicked() { choosePriceSource(Price); }
void CEntryOrderWdgt::OnBtnMarketPriceClicked() { choosePriceSource(Latest); }
void CEntryOrderWdgt::OnBtnBuy1PriceClicked() { choosePriceSource(Bid1); }
void CEntryOrderWdgt::OnBtnSell1PriceClicked() { choosePriceSource(Ask1); }
