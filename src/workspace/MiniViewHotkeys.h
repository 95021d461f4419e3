#pragma once
// Hot keys in the workspace: each hot-key number is meant for certain view
// kinds; a press reaches exactly one view of the shown tab (or the ticker
// detail dialog of one quote view), and is refused with a box when more
// than one could take it, since it might act on a view the user does not
// have in mind.
#include <QList>
#include <QString>
#include <memory>

class CDialogRunner;
class CTickDetailedDialogBase;
class MiniCustomView;
class QWidget;

// The one method a view offers when it owns a hot-key target of its own:
// the quote view's open ticker detail dialog, or null.
class CHotkeyTargetProvider
{
public:
    virtual ~CHotkeyTargetProvider() = default;
    virtual CTickDetailedDialogBase* getHotkeyTarget() = 0;
};

class CMiniViewHotkeys
{
public:
    // The ViewTypes a hot-key number is meant for, in the table's order
    // (empty for the ticker keys 19 and 20, which go to dialogs, and for 28
    // and above).
    static QList<int> viewTypesFor(uint hotkey);
    static bool isTickerKey(uint hotkey) { return hotkey == 19 || hotkey == 20; }

    struct Route
    {
        enum Kind { Nothing, View, Dialog, Refused };
        Kind kind = Nothing;
        MiniCustomView* view = nullptr;
        CTickDetailedDialogBase* dialog = nullptr;
    };
    // The walk over the tab's views in registry order: the one view (or
    // dialog) that takes the key, Refused as soon as a second one counts,
    // Nothing when none does. Only views shown count: a hidden one can
    // neither take the key nor make it ambiguous.
    static Route route(uint hotkey, const QList<MiniCustomView*>& views);

    // A press for the tab `templateId` shown in `owner` (the workspace or a
    // floating window): nothing unless owner is shown (the workspace's page
    // is the window's current one) and its window is the active one (a
    // modal box or another window gets nothing); otherwise the routed view
    // or dialog gets the key, or the refusal is logged and shown in a box
    // over owner. Returns the route taken.
    // `who` names the owner's class in the log lines.
    static Route trigger(uint hotkey, int templateId, QWidget* owner,
                         const QString& who = QStringLiteral("CCustomTabWidget"));

    // How the refusal box runs (tests answer it without a nested loop);
    // null restores the modal default.
    static void setDialogRunner(std::shared_ptr<CDialogRunner> runner);
};
