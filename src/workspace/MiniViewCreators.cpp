/*
 * Keeps one process-wide map from view type to a creator and an optional init, and builds views
 * from it. A type must be registered before createView() can build it: that call looks the type
 * up, runs the creator, then runs the init on the finished view. A second registration of a type
 * is refused until clear() empties the map.
 */
#include "MiniViewCreators.h"

#include <QMap>

#include "LogThread.h"
#include "MiniCustomView.h"

namespace {

struct Entry
{
    CMiniViewCreators::Creator creator;
    CMiniViewCreators::Init init;
};

// GUI thread only, like the views.
QMap<int, Entry>& entries()
{
    // Built on the first call, so a registration finds a constructed map however early in start-up
    // it runs.
    static QMap<int, Entry> map;
    return map;
}

} // namespace

bool CMiniViewCreators::registerView(int viewType, Creator creator, Init init)
{
    if (!creator || entries().contains(viewType))
        return false;
    entries().insert(viewType, Entry{std::move(creator), std::move(init)});
    return true;
}

bool CMiniViewCreators::isRegistered(int viewType)
{
    return entries().contains(viewType);
}

QList<int> CMiniViewCreators::registeredTypes()
{
    // QMap keeps its keys sorted, so the types come out ascending, not in registration order.
    return entries().keys();
}

MiniCustomView* CMiniViewCreators::createView(int viewType, QWidget* parent, QWidget* dialogParent)
{
    const auto it = entries().constFind(viewType);
    if (it == entries().constEnd()) {
        LOG_ERROR("ui", QStringLiteral("[CMiniViewCreators] no view registered for ViewType %1").arg(viewType));
        return nullptr;
    }
    MiniCustomView* view = it->creator(parent);
    if (!view) {
        LOG_ERROR("ui", QStringLiteral("[CMiniViewCreators] the creator of ViewType %1 gave no view").arg(viewType));
        return nullptr;
    }
    if (it->init)
        it->init(view, dialogParent);
    return view;
}

void CMiniViewCreators::clear()
{
    entries().clear();
}
