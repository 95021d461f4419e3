// The five quote panels driven through their common interface the way the
// quote mini view drives them.
#include "ArrowCellDelegate.h"
#include "CommonTableView.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewB.h"
#include "LevelQuoteViewD.h"
#include "MiniViewDriver.h"
#include "QuotFutureView.h"
#include "QuotView.h"
#include "QuotViewB.h"
#include "QuotViewC.h"
#include "QuotViewL.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"
#include "TickDetailedDialogHook.h"
#include "TickerDataModel.h"
#include "TickerWidget.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace panelstest;

namespace {

const QStringList kModes{"A", "B", "C", "F", "L"};

class RecordingTickDialog : public CTickDetailedDialogBase
{
public:
    explicit RecordingTickDialog(QWidget* parent)
        : CTickDetailedDialogBase(parent)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
    }
    void setSymbol(const QString&) override {}
};

struct DialogCreatorScope
{
    DialogCreatorScope()
    {
        setTickDetailedDialogCreator(
            [](int, QWidget* parent) -> CTickDetailedDialogBase* { return new RecordingTickDialog(parent); });
    }
    ~DialogCreatorScope() { setTickDetailedDialogCreator({}); }
};

CTickerWidget* tickerFrameOf(QWidget* panel)
{
    if (auto* a = qobject_cast<QuotView*>(panel))
        return a->tickerWidget();
    if (auto* b = qobject_cast<QuotViewB*>(panel))
        return b->tickerWidget();
    if (auto* c = qobject_cast<QuotViewC*>(panel))
        return c->tickerWidget();
    if (auto* f = qobject_cast<QuotFutureView*>(panel))
        return f->tickerWidget();
    if (auto* l = qobject_cast<QuotViewL*>(panel))
        return l->tickerWidget();
    return nullptr;
}

// The ticker model a panel shows its trades in, and the first column of
// prices (1 for the one-page tables; the trade table's left half too).
const CTickerDataModel* tickerModelOf(QWidget* panel)
{
    if (auto* a = qobject_cast<QuotView*>(panel))
        return a->tickerModel();
    if (auto* b = qobject_cast<QuotViewB*>(panel))
        return b->tickerModel();
    if (auto* c = qobject_cast<QuotViewC*>(panel))
        return c->tickerModel();
    if (auto* f = qobject_cast<QuotFutureView*>(panel))
        return f->tradeQuoteView()->model();
    if (auto* l = qobject_cast<QuotViewL*>(panel))
        return l->tradeQuoteView()->model();
    return nullptr;
}

QStringList shownPrices(QWidget* panel)
{
    const CTickerDataModel* model = tickerModelOf(panel);
    QStringList prices;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString p = model->data(model->index(r, 1)).toString();
        if (!p.isEmpty())
            prices.append(p);
    }
    return prices;
}

QString labelText(QWidget* panel, const char* name)
{
    auto* label = panel->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

QJsonObject sizeFile()
{
    QJsonObject size1{{"trade_quotA", 611}, {"trade_quotB", 622}, {"trade_quotC", 433},
                      {"trade_quotF", 544}, {"trade_quot_left", 210}, {"trade_quotb_left", 170}};
    return QJsonObject{{"1", size1}, {"2", QJsonObject{{"trade_quotA", 700}}}};
}

} // namespace

TEST(QuotPanels, SizeModeAndViewParameterThroughTheDriver)
{
    struct Case
    {
        const char* mode;
        int widthSize1;
        int widthSize2; // the display size whose object lacks the key
        int height;
    };
    const QList<Case> cases{{"A", 611, 700, 395}, {"B", 622, 0, 395}, {"C", 433, 0, 395},
                            {"F", 544, 0, 395},   {"L", 425, 425, 440}};
    for (const Case& c : cases) {
        {
            SizeConfigScope sizes(sizeFile(), 1);
            MiniViewDriver driver(QStringLiteral("00700"));
            ASSERT_TRUE(driver.init(QLatin1String(c.mode))) << c.mode;
            EXPECT_EQ(driver.panel()->getViewWidth(), c.widthSize1) << c.mode;
            EXPECT_EQ(driver.panel()->getViewHeight(), c.height) << c.mode;
            EXPECT_EQ(driver.panel()->getViewMode(), QLatin1String(c.mode));
            EXPECT_EQ(driver.viewParams().value("viewMod").toString(), QLatin1String(c.mode));
            EXPECT_EQ(driver.width(), c.widthSize1) << c.mode;
        }
        {
            SizeConfigScope sizes(sizeFile(), 2);
            MiniViewDriver driver;
            ASSERT_TRUE(driver.init(QLatin1String(c.mode)));
            EXPECT_EQ(driver.panel()->getViewWidth(), c.widthSize2) << c.mode;
        }
    }
    MiniViewDriver driver;
    EXPECT_FALSE(driver.init(QStringLiteral("X")));
    EXPECT_EQ(driver.panel(), nullptr);
}

TEST(QuotPanels, CloseViewDeletesThePanelAndTheInnerWidgetIsTheOpenHistoryDialog)
{
    RealSizeConfigScope sizes;
    DialogCreatorScope creator;
    MiniViewDriver driver(QStringLiteral("00700"));
    ASSERT_TRUE(driver.initShown(QStringLiteral("A")));
    for (const QString& next : {"B", "C", "F", "L", "A"}) {
        QPointer<QWidget> old = driver.panelWidget();
        const QString mode = driver.panel()->getViewMode();
        EXPECT_EQ(driver.hotkeyTarget(), nullptr) << mode.toStdString();
        CTickerWidget* frame = tickerFrameOf(old);
        ASSERT_NE(frame, nullptr);
        frame->historyButton()->click();
        ASSERT_NE(frame->historyDialog(), nullptr) << mode.toStdString();
        EXPECT_EQ(driver.hotkeyTarget(), frame->historyDialog()) << mode.toStdString();
        driver.switchMode(next);
        // Closing posts the deletion; outside an event loop it is sent here.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return old.isNull();
        })) << mode.toStdString();
        EXPECT_EQ(driver.viewParams().value("viewMod").toString(), next);
    }
}

TEST(QuotPanels, PriceClicksPassUnchangedFromPanelsAFAndLOnly)
{
    RealSizeConfigScope sizes;
    SymbolPriceMsg msg;
    msg.symbol = QStringLiteral("HSIZ6");
    msg.securityType = 2;
    msg.bidSide = 1;
    msg.price = 0; // an empty level row: the order panel decides, not the panel
    msg.quantity = 3;
    for (const QString& mode : kModes) {
        MiniViewDriver driver(QStringLiteral("HSIZ6"));
        ASSERT_TRUE(driver.init(mode));
        LevelQuoteViewA* level = nullptr;
        if (auto* a = driver.panelAs<QuotView>())
            level = a->levelView();
        else if (auto* f = driver.panelAs<QuotFutureView>())
            level = f->levelView();
        else if (auto* l = driver.panelAs<QuotViewL>())
            level = l->levelView();
        const bool hasSignal =
            driver.panelWidget()->metaObject()->indexOfSignal("PriceClickedSignal(QVariant)") >= 0;
        if (!level) {
            EXPECT_FALSE(hasSignal) << mode.toStdString();
            continue;
        }
        EXPECT_TRUE(hasSignal) << mode.toStdString();
        emit level->PriceClickedSignal(QVariant::fromValue(msg));
        ASSERT_EQ(driver.clickedPrices().size(), 1) << mode.toStdString();
        const auto got = driver.clickedPrices().first().value<SymbolPriceMsg>();
        EXPECT_EQ(got.symbol, msg.symbol);
        EXPECT_EQ(got.price, 0.0);
        EXPECT_EQ(got.quantity, 3.0);
        EXPECT_EQ(got.bidSide, 1);
    }
}

TEST(QuotPanels, TickerRowsWaitForARecordOfARealSymbolExceptInPanelL)
{
    RealSizeConfigScope sizes;
    for (const QString& mode : kModes) {
        MiniViewDriver driver(QStringLiteral("00700"));
        ASSERT_TRUE(driver.initShown(mode));
        const auto rows = ticks(QStringLiteral("00700"), {0, 1, 2});
        driver.feedTicker(0, 3, rows);
        const bool openBeforeRecord = !shownPrices(driver.panelWidget()).isEmpty();
        EXPECT_EQ(openBeforeRecord, mode == "L") << mode.toStdString();

        QuotationDisplayData dashes; // symbol "--": the gate stays shut
        driver.feedQuotation(dashes);
        driver.feedTicker(0, 3, rows);
        if (mode != "L")
            EXPECT_TRUE(shownPrices(driver.panelWidget()).isEmpty()) << mode.toStdString();

        driver.feedQuotation(hkStock());
        driver.feedTicker(0, 3, rows);
        EXPECT_EQ(shownPrices(driver.panelWidget()).size(), 3) << mode.toStdString();
    }
}

TEST(QuotPanels, TickerRowsStackUpwardFromTheBottomLine)
{
    RealSizeConfigScope sizes;
    struct Case
    {
        const char* name;
        QList<int> keys;
        QStringList prices; // rows 0..7, top to bottom
    };
    // Key k trades at 352.40 - 0.20 k; key 0 is the newest and goes on the
    // bottom line.
    const QList<Case> cases{
        {"three trades", {0, 1, 2}, {"", "", "", "", "", "352.00", "352.20", "352.40"}},
        {"key 2 missing", {0, 1, 3}, {"", "", "", "", "351.80", "", "352.20", "352.40"}},
        {"more than fit", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"351.00", "351.20", "351.40", "351.60", "351.80", "352.00", "352.20", "352.40"}},
    };
    QuotView panel;
    panel.tickerWidget()->setFixedHeight(30 + 8 * 25 + 10);
    panel.resize(575, 500);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_EQ(panel.visibleRows(), 8);
    panel.setQuotationData(hkStock());
    for (const Case& c : cases) {
        panel.setTradeTickerData(0, 0, ticks(QStringLiteral("00700"), c.keys));
        QStringList prices;
        for (int r = 0; r < 8; ++r)
            prices.append(panel.tickerModel()->data(panel.tickerModel()->index(r, 1)).toString());
        EXPECT_EQ(prices, c.prices) << c.name;
        EXPECT_EQ(panel.arrowDelegate()->tickerRows().size(), panel.tickerRows().size()) << c.name;
    }
    // An empty answer empties the panel's rows; the table keeps its page.
    panel.setTradeTickerData(0, 0, {});
    EXPECT_TRUE(panel.tickerRows().isEmpty());
    EXPECT_EQ(panel.tickerModel()->leftPage().size(), 8);
    // One more row fitting empties the pages until the next answer.
    panel.tickerWidget()->setFixedHeight(30 + 9 * 25 + 10);
    panel.resize(575, 520);
    EXPECT_TRUE(testsupport::waitUntil([&] { return panel.visibleRows() == 9; }));
    EXPECT_TRUE(panel.tickerModel()->leftPage().isEmpty());
    EXPECT_EQ(panel.arrowDelegate()->visibleRows(), 9);
}

TEST(QuotPanels, RowsThatFitFollowTheTickerHeightAndATinyPanelDoesNotBreak)
{
    RealSizeConfigScope sizes;
    QuotViewC c;
    c.tickerTable()->setFixedHeight(124);
    c.resize(400, 395);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(c.visibleRows(), 4);
    c.setQuotationData(hkStock());
    c.setTradeTickerData(0, 0, ticks(QStringLiteral("00700"), {0, 1, 2, 3, 4}));
    EXPECT_EQ(c.tickerRows().size(), 4);
    EXPECT_EQ(c.tickerModel()->rowCount(), 4);

    // A's row count before layout would be (0 - 30) / 25: no rows, not -1.
    QuotView a;
    a.tickerWidget()->setFixedHeight(12);
    a.resize(575, 60);
    a.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    EXPECT_EQ(a.visibleRows(), 0);
    EXPECT_EQ(a.tickerModel()->rowCount(), 0);
    a.setQuotationData(hkStock());
    a.setTradeTickerData(0, 0, ticks(QStringLiteral("00700"), {0, 1}));
    EXPECT_TRUE(a.tickerRows().isEmpty());
    EXPECT_TRUE(a.clearData());
}

TEST(QuotPanels, ClearDataEmptiesThePriceLineAndKeepsSymbolRowsAndArrowState)
{
    RealSizeConfigScope sizes;
    for (const QString& mode : kModes) {
        MiniViewDriver driver(QStringLiteral("00700"));
        ASSERT_TRUE(driver.initShown(mode));
        QWidget* panel = driver.panelWidget();
        driver.feedQuotation(hkStock());
        driver.feedTicker(0, 3, ticks(QStringLiteral("00700"), {0, 1, 2}));
        const int modelRows = tickerModelOf(panel)->rowCount();
        driver.changeSymbol(QStringLiteral("00005"));
        // Panel C keeps the form's name on its change-rate label.
        const char* rate = mode == "C" ? "m_changeRateLabel" : "labelChangeRate";
        for (const char* name : {"labelNowPrice", rate})
            EXPECT_EQ(labelText(panel, name), QString()) << mode.toStdString() << " " << name;
        EXPECT_TRUE(shownPrices(panel).isEmpty()) << mode.toStdString();
        // The one-page tables keep their rows (the trade tables of F and L
        // take theirs again with the next ticker answer).
        if (mode == "A" || mode == "B" || mode == "C")
            EXPECT_EQ(tickerModelOf(panel)->rowCount(), modelRows) << mode.toStdString();
        EXPECT_EQ(panel->findChild<QLabel*>("arrowLabel")->property("price").toString(), "up")
            << mode.toStdString();
        // The last record's symbol is kept, so the new symbol's rows show
        // before its first record.
        auto next = ticks(QStringLiteral("00005"), {0, 1});
        driver.feedTicker(0, 2, next);
        EXPECT_EQ(shownPrices(panel).size(), 2) << mode.toStdString();
        if (auto* a = qobject_cast<QuotView*>(panel)) {
            EXPECT_EQ(a->tickerRows().size(), 2);
            for (int c : {1, 3, 5})
                EXPECT_EQ(a->dailyTable()->item(0, c)->text(), QString());
            EXPECT_EQ(a->dailyTable()->item(0, 0)->text(), "High");
        }
        if (auto* l = qobject_cast<QuotViewL*>(panel))
            EXPECT_EQ(l->levelCount(), 5);
        if (auto* f = qobject_cast<QuotFutureView*>(panel))
            EXPECT_EQ(f->levelView()->levelCount(), 5);
    }
}
