/*
 * Shows the quote header of one symbol and keeps the last record it displayed. The constructor
 * builds the labels and buttons, then six daily tables, of which one at a time sits in the layout.
 * Data enters through updateQuotation, which writes the title and price line, swaps the table when
 * the security type changes, stores the record and hands its fields to the table and to a visible
 * contract dialog. The slots for clicks, colours and watch-list news work from that stored record,
 * which setSymbol does not change. Changes of title, table or width end in fitHeight, which sets
 * the fixed height.
 */
#include "StatisticsView.h"

#include <QCursor>
#include <algorithm>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "ContractinDiglog.h"
#include "DailyTables.h"
#include "DialogRunner.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "PlainTextTip.h"
#include "QuotePagesCommon.h"
#include "SecurityBaseInfoManage.h"
#include "SessionManagement.h"
#include "SymbolChecks.h"
#include "UiData.h"
#include "WatchGroupRemoval.h"
#include "WidgetHelpers.h"

namespace {

// Height of a one-line title. The table heights in switchDailyTable already include it, so
// fitHeight adds only what a wrapped title needs beyond these 35 pixels.
constexpr int kTitleHeight = 35;

QLabel* makeLabel(QWidget* parent, QSize minimum, QSize maximum)
{
    auto* label = new QLabel(parent);
    label->setMinimumSize(minimum);
    label->setMaximumSize(maximum);
    // Server texts show as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Without a focus policy, a click on one of these buttons leaves the keyboard focus where it was.
QPushButton* makeButton(QWidget* parent, QSize minimum, QSize maximum)
{
    auto* button = new QPushButton(parent);
    button->setMinimumSize(minimum);
    button->setMaximumSize(maximum);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// setupUi has to run first: the rest of the constructor uses the labels, buttons and daily layout
// it creates. From here on m_curDailyTable is never null, and the other methods use it unchecked.
CStatisticsView::CStatisticsView(QWidget* parent, CSessionManagement* sessions)
    : CStatisticsViewBase(parent), m_runner(std::make_shared<CDialogRunner>())
{
    setupUi();
    setAttribute(Qt::WA_StyledBackground, true);

    m_futureDailyTable = new CFutureDailyTableWidget(this, 0);
    m_stockDailyTable = new CDailyTableWidget(this, 0);
    m_inlineWarrantDailyTable = new CInlineWarrantDailyQuotView(this, 0);
    m_indexDailyTable = new CIndexDailyTableWidget(this, 0);
    m_warrantDailyTable = new CWarrantDailyQuotView(this, 0);
    m_cbbcDailyTable = new CBBCDailyQuotView(this, 0);
    // All six tables exist from the start and stay hidden until chosen, so a switch only exchanges
    // widgets. The casts give the list one element type.
    for (CDailyTableBase* table : {static_cast<CDailyTableBase*>(m_futureDailyTable),
                                   static_cast<CDailyTableBase*>(m_stockDailyTable),
                                   static_cast<CDailyTableBase*>(m_inlineWarrantDailyTable),
                                   static_cast<CDailyTableBase*>(m_indexDailyTable),
                                   static_cast<CDailyTableBase*>(m_warrantDailyTable),
                                   static_cast<CDailyTableBase*>(m_cbbcDailyTable)}) {
        table->setFocusPolicy(Qt::NoFocus);
        table->hide();
    }
    // The futures table is also the default case of switchDailyTable, and its height of 170
    // matches the initial m_tableHeight and the fixed height set below.
    m_curDailyTable = m_futureDailyTable;
    m_dailyLayout->addWidget(m_curDailyTable);
    m_curDailyTable->show();

    m_EnglishNamelabel->setObjectName(QStringLiteral("EnglishNamelabel"));
    m_nowPriceLabel->setObjectName(QStringLiteral("nowPriceLabel"));
    m_changeLabel->setObjectName(QStringLiteral("changeLabel"));
    m_changeRateLabel->setObjectName(QStringLiteral("changeRateLabel"));
    m_arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    m_btnDelay->setObjectName(QStringLiteral("btnDelay"));
    m_btnCustomize->setObjectName(QStringLiteral("btnCustomize"));
    m_btnDetail->setObjectName(QStringLiteral("btnContractInfo"));
    m_btnDelay->setToolTip(tr("Delayed at least 15 minutes"));
    m_btnDelay->hide();
    m_btnDetail->hide();
    m_btnFastTradeing->hide();
    setSelected(false);
    m_style.setQuoteColor(m_arrowLabel);

    QFont nameFont = font();
    // QFontInfo reports the pixel size really in use, whereas QFont::pixelSize is -1 for a font
    // set in points. A base of 12 pixels gives a title of 16 and a price of 18; the floor of 1
    // keeps the size valid.
    nameFont.setPixelSize(std::max(1, QFontInfo(nameFont).pixelSize()) + 4);
    m_EnglishNamelabel->setFont(nameFont);
    QFont priceFont = font();
    priceFont.setPixelSize(std::max(1, QFontInfo(priceFont).pixelSize()) + 6);
    priceFont.setBold(true);
    m_nowPriceLabel->setFont(priceFont);

    if (!sessions)
        sessions = CSessionManagement::getInstance();
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CStatisticsView::on_themeChanged);
    connect(m_btnCustomize, &QPushButton::clicked, this, &CStatisticsView::addCustomizeSymbol);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &CStatisticsView::onQuoteColorChange);
    connect(CLoginDataManager::instance(), &CLoginDataManager::updateWatchSymbolSignal, this,
            &CStatisticsView::onUpdateWatchSymbolSlot);
    connect(m_btnDetail, &QPushButton::clicked, this, &CStatisticsView::onBtnDetailClicked);
    // The session manager may announce from a worker thread: with the header
    // as context the slot is queued to the GUI thread.
    if (sessions)
        connect(sessions, &CSessionManagement::quoteChangeFinishedSignal, this, [this](int) { quoteChangeSlot(); });

    // Replaces the loose height limits from setupUi. From now on the layout around the header
    // cannot stretch it, and only fitHeight changes its height.
    setFixedHeight(170);
}

CStatisticsView::~CStatisticsView() = default;

void CStatisticsView::registerCreator()
{
    setStatisticsViewCreator([](QWidget* parent) -> CStatisticsViewBase* { return new CStatisticsView(parent); });
}

// A null runner brings back the default one, so DeleteOptionalActionSLOT can dereference m_runner
// without a check.
void CStatisticsView::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    m_runner = runner ? std::move(runner) : std::make_shared<CDialogRunner>();
}

void CStatisticsView::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CStatisticsView"));
    setWindowTitle(tr("Form"));
    resize(395, 205);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(0, 0);
    setMaximumSize(9999, 9999);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);

    auto* row1 = new QWidget(this);
    row1->setObjectName(QStringLiteral("widget"));
    row1->setMinimumSize(0, 0);
    row1->setMaximumSize(9999, 16777215);
    auto* horizontalLayout = new QHBoxLayout(row1);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // The title takes the row's width; a name longer than that wraps
    // between its words and the header grows by the lines (fitHeight).
    m_EnglishNamelabel = makeLabel(row1, QSize(80, kTitleHeight), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Kept so that fitHeight can walk this row's layout and measure what stands beside the title.
    m_titleRow = row1;
    m_btnDelay = makeButton(row1, QSize(20, 20), QSize(20, 20));
    m_btnDetail = makeButton(row1, QSize(16, 16), QSize(16, 16));
    m_btnCustomize = makeButton(row1, QSize(25, 25), QSize(25, 25));
    m_btnFastTradeing = makeButton(row1, QSize(0, 25), QSize(80, 25));
    horizontalLayout->addWidget(m_EnglishNamelabel);
    horizontalLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(m_btnDelay);
    horizontalLayout->addWidget(m_btnDetail);
    horizontalLayout->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(m_btnCustomize);
    horizontalLayout->addWidget(m_btnFastTradeing);
    // This stretch takes the spare width at the end of the row. Its expanding policy is what makes
    // fitHeight leave it out, while the two fixed gaps count with 10 + 5 = 15 pixels.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(row1);

    auto* horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(8);
    // Equal minimum and maximum heights hold the whole price line at 30 pixels; only the widths
    // follow the texts.
    m_nowPriceLabel = makeLabel(this, QSize(50, 30), QSize(300, 30));
    m_Fractionlabel = makeLabel(this, QSize(30, 30), QSize(200, 30));
    m_Fractionlabel->setObjectName(QStringLiteral("m_Fractionlabel"));
    m_arrowLabel = makeLabel(this, QSize(20, 30), QSize(20, 30));
    m_changeLabel = makeLabel(this, QSize(30, 30), QSize(200, 30));
    m_changeRateLabel = makeLabel(this, QSize(30, 30), QSize(200, 30));
    for (QWidget* w : {static_cast<QWidget*>(m_nowPriceLabel), static_cast<QWidget*>(m_Fractionlabel),
                       static_cast<QWidget*>(m_arrowLabel), static_cast<QWidget*>(m_changeLabel),
                       static_cast<QWidget*>(m_changeRateLabel)})
        horizontalLayout_2->addWidget(w);
    horizontalLayout_2->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_2);

    m_dailyWidget = new QWidget(this);
    m_dailyWidget->setObjectName(QStringLiteral("m_dailyWidget"));
    // The table area takes the height left under the title and price rows, so a change of the
    // header's fixed height reaches the title or the table.
    m_dailyWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_dailyLayout = new QVBoxLayout(m_dailyWidget);
    m_dailyLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_dailyLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(m_dailyWidget);
}

// Takes the current table out of the layout before the new one goes in, so two never share the
// area. removeWidget does not delete the old table; it stays a hidden child for later use. Types
// without a case of their own, such as 2 and 3, share the futures table, which is then taken out
// and put back.
void CStatisticsView::switchDailyTable(int securityType)
{
    m_curDailyTable->hide();
    m_dailyLayout->removeWidget(m_curDailyTable);
    int height = 180;
    switch (securityType) {
    case 1:
        m_curDailyTable = m_stockDailyTable;
        break;
    case 4:
        m_curDailyTable = m_warrantDailyTable;
        break;
    case 8:
        m_curDailyTable = m_inlineWarrantDailyTable;
        break;
    case 9:
        m_curDailyTable = m_cbbcDailyTable;
        break;
    // Type 10 gives a table height of 120, so the header is 120 pixels high with a one-line title;
    // types 1, 4, 8 and 9 keep 180.
    case 10:
        m_curDailyTable = m_indexDailyTable;
        height = 120;
        break;
    default:
        m_curDailyTable = m_futureDailyTable;
        height = 170;
    }
    // Must be stored before fitHeight runs, which builds the header's height on it.
    m_tableHeight = height;
    m_dailyLayout->addWidget(m_curDailyTable);
    m_curDailyTable->show();
    fitHeight();
}

// Works out the title's width, decides between one line and wrapping, and sets the height from
// that. The result depends on the row's width and not on its height, so the resize that
// setFixedHeight causes comes back here, finds the same height and stops.
void CStatisticsView::fitHeight()
{
    // The room the row leaves its title beside the shown buttons and fixed
    // gaps (the trailing stretch gives way).
    QLayout* row = m_titleRow->layout();
    int others = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (item->widget() == m_EnglishNamelabel)
            continue;
        if (QWidget* w = item->widget()) {
            // isHidden looks at the button's own state. isVisible would also be false for every
            // button while the header itself is off screen, and the room would come out too large.
            if (!w->isHidden())
                others += w->sizeHint().width();
        } else if (QSpacerItem* gap = item->spacerItem()) {
            if (!(gap->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag))
                others += gap->sizeHint().width();
        }
    }
    // A row of 300 pixels with 55 taken leaves 245 for the title. The floor of 80 is the label's
    // minimum width and also covers a row that is narrower than its buttons.
    const int room = std::max(80, m_titleRow->width() - others);
    // One line when it fits; else the name wraps between its words.
    const QMargins margins = m_EnglishNamelabel->contentsMargins();
    const int oneLine = QFontMetrics(m_EnglishNamelabel->font()).horizontalAdvance(m_EnglishNamelabel->text())
                        + margins.left() + margins.right() + 2 * m_EnglishNamelabel->margin();
    // Before it shows the row has no width of its own: one line until then
    // (the show's resize fits it).
    const bool wraps = m_titleRow->isVisible() && oneLine > room;
    // This runs on each resize, so the flag is touched only when it really changes.
    if (m_EnglishNamelabel->wordWrap() != wraps)
        m_EnglishNamelabel->setWordWrap(wraps);
    // Claims the title's width from the layout, as a wrapping label would settle for less. With
    // 245 pixels of room, a name of 180 gets 180, one of 400 gets 245 and wraps, and one of 50
    // gets 80.
    m_EnglishNamelabel->setMinimumWidth(std::max(80, std::min(oneLine, room)));
    const int title = wraps ? m_EnglishNamelabel->heightForWidth(room) : kTitleHeight;
    // A wrapped title 52 pixels high over a table height of 170 gives 170 + 17 = 187. Wrapped
    // lines that fit into 35 pixels add nothing.
    setFixedHeight(m_tableHeight + std::max(0, title - kTitleHeight));
}

// A new width changes the room for the title, so the wrapping is decided again.
void CStatisticsView::resizeEvent(QResizeEvent* event)
{
    CStatisticsViewBase::resizeEvent(event);
    fitHeight();
}

// The order matters: the security type is compared with the stored record before that record is
// overwritten, and the table is switched before setData, so the values reach the table now on
// show.
void CStatisticsView::updateQuotation(const QuotationDisplayData& record)
{
    const QString name = record.symbol + QLatin1Char(' ') + record.name;
    // Quotations for the same symbol usually repeat the title, so the text, the tooltip and the
    // height are redone only when it differs. After clearData the title is empty and the next
    // record sets it again.
    if (name != m_EnglishNamelabel->text()) {
        m_EnglishNamelabel->setText(name);
        m_EnglishNamelabel->setToolTip(plainTextToolTip(name));
        fitHeight();
    }
    // The colour goes in through a sheet, set only when it changes: a new
    // sheet re-resolves the label's whole style.
    const QString sheet = m_style.setPriceTexts(m_nowPriceLabel, m_changeLabel, m_changeRateLabel, record);
    // Needs both the flag and a text: a flagged record with an empty fraction hides the label.
    // When the fraction shows, the price's tooltip carries the decimal value and the fraction
    // takes the same colour sheet as the price.
    if (record.isConvertedScore && !record.fractionText.isEmpty()) {
        m_nowPriceLabel->setToolTip(plainTextToolTip(record.decimalLastPrice));
        m_Fractionlabel->setText(record.fractionText);
        m_style.setColorSheet(m_Fractionlabel, sheet);
        m_Fractionlabel->show();
    } else {
        m_Fractionlabel->hide();
    }
    if (m_arrowLabel->isHidden())
        m_arrowLabel->show();
    m_style.setDirection(m_arrowLabel, record.lastTrend);
    // Type 0 keeps the table already shown, and so does a type equal to the stored one.
    if (record.securityType != 0 && record.securityType != m_quoteData.securityType)
        switchDailyTable(record.securityType);
    // The quote part only: the book of a full record is not kept.
    m_quoteData = record;
    m_quoteData.bidLevels.clear();
    m_quoteData.askLevels.clear();
    m_quoteData.bidBrokers.clear();
    m_quoteData.askBrokers.clear();
    // A record whose symbol is "--" stands for no security: the table is emptied first, and
    // addCustomizeSymbol refuses to add it.
    if (m_quoteData.symbol == QLatin1String("--"))
        m_curDailyTable->clearData();
    m_curDailyTable->setData(m_quoteData.fieldMap);
    // A hidden dialog is skipped here, because onBtnDetailClicked fills it again before showing
    // it.
    if (m_contractDialog && m_contractDialog->isVisible())
        m_contractDialog->updateContractInfo(m_quoteData);
}

// Empties what is on screen but leaves m_quoteData as it was. The empty title is therefore the
// sign, tested in addCustomizeSymbol, that no symbol is shown.
void CStatisticsView::clearData()
{
    m_EnglishNamelabel->clear();
    m_nowPriceLabel->clear();
    m_nowPriceLabel->setToolTip(QString());
    m_changeLabel->clear();
    m_changeRateLabel->clear();
    m_Fractionlabel->clear();
    m_Fractionlabel->hide();
    m_arrowLabel->hide();
    m_curDailyTable->clearData();
    m_tableHeight = 170;
    fitHeight();
}

// Sets only the delay tag and the watch-list mark. The title, prices and stored symbol arrive with
// updateQuotation.
void CStatisticsView::setSymbol(const QString& symbol)
{
    m_btnDelay->setVisible(isDelayedQuoteSymbol(symbol));
    setSelected(CLoginDataManager::instance()->isCustomizeSymbol(symbol));
    m_btnCustomize->update();
}

void CStatisticsView::setSelected(bool selected)
{
    quotepages::setSelectedProperty(m_btnCustomize, selected);
}

void CStatisticsView::setDetailBtnVisible(bool visible)
{
    m_btnDetail->setVisible(visible);
}

void CStatisticsView::closeContractDialog()
{
    if (!m_contractDialog)
        return;
    m_contractDialog->hide();
    // Deleting at once clears the guarded pointer, so a second call returns early and the next
    // click on the detail button builds a new dialog. If hiding has already destroyed the dialog,
    // this deletes null, which does nothing.
    delete m_contractDialog.data();
}

// Only the table on show is refreshed; a hidden one gets its values from setData once
// updateQuotation has switched to it.
void CStatisticsView::on_themeChanged(BaseConfig::ThemesType)
{
    m_curDailyTable->refreshValues();
}

void CStatisticsView::onQuoteColorChange()
{
    m_style.setQuoteColor(m_arrowLabel);
    // Shows the last record again in the new colours. The copy is needed because updateQuotation
    // overwrites m_quoteData, which must not be its own argument. The type is unchanged, so the
    // table stays.
    const QuotationDisplayData kept = m_quoteData;
    updateQuotation(kept);
}

void CStatisticsView::quoteChangeSlot()
{
    m_btnDelay->setVisible(isDelayedQuoteSymbol(m_quoteData.symbol));
}

// The signal reports changes for any symbol; those for symbols other than the stored one leave the
// mark alone.
void CStatisticsView::onUpdateWatchSymbolSlot(const WatchSymbolInfo& info, bool isAdd)
{
    if (info.symbol == m_quoteData.symbol)
        setSelected(isAdd);
}

// Starts from what the lookup knows about the symbol and uses the given short name only if the
// lookup fails. Symbol and market are set afterwards, so the stored record wins over the lookup.
WatchSymbolInfo CStatisticsView::watchInfo(const QString& shortName) const
{
    WatchSymbolInfo info;
    if (!quotepages::watchInfoForSymbol(m_quoteData.symbol, info))
        info.shortName = shortName;
    info.symbol = m_quoteData.symbol;
    info.market = m_quoteData.exchange;
    info.initFlag = false;
    return info;
}

// One menu serves both directions: addMode decides what it lists and which slot receives the
// chosen group ids. The menu is remembered so that DeleteOptionalActionSLOT can hide it.
void CStatisticsView::openGroupsMenu(bool addMode)
{
    auto* menu = new GroupsListMenuWidget(this);
    menu->initView(addMode, m_quoteData.symbol);
    connect(menu, qOverload<QList<int>>(&GroupsListMenuWidget::addGroupsName), this,
            addMode ? &CStatisticsView::AddGroupsActionSLOT : &CStatisticsView::DeleteOptionalActionSLOT);
    menu->moveTo(QCursor::pos());
    menu->show();
    m_groupsMenu = menu;
}

void CStatisticsView::addCustomizeSymbol()
{
    LOG_INFO("ui", QStringLiteral("[CStatisticsView] m_btnCustomize clicked"));
    if (m_EnglishNamelabel->text().isEmpty() || m_quoteData.symbol == QLatin1String("--"))
        return;
    CLoginDataManager* store = CLoginDataManager::instance();
    // A symbol already on the watch list is not removed by the click: the menu opens in removal
    // mode, and DeleteOptionalActionSLOT asks before anything is deleted.
    if (store->isCustomizeSymbol(m_quoteData.symbol)) {
        openGroupsMenu(false);
        return;
    }
    // The symbol is added at once without group ids. If the user has groups of their own, the menu
    // then offers them, and the choice comes back through AddGroupsActionSLOT as a second
    // addWatchSymbol call.
    store->addWatchSymbol(watchInfo(QString()), QList<int>());
    // The pop-up opens also when the store refused a full "all" group.
    if (store->hasUserWatchGroup())
        openGroupsMenu(true);
}

void CStatisticsView::AddGroupsActionSLOT(QList<int> ids)
{
    CLoginDataManager::instance()->addWatchSymbol(watchInfo(m_quoteData.name), ids);
}

// The ids come by value, so they stay valid even if the menu that sent them is destroyed while the
// question is open.
void CStatisticsView::DeleteOptionalActionSLOT(QList<int> ids)
{
    // The pop-up may be gone already (pop-ups close when a box opens).
    if (m_groupsMenu)
        m_groupsMenu->hide();
    // Translated at each call, so the question follows a language change without any work in
    // changeEvent.
    const WatchRemovalTexts texts{
        tr("Question"),
        tr("The selected group contains the default group. After deleting the selected content from the default "
           "group, it will be synchronized to other groups. Do you want to delete the selected ?"),
        tr("The selected content will be deleted from this group. Do you want to delete the selected?")};
    removeWatchSymbolAfterQuestion(*m_runner, m_quoteData.symbol, ids, texts, 0, nullptr);
}

void CStatisticsView::onBtnDetailClicked()
{
    market_quote::SecurityInfo security;
    // The lookup only decides whether details can be shown: a symbol without base information
    // opens nothing. The dialog's content comes from m_quoteData, not from this record.
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(m_quoteData.symbol, security))
        return;
    if (!m_contractDialog)
        m_contractDialog = new CContractinDiglog(this);
    // Filled before it is shown, so a reused dialog does not appear with an earlier symbol's data.
    m_contractDialog->updateContractInfo(m_quoteData);
    m_contractDialog->show();
}

void CStatisticsView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_btnDelay->setToolTip(tr("Delayed at least 15 minutes"));
        // Hidden tables are translated too, because switchDailyTable shows them later without
        // renewing their labels.
        for (CDailyTableBase* table : {static_cast<CDailyTableBase*>(m_futureDailyTable),
                                       static_cast<CDailyTableBase*>(m_stockDailyTable),
                                       static_cast<CDailyTableBase*>(m_indexDailyTable),
                                       static_cast<CDailyTableBase*>(m_warrantDailyTable),
                                       static_cast<CDailyTableBase*>(m_inlineWarrantDailyTable),
                                       static_cast<CDailyTableBase*>(m_cbbcDailyTable)})
            table->retranslateLabels();
        return;
    }
    QWidget::changeEvent(event);
}
