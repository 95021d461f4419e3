/*
 * Builds the five centres and the connections among them before starting a thread, and later stops
 * and deletes them. Position results fan out by signal to the order and market centres; the
 * account centre instead holds the order centre in its links and emits that object's query signals
 * directly. The constructor resolves sessions, store and local data first, because the centres'
 * links are derived from them.
 */
#include "DataCenterManage.h"

#include "AccountDataCenter.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "DuvDataCenter.h"
#include "DuvSession.h"
#include "KlineFileDownloadServer.h"
#include "LocalDataManage.h"
#include "LoginDataManager.h"
#include "MarketDataCenter.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"
#include "QuotListDataModel.h"
#include "ProducMasterSession.h"
#include "SessionManagement.h"

CDataCenterManage* CDataCenterManage::instance()
{
    // The constructor must not lead back to instance(): the static is still being initialised
    // then, and re-entry is undefined.
    static CDataCenterManage* manager = new CDataCenterManage;
    return manager;
}

CDataCenterManage::CDataCenterManage()
    : CDataCenterManage(Links())
{
}

CDataCenterManage::CDataCenterManage(const Links& given)
{
    CSessionManagement* sessions = given.sessions ? given.sessions : CSessionManagement::getInstance();
    CLoginDataManager* store = given.store ? given.store : CLoginDataManager::instance();
    LocalDataManage* localData = given.localData ? given.localData : LocalDataManage::instance();
    // Null when there is no customer-centre thread; the trade-gateway centre tests for that before
    // connecting.
    CCustomerCenterSession* ccs =
        sessions->getCustomerCenterThread() ? sessions->getCustomerCenterThread()->getSession() : nullptr;
    CKlineFileDownloadServer* kline = sessions->getKlineFileDownloadServer();

    // Seams of the lower libraries, before any session runs.
    store->registerSeams(ccs);
    store->setKlineFileDownloadServer(kline);

    m_duv = new CDuvDataCenter;
    m_duv->setLinks({sessions->getDuvSession(), ccs, store});
    m_account = new CAccountDataCenter;
    MarketDataCenter::Links market;
    market.feed = sessions->getMarketDataThread();
    market.ticks = sessions->getTickDataSession();
    market.productMaster = sessions->getProducMasterSession();
    market.localData = localData;
    m_market = new MarketDataCenter(market);
    // A quote-source change replaces the feed: the centre reaches the one in
    // use through the manager, which holds it for the call.
    m_market->setFeedAccess(
        [sessions](const MarketDataCenter::FeedCall& call) { sessions->withMarketDataThread(call); });
    m_order = new COrderDataCenter;
    m_position = new CPositionDataCenter;
    // Needs m_order to exist: with a null link the account centre would look up the process-wide
    // manager's order centre instead of this one.
    m_account->setLinks({sessions->getDuvSession(), m_order});

    if (CProducMasterSession* pms = sessions->getProducMasterSession())
        connect(pms, &CProducMasterSession::outConnectStatusSignal, m_market, &MarketDataCenter::outQueryProducMasterSlot);
    connect(m_position, &CPositionDataCenter::outUpdateAccountPositionDataSignal, m_market,
            &MarketDataCenter::outUpdateAccountPositionDataSlot);
    connect(m_position, &CPositionDataCenter::outUpdateAccountAllPositionDataSignal, m_market,
            &MarketDataCenter::outUpdateAccountAllPositionDataSlot);
    connect(m_position, &CPositionDataCenter::outUpdateAccountPositionDataSignal, m_order,
            &COrderDataCenter::outUpdateAccountPositionDataSlot);
    connect(m_position, &CPositionDataCenter::outUpdateAccountAllPositionDataSignal, m_order,
            &COrderDataCenter::outUpdateAccountAllPositionDataSlot);
    connect(m_position, &CPositionDataCenter::outUpdateBodPositionSignal, m_order,
            &COrderDataCenter::outUpdateBodPositionSlot);

    // What the market library leaves to the layer that creates its centre.
    connect(store, &CLoginDataManager::updateLanguageSignal, m_market, &MarketDataCenter::outUpdateLanguageSlot);
    // The quote-list model is made on the market centre's thread when it
    // starts: the section changes reach it there, once it exists.
    MarketDataCenter* centre = m_market;
    // m_market as context runs the lambda on the thread that centre lives in and ends the
    // connection with it. A change that arrives before the model exists is dropped.
    connect(store, &CLoginDataManager::updataViewParamSignal, m_market, [centre](int type) {
        if (QuotListDataModel* model = centre->quotListDataModel())
            model->onUpdataViewParamSlot(type);
    });
    connect(sessions, &CSessionManagement::quoteChangeSignal, m_market, &MarketDataCenter::onQuoteChangeSlot);
    connect(sessions, &CSessionManagement::quoteChangeFinishedSignal, m_market,
            &MarketDataCenter::onQuoteChangeFinishedSlot);
    if (kline)
        connect(m_market, &MarketDataCenter::outMainContractSymbolSignal, kline,
                &CKlineFileDownloadServer::inUpdateSymbolListSignal);
}

CDataCenterManage::~CDataCenterManage()
{
    // The account centre goes before the order centre, as its thread emits signals on that object.
    // The market centre is stopped explicitly further down, while the trade-gateway and account
    // centres stop in their own destructors.
    delete m_duv;
    delete m_account;
    delete m_order;
    delete m_position;
    if (m_market) {
        m_market->shutDown();
        delete m_market;
    }
}

// The result says nothing about the first four centres, and the trade-gateway and account centres
// may still be making their connections when this returns.
bool CDataCenterManage::startUp()
{
    m_duv->startUp();
    m_account->startUp();
    m_order->startUp();
    m_position->startUp();
    return m_market->startUp();
}
