/*
 * Assembles a quote panel and spreads each incoming record over its parts. The constructor builds
 * the widgets through the nested Ui struct, renames some of them, lets the daily table holder fill
 * its host and then adds the trade table and the five-level book. A record enters through
 * setQuotationData and reaches the price line, daily table, book and trade table in that order,
 * while trades come separately through setTradeTickerData. The two paths share m_lastSymbol:
 * trades are passed on only after a record has named a real symbol. Price clicks in the book leave
 * the panel as PriceClickedSignal.
 */
#include "QuotFutureView.h"

#include "LevelQuoteViewA.h"
#include "LevelQuoteViewD.h"
#include "LogModule.h"
#include "LogThread.h"
#include "QuotPanelParts.h"
#include "TickDetailedDialogHook.h"
#include "TickerWidget.h"
#include "UiData.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

// Holds plain pointers only: each widget belongs to its Qt parent inside the form, so destroying
// this struct deletes no widget.
struct QuotFutureView::Ui
{
    QLabel* nowPriceLabel = nullptr;
    QLabel* arrowLabel = nullptr;
    QLabel* changeLabel = nullptr;
    QLabel* changeRateLabel = nullptr;
    QTableWidget* dailyWidget = nullptr;
    QWidget* widgetQuot = nullptr;
    CTickerWidget* tableWidgetTradeQuot = nullptr;
    QLabel* labelLevelQuotBuy = nullptr;
    QLabel* labelLevelQuotSell = nullptr;
    QWidget* widgetLevel = nullptr;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("QuotFutureView"));
        form->resize(515, 324);
        QFont yahei = form->font();
        yahei.setFamily(QStringLiteral("Microsoft YaHei"));

        auto* horizontalLayout_4 = new QHBoxLayout(form);
        horizontalLayout_4->setSpacing(0);
        horizontalLayout_4->setContentsMargins(4, 1, 9, 3);
        auto* verticalLayout_2 = new QVBoxLayout;
        verticalLayout_2->setSpacing(6);
        verticalLayout_2->setContentsMargins(0, 5, 0, 0);
        auto* horizontalLayout_3 = new QHBoxLayout;
        horizontalLayout_3->setSpacing(10);
        horizontalLayout_3->setContentsMargins(5, 0, 0, 0);
        nowPriceLabel = quotpanel::plainLabel(form, "nowPriceLabel");
        nowPriceLabel->setMinimumSize(20, 30);
        nowPriceLabel->setMaximumHeight(30);
        nowPriceLabel->setFont(yahei);
        nowPriceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        arrowLabel = quotpanel::plainLabel(form, "arrowLabel");
        arrowLabel->setFixedWidth(20);
        arrowLabel->setMinimumHeight(20);
        horizontalLayout_3->addWidget(nowPriceLabel);
        horizontalLayout_3->addWidget(arrowLabel);
        horizontalLayout_3->addItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout_3);
        auto* horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setSpacing(8);
        horizontalLayout_2->setContentsMargins(5, 0, 0, 0);
        changeLabel = quotpanel::plainLabel(form, "changeLabel");
        changeLabel->setMinimumWidth(30);
        changeRateLabel = quotpanel::plainLabel(form, "changeRateLabel");
        changeRateLabel->setMinimumSize(30, 20);
        for (QLabel* l : {changeLabel, changeRateLabel}) {
            l->setMaximumHeight(28);
            l->setSizeIncrement(0, 28);
            l->setFont(yahei);
            horizontalLayout_2->addWidget(l);
        }
        horizontalLayout_2->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout_2);
        // This table gets no rows or columns of its own here: it is the host in which
        // SingleColumnDailyTable lays out the real daily table, so its own headers and scroll bars
        // are off.
        dailyWidget = new QTableWidget(form);
        dailyWidget->setObjectName(QStringLiteral("m_dailyWidget"));
        dailyWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        dailyWidget->setMinimumWidth(120);
        dailyWidget->setFont(yahei);
        dailyWidget->setFocusPolicy(Qt::NoFocus);
        dailyWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        dailyWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        dailyWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
        dailyWidget->setSelectionMode(QAbstractItemView::NoSelection);
        dailyWidget->setTextElideMode(Qt::ElideRight);
        dailyWidget->setGridStyle(Qt::SolidLine);
        dailyWidget->horizontalHeader()->hide();
        dailyWidget->verticalHeader()->hide();
        dailyWidget->horizontalHeader()->setMinimumSectionSize(10);
        dailyWidget->horizontalHeader()->setDefaultSectionSize(20);
        dailyWidget->horizontalHeader()->setStretchLastSection(true);
        dailyWidget->verticalHeader()->setMinimumSectionSize(14);
        dailyWidget->verticalHeader()->setDefaultSectionSize(24);
        verticalLayout_2->addWidget(dailyWidget);
        // The left column has stretch 1 and the right one 2. At the initial width of 515, less
        // margins of 4 and 9, the 502 pixels split into about 167 and 335 as long as the minimum
        // widths allow it.
        horizontalLayout_4->addLayout(verticalLayout_2, 1);

        widgetQuot = new QWidget(form);
        widgetQuot->setObjectName(QStringLiteral("m_widgetQuot"));
        widgetQuot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        widgetQuot->setMinimumWidth(200);
        auto* verticalLayout = new QVBoxLayout(widgetQuot);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(1, 0, 0, 3);
        tableWidgetTradeQuot = new CTickerWidget(widgetQuot);
        tableWidgetTradeQuot->setObjectName(QStringLiteral("m_tableWidgetTradeQuot"));
        tableWidgetTradeQuot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        tableWidgetTradeQuot->setMinimumSize(200, 80);
        tableWidgetTradeQuot->setStyleSheet(QString());
        verticalLayout->addWidget(tableWidgetTradeQuot);
        auto* horizontalLayout = new QHBoxLayout;
        horizontalLayout->setSpacing(0);
        labelLevelQuotBuy = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotBuy");
        labelLevelQuotSell = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotSell");
        for (QLabel* l : {labelLevelQuotBuy, labelLevelQuotSell}) {
            l->setFixedHeight(25);
            horizontalLayout->addWidget(l);
        }
        verticalLayout->addLayout(horizontalLayout);
        widgetLevel = new QWidget(widgetQuot);
        widgetLevel->setObjectName(QStringLiteral("m_widgetLevel"));
        widgetLevel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The book keeps 150 pixels and the labels above it 25, so height changes go to the trade
        // table. At the initial 324, less 1 + 3 for the outer margins and 3 + 25 + 150 inside, it
        // gets 142.
        widgetLevel->setFixedHeight(150);
        widgetLevel->setMinimumWidth(200);
        // The constructor inserts the book through widgetLevel->layout(), which would return null
        // without this layout.
        auto* verticalLayout_5 = new QVBoxLayout(widgetLevel);
        verticalLayout_5->setSpacing(0);
        verticalLayout_5->setContentsMargins(5, 0, 0, 0);
        verticalLayout->addWidget(widgetLevel);
        horizontalLayout_4->addWidget(widgetQuot, 2);
    }
};

QuotFutureView::QuotFutureView(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotFutureView] Init QuotFutureView"));
    ui->setupUi(this);
    retranslateUi();
    // Closing the panel also deletes it, so it must be created with new, and a pointer kept
    // elsewhere is dead once a close has been accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    applyStyleNames();
    // Needs the host made by setupUi, and puts in a table for type 0 at once, so clearData has a
    // table to work on even before the first record.
    m_daily.attach(ui->dailyWidget);

    m_tradeQuoteView = new LevelQuoteViewD(this, 6);
    ui->tableWidgetTradeQuot->setTableView(m_tradeQuoteView);
    m_levelView = new LevelQuoteViewA(this, 5);
    m_levelView->setLevelCount(5);
    ui->widgetLevel->layout()->addWidget(m_levelView);

    connect(m_levelView, &LevelQuoteViewA::PriceClickedSignal, this, &QuotFutureView::onLevelQuotViewPriceClicked);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &QuotFutureView::onQuoteColorChange);
}

// Defined here, where Ui is complete, because unique_ptr needs the full type to delete it. Members
// are destroyed ahead of the QWidget base, so m_daily deletes its table while the host widget
// still exists.
QuotFutureView::~QuotFutureView()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotFutureView] delete QuotFutureView"));
}

CTickerWidget* QuotFutureView::tickerWidget() const
{
    return ui->tableWidgetTradeQuot;
}

void QuotFutureView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    ui->labelLevelQuotBuy->setText(tr("Bid"));
    ui->labelLevelQuotSell->setText(tr("Ask"));
}

// Object names are what style sheet selectors such as #labelNowPrice and findChild match, so
// renaming one here can silently drop its styling. It must run after setupUi, which sets other
// names first.
void QuotFutureView::applyStyleNames()
{
    ui->labelLevelQuotBuy->setObjectName(QStringLiteral("labelLevelQuotBuy"));
    ui->labelLevelQuotSell->setObjectName(QStringLiteral("labelLevelQuotSell"));
    ui->nowPriceLabel->setObjectName(QStringLiteral("labelNowPrice"));
    ui->changeRateLabel->setObjectName(QStringLiteral("labelChangeRate"));
    ui->changeLabel->setObjectName(QStringLiteral("labelChange"));
    ui->tableWidgetTradeQuot->setObjectName(QStringLiteral("tableWidgetTradeQuot"));
    ui->widgetQuot->setObjectName(QStringLiteral("widgetQuot"));
    ui->arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    ui->dailyWidget->setObjectName(QStringLiteral("dailyTableWidget"));
    m_style.setQuoteColor(ui->arrowLabel);
}

void QuotFutureView::setQuotationData(const QuotationDisplayData& record)
{
    // The ticker widget is told the symbol only when it changes; the other parts get every record.
    if (record.symbol != m_lastSymbol) {
        m_lastSymbol = record.symbol;
        ui->tableWidgetTradeQuot->setSymbol(record.symbol);
    }
    updatePriceLabels(record);
    m_levelView->updateLevelQuot(record);
    // With no bid levels the last price stands in, because first() must not be called on an empty
    // list. With bids at 101.25 and 101.20 the first entry, 101.25, is passed.
    m_levelView->setQuotationData(record,
                                  record.bidLevels.isEmpty() ? record.lastPrice : record.bidLevels.first().price);
    m_tradeQuoteView->setQuotationData(record, record.securityType, record.lastPrice);
}

void QuotFutureView::updatePriceLabels(const QuotationDisplayData& record)
{
    m_style.setPriceTexts(ui->nowPriceLabel, ui->changeLabel, ui->changeRateLabel, record);
    m_daily.setData(record);
    m_style.setDirection(ui->arrowLabel, record.lastTrend);
}

// Trades are dropped, not stored, until a record with a real symbol has arrived; an empty symbol
// and "--" both count as none. The first number goes on as the view id in text form, the second as
// the count.
void QuotFutureView::setTradeTickerData(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    if (m_lastSymbol.isEmpty() || m_lastSymbol == QLatin1String("--"))
        return;
    m_tradeQuoteView->updateTradeTicker(QString::number(a), b, rows);
}

// m_lastSymbol survives, so trades are still accepted after a clear, and another record of the
// same symbol does not set it on the ticker widget again. The daily table keeps its current type.
bool QuotFutureView::clearData()
{
    PriceLineStyle::clearPriceTexts(ui->nowPriceLabel, ui->changeLabel, ui->changeRateLabel);
    m_daily.clearData();
    m_tradeQuoteView->clearData();
    m_levelView->clearData();
    m_levelView->setLevelCount(5);
    return true;
}

bool QuotFutureView::closeView()
{
    return closePanel(this);
}

int QuotFutureView::getViewWidth()
{
    return BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_quotF"));
}

int QuotFutureView::getViewHeight()
{
    return kViewHeight;
}

QString QuotFutureView::getViewMode()
{
    return QStringLiteral("F");
}

void QuotFutureView::refreshTranslation()
{
    retranslateUi();
}

// Reaches the trade table and the book only. m_lastSymbol is left alone, so this call does not
// open the way for trades; a record has to do that.
void QuotFutureView::setSymbol(const QString& symbol)
{
    m_tradeQuoteView->setSymbol(symbol);
    m_levelView->setSymbol(symbol);
}

QWidget* QuotFutureView::getInnerWidget()
{
    return ui->tableWidgetTradeQuot->historyDialog();
}

void QuotFutureView::onLevelQuotViewPriceClicked(QVariant msg)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotFutureView] LevelQuotView Price Clicked"));
    emit PriceClickedSignal(msg);
}

// Refreshes the arrow label alone, with the same call that applyStyleNames makes at construction.
void QuotFutureView::onQuoteColorChange()
{
    m_style.setQuoteColor(ui->arrowLabel);
}
