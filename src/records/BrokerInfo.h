#pragma once
// One exchange broker as the product master lists it; also the element of the
// broker queues of a quote snapshot.
#include <QMetaType>
#include <QString>

namespace ProducMaster {

struct BrokerInfo
{
    QString brokerNo; // the key of the broker store
    QString participantId;
    QString participantName_eng;
    QString participantName_chs;
    QString participantName_cht;
    QString participantNameShortName_eng;
    QString participantNameShortName_chs;
    QString participantNameShortName_cht;
};

} // namespace ProducMaster

QT_DECL_METATYPE_EXTERN_TAGGED(ProducMaster::BrokerInfo, ProducMaster_BrokerInfo, )
