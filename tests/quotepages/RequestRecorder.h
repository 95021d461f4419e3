#pragma once
// Records every request the pages post on the bus channels it listens to,
// for the scripted data-side models of the quote page tests.
#include <QList>
#include <QObject>
#include <initializer_list>
#include <memory>

#include "DataModelControl.h"
#include "InnerMessage.h"

namespace pagestest {

class RequestRecorder : public QObject
{
public:
    QList<IMsgPtr> requests;

    explicit RequestRecorder(std::initializer_list<int> channelIds)
    {
        for (int id : channelIds)
            connect(channel(id), &CInnerMessage::inIMsgSignal, this, [this](IMsgPtr m) { requests.append(m); });
    }
    static CDataModelControl* channel(int id)
    {
        return CDataModelControl::getChannel(CDataModelControl::channelMap(), id);
    }
    template <class T>
    QList<std::shared_ptr<const T>> of(int type) const
    {
        QList<std::shared_ptr<const T>> out;
        for (const IMsgPtr& m : requests)
            if (m->msgType == type)
                out.append(imsgCast<T>(m));
        return out;
    }
    QList<int> types() const
    {
        QList<int> t;
        for (const IMsgPtr& m : requests)
            t << m->msgType;
        return t;
    }
    int count(int type) const { return types().count(type); }
    void clear() { requests.clear(); }
};

} // namespace pagestest
