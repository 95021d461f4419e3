/*
 * Fills the shared stores with a small fixed market, so that widget tests can search it and
 * compare exact rows. SetUp fills the security store, saves the recent symbols and both language
 * settings before changing them, and then connects a search module to the search channel. TearDown
 * drops the module first and puts the saved values back, while the security store is left empty.
 * Fixtures built on this one must run its SetUp before their own steps.
 */
#pragma once
// Securities in the process-wide security store, the real symbol search
// module answering on its bus channel, and the user's recent symbols; all
// put back when the fixture goes.
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "BaseConfig.h"
#include "DataModelControl.h"
#include "FuzzyMatchingModule.h"
#include "LoginDataManager.h"
#include "SecurityBaseInfoManage.h"
#include "TestSupport.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

namespace ordertest {

// The names are made from the symbol, so a test can tell from the ending which language was used:
// 00700 gives "00700 Ltd", "00700 繁" and "00700 简".
inline market_quote::SecurityInfo security(const QString& symbol, const QString& exchange, int type)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = exchange;
    info.prod_type = type;
    info.eng_name = symbol + QStringLiteral(" Ltd");
    info.short_name = symbol;
    info.chi_name = symbol + QStringLiteral(" 繁");
    info.gb_name = symbol + QStringLiteral(" 简");
    return info;
}

// Three rows as the search answers them.
inline QList<market_quote::FuzzySearchResults> recentRows()
{
    return {{QStringLiteral("00700"), QStringLiteral("SEHK"), QStringLiteral("00700 Ltd")},
            {QStringLiteral("HSIZ4"), QStringLiteral("HKFE"), QStringLiteral("HSIZ4 Ltd")},
            {QStringLiteral("00005"), QStringLiteral("SEHK"), QStringLiteral("00005 Ltd")}};
}

class SymbolStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
        store->clear();
        // Tests count on this exact set: seven HSI contracts are one more than the result list
        // shows, A.B holds a pattern character, and MCHF5 is left out on purpose of an incomplete
        // contract list.
        const char* const hkfe[] = {"HSIZ4", "HSIF5", "HSIG5", "HSIH5", "HSIM5", "HSIU5", "HSIZ5", "HHIZ4", "HHIF5",
                                    "MHIZ4", "MHIF5", "MCHZ4"};
        for (const char* s : hkfe)
            store->updateSecurityInfo(security(QLatin1String(s), QStringLiteral("HKFE"), 2));
        for (const char* s : {"00700", "00005", "00001", "A.B"})
            store->updateSecurityInfo(security(QLatin1String(s), QStringLiteral("SEHK"), 1));
        alias(QStringLiteral("HSImain"), QStringLiteral("HSIZ4"));
        alias(QStringLiteral("HHImain"), QStringLiteral("HHIZ4"));
        alias(QStringLiteral("MHImain"), QStringLiteral("MHIZ4"));
        alias(QStringLiteral("MCHmain"), QStringLiteral("MCHZ4"));
        m_history = CLoginDataManager::instance()->getSymbolHistory();
        m_language = CLoginDataManager::instance()->getViewParam(3);
        CLoginDataManager::instance()->setViewParam(3, 2); // English names
        m_providerLanguage = market()->getLanguage();
        // The provider keeps a language of its own beside view parameter 3, so both are set to 2
        // and both are saved.
        market()->updateLanguageSlot(2);
        // The search module reads the language as the running program does.
        BaseConfig::instance()->setViewParamProvider(
            [](int id) { return CLoginDataManager::instance()->getViewParam(id); });
        m_search = std::make_unique<CFuzzyMatchingModule>();
        QObject::connect(CDataModelControl::getChannel(CDataModelControl::channelMap(), FuzzyMatchChannel),
                         &CInnerMessage::inIMsgSignal, m_search.get(), &CInnerMessage::onIMsgSlot);
        // Comes last, when the securities, the language and the connection are in place, so the
        // module reads the finished store.
        m_search->refreshSymbolList();
    }

    void TearDown() override
    {
        // The module goes before the stores change, so it cannot answer on the channel or read
        // them while they are put back. Its connection ends with it.
        m_search.reset();
        market()->updateLanguageSlot(m_providerLanguage);
        BaseConfig::instance()->setViewParamProvider({});
        SecurityBaseInfoManage::instance()->clear();
        CLoginDataManager::instance()->addSymbolHistory(m_history.join(QLatin1Char(',')), true);
        CLoginDataManager::instance()->setViewParam(3, m_language);
    }

    static UiMarketDataManage* market() { return CUIDataManage::instance()->getUiMarketDataManage(); }

    // Lets a main symbol stand for a contract. A second call for the same main symbol replaces the
    // first, which tests use to roll HSImain on to the next contract.
    static void alias(const QString& main, const QString& contract)
    {
        auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
        series->localSymbol = main;
        series->globalSymbol = contract;
        SecurityBaseInfoManage::instance()->setSeriesBaseInfo(main, series);
    }

    // A failed ASSERT leaves only this helper; the test that called it goes on.
    static void showActive(QWidget& w) { ASSERT_TRUE(testsupport::showActive(&w)); }

    std::unique_ptr<CFuzzyMatchingModule> m_search;
    QStringList m_history;
    int m_language = 0;
    int m_providerLanguage = 0;
};

} // namespace ordertest
