// Broker names in the quote's broker queues: filled from the broker list by
// number, and merged over a queue filled before without losing a change.
#include <gtest/gtest.h>

#include "SecurityBaseInfoManage.h"

namespace {

using Queue = QVector<ProducMaster::BrokerInfo>;

ProducMaster::BrokerInfo listed(const QString& no, const QString& name)
{
    ProducMaster::BrokerInfo b;
    b.brokerNo = no;
    b.participantId = QStringLiteral("list");
    b.participantName_eng = name;
    b.participantName_chs = name + QStringLiteral(" chs");
    b.participantName_cht = name + QStringLiteral(" cht");
    b.participantNameShortName_eng = name.left(2);
    b.participantNameShortName_chs = name.left(2) + QStringLiteral("s");
    b.participantNameShortName_cht = name.left(2) + QStringLiteral("t");
    return b;
}

Queue fromFeed(const QStringList& numbers)
{
    Queue q;
    for (const QString& n : numbers) {
        ProducMaster::BrokerInfo b;
        b.brokerNo = n;
        q.append(b);
    }
    return q;
}

QString names(const Queue& q)
{
    QStringList out;
    for (const ProducMaster::BrokerInfo& b : q)
        out << b.brokerNo + QLatin1Char('=') + b.participantName_eng + QLatin1Char('/') + b.participantNameShortName_cht
                   + QLatin1Char('/') + b.participantId;
    return out.join(QLatin1Char(' '));
}

void load(const QList<ProducMaster::BrokerInfo>& list)
{
    QMap<QString, ProducMaster::BrokerInfo> map;
    for (const ProducMaster::BrokerInfo& b : list)
        map.insert(b.brokerNo, b);
    SecurityBaseInfoManage::instance()->setBrokerInfo(map);
}

// Keys that look alike stay apart; ids and numbers stay as the feed sent them.
TEST(BrokerNames, FilledByTheKeyAsWritten)
{
    load({listed(QStringLiteral("0123"), QStringLiteral("Zero")), listed(QStringLiteral("123"), QStringLiteral("Plain")),
          listed(QStringLiteral("X12"), QStringLiteral("Letter")), listed(QStringLiteral("123456"), QStringLiteral("Big"))});
    Queue bids = fromFeed({QStringLiteral("123"), QStringLiteral("0123"), QStringLiteral("X12"), QStringLiteral("123456"),
                           QStringLiteral("12"), QStringLiteral("")});
    Queue asks = fromFeed({QStringLiteral("00123")});
    SecurityBaseInfoManage::instance()->fillBrokerNames(bids, asks);
    EXPECT_EQ(names(bids), QStringLiteral("123=Plain/Plt/ 0123=Zero/Zet/ X12=Letter/Let/ 123456=Big/Bit/ 12=// =//"));
    EXPECT_EQ(names(asks), QStringLiteral("00123=//"));

    Queue stored, previous;
    quint64 table = 0;
    SecurityBaseInfoManage::instance()->mergeBrokerQueue(stored, fromFeed({QStringLiteral("0123"), QStringLiteral("123")}),
                                                         previous, table);
    EXPECT_EQ(names(stored), QStringLiteral("0123=Zero/Zet/ 123=Plain/Plt/"));
}

// A queue merged over the previous one equals a freshly filled queue, update
// after update: through a shorter and a longer queue, a broker moving slot,
// a name the feed sent itself, and a list loaded in between.
TEST(BrokerNames, MergedQueueEqualsAFreshFill)
{
    load({listed(QStringLiteral("1000"), QStringLiteral("Alpha")), listed(QStringLiteral("1001"), QStringLiteral("Beta"))});
    struct Step
    {
        QStringList numbers;
        const char* feedName; // the feed names its first entry, when set
        const char* reload;   // a list loaded before this step: 1000's new name
    };
    const Step steps[] = {
        {{QStringLiteral("1000"), QStringLiteral("1001"), QStringLiteral("7")}, nullptr, nullptr},
        {{QStringLiteral("1001"), QStringLiteral("1000")}, nullptr, nullptr},
        {{QStringLiteral("7"), QStringLiteral("1000")}, "feed", nullptr},
        {{QStringLiteral("7"), QStringLiteral("1000"), QStringLiteral("1001")}, nullptr, nullptr},
        {{QStringLiteral("7"), QStringLiteral("1000"), QStringLiteral("1001")}, nullptr, "Gamma"},
        {{}, nullptr, nullptr},
        {{QStringLiteral("1000")}, nullptr, nullptr},
    };
    Queue stored, previous;
    quint64 table = 0;
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        if (step.reload)
            load({listed(QStringLiteral("1000"), QString::fromLatin1(step.reload)),
                  listed(QStringLiteral("1001"), QStringLiteral("Beta"))});
        Queue incoming = fromFeed(step.numbers);
        if (step.feedName)
            incoming[0].participantName_eng = QString::fromLatin1(step.feedName);
        Queue fresh = incoming;
        Queue none;
        SecurityBaseInfoManage::instance()->fillBrokerNames(fresh, none);
        SecurityBaseInfoManage::instance()->mergeBrokerQueue(stored, incoming, previous, table);
        EXPECT_EQ(names(stored), names(fresh));
        // The same queue again (the feed kept it): still the same result.
        SecurityBaseInfoManage::instance()->mergeBrokerQueue(stored, incoming, previous, table);
        EXPECT_EQ(names(stored), names(fresh));
    }
}

} // namespace
