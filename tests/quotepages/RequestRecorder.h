#pragma once
// Records every request the pages post on the bus channels it listens to,
// for the scripted data-side models of the quote page tests and for the
// checks that a hidden quote page stays quiet.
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

    // All eight channels.
    RequestRecorder() : RequestRecorder({0, 1, 2, 3, 4, 5, 6, 7}) {}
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
    bool any(const QList<int>& wanted) const
    {
        for (const IMsgPtr& m : requests)
            if (wanted.contains(m->msgType))
                return true;
        return false;
    }
    void clear() { requests.clear(); }
};

// The requests the quote pages poll with: none may go out while the quote
// page is hidden.
inline const QList<int>& pagePollRequests()
{
    static const QList<int> polled = {IMsg_QuotList_DisplayRange,          IMsg_WatchList_In,
                                      IMsg_Quotetion_Sub,                  IMsg_Quotetion_QueryTradeTickerData,
                                      IMsg_OptionQuote_BaseQuoteSeries_In, IMsg_OptionQuote_Month_In,
                                      IMsg_OptionQuote_Quote_In,           IMsg_OptionQuote_BaseQuoteMonth_In,
                                      IMsg_Securities_Query};
    return polled;
}

} // namespace pagestest
