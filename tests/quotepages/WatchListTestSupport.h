#pragma once
// What the watch-list tests share: a recorder of the watch-list requests on
// bus channel 2 that answers rows on a later turn of the event loop, as the
// data side does, watch groups loaded into the real store from JSON, and a
// watch-list page over that recorder with a scripted dialog runner.
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "BusRequests.h"
#include "CustomizeQuote.h"
#include "DataModelControl.h"
#include "FakeDialogRunner.h"
#include "InnerMessage.h"
#include "LoginDataManager.h"
#include "QuoteModelAnswersB.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "WatchListViews.h"

namespace watchtest {

using WatchReq = std::shared_ptr<const ST_IMsg_WatchList_In>;

class WatchBus : public QObject
{
public:
    QList<WatchReq> rows;   // type 15
    QList<WatchReq> sorts;  // type 16
    int groupUpdates = 0;   // type 14, from the store

    WatchBus()
    {
        connect(channel(), &CInnerMessage::inIMsgSignal, this, [this](IMsgPtr m) {
            if (m->msgType == IMsg_WatchList_In)
                rows.append(imsgCast<ST_IMsg_WatchList_In>(m));
            else if (m->msgType == IMsg_WatchList_Sort)
                sorts.append(imsgCast<ST_IMsg_WatchList_In>(m));
            else if (m->msgType == IMsg_WatchList_UpdateData_In)
                ++groupUpdates;
        });
    }
    static CDataModelControl* channel()
    {
        return CDataModelControl::getChannel(CDataModelControl::channelMap(), WatchListChannel);
    }
    // Rows for a view id, handed over later, never inside the request.
    void answerLater(const QString& viewId, const QMap<int, WatchListDisplayData>& data)
    {
        auto m = std::make_shared<ST_IMsg_WatchList_UpdateData_Out>();
        m->msgType = IMsg_WatchList_UpdateData_Out;
        m->viewId = viewId;
        m->rows = data;
        QTimer::singleShot(0, this, [m] { emit channel()->outIMsgSignal(m); });
    }
    void clear()
    {
        rows.clear();
        sorts.clear();
        groupUpdates = 0;
    }
};

inline WatchListDisplayData watchRow(int row, const QString& symbol, bool delayed = false)
{
    WatchListDisplayData d;
    d.rowIndex = row;
    d.symbol = symbol;
    d.name = symbol + QStringLiteral(" name");
    d.price = QString::number(100 + row);
    d.change = QStringLiteral("+1");
    d.changeRate = QStringLiteral("1.00%");
    d.priceColor = QColor(QStringLiteral("#18B894"));
    d.changeColor = QColor(QStringLiteral("#E24C65"));
    d.lowColor = QColor(QStringLiteral("#101010"));
    d.priceBackground = QColor(QStringLiteral("#202020"));
    d.lowBackground = QColor(QStringLiteral("#303030"));
    d.delayed = delayed;
    return d;
}

inline QMap<int, WatchListDisplayData> watchRows(const QStringList& symbols, int first = 0)
{
    QMap<int, WatchListDisplayData> out;
    for (int i = 0; i < symbols.size(); ++i)
        out.insert(first + i, watchRow(first + i, symbols.at(i)));
    return out;
}

struct Group
{
    QString name;
    QStringList symbols;
};

// The default group (id 0) with the given symbols, then user groups with
// ids 1, 2, ... in order.
inline QJsonArray groupsJson(const QStringList& all, const QList<Group>& groups)
{
    auto list = [](const QStringList& symbols) {
        QJsonArray a;
        for (const QString& s : symbols)
            a.append(QJsonObject{{"symbol", s},     {"market", "HKFE"}, {"chiName", s}, {"gbName", s},
                                 {"engName", s},    {"shortName", s},   {"expiryDate", ""}});
        return a;
    };
    QJsonArray out;
    out.append(QJsonObject{{"watchGroupType", 1}, {"market", "all"}, {"groupName", "ALL"}, {"groupId", 0},
                           {"watchList", list(all)}});
    int id = 1;
    for (const Group& g : groups)
        out.append(QJsonObject{{"watchGroupType", 2}, {"market", ""}, {"groupName", g.name}, {"groupId", id++},
                               {"watchList", list(g.symbols)}});
    return out;
}

// ALL (3), Energy (2), Metals (0).
inline void loadDemoGroups()
{
    CLoginDataManager::instance()->loadWatchGroups(
        groupsJson({"HSImain", "MHImain", "CLmain"}, {{"Energy", {"CLmain", "MHImain"}}, {"Metals", {}}}));
}

// The default group and `users` empty user groups G1, G2, ...
inline void loadGroups(int users, const QStringList& all = {"HSImain"})
{
    QList<Group> groups;
    for (int i = 1; i <= users; ++i)
        groups.append({QStringLiteral("G%1").arg(i), {}});
    CLoginDataManager::instance()->loadWatchGroups(groupsJson(all, groups));
}

// A page of either style whose boxes the runner answers.
struct WatchPageRig
{
    WatchBus bus;
    UiMarketDataManage manager;
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    UiMsgNotifyManage notifier{UiMsgNotifyManage::Sources{}};
    std::unique_ptr<CcustomizeQuote> page;

    WatchPageRig(int style, const QString& viewId)
    {
        notifier.setDialogRunner(runner);
        page = std::make_unique<CcustomizeQuote>(nullptr, style, &manager, &notifier);
        page->setDialogRunner(runner);
        page->setViewId(viewId);
    }
    CWatchListViewBase* table() const
    {
        return page->quoteView() ? static_cast<CWatchListViewBase*>(page->quoteView()) : page->commonView();
    }
};

inline QStringList groupNames()
{
    QStringList names;
    for (const WatchGroupInfo& g : CLoginDataManager::instance()->getWatchGroupList())
        names << g.groupName;
    return names;
}

} // namespace watchtest
