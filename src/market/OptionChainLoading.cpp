/*
 * Fills the two tables the model answers from: contract months by series and strike rows by
 * underlying futures symbol. setOptionInfo rebuilds both from the chains it is given, while
 * setOptionInfoMap takes a ready map and derives the months from it. Months double as the loaded
 * flag, so a map that arrives once they are held is dropped.
 */
#include "OptionQuoteModel.h"

#include "LogModule.h"
#include "LogThread.h"

QList<FuturesMember> COptionQuoteModel::parseOptionChain(const QList<ProducMaster::OptionsChain>& chains)
{
    QList<FuturesMember> members;
    for (const ProducMaster::OptionsChain& chain : chains) {
        const int n = chain.options.size();
        if (n == 0)
            continue; // no option to name the underlying; the month is still listed
        FuturesMember member;
        const int half = n / 2;
        // With n = 6, half is 3: k = 2 pairs option 2 with option 5, and k = 0 pairs 0 with 3. An
        // odd n leaves the middle option unpaired. If the calls come in rising strike order,
        // running k down gives the falling order that the search in getFuturesMember needs.
        for (int k = half - 1; k >= 0; --k) {
            const ProducMaster::OptionInfo& call = chain.options.at(k);
            const ProducMaster::OptionInfo& put = chain.options.at(n - half + k);
            OptionStrikeRow row;
            row.strikePrice = call.strikePrice;
            row.series = QString::fromUtf8(call.series);
            row.putSymbol = put.baseInfo.localSymbol;
            row.callSymbol = call.baseInfo.localSymbol;
            member.rows.append(row);
        }
        member.symbol = QString::fromUtf8(chain.options.first().underlier);
        member.month = QString::fromUtf8(chain.contractMonth);
        members.append(member);
    }
    return members;
}

void COptionQuoteModel::setOptionInfo(const QList<ProducMaster::OptionsChainBySeries>& entries)
{
    m_seriesMonths.clear();
    m_futuresMembers.clear();
    for (const ProducMaster::OptionsChainBySeries& entry : entries) {
        for (const ProducMaster::OptionsChain& chain : entry.chains)
            m_seriesMonths[QString::fromUtf8(chain.series)].append(QString::fromUtf8(chain.contractMonth));
        for (const FuturesMember& member : parseOptionChain(entry.chains))
            m_futuresMembers.insert(member.symbol, member);
    }
}

void COptionQuoteModel::setOptionInfoMap(const FuturesMemberMap& map)
{
    if (!m_seriesMonths.isEmpty()) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[COptionQuoteModel] OptionInfo has been set from PM."));
        return;
    }
    m_seriesMonths.clear();
    m_futuresMembers = map;
    // A member without rows has no series to file its month under. sendOptionMonth opens the first
    // month of a list, so the order of this loop decides which one that is.
    for (const FuturesMember& member : map)
        if (!member.rows.isEmpty())
            m_seriesMonths[member.rows.first().series].append(member.month);
}
