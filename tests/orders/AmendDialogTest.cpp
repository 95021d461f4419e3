// The "Change Order" dialog end to end: orders seeded in the sandbox book,
// listed by the real order centre, amended through the order gate; the
// gateway's request log shows what went out.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "CommonDateEdit.h"
#include "LogCapture.h"
#include "MiniModifyOrderView.h"
#include "ModifyInputView.h"
#include "OrderDialogRig.h"
#include "PriceLines.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiData.h"

namespace {

using namespace dialogtest;
using Line = CModifyInputView::Line;
using sandbox::SandboxGateway;
using testsupport::waitUntil;

constexpr uint32_t kChange = 300002;

CModifyInputView* form(CMiniModifyOrderView* dialog)
{
    return dialog->inputView();
}

void setLine(CMiniModifyOrderView* dialog, Line line, const QString& text)
{
    form(dialog)->priceLine(line)->getLineEdit()->setText(text);
}

// The conditional order of a type (1 SO ... 6 OCO) as the sandbox seeds it.
sandbox::SandboxOrder conditional(int type, int side = 0)
{
    auto o = SandboxGateway::conditionalOrders(kAccount, side, kSymbol, kPrice)[size_t(type - 1)];
    o.clientId = kClient;
    return o;
}

using AmendTest = DialogTest;

// Each kind sends its own change: the price line or the order's price, and
// for conditional orders the rebuilt instruction text.
TEST_F(AmendTest, EachKindSendsItsChange)
{
    struct Case
    {
        const char* name;
        sandbox::SandboxOrder order;
        Line edited;
        const char* text;  // null: nothing edited
        double price;
        const char* algo;
        int fromGrid;
        bool priceShown;
    };
    auto ao = bookOrder(0, 0, 0x200);
    const Case cases[] = {
        {"LO", bookOrder(), Line::Price, "20005", 20005, "", 1, true},
        {"AO 0", ao, Line::Price, nullptr, 0, "", 0, false},
        {"SO", conditional(1), Line::Trigger, "20051", kPrice, R"({"Mode":0,"StopPrice":20051,"Toler":2,"Type":"SO"})", 1,
         false},
        {"TSO", conditional(2), Line::Step, "6", kPrice, R"({"PriceStep":6,"StopPrice":20050,"Toler":2,"Type":"TSO"})",
         1, false},
        {"SLO", conditional(4), Line::Trigger, "20060", kPrice, R"({"StopPrice":20060,"Type":"SLO"})", 1, true},
        {"SMO", conditional(5), Line::Trigger, "20060", kPrice, R"({"StopPrice":20060,"Type":"SMO"})", 1, false},
        {"OCO", conditional(6), Line::Profit, "19940", 19940,
         R"({"StopGain":19940,"StopLoss":20050,"Toler":2,"Type":"OCO"})", 1, false},
    };
    std::vector<sandbox::SandboxOrder> seeded;
    for (const Case& c : cases)
        seeded.push_back(c.order);
    const QStringList numbers = load(seeded);
    QSignalSpy switches(UiData::instance(), &UiData::switchWidgetSignal);
    BoxWatcher boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        rig->gateway.clearRequestLogs();
        switches.clear();
        auto dialog = openAmend(numbers[int(i)], c.fromGrid);
        ASSERT_TRUE(dialog);
        // Conditional orders show the price line only as SLO; a zero-price AO
        // shows none.
        EXPECT_EQ(form(dialog)->priceLine(Line::Price)->isVisible(), c.priceShown);
        if (c.text)
            setLine(dialog, c.edited, QString::fromLatin1(c.text));
        QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return requests(kChange).size() == 1; }))
            << boxes.texts.join(QLatin1Char('|')).toStdString() << gate->notifier.tips().join(QLatin1Char('|')).toStdString();
        const auto sent = requests(kChange).front();
        EXPECT_EQ(sent.orderNo, numbers[int(i)].toStdString());
        EXPECT_EQ(sent.price, c.price);
        EXPECT_EQ(sent.quantity, 2);
        EXPECT_EQ(sent.algocommand, c.algo);
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        // Only the order-list opener is told to switch views.
        EXPECT_EQ(switches.size(), c.fromGrid);
        if (c.fromGrid)
            EXPECT_EQ(switches.first().first().toInt(), 100);
        EXPECT_TRUE(pushed(numbers[int(i)], std::stoi(c.order.status)));
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
}

// A BBO compares with its group partner's price while the partner works, and
// with the current price once the partner is filled or when the group
// question finds none (an empty record there is no "not found").
TEST_F(AmendTest, BboComparesWithAWorkingPartnerOrTheCurrentPrice)
{
    for (const char* partner : {"working", "filled", "none"}) {
        SCOPED_TRACE(partner);
        TearDown();
        SetUp();
        auto bbo = conditional(3);
        std::vector<sandbox::SandboxOrder> seeded;
        if (std::string(partner) == "none") {
            // Without a group text the cache answers the group question with
            // an empty record.
            bbo.algocommand = R"({"StopGain":19950,"StopLoss":20050,"Toler":2,"Trigger":0,"Type":"BBO"})";
        } else {
            seeded.push_back(SandboxGateway::bboGroupPartner(bbo, 19990, std::string(partner) == "working" ? "2" : "4"));
        }
        seeded.push_back(bbo);
        const QStringList numbers = load(seeded);
        BoxWatcher boxes;
        // The current price lies below the profit price: only the open-price
        // comparison passes.
        auto dialog = openAmend(numbers.last(), 1, 19940);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(form(dialog)->priceLine(Line::Trigger)->isVisible());
        EXPECT_TRUE(form(dialog)->priceLine(Line::Profit)->isVisible());
        QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
        if (std::string(partner) == "working") {
            ASSERT_TRUE(waitUntil([&] { return requests(kChange).size() == 1; }));
            EXPECT_EQ(requests(kChange).front().price, 19950);  // the profit price
            EXPECT_EQ(requests(kChange).front().algocommand,
                      R"({"Group":"BBO-C1001-A","StopGain":19950,"StopLoss":20050,"Toler":2,"Trigger":0,"Type":"BBO"})");
            EXPECT_TRUE(boxes.texts.isEmpty());
        } else {
            ASSERT_TRUE(waitUntil([&] { return boxes.texts.size() == 1; }));
            EXPECT_EQ(boxes.texts.first(), "Profit price must be lower than current price!");
            ASSERT_FALSE(dialog.isNull());  // stays open with the entries
            EXPECT_TRUE(waitUntil([&] { return form(dialog)->modifyButton()->isEnabled(); }));
            EXPECT_TRUE(requests(kChange).empty());
        }
    }
}

// The line checks accept 0 and the gate checks no change request's prices: a
// zeroed trigger, profit, loss, price or (SO, TSO) tolerance is refused with
// its line's text and nothing goes out; a BBO's tolerance may be 0.
TEST_F(AmendTest, ZeroPricesAreRefusedByTheirLine)
{
    struct Case
    {
        int type;
        Line line;
        const char* text;  // null: the change goes out
    };
    const Case cases[] = {
        {1, Line::Trigger, "Trigger price invalid!"}, {1, Line::Toler, "TolerPrice must be greater than 0!"},
        {2, Line::Trigger, "Trigger price invalid!"}, {2, Line::Toler, "TolerPrice must be greater than 0!"},
        {4, Line::Trigger, "Trigger price invalid!"}, {4, Line::Price, "Price invalid!"},
        {5, Line::Trigger, "Trigger price invalid!"}, {6, Line::Profit, "Profit price invalid!"},
        {6, Line::Loss, "Loss price invalid!"},       {3, Line::Profit, "Profit price invalid!"},
        {3, Line::Loss, "Loss price invalid!"},       {3, Line::Toler, nullptr},
    };
    // The BBO's working group partner comes first: the group question
    // finds it, not the BBO itself.
    std::vector<sandbox::SandboxOrder> seeded{SandboxGateway::bboGroupPartner(conditional(3), 19990)};
    for (int type = 1; type <= 6; ++type)
        seeded.push_back(conditional(type));
    const QStringList numbers = load(seeded);
    BoxWatcher boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << int(c.line));
        boxes.texts.clear();
        rig->gateway.clearRequestLogs();
        auto dialog = openAmend(numbers[c.type]);
        ASSERT_TRUE(dialog);
        setLine(dialog, c.line, QStringLiteral("0"));
        QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
        if (c.text) {
            ASSERT_TRUE(waitUntil([&] { return boxes.texts.size() == 1; }));
            EXPECT_EQ(boxes.texts.first(), c.text);
            EXPECT_TRUE(waitUntil([&] { return form(dialog)->modifyButton()->isEnabled(); }));
            EXPECT_TRUE(requests(kChange).empty());
            delete dialog;
        } else {
            ASSERT_TRUE(waitUntil([&] { return requests(kChange).size() == 1; }));
            EXPECT_NE(requests(kChange).front().algocommand.find(R"("Toler":0)"), std::string::npos);
            EXPECT_TRUE(boxes.texts.isEmpty());
        }
    }
}

// The other checks refuse with their texts and keep the dialog open.
TEST_F(AmendTest, FailedChecksSayWhyAndSendNothing)
{
    auto partlyFilled = bookOrder();
    partlyFilled.status = "3";
    partlyFilled.filled = 1;
    struct Case
    {
        const char* name;
        int seed;  // index into the seeded orders
        Line line;
        const char* lineText;
        const char* quantity;  // null: unchanged
        const char* text;
    };
    const QStringList numbers = load({conditional(1), conditional(2, 1), conditional(4), conditional(6), partlyFilled,
                                      bookOrder()});
    const Case cases[] = {
        {"SO rise below", 0, Line::Trigger, "19990", nullptr,
         "Rise triggered, trigger price should be higher than the current price!"},
        {"TSO sell at the price", 1, Line::Trigger, "20000", nullptr,
         "Tracking stop loss selling, trigger price must be lower than current price!"},
        {"SLO buy below", 2, Line::Trigger, "19990", nullptr, "The trigger price must be higher than the current price!"},
        {"OCO buy profit above", 3, Line::Profit, "20010", nullptr, "The Profit price must be lower than the current price"},
        {"filled quantity", 4, Line::Price, "20000", "1", "The number must be more than the filled quantity!"},
        {"no quantity", 5, Line::Price, "20000", "0", "The quantity is empty!"},
    };
    BoxWatcher boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        auto dialog = openAmend(numbers[c.seed]);
        ASSERT_TRUE(dialog);
        setLine(dialog, c.line, QString::fromLatin1(c.lineText));
        if (c.quantity)
            form(dialog)->quantityLine()->getLineEdit()->setText(QString::fromLatin1(c.quantity));
        QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return boxes.texts.size() == 1; }));
        EXPECT_EQ(boxes.texts.first(), c.text);
        EXPECT_TRUE(waitUntil([&] { return form(dialog)->modifyButton()->isEnabled(); }));
        EXPECT_FALSE(dialog.isNull());
        delete dialog;
    }
    EXPECT_TRUE(requests(kChange).empty());
}

// An order filled (or cancelled) after the dialog opened is refused when
// looked up again; the dialog closes without a request.
TEST_F(AmendTest, AnOrderFinishedBeforeOkIsRefused)
{
    const QStringList numbers = load({bookOrder(), bookOrder(1)});
    BoxWatcher boxes;
    auto filled = openAmend(numbers[0]);
    auto cancelled = openAmend(numbers[1]);
    ASSERT_TRUE(filled && cancelled);
    ASSERT_TRUE(rig->gateway.fillOrder(numbers[0].toStdString(), -1));
    ASSERT_TRUE(rig->gateway.cancelBookOrder(numbers[1].toStdString()));
    ASSERT_TRUE(pushed(numbers[0], 4));
    ASSERT_TRUE(pushed(numbers[1], 5));
    for (auto* dialog : {filled.data(), cancelled.data()})
        QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return filled.isNull() && cancelled.isNull(); }));
    boxes.texts.sort();
    EXPECT_EQ(boxes.texts, QStringList({QStringLiteral("This order(%1) doesn't be allowed to modify.").arg(numbers[0]),
                                        QStringLiteral("This order(%1) doesn't be allowed to modify.").arg(numbers[1])}));
    EXPECT_TRUE(requests(kChange).empty());
}

// OK, a second click and Enter on the button while the first attempt runs:
// one change goes out.
TEST_F(AmendTest, PressingOkTwiceSendsOneChange)
{
    const QStringList numbers = load({bookOrder()});
    BoxWatcher boxes;
    auto dialog = openAmend(numbers[0]);
    ASSERT_TRUE(dialog);
    setLine(dialog, Line::Price, QStringLiteral("20003"));
    QPushButton* ok = form(dialog)->modifyButton();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    form(dialog)->doJobSlot(ok);  // Enter on the button through the focus chain
    form(dialog)->on_modifyBtn_clicked();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    ASSERT_TRUE(pushed(numbers[0], 2));
    EXPECT_EQ(requests(kChange).size(), 1u);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// The BBO's group answer arrives while the refusal of the order itself is
// still on screen: the decided attempt drops it and sends nothing.
TEST_F(AmendTest, GroupAnswerInsideTheRefusalBoxIsDropped)
{
    const auto bbo = conditional(3);
    const QStringList numbers = load({SandboxGateway::bboGroupPartner(bbo, 19990), bbo});
    auto dialog = openAmend(numbers[1]);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(rig->gateway.fillOrder(numbers[1].toStdString(), -1));
    ASSERT_TRUE(pushed(numbers[1], 4));
    LogCapture log;
    testui::ModalDriver driver(QStringLiteral("OKBtn"));
    bool droppedInside = false;
    driver.setOnOpen([&](QWidget*) {
        droppedInside = waitUntil([&] {
            return log.count(QStringLiteral("[CModifyInputView] answer 1 for no open question dropped"), "ui") == 1;
        });
    });
    QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return driver.answered(); }));
    EXPECT_TRUE(droppedInside);
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(requests(kChange).empty());
}

// The cache answers an order it does not hold with an empty record: that is
// "not found", and nothing is sent.
TEST_F(AmendTest, AnEmptyCacheRecordIsNotFound)
{
    load({bookOrder()});
    UIShowStruct::STOrderData unknown;
    unknown.account = kAccount;
    unknown.orderNo = QStringLiteral("SBX999999");
    unknown.symbol = kSymbol;
    unknown.exchange = QStringLiteral("HKFE");
    unknown.price = kPrice;
    unknown.quantity = 2;
    unknown.status = 2;
    BoxWatcher boxes;
    auto dialog = openAmend(unknown);
    ASSERT_TRUE(dialog);
    QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(boxes.texts, QStringList("Failed to find this order(SBX999999) info."));
    EXPECT_TRUE(requests(kChange).empty());
}

// An expiry text sets the date line whether or not the order carries the
// expiry bit, which only decides whether the line shows; the validity check
// reads the set line and the change keeps the date.
TEST_F(AmendTest, AnExpiryTextFillsTheValidityLine)
{
    const QStringList numbers = load({bookOrder(0, kPrice, 0, "2026-12-31"), bookOrder(0, kPrice, 0x100000, "2026-12-31")});
    BoxWatcher boxes;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        rig->gateway.clearRequestLogs();
        auto dialog = openAmend(numbers[i]);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(form(dialog)->dateLine()->isVisible(), i == 1);
        EXPECT_EQ(form(dialog)->dateLine()->getDate(), QDate(2026, 12, 31));
        // An HKFE future keeps its own date.
        EXPECT_FALSE(form(dialog)->dateLine()->isEnabled());
        QTest::mouseClick(form(dialog)->modifyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return requests(kChange).size() == 1; }))
            << boxes.texts.join(QLatin1Char('|')).toStdString() << gate->notifier.tips().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(requests(kChange).front().expiryDate, "2026-12-31");
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
}

// Instruction types outside 1-6 cannot be amended: the dialog says so and is
// not shown.
TEST_F(AmendTest, UnsupportedConditionalTypesAreRefusedAtLoad)
{
    UIShowStruct::STOrderData mit;
    mit.account = kAccount;
    mit.orderNo = QStringLiteral("M1");
    mit.symbol = kSymbol;
    mit.instruction1 = 0x8000000;
    mit.orderInstruction.type = 7;
    BoxWatcher boxes;
    EXPECT_TRUE(openAmend(mit).isNull());
    EXPECT_EQ(boxes.texts, QStringList("Modification is not supported!"));
}

} // namespace
