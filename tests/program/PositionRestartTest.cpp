// Positions across restarts: the account holds a call and a put of the
// first HSI month and the HSI month contract (what the sandbox does not hold
// already is bought through the Trading view and filled by the sandbox);
// the program is started anew several times on one home, the later starts
// with every core busy, and each start's Position views show every position
// the broker reports, with its net, and take the quotes of every one of
// them. The gateway marks a client's positions as the market moves, to every
// verified session: a mark often lands before the first view asks.
#include "ProgramRig.h"

#include "CommonComboBox.h"
#include "MiniPositionView.h"
#include "MiniTradingView.h"
#include "PositionViewA.h"
#include "PriceLines.h"
#include "SandboxProgram.h"
#include "SecurityBaseInfoManage.h"
#include "TestSupport.h"
#include "TradeInputView2.h"
#include "MiniViewManage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace programtest;

namespace {

constexpr const char* kExpectEnv = "TERMINAL_PROGRAM_CHILD_EXPECT";
constexpr const char* kJob = "positions";
constexpr int kStarts = 6;
constexpr int kCalmStarts = 3;  // then the cores are kept busy

// The HSI option of the month contract's month at the strike: its call
// (month letters A-L) or its put (M-X), "HSI24200L6" for a December call.
QString optionOf(const QString& contract, int strike, bool call)
{
    static const QString codes = QStringLiteral("FGHJKMNQUVXZ");
    const int month = codes.indexOf(contract.at(contract.size() - 2));
    if (month < 0)
        return QString();
    const QChar letter = QChar((call ? 'A' : 'M') + month);
    return QStringLiteral("HSI%1%2%3").arg(strike).arg(letter).arg(contract.right(1));
}

// A limit buy of the symbol at its last price through the Trading view (the
// suite's sandbox fills it at once); the order's account in `account`.
bool buy(const QString& symbol, int quantity, QString* account)
{
    const double price = lastPrice(symbol);
    if (price <= 0)
        return false;
    auto* trading = qobject_cast<miniTradingView*>(openView(miniTradingView::kViewType));
    if (!trading)
        return false;
    chooseSymbol(symbol);
    CTradeInputView2* input = trading->panel();
    bool sent = false;
    if (testsupport::waitUntil([&] { return input->getSymbol() == symbol && input->isTradeDataReady(); })) {
        input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(CTradeInputView2::LO));
        input->quantityLine()->getLineEdit()->setText(QString::number(quantity));
        input->priceLine()->getLineEdit()->setText(QString::number(price, 'f', 0));
        *account = input->getAccount();
        const int from = sandbox().requests().size();
        input->buyButton()->click();
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        sent = got.size() == 1 && got[0].order != QLatin1String("-");
    }
    closeView(trading);
    return sent;
}

// "account|symbol=net" of every row, "+q" when the row took the symbol's
// quote (its previous close or last price came).
QStringList shownRows(PositionViewA* table)
{
    QStringList rows;
    CPositionViewModel* model = table->model();
    for (int i = 0; i < model->rowsHeld(); ++i) {
        const UIShowStruct::STPositionInfo& r = model->row(i);
        const bool quoted = r.preClose != QLatin1String("--") || r.lastPrice != QLatin1String("--");
        rows << QStringLiteral("%1|%2=%3%4").arg(r.account, r.symbol, r.netPosition, quoted ? "+q" : "");
    }
    rows.sort();
    return rows;
}

QList<MiniPositionView*> shownPositionViews()
{
    QList<MiniPositionView*> views;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<MiniPositionView*>(w); v && v->isVisible())
            views << v;
    return views;
}

// The child's job: the Position views the workspace brought back show
// every expected row, quoted; without one (a first start, or a workspace
// replaced by the one the customer centre keeps) one is opened, as a
// trader adds it. Each view's rows are printed as "program child: view
// <rows>".
int positionsJob()
{
    const QStringList expected = qEnvironmentVariable(kExpectEnv).split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool opening = false;
    const auto allShown = [&] {
        const QList<MiniPositionView*> views = shownPositionViews();
        if (views.isEmpty()) {
            // Once the account list is in: a restored view asks then.
            if (!opening && !CMiniViewManage::instance()->accountList().isEmpty()) {
                opening = true;
                QTimer::singleShot(0, [&opening] {
                    openView(MiniPositionView::kViewType);
                    opening = false;
                });
            }
            return false;
        }
        for (MiniPositionView* v : views) {
            const QStringList rows = shownRows(v->table());
            for (const QString& e : expected)
                if (!rows.contains(e + QStringLiteral("+q")))
                    return false;
        }
        return true;
    };
    testsupport::waitUntil(allShown, 20000);
    testsupport::waitUntil([&] { return !opening; });
    for (MiniPositionView* v : shownPositionViews())
        std::fprintf(stderr, "program child: view %s\n", qPrintable(shownRows(v->table()).join(QLatin1Char(' '))));
    std::fflush(stderr);
    return 0;
}

// Keeps every core busy for its life.
class BusyCores
{
public:
    BusyCores()
    {
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

TEST(PositionsAcrossRestarts, EveryStartShowsEveryPositionTheBrokerReportsWithItsQuote)
{
    ASSERT_NE(mainWindow(), nullptr);
    const QString contract = futureContract(QStringLiteral("HSI"));
    ASSERT_FALSE(contract.isEmpty());
    const QString call = optionOf(contract, 24200, true);
    const QString put = optionOf(contract, 24200, false);
    market_quote::SecurityInfo info;
    ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(call, info)) << call.toStdString();
    ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(put, info)) << put.toStdString();
    answers().reset();
    setConfirmations(false);
    const QString account = programAccount();
    for (const auto& [held, quantity] : {std::pair{call, 3}, std::pair{put, 2}, std::pair{contract, 1}}) {
        const QString symbol = held;
        if (sandbox().book().net(account, symbol) != 0)
            continue;
        QString used;
        ASSERT_TRUE(buy(symbol, quantity, &used)) << symbol.toStdString();
        ASSERT_EQ(account, used);
        ASSERT_TRUE(testsupport::waitUntil([&] { return sandbox().book().net(account, symbol) != 0; }))
            << symbol.toStdString();
    }
    setConfirmations(true);
    // What the broker reports for the account.
    QStringList expected;
    for (const BookPosition& p : sandbox().book().positions)
        if (p.account.compare(account, Qt::CaseInsensitive) == 0 && p.net != 0)
            expected << QStringLiteral("%1|%2=%3").arg(p.account, p.symbol, QString::number(p.net, 'f', 0));
    for (const QString& symbol : {call, put, contract})
        ASSERT_TRUE(expected.join(' ').contains(QLatin1Char('|') + symbol + QLatin1Char('=')))
            << symbol.toStdString() << " not in " << expected.join(' ').toStdString();

    // The children's own program directory and home, kept across the
    // starts as a trader's are.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString appDir = dir.filePath(QStringLiteral("program"));
    const QString home = dir.filePath(QStringLiteral("home"));
    QByteArray error;
    ASSERT_TRUE(testsupport::writeSandboxProgramDir(appDir, sandbox().offset(), &error)) << error.toStdString();
    testsupport::makeIsolatedHome(home);
    QProcessEnvironment env = testsupport::isolatedEnvironment(home);
    env.insert(QString::fromLatin1(kChildEnv), QString::fromLatin1(kJob));
    env.insert(QString::fromLatin1(kChildAppDirEnv), appDir);
    env.insert(QString::fromLatin1(kExpectEnv), expected.join(QLatin1Char(',')));

    QStringList failures;
    for (int start = 0; start < kStarts; ++start) {
        const bool busy = start >= kCalmStarts;
        std::unique_ptr<BusyCores> cores = busy ? std::make_unique<BusyCores>() : nullptr;
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QByteArray output;
        const bool ended = testsupport::waitUntil([&] {
            output += child.readAll();
            return child.state() == QProcess::NotRunning;
        }, 120000);
        output += child.readAll();
        cores.reset();
        const QString name = QStringLiteral("start %1%2").arg(start + 1).arg(busy ? " (cores busy)" : "");
        if (!ended) {
            child.kill();
            child.waitForFinished(5000);
            failures << name + QStringLiteral(": no end");
            continue;
        }
        QStringList views;
        for (const QByteArray& line : output.split('\n'))
            if (const int at = line.indexOf("program child: view "); at >= 0)
                views << QString::fromUtf8(line.mid(at + 20)).trimmed();
        if (child.exitCode() != 0 || views.isEmpty())
            failures << name + QStringLiteral(": exit %1, no view; output:\n").arg(child.exitCode())
                            + QString::fromUtf8(output.right(4000));
        for (const QString& view : views) {
            const QStringList rows = view.split(QLatin1Char(' '));
            QStringList missing;
            for (const QString& e : expected)
                if (!rows.contains(e + QStringLiteral("+q")))
                    missing << e;
            if (!missing.isEmpty())
                failures << name + QStringLiteral(": missing or unquoted ") + missing.join(QLatin1Char(' '))
                                + QStringLiteral("; shown ") + view;
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << "broker: " << expected.join(' ').toStdString() << "\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
    answers().reset();
}

} // namespace

int programtest::runChildJob(const QString& job)
{
    if (job == QLatin1String(kJob))
        return positionsJob();
    std::fprintf(stderr, "program child: unknown job %s\n", qPrintable(job));
    return 1;
}
