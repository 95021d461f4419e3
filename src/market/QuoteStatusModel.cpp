/*
 * Answers each quote status request with one item per row of an index profile, built afresh from
 * the provider's current quotes. The profile and the series-to-index map are set at construction;
 * between requests the model remembers only which symbols were already logged as missing. The
 * kMiniMain row also fills the answer's own premium fields, its last price measured against the
 * matching index.
 */
#include "QuoteStatusModel.h"

#include "DataModelControl.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PriceColors.h"
#include "QuoteModelAnswersA.h"
#include "SecurityBaseInfoManage.h"
#include "ValueFormat.h"

namespace {

// This row leaves its change, rate and turnover unset and fills the premium fields instead.
const QString kMiniMain = QStringLiteral("MHImain");

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

CQuoteStatusModel::CQuoteStatusModel(market_quote::MarketDataCenterProvider* provider, QObject* parent)
    : CInnerMessage(parent), m_provider(provider)
{
    init(BaseConfig::instance()->getHKFEIndexSymbols());
}

CQuoteStatusModel::CQuoteStatusModel(market_quote::MarketDataCenterProvider* provider,
                                     const QList<IndexProfileItem>& profile, QObject* parent)
    : CInnerMessage(parent), m_provider(provider)
{
    init(profile);
}

void CQuoteStatusModel::init(const QList<IndexProfileItem>& profile)
{
    m_indexProfile = profile;
    if (m_indexProfile.isEmpty())
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[CQuoteStatusModel] Index profile is empty"));
    // Maps a future's series to the symbol of the index it is measured against. Several series may
    // share one: MHI uses HSI's price, MCH uses HHI's.
    m_indexMap.insert(QStringLiteral("HSI"), QStringLiteral("HSI"));
    m_indexMap.insert(QStringLiteral("HHI"), QStringLiteral("HHI"));
    m_indexMap.insert(QStringLiteral("MHI"), QStringLiteral("HSI"));
    m_indexMap.insert(QStringLiteral("MCH"), QStringLiteral("HHI"));
    m_indexMap.insert(QStringLiteral("HTI"), QStringLiteral("HTI"));
}

void CQuoteStatusModel::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr || msgPtr->msgType != IMsg_QuoteStatus_In)
        return;
    auto answer = std::make_shared<ST_IMsg_QuoteStatus_Out>();
    answer->msgType = IMsg_QuoteStatus_Out;
    getQuoteStatus(*answer);
    // Without a registered channel the finished answer is dropped.
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuoteStatusChannel))
        emit channel->outIMsgSignal(answer);
}

void CQuoteStatusModel::getQuoteStatus(ST_IMsg_QuoteStatus_Out& answer)
{
    // The caller still emits the answer, then with no items.
    if (!m_provider)
        return;
    const int language = m_provider->getLanguageType();
    const QString colorMode = BaseConfig::instance()->getViewParam(11) != 0 ? QStringLiteral("greenUpRedDown")
                                                                            : QStringLiteral("redUpGreenDown");
    for (const IndexProfileItem& row : m_indexProfile) {
        QuoteStatusItem item;
        const market_quote::BaseQuotData* quote = m_provider->getBaseQuotData(row.symbol);
        if (quote) {
            // Forgetting the symbol here lets a later gap be logged again.
            m_missingLogged.remove(row.symbol);
            item.name = row.names.value(language);
            item.last = fixed2(quote->lastPrice);
            item.lastColor = getUpDownColor(quote->lastPrice, quote->previousClose);
            const bool up = quote->lastPrice > quote->previousClose;
            item.trend = up ? QStringLiteral("up") : QStringLiteral("down");
            item.colorMode = colorMode;
            // Only the plus needs adding, since negative numbers bring their own minus: a ratio of
            // 0.0123 gives "+1.23%", -0.0123 gives "-1.23%".
            const QString sign = up ? QStringLiteral("+") : QString();
            if (row.symbol != kMiniMain) {
                item.change = sign + fixed2(quote->change);
                item.changeColor = item.lastColor;
                item.changeRate = sign + fixed2(quote->changeRatio * 100) + QLatin1Char('%');
                item.changeRateColor = item.lastColor;
                item.turnover = formatDoubleKMB(quote->turnover, 2);
            } else {
                // Stays 0, shown as "0" with the label "--", when the security, its series or a
                // usable index price is not found.
                double premium = 0;
                market_quote::SecurityInfo security;
                if (SecurityBaseInfoManage::instance()->getSecurityInfo(quote->symbol, security)) {
                    const double last = quote->lastPrice;
                    const auto index = m_indexMap.constFind(security.series);
                    if (index != m_indexMap.constEnd()) {
                        const market_quote::BaseQuotData* indexQuote = m_provider->getBaseQuotData(index.value());
                        // An index without a price yet would turn the whole future price into
                        // premium. With 20150 against 20100 the result is 50.
                        if (indexQuote && indexQuote->lastPrice > 1e-9)
                            premium = last - indexQuote->lastPrice;
                    }
                }
                QString text = QString::number(premium, 'f', 0);
                // Rounding keeps the sign, so -0.3 is written "-0". The label below uses the
                // unrounded value and still reads "Discount".
                if (text == QLatin1String("-0"))
                    text = QStringLiteral("0");
                answer.premium = text;
                answer.premiumColor = getUpDownColor(premium, 1e-9);
                answer.premiumLabel = premium > 1e-9 ? tr("Lift")
                                                     : (premium < -1e-9 ? tr("Discount") : QStringLiteral("--"));
            }
        } else {
            // Logs once per gap, not on every poll.
            if (!m_missingLogged.contains(row.symbol)) {
                m_missingLogged.insert(row.symbol);
                // The ask itself subscribes the symbol: the first polls of a
                // start come before the feed's first snapshot.
                LOG_INFO(LogModule::CENTER, QStringLiteral("[CQuoteStatusModel] No market data:%1").arg(row.symbol));
            }
            // The item is still inserted without a quote, with its name and texts unset, so the
            // row keeps its place in the answer.
            const QColor neutral = getUpDownColor(0.0, 0.0);
            item.lastColor = neutral;
            item.changeColor = neutral;
            item.changeRateColor = neutral;
            if (row.symbol == kMiniMain)
                answer.premiumLabel = QStringLiteral("--");
        }
        answer.items.insert(row.symbol, item);
    }
}
