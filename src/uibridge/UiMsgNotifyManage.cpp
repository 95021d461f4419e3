/*
 * Asks the user before an order action goes ahead, and tells of order errors, fills and server
 * connection changes by popup or sound. A caller hands notify a numeric type; it returns true at
 * once when that type's confirmation setting is off, otherwise it runs a box or dialog and returns
 * the answer. Dialogs carry their type as a property, so their confirmSettingChanged signal can
 * switch off the right setting and save it. Order errors are queued to the manager's thread, while
 * fills and connection states are handled on the emitting thread, so the remind states shared
 * between threads sit behind a mutex.
 */
#include "UiMsgNotifyManage.h"

#include "AppContext.h"
#include "BaseConfig.h"
#include "CommonMessageBox.h"
#include "DataCenterManage.h"
#include "DialogRunner.h"
#include "DuvMsgId.h"
#include "DuvDataCenter.h"
#include "FreshInput.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "MarketDataCenter.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "STOrderData.h"
#include "SoundPlayer.h"
#include "SymbolChecks.h"
#include "TradeConfirmDialog.h"
#include "UIOrderDataManage.h"
#include "WidgetHelpers.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFontInfo>

namespace {

// View-parameter ids of the settings read here.
enum SettingId {
    FontType = 5,
    OrderAddConfirm = 12,
    OrderCancelConfirm = 13,
    OrderActiveConfirm = 14,
    OrderInactiveConfirm = 15,
    ActiveAllConfirm = 16,
    InactiveAllConfirm = 17,
    CancelAllConfirm = 18,
    ComboTradeConfirm = 19,
    OneClickAddConfirm = 20,
    OneClickCancelConfirm = 21,
    OneClickCancelAllConfirm = 22,
    // From here on the settings switch sounds instead of boxes; the two server ids are also the
    // outer keys of m_remindStates.
    OrderAddRemind = 26,
    OrderFilledRemind = 27,
    OrderErrorRemind = 28,
    TradeServerRemind = 29,
    QuotServerRemind = 30,
};

// Dynamic property that ties a dialog to its notice type; onConfirmSettingChangedSlot reads it
// from the sender, so a new kind of dialog has to set it before it runs.
const char* const kNoticeTypeProperty = "noticeType";

// One factory for the whole process, shared by all managers and built on first use, so it can be
// set before any manager exists.
UiMsgNotifyManage::CancelViewFactory& cancelViewFactory()
{
    static UiMsgNotifyManage::CancelViewFactory factory;
    return factory;
}

// Picks the active window, then the main window, then the login dialog. The result is null when
// none of them exists, so callers need a font size of their own for that case.
QWidget* boxParent()
{
    QWidget* parent = QApplication::activeWindow();
    if (!parent && g_appContext)
        parent = g_appContext->m_mainWindow;
    if (!parent && g_appContext)
        parent = g_appContext->m_loginDialog;
    return parent;
}

} // namespace

// Built on the first call and kept until the process ends. Only the three data centres are passed
// in; the settings store, the clock and the delayed-quote test fall back to their defaults.
UiMsgNotifyManage* UiMsgNotifyManage::instance()
{
    static UiMsgNotifyManage* manager = [] {
        CDataCenterManage* centres = CDataCenterManage::instance();
        Sources sources;
        sources.order = centres->getOrderDataCenter();
        sources.duv = centres->getDuvDataCenter();
        sources.market = centres->getMarketDataCenter();
        return new UiMsgNotifyManage(sources);
    }();
    return manager;
}

// Null sources are skipped, except that a null store means the process-wide one and an empty
// isDelayed means isDelayedQuoteSymbol.
UiMsgNotifyManage::UiMsgNotifyManage(const Sources& sources, Clock clock)
    : m_soundPlayer(new SoundPlayer())
    , m_store(sources.store ? sources.store : CLoginDataManager::instance())
    , m_clock(std::move(clock))
    , m_runner(std::make_shared<CDialogRunner>())
    , m_isDelayed(sources.isDelayed)
{
    if (!m_isDelayed)
        m_isDelayed = [](const QString& symbol) { return isDelayedQuoteSymbol(symbol); };
    if (sources.order) {
        // Queued, because an error can open a popup and that has to happen on the manager's own
        // thread. The fill handler below only plays a sound and runs directly on the emitting
        // thread.
        connect(sources.order, &COrderDataCenter::outOrderErrMsgSignal, this,
                &UiMsgNotifyManage::onUpdateOrderError, Qt::QueuedConnection);
        connect(sources.order, &COrderDataCenter::outAddTransSignal, sources.order,
                [this](QVariant) { onTradeFilled(); }, Qt::DirectConnection);
    }
    // Construction counts as the last play, so connection sounds stay silent for the first 15
    // seconds: built at 1000, a change at 16000 is muted (15000 is not above 15000) and one at
    // 16001 plays.
    const qint64 start = now();
    // The table is filled without the lock, so this has to stay ahead of the two server-status
    // connections below, whose handlers may use it from other threads.
    for (int remindId : {TradeServerRemind, QuotServerRemind}) {
        for (int kind : {6, 7}) {
            RemindSoundState state;
            state.remindId = remindId;
            state.soundKind = kind;
            state.lastPlayMs = start;
            state.intervalMs = 15000;
            m_remindStates[remindId][kind] = state;
        }
    }
    if (sources.duv)
        connect(sources.duv, &CDuvDataCenter::outConnectStatusDuvSignal, sources.duv,
                [this](bool ok) { onTradeServerStatus(ok); }, Qt::DirectConnection);
    if (sources.market)
        connect(sources.market, &MarketDataCenter::outUpdateQuoteServerStatusSignal, sources.market,
                [this](bool ok) { onQuoteServerStatus(ok); }, Qt::DirectConnection);
}

UiMsgNotifyManage::~UiMsgNotifyManage()
{
    delete m_soundPlayer;
}

void UiMsgNotifyManage::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    // A null runner brings the plain one back, so m_runner is never null and exec can call it
    // unchecked.
    m_runner = runner ? std::move(runner) : std::make_shared<CDialogRunner>();
}

void UiMsgNotifyManage::setCancelViewFactory(CancelViewFactory factory)
{
    // Replaces the factory for all managers. With an empty one, a cancel confirmation that carries
    // order data is logged and refused.
    cancelViewFactory() = std::move(factory);
}

qint64 UiMsgNotifyManage::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// Any non-zero value counts as on; switchOffConfirmation stores 0.
bool UiMsgNotifyManage::isOn(int id) const
{
    return m_store->getViewParam(id) != 0;
}

int UiMsgNotifyManage::exec(QDialog* dialog)
{
    // The runner may be replaced while a box runs (a nested notify): keep it.
    std::shared_ptr<CDialogRunner> runner = m_runner;
    // Every box here stands between a press and its order: the press's own
    // key or second click answers none of them.
    takeOnlyFreshInput(dialog);
    return runner->exec(dialog);
}

// True means the caller may go ahead, also when nothing was asked: the confirmation is switched
// off, or the type is unknown here. False can also mean that another view has taken the action
// over, as in confirmCancelOrder.
bool UiMsgNotifyManage::notify(int type, const QString& text, const QVariant& data)
{
    m_currentType = type;
    switch (type) {
    case 0:
        return confirmBox(tr("Info"), tr("Exit the program?"), false, 0);
    case 1:
        return confirmOrder(data, text, 1, OrderAddConfirm, text);
    case 2:
        return confirmCancelOrder(data, text);
    case 3:
        if (!isOn(OrderInactiveConfirm))
            return true;
        return confirmBox(tr("Inactive Order"), text, true, 0);
    case 4:
        if (!isOn(OrderActiveConfirm))
            return true;
        return confirmBox(tr("Active Order"), text, true, 0);
    case 6:
        if (!isOn(CancelAllConfirm))
            return true;
        return confirmBox(tr("Cancel all order"), tr("Cancel all order?"), true, 0);
    case 7:
        if (!isOn(InactiveAllConfirm))
            return true;
        return confirmBox(tr("Inactive Order"), tr("Set all order Inactive?"), true, 0);
    case 8:
        if (!isOn(ActiveAllConfirm))
            return true;
        return confirmBox(tr("Active Order"), tr("Set all order Active?"), true, 0);
    case 9:
        // Unlike type 1, the dialog gets a fixed text here and the caller's text goes unused.
        return confirmOrder(data, text, 9, OneClickAddConfirm, tr("LO"));
    case 10:
        if (!isOn(OneClickCancelConfirm))
            return true;
        return confirmBox(tr("Cancel Order"), text, true, 0);
    case 11:
        if (!isOn(OneClickCancelAllConfirm))
            return true;
        return confirmBox(tr("Cancel Order"), text, true, 0);
    case 12:
        return confirmBox(QString(), text, false, 0);
    case 13:
        // At most five error popups are open at a time; a further one is dropped, yet the answer
        // stays true. Each is shifted by the number already open: the first goes to (0,0), the
        // third to (100,100), the fifth to (200,200).
        if (m_errorPopupCount < 5) {
            const int step = 50 * m_errorPopupCount;
            CPromptBox* prompt = CPromptBox::instance();
            // The prompt box is a shared instance and this runs for each popup. Without the unique
            // connection, one close would lower the count several times and the limit of five
            // would no longer hold.
            connect(prompt, &CPromptBox::closeSignal, this, &UiMsgNotifyManage::onOrderErrorViewCloseSlot,
                    Qt::UniqueConnection);
            emit prompt->ShowMsg_signal(tr("Error"), text, QPoint(step, step));
            ++m_errorPopupCount;
        }
        return true;
    case 14:
        return confirmBox(QString(), text, false, 1);
    case 15:
        return confirmComboOrder(data, text);
    case 16:
        return confirmBox(tr("Info"), text, false, 0, true);
    default:
        return true;
    }
}

// Runs one modal box and returns true only when it is accepted; closing it any other way counts as
// a refusal.
bool UiMsgNotifyManage::confirmBox(const QString& title, const QString& text, bool showCheckBox,
                                   int boxType, bool purchaseFlag)
{
    QWidget* parent = boxParent();
    auto* box = new CommonMessageBox(boxType, title, text, parent, purchaseFlag);
    // The box deletes itself once closed, so nothing may touch it after exec returns.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A nested notify changes the latest type; the box keeps its own.
    box->setNoticeType(m_currentType);
    box->setProperty(kNoticeTypeProperty, m_currentType);
    int pixelSize = 12;
    if (box->parentWidget()) {
        // QFontInfo gives the pixel size really used, also for a font set in points, where
        // QFont::pixelSize would return -1. Without a parent the size comes from the font setting:
        // 0 gives 10, 2 gives 14, 3 gives 16, anything else 12.
        pixelSize = QFontInfo(box->parentWidget()->font()).pixelSize();
    } else {
        switch (m_store->getViewParam(FontType)) {
        case 0: pixelSize = 10; break;
        case 2: pixelSize = 14; break;
        case 3: pixelSize = 16; break;
        default: pixelSize = 12; break;
        }
    }
    setWidgetsFontSize(box, pixelSize);
    connect(box, &CommonMessageBox::linkActivedSignal, this, &UiMsgNotifyManage::linkActivedSignal);
    connect(box, &CommonMessageBox::confirmSettingChanged, this,
            &UiMsgNotifyManage::onConfirmSettingChangedSlot, Qt::UniqueConnection);
    // Asked for just by notices that have a setting in switchOffConfirmation; on the others the
    // check box would have nothing to switch off.
    if (showCheckBox)
        box->setCheckBoxHidden(false);
    return exec(box) == QDialog::Accepted;
}

// A plain message outside the notice types: m_currentType stays as it is and no setting can be
// switched off from this box. Returns the raw dialog result, not a yes or no.
int UiMsgNotifyManage::showMessage(QString text, QWidget* parent)
{
    if (!parent)
        parent = boxParent();
    auto* box = new CommonMessageBox(1, QString(), text, parent, false);
    box->setAttribute(Qt::WA_DeleteOnClose);
    int pixelSize = 12;
    if (parent) {
        pixelSize = QFontInfo(parent->font()).pixelSize();
    } else {
        switch (m_store->getViewParam(FontType)) {
        case 0: pixelSize = 10; break;
        case 2: pixelSize = 14; break;
        case 3: pixelSize = 16; break;
        default: pixelSize = 12; break;
        }
    }
    setWidgetsFontSize(box, pixelSize);
    return exec(box);
}

// Goes round notify, so the box is stamped with the type of the latest notice; no check box is
// requested for it.
bool UiMsgNotifyManage::showInactiveNotice(QString text)
{
    return confirmBox(tr("Inactive"), text, false, 0);
}

bool UiMsgNotifyManage::askDelayedQuote(const QString& symbols)
{
    // Lives on the stack, so it must not get WA_DeleteOnClose as the other boxes do: Qt would then
    // delete an object it does not own.
    CommonMessageBox question(0, QString(),
                              tr("The %1 quote on your device is delayed for at least 15 minutes. Do "
                                 "you confirm that you still want to send it out?")
                                  .arg(symbols),
                              nullptr, false);
    return exec(&question) == QDialog::Accepted;
}

// The delayed-quote question comes first and is asked even when the order confirmation is switched
// off; a no there ends the order before the dialog. Data of another type skips that question and
// goes straight to the dialog step.
bool UiMsgNotifyManage::confirmOrder(const QVariant& data, const QString& text, int type,
                                     int settingId, const QString& dialogText)
{
    Q_UNUSED(text);
    if (data.canConvert<OrderConfirmInfo>() && data.userType() == qMetaTypeId<OrderConfirmInfo>()) {
        const OrderConfirmInfo info = data.value<OrderConfirmInfo>();
        if (m_isDelayed(info.symbol) && !askDelayedQuote(info.symbol))
            return false;
    }
    return runConfirmDialog<CTradeConfirmDialog>(settingId, type, data, dialogText);
}

// Asks once for all delayed legs, naming each symbol once: legs A, B, A with both delayed give one
// question about "A,B". Only then does the combo dialog follow.
bool UiMsgNotifyManage::confirmComboOrder(const QVariant& data, const QString& text)
{
    if (data.userType() == qMetaTypeId<QList<ComboOrderConfirmInfo>>()) {
        QStringList delayed;
        for (const ComboOrderConfirmInfo& leg : data.value<QList<ComboOrderConfirmInfo>>())
            if (!delayed.contains(leg.symbol) && m_isDelayed(leg.symbol))
                delayed << leg.symbol;
        if (!delayed.isEmpty() && !askDelayedQuote(delayed.join(QLatin1Char(','))))
            return false;
    }
    return runConfirmDialog<CComboTradeConfirmDialog>(ComboTradeConfirm, 15, data, text);
}

// Shared last step of single and combo orders. With the setting off no dialog is shown and the
// order goes ahead, still with the submit sound if that is on; a refused dialog plays nothing. The
// template is defined in this source file, so other source files cannot instantiate it for a
// further dialog class.
template <class Dialog>
bool UiMsgNotifyManage::runConfirmDialog(int settingId, int type, const QVariant& data, const QString& text)
{
    if (isOn(settingId)) {
        auto* dialog = new Dialog();
        dialog->setProperty(kNoticeTypeProperty, type);
        connect(dialog, &Dialog::confirmSettingChanged, this, &UiMsgNotifyManage::onConfirmSettingChangedSlot);
        dialog->setConfirmInfo(data, text);
        if (exec(dialog) != QDialog::Accepted)
            return false;
    }
    if (isOn(OrderAddRemind))
        playSound(1);
    return true;
}

// With the setting off, true lets the caller send the cancel. With order data the answer is false
// even though the view opens, since the view sends the cancel itself and a true would send it
// twice. With text alone a box asks, and with neither the cancel is refused.
bool UiMsgNotifyManage::confirmCancelOrder(const QVariant& data, const QString& text)
{
    if (!isOn(OrderCancelConfirm))
        return true;
    if (data.userType() == qMetaTypeId<UIShowStruct::STOrderData>()) {
        const CancelViewFactory& factory = cancelViewFactory();
        if (!factory) {
            LOG_ERROR("ui", QStringLiteral("[UiMsgNotifyManage] no cancel view registered."));
            return false;
        }
        // The view may call back after the manager is gone, hence the guarded pointer. It passes
        // type 2 itself, because m_currentType may have moved on by then.
        QPointer<UiMsgNotifyManage> self(this);
        QWidget* view = factory(data, [self] {
            if (self)
                self->switchOffConfirmation(2);
        });
        if (view) {
            // Its OK sends the cancel: a click begun before it does not.
            takeOnlyFreshInput(view);
            m_runner->show(view);
        }
        return false;
    }
    if (text.isEmpty())
        return false;
    return confirmBox(tr("Cancel Order"), text, true, 0);
}

// The sender's own type wins over the latest one. If a type 3 box is open and a nested notify sets
// m_currentType to 8, the box still switches off the setting of type 3. The latest type serves
// only when there is no sender or it carries no type.
void UiMsgNotifyManage::onConfirmSettingChangedSlot()
{
    int type = m_currentType;
    if (QObject* from = sender()) {
        const QVariant own = from->property(kNoticeTypeProperty);
        if (own.isValid())
            type = own.toInt();
    }
    switchOffConfirmation(type);
}

void UiMsgNotifyManage::switchOffConfirmation(int type)
{
    // Types missing here have no confirmation to switch off and are ignored, so a new notice with
    // a check box needs an entry as well as its isOn test in notify.
    static const QMap<int, int> settingOfType = {
        {1, OrderAddConfirm},     {2, OrderCancelConfirm},   {3, OrderInactiveConfirm},
        {4, OrderActiveConfirm},  {6, CancelAllConfirm},     {7, InactiveAllConfirm},
        {8, ActiveAllConfirm},    {9, OneClickAddConfirm},   {10, OneClickCancelConfirm},
        {11, OneClickCancelAllConfirm}, {15, ComboTradeConfirm}};
    const auto it = settingOfType.find(type);
    if (it == settingOfType.end())
        return;
    m_store->setViewParam(it.value(), 0);
    m_store->writeClientConfig();
}

// Frees a place for the next error popup. The floor at zero keeps surplus close signals from
// raising the limit or giving a negative offset.
void UiMsgNotifyManage::onOrderErrorViewCloseSlot()
{
    if (m_errorPopupCount > 0)
        --m_errorPopupCount;
}

// Asking also records: the first call for an order returns false and remembers it, the next
// returns true. Call it once per message, or the first rejection is taken for a repeat. Orders
// without a number cannot be told apart and are never treated as repeats.
bool UiMsgNotifyManage::isRepeatRejection(uint msgType, const STOrderInfo& order)
{
    // The gateway pushes an order's rejection at two stages (400000, then
    // 400004), each with status -1: a rejected order is told once.
    if ((msgType != DuvMsgId::MSG_ID_PUSH_ORDER && msgType != DuvMsgId::MSG_ID_PUSH_ERR_ORDER) || order.status != -1
        || order.orderNo.isEmpty())
        return false;
    const QString key = order.account + QLatin1Char('/') + order.orderNo;
    if (m_rejectedOrders.contains(key))
        return true;
    m_rejectedOrders.append(key);
    // Drops the oldest keys so the list stays bounded; a rejection that comes again after its key
    // has dropped out is told anew.
    while (m_rejectedOrders.size() > kRememberedRejections)
        m_rejectedOrders.removeFirst();
    return false;
}

// Ends in notify type 13, so the limit of five popups applies, and m_currentType changes even
// while another box is open. Pass sound as false when the error sound was already handled on
// arrival.
void UiMsgNotifyManage::showOrderError(const STOrderInfo& order, const QString& message, bool sound)
{
    const QString text = tr("Deal order %1 abnormal. error code:%2, error message:%3")
                             .arg(order.orderNo)
                             .arg(order.errcode)
                             .arg(message);
    if (sound && isOn(OrderErrorRemind))
        playSound(3);
    static_cast<KyMsgNotification::IUiMsgNotification*>(this)->notify(13, text, QVariant());
}

void UiMsgNotifyManage::onUpdateOrderError(uint msgType, QVariant msg)
{
    QString text;
    if (msg.userType() == qMetaTypeId<STOrderInfo>()) {
        const STOrderInfo order = msg.value<STOrderInfo>();
        // Has to come before the order manager is asked, so the second stage of a rejection
        // neither sounds nor reaches takeOrderRefusal.
        if (isRepeatRejection(msgType, order)) {
            LOG_INFO("ui", QStringLiteral("[UiMsgNotifyManage] rejection of order %1 already told").arg(order.orderNo));
            return;
        }
        QString message = order.freetext;
        BaseConfig::instance()->getErrorCodeTranslate(order.errcode, message);
        // A request of an order of several requests refused while another
        // went out: the input that sent them names the order that stands in
        // its own box, in place of this one, maybe once the other request
        // is answered.
        CUIOrderDataManage* orders = COrderMsgAnalysisManage::instance()->orderDataManage();
        if (orders) {
            QPointer<UiMsgNotifyManage> self(this);
            const OrderRefusalTake take = orders->takeOrderRefusal(msgType, order, message, [self, order, message] {
                if (self)
                    self->showOrderError(order, message, false);  // its sound played when it came
            });
            // Plain falls through to the normal popup below. Any other result leaves the box to
            // the order manager: a Repeat stays silent, the rest sound now, because the callback
            // that may show the box later does so without sound.
            if (take != OrderRefusalTake::Plain) {
                if (take != OrderRefusalTake::Repeat && isOn(OrderErrorRemind))
                    playSound(3);
                return;
            }
        }
        showOrderError(order, message, true);
        return;
    }
    // An error response has no order number to compare, so each one is told; only the popup limit
    // holds them back.
    if (msg.userType() == qMetaTypeId<STErrResponse>()) {
        const STErrResponse error = msg.value<STErrResponse>();
        QString message = error.returnMsg;
        BaseConfig::instance()->getErrorCodeTranslate(error.returnCode, message);
        text = tr("Error code:%1, error message:%2").arg(error.returnCode).arg(message);
    } else {
        return;
    }
    if (isOn(OrderErrorRemind))
        playSound(3);
    static_cast<KyMsgNotification::IUiMsgNotification*>(this)->notify(13, text, QVariant());
}

// Has no minimum interval, unlike the connection sounds: each fill signal plays while the setting
// is on.
void UiMsgNotifyManage::onTradeFilled()
{
    if (isOn(OrderFilledRemind))
        emit m_soundPlayer->playSoundSignal(soundResource(2));
}

// Connected and disconnected have separate sounds, 6 and 7. With the setting off the remind state
// is left untouched, so muted changes do not start the 15 second wait.
void UiMsgNotifyManage::onTradeServerStatus(bool ok)
{
    if (isOn(TradeServerRemind))
        remindConnectStatus(TradeServerRemind, ok ? 6 : 7);
}

void UiMsgNotifyManage::onQuoteServerStatus(bool ok)
{
    if (isOn(QuotServerRemind))
        remindConnectStatus(QuotServerRemind, ok ? 6 : 7);
}

// Returns a copy taken under the lock; an unknown id or kind gives a default state and adds no
// entry.
RemindSoundState UiMsgNotifyManage::remindState(int remindId, int soundKind) const
{
    std::lock_guard<std::mutex> lock(m_remindMutex);
    return m_remindStates.value(remindId).value(soundKind);
}

// Limits each pair of server and sound kind on its own. Built at 0, a connect at 20000 plays, a
// disconnect at 22000 plays too, and a second connect at 30000 is muted as only 10000 has passed.
// Muted calls leave lastPlayMs alone, so a connection that keeps flapping is still heard from time
// to time.
void UiMsgNotifyManage::remindConnectStatus(int remindId, int soundKind)
{
    int kindToPlay = -1;
    {
        // Both centres' threads come here at once.
        std::lock_guard<std::mutex> lock(m_remindMutex);
        RemindSoundState& state = m_remindStates[remindId][soundKind];
        const qint64 current = now();
        if (current - state.lastPlayMs > state.intervalMs) {
            ++state.playCount;
            state.lastPlayMs = current;
            kindToPlay = state.soundKind;
        }
    }
    // Played after the lock is released: a slot run directly by the signal could call remindState,
    // and locking the same std::mutex twice on one thread would hang.
    if (kindToPlay != -1)
        playSound(kindToPlay);
}

// Several kinds share a file: a fill and a restored connection sound alike, as do 3, 4 and 5. An
// unknown kind gives an empty string, which playSound takes as nothing to play.
QString UiMsgNotifyManage::soundResource(int soundKind)
{
    QString name;
    switch (soundKind) {
    case 1: name = QStringLiteral(":/Resources/sounds/orderSubmit.wav"); break;
    case 2:
    case 6: name = QStringLiteral(":/Resources/sounds/order_fill.wav"); break;
    case 3:
    case 4:
    case 5: name = QStringLiteral(":/Resources/sounds/order_error.wav"); break;
    case 7: name = QStringLiteral("://Resources/sounds/systemDisconnect.wav"); break;
    default: return QString();
    }
    // "://x" would read as a URL with host "x" and play nothing: clean the
    // path behind the ":".
    return QLatin1Char(':') + QDir::cleanPath(name.mid(1));
}

void UiMsgNotifyManage::playSound(int soundKind)
{
    const QString resource = soundResource(soundKind);
    if (!resource.isEmpty())
        emit m_soundPlayer->playSoundSignal(resource);
}
