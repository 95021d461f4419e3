#pragma once
// Hub of the thirteen signals between the order UI manager and the paged
// order and trade grids; neither side holds a pointer to the other.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class COrderDataModelControl : public QObject
{
    Q_OBJECT
public:
    // Created on first use (GUI thread), never destroyed.
    static COrderDataModelControl* instance();

signals:
    void queryOmsOrderDataSignal(QString viewId, int fristRow, int lastRow);
    void outQueryOrderDataSignal(QString viewId, QVariant varOrder);
    void updateOrderTotalRowSignal(QString viewId, int totalRow);
    void updateOrderFilteringSignal(QString viewId, QVariant varfilteringList);
    void updateOmsOrderSortSignal(QString viewId, int column, int sort);
    void deleteOrderDataSignal(QString viewId);
    void queryTransDataSignal(QString viewId, int fristRow, int lastRow);
    void outQueryTransDataSignal(QString viewId, QVariant varOrder);
    void updateTransTotalRowSignal(QString viewId, int totalRow);
    void updateTransSortSignal(QString viewId, int column, int sort);
    void deleteTransDataSignal(QString viewId);
    void gridOrderControlSignal(int controlType, QStringList orderList, bool isShowMessage);
    void allGridOrderControlSignal(QString viewId, int orderControlType);

private:
    COrderDataModelControl() = default;
};
