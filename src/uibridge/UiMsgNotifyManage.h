#pragma once
// The one place that asks and tells the user things outside the views' own
// windows: the exit question, order confirmations, cancel/activate
// confirmations, tips, order-error prompts, and the order and connection
// sounds. It also owns the "Don't show it again" choices.
#include "UiMsgNotification.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class CDialogRunner;
class CLoginDataManager;
class COrderDataCenter;
class CDuvDataCenter;
class MarketDataCenter;
class QDialog;
class QWidget;
class SoundPlayer;
struct STOrderInfo;

struct RemindSoundState
{
    int remindId = -1;
    int soundKind = -1;
    qint64 lastPlayMs = 0;
    int intervalMs = 15000;
    int playCount = 0;
};

class UiMsgNotifyManage : public KyMsgNotification::IUiMsgNotification
{
    Q_OBJECT
public:
    // The centres whose signals it listens to; null ones are skipped.
    struct Sources
    {
        COrderDataCenter* order = nullptr;
        CDuvDataCenter* duv = nullptr;
        MarketDataCenter* market = nullptr;
        CLoginDataManager* store = nullptr;  // the process-wide one when null
        // Whether a symbol's quotes are delayed; isDelayedQuoteSymbol when
        // unset.
        std::function<bool(const QString&)> isDelayed;
    };
    // The cancel view of one order, registered by the application at start
    // (the order views live above this library). It gets the order and the
    // callback that switches the cancel confirmation off.
    using CancelViewFactory =
        std::function<QWidget*(const QVariant& order, std::function<void()> onConfirmSettingChanged)>;
    using Clock = std::function<qint64()>;

    // Created on the first call (GUI thread) over the process-wide centres.
    static UiMsgNotifyManage* instance();

    UiMsgNotifyManage(const Sources& sources, Clock clock = {});
    ~UiMsgNotifyManage() override;

    bool notify(int type, const QString& text, const QVariant& data) override;
    int showMessage(QString text, QWidget* parent = nullptr);
    bool showInactiveNotice(QString text);

    // Seams: how boxes run, the cancel view, the clock of the sound windows.
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);
    static void setCancelViewFactory(CancelViewFactory factory);
    SoundPlayer* soundPlayer() const { return m_soundPlayer; }
    int errorPopupCount() const { return m_errorPopupCount; }
    int currentType() const { return m_currentType; }
    RemindSoundState remindState(int remindId, int soundKind) const;

    // The centres' handlers; they run on the emitting centre's thread.
    void onTradeFilled();
    void onTradeServerStatus(bool ok);
    void onQuoteServerStatus(bool ok);

    // The resource of a sound kind, ":" names cleaned; empty for none.
    static QString soundResource(int soundKind);

signals:
    void linkActivedSignal();

public slots:
    void onConfirmSettingChangedSlot();
    void onOrderErrorViewCloseSlot();
    void onUpdateOrderError(uint msgType, QVariant msg);

private:
    bool confirmBox(const QString& title, const QString& text, bool showCheckBox, int boxType,
                    bool purchaseFlag = false);
    bool confirmOrder(const QVariant& data, const QString& text, int type, int settingId,
                      const QString& dialogText);
    bool confirmCancelOrder(const QVariant& data, const QString& text);
    bool confirmComboOrder(const QVariant& data, const QString& text);
    bool askDelayedQuote(const QString& symbols);
    // Shows a confirmation dialog of type Dialog when settingId is on; true
    // when it was accepted (or not shown), after the order-added sound.
    template <class Dialog>
    bool runConfirmDialog(int settingId, int type, const QVariant& data, const QString& text);
    void remindConnectStatus(int remindId, int soundKind);
    // The "Deal order ... abnormal" prompt of an order error.
    void showOrderError(const STOrderInfo& order, const QString& message, bool sound);
    // True for a rejection push of an order whose rejection was told
    // already; remembers the order otherwise.
    bool isRepeatRejection(uint msgType, const STOrderInfo& order);
    void playSound(int soundKind);
    void switchOffConfirmation(int type);
    bool isOn(int id) const;
    qint64 now() const;
    int exec(QDialog* dialog);

    int m_currentType = -1;
    SoundPlayer* m_soundPlayer = nullptr;
    int m_errorPopupCount = 0;
    mutable std::mutex m_remindMutex;
    QMap<int, QMap<int, RemindSoundState>> m_remindStates;
    CLoginDataManager* m_store = nullptr;
    Clock m_clock;
    std::shared_ptr<CDialogRunner> m_runner;
    std::function<bool(const QString&)> m_isDelayed;
    // Accounts and numbers of the latest rejected orders told ("account/no").
    static constexpr int kRememberedRejections = 256;
    QStringList m_rejectedOrders;
};
