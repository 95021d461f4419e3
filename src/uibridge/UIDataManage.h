#pragma once
// Registry of the UI data managers that live on the GUI thread. Views reach
// every manager through it; the start sequence creates it and calls start
// once the sessions and data centres run, which wires each manager to its
// data centre.
#include <QObject>

class CDataCenterManage;
class CLoginDataManager;
class UiMsgNotifyManage;
class CUIAccountDataManage;
class CUIConnectServerManage;
class CUILoginManage;
class CUIOrderDataManage;
class CUIPositionDataManage;
class UiMarketDataManage;

class CUIDataManage : public QObject
{
    Q_OBJECT
public:
    // Created with its managers on the first call (GUI thread only, no lock).
    static CUIDataManage* instance();

    CUIDataManage();
    // Deletes the managers: login, connection states, accounts, market data,
    // orders, positions.
    ~CUIDataManage() override;

    CUILoginManage* getUILoginManage() const { return m_loginManage; }
    CUIAccountDataManage* getUIAccountDataManage() const { return m_accountDataManage; }
    CUIConnectServerManage* getUIConnectServerManage() const { return m_connectServerManage; }
    UiMarketDataManage* getUiMarketDataManage() const { return m_marketDataManage; }
    CUIOrderDataManage* getUIOrderDataManage() const { return m_orderDataManage; }
    CUIPositionDataManage* getUIPositionDataManage() const { return m_positionDataManage; }

    // Wires every manager to its centre of `centres`, hands the
    // connection-state manager to the login manager and routes the store's
    // tips (the watch-group limit) to the notification manager. Null
    // arguments take the process-wide objects. Always true.
    bool start(CDataCenterManage* centres = nullptr, CLoginDataManager* store = nullptr,
               UiMsgNotifyManage* notify = nullptr);

private:
    CUILoginManage* m_loginManage = nullptr;
    CUIAccountDataManage* m_accountDataManage = nullptr;
    CUIConnectServerManage* m_connectServerManage = nullptr;
    UiMarketDataManage* m_marketDataManage = nullptr;
    CUIOrderDataManage* m_orderDataManage = nullptr;
    CUIPositionDataManage* m_positionDataManage = nullptr;
};
