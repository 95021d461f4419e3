// The boxes a quote refills (an emptied price takes the last price, the
// quick window's quantity takes the lot) against the sandbox gateway: the
// user empties a box and types while quotes keep arriving, through key
// events; the box holds what was typed and the gateway gets it. A box the
// user leaves empty is refilled then.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "BuySellWidget.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "NormalOrderWidget.h"
#include "PanelRig.h"
#include "PriceLines.h"
#include "TestSupport.h"

using namespace paneltest;

namespace {

// Last 20001 in every quote: bid 20000, ask 20002.
QuotationDisplayData quoteWithLast()
{
    QuotationDisplayData q = quote(QStringLiteral("HSIZ6"), 20000, QStringLiteral("5"), 20002, QStringLiteral("7"));
    q.lastPrice = QStringLiteral("20001");
    return q;
}

struct QuoteRefillTest : PanelTest
{
    std::unique_ptr<CDrawTradingTradeWdgt> chart;
    std::unique_ptr<CBuySellWidget> quick;

    void TearDown() override
    {
        quick.reset();
        chart.reset();
        PanelTest::TearDown();
    }

    // Selects the box's text and deletes it, as a user does.
    static void empty(QLineEdit* box)
    {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
    }

    // The column's Normal page, shown and active, quantity 2.
    CNormalOrderWidget* openNormalPage()
    {
        openPanel();
        panel->onBtnNormalClickedSlot();
        EXPECT_TRUE(testsupport::showActive(panel.get()));
        CNormalOrderWidget* page = panel->normalPage();
        page->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
        panel->updateQuotation(quoteWithLast());
        return page;
    }
};

// One box a quote refills: how its input opens, one quote of the input,
// where the user's focus goes when leaving the box, the press and what the
// gateway's first request carries of the box.
struct RefilledBox
{
    const char* name;
    std::function<void(QuoteRefillTest&)> open;
    std::function<QLineEdit*(QuoteRefillTest&)> box;
    std::function<void(QuoteRefillTest&)> quote;
    std::function<QWidget*(QuoteRefillTest&)> elsewhere;
    std::function<void(QuoteRefillTest&)> press;
    size_t requests;  // one press's requests at the gateway
    std::function<QString(const sandbox::SandboxRequest&)> sent;
    QString typed;
    QString refilled;  // what a box left empty shows
};

QList<RefilledBox> refilledBoxes()
{
    auto normal = [](QuoteRefillTest& t) { return t.panel->normalPage(); };
    auto panelQuote = [](QuoteRefillTest& t) { t.panel->updateQuotation(quoteWithLast()); };
    auto number = [](double v) { return QString::number(v, 'f', 0); };
    return {
        {"Normal page, price",
         [](QuoteRefillTest& t) { t.openNormalPage(); },
         [=](QuoteRefillTest& t) { return normal(t)->orderPriceLine()->getLineEdit(); }, panelQuote,
         [=](QuoteRefillTest& t) -> QWidget* { return normal(t)->quantityLine()->getLineEdit(); },
         [=](QuoteRefillTest& t) { normal(t)->longButton()->click(); }, 1,
         [=](const sandbox::SandboxRequest& r) { return number(r.price); }, "24166", "20001"},
        // Short 2 of a long position of 3: the trigger below the last price.
        {"Normal page, stop-limit trigger",
         [](QuoteRefillTest& t) {
             CNormalOrderWidget* page = t.openNormalPage();
             t.panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
             page->advancedBox()->setChecked(true);
             page->typeList()->setCurrentIndex(page->typeList()->findData(CNormalOrderWidget::SLO));
             page->orderPriceLine()->getLineEdit()->setText(QStringLiteral("19990"));
         },
         [=](QuoteRefillTest& t) { return normal(t)->triggerLine()->getLineEdit(); }, panelQuote,
         [=](QuoteRefillTest& t) -> QWidget* { return normal(t)->orderPriceLine()->getLineEdit(); },
         [=](QuoteRefillTest& t) { normal(t)->shortButton()->click(); }, 1,
         [](const sandbox::SandboxRequest& r) {
             return QString::fromStdString(r.algocommand).section(QLatin1Char(','), 0, 0).section(':', 1);
         },
         "19995", "20001"},
        {"chart column, entry price",
         [](QuoteRefillTest& t) {
             t.chart = std::make_unique<CDrawTradingTradeWdgt>();
             t.chart->onUpdateAccountList({kAccount, kOtherAccount});
             t.chart->setAccount(kAccount);
             t.chart->setSymbol("HSIZ6");
             EXPECT_TRUE(testsupport::showActive(t.chart.get()));
             t.chart->updateTradeData(tradeData("HSIZ6", 20000, 20002));
             t.chart->entryInputs()->setQuantity(2);
         },
         [](QuoteRefillTest& t) { return t.chart->entryInputs()->orderPriceLine()->getLineEdit(); },
         [](QuoteRefillTest& t) { t.chart->updateTradeData(tradeData("HSIZ6", 20000, 20002)); },
         [](QuoteRefillTest& t) -> QWidget* { return t.chart->entryInputs()->quantityLine()->getLineEdit(); },
         [](QuoteRefillTest& t) { QTest::mouseClick(t.chart->longButton(), Qt::LeftButton); }, 2,
         [=](const sandbox::SandboxRequest& r) { return number(r.price); }, "20005", "20001"},
        {"quick window, quantity",
         [](QuoteRefillTest& t) {
             t.quick = std::make_unique<CBuySellWidget>();
             t.quick->setAccount(kAccount);
             t.quick->setSymbol("HSIZ6");
             t.quick->lockBox()->setChecked(false);
             EXPECT_TRUE(testsupport::showActive(t.quick.get()));
             t.quick->updateTradeData(tradeData("HSIZ6", 20000, 20002));
         },
         [](QuoteRefillTest& t) { return t.quick->quantityLine()->getLineEdit(); },
         [](QuoteRefillTest& t) { t.quick->updateTradeData(tradeData("HSIZ6", 20000, 20002)); },
         [](QuoteRefillTest& t) -> QWidget* { return t.quick->lockBox(); },
         [](QuoteRefillTest& t) { QTest::mouseClick(t.quick->buyButton(), Qt::LeftButton); }, 1,
         [=](const sandbox::SandboxRequest& r) { return number(r.quantity); }, "12", "1"},
    };
}

} // namespace

TEST_F(QuoteRefillTest, TypingIntoAnEmptiedBoxWhileQuotesArriveSendsWhatWasTyped)
{
    for (const RefilledBox& c : refilledBoxes()) {
        SCOPED_TRACE(c.name);
        const size_t before = gatewayLog().size();
        BoxAnswerer boxes;
        c.open(*this);
        QLineEdit* box = c.box(*this);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
        empty(box);
        ASSERT_EQ(box->text().toStdString(), "");
        // A quote before every digit, and one after the last.
        c.quote(*this);
        EXPECT_EQ(box->text().toStdString(), "") << "refilled under the user's hands";
        for (const QChar digit : c.typed) {
            c.quote(*this);
            QTest::keyClick(box, digit.toLatin1());
        }
        c.quote(*this);
        EXPECT_EQ(box->text().toStdString(), c.typed.toStdString());

        c.press(*this);
        ASSERT_TRUE(gatewayGot(before + c.requests)) << (notifier().tips() + boxes.texts).join('|').toStdString();
        const auto log = gatewayLog();
        ASSERT_EQ(log.size(), before + c.requests);
        EXPECT_EQ(c.sent(log[before]).toStdString(), c.typed.toStdString()) << log[before].algocommand;
        chart.reset();
        quick.reset();
        panel.reset();
    }
}

TEST_F(QuoteRefillTest, ABoxLeftEmptyIsRefilledWhenTheUserLeavesIt)
{
    for (const RefilledBox& c : refilledBoxes()) {
        SCOPED_TRACE(c.name);
        c.open(*this);
        QLineEdit* box = c.box(*this);
        box->setFocus(Qt::MouseFocusReason);
        empty(box);
        c.quote(*this);
        ASSERT_EQ(box->text().toStdString(), "");
        c.elsewhere(*this)->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(box->hasFocus());
        EXPECT_EQ(box->text().toStdString(), c.refilled.toStdString());
        // Out of the user's hands the quote refills it again.
        empty(box);
        c.quote(*this);
        EXPECT_EQ(box->text().toStdString(), c.refilled.toStdString());
        chart.reset();
        quick.reset();
        panel.reset();
    }
}

// Another window active for a moment (a pop-up, another program) leaves the
// box in the user's hands: it keeps its window's focus, and the user comes
// back to it as they left it.
TEST_F(QuoteRefillTest, ABoxStaysAsLeftWhileAnotherWindowIsActive)
{
    CNormalOrderWidget* page = openNormalPage();
    QLineEdit* box = page->orderPriceLine()->getLineEdit();
    box->setFocus(Qt::MouseFocusReason);
    empty(box);
    QWidget other;
    ASSERT_TRUE(testsupport::showActive(&other));
    ASSERT_FALSE(box->hasFocus());
    panel->updateQuotation(quoteWithLast());
    EXPECT_EQ(box->text().toStdString(), "");
    other.hide();
    ASSERT_TRUE(testsupport::showActive(panel.get()));
    ASSERT_TRUE(box->hasFocus());
    for (const char digit : {'2', '4', '1', '6', '6'}) {
        panel->updateQuotation(quoteWithLast());
        QTest::keyClick(box, digit);
    }
    EXPECT_EQ(box->text().toStdString(), "24166");
}
