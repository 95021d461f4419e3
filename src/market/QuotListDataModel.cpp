#include "QuotListDataModel.h"

#include "LogModule.h"
#include "LogThread.h"

void QuotListDataModel::setMainSymbolList(const QString& regionId, const QString& exchangeId,
                                          const QVector<QString>& symbols)
{
    m_mainList.insert(FutureMainKey{regionId, exchangeId}, symbols);
}

void QuotListDataModel::setRelatedContractList(const QString& series, const QVector<QString>& symbols)
{
    m_relatedList.insert(series, symbols);
}

void QuotListDataModel::getMainAndRelatedList(FutureMainMap& mainList, FutureRelatedMap& relatedList) const
{
    mainList = m_mainList;
    relatedList = m_relatedList;
}

void QuotListDataModel::setMainAndRelatedList(const FutureMainMap& mainList, const FutureRelatedMap& relatedList)
{
    if (!m_mainList.isEmpty()) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[QuotListDataModel] mainList and relatedList has been set from PM."));
        return;
    }
    m_mainList = mainList;
    m_relatedList = relatedList;
}
