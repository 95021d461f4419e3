// The One Click view's ladder in double-click mode, a real double click
// through the X server (XTest under Xvfb, the platform "xcb"; skipped
// elsewhere) on the bid column of the best bid's row, timed so that
// the ladder's one-second reload comes between its two clicks, with the
// confirmations on: each double click is one question and one buy at the
// price of the row pressed, also when the market moved the rows meanwhile.
#include "ProgramRig.h"

#include "LevelQuoteViewC.h"
#include "LadderRowModel.h"
#include "MiniOneClickTradeView.h"
#include "OneClickTradeInputView.h"
#include "PriceLines.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTableView>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

constexpr int kPresses = 10;
// Between the two clicks: a human double click, well inside a double-click
// time wide enough for a busy machine.
constexpr int kGapMs = 250;
constexpr int kDoubleClickMs = 1000;

class OneClickLadderX11 : public XServerTest
{
protected:
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        answers().reset();
        setConfirmations(true);
        closeView(m_view);
    }

    bool prepare()
    {
        m_last = lastPrice(contract);
        m_view = qobject_cast<miniOneCliceTradeView*>(openView(miniOneCliceTradeView::kViewType));
        if (!m_view || m_last <= 0)
            return false;
        chooseSymbol(contract);
        COneClickTradeInputView* in = m_view->input();
        if (!testsupport::waitUntil([&] { return in->getSymbol() == contract && in->isMarketInfoReady(); }))
            return false;
        in->setDoubleClick(true);
        in->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));
        return testsupport::waitUntil([&] { return !m_view->orderQueryPending() && row() >= 0; })
               && testsupport::showActive(mainWindow());
    }
    LevelQuoteViewC* ladder() const { return m_view->input()->ladder(); }
    // The best bid's row (the highest with a bid volume).
    int row() const
    {
        const QVector<LadderRow>& rows = ladder()->model()->rows();
        for (int r = 0; r < rows.size(); ++r)
            if (!rows.at(r).bid.isEmpty())
                return r;
        return -1;
    }

    QPointer<miniOneCliceTradeView> m_view;
    double m_last = 0;
    testui::DoubleClickIntervalScope interval{kDoubleClickMs};
};

} // namespace

TEST_F(OneClickLadderX11, ADoubleClickAcrossTheReloadBuysThePricePressed)
{
    ASSERT_TRUE(prepare()) << "the One Click view did not become ready";
    setConfirmations(true);
    LadderRowModel* model = ladder()->model();
    QTableView* table = ladder()->tableView();
    // The ladder's reloads, as its rows change.
    QElapsedTimer sinceReload;
    sinceReload.start();
    int reloads = 0;
    const auto reloaded = [&] {
        sinceReload.start();
        ++reloads;
    };
    const QMetaObject::Connection connections[] = {
        QObject::connect(model, &QAbstractItemModel::dataChanged, reloaded),
        QObject::connect(model, &QAbstractItemModel::rowsInserted, reloaded),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, reloaded)};
    int moved = 0;
    QStringList missed;
    for (int i = 0; i < kPresses; ++i) {
        SCOPED_TRACE(i);
        answers().reset();
        // Just before the next reload: it lands between the two clicks.
        const int seen = reloads;
        ASSERT_TRUE(testsupport::waitUntil([&] { return reloads > seen; })) << "the ladder does not reload";
        testsupport::waitUntil([&] { return sinceReload.elapsed() >= 1000 - kGapMs / 2; });
        const int r = row();
        ASSERT_GE(r, 0);
        table->scrollTo(model->index(r, LadderRowModel::Bid));
        const QRect cell = table->visualRect(model->index(r, LadderRowModel::Bid));
        const QPoint at = table->viewport()->mapToGlobal(cell.center());
        ASSERT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(at));
        const double pressed = model->rows().at(r).price;
        const double askBefore = ladder()->bestAsk();
        const int from = sandbox().requests().size();
        device.clickAt(at, 2, kGapMs);
        const double askAfter = ladder()->bestAsk();
        moved += askAfter != askBefore;
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        if (got.size() != 1 || got[0].price != pressed)
            missed << QStringLiteral("press %1 at %2 (ask %3 then %4): %5")
                          .arg(i)
                          .arg(pressed)
                          .arg(askBefore)
                          .arg(askAfter)
                          .arg(QString::fromStdString(describe(got)));
        else {
            EXPECT_EQ(got[0].side, 0);
            EXPECT_DOUBLE_EQ(got[0].quantity, 1);
            EXPECT_EQ(got[0].symbol, contract);
        }
        EXPECT_EQ(answers().confirmations(), 1);
    }
    for (const QMetaObject::Connection& c : connections)
        QObject::disconnect(c);
    EXPECT_TRUE(missed.isEmpty()) << missed.size() << " of " << kPresses << " sent no order at the price pressed ("
                                  << moved << " with the market moving between the clicks):\n"
                                  << missed.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(moved, 0) << "the market never moved between the clicks: the case was not made";
}
