#pragma once
// Positions from the position data centre to the views on the GUI thread.
// Watched accounts are refreshed every 300 ms while any view watches.
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include "PositionDisplayRecords.h"

class CPositionDataCenter;
class QTimer;

class IPositionDataObserver
{
public:
    virtual ~IPositionDataObserver() = default;
    virtual void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) = 0;
    virtual void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) = 0;
};

class CUIPositionDataManage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 300;

    explicit CUIPositionDataManage(QObject* parent = nullptr);
    ~CUIPositionDataManage() override;

    // The process-wide data-centre manager's position centre when null.
    bool init(CPositionDataCenter* centre = nullptr);

    void subscribePosition(const QStringList& accounts, IPositionDataObserver* observer);
    void unsubscribePosition(IPositionDataObserver* observer);
    // The accounts an observer watches; empty when it watches none.
    QStringList subscribedAccounts(IPositionDataObserver* observer) const { return m_observers.value(observer); }
    bool isRefreshing() const;

public slots:
    void outUpdatePositionAllDataSlot(const QVariant& var);
    void outUpdatePositionDataSlot(const QVariant& var);
    void outRegularUpdatePositionInfoSlot();

private:
    // Ordered by pointer value; tests must not rely on that order.
    QMap<IPositionDataObserver*, QStringList> m_observers;
    CPositionDataCenter* m_positionDataCenter = nullptr;
    QTimer* m_timer = nullptr;
};
