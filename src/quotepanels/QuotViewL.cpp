/*
 * Runs a quote panel with a price line on top, a daily table in a compact and an expanded form,
 * then the ticker and the level table. Ui builds the fixed widgets, while the constructor adds the
 * two level views and the expandable daily table. A record passes through updatePriceLabels into
 * both daily tables, then into both level views; a change of symbol, exchange or type makes
 * chooseLevelDisplay pick the level count again. m_levelCount holds the chosen count and
 * m_levelText the number on the button, which can differ while one level is forced.
 */
#include "QuotViewL.h"

#include "DailyTables.h"
#include "ExchangeRules.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewD.h"
#include "LogModule.h"
#include "LogThread.h"
#include "OrderMenus.h"
#include "PlainTextTip.h"
#include "QuotPanelParts.h"
#include "TickDetailedDialogHook.h"
#include "TickerWidget.h"
#include "UiData.h"
#include "WidgetHelpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

struct QuotViewL::Ui
{
    QLabel* nowPriceLabel = nullptr;
    QLabel* fractionlabel = nullptr;
    QLabel* arrowLabel = nullptr;
    QLabel* changeLabel = nullptr;
    QLabel* changeRateLabel = nullptr;
    QVBoxLayout* dailyLayout = nullptr;
    QTableWidget* tableWidgetDailyQuot = nullptr;
    QPushButton* expandButton = nullptr;
    QWidget* widgetQuot = nullptr;
    QFrame* line2 = nullptr;
    CTickerWidget* tableWidgetTradeQuot = nullptr;
    QFrame* line3 = nullptr;
    QLabel* labelLevelQuotBuy = nullptr;
    QLabel* labelLevelQuotSell = nullptr;
    QPushButton* moreButton = nullptr;
    QWidget* widgetLevel = nullptr;

    static QFrame* thinLine(QWidget* parent, const char* name)
    {
        auto* line = new QFrame(parent);
        line->setObjectName(QLatin1String(name));
        line->setFrameShape(QFrame::StyledPanel);
        line->setFrameShadow(QFrame::Raised);
        line->setFixedHeight(1);
        return line;
    }

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("QuotViewL"));
        form->resize(485, 391);
        QFont yahei = form->font();
        yahei.setFamily(QStringLiteral("Microsoft YaHei"));

        auto* verticalLayout_2 = new QVBoxLayout(form);
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        auto* horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setSpacing(8);
        horizontalLayout_2->setContentsMargins(8, 0, 0, 0);
        nowPriceLabel = quotpanel::plainLabel(form, "m_nowPriceLabel");
        nowPriceLabel->setMinimumSize(50, 30);
        nowPriceLabel->setMaximumSize(300, 30);
        fractionlabel = quotpanel::plainLabel(form, "m_Fractionlabel");
        fractionlabel->setMinimumSize(30, 30);
        fractionlabel->setMaximumSize(200, 30);
        arrowLabel = quotpanel::plainLabel(form, "m_arrowLabel");
        arrowLabel->setFixedSize(20, 30);
        changeLabel = quotpanel::plainLabel(form, "m_changeLabel");
        changeRateLabel = quotpanel::plainLabel(form, "m_changeRateLabel");
        for (QLabel* l : {changeLabel, changeRateLabel}) {
            l->setMinimumSize(30, 30);
            l->setMaximumSize(200, 30);
        }
        for (QLabel* l : {nowPriceLabel, fractionlabel, arrowLabel, changeLabel, changeRateLabel})
            horizontalLayout_2->addWidget(l);
        horizontalLayout_2->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout_2);

        // Index 0 of this layout is the slot for the daily table: setDailyExpanded inserts the
        // detailed table there, and the row with the expand button stays underneath.
        dailyLayout = new QVBoxLayout;
        dailyLayout->setObjectName(QStringLiteral("m_dailyLayout"));
        dailyLayout->setSpacing(0);
        tableWidgetDailyQuot = new QTableWidget(form);
        tableWidgetDailyQuot->setObjectName(QStringLiteral("m_tableWidgetDailyQuot"));
        tableWidgetDailyQuot->setMinimumWidth(400);
        // Room for two rows of 25 pixels with 5 to spare. Both scroll bars are off, so nothing on
        // screen would hint at a third row.
        tableWidgetDailyQuot->setFixedHeight(55);
        tableWidgetDailyQuot->setFont(yahei);
        tableWidgetDailyQuot->setFocusPolicy(Qt::NoFocus);
        tableWidgetDailyQuot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidgetDailyQuot->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidgetDailyQuot->setTextElideMode(Qt::ElideRight);
        tableWidgetDailyQuot->horizontalHeader()->hide();
        tableWidgetDailyQuot->verticalHeader()->hide();
        tableWidgetDailyQuot->horizontalHeader()->setMinimumSectionSize(21);
        tableWidgetDailyQuot->horizontalHeader()->setDefaultSectionSize(70);
        tableWidgetDailyQuot->horizontalHeader()->setStretchLastSection(false);
        tableWidgetDailyQuot->verticalHeader()->setMinimumSectionSize(20);
        tableWidgetDailyQuot->verticalHeader()->setDefaultSectionSize(25);
        dailyLayout->addWidget(tableWidgetDailyQuot);
        auto* horizontalLayout_6 = new QHBoxLayout;
        horizontalLayout_6->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        expandButton = new QPushButton(form);
        expandButton->setObjectName(QStringLiteral("m_expandButton"));
        expandButton->setFixedSize(16, 16);
        expandButton->setFocusPolicy(Qt::NoFocus);
        expandButton->setLayoutDirection(Qt::LeftToRight);
        horizontalLayout_6->addWidget(expandButton);
        horizontalLayout_6->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        dailyLayout->addLayout(horizontalLayout_6);
        verticalLayout_2->addLayout(dailyLayout);

        widgetQuot = new QWidget(form);
        widgetQuot->setObjectName(QStringLiteral("m_widgetQuot"));
        widgetQuot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        widgetQuot->setMinimumWidth(200);
        auto* verticalLayout = new QVBoxLayout(widgetQuot);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        line2 = thinLine(widgetQuot, "m_line2");
        verticalLayout->addWidget(line2);
        tableWidgetTradeQuot = new CTickerWidget(widgetQuot);
        tableWidgetTradeQuot->setObjectName(QStringLiteral("m_tableWidgetTradeQuot"));
        tableWidgetTradeQuot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        tableWidgetTradeQuot->setMinimumSize(200, 50);
        tableWidgetTradeQuot->setStyleSheet(QString());
        verticalLayout->addWidget(tableWidgetTradeQuot);
        line3 = thinLine(widgetQuot, "m_line3");
        verticalLayout->addWidget(line3);
        auto* horizontalLayout = new QHBoxLayout;
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 6, 0);
        labelLevelQuotBuy = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotBuy");
        labelLevelQuotSell = quotpanel::plainLabel(widgetQuot, "m_labelLevelQuotSell");
        for (QLabel* l : {labelLevelQuotBuy, labelLevelQuotSell}) {
            l->setFixedHeight(25);
            horizontalLayout->addWidget(l);
        }
        moreButton = new QPushButton(widgetQuot);
        moreButton->setObjectName(QStringLiteral("m_MoreButton"));
        moreButton->setMaximumSize(20, 20);
        moreButton->setFocusPolicy(Qt::NoFocus);
        horizontalLayout->addWidget(moreButton);
        verticalLayout->addLayout(horizontalLayout);
        widgetLevel = new QWidget(widgetQuot);
        widgetLevel->setObjectName(QStringLiteral("m_widgetLevel"));
        widgetLevel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        widgetLevel->setMinimumSize(200, 150);
        // Left empty here; the constructor finds this layout through widgetLevel and puts
        // m_levelView into it.
        auto* verticalLayout_5 = new QVBoxLayout(widgetLevel);
        verticalLayout_5->setSpacing(0);
        verticalLayout_5->setContentsMargins(5, 0, 0, 0);
        verticalLayout->addWidget(widgetLevel);
        verticalLayout_2->addWidget(widgetQuot);
    }

    // Ui is no QObject and has no tr() of its own, so texts are looked up in the context of
    // QuotViewL. The call also writes 5 on the level button, whatever count is shown.
    void retranslateUi(QuotViewL* form)
    {
        form->setWindowTitle(QuotViewL::tr("Form"));
        quotpanel::setDailyMiniLabels(tableWidgetDailyQuot,
                                      {QuotViewL::tr("High"), QuotViewL::tr("Open"), QuotViewL::tr("Volume"),
                                       QuotViewL::tr("Low"), QuotViewL::tr("PreClose"), QuotViewL::tr("Turnover")});
        labelLevelQuotBuy->setText(QuotViewL::tr("Bid"));
        labelLevelQuotSell->setText(QuotViewL::tr("Ask"));
        moreButton->setText(QStringLiteral("5"));
        fractionlabel->setText(QString());
        expandButton->setText(QString());
    }
};

// Pixel height of the detailed daily table for a security type: type 3 gives 80, type 8 gives 125,
// and a type not listed, such as the initial 0, gives 100.
int gridDailyHeight(int securityType)
{
    switch (securityType) {
    case 2:
    case 3:
        return 80;
    case 4:
    case 8:
    case 9:
        return 125;
    case 10:
        return 110;
    default:
        return 100;
    }
}

QuotViewL::QuotViewL(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotViewL] Init QuotViewL"));
    ui->setupUi(this);
    // The compact table needs its cells before the form's texts go in.
    quotpanel::setupDailyMiniTable(ui->tableWidgetDailyQuot, {});
    ui->retranslateUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    applyStyleNames();

    // This view is the ticker's table: setTableView hands it to the ticker widget, and
    // setTradeTickerData feeds it the trades.
    m_tradeQuoteView = new LevelQuoteViewD(this, 5);
    ui->tableWidgetTradeQuot->setTableView(m_tradeQuoteView);
    m_levelView = new LevelQuoteViewA(this, 5);
    m_levelView->setLevelCount(m_levelCount);
    ui->widgetLevel->layout()->addWidget(m_levelView);
    m_levelView->showScrollBar();
    // Brings m_levelCount, button text and area height into one state. It needs m_levelView, which
    // applyLevelRow dereferences, so it cannot move above its creation.
    OnBtnFiveGearClicked();

    connect(m_levelView, &LevelQuoteViewA::PriceClickedSignal, this, &QuotViewL::onLevelQuotViewPriceClicked);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &QuotViewL::on_themeChanged);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &QuotViewL::onQuoteColorChange);
    // Creates the first m_dailyTable. This must happen before the first record, because
    // fillDailyMiniTable uses the pointer unchecked.
    initDailyMiniTable();
    connect(ui->moreButton, &QPushButton::clicked, this, &QuotViewL::onMoreButtonClicked);
    connect(ui->expandButton, &QPushButton::clicked, this, &QuotViewL::onClickedExpandSlot);
}

QuotViewL::~QuotViewL()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotViewL] delete QuotViewL"));
    // While collapsed the table need not be a child of the panel, so it is deleted by hand. If it
    // is a child, deleting it here takes it out of the parent's list before QWidget deletes the
    // remaining children, and nothing is freed twice.
    delete m_dailyTable;
}

bool QuotViewL::isDailyExpanded() const
{
    // isHidden() looks only at the table's own flag. isVisible() would also be false while the
    // panel itself is not shown, and would report an expanded table by mistake.
    return ui->tableWidgetDailyQuot->isHidden();
}

CTickerWidget* QuotViewL::tickerWidget() const
{
    return ui->tableWidgetTradeQuot;
}

QTableWidget* QuotViewL::compactTable() const
{
    return ui->tableWidgetDailyQuot;
}

QPushButton* QuotViewL::moreButton() const
{
    return ui->moreButton;
}

QPushButton* QuotViewL::expandButton() const
{
    return ui->expandButton;
}

QWidget* QuotViewL::levelArea() const
{
    return ui->widgetLevel;
}

void QuotViewL::retranslateUi()
{
    ui->retranslateUi(this);
}

void QuotViewL::applyStyleNames()
{
    ui->labelLevelQuotBuy->setObjectName(QStringLiteral("labelLevelQuotBuy"));
    ui->labelLevelQuotSell->setObjectName(QStringLiteral("labelLevelQuotSell"));
    ui->nowPriceLabel->setObjectName(QStringLiteral("labelNowPrice"));
    ui->changeRateLabel->setObjectName(QStringLiteral("labelChangeRate"));
    ui->changeLabel->setObjectName(QStringLiteral("labelChange"));
    ui->tableWidgetTradeQuot->setObjectName(QStringLiteral("tableWidgetTradeQuot"));
    ui->widgetQuot->setObjectName(QStringLiteral("widgetQuot"));
    ui->arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    ui->moreButton->setObjectName(QStringLiteral("moreBtn"));
    // Both separators share one name, so a single rule styles them; findChild with that name would
    // return only one of them.
    ui->line2->setObjectName(QStringLiteral("line"));
    ui->line3->setObjectName(QStringLiteral("line"));
    ui->tableWidgetDailyQuot->setObjectName(QStringLiteral("tableWidgetDailyQuot"));
    ui->expandButton->setObjectName(QStringLiteral("expandButton"));
    ui->expandButton->setProperty("SelectedWidget", QStringLiteral("false"));
    // Qt does not re-evaluate property selectors when a dynamic property changes, hence the
    // re-polish after each change of SelectedWidget.
    repolishWidget(ui->expandButton);
    ui->expandButton->setCursor(Qt::PointingHandCursor);
    m_style.setQuoteColor(ui->arrowLabel);
}

void QuotViewL::initDailyMiniTable()
{
    QTableWidget* t = ui->tableWidgetDailyQuot;
    quotpanel::recolorDailyMiniTable(t, UiData::instance()->getThemesType());
    for (int r = 0; r < t->rowCount(); ++r)
        t->setRowHeight(r, 25);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    createDailyTable(0);
}

// The panel owns one detailed table at a time. The old one is deleted first, which accepts a null
// pointer and also takes the table out of dailyLayout if it was expanded; pointers to it held
// elsewhere become invalid.
void QuotViewL::createDailyTable(int securityType)
{
    delete m_dailyTable;
    m_dailyTable = createDailyTableForType(securityType, nullptr, 0);
    m_dailyTable->setFixedHeight(gridDailyHeight(securityType));
}

// Both tables get the record, also the hidden one, so setDailyExpanded only swaps widgets and
// loads no data.
void QuotViewL::fillDailyMiniTable(const QuotationDisplayData& record)
{
    quotpanel::setDailyMiniValues(ui->tableWidgetDailyQuot, record, tr("Amount"));
    m_dailyTable->setData(record.fieldMap);
}

void QuotViewL::updatePriceLabels(const QuotationDisplayData& record)
{
    const QString sheet = m_style.setPriceTexts(ui->nowPriceLabel, ui->changeLabel, ui->changeRateLabel, record);
    // The fraction needs the flag and a text. With the flag set but fractionText empty the label
    // is hidden, as for a plain decimal price.
    if (record.isConvertedScore && !record.fractionText.isEmpty()) {
        ui->nowPriceLabel->setToolTip(plainTextToolTip(record.decimalLastPrice));
        ui->fractionlabel->setText(record.fractionText);
        m_style.setColorSheet(ui->fractionlabel, sheet);
        ui->fractionlabel->show();
    } else {
        ui->fractionlabel->hide();
    }
    fillDailyMiniTable(record);
    if (record.securityType != m_dailyTableType) {
        m_dailyTableType = record.securityType;
        createDailyTable(m_dailyTableType);
        // createDailyTable has just deleted the table of the old type, which may have been the one
        // on display while the compact table was hidden. Collapsing brings the compact table back,
        // so the area is not left empty.
        setDailyExpanded(false);
    }
    m_style.setDirection(ui->arrowLabel, record.lastTrend);
}

void QuotViewL::setQuotationData(const QuotationDisplayData& record)
{
    updatePriceLabels(record);
    m_levelView->updateLevelQuot(record);
    // The price argument is that of the first bid level. first() must not be called on an empty
    // list, so without bids the last price takes its place.
    m_levelView->setQuotationData(record,
                                  record.bidLevels.isEmpty() ? record.lastPrice : record.bidLevels.first().price);
    m_tradeQuoteView->setQuotationData(record, record.securityType, record.lastPrice);
    // Only the three fields that pick the level display are kept: a copy of
    // the whole record on every tick would be wasted.
    if (record.symbol != m_lastSymbol || record.exchange != m_lastExchange
        || record.securityType != m_lastSecurityType) {
        chooseLevelDisplay(record);
        m_lastSymbol = record.symbol;
        m_lastExchange = record.exchange;
        m_lastSecurityType = record.securityType;
    }
}

// For a US security one level is shown without touching m_levelCount. With 10 chosen, a US symbol
// shows 1 level in a 50 pixel area while m_levelCount stays 10, and the next symbol from elsewhere
// takes the ten-level branch again.
void QuotViewL::chooseLevelDisplay(const QuotationDisplayData& record)
{
    if (isUSSecurity(record.exchange, record.securityType)) {
        m_oneLevelForced = true;
        OnBtnOneGearClicked();
        return;
    }
    if (m_levelCount == 1) {
        m_oneLevelForced = false;
        OnBtnOneGearClicked();
    } else if (m_levelCount == 10) {
        OnBtnTenGearClicked();
    } else {
        OnBtnFiveGearClicked();
    }
}

// Changes button text, level count and area height together. Equal minimum and maximum fix the
// height, and m_levelText remembers the number for refreshTranslation.
void QuotViewL::applyLevelRow(int count, int areaHeight)
{
    m_levelText = QString::number(count);
    ui->moreButton->setText(m_levelText);
    m_levelView->setLevelCount(count);
    ui->widgetLevel->setMinimumHeight(areaHeight);
    ui->widgetLevel->setMaximumHeight(areaHeight);
    ui->widgetQuot->layout()->update();
}

void QuotViewL::OnBtnOneGearClicked()
{
    if (!m_oneLevelForced)
        m_levelCount = 1;
    applyLevelRow(1, 50);
}

void QuotViewL::OnBtnFiveGearClicked()
{
    m_levelCount = 5;
    applyLevelRow(5, 150);
}

void QuotViewL::OnBtnTenGearClicked()
{
    // Ten levels get the same 150 pixels as five, so switching between the two does not move the
    // widgets around the level area.
    m_levelCount = 10;
    applyLevelRow(10, 150);
}

void QuotViewL::onMoreButtonClicked()
{
    auto* menu = new BrokerMenu(this);
    connect(menu, &BrokerMenu::BrokerOneSignal, this, &QuotViewL::OnBtnOneGearClicked);
    connect(menu, &BrokerMenu::BrokerStandSignal, this, &QuotViewL::OnBtnFiveGearClicked);
    connect(menu, &BrokerMenu::BrokerTenSignal, this, &QuotViewL::OnBtnTenGearClicked);
    const QPoint p = mapToGlobal(QPoint(0, 0));
    // Global coordinates. With the panel at (100, 200), 425 wide and 440 high, a menu 60 wide and
    // a level area 150 high, the menu opens at x = 100 + 425 - 60 + 7 = 472 and y = 200 + 440 -
    // 150 = 490. Its right edge is then 7 pixels past that of the panel, and its top is level with
    // the level area.
    menu->exec(QPoint(p.x() + width() - menu->sizeHint().width() + 7, p.y() + height() - ui->widgetLevel->height()));
}

void QuotViewL::setDailyExpanded(bool expand)
{
    if (expand) {
        // Inserting also makes the table a child of the panel. It goes above the compact table,
        // which stays in the layout and is only hidden.
        ui->dailyLayout->insertWidget(0, m_dailyTable);
        if (m_dailyTable->layout())
            m_dailyTable->layout()->setContentsMargins(5, 0, 0, 0);
        m_dailyTable->show();
        ui->tableWidgetDailyQuot->hide();
        ui->expandButton->setProperty("SelectedWidget", QStringLiteral("true"));
    } else {
        // removeWidget only ends the layout's control and leaves the widget where it was, so
        // hide() has to follow.
        ui->dailyLayout->removeWidget(m_dailyTable);
        m_dailyTable->hide();
        ui->tableWidgetDailyQuot->show();
        ui->expandButton->setProperty("SelectedWidget", QStringLiteral("false"));
    }
    repolishWidget(ui->expandButton);
}

void QuotViewL::onClickedExpandSlot()
{
    // A hidden compact table means expanded, so the click passes false and collapses; otherwise it
    // passes true.
    setDailyExpanded(!ui->tableWidgetDailyQuot->isHidden());
}

void QuotViewL::setTradeTickerData(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    // The first integer is passed on as decimal text, 700 as "700", and the second unchanged.
    m_tradeQuoteView->updateTradeTicker(QString::number(a), b, rows);
}

bool QuotViewL::clearData()
{
    PriceLineStyle::clearPriceTexts(ui->nowPriceLabel, ui->changeLabel, ui->changeRateLabel);
    m_tradeQuoteView->clearData();
    m_levelView->clearData();
    m_levelView->setLevelCount(m_levelCount);
    // clearPriceTexts is not given the fraction label, so it is emptied and hidden here; a later
    // record with a fraction shows it again.
    ui->fractionlabel->clear();
    ui->fractionlabel->hide();
    m_dailyTable->clearData();
    quotpanel::clearDailyValues(ui->tableWidgetDailyQuot);
    return true;
}

bool QuotViewL::closeView()
{
    return closePanel(this);
}

int QuotViewL::getViewWidth()
{
    return 425;
}

int QuotViewL::getViewHeight()
{
    return 440;
}

QString QuotViewL::getViewMode()
{
    return QStringLiteral("L");
}

void QuotViewL::refreshTranslation()
{
    retranslateUi();
    m_dailyTable->retranslateLabels();
    // Must follow retranslateUi: with ten levels shown the button would otherwise read 5 after a
    // language change.
    ui->moreButton->setText(m_levelText);
}

// Only the child views learn the symbol here. m_lastSymbol is left for setQuotationData, so the
// first record of the new symbol still triggers chooseLevelDisplay.
void QuotViewL::setSymbol(const QString& symbol)
{
    m_currentSymbol = symbol;
    m_tradeQuoteView->setSymbol(symbol);
    m_levelView->setSymbol(symbol);
    ui->tableWidgetTradeQuot->setSymbol(m_currentSymbol);
}

QWidget* QuotViewL::getInnerWidget()
{
    return ui->tableWidgetTradeQuot->historyDialog();
}

void QuotViewL::onLevelQuotViewPriceClicked(QVariant msg)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuotViewL] LevelQuotView Price Clicked"));
    // Passed on so that users of the panel can connect to it without knowing the level view.
    emit PriceClickedSignal(msg);
}

void QuotViewL::on_themeChanged(BaseConfig::ThemesType themesType)
{
    quotpanel::recolorDailyMiniTable(ui->tableWidgetDailyQuot, themesType);
}

void QuotViewL::onQuoteColorChange()
{
    // The next record's setDirection notices the changed property and re-polishes the arrow.
    m_style.setQuoteColor(ui->arrowLabel);
}
