#pragma once
// Home of the client's orders and trades on its own thread "Order Data
// Center Thread". For now the frame: thread, registry slot, start and stop,
// the today's-query signals and the slots the manager and the grid hub
// connect; the order caches come with the order road.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>

class QThread;

class COrderDataCenter : public QObject
{
    Q_OBJECT
public:
    COrderDataCenter();
    ~COrderDataCenter() override;

    bool startUp();
    void shutDown();
    QThread* workerThread() const { return m_thread; }

    // Position results taken in so far (any thread).
    int positionResultCount() const { return m_positionResults.load(); }

signals:
    void inQueryOrderItemSignal(QStringList subAccountList, QStringList unsubAccountList);
    void inQueryTodayTransItemSignal(QStringList subAccountList, QStringList unsubAccountList);
    void UIGridOrderControlSignal(int controlType, QStringList orderList, bool isShowMessage);
    void initFinishedSignal();

public slots:
    void outUpdateAccountPositionDataSlot(QVariant varAccountPosition);
    void outUpdateAccountAllPositionDataSlot(QVariant varAccountPositionList);
    void outUpdateBodPositionSlot(QVariant val);
    void gridOrderControlSlot(int controlType, QStringList orderList, bool isShowMessage);
    void allGridOrderControlSlot(QString viewId, int orderControlType);

private slots:
    void init();

private:
    QThread* m_thread;
    std::atomic<int> m_positionResults{0};
};
