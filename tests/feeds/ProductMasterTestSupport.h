#pragma once
// What the product-master tests share: a receiver that keeps the emitted bus
// records in arrival order on the test thread, and a session connected to a
// sandbox product master on 127.0.0.1.
#include "InnerMessage.h"
#include "PmsSandboxServer.h"
#include "ProducMasterSession.h"
#include "TestSupport.h"

#include <QObject>

#include <memory>
#include <vector>

namespace pmtest {

class RecordSink : public QObject
{
public:
    explicit RecordSink(CProducMasterSession& session)
    {
        registerBusMetaTypes();
        QObject::connect(&session, &CInnerMessage::outIMsgSignal, this,
                         [this](IMsgPtr msg) { records.push_back(std::move(msg)); });
    }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const IMsgPtr& m : records)
            out.push_back(m->msgType);
        return out;
    }
    template <class T>
    std::vector<std::shared_ptr<const T>> all() const
    {
        std::vector<std::shared_ptr<const T>> out;
        for (const IMsgPtr& m : records) {
            if (auto t = imsgCast<T>(m))
                out.push_back(t);
        }
        return out;
    }
    std::vector<IMsgPtr> records;
};

// A started session whose collect loop runs against `target`.
inline bool connectSession(CProducMasterSession& session, int port, int timeoutMs = 10000)
{
    bool connected = false;
    QObject guard;
    QObject::connect(&session, &CProducMasterSession::outConnectStatusSignal, &guard,
                     [&connected](bool ok) { connected = ok; });
    session.setIpPort(QStringLiteral("127.0.0.1"), port);
    session.startUp();
    // The connect slot is wired when the thread starts; ask until it answers
    // (later requests have no effect once the loop runs).
    return testsupport::waitUntil(
        [&] {
            if (!connected)
                emit session.inConnectnnsSignal();
            return connected;
        },
        timeoutMs);
}

} // namespace pmtest
