/*
 * Serves the quote, tick and trade-ticker requests of open views over QuotationChannel. onIMsgSlot
 * dispatches by message type; a subscription builds one complete display record from the
 * provider's current quote, while tick history is requested through m_services and comes back
 * through updateHistoryTick. Ticker models are created, fed and deleted here, and live trades
 * reach them by their kind. Symbol, price levels and newest tick row are remembered per view,
 * because highlights compare a view with what it held before. m_currentViewId must be set before
 * levels are built.
 */
#include "QuotationModel.h"

#include <QDate>
#include <QFont>
#include <cmath>

#include "BaseConfig.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "ExchangeRules.h"
#include "PriceColors.h"
#include "QuotePriceText.h"
#include "QuoteModelAnswersA.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SpreadTableManage.h"
#include "UiData.h"
#include "ValueFormat.h"

namespace Quotation {

namespace {

const QString kDash = QStringLiteral("--");

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// "--" for a ratio that is no number: nothing shows "inf%" or "nan%".
QString percent2(double v)
{
    return std::isfinite(v) ? fixed(v, 2) + QLatin1Char('%') : kDash;
}

// A share of the underlying's last: "--" while that last is no price (0
// before the first trade), rather than a division by it.
QString percentOfUnderlying(double amount, double underlying)
{
    // The guard also covers negative values. An amount of 50 on an underlying of 20000 gives
    // "0.25%".
    return underlying > 1e-9 ? percent2(amount / underlying * 100) : kDash;
}

// The minimum price fluctuation by language, as the contract unit.
QString localizedFluctuation(const market_quote::SecurityInfo& s, int language)
{
    return getLocalizedName(s.gb_minimum_price_fluction, s.chi_minimum_price_fluction, s.eng_minimum_price_fluction,
                            language);
}

QString brokerName(const ProducMaster::BrokerInfo& b, int language, bool shortName)
{
    // Codes 0, 1 and 2 pick the _chs, _cht and _eng fields; another code gives an empty name, not
    // a fallback language.
    switch (language) {
    case 0:
        return shortName ? b.participantNameShortName_chs : b.participantName_chs;
    case 1:
        return shortName ? b.participantNameShortName_cht : b.participantName_cht;
    case 2:
        return shortName ? b.participantNameShortName_eng : b.participantName_eng;
    default:
        return QString();
    }
}

} // namespace

CQuotationModel::CQuotationModel(market_quote::MarketDataCenterProvider* provider, QObject* parent)
    : CInnerMessage(parent), m_provider(provider)
{
    // Maps a futures series to the symbol whose quote serves as its index: MHI is measured against
    // HSI, and MCH against HHI. A series missing here gets a premium of 0 from calcIndexPremium.
    m_indexMap.insert(QStringLiteral("HSI"), QStringLiteral("HSI"));
    m_indexMap.insert(QStringLiteral("HHI"), QStringLiteral("HHI"));
    m_indexMap.insert(QStringLiteral("MHI"), QStringLiteral("HSI"));
    m_indexMap.insert(QStringLiteral("MCH"), QStringLiteral("HHI"));
    m_indexMap.insert(QStringLiteral("HTI"), QStringLiteral("HTI"));
}

CQuotationModel::~CQuotationModel()
{
    // The maps hold raw pointers owned by this class. The ticker models were given a pointer to
    // m_services, so they are deleted in the destructor body, while that member still exists.
    qDeleteAll(m_tradeTickerModels);
    qDeleteAll(m_tickQueries);
}

void CQuotationModel::emitAnswer(const IMsgPtr& msg)
{
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel))
        emit channel->outIMsgSignal(msg);
}

void CQuotationModel::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    switch (msgPtr->msgType) {
    case IMsg_Quotetion_Sub:
        if (auto m = imsgCast<ST_IMsg_Quotetion_In>(msgPtr))
            subscribeQuotation(m->viewId, m->symbol);
        break;
    case IMsg_Quotetion_QueryTick:
        if (auto m = imsgCast<ST_IMsg_Quotetion_QueryTick>(msgPtr))
            queryTick(m->viewId, m->symbol, m->queryMode);
        break;
    case IMsg_Quotetion_CreateTradeTickerModel:
        if (auto m = imsgCast<ST_IMsg_Quotetion_CreateTradeTickerModel_In>(msgPtr)) {
            // One model per view: a repeated request leaves the existing model and its mode in
            // place, so a view must remove its model before it can get one with another mode.
            if (!m_tradeTickerModels.contains(m->viewId))
                m_tradeTickerModels.insert(m->viewId,
                                           new TradeTickerModel(m->viewId, m_provider, m->tickerMode, &m_services));
        }
        break;
    case IMsg_Quotetion_RemoveTradeTickerModel:
        // take removes the entry as well, so the distribution loops cannot meet a deleted model.
        // For an unknown view it returns null, which delete accepts.
        if (auto m = imsgCast<ST_IMsg_Quotetion_In>(msgPtr))
            delete m_tradeTickerModels.take(m->viewId);
        break;
    case IMsg_Quotetion_ChangeTradeTickerSymbol:
        if (auto m = imsgCast<ST_IMsg_Quotetion_In>(msgPtr)) {
            if (TradeTickerModel* model = m_tradeTickerModels.value(m->viewId))
                model->changeSymbol(m->symbol);
        }
        break;
    case IMsg_Quotetion_SetTradeTickerStopUpdate:
        if (auto m = imsgCast<ST_IMsg_Quotetion_SetTradeTickerStopUpdate_In>(msgPtr)) {
            if (TradeTickerModel* model = m_tradeTickerModels.value(m->viewId))
                model->setStopUpdate(m->stopUpdate != 0);
        }
        break;
    case IMsg_Quotetion_QueryTradeTickerData:
        if (auto m = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_In>(msgPtr))
            queryTradeTickerData(m->viewId, m->symbol, m->tickOffset, m->tickCount);
        break;
    default:
        break; // 20 and 22 are accepted without effect; others are not ours
    }
}

void CQuotationModel::subscribeQuotation(const QString& viewId, const QString& symbol)
{
    auto answer = std::make_shared<ST_IMsg_Quotetion_Quote>();
    answer->msgType = IMsg_Quotetion_Quote;
    answer->viewId = viewId;
    resetQuotationData(answer->quotation);
    // An empty symbol sends nothing and changes nothing: the view keeps its remembered symbol and
    // levels.
    if (symbol.isEmpty())
        return;
    // buildLevelQuot has no view parameter and finds the view's earlier levels through this
    // member, so it must be set before that call.
    m_currentViewId = viewId;
    // No change colours against another symbol's levels.
    if (m_viewSymbols.value(viewId) != symbol) {
        auto level = m_viewLevelQuots.find(viewId);
        if (level != m_viewLevelQuots.end()) {
            level->bidLevels.clear();
            level->askLevels.clear();
        }
    }
    if (!m_viewTopTickers.contains(viewId))
        m_viewTopTickers.insert(viewId, TradeTickerItem());
    m_viewSymbols.insert(viewId, symbol);
    answer->quotation.quoteSymbol = symbol;
    if (m_provider) {
        // Without a quote the answer still goes out, carrying the symbol and the "--" texts from
        // the reset, so the view does not go on showing its former symbol.
        if (const market_quote::BaseQuotData* quote = m_provider->getBaseQuotData(symbol)) {
            // One copy serves all three builders, so quote fields, levels and brokers come from
            // the same snapshot.
            const market_quote::BaseQuotData copy = *quote;
            fillQuotationData(symbol, copy, answer->quotation);
            buildLevelQuot(symbol, copy.levelQuot, answer->quotation);
            if (copy.securityType == 1)
                buildBrokerRows(copy, answer->quotation);
        }
    }
    emitAnswer(answer);
}

void CQuotationModel::resetQuotationData(QuotationDisplayData& r) const
{
    r.trend.clear();
    r.lastTrend.clear();
    // Only the texts listed here start as "--"; others keep their constructed value until
    // fillQuotationData sets them. The list holds pointers, so the loop writes to the record
    // itself.
    for (QString* t : {&r.lastPrice, &r.change, &r.changeRate, &r.high, &r.low, &r.open, &r.preClose, &r.preSettle,
                       &r.volume, &r.openInterest, &r.increase, &r.contractUnit, &r.maturityDate, &r.lastTradeDate})
        *t = kDash;
    const QColor neutral = getUpDownColor(0.0, 0.0);
    r.lastColor = r.highColor = r.lowColor = r.openColor = r.premiumColor = neutral;
}

double CQuotationModel::calcIndexPremium(double lastPrice, const QString& series)
{
    // 0 stands for a true zero as well as for an unknown series, a missing provider or an index
    // without a price; callers cannot tell these apart. MHI at 20050 with HSI at 20000 gives 50.
    const auto index = m_indexMap.constFind(series);
    if (index == m_indexMap.constEnd() || !m_provider)
        return 0;
    const market_quote::BaseQuotData* q = m_provider->getBaseQuotData(index.value());
    if (q && q->lastPrice > 1e-9)
        return lastPrice - q->lastPrice;
    return 0;
}

void CQuotationModel::fillQuotationData(const QString& symbol, const market_quote::BaseQuotData& q,
                                        QuotationDisplayData& r)
{
    // When a lookup fails, s and table keep their defaults; known and found mark the parts below
    // that need real data.
    market_quote::SecurityInfo s;
    const bool known = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, s);
    CSpreadTable table;
    const bool found = CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    auto price = [&](double v) { return quotePriceText(s, table, v); };
    const bool right = hasQuoteDisplayRight(s);

    r.securityType = q.securityType;
    r.lastColor = UiData::instance()->getUpDownColor2(q.lastPrice, q.previousClose);
    // trend has two states here, so a zero change counts as "down". lastTrend is finer: it stays
    // empty when the last price equals the previous close.
    r.trend = q.change > 1e-9 ? QStringLiteral("up") : QStringLiteral("down");
    // Only the plus is added, since a negative number brings its own minus. A rise with a ratio of
    // 0.0123 reads "+1.23%".
    const QString sign = r.trend == QLatin1String("up") ? QStringLiteral("+") : QString();
    if (q.hasChange) {
        if (q.lastPrice > q.previousClose)
            r.lastTrend = QStringLiteral("up");
        else if (q.lastPrice < q.previousClose)
            r.lastTrend = QStringLiteral("down");
        if (right) {
            r.change = sign + price(q.change);
            r.changeRate = sign + percent2(q.changeRatio * 100);
        }
    }
    if (q.hasPrice && right)
        r.lastPrice = price(q.lastPrice);
    if (s.is_converted_score)
        r.decimalLastPrice = table.formatPrice(q.lastPrice, 0);
    r.high = price(q.highPrice);
    r.highColor = getUpDownColor(q.highPrice, q.previousClose);
    r.open = price(q.definitionPrice);
    r.openColor = getUpDownColor(q.definitionPrice, q.previousClose);
    r.low = price(q.lowPrice);
    r.lowColor = getUpDownColor(q.lowPrice, q.previousClose);
    r.preClose = price(q.previousClose);
    r.preSettle = price(q.definitionValue);
    r.openInterest = QString::number(q.openInterest);
    r.increase = QString::number(q.openInterestChange);
    r.volume = QString::number(q.volume);
    if (q.securityType == 1 || q.securityType == 10)
        r.amplitude = formatDoubleKMB(q.amplitude * 100, 2) + QLatin1Char('%');
    if (s.prod_type == 2 && s.leg_count < 2) {
        r.premiumValue = calcIndexPremium(q.lastPrice, s.series);
        // Rounding to whole points turns -0.3 into "-0", which is shown as "--"; 0.3 gives "0" and
        // is kept.
        const QString text = fixed(r.premiumValue, 0);
        r.premium = text == QLatin1String("-0") ? kDash : text;
        r.premiumColor = getUpDownColor(r.premiumValue, 1e-9);
    }
    if (found) {
        if (q.securityType == 1)
            r.avgPrice = table.formatPrice(q.averagePrice, 0);
        if (s.is_converted_score)
            r.fractionText = s.fraction;
        // This text and the broker names follow the provider's language, while names and contract
        // units follow view parameter 3.
        r.minPriceFluctuation = localizedFluctuation(s, m_provider ? m_provider->getLanguageType() : 0);
    } else if (q.securityType == 1) {
        r.avgPrice = fixed(q.averagePrice, 2);
    }
    // For an unknown security the whole block is skipped, and contract unit, maturity and last
    // trade date keep the "--" of the reset.
    if (known) {
        const int language = BaseConfig::instance()->getViewParam(3);
        r.symbol = s.symbol;
        r.series = s.series;
        r.exchange = s.exchange;
        r.currency = s.currency;
        r.name = getSecurityName(s, language);
        r.maturityDate = formatDate(s.maturity_date);
        r.tradingHours = s.trading_hours;
        r.contractUnit = getLocalizedName(s.gb_contrac_uint, s.chi_contrac_uint, s.eng_contrac_uint, language);
        if (s.prod_type == 1 || s.prod_type == 4 || s.prod_type == 8 || s.prod_type == 9)
            r.lotSize = QString::number(s.lot_size);
        r.isConvertedScore = s.is_converted_score;
        r.priceMultiplier = s.price_multiplier;
        r.priceDecimal = s.price_decimal;
        r.priceMultiplier2 = s.prcice_multiplier2;
        r.settlementKind = s.lement_display;
        if (s.init_margin > 1e-9)
            r.initMargin = formatDouble(s.init_margin);
        // Calendar days from the date of rulesNow(): 1 when maturity is tomorrow, 0 on the day,
        // negative afterwards. An invalid date leaves the field unset.
        if (s.maturity_date.isValid())
            r.daysToMaturity = rulesNow().date().daysTo(s.maturity_date);
        // An empty date becomes "--" only where lement_display is 2. Otherwise the empty text is
        // passed on, and for lastTradeDate it replaces the "--" of the reset.
        auto date = [&s](const QString& t) { return s.lement_display == 2 && t.isEmpty() ? kDash : t; };
        r.lastTradeDate = date(s.last_trade_date);
        r.firstTradeDate = date(s.first_trading_date);
        r.firstDeliveryDate = date(s.first_delivery_date);
        r.lastDeliveryDate = date(s.last_delivery_date);
        r.firstNoticeDate = date(s.first_notice_date);
        r.lastNoticeDate = date(s.last_notice_date);
    }
    if (q.securityType != 2 && q.securityType != 6)
        r.turnover = formatDoubleKMB(q.turnover, 2);
    r.fieldMap = buildFieldMap(symbol, q);
}

// Builds values keyed by field number: first those common to all types, then those of the security
// type. insert replaces an existing key, so a case can put down "--" and overwrite it once its
// inputs prove usable. A reader must allow for absent keys, as the set differs by type and by the
// data at hand.
QMap<int, QVariant> CQuotationModel::buildFieldMap(const QString& symbol, const market_quote::BaseQuotData& q)
{
    QMap<int, QVariant> m;
    market_quote::SecurityInfo s;
    const bool known = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, s);
    CSpreadTable table;
    const bool found = CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    auto price = [&](double v) { return quotePriceText(s, table, v); };
    const QString turnoverText = formatDoubleKMB(q.turnover, 2);
    const QString lotText = known ? QString::number(s.lot_size) : kDash;
    const QString lastTradeText = known ? s.last_trade_date : kDash;
    const QString expiryText = known ? formatDate(s.maturity_date) : kDash;
    const QString volumeText = formatLongKMB(q.volume, 2);
    const QString amplitudeText = formatDoubleKMB(q.amplitude * 100, 2) + QLatin1Char('%');
    const QString outstandingText = formatDoubleKM(q.outstandingQuantity, 2);
    const QString outstandingRatioText = percent2(q.outstandingRatio * 100);
    const QString deltaText = fixed(q.warrantDelta, 3);
    const QString ivText = percent2(q.impliedVolatility * 100);
    const int language = BaseConfig::instance()->getViewParam(3);

    m.insert(0, price(q.highPrice));
    m.insert(1, price(q.definitionPrice));
    m.insert(2, price(q.lowPrice));
    m.insert(3, price(q.previousClose));
    m.insert(44, getUpDownColor(q.highPrice, q.previousClose));
    m.insert(45, getUpDownColor(q.definitionPrice, q.previousClose));
    m.insert(46, getUpDownColor(q.lowPrice, q.previousClose));
    m.insert(48, getUpDownColor(q.averagePrice, q.previousClose));

    market_quote::WarrantInfo w;
    // The record is looked up only for types 4, 8 and 9. Without one w keeps its defaults, so
    // whatever is calculated from it has to stay behind hasWarrant; bep is computed regardless but
    // used only there.
    const bool hasWarrant = (q.securityType == 4 || q.securityType == 8 || q.securityType == 9)
                            && SecurityBaseInfoManage::instance()->getWarrantInfo(symbol, w);
    // The underlying can lack a quote although the warrant is known, so the cases test under
    // separately from hasWarrant.
    const market_quote::BaseQuotData* under =
        hasWarrant && m_provider ? m_provider->getBaseQuotData(w.underlier) : nullptr;
    // The break-even level of the underlying: strike plus the amount paid for putCall 1, strike
    // minus it otherwise. Ratio 10, last 0.25 and strike 20 give 22.5 or 17.5.
    const double bep = w.putCall == 1 ? w.conversionRatio * q.lastPrice + w.strikePrice
                                      : w.strikePrice - w.conversionRatio * q.lastPrice;
    // The distance from the underlying to bep as a share of the underlying, signed so that a move
    // still needed is positive for both kinds. At 20, a bep of 22.5 for putCall 1 and one of 17.5
    // otherwise both give "12.50%".
    auto warrantPremium = [&](double u) { return percentOfUnderlying(w.putCall == 1 ? bep - u : u - bep, u); };
    auto gearing = [&](double u) {
        // With ratio 10 and last 0.25 the amount paid is 2.5; an underlying of 20 then gives 8.00
        // in field 33, and a warrantDelta of 0.4 gives 3.20 in field 30. When nothing is paid
        // nothing is inserted, so field 33 keeps what the case had put there.
        const double paid = w.conversionRatio * q.lastPrice;
        if (paid > 1e-9) {
            const double g = u / paid;
            m.insert(33, fixed(g, 2));
            m.insert(30, fixed(g * q.warrantDelta, 2));
        }
    };

    switch (q.securityType) {
    case 1:
        m.insert(4, volumeText);
        m.insert(5, turnoverText);
        m.insert(17, kDash);
        m.insert(13, kDash);
        m.insert(14, amplitudeText);
        for (int id : {15, 16, 18, 19})
            m.insert(id, kDash);
        m.insert(20, lotText);
        for (int id = 21; id <= 26; ++id)
            m.insert(id, kDash);
        // Same rule as avgPrice in fillQuotationData: the spread table decides the format, and two
        // decimals serve when there is none.
        m.insert(12, found ? table.formatPrice(q.averagePrice, 0) : fixed(q.averagePrice, 2));
        break;
    case 2:
        m.insert(4, volumeText);
        m.insert(7, QString::number(q.openInterest));
        m.insert(8, lastTradeText);
        m.insert(6, price(q.definitionValue));
        m.insert(9, QString::number(q.openInterestChange));
        m.insert(32, expiryText);
        m.insert(11, getLocalizedName(s.gb_contrac_uint, s.chi_contrac_uint, s.eng_contrac_uint, language));
        // Contracts with two or more legs get neither the premium nor its colour. Among the others
        // only HKFE futures show a number; the colour in 47 is set either way.
        if (s.leg_count < 2) {
            const double premium = calcIndexPremium(q.lastPrice, s.series);
            m.insert(10, isHKFEFutures(s.exchange, s.prod_type) ? fixed(premium, 0) : kDash);
            m.insert(47, getUpDownColor(premium, 1e-9));
        }
        break;
    case 3:
        m.insert(4, volumeText);
        m.insert(7, QString::number(q.openInterest));
        m.insert(8, lastTradeText);
        m.insert(6, price(q.definitionValue));
        m.insert(9, QString::number(q.openInterestChange));
        m.insert(10, kDash);
        break;
    case 4:
        m.insert(4, volumeText);
        m.insert(5, turnoverText);
        m.insert(32, hasWarrant ? w.expireDay : kDash);
        m.insert(8, hasWarrant ? w.lastTradeDay : kDash);
        m.insert(31, outstandingText);
        m.insert(34, outstandingRatioText);
        m.insert(36, deltaText);
        m.insert(37, ivText);
        m.insert(20, lotText);
        m.insert(38, kDash);
        m.insert(28, hasWarrant ? formatDouble(w.strikePrice) : kDash);
        m.insert(35, hasWarrant ? fixed(w.conversionRatio, 2) : kDash);
        // "--" is put down only when the record is missing. With a record but no quote of the
        // underlying, 27, 33 and 30 stay out of the map.
        if (!hasWarrant) {
            for (int id : {29, 27, 33, 30})
                m.insert(id, kDash);
        } else {
            m.insert(29, fixed(bep, 3));
            if (under) {
                m.insert(27, warrantPremium(under->lastPrice));
                gearing(under->lastPrice);
            }
        }
        break;
    case 8:
        m.insert(4, volumeText);
        m.insert(5, turnoverText);
        m.insert(27, kDash);
        m.insert(42, hasWarrant ? formatDouble(w.strikePrice2) : kDash);
        m.insert(43, hasWarrant ? formatDouble(w.strikePrice) : kDash);
        m.insert(30, kDash);
        m.insert(31, outstandingText);
        m.insert(33, hasWarrant ? formatDouble(w.gearing) : kDash);
        m.insert(34, outstandingRatioText);
        m.insert(32, hasWarrant ? w.expireDay : kDash);
        m.insert(8, hasWarrant ? w.lastTradeDay : kDash);
        m.insert(35, hasWarrant ? fixed(w.conversionRatio, 2) : kDash);
        m.insert(36, deltaText);
        m.insert(37, ivText);
        m.insert(20, lotText);
        if (hasWarrant) {
            if (under) {
                const double u = under->lastPrice;
                // Distance to the nearer bound, and "--" from the preset while the underlying lies
                // between them. With bounds 18000 and 20000, an underlying of 17500 gives 500 /
                // 17500 = "2.86%", 20500 gives 500 / 20500 = "2.44%", and 19000 gives "--".
                if (u < w.strikePrice)
                    m.insert(27, percentOfUnderlying(w.strikePrice - u, u));
                else if (u > w.strikePrice2)
                    m.insert(27, percentOfUnderlying(u - w.strikePrice2, u));
            }
            // Replaces the record's gearing by one from the current price: last 0.25 gives 4.00.
            // Without a price the preset values of 33 and 30 stand, and the division is avoided.
            if (q.lastPrice > 1e-9) {
                m.insert(33, fixed(1 / q.lastPrice, 2));
                m.insert(30, fixed(1 / q.lastPrice * q.warrantDelta, 2));
            }
        }
        break;
    case 9:
        m.insert(4, volumeText);
        m.insert(5, turnoverText);
        m.insert(27, kDash);
        m.insert(28, hasWarrant ? formatDouble(w.strikePrice) : kDash);
        m.insert(29, kDash);
        m.insert(39, kDash);
        m.insert(31, outstandingText);
        m.insert(40, hasWarrant ? formatDouble(w.callPrice) : kDash);
        m.insert(34, outstandingRatioText);
        m.insert(32, hasWarrant ? w.expireDay : kDash);
        m.insert(8, hasWarrant ? w.lastTradeDay : kDash);
        m.insert(35, hasWarrant ? fixed(w.conversionRatio, 2) : kDash);
        m.insert(41, kDash);
        m.insert(33, hasWarrant ? formatDouble(w.gearing) : kDash);
        m.insert(20, lotText);
        m.insert(38, kDash);
        if (hasWarrant) {
            m.insert(29, fixed(bep, 3));
            if (under) {
                const double u = under->lastPrice;
                m.insert(27, warrantPremium(u));
                gearing(u);
                // The distance to the call price in percent of that price, positive above it for
                // either putCall: 21000 against 20000 gives "5.00%".
                if (w.callPrice > 1e-9)
                    m.insert(41, percent2((u - w.callPrice) / w.callPrice * 100));
                // Measured against the strike, where field 27 is measured against the underlying.
                // The sign follows putCall: underlying 21000 and strike 20000 give "5.00%" for
                // putCall 1 and "-5.00%" otherwise.
                if (w.strikePrice > 1e-9)
                    m.insert(39, percent2(w.putCall == 1 ? (u - w.strikePrice) / w.strikePrice * 100
                                                         : (w.strikePrice - u) / w.strikePrice * 100));
            }
        }
        break;
    case 10:
        m.insert(5, turnoverText);
        m.insert(14, amplitudeText);
        break;
    default:
        break;
    }
    return m;
}

void CQuotationModel::buildLevelQuot(const QString& symbol, const market_quote::LevelQuot& levelQuot,
                                     QuotationDisplayData& r)
{
    market_quote::SecurityInfo s;
    SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, s);
    CSpreadTable table;
    const bool found = CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    // Taken as a copy before the store at the end replaces the entry. A view seen for the first
    // time gets empty levels.
    const market_quote::LevelQuot previous = m_viewLevelQuots.value(m_currentViewId);
    if (hasQuoteDisplayRight(s)) {
        r.bidLevels = buildLevelRows(symbol, levelQuot.bidLevels, previous.bidLevels);
        r.askLevels = buildLevelRows(symbol, levelQuot.askLevels, previous.askLevels);
    }
    r.levelFont.setPixelSize(12);
    // The text of the tick size above 1.0 serves as a measure of how wide prices get: ten
    // characters or more switch to the smaller font, nine still use 12 pixels.
    if (found && quotePriceText(s, table, table.getTickSizeAbove(1.0)).size() > 9)
        r.levelFont.setPixelSize(11);
    // Stored after the rows are built, and also when the display right is missing. The next call
    // for this view compares with these levels.
    m_viewLevelQuots.insert(m_currentViewId, levelQuot);
}

QVector<LevelRow> CQuotationModel::buildLevelRows(const QString& symbol, const QVector<market_quote::LevelItem>& levels,
                                                  const QVector<market_quote::LevelItem>& previous)
{
    QVector<LevelRow> rows;
    market_quote::SecurityInfo s;
    const bool known = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, s);
    CSpreadTable table;
    CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    const market_quote::BaseQuotData* quote = m_provider ? m_provider->getBaseQuotData(symbol) : nullptr;
    const double previousClose = quote ? quote->previousClose : 0;
    // At most ten rows. Each level yields a row, even a blank one, so a row's index is its depth.
    const int n = qMin(levels.size(), 10);
    const bool preOpen = isPreOpenSession();
    for (int i = 0; i < n; ++i) {
        const market_quote::LevelItem& level = levels.at(i);
        LevelRow row;
        row.priceColor = getUpDownColor(0.0, 0.0);
        // Beyond the first level, known securities of prod_type 1 outside SEHK keep blank cells
        // whatever the data holds.
        if (known && s.exchange != QLatin1String("SEHK") && s.prod_type == 1 && i > 0) {
            row.volumeColor = row.ordersColor = getChangeColor(0, 0);
        } else if (level.price > 1e-9 || level.volume != 0 || level.orderCount != 0) {
            // "AO" replaces the price only when everything holds at once: an HKFE future with at
            // most one leg, the pre-open session, and volume waiting at a zero price. At other
            // times the same zero is formatted as a price.
            const bool auction = isHKFEFutures(s.exchange, s.prod_type) && preOpen && s.leg_count <= 1
                                 && qAbs(level.price) <= 1e-9 && level.volume != 0;
            row.price = auction ? QStringLiteral("AO") : quotePriceText(s, table, level.price);
            row.volume = formatIntKM(level.volume, 2);
            row.orders = level.orderCount == 0 ? QString() : QStringLiteral("(%1)").arg(level.orderCount);
            // Compared by depth, not by price: the third row is set against whatever stood third
            // before. Where the earlier book was shorter, or was emptied by a change of symbol,
            // the price stays neutral and compared keeps its initial value.
            if (i < previous.size()) {
                row.priceColor = getUpDownColor(level.price, previousClose);
                row.compared = 1;
                row.volumeColor = getChangeColor(level.volume, previous.at(i).volume);
                row.ordersColor = getChangeColor(level.orderCount, previous.at(i).orderCount);
            }
        }
        rows.append(row);
    }
    return rows;
}

void CQuotationModel::buildBrokerRows(const market_quote::BaseQuotData& q, QuotationDisplayData& r) const
{
    const int language = m_provider ? m_provider->getLanguageType() : 0;
    auto toRow = [language](const ProducMaster::BrokerInfo& b) {
        return BrokerRow{b.brokerNo, brokerName(b, language, false), brokerName(b, language, true)};
    };
    // Appends to what is there, so r has to come with empty broker lists, as the fresh answer in
    // subscribeQuotation does.
    for (const ProducMaster::BrokerInfo& b : q.bidBrokers)
        r.bidBrokers.append(toRow(b));
    for (const ProducMaster::BrokerInfo& b : q.askBrokers)
        r.askBrokers.append(toRow(b));
}

void CQuotationModel::toTradeTickerItems(const QString& viewId, const QString& symbol,
                                         const QList<market_quote::TradeTickerItem>& tickers,
                                         QList<TradeTickerItem>& rows)
{
    const TickerRowContext context(symbol, m_provider);
    // Each row's direction is passed into the next one, so rows must be made in the order of the
    // batch. Every batch starts again from 0.
    int upDown = 0;
    QMap<int, TradeTickerItem> keyed;
    int i = 0;
    for (const market_quote::TradeTickerItem& t : tickers) {
        const TradeTickerItem row = makeTickerRow(context, t, upDown);
        upDown = row.upDown;
        keyed.insert(i++, row);
    }
    // Keyed by the asking view: two open views each keep their own newest row.
    if (!keyed.isEmpty())
        highlightRows(keyed, 0, m_viewTopTickers[viewId]);
    // The map is ordered by its running number, so the rows come back in batch order with the
    // highlighting applied.
    rows = keyed.values();
}

void CQuotationModel::queryTick(const QString& viewId, const QString& symbol, int mode)
{
    // Mode 1 answers at once from the trades the provider holds; any other mode asks for history,
    // which is answered later in updateHistoryTick.
    if (mode == 1) {
        auto answer = std::make_shared<ST_IMsg_Quotetion_QueryTick_Out>();
        answer->msgType = IMsg_Quotetion_QueryTick_Out;
        answer->viewId = viewId;
        answer->queryMode = 1;
        market_quote::SecurityInfo s;
        SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, s);
        if (hasQuoteDisplayRight(s) && m_provider) {
            if (const QList<market_quote::TradeTickerItem*>* held = m_provider->getMarketData(symbol)) {
                QList<market_quote::TradeTickerItem> tickers;
                for (const market_quote::TradeTickerItem* t : *held)
                    if (t)
                        tickers.append(*t);
                toTradeTickerItems(viewId, symbol, tickers, answer->ticks);
            }
        }
        if (!answer->ticks.isEmpty())
            emitAnswer(answer);
        return;
    }
    // A reference to the map's slot, so a state created below is stored there at once and lives
    // until the destructor frees it.
    TickQueryState*& state = m_tickQueries[viewId];
    if (!state)
        state = new TickQueryState{viewId, symbol, false, 0};
    // An unanswered query holds back repeats for the same symbol only for kQueryStaleMs; after
    // that it counts as lost and a new one may go out. A change of symbol does not wait.
    const bool stale = state->waiting && m_services.now() - state->waitingSince > kQueryStaleMs;
    if (state->symbol != symbol || !state->waiting || stale) {
        // Set before the request, so that an answer delivered from inside queryHisTick finds the
        // matching symbol and its reset of waiting is not overwritten afterwards.
        state->symbol = symbol;
        state->waiting = true;
        state->waitingSince = m_services.now();
        if (m_services.queryHisTick && !symbol.isEmpty()) {
            queryHisTickRequest request;
            request.symbol = symbol;
            request.dataSize = 500;
            m_services.queryHisTick(viewId, request);
        }
    }
}

void CQuotationModel::updateHistoryTick(const QString& viewId, const QString& symbol,
                                        const QList<market_quote::TradeTickerItem>& list)
{
    ++m_historyBatches;
    // The view's ticker model gets the batch whether or not a tick query is open; the checks below
    // concern the tick answer alone.
    if (TradeTickerModel* model = m_tradeTickerModels.value(viewId))
        model->updateHistoryTradeTicker(symbol, list);
    TickQueryState* state = m_tickQueries.value(viewId);
    // A late batch for a symbol the view has left is dropped, and the newer query goes on waiting.
    if (!state || state->symbol != symbol)
        return;
    // Cleared before the display right is tested, so a batch that leads to no answer still lets
    // the next query through.
    state->waiting = false;
    auto answer = std::make_shared<ST_IMsg_Quotetion_QueryTick_Out>();
    answer->msgType = IMsg_Quotetion_QueryTick_Out;
    answer->viewId = viewId;
    answer->queryMode = 0;
    market_quote::SecurityInfo s;
    SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, s);
    if (hasQuoteDisplayRight(s))
        toTradeTickerItems(viewId, symbol, list, answer->ticks);
    if (!answer->ticks.isEmpty())
        emitAnswer(answer);
}

void CQuotationModel::queryTradeTickerData(const QString& viewId, const QString& symbol, int position, int count)
{
    TradeTickerModel* model = m_tradeTickerModels.value(viewId);
    if (!model)
        return;
    auto answer = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_Out>();
    answer->msgType = IMsg_Quotetion_QueryTradeTickerData_Out;
    answer->viewId = viewId;
    model->queryTradeTickerData(symbol, position, count, answer->firstRow, answer->lastRow, answer->rows);
    // The model has written the row range and the rows straight into the answer. An unknown view
    // or an empty result sends nothing, so the view cannot count on a reply.
    if (!answer->rows.isEmpty())
        emitAnswer(answer);
}

void CQuotationModel::distributeTicker(const market_quote::TradeTickerItem& trade)
{
    ++m_feedTickers;
    // Models of kind 0 take trades from here, those of kind 1 from distributeZmqTicker, so no
    // model is fed by both. qAsConst keeps the loop from detaching a shared map.
    for (TradeTickerModel* model : qAsConst(m_tradeTickerModels))
        if (model->kind() == 0)
            model->updateTicker(trade.symbol, trade);
}

void CQuotationModel::distributeZmqTicker(const market_quote::TradeTickerItem& trade)
{
    ++m_zmqTickers;
    for (TradeTickerModel* model : qAsConst(m_tradeTickerModels))
        if (model->kind() == 1)
            model->updateZmqTradeTickerData(trade.symbol, trade);
}

void CQuotationModel::resetTradeTickers()
{
    ++m_resets;
    // Dropped along with the models' data, so the first batch after a reset is not set against a
    // trade from before it. Tick queries still waiting stay open.
    m_viewTopTickers.clear();
    for (TradeTickerModel* model : qAsConst(m_tradeTickerModels))
        model->reset();
}

void CQuotationModel::refreshTradeTickers()
{
    // Unlike the distribution above, this reaches the models of both kinds.
    for (TradeTickerModel* model : qAsConst(m_tradeTickerModels))
        model->refreshLive();
}

void CQuotationModel::clearLevelQuots()
{
    ++m_levelClears;
    // The next levels of each view are then shown without comparison, as after a change of symbol.
    // The views' symbols are kept.
    m_viewLevelQuots.clear();
}

QStringList CQuotationModel::getTradeTickerSymbols() const
{
    // Pinned symbols come first and are listed even if no model shows them. Two views on one
    // symbol add it once.
    QStringList symbols = m_pinnedSymbols;
    for (const TradeTickerModel* model : m_tradeTickerModels)
        if (!symbols.contains(model->symbol()))
            symbols.append(model->symbol());
    return symbols;
}

} // namespace Quotation
