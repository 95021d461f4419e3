#pragma once
// What every order and fill list model shares: the header titles the
// owning view passes, per-column alignment, and the first-click-descending
// header rule.
#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>

class OrderListModelBase : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OrderListModelBase(const QStringList& headers, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grids align the number columns right (0x82); others are 0x81.
    void setColumnAlignment(int column, Qt::Alignment flags);
    // A plain replacement on a language change: the view repaints the
    // header itself, so no header-change notice is sent.
    void setHeaders(const QStringList& headers) { m_headers = headers; }
    const QStringList& headers() const { return m_headers; }

protected:
    QVariant alignment(int column) const;

private:
    QStringList m_headers;
    QMap<int, Qt::Alignment> m_alignments;
};
