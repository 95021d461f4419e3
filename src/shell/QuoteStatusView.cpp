/*
 * Shows one row of quote data and keeps it fresh by polling. A timer calls onUpdataBaseQuot, which
 * asks the manager for the quote status; the answer comes back through updateQuoteStatus, which
 * writes it into the table cells. Until then the row shows "--" and the index name from the
 * configuration. The view must be registered with the manager to be answered, and is so from the
 * constructor to the destructor.
 */
#include "QuoteStatusView.h"

#include "ArrowCellWidget.h"
#include "LogModule.h"
#include "LogThread.h"
#include "QuoteModelAnswersA.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace {

const QString kMiniMain = QStringLiteral("MHImain");
const QColor kLabelColor(QStringLiteral("#8789B1"));
constexpr int kRefreshMs = 250;
// The number under which getViewParam returns the user's language, which indexName uses as the key
// into an index's names.
constexpr int kLanguageSetting = 3;

// The values are the table's column positions, so the order here is the order on screen.
// ColumnCount must stay last, as it gives the number of columns.
enum Column { NameColumn = 0, PriceColumn = 1, ArrowColumn = 2, LabelColumn = 3, PremiumColumn = 4, ColumnCount = 5 };

} // namespace

// The order matters: setupForm makes the table, the indexes are needed by indexName, and
// layOutTable makes the items without which setCell drops its text. Registration comes before the
// first query, so that its answer can reach this view.
QuoteStatusView::QuoteStatusView(QWidget* parent, UiMarketDataManage* manager)
    : QWidget(parent)
    , m_manager(manager ? manager : CUIDataManage::instance()->getUiMarketDataManage())
{
    LOG_INFO(LogModule::UI, QStringLiteral("[QuoteStatusView] Init QuoteStatusView"));
    setupForm();
    m_hkfeIndexes = BaseConfig::instance()->getHKFEIndexSymbols();
    layOutTable();
    setCell(NameColumn, indexName(), kLabelColor);
    setCell(LabelColumn, tr("Premium/Discount:"), kLabelColor);

    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &QuoteStatusView::onUpdataBaseQuot);

    // The object's address in decimal, for example "4096" for 0x1000, differs between any two
    // views alive at the same time. It is kept because the destructor needs the same id to
    // withdraw.
    m_viewId = QStringLiteral("%1").arg(static_cast<qulonglong>(reinterpret_cast<quintptr>(this)));
    m_manager->addQuoteStatusCallback(m_viewId, this);
    // Asking once here spares the user the first 250 ms of "--".
    onUpdataBaseQuot();
    m_timer.start();
}

// The manager is used here through a plain pointer, so it has to outlive the view.
QuoteStatusView::~QuoteStatusView()
{
    m_timer.stop();
    m_manager->removeQuoteStatusCallback(m_viewId);
    LOG_INFO(LogModule::UI, QStringLiteral("[QuoteStatusView] delete QuoteStatusView"));
}

void QuoteStatusView::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QuoteStatusView"));
    resize(1100, 28);
    setMinimumHeight(26);
    setWindowTitle(QStringLiteral("Form"));
    m_outerLayout = new QHBoxLayout(this);
    m_outerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_outerLayout->setSpacing(0);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_innerLayout = new QHBoxLayout();
    m_innerLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_innerLayout->setSpacing(0);
    m_outerLayout->addLayout(m_innerLayout);

    m_indexTable = new QTableWidget(this);
    m_indexTable->setObjectName(QStringLiteral("m_indexTable"));
    m_indexTable->setFixedHeight(26);
    m_indexTable->setFocusPolicy(Qt::NoFocus);
    m_indexTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indexTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indexTable->setShowGrid(false);
    QHeaderView* horizontal = m_indexTable->horizontalHeader();
    horizontal->setVisible(false);
    horizontal->setMinimumSectionSize(26);
    horizontal->setDefaultSectionSize(50);
    horizontal->setProperty("showSortIndicator", true);
    m_indexTable->verticalHeader()->setVisible(false);
    m_indexTable->verticalHeader()->setHighlightSections(false);
    m_innerLayout->addWidget(m_indexTable);
}

void QuoteStatusView::layOutTable()
{
    m_indexTable->clear();
    m_indexTable->setRowCount(1);
    m_indexTable->setColumnCount(ColumnCount);
    // The arrow column is left out because it holds a widget instead of an item; setCell on that
    // column therefore does nothing. Clearing the two flags makes the cells display only.
    for (int column : {NameColumn, PriceColumn, LabelColumn, PremiumColumn}) {
        auto* item = new QTableWidgetItem(QStringLiteral("--"));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        m_indexTable->setItem(0, column, item);
    }
    m_arrowCell = new CArrowCellWidget(this);
    m_indexTable->setCellWidget(0, ArrowColumn, m_arrowCell);

    // The price columns get a fixed width, that of "00000.00" plus 8, so that the row does not
    // shift as digits change. If the text measures 52, the column is 60 wide.
    const int priceWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00000.00")) + 8;
    QHeaderView* header = m_indexTable->horizontalHeader();
    // These two texts change with the language, so their columns follow the content.
    header->setSectionResizeMode(NameColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(LabelColumn, QHeaderView::ResizeToContents);
    m_indexTable->setColumnWidth(PriceColumn, priceWidth);
    m_indexTable->setColumnWidth(ArrowColumn, 10);
    m_indexTable->setColumnWidth(PremiumColumn, priceWidth);
}

// The third index of the file in the user's language; "--" with fewer.
QString QuoteStatusView::indexName() const
{
    if (m_hkfeIndexes.size() < 3)
        return QStringLiteral("--");
    const int language = BaseConfig::instance()->getViewParam(kLanguageSetting);
    // A language without an entry yields an empty name, which is shown as "--" like a missing
    // index.
    const QString name = m_hkfeIndexes.at(2).names.value(language);
    return name.isEmpty() ? QStringLiteral("--") : name;
}

// The default colour is invalid and means that the cell keeps the colour it has, so later text
// updates need not repeat kLabelColor.
void QuoteStatusView::setCell(int column, const QString& text, const QColor& color)
{
    QTableWidgetItem* item = m_indexTable->item(0, column);
    if (!item)
        return;
    item->setText(text);
    if (color.isValid())
        item->setForeground(color);
}

void QuoteStatusView::onUpdataBaseQuot()
{
    m_manager->queryQuoteStatus();
}

// An answer without "MHImain" leaves the name, price and arrow as they were, while the premium is
// written in either case.
void QuoteStatusView::updateQuoteStatus(const ST_IMsg_QuoteStatus_Out& status)
{
    const auto mini = status.items.constFind(kMiniMain);
    if (mini != status.items.constEnd()) {
        setCell(NameColumn, mini->name);
        setCell(PriceColumn, mini->last, mini->lastColor);
        m_arrowCell->setText(QString());
        m_arrowCell->setQuoteColor(mini->colorMode);
        m_arrowCell->setPrice(mini->trend);
    }
    setCell(PremiumColumn, status.premium, status.premiumColor);
}

// Prices need no translation and stay. With fewer than three indexes the name is left alone, since
// indexName would replace a name from an earlier answer with "--". Otherwise the configured name
// stands until the next answer with "MHImain" overwrites it.
void QuoteStatusView::retranslate()
{
    if (m_hkfeIndexes.size() > 2)
        setCell(NameColumn, indexName());
    setCell(LabelColumn, tr("Premium/Discount:"));
}
