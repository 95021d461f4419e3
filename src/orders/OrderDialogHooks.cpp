#include "OrderDialogHooks.h"

#include "FreshInput.h"
#include "MiniCancelView.h"
#include "MiniModifyOrderView.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotifyManage.h"

namespace orderdialogs {

void registerOrderDialogs()
{
    // The notification manager shows the returned view.
    UiMsgNotifyManage::setCancelViewFactory(
        [](const QVariant& order, std::function<void()> onConfirmSettingChanged) -> QWidget* {
            auto* view = new CMiniCancelView();
            view->setOrderData(order.value<UIShowStruct::STOrderData>());
            QObject::connect(view, &CMiniCancelView::confirmSettingChanged, view, [onConfirmSettingChanged] {
                if (onConfirmSettingChanged)
                    onConfirmSettingChanged();
            });
            return view;
        });
    // The dialog of an order that cannot be amended is never shown.
    CUIOrderDataManage::setAmendDialogFactory([](int fromGrid, const UIShowStruct::STOrderData& order) -> QWidget* {
        auto* dialog = new CMiniModifyOrderView(fromGrid);
        if (!dialog->setOrderData(order)) {
            delete dialog;
            return nullptr;
        }
        // Its submit sends the change: the rest of the click that opened
        // it (a double click's second click) does not.
        takeOnlyFreshInput(dialog, FreshInputBox::Form);
        dialog->show();
        return dialog;
    });
}

void unregisterOrderDialogs()
{
    UiMsgNotifyManage::setCancelViewFactory({});
    CUIOrderDataManage::setAmendDialogFactory({});
}

} // namespace orderdialogs
