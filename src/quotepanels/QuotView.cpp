/*
 * Builds and drives quote panel A, with a price line and daily table on top, a trade ticker on the
 * left, and level quotes and broker queues on the right. The Ui struct creates the widget tree,
 * and the constructor then adds the ticker helper, the broker and level views, and the signal
 * connections. Each quotation record enters through setQuotationData, which redoes the
 * symbol-dependent layout only when the symbol differs from m_lastSymbol, then refreshes the price
 * line and both child views. Ticker rows take a separate path through setTradeTickerData but are
 * passed on with that same m_lastSymbol. Theme and quote color changes arrive as UiData signals.
 */
#include "QuotView.h"

#include "ArrowCellDelegate.h"
#include "BrokerViews.h"
#include "CommonTableView.h"
#include "LevelQuoteViewA.h"
#include "LogModule.h"
#include "LogThread.h"
#include "QuotPanelParts.h"
#include "TickDetailedDialogHook.h"
#include "TickerDataModel.h"
#include "TickerWidget.h"
#include "UiData.h"
#include "ValueFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

// Holds raw pointers to widgets that Qt owns through the parent chain starting at the form.
// Destroying Ui frees only the struct, and the QWidget base destructor deletes the widgets. The
// pointers are null until setupUi has run, and the panel's methods use them without a check.
struct QuotView::Ui
{
    QLabel* labelNowPrice = nullptr;
    QLabel* arrowLabel = nullptr;
    QLabel* changeLabel = nullptr;
    QLabel* changeRateLabel = nullptr;
    QTableWidget* tableWidgetDailyQuot = nullptr;
    CTickerWidget* tickerWidget = nullptr;
    CCommonTableView* tableViewTradeQuot = nullptr;
    QWidget* widgetQuot = nullptr;
    QLabel* labelLevelQuotBuy = nullptr;
    QLabel* labelLevelQuotSell = nullptr;
    QWidget* widgetLevel = nullptr;
    QVBoxLayout* verticalLayoutLevel = nullptr;
    QLabel* labelBrokerBuy = nullptr;
    QLabel* labelBrokerSell = nullptr;
    QWidget* widgetBroker = nullptr;
    QVBoxLayout* verticalLayoutBroker = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("QuotView"));
        form->resize(575, 401);
        // Starting from a copy of the form's font keeps its size and weight, so only the family
        // changes.
        QFont yahei = form->font();
        yahei.setFamily(QStringLiteral("Microsoft YaHei"));

        auto* verticalLayout_4 = new QVBoxLayout(form);
        verticalLayout_4->setSpacing(0);
        verticalLayout_4->setContentsMargins(0, 0, 0, 0);
        auto* horizontalLayout_8 = new QHBoxLayout;
        auto* verticalLayout = new QVBoxLayout;
        verticalLayout->setSpacing(0);
        auto* horizontalLayout_7 = new QHBoxLayout;
        horizontalLayout_7->setSpacing(10);
        labelNowPrice = quotpanel::plainLabel(form, "m_labelNowPrice");
        labelNowPrice->setMinimumWidth(30);
        arrowLabel = quotpanel::plainLabel(form, "m_arrowLabel");
        arrowLabel->setMinimumWidth(20);
        horizontalLayout_7->addWidget(labelNowPrice);
        horizontalLayout_7->addWidget(arrowLabel);
        // addItem gives the spacer to the layout, which deletes it, so no pointer is kept.
        horizontalLayout_7->addItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout_7);
        auto* horizontalLayout = new QHBoxLayout;
        horizontalLayout->setSpacing(8);
        changeLabel = quotpanel::plainLabel(form, "m_changeLabel");
        changeRateLabel = quotpanel::plainLabel(form, "m_changeRateLabel");
        for (QLabel* l : {changeLabel, changeRateLabel}) {
            l->setMinimumSize(30, 30);
            l->setMaximumSize(200, 30);
            horizontalLayout->addWidget(l);
        }
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
        horizontalLayout_8->addLayout(verticalLayout);

        tableWidgetDailyQuot = new QTableWidget(form);
        tableWidgetDailyQuot->setObjectName(QStringLiteral("m_tableWidgetDailyQuot"));
        tableWidgetDailyQuot->setMinimumSize(200, 50);
        // The 55 pixel cap leaves room for two rows of 25 (50 pixels) plus the frame. With both
        // scroll bars off, content beyond that would be cut off, so change the row height and the
        // cap together.
        tableWidgetDailyQuot->setMaximumHeight(55);
        tableWidgetDailyQuot->setFont(yahei);
        tableWidgetDailyQuot->setFocusPolicy(Qt::NoFocus);
        tableWidgetDailyQuot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidgetDailyQuot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidgetDailyQuot->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        tableWidgetDailyQuot->horizontalHeader()->hide();
        tableWidgetDailyQuot->verticalHeader()->hide();
        tableWidgetDailyQuot->horizontalHeader()->setMinimumSectionSize(20);
        tableWidgetDailyQuot->horizontalHeader()->setDefaultSectionSize(58);
        tableWidgetDailyQuot->verticalHeader()->setDefaultSectionSize(25);
        horizontalLayout_8->addWidget(tableWidgetDailyQuot);
        horizontalLayout_8->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_4->addLayout(horizontalLayout_8);

        auto* horizontalLayout_3 = new QHBoxLayout;
        horizontalLayout_3->setSpacing(0);
        auto* verticalLayout_2 = new QVBoxLayout;
        verticalLayout_2->setSpacing(0);
        tickerWidget = new CTickerWidget(form);
        tickerWidget->setObjectName(QStringLiteral("m_tickerWidget"));
        tickerWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        tickerWidget->setMinimumWidth(200);
        verticalLayout_2->addWidget(tickerWidget);
        // Shares the column with the ticker widget here. The constructor also passes it to the
        // ticker widget through setTableView.
        tableViewTradeQuot = new CCommonTableView(form);
        tableViewTradeQuot->setObjectName(QStringLiteral("m_tableViewTradeQuot"));
        tableViewTradeQuot->setMinimumHeight(50);
        tableViewTradeQuot->setFont(yahei);
        verticalLayout_2->addWidget(tableViewTradeQuot);
        horizontalLayout_3->addLayout(verticalLayout_2);

        widgetQuot = new QWidget(form);
        widgetQuot->setObjectName(QStringLiteral("m_widgetQuot"));
        widgetQuot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto* verticalLayout_3 = new QVBoxLayout(widgetQuot);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        auto* horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setContentsMargins(1, 0, 0, 0);
        labelLevelQuotBuy = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotBuy");
        labelLevelQuotSell = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotSell");
        for (QLabel* l : {labelLevelQuotBuy, labelLevelQuotSell}) {
            l->setFixedHeight(25);
            horizontalLayout_2->addWidget(l);
        }
        verticalLayout_3->addLayout(horizontalLayout_2);
        widgetLevel = new QWidget(widgetQuot);
        widgetLevel->setObjectName(QStringLiteral("m_widgetLevel"));
        widgetLevel->setMinimumSize(200, 150);
        widgetLevel->setMaximumHeight(500);
        auto* horizontalLayout_6 = new QHBoxLayout(widgetLevel);
        horizontalLayout_6->setContentsMargins(1, 0, 0, 0);
        // Left empty on purpose: the constructor puts the level view in this slot, and adding it
        // to the layout makes widgetLevel its parent.
        verticalLayoutLevel = new QVBoxLayout;
        verticalLayoutLevel->setObjectName(QStringLiteral("m_verticalLayoutLevel"));
        horizontalLayout_6->addLayout(verticalLayoutLevel);
        verticalLayout_3->addWidget(widgetLevel, 1);
        auto* horizontalLayout_4 = new QHBoxLayout;
        horizontalLayout_4->setContentsMargins(1, 5, 0, 0);
        labelBrokerBuy = quotpanel::plainLabel(widgetQuot, "m_labelBrokerBuy");
        labelBrokerSell = quotpanel::plainLabel(widgetQuot, "m_labelBrokerSell");
        for (QLabel* l : {labelBrokerBuy, labelBrokerSell}) {
            l->setFixedHeight(25);
            horizontalLayout_4->addWidget(l);
        }
        verticalLayout_3->addLayout(horizontalLayout_4);
        widgetBroker = new QWidget(widgetQuot);
        widgetBroker->setObjectName(QStringLiteral("m_widgetBroker"));
        widgetBroker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        widgetBroker->setMinimumHeight(50);
        auto* horizontalLayout_5 = new QHBoxLayout(widgetBroker);
        horizontalLayout_5->setContentsMargins(5, 0, 0, 0);
        // Slot for the broker view. Once added, that view is a child of widgetBroker, so hiding
        // widgetBroker hides it as well.
        verticalLayoutBroker = new QVBoxLayout;
        verticalLayoutBroker->setObjectName(QStringLiteral("m_verticalLayoutBroker"));
        verticalLayoutBroker->setContentsMargins(0, 0, 0, 0);
        horizontalLayout_5->addLayout(verticalLayoutBroker);
        verticalLayout_3->addWidget(widgetBroker, 1);
        // Gives the column something to stretch when the broker area is hidden and widgetLevel has
        // reached its 500 pixel maximum.
        verticalLayout_3->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
        horizontalLayout_3->addWidget(widgetQuot);
        verticalLayout_4->addLayout(horizontalLayout_3);
    }
};

// The order matters here. setupUi must come first because every later step uses its pointers, and
// the signals are connected last so that a handler finds the ticker helper and child views ready.
QuotView::QuotView(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotView] Init QuotView"));
    ui->setupUi(this);
    // An accepted close also deletes the panel, so pointers obtained from its accessors must not
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);

    // These names replace the ones given in setupUi, so style sheet selectors and findChild must
    // use the new ones. Some differ by more than the prefix: m_changeLabel becomes labelChange and
    // m_changeRateLabel becomes labelChangeRate. The ticker widget, its table, widgetLevel and
    // widgetBroker are not renamed here.
    ui->labelLevelQuotBuy->setObjectName(QStringLiteral("labelLevelQuotBuy"));
    ui->labelLevelQuotSell->setObjectName(QStringLiteral("labelLevelQuotSell"));
    ui->labelBrokerBuy->setObjectName(QStringLiteral("labelBrokerBuy"));
    ui->labelBrokerSell->setObjectName(QStringLiteral("labelBrokerSell"));
    ui->labelNowPrice->setObjectName(QStringLiteral("labelNowPrice"));
    ui->changeRateLabel->setObjectName(QStringLiteral("labelChangeRate"));
    ui->changeLabel->setObjectName(QStringLiteral("labelChange"));
    ui->arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    ui->tableWidgetDailyQuot->setObjectName(QStringLiteral("tableWidgetDailyQuot"));
    ui->widgetQuot->setObjectName(QStringLiteral("widgetQuot"));
    ui->widgetQuot->layout()->setAlignment(Qt::AlignTop);
    m_style.setQuoteColor(ui->arrowLabel);

    m_ticker.setup(this, ui->tableViewTradeQuot, {65, 25, true});
    // Only the ticker table gets this fixed width. Panel B reads the same key for its whole left
    // column, so a changed value affects both panels.
    ui->tableViewTradeQuot->setFixedWidth(BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_quot_left")));
    ui->tickerWidget->setTableView(ui->tableViewTradeQuot);
    // The table is set up before retranslateUi writes the labels into it.
    quotpanel::setupDailyMiniTable(ui->tableWidgetDailyQuot, {});
    retranslateUi();

    m_brokerView = new BrokerViewA(this);
    ui->verticalLayoutBroker->addWidget(m_brokerView);
    // Starts with 5 levels, the same count applySymbolLayout picks for anything but futures.
    m_levelView = new LevelQuoteViewA(this, 5);
    ui->verticalLayoutLevel->addWidget(m_levelView);

    connect(m_levelView, &LevelQuoteViewA::PriceClickedSignal, this, &QuotView::onLevelQuotViewPriceClicked);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &QuotView::on_themeChanged);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &QuotView::onQuoteColorChange);
}

// Defined in this file because the unique_ptr needs the complete Ui type to delete it.
QuotView::~QuotView()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotView] delete QuotView"));
}

CTickerWidget* QuotView::tickerWidget() const
{
    return ui->tickerWidget;
}

CCommonTableView* QuotView::tickerTable() const
{
    return ui->tableViewTradeQuot;
}

QTableWidget* QuotView::dailyTable() const
{
    return ui->tableWidgetDailyQuot;
}

// Called by the constructor and again on each refreshTranslation, so it may only set texts and
// must stay repeatable. The six daily labels are passed by position, so their order is part of the
// call.
void QuotView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    quotpanel::setDailyMiniLabels(ui->tableWidgetDailyQuot,
                                  {tr("High"), tr("Open"), tr("Volume"), tr("Low"), tr("PreClose"), tr("Turnover")});
    ui->labelLevelQuotBuy->setText(tr("Bid"));
    ui->labelLevelQuotSell->setText(tr("Ask"));
    ui->labelBrokerBuy->setText(tr("Bid Brokers"));
    ui->labelBrokerSell->setText(tr("Ask Brokers"));
}

void QuotView::setQuotationData(const QuotationDisplayData& record)
{
    // The layout step comes before the data is delivered, so the level view already has its new
    // level count when the record reaches it.
    if (record.symbol != m_lastSymbol)
        applySymbolLayout(record.symbol, record.securityType, record.lastPrice);
    updatePriceLabels(record);
    m_brokerView->setBrokerQueues(record);
    m_levelView->updateLevelQuot(record);
    // The second argument is the first bid price, or the last price when there are no bids. With a
    // first bid of 10.48 and a last price of 10.50 it is 10.48, and with an empty bid list it is
    // 10.50. The check also keeps first() from being called on an empty list.
    m_levelView->setQuotationData(record,
                                  record.bidLevels.isEmpty() ? record.lastPrice : record.bidLevels.first().price);
}

// Runs once per symbol change, not per record. This is the only place that writes m_lastSymbol,
// which setQuotationData compares against.
void QuotView::applySymbolLayout(const QString& symbol, int securityType, const QString& lastPrice)
{
    m_lastSymbol = symbol;
    const bool futures = securityType == 2;
    // The two captions sit beside widgetBroker in the layout, not inside it, so they have to be
    // hidden separately. The calls also run for other securities, which brings the broker area
    // back after a futures contract.
    ui->labelBrokerBuy->setVisible(!futures);
    ui->labelBrokerSell->setVisible(!futures);
    ui->widgetBroker->setVisible(!futures);
    m_levelView->setLevelCount(futures ? 10 : 5);
    ui->tableViewTradeQuot->setColumnWidth(0, quotpanel::tickerTimeWidth(this));
    // The price column is sized from the price in the first record of the symbol and keeps that
    // width until the symbol changes.
    ui->tableViewTradeQuot->setColumnWidth(1, quotpanel::tickerPriceWidth(this, lastPrice));
    ui->tickerWidget->setSymbol(symbol);
}

void QuotView::updatePriceLabels(const QuotationDisplayData& record)
{
    m_style.setPriceTexts(ui->labelNowPrice, ui->changeLabel, ui->changeRateLabel, record);
    m_style.setDirection(ui->arrowLabel, record.lastTrend);
    quotpanel::setDailyMiniValues(ui->tableWidgetDailyQuot, record);
}

// The two integers belong to the interface and are ignored here. The rows go out with the symbol
// of the last quotation record, not the one given to setSymbol.
void QuotView::setTradeTickerData(int, int, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    m_ticker.setRows(rows, m_lastSymbol);
}

// Recomputes how many ticker rows fit, taking 30 pixels off for the title row. A height of 330
// with rows of 25 gives (330 - 30) / 25 = 12, while a height of 0 gives -1, which qMax raises to
// 0. A row height of 0 yields 0 rows instead of a division by zero.
void QuotView::resizeEvent(QResizeEvent* event)
{
    const int rowHeight = ui->tableViewTradeQuot->verticalHeader()->defaultSectionSize();
    // Before the first layout the frame is smaller than its title row.
    m_ticker.setVisibleRows(rowHeight > 0 ? qMax(0, (ui->tickerWidget->height() - 30) / rowHeight) : 0);
    QWidget::resizeEvent(event);
}

// Empties the displayed data but keeps m_lastSymbol, so a following record for the same symbol
// fills the panel again without repeating applySymbolLayout.
bool QuotView::clearData()
{
    PriceLineStyle::clearPriceTexts(ui->labelNowPrice, ui->changeLabel, ui->changeRateLabel);
    quotpanel::clearDailyValues(ui->tableWidgetDailyQuot);
    m_ticker.clear();
    m_brokerView->clearData();
    m_levelView->clearData();
    return true;
}

bool QuotView::closeView()
{
    return closePanel(this);
}

int QuotView::getViewWidth()
{
    return BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_quotA"));
}

int QuotView::getViewHeight()
{
    return kViewHeight;
}

QString QuotView::getViewMode()
{
    return QStringLiteral("A");
}

void QuotView::refreshTranslation()
{
    retranslateUi();
}

// item() returns null for a cell without an item and for indexes outside the table, so such calls
// are ignored.
void QuotView::setCellText(int row, int column, QString text)
{
    if (QTableWidgetItem* item = ui->tableWidgetDailyQuot->item(row, column))
        item->setText(text);
}

// Leaves m_lastSymbol alone on purpose of the comparison in setQuotationData: if it were set here,
// the first record of the new symbol would look unchanged and its layout step would be skipped.
void QuotView::setSymbol(const QString& symbol)
{
    m_ticker.setSymbol(symbol);
    m_levelView->setSymbol(symbol);
}

QWidget* QuotView::getInnerWidget()
{
    return ui->tickerWidget->historyDialog();
}

// Relays the level view's click with its payload unchanged, so listeners connect to the panel and
// need not know the level view.
void QuotView::onLevelQuotViewPriceClicked(QVariant msg)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotView] LevelQuotView Price Clicked"));
    emit PriceClickedSignal(msg);
}

// Depends on the arrow delegate, which is why the connection is made only after m_ticker.setup.
void QuotView::on_themeChanged(BaseConfig::ThemesType themesType)
{
    m_ticker.arrows()->updateThemeColor();
    quotpanel::recolorDailyMiniTable(ui->tableWidgetDailyQuot, themesType);
}

// Repeats the constructor's call so that the style helper takes up the changed quote color
// setting.
void QuotView::onQuoteColorChange()
{
    m_style.setQuoteColor(ui->arrowLabel);
}
