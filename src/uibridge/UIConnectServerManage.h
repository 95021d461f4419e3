#pragma once
// Current connection states of the trade gateway, the customer centre and the
// quote server on the GUI thread, reported to the views that registered, and
// the route flag the login bridge reads to pick the back end of a
// login-related request.
#include <QList>
#include <QObject>

class CDuvDataCenter;
class MarketDataCenter;

class IConnectStatusObserver
{
public:
    virtual ~IConnectStatusObserver() = default;
    virtual void onConnectStatusDuv(bool connected) { (void)connected; }
    virtual void onUpdateQuoteServerStatus(bool ok) { (void)ok; }
    virtual void onConnectCustomerCenter(bool connected) { (void)connected; }

    // 1: report the gateway state at once when registering.
    int m_immediateReport = 0;
};

class CUIConnectServerManage : public QObject
{
    Q_OBJECT
public:
    // The centres whose states it follows; the data-centre manager's when
    // null (a null market centre there is skipped).
    struct Sources
    {
        CDuvDataCenter* duv = nullptr;
        MarketDataCenter* market = nullptr;
    };

    CUIConnectServerManage();
    ~CUIConnectServerManage() override;

    bool init();
    bool init(const Sources& sources);
    void addObserver(IConnectStatusObserver* observer);
    void removeObserver(IConnectStatusObserver* observer);

    // Read (and m_gatewayRoute set) by the login bridge.
    int m_gatewayRoute = 0;  // 1: login-related requests go to the gateway, for good
    bool m_duvConnected = false;
    bool m_quoteServerOk = false;
    bool m_ccsConnected = false;

private slots:
    void outConnectStatusDuvSlot(bool bOk);
    void outConnectCustomerCenterSlot(bool bOk);
    void outUpdateQuoteServerStatusSlot(bool bOk);

private:
    QList<IConnectStatusObserver*> m_observers;  // not owned
};
