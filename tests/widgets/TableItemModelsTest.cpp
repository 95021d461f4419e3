// The themed item model and the drag model: row packing, drops and their
// refusals, theme re-colouring, header alignment.
#include "TableItemModels.h"

#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class Rows : public CommonDragTableModel
{
public:
    explicit Rows(int rows)
        : m_rows(rows)
    {
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_rows; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row() * 10 + index.column()) : QVariant();
    }

private:
    int m_rows;
};

TEST(CommonDragTableModelTest, PacksRowsOnceInNumericOrder)
{
    Rows model(12);
    std::unique_ptr<QMimeData> data(
        model.mimeData({model.index(10, 0), model.index(2, 1), model.index(2, 2), model.index(10, 1)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data("rows"), QByteArray("2,10"));
    EXPECT_FALSE(data->data("application/x-qabstractitemmodeldatalist").isEmpty());
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(model.flags(QModelIndex()) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model.supportedDropActions() & Qt::MoveAction);
}

TEST(CommonDragTableModelTest, DropsOnARowOfTheSameViewOnly)
{
    Rows model(12);
    Rows other(12);
    QSignalSpy moves(&model, &CommonDragTableModel::moveRowSignal);

    std::unique_ptr<QMimeData> own(model.mimeData({model.index(3, 0), model.index(4, 0)}));
    EXPECT_TRUE(model.dropMimeData(own.get(), Qt::MoveAction, -1, -1, model.index(5, 0)));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toString(), "3,4");
    EXPECT_EQ(moves.at(0).at(1).toInt(), 5);

    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(1, 0)}));
    auto text = [](const QByteArray& rows, bool withRows = true) {
        auto* d = new QMimeData;
        d->setText("dragged from elsewhere");
        if (withRows)
            d->setData("rows", rows);
        return std::unique_ptr<QMimeData>(d);
    };
    const auto fromElsewhere = text("1,2");
    const auto noRows = text("", false);

    // Rows this model packed but then tampered with.
    auto tampered = [&](const QByteArray& rows) {
        std::unique_ptr<QMimeData> d(model.mimeData({model.index(1, 0)}));
        d->setData("rows", rows);
        return d;
    };
    const auto empty = tampered("");
    const auto repeated = tampered("2,2");
    const auto notNumber = tampered("2,x");
    const auto outside = tampered("1,12");
    const auto negative = tampered("-1");

    const struct
    {
        const char* name;
        const QMimeData* data;
        Qt::DropAction action;
        QModelIndex parent;
    } refused[] = {
        {"no data", nullptr, Qt::MoveAction, model.index(5, 0)},
        {"copy", own.get(), Qt::CopyAction, model.index(5, 0)},
        {"below the last row", own.get(), Qt::MoveAction, QModelIndex()},
        {"another table", foreign.get(), Qt::MoveAction, model.index(5, 0)},
        {"another program", fromElsewhere.get(), Qt::MoveAction, model.index(5, 0)},
        {"no rows", noRows.get(), Qt::MoveAction, model.index(5, 0)},
        {"empty rows", empty.get(), Qt::MoveAction, model.index(5, 0)},
        {"repeated", repeated.get(), Qt::MoveAction, model.index(5, 0)},
        {"not a number", notNumber.get(), Qt::MoveAction, model.index(5, 0)},
        {"outside the model", outside.get(), Qt::MoveAction, model.index(5, 0)},
        {"negative", negative.get(), Qt::MoveAction, model.index(5, 0)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        moves.clear();
        EXPECT_FALSE(model.dropMimeData(c.data, c.action, -1, -1, c.parent));
        EXPECT_EQ(moves.count(), 0);
    }
}

TEST(CCommonTableItemModelTest, ThemeColoursAndHeaderAlignment)
{
    CCommonTableItemModel model;
    auto* own = new QStandardItem("own");
    own->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    model.setHeaderItem(0, new QStandardItem("left"), 0);
    model.setHeaderItem(1, new QStandardItem("right"), 1);
    model.setHeaderItem(2, own, 2);
    EXPECT_EQ(int(model.horizontalHeaderItem(0)->textAlignment()), 129);
    EXPECT_EQ(int(model.horizontalHeaderItem(1)->textAlignment()), 130);
    EXPECT_EQ(model.horizontalHeaderItem(2)->textAlignment(), Qt::AlignHCenter | Qt::AlignTop);

    model.onThemeChanged(BaseConfig::Themes_Dark);
    for (int c = 0; c < 3; ++c)
        model.setThemeItem(0, c, new QStandardItem(QStringLiteral("cell%1").arg(c)));
    EXPECT_EQ(int(model.item(0, 1)->textAlignment()), 130);
    auto* red = new QStandardItem("fall");
    red->setForeground(QColor(Qt::red));
    model.setItem(1, 0, red);

    model.onThemeChanged(BaseConfig::Themes_White);
    EXPECT_EQ(model.item(0, 0)->foreground().color(), QColor("#121C32"));
    EXPECT_EQ(model.item(1, 0)->foreground().color(), QColor(Qt::red));
    model.onThemeChanged(BaseConfig::Themes_Dark);
    EXPECT_EQ(model.item(0, 2)->foreground().color(), QColor("#FFFFFF"));
    EXPECT_EQ(model.item(1, 0)->foreground().color(), QColor(Qt::red));
}

} // namespace
