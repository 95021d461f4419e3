/*
 * Holds one user's preferences as plain values with built-in defaults, so a new record is complete
 * before anything is loaded. Code that knows only a numeric id reads or writes an int through
 * viewParam, which maps the id to the member's address. The six order-warning values travel as a
 * group instead: tradeLimit copies them out into an STTradeLimit and setTradeLimit copies them
 * back. Comparison is built on both routes, so a member reachable by neither has to be compared by
 * name.
 */
#pragma once
// The user's settings: the per-user "UserInfo.cfg", the "Settings" section of
// the client-configuration document and the login-data store all hold this
// record. The ints are reached by view-parameter id (0-31; 24 is the trade
// limit, which is no int); the deposit/withdraw confirmation has no id.

#include <QString>

// The thresholds of the order-warning checks.
struct STTradeLimit
{
    // UserSettings repeats these defaults; change both places together, or a default STTradeLimit
    // no longer equals the tradeLimit() of a default UserSettings.
    QString WarnPrice = QStringLiteral("1");        // futures price deviation, percent
    QString OptionWarnPrice = QStringLiteral("3");  // option price deviation, factor
    QString WarnCount = QStringLiteral("1000");     // quantity limit
    bool FutureNeedCheck = false;
    bool OptionNeedCheck = false;
    bool CountNeedCheck = false;

    // Thresholds are compared as texts, not as numbers: "1" and "1.0" count as different.
    bool operator==(const STTradeLimit& o) const
    {
        return WarnPrice == o.WarnPrice && OptionWarnPrice == o.OptionWarnPrice && WarnCount == o.WarnCount
               && FutureNeedCheck == o.FutureNeedCheck && OptionNeedCheck == o.OptionNeedCheck
               && CountNeedCheck == o.CountNeedCheck;
    }
    bool operator!=(const STTradeLimit& o) const { return !(*this == o); }
};

struct UserSettings
{
    // Declared in this order; the comment gives the view-parameter id.
    int OrderAddConfirm = 1;           // 12
    int OrderCancelConfirm = 1;        // 13
    int CancelAllConfirm = 1;          // 18
    int ActiveAllConfirm = 1;          // 16
    int InactiveAllConfirm = 1;        // 17
    int OrderInactiveConfirm = 1;      // 15
    int OrderActiveConfirm = 1;        // 14
    int ComboTradeConfirm = 1;         // 19
    int InputClear = 0;                // 23
    int TradeDefaultFill = 0;          // 25
    int ShortCut = 0;                  // 4
    int AutoLoginEnable = 0;           // 0
    int haveReadEnable = 0;            // 1
    int AutoRunEnable = 0;             // 2
    int ShowClosedPos = 1;             // 6
    int DoubleClickPos = 1;            // 7
    int Skin = 0;                      // 10
    int LanguageType = 0;              // 3
    int OrderAddRemind = 1;            // 26
    int OrderFilledRemind = 1;         // 27
    int OrderErrorRemind = 1;          // 28
    int TradeServerRemind = 1;         // 29
    int QuotServerRemind = 1;          // 30
    int MessageBus = 1;                // 31
    int OneClickAddConfirm = 1;        // 20
    int OneClickCancelConfirm = 1;     // 21
    int OneClickCancelAllConfirm = 1;  // 22
    int UpDownColor = 0;               // 11
    // Code that walks the ids misses this member and must handle it by name, as operator== does.
    int DepositWithdrawConfirm = 1;    // no id
    int FontType = 12;                 // 5
    int LoginTips = 0;                 // 8
    int SreemLockMinute = 30;          // 9

    QString WarnPrice = QStringLiteral("1");
    QString OptionWarnPrice = QStringLiteral("3");
    QString WarnCount = QStringLiteral("1000");
    bool FutureNeedCheck = false;
    bool OptionNeedCheck = false;
    bool CountNeedCheck = false;

    // The int of a view-parameter id; null for 24 and ids outside 0-31.
    int* viewParam(int id)
    {
        // Ids do not follow the declaration order: 18 is CancelAllConfirm, the third member. The
        // pointer leads straight into this record, so a write through it changes the setting, and
        // it must not outlive the record.
        switch (id) {
        case 0: return &AutoLoginEnable;
        case 1: return &haveReadEnable;
        case 2: return &AutoRunEnable;
        case 3: return &LanguageType;
        case 4: return &ShortCut;
        case 5: return &FontType;
        case 6: return &ShowClosedPos;
        case 7: return &DoubleClickPos;
        case 8: return &LoginTips;
        case 9: return &SreemLockMinute;
        case 10: return &Skin;
        case 11: return &UpDownColor;
        case 12: return &OrderAddConfirm;
        case 13: return &OrderCancelConfirm;
        case 14: return &OrderActiveConfirm;
        case 15: return &OrderInactiveConfirm;
        case 16: return &ActiveAllConfirm;
        case 17: return &InactiveAllConfirm;
        case 18: return &CancelAllConfirm;
        case 19: return &ComboTradeConfirm;
        case 20: return &OneClickAddConfirm;
        case 21: return &OneClickCancelConfirm;
        case 22: return &OneClickCancelAllConfirm;
        case 23: return &InputClear;
        case 25: return &TradeDefaultFill;
        case 26: return &OrderAddRemind;
        case 27: return &OrderFilledRemind;
        case 28: return &OrderErrorRemind;
        case 29: return &TradeServerRemind;
        case 30: return &QuotServerRemind;
        case 31: return &MessageBus;
        default: return nullptr;
        }
    }
    // The cast lets both overloads share one table; the other one only takes an address, and the
    // const result keeps callers from writing through it.
    const int* viewParam(int id) const { return const_cast<UserSettings*>(this)->viewParam(id); }

    STTradeLimit tradeLimit() const
    {
        STTradeLimit limit;
        limit.WarnPrice = WarnPrice;
        limit.OptionWarnPrice = OptionWarnPrice;
        limit.WarnCount = WarnCount;
        limit.FutureNeedCheck = FutureNeedCheck;
        limit.OptionNeedCheck = OptionNeedCheck;
        limit.CountNeedCheck = CountNeedCheck;
        return limit;
    }
    // Inverse of tradeLimit(): a threshold added to STTradeLimit must be copied in both methods
    // and compared in its operator==, otherwise it is lost on the way or its change goes
    // unnoticed.
    void setTradeLimit(const STTradeLimit& limit)
    {
        WarnPrice = limit.WarnPrice;
        OptionWarnPrice = limit.OptionWarnPrice;
        WarnCount = limit.WarnCount;
        FutureNeedCheck = limit.FutureNeedCheck;
        OptionNeedCheck = limit.OptionNeedCheck;
        CountNeedCheck = limit.CountNeedCheck;
    }

    bool operator==(const UserSettings& o) const
    {
        // Id 24 gives null and is skipped. Whether an id gives null depends on the id alone, so a
        // non-null pointer here means the other record's pointer can be read too. An id above 31
        // would need a higher bound.
        for (int id = 0; id < 32; ++id) {
            const int* a = viewParam(id);
            if (a && *a != *o.viewParam(id))
                return false;
        }
        return DepositWithdrawConfirm == o.DepositWithdrawConfirm && tradeLimit() == o.tradeLimit();
    }
    bool operator!=(const UserSettings& o) const { return !(*this == o); }
};
