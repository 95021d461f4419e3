/*
 * Builds the form that asks for a quote on one option and the modal dialog around it. setRequest
 * fills in the symbol and preselects a side from the sizes standing in the market. Pressing the
 * button checks symbol and quantity, looks up the exchange and emits an STQuoteRequest packed in a
 * QVariant. The dialog passes that signal on and closes; a request that fails a check emits
 * nothing, so the dialog stays open for correction.
 */
#include "QuoteRequestView.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "LogThread.h"
#include "OrderConversion.h"
#include "OrderRecords.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SymbolInputs.h"
#include "UiMsgNotifyManage.h"

QuoteRequestView::QuoteRequestView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuoteRequestView"));
    setMinimumSize(280, 180);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 8, 12, 8);
    page->setSpacing(6);

    m_symbolWidget = new SymbolLineView(this);
    m_symbolWidget->setObjectName(QStringLiteral("m_symbolWidget"));
    m_symbolWidget->setFixedHeight(56);
    m_symbolWidget->setLockBtnHidden(true);
    page->addWidget(m_symbolWidget);

    m_qtyWidget = new SymbolQuantityLineView(this);
    m_qtyWidget->setObjectName(QStringLiteral("m_qtyWidget"));
    m_qtyWidget->setFixedHeight(28);
    m_qtyWidget->setLockBtnHidden(true);
    m_qtyWidget->setLotSize(1);
    // Starts with a quantity that already passes the greater-than-0 check in onRequestBtnClicked.
    m_qtyWidget->getLineEdit()->setText(QStringLiteral("1"));
    page->addWidget(m_qtyWidget);

    auto* sides = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // Creation order is also the order on screen, from left to right, and the shared group keeps
    // one side checked at a time.
    const auto radio = [&](const char* name) {
        auto* r = new QRadioButton(this);
        r->setObjectName(QLatin1String(name));
        r->setFixedHeight(24);
        group->addButton(r);
        sides->addWidget(r);
        return r;
    };
    m_buyRadioBtn = radio("m_buyRadioBtn");
    m_sellRadioBtn = radio("m_sellRadioBtn");
    m_bothSizeRadioBtn = radio("m_bothSizeRadioBtn");
    page->addLayout(sides);

    auto* buttons = new QHBoxLayout;
    m_requestBtn = new QPushButton(this);
    m_requestBtn->setObjectName(QStringLiteral("requestBtn"));
    m_requestBtn->setFixedHeight(30);
    m_requestBtn->setMinimumWidth(80);
    buttons->addStretch(1);
    buttons->addWidget(m_requestBtn);
    buttons->addStretch(1);
    page->addLayout(buttons);
    connect(m_requestBtn, &QPushButton::clicked, this, &QuoteRequestView::onRequestBtnClicked);
    // Comes last because it sets texts on buttons that must exist by then.
    retranslate();
}

void QuoteRequestView::retranslate()
{
    m_buyRadioBtn->setText(tr("Bid Price"));
    m_sellRadioBtn->setText(tr("Ask Price"));
    m_bothSizeRadioBtn->setText(tr("Both Sides"));
    m_requestBtn->setText(tr("Request"));
}

void QuoteRequestView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QRadioButton* QuoteRequestView::sideButton(int side) const
{
    // Values other than 0 and 1 fall through to the both-sides button, so the result is never null
    // once the form is built.
    return side == 0 ? m_buyRadioBtn : side == 1 ? m_sellRadioBtn : m_bothSizeRadioBtn;
}

int QuoteRequestView::presetSide(const QString& bidSize, const QString& askSize)
{
    // Text that is not a whole number converts to 0 and so counts as no size. For example, bid "0"
    // and ask "12" give 0, a request for a bid.
    const bool bid = bidSize.toInt() > 0;
    const bool ask = askSize.toInt() > 0;
    // Only asks standing: the user wants a bid, and the other way round.
    if (!bid && ask)
        return 0;
    if (bid && !ask)
        return 1;
    // Sizes on both sides, or on neither, ask for both.
    return 2;
}

void QuoteRequestView::setRequest(const QString& symbol, const OptionQuotItem& item)
{
    // An empty symbol leaves the symbol line as it is and still open to input; the side is
    // preselected either way.
    if (!symbol.isEmpty()) {
        m_symbolWidget->setSymbol(symbol);
        market_quote::SecurityInfo info;
        if (SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info))
            m_symbolWidget->setSymbolName(getSecurityName(info, userLanguage()));
        m_symbolWidget->setSymbolEnabled(false);
    }
    sideButton(presetSide(item.bidSize, item.askSize))->setChecked(true);
}

void QuoteRequestView::onRequestBtnClicked()
{
    const QString symbol = m_symbolWidget->getSymbol();
    if (symbol.isEmpty()) {
        UiMsgNotifyManage::instance()->showMessage(tr("symbol cannot be empty"), this);
        return;
    }
    const int quantity = m_qtyWidget->getQuantity();
    if (quantity <= 0) {
        UiMsgNotifyManage::instance()->showMessage(tr("Inquiry quantity must be greater than 0"), this);
        return;
    }
    // Uses the same codes as presetSide and sideButton. With no button checked the result is 0.
    const int side = m_sellRadioBtn->isChecked() ? 1 : m_bothSizeRadioBtn->isChecked() ? 2 : 0;
    market_quote::SecurityInfo info;
    // The request needs the exchange from the security record, so without a record nothing is
    // emitted.
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info)) {
        LOG_ERROR("ui", QStringLiteral("[QuoteRequestView] %1 get securityInfo fail").arg(symbol));
        return;
    }
    STQuoteRequest request;
    request.symbol = symbol;
    request.exchange = info.exchange;
    request.ordertype = side;
    request.quantity = quantity;
    emit quoteRequestSignal(QVariant::fromValue(request));
}

MiniQuoteRequestView::MiniQuoteRequestView(QWidget* parent)
    : CommonDialog(parent)
{
    setObjectName(QStringLiteral("MiniQuoteRequestView"));
    m_view = new QuoteRequestView(this);
    setContentWidget(m_view);
    retranslate();
    resize(280, 220);
    setModal(true);
    connect(m_view, &QuoteRequestView::quoteRequestSignal, this, &MiniQuoteRequestView::onQuoteRequestSlot);
}

void MiniQuoteRequestView::retranslate()
{
    setTitle(tr("Quote Request"));
}

void MiniQuoteRequestView::setRequest(const QString& symbol, const OptionQuotItem& item)
{
    if (m_view)
        m_view->setRequest(symbol, item);
}

void MiniQuoteRequestView::onQuoteRequestSlot(const QVariant& request)
{
    // Emits before closing, so directly connected receivers run while the dialog is still open. It
    // closes whatever they decide about the request.
    emit quoteRequestSignal(request);
    close();
}
