// Answers of the quote models reaching their views through the market-side
// UI data manager: 100k messages (type 25 quotations and type 12 list pages,
// each with a 40-row map) for 100 views, posted from a worker thread on the
// bus channels and dispatched on this thread. The same run measures a
// baseline that copies the payload for each delivery (a detached copy of the
// record, as a by-value signal would make) before the same dispatch.
// Reports µs per message (post to last delivery, and the dispatch alone on
// this thread) and the ratios.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "DataModelControl.h"
#include "QuoteModelAnswersA.h"
#include "UiMarketDataManage.h"

namespace {

constexpr int kMessages = 100000;
constexpr int kViews = 100;
constexpr int kRows = 40;
constexpr int kRounds = 5;

struct CountingView : UiQuotationDataCallBack, UiQuotDataCallBack
{
    long long *received = nullptr;
    long long checksum = 0;
    void updateQuotationData(const QuotationDisplayData& d) override
    {
        ++*received;
        checksum += d.fieldMap.size();
    }
    void updateQuotListData(const QMap<int, QuoteDisplayData>& rows) override
    {
        ++*received;
        checksum += rows.size();
    }
};

// The road that copies: each answer is copied whole (its map detached, so
// every row is copied) before the same dispatch.
class CopyingManage : public UiMarketDataManage
{
public:
    void onIMsgSlot(IMsgPtr msgPtr) override
    {
        if (auto q = imsgCast<ST_IMsg_Quotetion_Quote>(msgPtr)) {
            auto copy = std::make_shared<ST_IMsg_Quotetion_Quote>(*q);
            copy->quotation.fieldMap.detach();
            UiMarketDataManage::onIMsgSlot(copy);
        } else if (auto l = imsgCast<ST_IMsg_QuotList_UpdateData>(msgPtr)) {
            auto copy = std::make_shared<ST_IMsg_QuotList_UpdateData>(*l);
            copy->rows.detach();
            UiMarketDataManage::onIMsgSlot(copy);
        } else {
            UiMarketDataManage::onIMsgSlot(msgPtr);
        }
    }
};

std::vector<IMsgPtr> buildMessages()
{
    QMap<int, QuoteDisplayData> rows;
    QMap<int, QVariant> fields;
    for (int r = 0; r < kRows; ++r) {
        QuoteDisplayData row;
        row.seq = r;
        row.symbol = QStringLiteral("HSI%1").arg(r);
        row.price = QString::number(25000 + r);
        rows.insert(r, row);
        fields.insert(r, QString::number(r * 3.5));
    }
    std::vector<IMsgPtr> messages;
    messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        const int view = i % kViews;
        if (i % 2) {
            auto m = std::make_shared<ST_IMsg_QuotList_UpdateData>();
            m->msgType = IMsg_QuotList_UpdateData;
            m->listKind = view;
            m->rows = rows;
            messages.push_back(m);
        } else {
            auto m = std::make_shared<ST_IMsg_Quotetion_Quote>();
            m->msgType = IMsg_Quotetion_Quote;
            m->viewId = QString::number(view);
            m->quotation.symbol = QStringLiteral("HSIZ6");
            m->quotation.fieldMap = fields;
            messages.push_back(m);
        }
    }
    return messages;
}

// kViews counting views registered as quotation and list views for the
// scope of one run.
struct RegisteredViews
{
    UiMarketDataManage& manager;
    std::vector<CountingView> views;
    RegisteredViews(UiMarketDataManage& m, long long* received) : manager(m), views(kViews)
    {
        for (int v = 0; v < kViews; ++v) {
            views[v].received = received;
            manager.addQuotationCallback(QString::number(v), &views[v]);
            manager.addQuotDataCallback(v, &views[v]);
        }
    }
    ~RegisteredViews()
    {
        for (int v = 0; v < kViews; ++v) {
            manager.removeQuotDataCallback(v);
            manager.unsubQuotation(QString::number(v));
        }
    }
};

// µs per message from the first post to the last delivery.
double run(UiMarketDataManage& manager, const std::vector<IMsgPtr>& messages)
{
    long long received = 0;
    RegisteredViews registered(manager, &received);
    const CDataModelControl::Registry& channels = CDataModelControl::channelMap();
    CDataModelControl* quotation = CDataModelControl::getChannel(channels, QuotationChannel);
    CDataModelControl* lists = CDataModelControl::getChannel(channels, QuotListChannel);

    QElapsedTimer clock;
    clock.start();
    QThread* worker = QThread::create([&] {
        for (const IMsgPtr& m : messages)
            emit(m->msgType == IMsg_Quotetion_Quote ? quotation : lists)->outIMsgSignal(m);
    });
    worker->start();
    while (received < kMessages)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double us = clock.nsecsElapsed() / 1000.0 / kMessages;
    worker->wait();
    delete worker;
    return us;
}

// µs per message of the dispatch alone: the same messages handed to the
// manager's slot on this thread, without the queue.
double runDirect(UiMarketDataManage& manager, const std::vector<IMsgPtr>& messages)
{
    long long received = 0;
    RegisteredViews registered(manager, &received);
    QElapsedTimer clock;
    clock.start();
    for (const IMsgPtr& m : messages)
        manager.onIMsgSlot(m);
    const double us = clock.nsecsElapsed() / 1000.0 / kMessages;
    if (received != kMessages)
        std::printf("lost deliveries: %lld\n", kMessages - received);
    return us;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<IMsgPtr> messages = buildMessages();
    std::vector<double> shared, copying, sharedDirect, copyingDirect;
    for (int round = 0; round < kRounds; ++round) {
        // One manager at a time: both listen to the same channels.
        {
            UiMarketDataManage manager;
            shared.push_back(run(manager, messages));
            sharedDirect.push_back(runDirect(manager, messages));
        }
        {
            CopyingManage manager;
            copying.push_back(run(manager, messages));
            copyingDirect.push_back(runDirect(manager, messages));
        }
        std::printf("round %d: posted shared %.3f / copying %.3f us/msg; dispatch alone shared %.3f / copying %.3f\n",
                    round + 1, shared.back(), copying.back(), sharedDirect.back(), copyingDirect.back());
    }
    std::printf("%d messages (types 25 and 12, %d-row maps) to %d views\n", kMessages, kRows, kViews);
    const double s = median(shared), c = median(copying);
    const double sd = median(sharedDirect), cd = median(copyingDirect);
    std::printf("posted from a worker thread (median): shared %.3f us/msg, copying baseline %.3f us/msg, ratio %.2fx\n",
                s, c, c / s);
    std::printf("dispatch alone (median): shared %.3f us/msg, copying baseline %.3f us/msg, ratio %.2fx\n", sd, cd,
                cd / sd);
    return 0;
}
