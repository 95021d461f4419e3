#pragma once
// Holder of the customer-centre link: the one socket client and the request
// and receive sessions that share it (no thread of its own). The session
// manager creates it, starts it and reaches the sessions through the getters.

#include <QObject>

class CSocketClient;
class CCustomerCenterSession;
class CCustomerReceiveSession;

class CCustomerCenterThread : public QObject
{
    Q_OBJECT
public:
    explicit CCustomerCenterThread(QObject* parent = nullptr);
    ~CCustomerCenterThread() override;

    // Starts the request side only; the receive side starts on the first
    // successful connect (and again after any reconnect, when it is not
    // running).
    void startUp();
    // Stops the request side, then the receive side (each wait bounded), then
    // closes the socket. False when a thread did not end in time: then
    // nothing is closed, and the destructor leaves the link allocated.
    bool shutDown(int waitMs = 5000);

    CCustomerCenterSession* getSession() const { return pSession; }
    CCustomerReceiveSession* getReceiveSession() const { return pReceiveSession; }

private:
    CSocketClient* pSocketClient;
    CCustomerCenterSession* pSession;
    CCustomerReceiveSession* pReceiveSession;
};
