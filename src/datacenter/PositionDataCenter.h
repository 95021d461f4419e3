#pragma once
// Account and beginning-of-day positions on its own thread "Position Data
// Center Thread". For now the frame: thread, registry slot, start and stop
// and the three result signals the manager connects to the order and market
// centres; the position tables come with the position road.
#include <QObject>
#include <QVariant>

class QThread;

class CPositionDataCenter : public QObject
{
    Q_OBJECT
public:
    CPositionDataCenter();
    ~CPositionDataCenter() override;

    bool startUp();
    void shutDown();
    QThread* workerThread() const { return m_thread; }

signals:
    void outUpdateAccountPositionDataSignal(QVariant varAccountPosition);
    void outUpdateAccountAllPositionDataSignal(QVariant varAccountPositionList);
    void outUpdateBodPositionSignal(QVariant val);
    // A close order of a position, forwarded by the order data centre.
    void inPosCloseOrderSignal(QVariant orderData);
    void initFinishedSignal();

private slots:
    void init();

private:
    QThread* m_thread;
};
