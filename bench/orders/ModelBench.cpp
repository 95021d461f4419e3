// The history order and fill models against literal readings of their
// rules, in the same run:
//  - answers of 10k and 50k records into COmsOrderModle / CTransactionModle
//    (literal: a contains() on the shown list per order; the whole shown
//    list rebuilt and re-filtered for every new fill), then a sort with the
//    list sort rule looking both records up in the QMap per comparison;
//  - one more fill into a 10k list;
//  - a header sort of 10k and 50k rows;
//  - the repaint of a 40-row x 18-column viewport: display rows cached per
//    answer against one display row built per data() call;
//  - a history answer of 10k and 50k orders to the first paint of the
//    history grid (literal: the literal list, then a table whose model
//    builds a display row per data() call);
//  - the CSV export of 50k orders: ours (cell guard, QSaveFile, GBK)
//    against a literal writer (QFile, commas and breaks blanked only), and
//    against the same literal writer written aside and committed as ours is
//    (QSaveFile: synced to disk, then renamed over the old file), which
//    shows what that guarantee costs apart from the rest of the work.
// Times are the median of a few rounds; ratios are baseline / ours.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QItemDelegate>
#include <QPainter>
#include <QFile>
#include <QSaveFile>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "CommonMessageBox.h"
#include "CommonTableView.h"
#include "HeaderTitles.h"
#include "HisGridorderview.h"
#include "OmsOrderModle.h"
#include "OrderListRules.h"
#include "OrderMsgAnalysisManage.h"
#include "TransactionModle.h"

using UIShowStruct::STOrderData;

namespace {

QList<STOrderData> records(int n, bool fills, int salt = 0)
{
    QList<STOrderData> out;
    out.reserve(n);
    const QDateTime base = QDateTime::fromString("2024-05-02 09:30:00", "yyyy-MM-dd hh:mm:ss");
    for (int i = 0; i < n; ++i) {
        STOrderData r;
        r.kind = fills ? 2 : 1;
        const int k = (i * 7919 + salt) % 1000003;
        r.orderNo = QStringLiteral("O%1").arg(k, 8, 10, QChar('0'));
        if (fills)
            r.tradeNo = QStringLiteral("T%1").arg(k, 8, 10, QChar('0'));
        r.account = "B";
        r.symbol = QStringLiteral("S%1").arg(i % 500);
        r.exchange = i % 3 ? "SEHK" : "HKFE";
        r.runner = "r1";
        r.status = 1 + i % 6;
        r.direction = i % 2;
        r.quantity = 100 + i % 37;
        r.price = 10 + (i % 1000) * 0.01;
        r.avgPrice = r.price;
        r.filledQty = i % 50;
        r.createdTime = base.addSecs(i % 20000);
        r.updatedTime = r.createdTime;
        out << r;
    }
    return out;
}

// The literal reading, shared by both lists: records by number in a QMap,
// the shown list as a QStringList, and lessThan looking both records up.
struct LiteralList
{
    QMap<QString, STOrderData> all;
    QStringList shown;
    orderlist::SortField field = orderlist::SortField::CreatedTime;
    int order = 1;
    // No category or condition set, as in the models measured.
    std::function<bool(const STOrderData&)> hidden = [](const STOrderData&) { return false; };

    bool lessThan(const QString& a, const QString& b) const
    {
        auto ra = all.find(a);
        auto rb = all.find(b);
        if (ra == all.end() || rb == all.end())
            return false;
        return orderlist::lessThan(*ra, *rb, field, order);
    }
    void sort(bool stable)
    {
        auto less = [this](const QString& a, const QString& b) { return lessThan(a, b); };
        if (stable)
            std::stable_sort(shown.begin(), shown.end(), less);
        else
            std::sort(shown.begin(), shown.end(), less);
    }
    void updateOrders(const QList<STOrderData>& orders)
    {
        for (const STOrderData& o : orders) {
            all.insert(o.orderNo, o);
            const bool h = hidden(o);
            if (h && shown.contains(o.orderNo))
                shown.removeAll(o.orderNo);
            else if (!h && !shown.contains(o.orderNo))
                shown.append(o.orderNo);
        }
        sort(true);
    }
    void updateTrans(const QList<STOrderData>& fills)
    {
        for (const STOrderData& f : fills) {
            if (!all.contains(f.tradeNo)) {
                all.insert(f.tradeNo, f);
                shown.clear();
                for (auto it = all.cbegin(); it != all.cend(); ++it)
                    if (!hidden(it.value()))
                        shown.append(it.key());
            } else {
                all.insert(f.tradeNo, f);
                shown.removeIf([this](const QString& n) { return hidden(all.value(n)); });
            }
        }
        sort(false);
    }
};

template <class F>
double medianMs(int rounds, F&& run)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void report(const char* what, double ours, double baseline)
{
    std::printf("%-44s ours %10.3f ms  literal %10.3f ms  ratio %8.1f\n", what, ours, baseline, baseline / ours);
}

void answers(int n, bool fills)
{
    const QList<STOrderData> data = records(n, fills);
    const int rounds = n > 20000 ? 1 : 3;
    const double ours = medianMs(rounds, [&] {
        COmsOrderModle orders(headerTitles(18));
        CTransactionModle trans(headerTitles(9));
        fills ? trans.updateTrans(data) : orders.updateOrders(data);
    });
    const double literal = medianMs(rounds, [&] {
        LiteralList list;
        fills ? list.updateTrans(data) : list.updateOrders(data);
    });
    char what[64];
    std::snprintf(what, sizeof what, "%s answer of %dk", fills ? "fill" : "order", n / 1000);
    report(what, ours, literal);
}

void oneMoreFill()
{
    const QList<STOrderData> data = records(10000, true);
    const QList<STOrderData> extra = records(1, true, 7);
    CTransactionModle trans(headerTitles(9));
    trans.updateTrans(data);
    LiteralList list;
    list.updateTrans(data);
    int i = 0;
    const double ours = medianMs(9, [&] {
        STOrderData f = extra.first();
        f.tradeNo = QStringLiteral("X%1").arg(i++);
        trans.updateTrans({f});
    });
    i = 0;
    const double literal = medianMs(9, [&] {
        STOrderData f = extra.first();
        f.tradeNo = QStringLiteral("X%1").arg(i++);
        list.updateTrans({f});
    });
    report("one more fill into 10k", ours, literal);
}

void headerSort(int n, bool fills)
{
    const QList<STOrderData> data = records(n, fills);
    COmsOrderModle orders(headerTitles(18));
    CTransactionModle trans(headerTitles(9));
    fills ? trans.updateTrans(data) : orders.updateOrders(data);
    LiteralList list;
    fills ? list.updateTrans(data) : list.updateOrders(data);
    // Symbol, then price: a text and a number column.
    int flip = 0;
    const double ours = medianMs(4, [&] {
        const int column = (flip++ % 2) ? 1 : 5;
        fills ? trans.sort(column, Qt::AscendingOrder) : orders.sort(column, Qt::AscendingOrder);
    });
    flip = 0;
    const double literal = medianMs(4, [&] {
        list.field = (flip++ % 2) ? orderlist::SortField::Symbol
                                  : (fills ? orderlist::SortField::AvgPrice : orderlist::SortField::Price);
        list.order = 0;
        list.sort(!fills);
    });
    char what[64];
    std::snprintf(what, sizeof what, "%s header sort of %dk", fills ? "fill" : "order", n / 1000);
    report(what, ours, literal);
}

// One display row built for every data() call, as a model without the
// cache would.
class BuildPerCall : public QAbstractTableModel
{
public:
    explicit BuildPerCall(const QList<STOrderData>& rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 18; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ForegroundRole)
            return role == Qt::TextAlignmentRole ? QVariant(0x81) : QVariant();
        STOrderDisplayRow row;
        COrderMsgAnalysisManage::instance()->orderDataToGridRow(m_rows.at(index.row()), row,
                                                                QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (role == Qt::ForegroundRole)
            return index.column() == 3 ? QVariant(row.directionColor)
                                       : (index.column() == 6 ? QVariant(row.statusColor) : QVariant());
        switch (index.column()) {
        case 0: return row.orderNo;
        case 1: return row.symbol;
        case 4: return row.quantityText;
        case 5: return row.priceText;
        case 6: return row.statusText;
        case 11: return row.createdTimeText;
        default: return row.exchange;
        }
    }

private:
    QList<STOrderData> m_rows;
};

void repaint()
{
    const QList<STOrderData> data = records(10000, false);
    COmsOrderModle ours(headerTitles(18));
    ours.updateOrders(data);
    BuildPerCall baseline(data.mid(0, 40));
    QItemDelegate delegate;
    QImage image(18 * 80, 40 * 24, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](QAbstractItemModel& model) {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled;
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 18; ++c) {
                option.rect = QRect(c * 80, r * 24, 80, 24);
                delegate.paint(&painter, option, model.index(r, c));
            }
    };
    paint(ours);
    paint(baseline); // warm the glyph caches
    report("repaint 40 x 18 viewport", medianMs(9, [&] { paint(ours); }), medianMs(9, [&] { paint(baseline); }));
}

void answerToFirstPaint(int n)
{
    const QList<STOrderData> data = records(n, false);
    const int rounds = n > 20000 ? 1 : 3;
    const double ours = medianMs(rounds, [&] {
        CHisGridorderview grid;
        grid.resize(1250, 400);
        grid.show();
        grid.orderModel()->updateOrders(data);
        grid.orderTable()->viewport()->repaint();
    });
    const double literal = medianMs(rounds, [&] {
        LiteralList list;
        list.updateOrders(data);
        QList<STOrderData> shown;
        shown.reserve(list.shown.size());
        for (const QString& number : std::as_const(list.shown))
            shown << list.all.value(number);
        BuildPerCall model(shown);
        QTableView table;
        table.resize(1250, 200);
        table.setModel(&model);
        table.show();
        table.viewport()->repaint();
    });
    char what[64];
    std::snprintf(what, sizeof what, "history answer of %dk to first paint", n / 1000);
    report(what, ours, literal);
}

void exportOrders(int n)
{
    // No prompt boxes in a benchmark.
    QObject::disconnect(CPromptBox::instance(), nullptr, nullptr, nullptr);
    QTemporaryDir dir;
    CHisGridorderview grid;
    grid.orderModel()->updateOrders(records(n, false));
    const QString path = dir.filePath(QStringLiteral("ours.csv"));
    const double ours = medianMs(3, [&] { grid.exportOrder(path); });
    const QString literalPath = dir.filePath(QStringLiteral("literal.csv"));
    auto plain = [](QString text) {
        text.replace(QLatin1Char(','), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return text;
    };
    auto write = [&](QIODevice& file) {
        QTextStream out(&file);
        COmsOrderModle* model = grid.orderModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (c != 7)
                out << model->headerData(c, Qt::Horizontal).toString() << ',';
        out << '\n';
        for (const QString& number : model->getOrderList()) {
            const STOrderData o = model->getOrder(number);
            STOrderDisplayRow r;
            COrderMsgAnalysisManage::instance()->orderDataToGridRow(o, r, QStringLiteral("hh:mm:ss"));
            out << "C1\t," << o.account << "\t," << o.orderNo << "\t," << plain(r.symbol) << "\t,"
                << plain(o.symbolName) << ',' << plain(r.directionText) << ',' << plain(r.quantityText) << ','
                << plain(r.priceText) << ',' << plain(r.statusText) << ',' << plain(r.avgPriceText) << ','
                << plain(r.filledQtyText) << ',' << plain(r.exchange) << ',' << plain(r.createdTimeText) << "\t,"
                << plain(r.updatedTimeText) << "\t," << plain(r.durationText) << ',' << plain(r.expiryDate)
                << "\t," << plain(r.runner) << "\t," << plain(r.spare1) << ',' << plain(r.orderTypeText) << ','
                << plain(r.message) << ",\n";
        }
    };
    const double literal = medianMs(3, [&] {
        QFile file(literalPath);
        if (file.open(QIODevice::WriteOnly))
            write(file);
    });
    const double committed = medianMs(3, [&] {
        QSaveFile file(literalPath);
        if (file.open(QIODevice::WriteOnly)) {
            write(file);
            file.commit();
        }
    });
    char what[64];
    std::snprintf(what, sizeof what, "export of %dk orders", n / 1000);
    report(what, ours, literal);
    std::snprintf(what, sizeof what, "export of %dk orders, literal committed", n / 1000);
    report(what, ours, committed);
    std::printf("  the commit (sync and rename) costs the literal writer %.3f ms\n", committed - literal);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const bool quick = argc > 1 && qstrcmp(argv[1], "quick") == 0; // 10k only
    if (argc > 1 && qstrcmp(argv[1], "export") == 0) {  // the export's figures only
        exportOrders(50000);
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "history") == 0) {  // the history grid's figures only
        answerToFirstPaint(10000);
        answerToFirstPaint(50000);
        exportOrders(50000);
        return 0;
    }
    answers(10000, false);
    answers(10000, true);
    if (!quick) {
        answers(50000, false);
        answers(50000, true);
    }
    oneMoreFill();
    headerSort(10000, false);
    headerSort(10000, true);
    if (!quick) {
        headerSort(50000, false);
        headerSort(50000, true);
    }
    repaint();
    answerToFirstPaint(10000);
    if (!quick)
        answerToFirstPaint(50000);
    exportOrders(quick ? 10000 : 50000);
    return 0;
}
