/*
 * Feeds the stock lists from a row cache. The data side announces the number of rows through
 * updateSecuritiesQuoteListRow and sends their content through updateSecuritiesQuoteList; data()
 * then answers the view from the cache. The subclass first turns a column into a field, and the
 * two field lookups turn that field into a record member, so texts, colours and alignments don't
 * depend on column order. setMarketId has to come before queryVisibleRows, since it registers the
 * model for the answers.
 */
#include "QuoteBaseModel.h"

#include "ListTableRules.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "QuotePagesCommon.h"

namespace SecuritiesQuoteField {

// Leaves text untouched when it returns false, so the caller has to test the result. Seq is
// refused here because data() returns it as a value of its own.
bool fieldText(const SecuritiesDisplayData& r, int field, QString& text)
{
    switch (field) {
    case Name: text = r.name; return true;
    case Symbol: text = r.symbol; return true;
    case Price: text = r.price; return true;
    case Change: text = r.change; return true;
    case ChangeRate: text = r.changeRate; return true;
    case BidPrice: text = r.bid; return true;
    case AskPrice: text = r.ask; return true;
    case BidVol: text = r.bidVolume; return true;
    case AskVol: text = r.askVolume; return true;
    case PreClose: text = r.previousClose; return true;
    case Open: text = r.open; return true;
    case High: text = r.high; return true;
    case Low: text = r.low; return true;
    case OpenInterest: text = r.openInterest; return true;
    case Volume: text = r.volume; return true;
    case OpenInterestChange: text = r.openInterestChange; return true;
    case PrevSettle: text = r.previousSettlement; return true;
    case ExpiryDate: text = r.expiryDate; return true;
    default:
        // Fields 23 to 30 have no named member and sit in spare in enum order: Turnover takes
        // spare[0], VolumeRatio (26) spare[3] and PriceToBook spare[7]. Renumbering one of them
        // moves it to another slot.
        if (field >= Turnover && field <= PriceToBook) {
            text = r.spare[field - Turnover];
            return true;
        }
        return false;
    }
}

// True means that the field has a colour pair, not that the pair is set: data() still checks
// isValid() before it uses a colour.
bool fieldColours(const SecuritiesDisplayData& r, int field, QColor& fore, QColor& back)
{
    switch (field) {
    case Price: fore = r.priceColor; back = r.priceBackground; return true;
    case Change: fore = r.changeColor; back = r.changeBackground; return true;
    case ChangeRate: fore = r.changeRateColor; back = r.changeRateBackground; return true;
    case BidPrice: fore = r.bidColor; back = r.bidBackground; return true;
    case AskPrice: fore = r.askColor; back = r.askBackground; return true;
    case Open: fore = r.openColor; back = r.openBackground; return true;
    case High: fore = r.highColor; back = r.highBackground; return true;
    case Low: fore = r.lowColor; back = r.lowBackground; return true;
    default: return false;
    }
}

} // namespace SecuritiesQuoteField

namespace {
constexpr int kDefaultAlignment = Qt::AlignRight | Qt::AlignVCenter;

QColor neutralTextColour()
{
    return UiData::instance()->getThemesType() == 3 ? QColor(QStringLiteral("#121C32"))
                                                    : QColor(QStringLiteral("#FFFFFF"));
}
} // namespace

CQuoteBaseModel::CQuoteBaseModel(QObject* parent, UiMarketDataManage* manager)
    : QAbstractTableModel(parent)
    , m_manager(quotepages::marketBridge(manager))
{
    // Read here as well because onThemeChanged runs on a change, while data() needs both colours
    // from the first paint.
    m_defaultBackground = UiData::instance()->getThemeColor(0);
    m_neutralForeground = neutralTextColour();
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CQuoteBaseModel::onThemeChanged);
}

CQuoteBaseModel::~CQuoteBaseModel()
{
    // The registry holds a plain pointer: a late answer must not reach us.
    if (m_registeredMarket >= 0)
        m_manager->removeSecuritiesQuotCallback(m_registeredMarket, this);
}

// Remembers one id, the one the destructor takes back, so a model is meant to register for a
// single market.
void CQuoteBaseModel::registerCallback(int marketId)
{
    m_manager->addSecuritiesQuotCallback(marketId, this);
    m_registeredMarket = marketId;
}

void CQuoteBaseModel::onThemeChanged(BaseConfig::ThemesType)
{
    // Both theme colours are read here once, not per painted cell.
    m_defaultBackground = UiData::instance()->getThemeColor(0);
    m_neutralForeground = neutralTextColour();
}

// The count is the one the data side announced, not the size of the cache, so the view can scroll
// over rows whose content hasn't arrived. Cells have no children, hence 0 for a valid parent.
int CQuoteBaseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int CQuoteBaseModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant CQuoteBaseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // A column the subclass doesn't know gives field -1, which ends in the default alignment, no
    // text and the two theme colours.
    const int field = fieldOfColumn(index.column());
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(field, kDefaultAlignment);
    const auto it = m_rows.constFind(index.row());
    if (it == m_rows.cend()) {
        // A row still to come paints like an empty row of the theme.
        if (role == Qt::BackgroundRole)
            return m_defaultBackground;
        if (role == Qt::ForegroundRole)
            return m_neutralForeground;
        return QVariant();
    }
    const SecuritiesQuoteRow& row = it.value();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (field == SecuritiesQuoteField::Seq)
            return row.seq;
        QString text;
        return SecuritiesQuoteField::fieldText(row, field, text) ? QVariant(text) : QVariant();
    }
    // A colour the data side left unset takes the default, as in uncoloured fields.
    case Qt::BackgroundRole: {
        QColor fore, back;
        return SecuritiesQuoteField::fieldColours(row, field, fore, back) && back.isValid() ? back
                                                                                            : m_defaultBackground;
    }
    case Qt::ForegroundRole: {
        QColor fore, back;
        return SecuritiesQuoteField::fieldColours(row, field, fore, back) && fore.isValid() ? fore
                                                                                            : m_neutralForeground;
    }
    default:
        return QVariant();
    }
}

QVariant CQuoteBaseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(fieldOfColumn(section), kDefaultAlignment);
    if (role == Qt::InitialSortOrderRole)
        return Qt::DescendingOrder;
    if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QVariant();
}

void CQuoteBaseModel::updateSecuritiesQuoteList(const QMap<int, SecuritiesQuoteRow>& rows)
{
    const QList<int> roles{Qt::DisplayRole, Qt::EditRole};
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // Only the cells whose look changed (ListTableRules.h).
        const RowLook before = m_rows.contains(it.key()) ? rowLook(*this, it.key()) : RowLook();
        // The look before is read through this model, so inserting first would compare the new row
        // with itself. A row not cached yet is compared with an empty look.
        m_rows.insert(it.key(), it.value());
        for (int column : changedColumns(before, rowLook(*this, it.key()))) {
            const QModelIndex cell = index(it.key(), column);
            emit dataChanged(cell, cell, roles);
        }
    }
}

void CQuoteBaseModel::updateSecuritiesQuoteListRow(int count)
{
    // A reset costs the views their selection and current cell, so an unchanged count must not
    // cause one. m_rows is kept, so rows already received show again after a reset.
    if (count == m_rowCount)
        return;
    beginResetModel();
    m_rowCount = count;
    endResetModel();
}

// ---- the stock page's model -----------------------------------------------

CHKSockModle::CHKSockModle(QObject* parent, UiMarketDataManage* manager) : CQuoteBaseModel(parent, manager)
{
    using namespace SecuritiesQuoteField;
    // The order here is the column order and has to match the titles in retranslateHeader one for
    // one, 23 in each. Column 1 is Symbol (field 2) and column 2 is Name (field 1), so a column
    // number can't stand in for a field number.
    const int fields[] = {Seq,        Symbol,     Name,        Price,       Change,       ChangeRate,
                          BidPrice,   AskPrice,   BidVol,      AskVol,      Volume,       Turnover,
                          Open,       PreClose,   High,        Low,         Amplitude,    TurnoverRate,
                          VolumeRatio, BidAskRatio, High52Week, Low52Week,  PriceToBook};
    for (int column = 0; column < int(std::size(fields)); ++column)
        m_columnFields.insert(column, fields[column]);
    retranslateHeader();
    // Keyed by field, not by column, so these still hold if the column order changes.
    m_alignments.insert(Seq, Qt::AlignRight | Qt::AlignVCenter);
    m_alignments.insert(Symbol, Qt::AlignLeft | Qt::AlignVCenter);
    m_alignments.insert(Name, Qt::AlignLeft | Qt::AlignVCenter);
}

// Call this before the first query: until then queries go out for market 1 with no callback
// registered by this model.
void CHKSockModle::setMarketId(int marketId)
{
    m_marketId = marketId;
    registerCallback(marketId);
}

void CHKSockModle::retranslateHeader()
{
    m_headers = QStringList{tr("Seq"),      tr("Symbol"),    tr("Name"),       tr("Price"),      tr("Change"),
                            tr("Change%"),  tr("Bid Price"), tr("Ask Price"),  tr("Bid Vol"),    tr("Ask Vol"),
                            tr("Volume"),   tr("Turnover"),  tr("Open"),       tr("PreClose"),   tr("High"),
                            tr("Low"),      tr("Amplitude %"), tr("TOR %"),    tr("Volumn %"),   tr("Bid/Ask %"),
                            tr("52wk High"), tr("52wk Low"), tr("P/B")};
    // Makes attached header views fetch the new titles after a language change.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Scans the map because it is keyed by column. -1 means that this list has no column for the
// field, as with OpenInterest.
int CHKSockModle::columnOfField(int field) const
{
    for (auto it = m_columnFields.cbegin(); it != m_columnFields.cend(); ++it)
        if (it.value() == field)
            return it.key();
    return -1;
}

int CHKSockModle::fieldOfColumn(int column) const
{
    return m_columnFields.value(column, -1);
}

void CHKSockModle::queryVisibleRows(int firstRow, int endRow)
{
    m_manager->querySecuritiesQuote(m_marketId, firstRow, endRow);
}

// Drops the rows on the data side; this model's own cache and row count are not touched here.
void CHKSockModle::releaseData(bool keep)
{
    if (!keep)
        m_manager->clearSecuritiesQuote(m_marketId);
}
