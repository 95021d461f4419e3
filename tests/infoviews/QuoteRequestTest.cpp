// The quote-request dialog (side preselect, quantity check, close on
// success) and the one process-wide throttle of quote requests, against the
// sandbox trade gateway's request log.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "OrderDialogRig.h"
#include "OrderRecords.h"
#include "PriceLines.h"
#include "QuotOptionModel.h"
#include "QuotOptionView.h"
#include "QuoteRequestView.h"
#include "SecurityBaseInfoManage.h"
#include "SymbolInputs.h"
#include "TestSupport.h"

namespace {

// Command id that the throttle tests pass to requests() to pick quote requests out of the
// gateway's log, so other logged commands do not disturb the counts.
constexpr uint32_t kQuoteRequestCmd = 300010;

// Puts the symbol into the process-wide security store. Nothing here takes it out again, so a test
// that needs an unknown symbol must use one that no earlier test has registered.
void knowOption(const QString& symbol)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = QStringLiteral("HKFE");
    info.prod_type = 3;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

// The sizes are text, so a case can also give a missing size, as "--" or as an empty string.
OptionQuotItem sizes(const QString& bid, const QString& ask)
{
    OptionQuotItem item;
    item.bidSize = bid;
    item.askSize = ask;
    return item;
}

// A request that passes the view's checks. A test that wants a refusal changes one field of its
// copy.
STQuoteRequest request()
{
    STQuoteRequest r;
    r.symbol = QStringLiteral("HSI24000C6");
    r.exchange = QStringLiteral("HKFE");
    r.ordertype = 2;
    r.quantity = 3;
    return r;
}

// The throttle's minute, shortened for a test and given back afterwards.
struct ShortThrottle
{
    // The interval belongs to the one throttle of the process, so it applies to each view,
    // whichever was built first.
    explicit ShortThrottle(int msec) { QuoteRequestThrottle::instance()->setInterval(msec); }
    // Runs on an early return from a failed ASSERT too. It sets a fixed 60000 ms and not the value
    // found at construction, so these scopes should not be nested.
    ~ShortThrottle() { QuoteRequestThrottle::instance()->setInterval(60000); }
};

} // namespace

TEST(QuoteRequestView, SidePreselectFollowsTheStandingSizes)
{
    struct Case
    {
        const char *bid, *ask;
        int side;
    };
    // A side is preselected when exactly one size stands: "0"/"15" has just an ask and gives 0,
    // "20"/"0" has just a bid and gives 1. Two standing sizes, or none as with "--"/"--", give 2.
    // An empty bid counts as none, so ""/"3" gives 0 again.
    const Case cases[] = {{"0", "15", 0}, {"20", "0", 1}, {"20", "15", 2}, {"--", "--", 2}, {"", "3", 0}};
    for (const Case& c : cases) {
        // A new view for each case, so a button checked by the case before cannot carry over.
        QuoteRequestView view;
        view.setRequest(QStringLiteral("HSI24000C6"), sizes(c.bid, c.ask));
        // Looks at the three buttons, so a second checked one fails as well as a missing one.
        for (int side = 0; side < 3; ++side)
            EXPECT_EQ(view.sideButton(side)->isChecked(), side == c.side) << c.bid << "/" << c.ask;
    }
}

TEST(QuoteRequestView, SymbolIsFixedAndTheQuantityMustBePositive)
{
    // On the heap because the dialog is expected to delete itself after a successful request; the
    // QPointer turns null when that happens.
    auto* dialog = new MiniQuoteRequestView;
    QPointer<MiniQuoteRequestView> alive = dialog;
    QuoteRequestView* view = dialog->content();
    // Unknown to the security store: still fixed.
    dialog->setRequest(QStringLiteral("HSI99999C6"), sizes("1", "1"));
    EXPECT_EQ(view->symbolLine()->getSymbol(), QStringLiteral("HSI99999C6"));
    // One disabled widget among the three is enough to keep the user from changing the symbol, so
    // the test does not say which one it is.
    EXPECT_FALSE(view->symbolLine()->comboBox()->isEnabled() && view->symbolLine()->isEnabled()
                 && view->symbolLine()->lineEdit()->isEnabled());
    EXPECT_EQ(view->quantityLine()->getQuantity(), 1);
    dialog->show();
    // Has to be connected before the first click, since the count of 0 further down covers both
    // refused clicks.
    QSignalSpy sent(dialog, &MiniQuoteRequestView::quoteRequestSignal);

    testui::BoxAnswerer boxes;
    // An empty field counts as no positive quantity and takes the same refusal as 0.
    view->quantityLine()->getLineEdit()->clear();
    QTest::mouseClick(view->requestButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{"Inquiry quantity must be greater than 0"});
    // Unknown security: only logged, the dialog stays.
    view->quantityLine()->getLineEdit()->setText("2");
    QTest::mouseClick(view->requestButton(), Qt::LeftButton);
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(dialog->isVisible());

    // The security becomes known between two clicks on the same dialog. The next click succeeds
    // without a new setRequest(), so the store is asked at the click and not when the dialog is
    // filled.
    knowOption(QStringLiteral("HSI99999C6"));
    QTest::mouseClick(view->requestButton(), Qt::LeftButton);
    ASSERT_EQ(sent.count(), 1);
    const STQuoteRequest r = sent.at(0).at(0).value<STQuoteRequest>();
    // setRequest() was given no exchange; this one comes from the entry that knowOption() stored.
    EXPECT_EQ(r.exchange, QStringLiteral("HKFE"));
    // Both sizes were "1", so the preselected side 2 went into the order type untouched.
    EXPECT_EQ(r.ordertype, 2);
    EXPECT_EQ(r.quantity, 2);
    EXPECT_TRUE(testsupport::waitUntil([&] { return alive.isNull(); }));
}

// The gateway logs a quote request under the login of its connection.
struct QuoteThrottleTest : dialogtest::DialogTest
{
    void SetUp() override
    {
        // The base class comes first because it provides the rig used on the next line. A failed
        // ASSERT in SetUp() keeps the test body from running.
        dialogtest::DialogTest::SetUp();
        ASSERT_FALSE(rig->logInGateway().isEmpty());
    }
};

TEST_F(QuoteThrottleTest, OneRequestPerIntervalAcrossViewsEvenWhenTheSenderCloses)
{
    // Long enough for two calls in a row to fall into one interval, short enough for the test to
    // wait it out.
    ShortThrottle shortened(4000);
    // Held by pointer so that the view which sent the request can be destroyed while the throttle
    // is still closed.
    auto first = std::make_unique<QuotOptionView>();
    QuotOptionView second; // built after the interval was set: keeps it
    EXPECT_EQ(QuoteRequestThrottle::instance()->interval(), 4000);

    testui::BoxAnswerer boxes;
    first->onQuoteRequest(QVariant::fromValue(request()));
    second.onQuoteRequest(QVariant::fromValue(request()));
    // One text for two calls: the first view's request passed and the second view's was stopped,
    // so the two views share the throttle. The wording speaks of a minute whatever interval is
    // set.
    EXPECT_EQ(boxes.texts, QStringList{"Please control the frequency of your inquiry to more than one minute!"});
    // The request reaches the gateway's log some time after the call returns, hence the wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests(kQuoteRequestCmd).size() == 1; }));
    EXPECT_EQ(requests(kQuoteRequestCmd).front().symbol, "HSI24000C6");

    // The sender goes; the throttle still opens when its time is up.
    first.reset();
    ASSERT_TRUE(testsupport::waitUntil([] { return QuoteRequestThrottle::instance()->allowed(); }));
    second.onQuoteRequest(QVariant::fromValue(request()));
    EXPECT_TRUE(testsupport::waitUntil([&] { return requests(kQuoteRequestCmd).size() == 2; }));
    // Still the one warning from before, so the request after the interval passed without a box.
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(QuoteThrottleTest, RefusedRequestLeavesTheThrottleOpen)
{
    // A full minute, so the throttle cannot reopen by time within the test. If allowed() is true
    // after the refusal, the refusal did not close it.
    ShortThrottle shortened(60000);
    QuotOptionView view;
    STQuoteRequest noQuantity = request();
    noQuantity.quantity = 0;
    testui::BoxAnswerer boxes;
    view.onQuoteRequest(QVariant::fromValue(noQuantity));
    EXPECT_TRUE(QuoteRequestThrottle::instance()->allowed());
    view.onQuoteRequest(QVariant::fromValue(request()));
    // The accepted request closes the throttle at once, before the gateway has logged it.
    EXPECT_FALSE(QuoteRequestThrottle::instance()->allowed());
    EXPECT_TRUE(testsupport::waitUntil([&] { return requests(kQuoteRequestCmd).size() == 1; }));
}

TEST(QuotOptionViewQuoteRequest, SelectedOptionOpensTheDialogWithItsRow)
{
    // This is the put symbol of row 1 below; the row clicked and the symbol made known have to
    // agree.
    knowOption(QStringLiteral("HSI20200X6"));
    QuotOptionView view;
    view.resize(1000, 500);
    view.show();
    // The click below is aimed at a cell's rectangle, which needs a window that is shown and laid
    // out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setSeriesList({"HSI"});
    view.setMonthList({"2026/12"});
    view.strikesBox()->setCurrentIndex(3);
    QMap<int, OptionQuotRow> rows;
    // Strikes 20000, 20200 and 20400. For i = 1 the symbols are HSI20200X6 for the put and
    // HSI20200L6 for the call.
    for (int i = 0; i < 3; ++i) {
        OptionQuotRow row;
        row.underlying = "HSIZ6";
        row.putSymbol = QStringLiteral("HSI%1X6").arg(20000 + i * 200);
        row.callSymbol = QStringLiteral("HSI%1L6").arg(20000 + i * 200);
        row.strike.strikeText = QString::number(20000 + i * 200);
        // A bid without an ask, the case that preselects side 1.
        row.put.bidSize = "20";
        row.put.askSize = "0";
        rows.insert(i, row);
    }
    view.updateOptionQuote(rows);
    CCommonTableView* put = view.putTable();
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // table. Row 1 is neither the first nor the last, so a dialog that took a default row would
    // show another symbol.
    QTest::mouseClick(put->viewport(), Qt::LeftButton, {}, put->visualRect(put->model()->index(1, 0)).center());
    QTest::mouseClick(view.quoteButton(), Qt::LeftButton);
    ASSERT_TRUE(view.requestDialog());
    QuoteRequestView* content = view.requestDialog()->content();
    EXPECT_EQ(content->symbolLine()->getSymbol(), QStringLiteral("HSI20200X6"));
    EXPECT_TRUE(content->sideButton(1)->isChecked()); // a bid standing: ask wanted
    // The dialog is modal, yet the click that opened it has returned, so the view does not block
    // in it and the test can go on.
    EXPECT_TRUE(view.requestDialog()->isModal());
    view.requestDialog()->close();
    // The view's pointer to the dialog turns null some time after close(), which lets the next
    // click open a new one.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !view.requestDialog(); }));
}
