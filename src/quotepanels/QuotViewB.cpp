/*
 * Builds and drives quote panel B, with the ticker and level quotes in a left column of fixed
 * width, and the price line, daily table and broker queues to the right. The constructor creates
 * the widget tree through Ui, fills the empty layout slots with the broker and level views, sets
 * up the ticker helper and connects to UiData last. Quotation records refresh every section in one
 * pass, and a change of symbol also resizes the ticker's price column. Unlike panel A, the panel
 * does not look at the security type, so the broker area stays in place for futures too.
 */
#include "QuotViewB.h"

#include "ArrowCellDelegate.h"
#include "BrokerViews.h"
#include "CommonTableView.h"
#include "LevelQuoteViewB.h"
#include "LogModule.h"
#include "LogThread.h"
#include "QuotPanelParts.h"
#include "TickDetailedDialogHook.h"
#include "TickerDataModel.h"
#include "TickerWidget.h"
#include "UiData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

// The pointers do not own anything: the widgets belong to the form through their Qt parents and
// outlive this struct briefly, because members are destroyed before the QWidget base. They are
// valid only after setupUi.
struct QuotViewB::Ui
{
    QWidget* widgetQuot = nullptr;
    CTickerWidget* tickerWidget = nullptr;
    CCommonTableView* tableViewTradeQuot = nullptr;
    QLabel* labelLevelQuotBuy = nullptr;
    QLabel* labelLevelQuotSell = nullptr;
    QWidget* widgetLevel = nullptr;
    QVBoxLayout* verticalLayoutLevel = nullptr;
    QLabel* labelNowPrice = nullptr;
    QLabel* arrowLabel = nullptr;
    QLabel* changeLabel = nullptr;
    QLabel* changeRateLabel = nullptr;
    QTableWidget* tableWidgetDailyQuot = nullptr;
    QLabel* labelBrokerBuy = nullptr;
    QLabel* labelBrokerSell = nullptr;
    QWidget* widgetBroker = nullptr;
    QHBoxLayout* verticalLayoutBroker = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("QuotViewB"));
        form->resize(577, 357);
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        QFont yahei = form->font();
        yahei.setFamily(QStringLiteral("Microsoft YaHei"));

        auto* horizontalLayout_4 = new QHBoxLayout(form);
        horizontalLayout_4->setContentsMargins(5, 1, 5, 2);
        widgetQuot = new QWidget(form);
        widgetQuot->setObjectName(QStringLiteral("m_widgetQuot"));
        // This minimum holds only until the constructor calls setFixedWidth, which overwrites both
        // the minimum and the maximum width.
        widgetQuot->setMinimumWidth(182);
        auto* verticalLayout = new QVBoxLayout(widgetQuot);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 1, 0);
        tickerWidget = new CTickerWidget(widgetQuot);
        tickerWidget->setObjectName(QStringLiteral("m_tickerWidget"));
        tickerWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        verticalLayout->addWidget(tickerWidget);
        // The table is a child of the ticker widget and is not added to a layout here, unlike in
        // panel A. That is why the constructor gives it a height explicitly.
        tableViewTradeQuot = new CCommonTableView(tickerWidget);
        tableViewTradeQuot->setObjectName(QStringLiteral("m_tableViewTradeQuot"));
        tableViewTradeQuot->setMinimumSize(180, 75);
        tableViewTradeQuot->setFont(yahei);
        auto* horizontalLayout = new QHBoxLayout;
        labelLevelQuotBuy = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotBuy");
        labelLevelQuotSell = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotSell");
        for (QLabel* l : {labelLevelQuotBuy, labelLevelQuotSell}) {
            l->setFixedHeight(25);
            horizontalLayout->addWidget(l);
        }
        verticalLayout->addLayout(horizontalLayout);
        widgetLevel = new QWidget(widgetQuot);
        widgetLevel->setObjectName(QStringLiteral("m_widgetLevel"));
        widgetLevel->setMinimumHeight(180);
        auto* verticalLayout_5 = new QVBoxLayout(widgetLevel);
        verticalLayout_5->setSpacing(0);
        verticalLayout_5->setContentsMargins(0, 0, 1, 0);
        // Empty until the constructor adds the level view, which then becomes a child of
        // widgetLevel.
        verticalLayoutLevel = new QVBoxLayout;
        verticalLayoutLevel->setObjectName(QStringLiteral("m_verticalLayoutLevel"));
        verticalLayout_5->addLayout(verticalLayoutLevel);
        verticalLayout->addWidget(widgetLevel);
        // The stretch factors are 1 for this column and 2 for the right one. Once the left column
        // has its fixed width, the right column takes the remaining space.
        horizontalLayout_4->addWidget(widgetQuot, 1);

        auto* verticalLayout_2 = new QVBoxLayout;
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        auto* horizontalLayout_3 = new QHBoxLayout;
        horizontalLayout_3->setSpacing(8);
        horizontalLayout_3->setContentsMargins(5, 0, 0, 0);
        labelNowPrice = quotpanel::plainLabel(form, "m_labelNowPrice");
        labelNowPrice->setMinimumWidth(30);
        arrowLabel = quotpanel::plainLabel(form, "m_arrowLabel");
        arrowLabel->setMinimumWidth(20);
        for (QLabel* l : {labelNowPrice, arrowLabel}) {
            l->setFixedHeight(25);
            horizontalLayout_3->addWidget(l);
        }
        changeLabel = quotpanel::plainLabel(form, "m_changeLabel");
        changeRateLabel = quotpanel::plainLabel(form, "m_changeRateLabel");
        for (QLabel* l : {changeLabel, changeRateLabel}) {
            l->setMinimumSize(30, 30);
            l->setMaximumSize(200, 30);
            horizontalLayout_3->addWidget(l);
        }
        horizontalLayout_3->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout_3);
        auto* dailyLayout = new QVBoxLayout;
        dailyLayout->setObjectName(QStringLiteral("m_dailyLayout"));
        dailyLayout->setSpacing(0);
        tableWidgetDailyQuot = new QTableWidget(form);
        tableWidgetDailyQuot->setObjectName(QStringLiteral("m_tableWidgetDailyQuot"));
        tableWidgetDailyQuot->setMinimumSize(300, 55);
        // Minimum and maximum height are both 55, so the table cannot change height. Two rows of
        // 25 use 50 of it, and there are no scroll bars to reach anything further down.
        tableWidgetDailyQuot->setMaximumHeight(55);
        tableWidgetDailyQuot->setFont(yahei);
        tableWidgetDailyQuot->setFocusPolicy(Qt::NoFocus);
        tableWidgetDailyQuot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidgetDailyQuot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidgetDailyQuot->horizontalHeader()->hide();
        tableWidgetDailyQuot->verticalHeader()->hide();
        tableWidgetDailyQuot->horizontalHeader()->setMinimumSectionSize(21);
        tableWidgetDailyQuot->horizontalHeader()->setDefaultSectionSize(65);
        tableWidgetDailyQuot->horizontalHeader()->setStretchLastSection(false);
        tableWidgetDailyQuot->verticalHeader()->setMinimumSectionSize(20);
        tableWidgetDailyQuot->verticalHeader()->setDefaultSectionSize(25);
        dailyLayout->addWidget(tableWidgetDailyQuot);
        verticalLayout_2->addLayout(dailyLayout);
        auto* horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setSpacing(0);
        labelBrokerBuy = quotpanel::plainLabel(form, "m_labelBrokerBuy");
        labelBrokerSell = quotpanel::plainLabel(form, "m_labelBrokerSell");
        for (QLabel* l : {labelBrokerBuy, labelBrokerSell}) {
            l->setFixedHeight(25);
            // Each caption gets its own column layout, so the two share the row side by side above
            // the broker area.
            auto* column = new QVBoxLayout;
            column->addWidget(l);
            horizontalLayout_2->addLayout(column);
        }
        verticalLayout_2->addLayout(horizontalLayout_2);
        widgetBroker = new QWidget(form);
        widgetBroker->setObjectName(QStringLiteral("m_widgetBroker"));
        widgetBroker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        widgetBroker->setMinimumSize(280, 100);
        auto* horizontalLayout_5 = new QHBoxLayout(widgetBroker);
        horizontalLayout_5->setSpacing(0);
        horizontalLayout_5->setContentsMargins(5, 0, 0, 0);
        // A horizontal layout in spite of its name, so further widgets added to it would line up
        // side by side.
        verticalLayoutBroker = new QHBoxLayout;
        verticalLayoutBroker->setObjectName(QStringLiteral("m_verticalLayoutBroker"));
        verticalLayoutBroker->setContentsMargins(0, 0, 0, 8);
        horizontalLayout_5->addLayout(verticalLayoutBroker);
        verticalLayout_2->addWidget(widgetBroker);
        horizontalLayout_4->addLayout(verticalLayout_2, 2);
    }
};

// setupUi has to run before anything else touches ui. The child views and the ticker helper are
// ready before the UiData connections are made, since on_themeChanged uses the ticker's arrow
// delegate.
QuotViewB::QuotViewB(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotViewB] Init QuotViewB"));
    ui->setupUi(this);
    // Closing the panel also deletes it, so outside code must drop its pointers to the panel and
    // its parts.
    setAttribute(Qt::WA_DeleteOnClose);
    // Needed for a style sheet background to be painted on a QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);

    // From here on these widgets answer to the new object names only. The names match those used
    // in panel A, so a selector by object name can cover both panels. The ticker widget, its
    // table, widgetLevel and widgetBroker keep their m_ names from setupUi.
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
    m_style.setQuoteColor(ui->arrowLabel);

    // Created with the panel as parent, then moved under widgetBroker when added to the layout.
    // The level view below moves under widgetLevel in the same way.
    m_brokerView = new BrokerViewB(this);
    ui->verticalLayoutBroker->addWidget(m_brokerView);
    m_levelView = new LevelQuoteViewB(this);
    ui->verticalLayoutLevel->addWidget(m_levelView);

    // Keeps the current width and sets only the height, to 125 pixels, which is above the 75 pixel
    // minimum and so is not raised.
    ui->tableViewTradeQuot->resize(ui->tableViewTradeQuot->width(), 125);
    m_ticker.setup(this, ui->tableViewTradeQuot, {65, 25, false});
    ui->tickerWidget->setTableView(ui->tableViewTradeQuot);
    // Comes before retranslateUi, which puts the labels into this table.
    quotpanel::setupDailyMiniTable(ui->tableWidgetDailyQuot, {});
    retranslateUi();
    // The configured width applies to the whole left column, ticker and level quotes together,
    // whereas panel A applies the same key to the ticker table alone.
    ui->widgetQuot->setFixedWidth(BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_quot_left")));

    connect(UiData::instance(), &UiData::themeChangedSignal, this, &QuotViewB::on_themeChanged);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &QuotViewB::onQuoteColorChange);
}

// Must be defined where Ui is complete, since the unique_ptr member deletes it. The UiData
// connections end by themselves when the receiver is destroyed.
QuotViewB::~QuotViewB()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotViewB] delete QuotViewB"));
}

CTickerWidget* QuotViewB::tickerWidget() const
{
    return ui->tickerWidget;
}

CCommonTableView* QuotViewB::tickerTable() const
{
    return ui->tableViewTradeQuot;
}

QTableWidget* QuotViewB::dailyTable() const
{
    return ui->tableWidgetDailyQuot;
}

// Shared by the constructor and refreshTranslation. It sets only captions and leaves quote values
// alone, so it can run at any time after the daily table is set up.
void QuotViewB::retranslateUi()
{
    setWindowTitle(tr("Form"));
    ui->labelLevelQuotBuy->setText(tr("Bid"));
    ui->labelLevelQuotSell->setText(tr("Ask"));
    quotpanel::setDailyMiniLabels(ui->tableWidgetDailyQuot,
                                  {tr("High"), tr("Open"), tr("Volume"), tr("Low"), tr("PreClose"), tr("Turnover")});
    ui->labelBrokerBuy->setText(tr("Bid Brokers"));
    ui->labelBrokerSell->setText(tr("Ask Brokers"));
}

void QuotViewB::setQuotationData(const QuotationDisplayData& record)
{
    // Symbol-dependent work is done only on a change. The price column width comes from the first
    // record of the new symbol and is not recomputed for later prices of that symbol.
    if (record.symbol != m_lastSymbol) {
        m_lastSymbol = record.symbol;
        ui->tableViewTradeQuot->setColumnWidth(1, quotpanel::tickerPriceWidth(this, record.lastPrice));
        ui->tickerWidget->setSymbol(record.symbol);
    }
    m_style.setPriceTexts(ui->labelNowPrice, ui->changeLabel, ui->changeRateLabel, record);
    m_style.setDirection(ui->arrowLabel, record.lastTrend);
    // The translated text is looked up again for each record, so a language change reaches this
    // call with the next record and not through retranslateUi.
    quotpanel::setDailyMiniValues(ui->tableWidgetDailyQuot, record, tr("Amount"));
    m_brokerView->setBrokerQueues(record);
    m_levelView->updateLevelQuot(record);
    m_levelView->setQuotationData(record);
}

// Passes the rows on with the symbol of the latest quotation record. The first two arguments are
// required by the interface and unused.
void QuotViewB::setTradeTickerData(int, int, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    m_ticker.setRows(rows, m_lastSymbol);
}

// Counts whole rows from the table's own height, so no title row is subtracted as in panel A. A
// table 125 pixels high with rows of 25 gives 5, and one of 140 still gives 5. The check on the
// row height prevents a division by zero.
void QuotViewB::resizeEvent(QResizeEvent* event)
{
    const int rowHeight = ui->tableViewTradeQuot->verticalHeader()->defaultSectionSize();
    m_ticker.setVisibleRows(rowHeight > 0 ? qMax(0, ui->tableViewTradeQuot->height() / rowHeight) : 0);
    QWidget::resizeEvent(event);
}

// m_lastSymbol survives the clearing, so new data for the same symbol reuses the current price
// column width. The result is true in every case.
bool QuotViewB::clearData()
{
    PriceLineStyle::clearPriceTexts(ui->labelNowPrice, ui->changeLabel, ui->changeRateLabel);
    quotpanel::clearDailyValues(ui->tableWidgetDailyQuot);
    m_ticker.clear();
    m_brokerView->clearData();
    m_levelView->clearData();
    return true;
}

// The close goes through the closePanel helper, and no member is touched after it returns.
bool QuotViewB::closeView()
{
    return closePanel(this);
}

int QuotViewB::getViewWidth()
{
    return BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_quotB"));
}

int QuotViewB::getViewHeight()
{
    return kViewHeight;
}

QString QuotViewB::getViewMode()
{
    return QStringLiteral("B");
}

void QuotViewB::refreshTranslation()
{
    retranslateUi();
}

// Cells without an item, including indexes out of range, are skipped silently; no item is created.
void QuotViewB::setCellText(int row, int column, QString text)
{
    if (QTableWidgetItem* item = ui->tableWidgetDailyQuot->item(row, column))
        item->setText(text);
}

// Informs the ticker helper and the level view only. m_lastSymbol changes with the next record, so
// that setQuotationData still notices the new symbol and updates the column width and the ticker
// widget.
void QuotViewB::setSymbol(const QString& symbol)
{
    m_ticker.setSymbol(symbol);
    m_levelView->setSymbol(symbol);
}

// Fetches the ticker widget's history dialog on each call; the panel keeps no pointer of its own.
QWidget* QuotViewB::getInnerWidget()
{
    return ui->tickerWidget->historyDialog();
}

// Updates the ticker arrows and the daily table only. The broker and level views are not told
// about the theme from here.
void QuotViewB::on_themeChanged(BaseConfig::ThemesType themesType)
{
    m_ticker.arrows()->updateThemeColor();
    quotpanel::recolorDailyMiniTable(ui->tableWidgetDailyQuot, themesType);
}

// Same call as in the constructor, made again because the quote color setting can change while the
// panel is open.
void QuotViewB::onQuoteColorChange()
{
    m_style.setQuoteColor(ui->arrowLabel);
}
