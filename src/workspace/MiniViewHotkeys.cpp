/*
 * Delivers a hot key to the single visible view, or the single dialog of a view, that can take it.
 * trigger() first checks that the owner window is in front, fetches the views of the template and
 * lets route() choose among them. route() only decides and has no side effects, while trigger()
 * calls the target's handler or, when several targets compete, logs the refusal and shows a
 * message. The message box runs through a replaceable runner shared by the whole process.
 */
#include "MiniViewHotkeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include "CommonMessageBox.h"
#include "DialogRunner.h"
#include "LogThread.h"
#include "MiniCustomView.h"
#include "MiniViewManage.h"
#include "TickDetailedDialogHook.h"

namespace {

std::shared_ptr<CDialogRunner>& runner()
{
    static std::shared_ptr<CDialogRunner> r = std::make_shared<CDialogRunner>();
    return r;
}

QString tr(const char* text)
{
    // The first argument is the translation context, so changing it detaches the texts from their
    // existing translations.
    return QCoreApplication::translate("CMiniViewHotkeys", text);
}

} // namespace

QList<int> CMiniViewHotkeys::viewTypesFor(uint hotkey)
{
    // The ranges rely on the order of the tests, each starting where the one before ended: 11 and
    // 12 give types 27 and 26, 13 to 16 give 28 and 4. An empty list means that no view type takes
    // the key.
    if (hotkey <= 6)
        return {28};
    if (hotkey <= 10)
        return {27};
    if (hotkey <= 12)
        return {27, 26};
    if (hotkey <= 16)
        return {28, 4};
    if (hotkey <= 18)
        return {21};
    if (hotkey <= 20)
        return {};
    if (hotkey <= 27)
        return {6, 26};
    return {};
}

CMiniViewHotkeys::Route CMiniViewHotkeys::route(uint hotkey, const QList<MiniCustomView*>& views)
{
    Route found;
    if (isTickerKey(hotkey)) {
        for (MiniCustomView* v : views) {
            if (v->getViewType() != 1 || !v->isVisible())
                continue;
            auto* provider = dynamic_cast<CHotkeyTargetProvider*>(v);
            CTickDetailedDialogBase* dialog = provider ? provider->getHotkeyTarget() : nullptr;
            // A view without an open target does not compete, so two type 1 views with one dialog
            // between them still route to that dialog.
            if (!dialog)
                continue;
            if (found.kind == Route::Dialog)
                return Route{Route::Refused, nullptr, nullptr};
            found = Route{Route::Dialog, v, dialog};
        }
        return found;
    }
    const QList<int> kinds = viewTypesFor(hotkey);
    if (kinds.isEmpty())
        return found;
    for (MiniCustomView* v : views) {
        if (!kinds.contains(v->getViewType()) || !v->isVisible())
            continue;
        // A second match refuses the key for both views instead of favouring the first. Matches
        // count across all the listed types, so for key 11 one visible view of type 27 and one of
        // type 26 are already too many.
        if (found.kind == Route::View)
            return Route{Route::Refused, nullptr, nullptr};
        found = Route{Route::View, v, nullptr};
    }
    return found;
}

CMiniViewHotkeys::Route CMiniViewHotkeys::trigger(uint hotkey, int templateId, QWidget* owner, const QString& who)
{
    // The workspace's page hidden behind another page of the window (the
    // quote page, whose own order panel takes the key): not ours to take or
    // to refuse.
    if (!owner || !owner->isVisible() || !owner->isActiveWindow())
        return {};
    const QList<MiniCustomView*> views = CMiniViewManage::instance()->getTemplateViews(uint(templateId));
    if (views.isEmpty())
        return {};
    const Route r = route(hotkey, views);
    switch (r.kind) {
    case Route::View:
        r.view->onHotkeyTrigger(hotkey);
        break;
    case Route::Dialog:
        r.dialog->onHotkeyTrigger(hotkey);
        break;
    case Route::Refused: {
        if (isTickerKey(hotkey)) {
            LOG_INFO("ui", QStringLiteral("[%3] press hotkey(type:%1, templateid:%2) but not effective. "
                                          "because ticker detail dialog's instance count is more than 1!")
                               .arg(hotkey)
                               .arg(templateId)
                               .arg(who));
        } else {
            QStringList kinds;
            for (int k : viewTypesFor(hotkey))
                kinds << QString::number(k);
            // The last arg() call fills %3 and %4 in one pass, so the text put in for one is not
            // searched for the other's marker.
            LOG_INFO("ui", QStringLiteral("[%4] press hotkey(type:%1, templateid:%2) but not effective. "
                                          "because viewlist(%3)'s instance count is more than 1!")
                               .arg(hotkey)
                               .arg(templateId)
                               .arg(kinds.join(QLatin1Char(',')), who));
        }
        CommonMessageBox box(1, tr("Info"),
                             tr("The shortcut key does not take effect, because there are multiple controls that "
                                "the shortcut key can take effect, which may cause misoperation"),
                             owner);
        // The box is a local object, so a runner must be done with it when exec() returns.
        runner()->exec(&box);
        break;
    }
    case Route::Nothing:
        break;
    }
    return r;
}

void CMiniViewHotkeys::setDialogRunner(std::shared_ptr<CDialogRunner> r)
{
    // A null runner restores the default one, so runner() never holds null and trigger() can use
    // it unchecked.
    runner() = r ? std::move(r) : std::make_shared<CDialogRunner>();
}
