/*
 * Builds and runs one quote column: symbol header, ticker, order book, broker queues and, below
 * them, an order panel or a contract table. setSymbol() clears the parts, hands them the symbol
 * and asks for quotes and ticker rows under viewId(); while the column is shown, a timer repeats
 * these requests. The answers come back through updateQuotationData() and updateTradeTicker(),
 * which pass them to the parts. Header, panel, contract table and history dialog may be absent, so
 * their pointers are tested before use. The number of book levels is shared by the whole process.
 */
#include "Ccustomtradelist.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "BrokerViews.h"
#include "ContractInfo.h"
#include "ExchangeRules.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewD.h"
#include "LogThread.h"
#include "OrderMenus.h"
#include "QuotePagesCommon.h"
#include "Rights.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SymbolPriceMsg.h"
#include "TickDetailedDialogHook.h"
#include "TradeBaseWidget.h"
#include "TradeColumnHooks.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

namespace {

// Shared by every column of the process, like the user's last choice.
int g_gearCount = 5;

// A shown column repeats its requests five times a second (1000 / 200).
constexpr int kPollMs = 200;
constexpr int kTickerRows = 50;

QFrame* makeLine(QWidget* parent, int maximumHeight)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setMaximumHeight(maximumHeight);
    return line;
}

// The symbol of a quotation answer: the symbol asked for, which the model
// always writes, else the security's own.
QString recordSymbol(const QuotationDisplayData& record)
{
    return record.quoteSymbol.isEmpty() ? record.symbol : record.quoteSymbol;
}

} // namespace

int Ccustomtradelist::gearCount()
{
    return g_gearCount;
}

// Changes the shared number alone; an open column keeps its button text and book height until
// applyGear() runs on it.
void Ccustomtradelist::resetGearCount()
{
    g_gearCount = 5;
}

Ccustomtradelist::Ccustomtradelist(QWidget* parent, UiMarketDataManage* market, CUIPositionDataManage* positions)
    : QWidget(parent)
    , m_market(quotepages::marketBridge(market))
    , m_positions(positions ? positions : CUIDataManage::instance()->getUIPositionDataManage())
{
    LOG_INFO("ui", QStringLiteral("[Ccustomtradelist] Init Ccustomtradelist"));
    // Makes the containers and empty layouts that the rest of this constructor fills, so nothing
    // below can move above it.
    setupUi();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    auto* tickerLayout = new QVBoxLayout(m_tickerTableView);
    tickerLayout->setContentsMargins(0, 0, 0, 0);
    m_tickerView = new LevelQuoteViewD(m_tickerTableView, 10);
    m_tickerView->setFocusPolicy(Qt::NoFocus);
    tickerLayout->addWidget(m_tickerView);

    m_levelView = new LevelQuoteViewA(m_widgetLevel, 5);
    m_levelView->setFocusPolicy(Qt::NoFocus);
    verticalLayout_9->addWidget(m_levelView);
    // Takes over the gear last chosen in any column. It sets the level count of the book view, so
    // that view must exist by now.
    applyGear(g_gearCount);

    m_brokerB = new BrokerViewB(this);
    m_brokerB->setFocusPolicy(Qt::NoFocus);
    m_verticalLayoutBroker->addWidget(m_brokerB);

    // The timer is only prepared here; showEvent() starts it and hideEvent() stops it.
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &Ccustomtradelist::onUpdateQuotationData);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &Ccustomtradelist::on_themeChanged);
    connect(m_MoreButton, &QPushButton::clicked, this, &Ccustomtradelist::onMoreButtonClicked);
    connect(m_changeBtn, &QPushButton::clicked, this, &Ccustomtradelist::onChangeButtonClicked);
    m_brockerWidget->show();

    // The order panel needs both the right and a registered creator. If either is missing, the
    // contract table takes its place, so exactly one of m_subTrade and m_contractInfo is set once
    // this constructor is done.
    const SubTradeWidgetCreator createSubTrade = subTradeWidgetCreator();
    const bool premium = CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM);
    if (premium && !createSubTrade)
        LOG_ERROR("ui", QStringLiteral("[Ccustomtradelist] No order panel registered: the contract table shows instead"));
    if (premium && createSubTrade) {
        m_separator = makeLine(this, 1);
        m_separator->setLineWidth(1);
        // Created without a parent; adding it to the layout below gives it one, but the destructor
        // still deletes it by hand.
        m_subTrade = createSubTrade(nullptr);
        m_subTrade->setFocusPolicy(Qt::NoFocus);
        m_subTrade->setSymbolLineShown(false);
        m_subTrade->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // The panel can change the symbol by itself. That runs the same setSymbol() as a call from
        // outside, and the flag there stops the two from calling each other in a circle.
        connect(m_subTrade, &CSubTradeWidgetBase::symbolChangeSignal, this, &Ccustomtradelist::setSymbol);
        connect(m_subTrade, &CSubTradeWidgetBase::accountChangeSignal, this, &Ccustomtradelist::onAccountChangeSlot);
        connect(m_subTrade, &CSubTradeWidgetBase::signWheelChangePrice, this, &Ccustomtradelist::slotWheelChangePrice);
        connect(m_levelView, &LevelQuoteViewA::PriceClickedSignal, this, &Ccustomtradelist::onPriceClicked);
        // With this column as the context object, Qt drops the connection when the column is
        // destroyed, so the lambda cannot run on a dead object.
        connect(UiData::instance(), &UiData::hotkeyTriggerSignal, this,
                [this](BaseConfig::HotKeyFunType id) { onHotkeyTrigger(uint(id)); });
        m_verticalLayoutSubTrade->addWidget(m_separator);
        m_verticalLayoutSubTrade->addWidget(m_subTrade);
    } else {
        m_contractInfo = new CContractInfo(nullptr);
        m_contractInfo->setFocusPolicy(Qt::NoFocus);
        m_contractInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        m_verticalLayoutSubTrade->addWidget(m_contractInfo);
    }

    // Names this column as the receiver of the ticker rows for its view id; the destructor takes
    // that back with removeTradeTickerCallback().
    m_market->createTradeTickerModel(QString::fromLatin1(viewId()), this, 0);
    connect(m_detailsBtn, &QPushButton::clicked, this, &Ccustomtradelist::onDetailBtnClicked);
    m_detailsBtn->setToolTip(tr("History Ticker"));
    // Both objects are needed: the viewport reports wheel turns and a smaller window, the contents
    // report a column that has grown taller.
    m_scrollArea->viewport()->installEventFilter(this);
    scrollAreaWidgetContents->installEventFilter(this);
    // Comes after the panel branch because the separator, if there is one, gets its final name
    // here too.
    applyObjectNames();
    if (m_statisticsView)
        m_statisticsView->setDetailBtnVisible(true);
}

Ccustomtradelist::~Ccustomtradelist()
{
    LOG_INFO("ui", QStringLiteral("[Ccustomtradelist] delete Ccustomtradelist"));
    // Polling ends first, so no timer tick can renew the subscription cancelled below.
    m_timer.stop();
    const QString id = QString::fromLatin1(viewId());
    // The market and position managers were given a pointer to this column, so its registrations
    // end before any of its parts are deleted.
    m_market->unsubQuotation(id);
    m_market->removeTradeTickerCallback(id);
    m_positions->unsubscribePosition(this);
    // The dialog reports its end to this column: it goes while the column
    // is still whole.
    if (m_hisTickDialog) {
        // Keeps colseHisTickDialogSlot() from being called by the dialog while it is being
        // deleted.
        disconnect(m_hisTickDialog, nullptr, this, nullptr);
        delete m_hisTickDialog.data();
    }
    // Left to their parent, the panel and the table would be deleted in the QWidget destructor,
    // when the members of this class are already gone. Deleting the one that is null does nothing.
    delete m_subTrade;
    m_subTrade = nullptr;
    delete m_contractInfo;
    m_contractInfo = nullptr;
}

// Builds the widget tree from the outside in: the header on top, then a scroll area with ticker,
// order book and brokers. m_tickerTableView, verticalLayout_9, m_verticalLayoutBroker and
// m_verticalLayoutSubTrade stay empty here; the constructor puts the views into them.
void Ccustomtradelist::setupUi()
{
    setObjectName(QStringLiteral("Ccustomtradelist"));
    resize(262, 778);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto noSpace = [](QBoxLayout* layout) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    };
    verticalLayout_11 = new QVBoxLayout(this);
    verticalLayout_11->setObjectName(QStringLiteral("verticalLayout_11"));
    noSpace(verticalLayout_11);

    const StatisticsViewCreator createHeader = statisticsViewCreator();
    if (createHeader) {
        m_statisticsView = createHeader(this);
        m_statisticsView->setObjectName(QStringLiteral("m_statisticsView"));
        m_statisticsView->setMinimumHeight(150);
        verticalLayout_11->addWidget(m_statisticsView);
    } else {
        LOG_ERROR("ui", QStringLiteral("[Ccustomtradelist] No symbol header registered: the header stays empty"));
        m_headerPlaceholder = new QWidget(this);
        m_headerPlaceholder->setObjectName(QStringLiteral("m_statisticsView"));
        m_headerPlaceholder->setMinimumHeight(150);
        verticalLayout_11->addWidget(m_headerPlaceholder);
    }

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("m_scrollArea"));
    // Makes the contents follow the size of the viewport; without it they would keep a size of
    // their own and the ticker could not stretch or give way.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 243, 767);
    auto* verticalLayout_10 = new QVBoxLayout(scrollAreaWidgetContents);
    noSpace(verticalLayout_10);

    auto* bottomWidget = new QWidget(scrollAreaWidgetContents);
    bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    auto* verticalLayout_2 = new QVBoxLayout(bottomWidget);
    noSpace(verticalLayout_2);

    // Ticker: caption, history button, line and the table.
    auto* tickwidget = new QWidget(bottomWidget);
    tickwidget->setObjectName(QStringLiteral("tickwidget"));
    auto* verticalLayout_4 = new QVBoxLayout(tickwidget);
    noSpace(verticalLayout_4);
    auto* verticalLayout_3 = new QVBoxLayout;
    noSpace(verticalLayout_3);
    auto* horizontalLayout = new QHBoxLayout;
    noSpace(horizontalLayout);
    m_tickerLabel = new QLabel(tickwidget);
    m_tickerLabel->setObjectName(QStringLiteral("m_tickerLabel"));
    m_tickerLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tickerLabel->setMinimumHeight(25);
    m_tickerLabel->setMaximumHeight(28);
    m_tickerLabel->setBaseSize(180, 25);
    horizontalLayout->addWidget(m_tickerLabel);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_detailsBtn = new QPushButton(tickwidget);
    m_detailsBtn->setObjectName(QStringLiteral("m_detailsBtn"));
    m_detailsBtn->setFixedSize(20, 20);
    m_detailsBtn->setFocusPolicy(Qt::NoFocus);
    horizontalLayout->addWidget(m_detailsBtn);
    verticalLayout_3->addLayout(horizontalLayout);
    QFrame* line_2 = makeLine(tickwidget, 1);
    line_2->setObjectName(QStringLiteral("line_2"));
    // Collected so that applyObjectNames() can later give these lines one common name.
    m_formLines << line_2;
    verticalLayout_3->addWidget(line_2);
    verticalLayout_4->addLayout(verticalLayout_3);
    m_tickerTableView = new QWidget(tickwidget);
    m_tickerTableView->setObjectName(QStringLiteral("m_tickerTableView"));
    m_tickerTableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The part that gives way first: five trades at the least, so the
    // order panel below fits a 1000-pixel screen without a scroll.
    m_tickerTableView->setMinimumHeight(125);
    m_tickerTableView->setMaximumHeight(420);
    verticalLayout_4->addWidget(m_tickerTableView);
    verticalLayout_2->addWidget(tickwidget);

    QFrame* line = makeLine(bottomWidget, 1);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(1);
    m_formLines << line;
    verticalLayout_2->addWidget(line);

    auto* bottomW = new QWidget(bottomWidget);
    bottomW->setObjectName(QStringLiteral("bottomW"));
    auto* verticalLayout_8 = new QVBoxLayout(bottomW);
    noSpace(verticalLayout_8);
    verticalLayout_8->setAlignment(Qt::AlignTop);

    // Order book: captions, gear button, table, line.
    m_levewidget = new QWidget(bottomW);
    m_levewidget->setObjectName(QStringLiteral("levewidget"));
    auto* verticalLayout_5 = new QVBoxLayout(m_levewidget);
    noSpace(verticalLayout_5);
    auto* lay2 = new QVBoxLayout;
    noSpace(lay2);
    lay2->setAlignment(Qt::AlignTop);
    auto* horizontalLayout_4 = new QHBoxLayout;
    noSpace(horizontalLayout_4);
    m_labelLevelQuotBuy = new QLabel(m_levewidget);
    m_labelLevelQuotBuy->setObjectName(QStringLiteral("m_labelLevelQuotBuy"));
    m_labelLevelQuotSell = new QLabel(m_levewidget);
    m_labelLevelQuotSell->setObjectName(QStringLiteral("m_labelLevelQuotSell"));
    for (QLabel* label : {m_labelLevelQuotBuy, m_labelLevelQuotSell}) {
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        label->setFixedHeight(25);
        horizontalLayout_4->addWidget(label);
    }
    m_MoreButton = new QPushButton(m_levewidget);
    m_MoreButton->setObjectName(QStringLiteral("m_MoreButton"));
    m_MoreButton->setMaximumSize(20, 20);
    m_MoreButton->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_4->addWidget(m_MoreButton);
    lay2->addLayout(horizontalLayout_4);
    m_widgetLevel = new QWidget(m_levewidget);
    m_widgetLevel->setObjectName(QStringLiteral("m_widgetLevel"));
    m_widgetLevel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_widgetLevel->setMinimumHeight(164);
    m_widgetLevel->setMaximumHeight(155);
    verticalLayout_9 = new QVBoxLayout(m_widgetLevel);
    noSpace(verticalLayout_9);
    lay2->addWidget(m_widgetLevel);
    QFrame* line_4 = makeLine(m_levewidget, 1);
    line_4->setObjectName(QStringLiteral("line_4"));
    line_4->setFixedHeight(1);
    m_formLines << line_4;
    lay2->addWidget(line_4);
    verticalLayout_5->addLayout(lay2);
    verticalLayout_8->addWidget(m_levewidget);

    // Brokers, then the order panel or the contract table.
    auto* widget = new QWidget(bottomW);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* verticalLayout_7 = new QVBoxLayout(widget);
    noSpace(verticalLayout_7);
    m_brockerWidget = new QWidget(widget);
    m_brockerWidget->setObjectName(QStringLiteral("m_brockerWidget"));
    m_brockerWidget->setMinimumHeight(300);
    auto* verticalLayout = new QVBoxLayout(m_brockerWidget);
    noSpace(verticalLayout);
    auto* horizontalLayout_2 = new QHBoxLayout;
    noSpace(horizontalLayout_2);
    m_labelBrokerBuy = new QLabel(m_brockerWidget);
    m_labelBrokerBuy->setObjectName(QStringLiteral("m_labelBrokerBuy"));
    m_labelBrokerSell = new QLabel(m_brockerWidget);
    m_labelBrokerSell->setObjectName(QStringLiteral("m_labelBrokerSell"));
    for (QLabel* label : {m_labelBrokerBuy, m_labelBrokerSell}) {
        label->setFixedHeight(25);
        horizontalLayout_2->addWidget(label);
    }
    m_changeBtn = new QPushButton(m_brockerWidget);
    m_changeBtn->setObjectName(QStringLiteral("m_changeBtn"));
    m_changeBtn->setFixedSize(20, 25);
    m_changeBtn->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_2->addWidget(m_changeBtn);
    verticalLayout->addLayout(horizontalLayout_2);
    // Holds one broker view at a time; onChangeButtonClicked() swaps it in place, below the
    // captions.
    m_verticalLayoutBroker = new QVBoxLayout;
    noSpace(m_verticalLayoutBroker);
    m_verticalLayoutBroker->setObjectName(QStringLiteral("m_verticalLayoutBroker"));
    verticalLayout->addLayout(m_verticalLayoutBroker);
    verticalLayout_7->addWidget(m_brockerWidget);
    // The last item of the column. keepOrderPanelBottomInView() relies on nothing being placed
    // under it.
    m_verticalLayoutSubTrade = new QVBoxLayout;
    noSpace(m_verticalLayoutSubTrade);
    m_verticalLayoutSubTrade->setObjectName(QStringLiteral("m_verticalLayoutSubTrade"));
    verticalLayout_7->addLayout(m_verticalLayoutSubTrade);
    verticalLayout_8->addWidget(widget);
    verticalLayout_2->addWidget(bottomW);
    verticalLayout_10->addWidget(bottomWidget);
    m_scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_11->addWidget(m_scrollArea);

    for (QLabel* label : {m_tickerLabel, m_labelLevelQuotBuy, m_labelLevelQuotSell, m_labelBrokerBuy,
                          m_labelBrokerSell})
        label->setTextFormat(Qt::PlainText);
    // Sets the texts of labels and buttons made all over this method, so it has to stay at the
    // end.
    retranslateUi();
}

void Ccustomtradelist::retranslateUi()
{
    setWindowTitle(tr("Widget"));
    m_tickerLabel->setText(tr("Ticker"));
    m_labelLevelQuotBuy->setText(tr("Bid"));
    m_labelLevelQuotSell->setText(tr("Ask"));
    // Only a starting text: applyGear() and changeEvent() write the real number over it.
    m_MoreButton->setText(tr("5"));
    m_labelBrokerBuy->setText(tr("Bid Brokers"));
    m_labelBrokerSell->setText(tr("Ask Brokers"));
}

// Gives the parts their final names once everything is built. Several objects then share a name,
// such as brokerLabel or line, so a search by name can find more than one, and the names used in
// setupUi() no longer find these parts.
void Ccustomtradelist::applyObjectNames()
{
    m_labelLevelQuotBuy->setObjectName(QStringLiteral("labelLevelQuotBuy"));
    m_labelLevelQuotSell->setObjectName(QStringLiteral("labelLevelQuotSell"));
    m_labelBrokerBuy->setObjectName(QStringLiteral("brokerLabel"));
    m_labelBrokerSell->setObjectName(QStringLiteral("brokerLabel"));
    m_tickerLabel->setObjectName(QStringLiteral("labelTradeQuot"));
    for (QFrame* line : m_formLines)
        line->setObjectName(QStringLiteral("line"));
    if (m_separator)
        m_separator->setObjectName(QStringLiteral("line"));
    m_MoreButton->setObjectName(QStringLiteral("moreBtn"));
    m_detailsBtn->setObjectName(QStringLiteral("btnDetails"));
    m_changeBtn->setObjectName(QStringLiteral("changeBtn"));
    // The bar shows only when the column is taller than the page (a small
    // screen): without it the order panel below the fold looked cut off.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A widget styled before its new name would keep the old name's rules.
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelLevelQuotBuy, m_labelLevelQuotSell, m_labelBrokerBuy,
                                                     m_labelBrokerSell, m_tickerLabel, m_MoreButton, m_detailsBtn,
                                                     m_changeBtn}) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}

void Ccustomtradelist::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        m_detailsBtn->setToolTip(tr("History Ticker"));
        // Puts the shared gear number back, since retranslateUi() has just written 5 on the
        // button.
        m_MoreButton->setText(QString::number(g_gearCount));
    }
    QWidget::changeEvent(event);
}

void Ccustomtradelist::on_themeChanged(BaseConfig::ThemesType)
{
    // The look comes from the application's style sheet.
}

// ---- symbol and data -------------------------------------------------------

void Ccustomtradelist::clearAll()
{
    if (m_statisticsView)
        m_statisticsView->clearData();
    m_levelView->clearData();
    m_tickerView->clearData();
    if (m_contractInfo)
        m_contractInfo->clearData();
    m_levelView->setLevelCount(g_gearCount);
    // Only one of the two broker views exists at a time; the other pointer is null.
    if (m_brokerB)
        m_brokerB->clearData();
    if (m_brokerA)
        m_brokerA->clearData();
}

void Ccustomtradelist::setSymbol(QString symbol)
{
    if (m_settingSymbol) {
        // The order panel announced a symbol from inside our own call.
        LOG_INFO("ui", QStringLiteral("[Ccustomtradelist] setSymbol(%1) ignored: a symbol change is running").arg(symbol));
        return;
    }
    // Choosing the current symbol again changes nothing: the parts are not cleared and no request
    // goes out.
    if (symbol == m_symbol)
        return;
    // Set before the panel is touched, because its signal leads back into this method. A return
    // added between here and the reset at the end would leave the flag on, and later symbols would
    // be ignored.
    m_settingSymbol = true;
    clearAll();
    // If the panel refuses the symbol, the column follows the one the panel kept. With the panel
    // on A and a refused B, symbol becomes A again, so prices and order entry stay on the same
    // security.
    if (m_subTrade && !m_subTrade->setSymbol(symbol))
        symbol = m_subTrade->getCurSymbol();
    // Stored before the requests below, because updateQuotationData() compares each answer with
    // it.
    m_symbol = symbol;

    market_quote::SecurityInfo info;
    // A US security gets a book of one level. As this goes through applyGear(), the shared number
    // becomes 1 too, and a column opened later starts with it.
    if (SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info) && isUSSecurity(info.exchange, info.prod_type))
        OnBtnOneGearClicked();

    if (m_statisticsView)
        m_statisticsView->setSymbol(symbol);
    m_levelView->setSymbol(symbol);
    m_tickerView->setSymbol(symbol);
    if (m_hisTickDialog)
        m_hisTickDialog->setSymbol(symbol);

    const QString id = QString::fromLatin1(viewId());
    // The view's symbol is set first, then quotes are subscribed and ticker rows queried from row
    // 0. Asking here spares the wait for the next timer tick and also serves a column that is
    // hidden, whose timer stands still.
    m_market->setQuotationSymbol(id, symbol);
    m_market->subQuotation(id, symbol, this);
    m_market->queryTradeTicker(id, symbol, 0, kTickerRows);
    m_settingSymbol = false;
}

// One timer tick: repeats the quote and ticker requests of setSymbol() with the same id and
// receiver, and clears nothing.
void Ccustomtradelist::onUpdateQuotationData()
{
    const QString id = QString::fromLatin1(viewId());
    m_market->subQuotation(id, m_symbol, this);
    m_market->queryTradeTicker(id, m_symbol, 0, kTickerRows);
}

// Passes one quote record to all parts and adapts the column to the kind of security. As long as
// no symbol is set, the check below lets any record through.
void Ccustomtradelist::updateQuotationData(const QuotationDisplayData& record)
{
    // An answer to the previous symbol can arrive after a change: it would
    // flip the column back and reach the order panel.
    if (!m_symbol.isEmpty() && recordSymbol(record) != m_symbol)
        return;
    // There are three cases. An SEHK security shows the broker queues, a US security hides them,
    // and anything else is treated as a contract: no brokers, no separator, but the detail button
    // and, if present, the contract table.
    const bool sehk = isSEHKSecurity(record.exchange, record.securityType);
    const bool security = sehk || isUSSecurity(record.exchange, record.securityType);
    if (security) {
        m_brockerWidget->setVisible(sehk);
        if (m_statisticsView) {
            m_statisticsView->setDetailBtnVisible(false);
            // A contract dialog still open from an earlier symbol would no longer fit the security
            // shown.
            m_statisticsView->closeContractDialog();
        }
        if (m_separator)
            m_separator->show();
        if (m_contractInfo)
            m_contractInfo->hide();
    } else {
        m_brockerWidget->hide();
        if (m_statisticsView)
            m_statisticsView->setDetailBtnVisible(true);
        if (m_separator)
            m_separator->hide();
        if (m_contractInfo) {
            m_contractInfo->show();
            m_contractInfo->setContractInfo(record);
        }
    }
    if (m_statisticsView)
        m_statisticsView->updateQuotation(record);

    m_levelView->updateLevelQuot(record);
    // Picks one price text for the book view: the first bid, else the first ask, else the last
    // price. With a bid of 10.25 and an ask of 10.30 it is 10.25; if both first levels are empty,
    // the last price stays.
    QString sample = record.lastPrice;
    if (!record.bidLevels.isEmpty() && !record.bidLevels.first().price.isEmpty())
        sample = record.bidLevels.first().price;
    else if (!record.askLevels.isEmpty() && !record.askLevels.first().price.isEmpty())
        sample = record.askLevels.first().price;
    m_levelView->setQuotationData(record, sample);
    m_tickerView->setQuotationData(record, record.securityType, record.lastPrice);

    // isHidden() looks at the widget's own state, as set above. isVisible() would also be false
    // while a parent is hidden, and the queues would then miss the record.
    if (!m_brockerWidget->isHidden()) {
        if (m_brokerB)
            m_brokerB->setBrokerQueues(record);
        else if (m_brokerA)
            m_brokerA->setBrokerQueues(record);
    }
    if (m_subTrade)
        m_subTrade->updateQuotation(record);
}

void Ccustomtradelist::onQuoteSourceChanged()
{
    // m_symbol is kept, so the next timer tick asks for the same security again and fills the
    // emptied parts.
    clearAll();
}

void Ccustomtradelist::updateTradeTicker(int, int count, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    m_tickerView->updateTradeTicker(QString::fromLatin1(viewId()), count, rows);
}

void Ccustomtradelist::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    // Positions concern the order panel alone; a column with the contract table drops them, here
    // and in onUpdatePositionData().
    if (m_subTrade)
        m_subTrade->onUpdatePositionList(info);
}

void Ccustomtradelist::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    if (m_subTrade)
        m_subTrade->onUpdatePosition(position);
}

// ---- view parameters and positions -----------------------------------------

void Ccustomtradelist::getViewParam(QJsonObject& params) const
{
    m_levelView->getViewParam(params);
    if (!m_subTrade)
        return;
    // Only a column with an order panel saves a symbol, and it is the panel's own; without a panel
    // nothing beyond the book view's settings is written.
    params.insert(QStringLiteral("symbol"), m_subTrade->getCurSymbol());
    m_subTrade->getViewParam(params);
}

void Ccustomtradelist::setViewParam(const QJsonObject& params)
{
    // Only the numbers 1, 5 and 10 are gears; texts, fractions and flags
    // are not.
    const QJsonValue level = params.value(QStringLiteral("quoteLevel"));
    if (level.isDouble()) {
        // JSON numbers are read as doubles and compared exactly: 10 picks ten levels, while 7 or
        // 2.5 matches no branch and leaves the gear as it is.
        const double gear = level.toDouble();
        if (gear == 1)
            OnBtnOneGearClicked();
        else if (gear == 5)
            OnBtnFiveGearClicked();
        else if (gear == 10)
            OnBtnTenGearClicked();
    }
    if (!m_subTrade)
        return;
    const QJsonValue account = params.value(QStringLiteral("account"));
    // A missing, empty or non-text account keeps the current one and starts no new subscription.
    if (account.isString() && !account.toString().isEmpty()) {
        m_account = account.toString();
        subscribePositions();
    }
    m_subTrade->setViewParam(params);
}

void Ccustomtradelist::subscribePositions()
{
    // Subscribes one account at a time. Saved settings, an account change in the panel and
    // showEvent() all come through here, so m_account must be set beforehand.
    m_positions->subscribePosition(QStringList{m_account}, this);
}

void Ccustomtradelist::onAccountChangeSlot(QString account)
{
    m_account = account;
    subscribePositions();
}

void Ccustomtradelist::showEvent(QShowEvent* event)
{
    // Calling start() on a running timer would begin its interval anew, hence the check.
    if (!m_timer.isActive())
        m_timer.start();
    // hideEvent() gave up the position subscription, so each show has to ask for it again.
    if (m_subTrade)
        subscribePositions();
    QWidget::showEvent(event);
}

// Stops the polling and the position updates, and closes the dialogs that would otherwise stay
// open without their column. The quote subscription itself is cancelled only in the destructor.
void Ccustomtradelist::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    if (m_subTrade)
        m_positions->unsubscribePosition(this);
    if (m_hisTickDialog)
        m_hisTickDialog->close();
    if (m_statisticsView)
        m_statisticsView->closeContractDialog();
    QWidget::hideEvent(event);
}

// ---- gears and brokers -----------------------------------------------------

void Ccustomtradelist::applyGear(int gear)
{
    // One level takes 50 pixels, ten take 270, and any other value gets the 150 of five levels.
    const int height = gear == 1 ? 50 : gear == 10 ? 270 : 150;
    m_MoreButton->setText(QString::number(gear));
    // Equal minimum and maximum pin the book to this height and replace the limits given in
    // setupUi().
    m_widgetLevel->setMinimumHeight(height);
    m_widgetLevel->setMaximumHeight(height);
    // The block is the caption row plus the book: with captions fixed at 25 pixels, five levels
    // give 25 + 150 = 175 and ten give 295.
    m_levewidget->setFixedHeight(m_labelLevelQuotSell->height() + height);
    // Written for the whole process, so a column opened later starts with this gear.
    g_gearCount = gear;
    m_levelView->setLevelCount(gear);
    verticalLayout_11->update();
}

void Ccustomtradelist::OnBtnOneGearClicked()
{
    applyGear(1);
}

void Ccustomtradelist::OnBtnFiveGearClicked()
{
    applyGear(5);
}

void Ccustomtradelist::OnBtnTenGearClicked()
{
    applyGear(10);
}

void Ccustomtradelist::onMoreButtonClicked()
{
    // popup() returns at once, so a menu on the stack would vanish before it could be used. It is
    // made anew for each click and deletes itself on closing.
    auto* menu = new BrokerMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &BrokerMenu::BrokerOneSignal, this, &Ccustomtradelist::OnBtnOneGearClicked);
    // BrokerStandSignal is the menu's choice for five levels.
    connect(menu, &BrokerMenu::BrokerStandSignal, this, &Ccustomtradelist::OnBtnFiveGearClicked);
    connect(menu, &BrokerMenu::BrokerTenSignal, this, &Ccustomtradelist::OnBtnTenGearClicked);
    menu->popup(QCursor::pos());
}

void Ccustomtradelist::onChangeButtonClicked()
{
    // Swaps the two broker views: the old one leaves the layout and is deleted, and its pointer is
    // set to null, because updateQuotationData() and clearAll() use these pointers to tell which
    // view is there. The new view stays empty until the next quote record.
    if (m_brokerB) {
        m_verticalLayoutBroker->removeWidget(m_brokerB);
        delete m_brokerB;
        m_brokerB = nullptr;
        m_brokerA = new BrokerViewA(this);
        m_verticalLayoutBroker->addWidget(m_brokerA);
    } else {
        m_verticalLayoutBroker->removeWidget(m_brokerA);
        delete m_brokerA;
        m_brokerA = nullptr;
        m_brokerB = new BrokerViewB(this);
        m_verticalLayoutBroker->addWidget(m_brokerB);
    }
    m_brokerToggle = !m_brokerToggle;
}

// ---- history dialog, prices, wheel and hot keys ----------------------------

void Ccustomtradelist::onDetailBtnClicked()
{
    // The right depends on the security, so it is looked up at each click; without it the button
    // does nothing.
    market_quote::SecurityInfo info;
    SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, info);
    if (!hasQuoteDisplayRight(info))
        return;
    if (!m_hisTickDialog) {
        const TickDetailedDialogCreator create = tickDetailedDialogCreator();
        if (!create) {
            LOG_ERROR("ui", QStringLiteral("[Ccustomtradelist] No history ticker dialog registered"));
            return;
        }
        // Made on the first click and used again by later ones, until its close signal clears the
        // pointer.
        m_hisTickDialog = create(0, this);
        connect(m_hisTickDialog, &CTickDetailedDialogBase::dialogCloseSignal, this,
                &Ccustomtradelist::colseHisTickDialogSlot);
    }
    // Set on each click, for a new dialog as well as for one that is already open.
    m_hisTickDialog->setSymbol(m_symbol);
    m_hisTickDialog->show();
}

void Ccustomtradelist::colseHisTickDialogSlot()
{
    LOG_INFO("ui", QStringLiteral("[Ccustomtradelist] CTickDetailedDialog deleted"));
    // Only forgets the dialog and does not delete it; the next click on the button creates
    // another.
    m_hisTickDialog = nullptr;
}

void Ccustomtradelist::onPriceClicked(QVariant msg)
{
    // The type is checked because value() on a variant of another type can return a default
    // SymbolPriceMsg instead of failing.
    if (!m_subTrade || m_symbol.isEmpty() || msg.metaType() != QMetaType::fromType<SymbolPriceMsg>())
        return;
    SymbolPriceMsg price = msg.value<SymbolPriceMsg>();
    // An empty level row carries price 0 (or what rounding leaves of it):
    // nothing to fill. The inputs' own guard decides.
    if (!TradeBaseWidget::takesClickedPrice(price.price))
        return;
    // The column's own symbol replaces whatever the message carried, so a click cannot bring
    // another security into the panel.
    price.symbol = m_symbol;
    if (m_subTrade->hasMarketInfo()) {
        price.securityType = m_subTrade->marketSecurityType();
        // Only click kind 0 sets the quantity, to one board lot: with a lot of 500 the panel is
        // offered 500. Other kinds keep the quantity that came with the message.
        if (price.clickKind == 0)
            price.quantity = m_subTrade->marketBoardLot();
    }
    m_subTrade->onNotify(QVariant::fromValue(price));
}

void Ccustomtradelist::slotWheelChangePrice()
{
    // The panel reports that it has used a wheel turn for a price. The flag stays set until
    // eventFilter() sees a wheel event at the viewport, swallows it and clears the flag.
    m_wheelFlag = true;
}

bool Ccustomtradelist::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && m_wheelFlag && watched == m_scrollArea->viewport()) {
        // The turn stepped a price in the order panel: it does not scroll too.
        m_wheelFlag = false;
        return true;
    }
    // The column or its visible part changed height (a page or an order
    // type with more rows, a smaller window): once the scroll area has its
    // new range, the order panel's send buttons are brought into view.
    if (event->type() == QEvent::Resize && m_subTrade &&
        (watched == m_scrollArea->viewport() || watched == scrollAreaWidgetContents)) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Only a change of height counts; a change of width alone leaves the scroll position as
        // the user set it.
        if (resize->oldSize().height() != resize->size().height())
            QMetaObject::invokeMethod(this, &Ccustomtradelist::keepOrderPanelBottomInView, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void Ccustomtradelist::keepOrderPanelBottomInView()
{
    // The send buttons end the panel, and the panel ends the column.
    if (!m_subTrade || !m_subTrade->isVisible())
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // The lower edge of the panel, measured in the contents, less the viewport height is the
    // smallest scroll value that shows the edge. With the edge at 900 and a viewport of 700 the
    // bar must stand at 200 or more.
    const int bottom = m_subTrade->mapTo(scrollAreaWidgetContents, QPoint(0, m_subTrade->height())).y();
    const int needed = bottom - m_scrollArea->viewport()->height();
    // Scrolls down but never up: a bar already past that value stays put, and when everything
    // fits, needed is zero or negative and nothing moves.
    if (bar->value() < needed)
        bar->setValue(needed);
}

void Ccustomtradelist::onHotkeyTrigger(uint id)
{
    // The hot-key signal reaches each column that has a panel, so one that is not on screen must
    // not act on it. Ids 7 to 12 go on to the panel, while 6 or 13 is dropped here.
    if (!isVisible() || !m_subTrade || !m_subTrade->isVisible() || id < 7 || id > 12)
        return;
    m_subTrade->onHotkeyTrigger(id);
}
