// Review grabs of the quote column in the dark and the white theme
// (to a temporary folder unless TERMINAL_SCREENSHOT_DIR names one): a Hong Kong stock with both
// broker layouts, a United States stock, a delivered future with its
// contract table and wrapped trading periods (also in simplified Chinese),
// the order panel of the premium right, and ten levels.
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ContractInfo.h"
#include "LevelQuoteViewD.h"
#include "TickerDataModel.h"
#include "QuotePagesTestSupport.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeColumnTestSupport.h"

using namespace columntest;
using testsupport::waitUntil;

namespace {

const QString kSuite = QStringLiteral("quotecolumn");

QuotationDisplayData withDaily(QuotationDisplayData r)
{
    for (int key = 0; key < 44; ++key)
        r.fieldMap.insert(key, QStringLiteral("%1.5").arg(100 + key));
    r.fieldMap.insert(4, QStringLiteral("1.52M"));
    return r;
}

void shoot(ColumnRig& rig, const QuotationDisplayData& r, const QString& name, int theme,
           const std::function<void(Ccustomtradelist&)>& before = {}, int height = 1000)
{
    Ccustomtradelist& c = *rig.column;
    c.resize(262, height);
    c.show();
    c.setSymbol(r.symbol);
    if (before)
        before(c);
    const int seen = rig.header()->calls().size();
    rig.script.answerQuote(r);
    rig.script.answerTicker(tickerRows(r.symbol, 50));
    ASSERT_TRUE(waitUntil([&] { return rig.header()->calls().size() > seen; }));
    ASSERT_TRUE(waitUntil([&] { return c.tickerView()->model()->rowCount() > 0; }));
    QCoreApplication::processEvents();
    testui::grabForReview(&c, kSuite, name, theme);
}

} // namespace

TEST(QuoteColumnReviewGrabs, SecuritiesFuturesAndTheOrderPanel)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    knowSecurity(QStringLiteral("AAPL"), QStringLiteral("NASDAQ"), 1, 1);
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        pagestest::ThemeScope scope(theme);
        {
            Ccustomtradelist::resetGearCount();
            ColumnRig rig(false);
            shoot(rig, withDaily(hkStock()), QStringLiteral("hk_brokers_b"), theme);
            rig.column->onChangeButtonClicked();
            shoot(rig, withDaily(hkStock()), QStringLiteral("hk_brokers_a"), theme);
        }
        {
            Ccustomtradelist::resetGearCount();
            ColumnRig rig(false);
            shoot(rig, withDaily(usStock()), QStringLiteral("us_one_level"), theme);
        }
        {
            Ccustomtradelist::resetGearCount();
            ColumnRig rig(false);
            QuotationDisplayData gold = withDaily(deliveredFuture());
            shoot(rig, gold, QStringLiteral("future_contract_table"), theme, {}, 1500);
            // The periods wrapped to the column's width once it is laid out.
            rig.script.answerQuote(gold);
            QCoreApplication::processEvents();
            testui::grabForReview(rig.column.get(), kSuite, QStringLiteral("future_contract_table_wrapped"), theme);
            UiData::instance()->setLanguage(2);
            UiData::instance()->setLanguage(0);
            CContractInfo* table = rig.column->contractInfo();
            ASSERT_TRUE(waitUntil([&] {
                return table->captionText(CContractInfo::ContractNameRow) !=
                       QLatin1String("ContractName");
            }));
            testui::grabForReview(rig.column.get(), kSuite, QStringLiteral("future_contract_table_zh_CN"), theme);
            UiData::instance()->setLanguage(2);
            QCoreApplication::processEvents();
        }
        {
            Ccustomtradelist::resetGearCount();
            CSessionInfo::instance()->reset();
            ColumnRig rig(true);
            shoot(rig, withDaily(hkStock()), QStringLiteral("right22_order_panel"), theme, {}, 1300);
            CSessionInfo::instance()->reset();
        }
        {
            Ccustomtradelist::resetGearCount();
            ColumnRig rig(false);
            shoot(rig, withDaily(cashFuture()), QStringLiteral("gear_10"), theme,
                  [](Ccustomtradelist& c) { c.OnBtnTenGearClicked(); });
        }
    }
}
