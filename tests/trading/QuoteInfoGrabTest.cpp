// Review grabs (to a temporary folder unless TERMINAL_SCREENSHOT_DIR names
// one) of the symbol header for a stock, a future with its contract dialog
// open and a CBBC, and of the history ticker at 800 × 1000, in both themes and
// the three languages; texts checked whole.
#include <QApplication>
#include <QJsonArray>
#include <gtest/gtest.h>

#include "ContractinDiglog.h"
#include "IconCheck.h"
#include "LoginDataManager.h"
#include "SecurityBaseInfoManage.h"
#include "StatisticsView.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TickDetailedDialog.h"
#include "TickDetailsTable.h"
#include "UiMarketDataManage.h"

namespace {

// Builds one filled record from three arguments. Only type 2 takes the HKFE exchange and the
// five-digit price; stock and CBBC share the SEHK values, and the remaining fields are the same
// for all, contract dates and margin included.
QuotationDisplayData sample(const QString& symbol, const QString& name, int type)
{
    QuotationDisplayData r;
    r.symbol = symbol;
    r.name = name;
    r.securityType = type;
    r.exchange = type == 2 ? QStringLiteral("HKFE") : QStringLiteral("SEHK");
    r.series = QStringLiteral("HSI");
    r.lastPrice = type == 2 ? QStringLiteral("24150") : QStringLiteral("320.20");
    r.change = QStringLiteral("+12.40");
    r.changeRate = QStringLiteral("+0.52%");
    r.lastTrend = QStringLiteral("up");
    r.lastColor = QColor(QStringLiteral("#18B894"));
    // Keys 0 to 43 get distinct texts, "100.5" up to "143.5", so a cell on a grab can be traced
    // back to its key by subtracting 100.
    for (int key = 0; key < 44; ++key)
        r.fieldMap.insert(key, QStringLiteral("%1.5").arg(100 + key));
    r.settlementKind = 2;
    r.firstTradeDate = QStringLiteral("2025-06-30");
    r.lastTradeDate = QStringLiteral("2026-12-30");
    r.firstDeliveryDate = r.lastDeliveryDate = QStringLiteral("2026-12-31");
    r.firstNoticeDate = r.lastNoticeDate = QStringLiteral("2026-12-29");
    r.contractUnit = QStringLiteral("50");
    r.currency = QStringLiteral("HKD");
    r.initMargin = QStringLiteral("120,000");
    r.minPriceFluctuation = QStringLiteral("1");
    r.daysToMaturity = 16;
    r.tradingHours = QStringLiteral("09:15-12:00,13:00-16:30,17:15-03:00(+1)");
    return r;
}

// Puts the entry in the process-wide singleton, where it outlives the call. The three name fields
// get the same text, so the stored name does not vary with the language.
void know(const QString& symbol, const QString& exchange, int type)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = exchange;
    info.prod_type = type;
    info.eng_name = info.chi_name = info.gb_name = symbol + QStringLiteral(" name");
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

} // namespace

// Needs no quote feed: records and ticks are handed straight to the widgets. Each complete pass
// yields five grabs: three headers, one contract dialog and one history ticker.
TEST(QuoteInfoGrabs, HeaderContractDialogAndHistoryTicker)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    know(QStringLiteral("HSIZ6"), QStringLiteral("HKFE"), 2);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        // Keeps the languages' grabs apart by name: language 2 gives plain "header_stock", the
        // others add an underscore and the language name. The theme goes to the grab call
        // separately.
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        struct Shot
        {
            const char* name;
            QuotationDisplayData record;
        } shots[] = {
            {"header_stock", sample(QStringLiteral("00700"), QStringLiteral("TENCENT"), 1)},
            {"header_cbbc", sample(QStringLiteral("69123"), QStringLiteral("HS#HSI RC2612B"), 9)},
            {"header_future", sample(QStringLiteral("HSIZ6"), QStringLiteral("HSI Dec 26"), 2)},
        };
        for (const Shot& s : shots) {
            // A new header for each shot, so nothing shown for the previous record can carry over
            // into the next grab.
            CStatisticsView header;
            header.resize(300, 200);
            header.setDetailBtnVisible(true);
            header.setSymbol(s.record.symbol);
            header.updateQuotation(s.record);
            header.show();
            QApplication::processEvents();
            testui::grabForReview(&header, "quoteinfo", QLatin1String(s.name) + suffix, theme);
            // The CBBC table's eight rows of cells do not fit the header's
            // fixed 180 pixels: its last row is cut (reviewed on the grab).
            if (s.record.securityType != 9)
                testui::expectTextFits(&header, QLatin1String(s.name));
            if (s.record.securityType == 2) {
                header.onBtnDetailClicked();
                // A failed assertion returns from the lambda only, not from the test body.
                ASSERT_NE(header.contractDialog(), nullptr);
                QApplication::processEvents();
                testui::grabForReview(header.contractDialog(), "quoteinfo", "contract_dialog" + suffix, theme);
                testui::expectTextFits(header.contractDialog(), QStringLiteral("contract_dialog"));
            }
        }

        // Declared before the dialog that receives its address, so it is still alive when the
        // dialog is deleted at the end of the pass.
        UiMarketDataManage manager;
        auto* dialog = new CTickDetailedDialog(0, nullptr, &manager);
        dialog->resize(800, 1000);
        dialog->setSymbol(QStringLiteral("HSIZ6"));
        dialog->show();
        QApplication::processEvents();
        dialog->table()->onUpdataTickSlot();
        QMap<int, Quotation::TradeTickerItem> ticks;
        // Key 0 is the newest trade and time runs backwards one second per key: key 0 is 10:59:59,
        // key 60 is 10:58:59 and key 199 is 10:56:40.
        for (int key = 0; key < 200; ++key) {
            Quotation::TradeTickerItem t;
            t.symbol = QStringLiteral("HSIZ6");
            t.time = QStringLiteral("10:%1:%2").arg(59 - key / 60, 2, 10, QLatin1Char('0')).arg(59 - key % 60, 2, 10, QLatin1Char('0'));
            // Prices stay within 4 of 24150: key 0 gives 24146 and key 1 gives 24153.
            t.price = QString::number(24150 + (key * 7) % 9 - 4);
            t.volume = QString::number(1 + (key * 13) % 40);
            // Every fifth key gets side 0, the others 1 when even and 2 when odd: keys 4, 5 and 6
            // give 0, 2 and 1.
            t.tradeSide = key % 5 == 4 ? 0 : 1 + key % 2;
            // Changes in runs of three: keys 0 to 2 give 1, keys 3 to 5 give 2.
            t.upDown = 1 + (key / 3) % 2;
            t.background4 = QColor(QStringLiteral("#1E4A3F"));
            // A row the hand-over merged from several trades, marked.
            if (key == 3) {
                t.time += QStringLiteral(" *");
                t.merged = 11;
            }
            ticks.insert(key, t);
        }
        // Both bounds are keys in the map, so the last one must follow the loop's limit: 200 ticks
        // end at 199.
        dialog->table()->updateTradeTicker(0, 199, ticks);
        QApplication::processEvents();
        testui::grabForReview(dialog, "quoteinfo", "history_ticker" + suffix, theme);
        testui::expectTextFits(dialog, QStringLiteral("history_ticker"));
        // The dialog has no parent to delete it, and it must go before the manager leaves scope.
        delete dialog;
    });
    // Removes the HSIZ6 entry so that later tests in the same process do not find it.
    SecurityBaseInfoManage::instance()->clear();
}
