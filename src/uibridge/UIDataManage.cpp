#include "UIDataManage.h"

#include "DataCenterManage.h"
#include "UIAccountDataManage.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"
#include "LoginDataManager.h"
#include "UiMarketDataManage.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionDataCenter.h"
#include "TVCommunicate.h"
#include "UIOrderDataManage.h"
#include "UIPositionDataManage.h"

CUIDataManage* CUIDataManage::instance()
{
    // Never destroyed: views may reach it until the process ends.
    static CUIDataManage* registry = new CUIDataManage();
    return registry;
}

CUIDataManage::CUIDataManage()
    : m_loginManage(new CUILoginManage())
    , m_accountDataManage(nullptr)
    , m_connectServerManage(new CUIConnectServerManage())
{
    m_accountDataManage = new CUIAccountDataManage();
    m_marketDataManage = new UiMarketDataManage();
    m_orderDataManage = new CUIOrderDataManage();
    m_positionDataManage = new CUIPositionDataManage();
}

CUIDataManage::~CUIDataManage()
{
    delete m_loginManage;
    m_loginManage = nullptr;
    delete m_connectServerManage;
    m_connectServerManage = nullptr;
    delete m_accountDataManage;
    m_accountDataManage = nullptr;
    delete m_marketDataManage;
    m_marketDataManage = nullptr;
    // The order gate must not keep a manager that is gone.
    if (COrderMsgAnalysisManage::instance()->orderDataManage() == m_orderDataManage)
        COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
    delete m_orderDataManage;
    m_orderDataManage = nullptr;
    delete m_positionDataManage;
    m_positionDataManage = nullptr;
}

bool CUIDataManage::start(CDataCenterManage* centres, CLoginDataManager* store, UiMsgNotifyManage* notify)
{
    if (!centres)
        centres = CDataCenterManage::instance();
    CUILoginManage::Links login;
    login.duv = centres->getDuvDataCenter();
    login.store = store;
    login.notify = notify;
    m_loginManage->init(login);
    CUIConnectServerManage::Sources sources;
    sources.duv = centres->getDuvDataCenter();
    sources.market = centres->getMarketDataCenter();
    m_connectServerManage->init(sources);
    m_loginManage->m_connectServerManage = m_connectServerManage;
    m_accountDataManage->init(centres->getAccountDataCenter());
    // The market answers, the level-quote and trade-data answers and the
    // language; the degraded-quotation notice takes the process-wide
    // notification manager when it comes.
    UiMarketDataManage::Sources market;
    market.market = centres->getMarketDataCenter();
    market.store = store ? store : CLoginDataManager::instance();
    m_marketDataManage->init(market);
    m_orderDataManage->init(centres->getOrderDataCenter());
    COrderMsgAnalysisManage::instance()->setOrderDataManage(m_orderDataManage);
    m_positionDataManage->init(centres->getPositionDataCenter());
    // The chart page (a lower library) asks the one permission rule here.
    TVCommunicate::setOrderOperability(&COrderMsgAnalysisManage::withOperabilityFlags);
    // The store may tip from any thread: the box opens on this one.
    connect(store ? store : CLoginDataManager::instance(), &CLoginDataManager::notificationTipSignal, this,
            [notify](int type, QString text) {
                (notify ? notify : UiMsgNotifyManage::instance())->notify(type, text, QVariant());
            });
    return true;
}
