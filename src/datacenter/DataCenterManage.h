#pragma once
// Owner of the five data centres: creates them in a fixed order, connects
// the position centre's results to the order and market centres and the
// product-master status to the market centre, and starts their threads in a
// fixed order. It is also the layer that creates the market data centre, so
// it hands in what the market library cannot reach (feed worker, tick
// facade, product-master session) and wires it to the session manager, the
// login-data store and the k-line download server.
//
// The login-data store registers itself with the lower libraries' seams here,
// at construction: before the session manager starts the sessions.
#include <QObject>

class CAccountDataCenter;
class CDuvDataCenter;
class CLoginDataManager;
class COrderDataCenter;
class CPositionDataCenter;
class CSessionManagement;
class LocalDataManage;
class MarketDataCenter;

class CDataCenterManage : public QObject
{
    Q_OBJECT
public:
    struct Links
    {
        CSessionManagement* sessions = nullptr;  // the process-wide one when null
        CLoginDataManager* store = nullptr;      // the process-wide one when null
        LocalDataManage* localData = nullptr;    // the process-wide one when null
    };

    // Created on first use (GUI thread, start-up), never destroyed.
    static CDataCenterManage* instance();

    CDataCenterManage();
    explicit CDataCenterManage(const Links& links);
    // Stops every centre (each waits for its thread).
    ~CDataCenterManage() override;

    CDuvDataCenter* getDuvDataCenter() const { return m_duv; }
    CAccountDataCenter* getAccountDataCenter() const { return m_account; }
    CPositionDataCenter* getPositionDataCenter() const { return m_position; }
    MarketDataCenter* getMarketDataCenter() const { return m_market; }
    COrderDataCenter* getOrderDataCenter() const { return m_order; }

    // Starts the trade-gateway, account, order, position and market centres,
    // in that order; the market centre's result (true).
    bool startUp();

private:
    CDuvDataCenter* m_duv = nullptr;
    CAccountDataCenter* m_account = nullptr;
    CPositionDataCenter* m_position = nullptr;
    MarketDataCenter* m_market = nullptr;
    COrderDataCenter* m_order = nullptr;
};
