/*
 * Works out the portfolio delta of the current series from the positions held per account and
 * symbol. getExposureOn turns each position that counts into contract ratio times delta times
 * quantity, adds it to a total and lists it in one row per symbol, merged across accounts.
 * m_currentSeries has to be set beforehand, as getBaseQuotData does, because it selects both the
 * main contract and the product family. Positions without base data or a quote are left out of
 * that pass.
 */
#include "OptionQuoteModel.h"

#include <QCoreApplication>

#include "ExchangeRules.h"
#include "LogModule.h"
#include "LogThread.h"
#include "SecurityBaseInfoManage.h"
#include "ValueFormat.h"

namespace {

struct ProductFamily
{
    QStringList members; // texts a counted symbol contains
    QString label;
};

// The family of a series; an empty label for a series outside the table.
ProductFamily familyOf(const QString& series)
{
    // Either series of a pair gives the same family, so positions in both are counted together
    // whichever one is shown.
    if (series == QLatin1String("HSI") || series == QLatin1String("MHI"))
        return {{QStringLiteral("HSI"), QStringLiteral("MHI")}, QStringLiteral("HSI/MHI")};
    if (series == QLatin1String("HHI") || series == QLatin1String("MCH"))
        return {{QStringLiteral("MCH"), QStringLiteral("HHI")}, QStringLiteral("HHI/MCH")};
    if (series == QLatin1String("HTI"))
        return {{QStringLiteral("HTI")}, QStringLiteral("HTI")};
    return {};
}

} // namespace

void COptionQuoteModel::setPositionData(const STPushAccountPosition& position)
{
    // Account and symbol are the two keys of the nested map, so a record lacking either cannot be
    // filed.
    if (position.strAccount.isEmpty() || position.strSymbol.isEmpty())
        return;
    // A later record for the same account and symbol replaces the earlier one; quantities are not
    // added.
    m_positions[position.strAccount][position.strSymbol] = position;
}

// rows must come in empty: it is not cleared here, and rowExposures is matched to it by index.
void COptionQuoteModel::getExposureOn(QString& text, QList<OptionExposureItem>& rows)
{
    text = QStringLiteral("--");
    QString label;
    double total = 0;
    const QString& s = m_currentSeries;
    QString mainSymbol;
    // MCH and MHI borrow the main contract of their family partner, so the ratios of a whole
    // family share one base. HTI simply gives HTImain.
    if (s == QLatin1String("MCH"))
        mainSymbol = QStringLiteral("HHImain");
    else if (s == QLatin1String("MHI"))
        mainSymbol = QStringLiteral("HSImain");
    else
        mainSymbol = s + QStringLiteral("main");
    const ProductFamily family = familyOf(s);
    QList<double> rowExposures; // the numbers behind each row's exposure text

    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    for (auto account = m_positions.cbegin(); account != m_positions.cend(); ++account) {
        for (auto it = account->cbegin(); it != account->cend(); ++it) {
            const QString& symbol = it.key();
            market_quote::SecurityInfo security;
            if (!store->getSecurityInfo(symbol, security)) {
                LOG_ERROR(LogModule::CENTER, QStringLiteral("[COptionQuoteModel] SeriesBaseInfo without"));
                continue;
            }
            if (security.leg_count > 1)
                continue;
            ProducMaster::SeriesBaseInfo mainSeries;
            // mainSymbol is the same for every position, so while its record is missing no
            // position counts and the text stays at the dashes.
            if (!store->getSeriesBaseInfo(mainSymbol, mainSeries)) {
                LOG_ERROR(LogModule::CENTER, QStringLiteral("[COptionQuoteModel] SeriesBaseInfo without"));
                continue;
            }
            const market_quote::BaseQuotData* quote = m_provider ? m_provider->getBaseQuotData(symbol) : nullptr;
            if (!quote) {
                // Asking is what subscribes the symbol: a position shows
                // before its first snapshot, and is counted at the next
                // refresh after it came.
                LOG_DEBUG(LogModule::CENTER,
                          QStringLiteral("[COptionQuoteModel] Position pBaseQuotData without: %1").arg(symbol));
                continue;
            }
            const double q = it->dQuantity;
            // Tested after the quote request, so even a flat position has asked for its symbol.
            // The tolerance treats a tiny remainder around zero as flat.
            if (q >= -1e-6 && q <= 1e-6)
                continue;
            // Both factors stay 1 for a product that neither branch below adjusts; its exposure
            // then equals its quantity.
            double r = 1.0;
            double d = 1.0;
            if (isHKFEOption(security.exchange, security.prod_type)) {
                // A zero contract size would make the ratio infinite.
                if (mainSeries.contractSize == 0) {
                    LOG_ERROR(LogModule::CENTER,
                              QStringLiteral("[COptionQuoteModel] Contract size of %1 is 0, position of %2 skipped")
                                  .arg(mainSymbol, symbol));
                    continue;
                }
                // The ratio restates the option in units of the main contract. optionValue1 is the
                // same value that getOptionQuot shows as delta.
                r = security.contract_size / mainSeries.contractSize;
                d = quote->optionValue1;
            } else if (symbol.contains(QLatin1String("MCH")) || symbol.contains(QLatin1String("MHI"))) {
                // Options recognised above do not get here. Ten contracts of such a symbol count
                // as 10 * 0.2 = 2.
                d = 0.2;
            }
            bool counts = false;
            // The member text may stand anywhere in the symbol, and one match is enough.
            for (const QString& member : family.members)
                counts = counts || symbol.contains(member);
            if (family.label.isEmpty() || !counts)
                continue;
            // With r = 1, d = 0.5 and q = -4 the exposure is -2, so this short position lowers the
            // total.
            const double e = r * d * q;
            total += e;
            label = family.label;
            OptionExposureItem row;
            row.account = account.key();
            row.symbol = symbol;
            row.position = QString::number(q, 'f', 0);
            row.delta = QString::number(d, 'f', 3);
            row.contractRatio = formatDouble(r);
            row.mainSymbol = mainSymbol;
            row.exposure = QString::number(e, 'f', 3);
            // Accounts form the outer loop, so a symbol held in two accounts turns up again here
            // and has to join its existing row.
            int found = -1;
            for (int i = 0; i < rows.size() && found < 0; ++i)
                if (rows.at(i).symbol == symbol)
                    found = i;
            if (found >= 0) {
                // The merged row sums positions and exposures alike, so it
                // agrees with itself; the account is the last one merged.
                const double summedExposure = rowExposures.at(found) + e;
                row.position = QString::number(rows.at(found).position.toDouble() + q, 'f', 0);
                row.exposure = QString::number(summedExposure, 'f', 3);
                // Written in place, so the index shared with rowExposures still holds.
                rows[found] = row;
                rowExposures[found] = summedExposure;
            } else {
                rows.append(row);
                rowExposures.append(e);
            }
            LOG_DEBUG(LogModule::SESSION,
                      QStringLiteral("[COptionQuoteModel] -------series(%1) symbol(%2) delta(%3) TemContractSize(%4) "
                                     "dbTodayBuyQty(%5)")
                          .arg(s, symbol, QString::number(d, 'f', 10), QString::number(r, 'f', 3),
                               QString::number(q, 'g', 6)));
        }
    }
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[COptionQuoteModel] ----------------Finish------------------"));
    // The label is set only once a position has counted. Positions that cancel out therefore still
    // print a total, while the dashes mean that nothing counted.
    if (!label.isEmpty())
        text = label + QLatin1Char(' ') + QCoreApplication::translate("COptionQuoteModel", "portfolio delta:") +
               QLatin1Char(' ') + QString::number(total, 'f', 3);
}
