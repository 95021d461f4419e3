#pragma once
// The workspace's view factory: ViewType -> the view library's creator and
// the optional step after construction (an init, "F" for the quote view).
// The view libraries lie above the workspace, so each registers its views
// through its registerMiniViews(), which the program entry calls at start.
#include <QList>
#include <functional>

class MiniCustomView;
class QWidget;

class CMiniViewCreators
{
public:
    using Creator = std::function<MiniCustomView*(QWidget* parent)>;
    // Runs right after construction; dialogParent is the window the view's
    // pop-ups belong to (the chart-trade view takes it).
    using Init = std::function<void(MiniCustomView* view, QWidget* dialogParent)>;

    // False (and the first registration kept) when the type is registered.
    static bool registerView(int viewType, Creator creator, Init init = {});
    static bool isRegistered(int viewType);
    static QList<int> registeredTypes();
    // A new view of the type with the given parent, its init run; null and
    // an ERROR line for an unregistered type or a creator that gave null.
    static MiniCustomView* createView(int viewType, QWidget* parent, QWidget* dialogParent = nullptr);
    // Forgets every registration (tests only).
    static void clear();
};
