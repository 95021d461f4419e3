// The themed item model and the drag model: row packing, drops and their
// refusals, theme re-colouring, header alignment.
#include "TableItemModels.h"

#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The smallest model that can be dragged: a fixed number of rows and three columns, where row 2,
// column 1 shows 21. It does not override rowKey, so its rows are packed under the base class's
// keys, the row numbers as text.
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

TEST(CommonDragTableModelTest, PacksRowKeysOnceInRowOrder)
{
    // Twelve rows give a row number with two digits. Sorted as text "10" would come before "2", so
    // the expected order proves that rows are sorted as numbers.
    Rows model(12);
    // The caller owns what mimeData returns. Each row is given with two cells and in the wrong
    // order, yet must be packed once.
    std::unique_ptr<QMimeData> data(
        model.mimeData({model.index(10, 0), model.index(2, 1), model.index(2, 2), model.index(10, 1)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data("keys"), QByteArray(R"(["2","10"])"));
    // Qt's own item format stays in the data beside the keys.
    EXPECT_FALSE(data->data("application/x-qabstractitemmodeldatalist").isEmpty());
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(model.flags(QModelIndex()) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model.supportedDropActions() & Qt::MoveAction);
}

// Rows named by a text of their own, which a re-sort moves to other rows.
class Named : public Rows
{
public:
    // The base is built first, so the size is read before the names are moved away.
    explicit Named(QStringList names)
        : Rows(int(names.size()))
        , m_names(std::move(names))
    {
    }
    // Swaps the names without any model signal. The row count was fixed by the constructor, so the
    // new list needs the same length.
    void resort(QStringList names) { m_names = std::move(names); }

protected:
    // A row without a name, or past the end of the list, gives an empty key, which marks it as one
    // that cannot be moved.
    QString rowKey(int row) const override { return m_names.value(row); }

private:
    QStringList m_names;
};

TEST(CommonDragTableModelTest, ADropCarriesWhatWasPickedUpThoughTheRowsMoved)
{
    Named model({"A", "B", "", "D", "E", "F"});
    QSignalSpy moves(&model, &CommonDragTableModel::moveRowSignal);
    // Picked up: D, E and a row without a key (it cannot move).
    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(4, 0), model.index(3, 0), model.index(2, 0)}));
    // An answer re-sorts the list while the drag is on.
    model.resort({"F", "E", "D", "C", "B", "A"});
    // Row and column -1 with a valid parent is how Qt reports a drop right on an item. By now D is
    // in row 2 and E in row 1, so keys looked up at drop time from the old rows 3 and 4 would name
    // C and B.
    EXPECT_TRUE(model.dropMimeData(drag.get(), Qt::MoveAction, -1, -1, model.index(4, 0)));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toStringList(), QStringList({"D", "E"}));
    // The target is the row as it stands at the drop, not a key.
    EXPECT_EQ(moves.at(0).at(1).toInt(), 4);
}

TEST(CommonDragTableModelTest, DropsOnARowOfTheSameViewOnly)
{
    Rows model(12);
    Rows other(12);
    QSignalSpy moves(&model, &CommonDragTableModel::moveRowSignal);

    std::unique_ptr<QMimeData> own(model.mimeData({model.index(3, 0), model.index(4, 0)}));
    EXPECT_TRUE(model.dropMimeData(own.get(), Qt::MoveAction, -1, -1, model.index(5, 0)));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toStringList(), QStringList({"3", "4"}));
    EXPECT_EQ(moves.at(0).at(1).toInt(), 5);

    // Another model of the same class packs keys that would fit this one too, so the refusal must
    // come from where the drag started.
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(1, 0)}));
    // Builds data by hand with a well-formed key list, but without anything else a model packs
    // with it.
    auto text = [](const QByteArray& keys, bool withKeys = true) {
        auto* d = new QMimeData;
        d->setText("dragged from elsewhere");
        if (withKeys)
            d->setData("keys", keys);
        return std::unique_ptr<QMimeData>(d);
    };
    const auto fromElsewhere = text(R"(["1","2"])");
    const auto noKeys = text("", false);

    // Keys this model packed but then tampered with.
    auto tampered = [&](const QByteArray& keys) {
        std::unique_ptr<QMimeData> d(model.mimeData({model.index(1, 0)}));
        d->setData("keys", keys);
        return d;
    };
    const auto empty = tampered("");
    const auto emptyList = tampered("[]");
    const auto repeated = tampered(R"(["2","2"])");
    const auto notText = tampered(R"(["2",3])");
    const auto emptyKey = tampered(R"(["2",""])");
    const auto notList = tampered(R"({"keys":["2"]})");
    const auto notJson = tampered("2,3");

    // The rows hold plain pointers to data owned by the variables above, which live until the test
    // ends. The accepted drag is used again with one thing changed, the action or the parent, so
    // that this one thing explains the refusal.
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
        {"no keys", noKeys.get(), Qt::MoveAction, model.index(5, 0)},
        {"empty data", empty.get(), Qt::MoveAction, model.index(5, 0)},
        {"empty list", emptyList.get(), Qt::MoveAction, model.index(5, 0)},
        {"repeated", repeated.get(), Qt::MoveAction, model.index(5, 0)},
        {"not a text", notText.get(), Qt::MoveAction, model.index(5, 0)},
        {"an empty key", emptyKey.get(), Qt::MoveAction, model.index(5, 0)},
        {"not a list", notList.get(), Qt::MoveAction, model.index(5, 0)},
        {"not JSON", notJson.get(), Qt::MoveAction, model.index(5, 0)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Clears the signal of the accepted drop, or of a case that failed, so each refusal is
        // counted from zero.
        moves.clear();
        EXPECT_FALSE(model.dropMimeData(c.data, c.action, -1, -1, c.parent));
        EXPECT_EQ(moves.count(), 0);
    }
}

TEST(CCommonTableItemModelTest, ThemeColoursAndHeaderAlignment)
{
    CCommonTableItemModel model;
    auto* own = new QStandardItem("own");
    // The third argument of setHeaderItem picks the alignment: 0 gives 129, Qt's left (1) plus
    // vertical centre (128), 1 gives 130, right (2) plus centre, and 2 keeps what the item brings
    // along, as here.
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
    // The cell brought no alignment of its own; it takes that of its column's header.
    EXPECT_EQ(int(model.item(0, 1)->textAlignment()), 130);
    auto* red = new QStandardItem("fall");
    // This item has its own colour and goes in through setItem, not setThemeItem, so no change of
    // theme may repaint it.
    red->setForeground(QColor(Qt::red));
    model.setItem(1, 0, red);

    model.onThemeChanged(BaseConfig::Themes_White);
    EXPECT_EQ(model.item(0, 0)->foreground().color(), QColor("#121C32"));
    EXPECT_EQ(model.item(1, 0)->foreground().color(), QColor(Qt::red));
    model.onThemeChanged(BaseConfig::Themes_Dark);
    // The second switch matters: a cell that the theme has painted once must still count as a
    // themed cell and follow again.
    EXPECT_EQ(model.item(0, 2)->foreground().color(), QColor("#FFFFFF"));
    EXPECT_EQ(model.item(1, 0)->foreground().color(), QColor(Qt::red));
}

} // namespace
