#include "UIDataManage.h"

#include "DataCenterManage.h"
#include "UIAccountDataManage.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "LoginDataManager.h"
#include "UiMarketDataManage.h"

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
}

bool CUIDataManage::start(CDataCenterManage* centres)
{
    if (!centres)
        centres = CDataCenterManage::instance();
    CUILoginManage::Links login;
    login.duv = centres->getDuvDataCenter();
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
    market.store = CLoginDataManager::instance();
    m_marketDataManage->init(market);
    return true;
}
