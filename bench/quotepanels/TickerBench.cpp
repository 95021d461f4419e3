// The ticker under a fast market: a panel ticker of 20 rows and the
// trade-quote table's 2 x 10 rows, every update shifting all rows.
//   ours     CTickerDataModel (one ranged change notice per page) and
//            CArrowCellDelegate (the arrow from a cached pixmap);
//   literal  one change notice per cell with its four roles, and an arrow
//            drawn as a push button whose style sheet is set and re-polished
//            in every paint.
// Reports updates per second back to back (events and paint included), the
// GUI-thread milliseconds per second at 50 and 200 updates a second, and
// whether the grabs of both are pixel-equal.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include <cstdio>
#include <functional>
#include <memory>

#include "ArrowCellDelegate.h"
#include "LoginDataManager.h"
#include "TickerDataModel.h"
#include "UiData.h"
#include "ValueFormat.h"

namespace {

using Rows = QMap<int, Quotation::TradeTickerItem>;

// Per-cell notices over the same rows and texts as ours.
class LiteralTickerModel : public QAbstractTableModel
{
public:
    explicit LiteralTickerModel(int columns)
    {
        m_inner.setColumnCount(columns);
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_inner.rowCount(); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return m_inner.columnCount(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An index belongs to the model that created it, so m_inner gets one of its own for the
        // same row and column.
        return m_inner.data(m_inner.index(index.row(), index.column()), role);
    }
    void setRowCount(int n)
    {
        // rowCount() reads straight through to m_inner, so the inner count may change only between
        // the begin and end of the reset; otherwise an attached view would see a new count without
        // notice.
        beginResetModel();
        m_inner.setRowCount(n);
        endResetModel();
    }
    void setPage(const Rows& rows, bool left)
    {
        // The rows are stored before any notice goes out, so whoever reads data() in response gets
        // the new values. m_inner's own signals are connected to nothing here; the view hears only
        // the notices emitted below.
        if (left)
            m_inner.setLeftRows(rows);
        else
            m_inner.setRightRows(rows);
        // The left page owns columns 0 to 3 and the right page 4 to 7. With 20 rows on one page,
        // an update emits 20 x 4 = 80 notices; with two pages of 10 rows it is 2 x 10 x 4 = 80 as
        // well.
        const int first = left ? 0 : 4;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            for (int c = first; c < columnCount() && c < first + 4; ++c) {
                const QModelIndex cell = index(it.key(), c);
                emit dataChanged(cell, cell,
                                 {Qt::DisplayRole, Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::BackgroundRole});
            }
        }
    }

private:
    CTickerDataModel m_inner;
};

// Arrows through a style sheet set in every paint.
class LiteralArrowDelegate : public QStyledItemDelegate
{
public:
    explicit LiteralArrowDelegate(int mode)
        : m_inner(nullptr, mode)
    {
        m_button.setFixedWidth(10);
    }
    // The trade rows and the visible row count are set through this reference; paint() reads the
    // rows back from the same delegate, so they have to be set here before a paint can show them.
    CArrowCellDelegate& inner() { return m_inner; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int r = index.row();
        const auto rows = m_inner.tickerRows();
        // A row without a trade counts as side 0.
        const int side = rows.contains(r) ? rows.value(r).tradeSide : 0;
        const QString icon = CArrowCellDelegate::iconPath(side, CLoginDataManager::instance()->getViewParam(11));
        // With no icon for the side there is no button to draw, and the cell is painted by the
        // same delegate as in our way.
        if (icon.isEmpty()) {
            m_inner.paint(painter, option, index);
            return;
        }
        const QString text = UiData::instance()->getThemesType() == 3 ? QStringLiteral("#121C32") : QStringLiteral("#FFFFFF");
        m_button.setStyleSheet(
            QStringLiteral("color:%1;background-color:%2;background-image:url(%3);border:0;background-position:center;"
                           "background-repeat:no-repeat;")
                .arg(colorToHexArgb(QColor(text)), colorToHexArgb(m_inner.arrowBackground(r)), icon));
        m_button.setIconSize(QSize(10, 15));
        // Repeated for each arrow cell in each paint, even when the sheet text is the same as
        // before; this is the cost that the cached pixmap is measured against.
        m_button.style()->unpolish(&m_button);
        m_button.style()->polish(&m_button);
        // The option carries only the rectangle, with no text, icon or state; the look comes from
        // the style sheet of m_button, which is passed as the widget.
        QStyleOptionButton button;
        button.rect = option.rect;
        m_button.style()->drawControl(QStyle::CE_PushButton, &button, painter, &m_button);
    }

private:
    CArrowCellDelegate m_inner;
    // Mutable because paint() is const in the base class but restyles the button on each call.
    mutable QPushButton m_button;
};

// The number alone decides the trade, so both ways can be fed identical rows. Trade 5000, for
// example, has time 10:23:20, price 24008, volume 3, side 1 and upDown 3.
Quotation::TradeTickerItem trade(int n)
{
    Quotation::TradeTickerItem t;
    t.symbol = QStringLiteral("HSIZ6");
    t.time = QStringLiteral("10:%1:%2").arg((n / 60) % 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'));
    t.price = QString::number(24000 + n % 13);
    t.volume = QString::number(1 + n % 17);
    t.tradeSide = n % 7 == 0 ? 0 : 1 + n % 2;
    t.upDown = 1 + n % 3;
    t.priceColor = UiData::instance()->getUpDownColor(t.upDown);
    t.sideColor = UiData::instance()->getUpDownColor(t.tradeSide);
    t.background1 = t.background2 = t.background3 = t.background4 = UiData::instance()->getThemeColor(0);
    return t;
}

// The rows after trade `newest`: n rows per page, newest at the bottom of
// the left page, both pages filling upwards.
void pages(int newest, int n, bool twoPages, Rows& left, Rows& right)
{
    left.clear();
    right.clear();
    for (int i = 0; i < (twoPages ? 2 * n : n); ++i) {
        Quotation::TradeTickerItem t = trade(newest - i);
        // Only the newest trade gets a different fourth background, so the highlight moves on with
        // every update.
        if (i == 0)
            t.background4 = UiData::instance()->getThemeColor(t.tradeSide == 1 ? 2 : 1);
        // With n = 10 and two pages, trade i = 0 lands in left row 9, i = 9 in left row 0, i = 10
        // in right row 9 and i = 19 in right row 0.
        if (i < n)
            left.insert(n - 1 - i, t);
        else
            right.insert(2 * n - 1 - i, t);
    }
}

// The view takes ownership of neither the model nor the delegates, so the caller must keep them
// alive longer than the returned view.
std::unique_ptr<QTableView> makeView(QAbstractItemModel* model, QAbstractItemDelegate* left,
                                     QAbstractItemDelegate* right, int rows, int columns)
{
    auto view = std::make_unique<QTableView>();
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->verticalHeader()->setDefaultSectionSize(25);
    // One page of columns adds up to 70 + 60 + 60 + 15 = 205 px, which fits the 4 x 52 + 4 = 212
    // px given to the view below.
    for (int c = 0; c < columns; ++c)
        view->setColumnWidth(c, c % 4 == 3 ? 15 : (c % 4 == 0 ? 70 : 60));
    view->setItemDelegateForColumn(3, left);
    if (right)
        view->setItemDelegateForColumn(7, right);
    view->resize(columns * 52 + 4, rows * 25 + 4);
    return view;
}

struct Result
{
    double perSecond;
    double msPerUpdate;
};

Result run(QTableView* view, const std::function<void(int)>& update, int updates)
{
    view->show();
    // Warm-up outside the timer: showing the view, the first layout and the first paints are not
    // counted.
    for (int i = 0; i < 20; ++i) {
        update(i);
        QApplication::processEvents();
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < updates; ++i) {
        // Starting at 100 keeps the trade numbers positive: the oldest trade in the first timed
        // round is 100 - 19 = 81.
        update(100 + i);
        // repaint() paints the whole viewport at once, so both ways pay for a full paint per
        // update, however many cells their notices marked.
        view->viewport()->repaint();
        QApplication::processEvents();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // updates is a divisor and must not be zero; main() passes at least 50.
    return {updates * 1000.0 / ms, ms / updates};
}

} // namespace

int runTickerBench(int updates)
{
    std::printf("%-22s %-8s %12s %12s %14s %14s %s\n", "table", "way", "updates/s", "ms/update", "ms/s at 50/s",
                "ms/s at 200/s", "grab");
    struct Scenario
    {
        const char* name;
        int rows;
        bool twoPages;
    };
    for (const Scenario& s : {Scenario{"panel ticker 20 rows", 20, false}, Scenario{"trade quote 2 x 10", 10, true}}) {
        const int columns = s.twoPages ? 8 : 4;
        // Scratch pages shared by both update lambdas; pages() clears and refills them on each
        // call.
        Rows left, right;

        CTickerDataModel ours;
        ours.setColumnCount(columns);
        ours.setRowCount(s.rows);
        CArrowCellDelegate oursLeft(nullptr, 1);
        CArrowCellDelegate oursRight(nullptr, 0);
        oursLeft.setVisibleRows(s.rows);
        oursRight.setVisibleRows(s.rows);
        auto oursView = makeView(&ours, &oursLeft, s.twoPages ? &oursRight : nullptr, s.rows, columns);
        // The model supplies the texts and the delegate the arrows, so both need the same page.
        // The model's notice only schedules a paint, which leaves time to hand the delegate its
        // rows afterwards.
        auto updateOurs = [&](int newest) {
            pages(newest, s.rows, s.twoPages, left, right);
            ours.setLeftRows(left);
            oursLeft.setTickerRows(left);
            if (s.twoPages) {
                ours.setRightRows(right);
                oursRight.setTickerRows(right);
            }
        };

        LiteralTickerModel literal(columns);
        literal.setRowCount(s.rows);
        // Same modes as oursLeft and oursRight, so that the two tables can be compared pixel by
        // pixel.
        LiteralArrowDelegate literalLeft(1);
        LiteralArrowDelegate literalRight(0);
        literalLeft.inner().setVisibleRows(s.rows);
        literalRight.inner().setVisibleRows(s.rows);
        auto literalView = makeView(&literal, &literalLeft, s.twoPages ? &literalRight : nullptr, s.rows, columns);
        auto updateLiteral = [&](int newest) {
            pages(newest, s.rows, s.twoPages, left, right);
            literal.setPage(left, true);
            literalLeft.inner().setTickerRows(left);
            if (s.twoPages) {
                literal.setPage(right, false);
                literalRight.inner().setTickerRows(right);
            }
        };

        const Result a = run(oursView.get(), updateOurs, updates);
        const Result b = run(literalView.get(), updateLiteral, updates);
        // Both tables are brought to the same newest trade before the grabs, so a difference comes
        // from the drawing and not from the data.
        updateOurs(5000);
        updateLiteral(5000);
        const QImage oursImage = oursView->grab().toImage();
        const QImage literalImage = literalView->grab().toImage();
        const bool equal = oursImage == literalImage;
        if (!equal && qEnvironmentVariableIsSet("BENCH_DUMP")) {
            oursImage.save(QStringLiteral("/tmp/bench_ours_%1.png").arg(columns));
            literalImage.save(QStringLiteral("/tmp/bench_literal_%1.png").arg(columns));
        }
        // The cost per second is capped at 1000 ms, all that one thread has: 8 ms per update shows
        // 400 at 50 updates a second, and 1000 instead of 1600 at 200.
        for (const auto& r : {std::make_pair("ours", a), std::make_pair("literal", b)})
            std::printf("%-22s %-8s %12.0f %12.3f %14.1f %14.1f %s\n", s.name, r.first, r.second.perSecond,
                        r.second.msPerUpdate, std::min(1000.0, r.second.msPerUpdate * 50),
                        std::min(1000.0, r.second.msPerUpdate * 200), equal ? "pixel-equal" : "DIFFERENT");
        std::fflush(stdout);
    }
    // A pixel difference is only printed; it does not change the return code.
    return 0;
}
