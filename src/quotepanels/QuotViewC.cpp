/*
 * Builds the panel's widget tree and spreads incoming data over it. The constructor creates the
 * widgets through Ui, hands the ticker table to m_ticker and the left placeholder to m_daily, and
 * connects the theme and colour signals. After that setQuotationData updates price line, daily
 * table and level table on each record, and work tied to a symbol runs only when the record's
 * symbol differs from m_lastSymbol. setTradeTickerData brings the trades separately, and
 * resizeEvent tells m_ticker how many rows fit.
 */
#include "QuotViewC.h"

#include "ArrowCellDelegate.h"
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
#include <QVBoxLayout>

// Holds plain pointers only: the widgets belong to the Qt parent tree and are deleted with the
// panel, so destroying Ui frees none of them.
struct QuotViewC::Ui
{
    QWidget* widgetLeft = nullptr;
    QWidget* priceWidget = nullptr;
    QLabel* nowPriceLabel = nullptr;
    QLabel* arrowLabel = nullptr;
    QLabel* changeLabel = nullptr;
    QLabel* changeRateLabel = nullptr;
    QWidget* tableWidgetDailyQuot = nullptr;
    QWidget* widgetRight = nullptr;
    CTickerWidget* tickerWidget = nullptr;
    CCommonTableView* tickerTableView = nullptr;
    QWidget* levelLabelWidget = nullptr;
    QLabel* labelLevelQuotBuy = nullptr;
    QLabel* labelLevelQuotSell = nullptr;
    LevelQuoteViewB* levelQuoteViewB = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("QuotViewC"));
        form->resize(400, 303);
        form->setStyleSheet(QString());
        QFont yahei = form->font();
        yahei.setFamily(QStringLiteral("Microsoft YaHei"));

        auto* horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setSpacing(4);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        widgetLeft = new QWidget(form);
        widgetLeft->setObjectName(QStringLiteral("m_widgetLeft"));
        widgetLeft->setMinimumWidth(160);
        widgetLeft->setMaximumWidth(200);
        auto* verticalLayout_2 = new QVBoxLayout(widgetLeft);
        verticalLayout_2->setSpacing(10);
        verticalLayout_2->setContentsMargins(5, 0, 0, 2);
        priceWidget = new QWidget(widgetLeft);
        priceWidget->setObjectName(QStringLiteral("m_priceWidget"));
        priceWidget->setMaximumHeight(50);
        auto* verticalLayout_3 = new QVBoxLayout(priceWidget);
        verticalLayout_3->setSpacing(2);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        auto* horizontalLayout_3 = new QHBoxLayout;
        horizontalLayout_3->setSpacing(10);
        horizontalLayout_3->setContentsMargins(5, 0, 0, 0);
        nowPriceLabel = quotpanel::plainLabel(priceWidget, "m_nowPriceLabel");
        nowPriceLabel->setMinimumSize(20, 30);
        nowPriceLabel->setMaximumSize(180, 30);
        nowPriceLabel->setFont(yahei);
        nowPriceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        arrowLabel = quotpanel::plainLabel(priceWidget, "m_arrowLabel");
        arrowLabel->setMinimumHeight(20);
        arrowLabel->setFixedWidth(20);
        horizontalLayout_3->addWidget(nowPriceLabel);
        horizontalLayout_3->addWidget(arrowLabel);
        // The expanding spacer takes the spare width and keeps price and arrow together at the
        // left.
        horizontalLayout_3->addItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addLayout(horizontalLayout_3);
        auto* horizontalLayout_4 = new QHBoxLayout;
        horizontalLayout_4->setSpacing(8);
        horizontalLayout_4->setContentsMargins(5, 0, 0, 0);
        changeLabel = quotpanel::plainLabel(priceWidget, "m_changeLabel");
        changeLabel->setMinimumWidth(30);
        changeRateLabel = quotpanel::plainLabel(priceWidget, "m_changeRateLabel");
        changeRateLabel->setMinimumSize(30, 20);
        for (QLabel* l : {changeLabel, changeRateLabel}) {
            l->setMaximumHeight(28);
            l->setSizeIncrement(0, 28);
            l->setFont(yahei);
            horizontalLayout_4->addWidget(l);
        }
        horizontalLayout_4->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addLayout(horizontalLayout_4);
        verticalLayout_2->addWidget(priceWidget);
        // An empty host widget: the constructor attaches m_daily to it, which supplies the table.
        tableWidgetDailyQuot = new QWidget(widgetLeft);
        tableWidgetDailyQuot->setObjectName(QStringLiteral("m_tableWidgetDailyQuot"));
        verticalLayout_2->addWidget(tableWidgetDailyQuot);
        horizontalLayout->addWidget(widgetLeft);

        widgetRight = new QWidget(form);
        widgetRight->setObjectName(QStringLiteral("m_widgetRight"));
        widgetRight->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        auto* verticalLayout = new QVBoxLayout(widgetRight);
        verticalLayout->setSpacing(1);
        verticalLayout->setContentsMargins(1, 0, 5, 2);
        tickerWidget = new CTickerWidget(widgetRight);
        tickerWidget->setObjectName(QStringLiteral("m_tickerWidget"));
        tickerWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        tickerWidget->setMinimumSize(0, 0);
        // The table gets tickerWidget as parent but enters no layout here; initTickerTable hands
        // it over through setTableView.
        tickerTableView = new CCommonTableView(tickerWidget);
        tickerTableView->setObjectName(QStringLiteral("m_tickerTableView"));
        tickerTableView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        tickerTableView->setMinimumHeight(75);
        verticalLayout->addWidget(tickerWidget);
        levelLabelWidget = new QWidget(widgetRight);
        levelLabelWidget->setObjectName(QStringLiteral("m_levelLabelWidget"));
        levelLabelWidget->setFixedHeight(24);
        auto* horizontalLayout_2 = new QHBoxLayout(levelLabelWidget);
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        labelLevelQuotBuy = quotpanel::plainLabel(levelLabelWidget, "m_labelLevelQuotBuy");
        labelLevelQuotSell = quotpanel::plainLabel(levelLabelWidget, "m_labelLevelQuotSell");
        horizontalLayout_2->addWidget(labelLevelQuotBuy);
        horizontalLayout_2->addWidget(labelLevelQuotSell);
        verticalLayout->addWidget(levelLabelWidget);
        levelQuoteViewB = new LevelQuoteViewB(widgetRight);
        levelQuoteViewB->setObjectName(QStringLiteral("m_levelQuoteViewB"));
        levelQuoteViewB->setMinimumHeight(175);
        verticalLayout->addWidget(levelQuoteViewB);
        horizontalLayout->addWidget(widgetRight);
    }
};

QuotViewC::QuotViewC(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotViewC] init QuotViewC"));
    // Has to come first, as the calls below dereference the pointers it fills.
    ui->setupUi(this);
    retranslateUi();
    // close() now also deletes the panel, so it must live on the heap, and its pointer is dead
    // after closeView once the event loop has run the deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass draws a style-sheet background only with this attribute or its own
    // paintEvent.
    setAttribute(Qt::WA_StyledBackground);
    initTickerTable();
    m_daily.attach(ui->tableWidgetDailyQuot);
    // Replaces both the 160 minimum and the 200 maximum from setupUi, so the configured width wins
    // even outside that range.
    ui->widgetLeft->setFixedWidth(BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_quotb_left")));
    ui->widgetRight->layout()->setAlignment(Qt::AlignTop);

    // These names replace the ones from setupUi. Style-sheet selectors and findChild go by the
    // object name, so a rename here, the spelling widgetRigh included, detaches whatever refers to
    // it.
    ui->arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    ui->nowPriceLabel->setObjectName(QStringLiteral("labelNowPrice"));
    ui->labelLevelQuotBuy->setObjectName(QStringLiteral("labelLevelQuotBuy"));
    ui->labelLevelQuotSell->setObjectName(QStringLiteral("labelLevelQuotSell"));
    ui->widgetRight->setObjectName(QStringLiteral("widgetRigh"));
    // Set before the first record, so that setDirection's first polish already has a quotecolor to
    // work with.
    m_style.setQuoteColor(ui->arrowLabel);

    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &QuotViewC::onQuoteColorChange);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &QuotViewC::on_themeChanged);
}

QuotViewC::~QuotViewC()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotViewC] delete QuotViewC"));
}

LevelQuoteViewB* QuotViewC::levelView() const
{
    return ui->levelQuoteViewB;
}

CTickerWidget* QuotViewC::tickerWidget() const
{
    return ui->tickerWidget;
}

CCommonTableView* QuotViewC::tickerTable() const
{
    return ui->tickerTableView;
}

void QuotViewC::retranslateUi()
{
    setWindowTitle(tr("Form"));
    ui->labelLevelQuotBuy->setText(tr("Bid"));
    ui->labelLevelQuotSell->setText(tr("Ask"));
}

void QuotViewC::initTickerTable()
{
    CCommonTableView* table = ui->tickerTableView;
    table->resize(table->width(), 125);
    m_ticker.setup(this, table, {55, 20, true});
    ui->tickerWidget->setTableView(table);
}

// The level table gets each record in two calls, after the price line is done. For a run of
// records with symbols A, A, B the block at the end runs at the first A and at B.
void QuotViewC::setQuotationData(const QuotationDisplayData& record)
{
    updatePriceLabels(record);
    ui->levelQuoteViewB->updateLevelQuot(record);
    ui->levelQuoteViewB->setQuotationData(record);
    if (record.symbol != m_lastSymbol) {
        m_lastSymbol = record.symbol;
        // The price column is fitted from the first record of a symbol and then left alone, which
        // spares a width calculation on each tick.
        ui->tickerTableView->setColumnWidth(1, quotpanel::tickerPriceWidth(this, record.lastPrice));
        ui->tickerWidget->setSymbol(record.symbol);
    }
}

void QuotViewC::updatePriceLabels(const QuotationDisplayData& record)
{
    m_style.setPriceTexts(ui->nowPriceLabel, ui->changeLabel, ui->changeRateLabel, record);
    m_daily.setData(record);
    m_style.setDirection(ui->arrowLabel, record.lastTrend);
}

// The two integers are not used by this panel. The rows go in with the symbol of the last
// quotation record, an empty string if none has come yet.
void QuotViewC::setTradeTickerData(int, int, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    m_ticker.setRows(rows, m_lastSymbol);
}

void QuotViewC::resizeEvent(QResizeEvent* event)
{
    const int rowHeight = ui->tickerTableView->verticalHeader()->defaultSectionSize();
    // Counts whole rows: a table 110 high with rows of 20 gives 5. The check on rowHeight avoids a
    // division by zero, and a height of 0 gives no visible rows.
    m_ticker.setVisibleRows(rowHeight > 0 ? qMax(0, ui->tickerTableView->height() / rowHeight) : 0);
    QWidget::resizeEvent(event);
}

// m_lastSymbol survives the clear, so a following record of the same symbol does not refit the
// price column.
bool QuotViewC::clearData()
{
    m_ticker.clear();
    m_daily.clearData();
    ui->levelQuoteViewB->clearData();
    PriceLineStyle::clearPriceTexts(ui->nowPriceLabel, ui->changeLabel, ui->changeRateLabel);
    return true;
}

bool QuotViewC::closeView()
{
    return closePanel(this);
}

// The width is configurable, while getViewHeight returns the constant shared with other panels.
int QuotViewC::getViewWidth()
{
    return BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_quotC"));
}

int QuotViewC::getViewHeight()
{
    return kViewHeight;
}

QString QuotViewC::getViewMode()
{
    return QStringLiteral("C");
}

void QuotViewC::refreshTranslation()
{
    retranslateUi();
}

// m_lastSymbol stays untouched: were it set here, the next record would look like a repeat and
// setQuotationData would skip the column width and the ticker widget's symbol.
void QuotViewC::setSymbol(const QString& symbol)
{
    m_ticker.setSymbol(symbol);
    ui->levelQuoteViewB->setSymbol(symbol);
}

QWidget* QuotViewC::getInnerWidget()
{
    return ui->tickerWidget->historyDialog();
}

// The theme argument is ignored; the arrow delegate is told to refresh its own colours.
void QuotViewC::on_themeChanged(BaseConfig::ThemesType)
{
    m_ticker.arrows()->updateThemeColor();
}

void QuotViewC::onQuoteColorChange()
{
    // No re-polish happens here, so the arrow keeps its look until the next record reaches
    // setDirection.
    m_style.setQuoteColor(ui->arrowLabel);
}
