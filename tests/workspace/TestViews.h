#pragma once
// A view of any ViewType that records what the workspace hands it, and the
// per-test reset of the process-wide registries.
#include <QStringList>
#include <QVariant>

#include "LinkMsgs.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "MiniViewManage.h"
#include "ProcessStateReset.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"

class RecordingView : public MiniCustomView
{
public:
    explicit RecordingView(int viewType, QWidget* parent = nullptr, uint32_t group = 1) : MiniCustomView(parent)
    {
        setViewType(viewType);
        setGroupId(group);  // not registered yet: nothing is handed over
    }

    // What onNotify received, as "symbol:X", "account:A", "symbolLock:1",
    // "accountLock:0", "price:X@p" or "other".
    QStringList received;
    QList<uint> hotkeys;
    QString account;  // getCurAccount
    int retranslated = 0;
    // Publishes this payload again from onNotify (an echoing view).
    bool echo = false;

    void onNotify(const QVariant& info) override
    {
        received << describe(info);
        if (echo)
            emit notifySignal(this, info);
    }
    void retranslate() override { ++retranslated; }
    void onHotkeyTrigger(uint hotkey) override { hotkeys << hotkey; }
    QString getCurAccount() override { return account; }

    void publish(const QVariant& info) { emit notifySignal(this, info); }

    static QString describe(const QVariant& info)
    {
        if (info.userType() == qMetaTypeId<SymbolMsg>())
            return "symbol:" + info.value<SymbolMsg>().symbol;
        if (info.userType() == qMetaTypeId<AccountMsg>())
            return "account:" + info.value<AccountMsg>().account;
        if (info.userType() == qMetaTypeId<SymbolLockMsg>())
            return QStringLiteral("symbolLock:%1").arg(info.value<SymbolLockMsg>().locked ? 1 : 0);
        if (info.userType() == qMetaTypeId<AccountLockMsg>())
            return QStringLiteral("accountLock:%1").arg(info.value<AccountLockMsg>().locked ? 1 : 0);
        if (info.userType() == qMetaTypeId<SymbolPriceMsg>()) {
            const auto m = info.value<SymbolPriceMsg>();
            return QStringLiteral("price:%1@%2").arg(m.symbol).arg(m.price);
        }
        return QStringLiteral("other");
    }
};

// Every test starts and ends with no tab, no account list, no creators.
void resetWorkspaceState();
