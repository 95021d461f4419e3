/*
 * Answers a typed search with the symbols that begin with the text. The symbols sit in a string
 * list model behind a filter proxy: refreshSymbolList fills the list, setSearchText puts an
 * anchored pattern on the proxy, and sendSearchResults reads the rows that pass and looks each one
 * up in the security store. A search message runs the last two in that order, since the answer is
 * built from whatever filter is in force at that moment.
 */
#include "FuzzyMatchingModule.h"

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include "BaseConfig.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "QuoteModelAnswersA.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"

CFuzzyMatchingModule::CFuzzyMatchingModule(QObject* parent)
    : CInnerMessage(parent), m_symbolModel(new QStringListModel(this)), m_filterModel(new QSortFilterProxyModel(this))
{
    m_filterModel->setSortRole(Qt::DisplayRole);
    m_filterModel->setDynamicSortFilter(true);
    m_filterModel->setFilterKeyColumn(0);
    m_filterModel->setSourceModel(m_symbolModel);
}

void CFuzzyMatchingModule::refreshSymbolList()
{
    m_symbolModel->setStringList(SecurityBaseInfoManage::instance()->getAllSymbols());
    ++m_refreshCount;
}

QStringList CFuzzyMatchingModule::symbolList() const
{
    return m_symbolModel->stringList();
}

void CFuzzyMatchingModule::setSearchText(const QString& text)
{
    // Typed text is a literal prefix: "." or "|" would otherwise match every symbol.
    const QRegularExpression pattern(QStringLiteral("^%1").arg(QRegularExpression::escape(text)),
                                     QRegularExpression::CaseInsensitiveOption);
    m_patternValid = pattern.isValid();
    // The proxy still has the previous pattern after this return, so sendSearchResults has to go
    // by m_patternValid and not by the row count.
    if (!m_patternValid)
        return; // answered empty; the filter would only warn row by row
    m_filterModel->setFilterRegularExpression(pattern);
    m_filterModel->invalidate();
}

void CFuzzyMatchingModule::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    if (msgPtr->msgType == IMsg_FuzzyMatch_Search) {
        auto search = imsgCast<ST_IMsg_FuzzyMatch_Search>(msgPtr);
        if (!search)
            return;
        setSearchText(search->searchText);
        sendSearchResults();
    } else if (msgPtr->msgType == IMsg_FuzzyMatch_Clear) {
        // An empty text gives the pattern "^", which matches every symbol, so all rows pass the
        // filter again. No answer is posted for a clear.
        setSearchText(QString());
    }
}

void CFuzzyMatchingModule::sendSearchResults()
{
    auto answer = std::make_shared<ST_IMsg_FuzzyMatch_Result>();
    answer->msgType = IMsg_FuzzyMatch_Result;
    if (m_patternValid) {
        const int language = BaseConfig::instance()->getViewParam(3);
        // With 40 matches n is 6, with 2 it is 2. With none the loop is skipped and the answer
        // goes out without rows.
        const int n = qMin(m_filterModel->rowCount(), 6);
        for (int row = 0; row < n; ++row) {
            market_quote::FuzzySearchResults result;
            result.symbol = m_filterModel->index(row, 0).data(Qt::DisplayRole).toString();
            market_quote::SecurityInfo security;
            SecurityBaseInfoManage::instance()->getSecurityInfo(result.symbol, security);
            result.name = getSecurityName(security, language);
            result.exchange = security.exchange;
            answer->resultRows.append(result);
        }
    }
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), FuzzyMatchChannel))
        emit channel->outIMsgSignal(answer);
}
