// Painting all 20,000 cells of a 1,000 x 20 table into an image through the
// table's delegate (hover row set, theme lookups, grid edges) and through a
// plain QItemDelegate, in the same run. Reports microseconds per cell and
// the ratio QItemDelegate / ours (baseline over ours, as every benchmark
// prints it); the goal is a ratio above 0.5.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CommonTableView.h"

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 20;
constexpr int kRounds = 5;

double paintAll(QAbstractItemDelegate* delegate, QAbstractItemModel* model, QImage& image)
{
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.decorationSize = QSize(16, 16);
    option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Rows are painted over one another into one screen-high strip.
            option.rect = QRect(c * 80, (r % 40) * 25, 80, 25);
            delegate->paint(&painter, option, model->index(r, c));
        }
    }
    return double(timer.nsecsElapsed()) / 1000.0 / (kRows * kColumns);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int runTablePaintBench()
{

    QStandardItemModel model(kRows, kColumns);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QStandardItem(QString::number(r * 1.25 + c, 'f', 2));
            if (c % 5 == 1)
                item->setForeground(QColor(r % 2 ? "#E8453C" : "#25B36C"));
            model.setItem(r, c, item);
        }
    }
    CCommonTableView view;
    view.setModel(&model);
    view.setCellBorders(0, 0, 1, 1);
    CCommonTableItemDelegate* ours = view.tableDelegate();
    emit view.hoverIndexChanged(model.index(7, 0), -1, -1);
    QItemDelegate plain;

    QImage image(kColumns * 80, 40 * 25, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> oursUs, plainUs;
    paintAll(ours, &model, image);  // warm the glyph caches
    paintAll(&plain, &model, image);
    for (int round = 0; round < kRounds; ++round) {
        oursUs.push_back(paintAll(ours, &model, image));
        plainUs.push_back(paintAll(&plain, &model, image));
        std::printf("round %d: ours %.3f us/cell, QItemDelegate %.3f us/cell\n", round + 1, oursUs.back(),
                    plainUs.back());
    }
    const double o = median(oursUs);
    const double p = median(plainUs);
    std::printf("median: ours %.3f us/cell (%.1f ms per table), QItemDelegate %.3f us/cell (%.1f ms), "
                "ratio QItemDelegate / ours %.2f\n",
                o, o * kRows * kColumns / 1000.0, p, p * kRows * kColumns / 1000.0, p / o);
    return 0;
}
