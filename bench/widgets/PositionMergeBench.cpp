// 200 positions in a shown position table, merged at 50 updates a second:
// the cost of one merge including the repaint it causes, and the share of
// the GUI thread that 50 merges a second take. Beside it the literal merge:
// a linear search for the row and 22 single-cell change notices per merge.
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CommonTableView.h"
#include "LoginRecords.h"
#include "PositionViewA.h"
#include "SessionInfo.h"

namespace {

constexpr int kPositions = 200;
// BENCH_MERGE_COUNT sets it (a longer timed loop for a profile).
int merges()
{
    static const int n = qEnvironmentVariableIsSet("BENCH_MERGE_COUNT")
                             ? qMax(1, qEnvironmentVariableIntValue("BENCH_MERGE_COUNT"))
                             : 1000;
    return n;
}
constexpr int kRounds = 3;
constexpr int kRate = 50;

UIShowStruct::STPositionInfo record(int i, int tick)
{
    UIShowStruct::STPositionInfo p;
    p.account = QStringLiteral("C1001-A");
    p.symbol = QStringLiteral("SYM%1").arg(i, 3, 10, QLatin1Char('0'));
    p.name = p.symbol + QStringLiteral(" name");
    p.netPosition = QString::number(1 + (i + tick) % 7);
    p.dayLong = QStringLiteral("1");
    p.dayShort = QStringLiteral("0");
    p.pnl = QString::number((i * 37 + tick) % 1000);
    p.unrealizedPnl = p.pnl;
    p.avgPrice = QString::number(100 + i);
    p.time = 1000 + i;
    return p;
}

// The literal form: rows in a list, a linear search per merge, one notice
// per cell. The table it shows is ours: the same titles (and so the same
// column widths) and alignment.
class LiteralModel : public QAbstractTableModel
{
public:
    explicit LiteralModel(const CPositionViewModel& shape) : m_shape(shape) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(rows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 22; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return m_shape.data(m_shape.index(0, index.column()), role);
        if (role != Qt::DisplayRole || index.row() >= rows.size())
            return QVariant();
        return CPositionViewModel::cellText(rows.at(index.row()), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return m_shape.headerData(section, orientation, role);
    }
    void merge(const UIShowStruct::STPositionInfo& r)
    {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).account == r.account && rows.at(i).symbol == r.symbol) {
                rows[i] = r;
                for (int c = 0; c < 22; ++c)
                    emit dataChanged(index(i, c), index(i, c), {Qt::DisplayRole, Qt::EditRole});
                return;
            }
        }
        beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size()));
        rows.append(r);
        endInsertRows();
    }
    QList<UIShowStruct::STPositionInfo> rows;

private:
    const CPositionViewModel& m_shape;
};

// What an earlier road or the set-up left queued (the whole table's
// operation widgets: deferred deletes, layouts, polish) is handled before a
// road is timed, so no road pays for another.
void drainEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

template <class Merge>
double microsPerMerge(Merge merge)
{
    drainEvents();
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < merges(); ++n) {
        merge(n);
        // The repaint the merge asked for.
        QCoreApplication::processEvents();
    }
    return double(timer.nsecsElapsed()) / 1000.0 / merges();
}

// The pixels a view's paints cover.
class PaintMeter : public QObject
{
public:
    qint64 pixels = 0;
    qint64 cells = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++cells;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int runPositionMergeBench()
{
    STLoginInfo login;
    login.result = true;
    login.entitlement = QStringLiteral("CORPRO.PREMIUM");
    CSessionInfo::instance()->setLoginInfo(login);

    PositionViewA view(0);
    view.resize(1400, 800);
    view.show();
    drainEvents();
    // Loading the shown table, its operation bars and what they leave queued.
    QElapsedTimer load;
    load.start();
    for (int i = 0; i < kPositions; ++i)
        view.updatePosition(record(i, 0));
    drainEvents();
    std::printf("loading %d positions into the shown table: %.1f ms\n", kPositions, double(load.nsecsElapsed()) / 1e6);

    // The models alone, each behind a plain shown table.
    CPositionViewModel model(PositionViewA::headerTexts());
    CCommonTableView modelView;
    modelView.setModel(&model);
    modelView.resize(1400, 800);
    modelView.show();
    for (int i = 0; i < kPositions; ++i)
        model.updatePosition(record(i, 0));
    QCoreApplication::processEvents();

    LiteralModel literal(model);
    CCommonTableView literalView;
    literalView.setModel(&literal);
    literalView.resize(1400, 800);
    literalView.show();
    PaintMeter modelPaint;
    PaintMeter literalPaint;
    modelView.viewport()->installEventFilter(&modelPaint);
    literalView.viewport()->installEventFilter(&literalPaint);
    for (int i = 0; i < kPositions; ++i)
        literal.merge(record(i, 0));
    QCoreApplication::processEvents();

    // BENCH_MERGE_ONLY=model or =literal runs that road alone (for a profile).
    const QByteArray only = qgetenv("BENCH_MERGE_ONLY");
    std::vector<double> full, ours, plain;
    for (int round = 0; round < kRounds; ++round) {
        const bool all = only.isEmpty();
        full.push_back(!all ? 0.0 : microsPerMerge([&](int n) { view.updatePosition(record((n * 7919) % kPositions, n)); }));
        ours.push_back(!all && only != "model" ? 0.0 : microsPerMerge([&](int n) { model.updatePosition(record((n * 7919) % kPositions, n)); }));
        plain.push_back(!all && only != "literal" ? 0.0 : microsPerMerge([&](int n) { literal.merge(record((n * 7919) % kPositions, n)); }));
        std::printf("round %d: whole table %.1f us/merge, model %.1f us/merge, literal model %.1f us/merge\n",
                    round + 1, full.back(), ours.back(), plain.back());
    }
    const double f = median(full);
    const double o = median(ours);
    const double p = median(plain);
    std::printf("median per merge with its repaint: whole table (bars, trade data) %.1f us; model %.1f us, "
                "literal model %.1f us (ratio literal / model %.2f)\n", f, o, p, p / o);
    std::printf("pixels painted per merge: model %.0f, literal model %.0f; paints per merge %.2f, %.2f\n",
                double(modelPaint.pixels) / (kRounds * merges()), double(literalPaint.pixels) / (kRounds * merges()),
                double(modelPaint.cells) / (kRounds * merges()), double(literalPaint.cells) / (kRounds * merges()));
    std::printf("GUI-thread share at %d merges/s: whole table %.2f %%, model %.2f %%, literal %.2f %%\n", kRate,
                f * kRate / 1e4, o * kRate / 1e4, p * kRate / 1e4);
    CSessionInfo::instance()->reset();
    return 0;
}
