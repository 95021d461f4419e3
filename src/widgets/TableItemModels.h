#pragma once
// Two model bases behind the common table: a standard item model whose cell
// texts follow the theme, and a table model whose rows the user reorders by
// dragging them inside the same view.
#include <QAbstractTableModel>
#include <QMap>
#include <QPointer>
#include <QStandardItemModel>
#include <QStringList>
#include <QVariant>

#include "BaseConfig.h"

class QMimeData;

// Header of a table with fixed column titles: no row header, the column's
// alignment (130 where none is set) and a first sort that is descending.
QVariant fixedColumnHeaderData(const QStringList& headers, const QMap<int, int>& alignments, int section,
                               Qt::Orientation orientation, int role);

class CCommonTableItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit CCommonTableItemModel(QObject* parent = nullptr);

    // align 0: left, 1: right (both vertically centred); other values keep
    // the item's own alignment.
    void setHeaderItem(int column, QStandardItem* item, int align);
    // The column must have a header item.
    void setThemeItem(int row, int column, QStandardItem* item);

    static QColor themeTextColor(int theme);

public slots:
    void onThemeChanged(BaseConfig::ThemesType themesType);
};

class CommonDragTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CommonDragTableModel(QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The "keys" data as distinct non-empty keys; empty when it is anything
    // else.
    static QStringList parseKeys(const QByteArray& keys);

signals:
    // The dragged rows by their keys, in row order at the drag's start, and
    // the row dropped on.
    void moveRowSignal(QStringList keys, int to);

protected:
    // What names a row for as long as a drag lasts: rows move under a drag
    // when an answer re-sorts the list, keys do not. The row number by
    // default; empty when the row cannot be moved.
    virtual QString rowKey(int row) const;

private:
    // The data of the drag this model started last: a drop is taken only
    // from it, so text from other programs or rows of another table never
    // reorder this one.
    mutable QPointer<QMimeData> m_dragData;
};
