#pragma once
// Trading and display rights. The login result's entitlement text carries the
// right keys; CSessionInfo turns every key it finds into the right's number,
// and each "TRADE." key also into a trading right for its exchange.

namespace Rights {

enum : int {
    OE_AHFT = 1,             // after-hours trading
    OE_ONECLICK = 2,
    ORDER_ACTIVEALL = 3,
    ORDER_CANCELALL = 4,
    ORDER_INACTIVEALL = 5,
    ORDER_RESET = 6,
    TRADE_HKFE = 7,
    TRADE_SEHK = 8,
    TRADE_CBOT = 9,
    TRADE_CME = 10,
    TRADE_COMEX = 11,
    TRADE_NYMEX = 12,
    TRADE_SGX = 13,
    TRADE_ICE = 14,
    DATA_DISPLAY_ICE = 15,   // ICE quotes (also the UK futures region)
    OE_SKIPCHECK_ICE = 16,   // ICE orders skip the price checks
    SI_CD = 17,
    SI_CW = 18,
    BAL_RESET = 19,
    MONITOR_PNL = 20,
    OE_BOOKTRADE = 21,
    CORPRO_PREMIUM = 22,     // the premium edition's set of functions
    CORPRO_LITE = 23,
};

struct RightKey
{
    const char* key;
    int id;
};

// Every right key of the entitlement text with its number.
inline constexpr RightKey KEYS[] = {
    {"OE.AHFT", OE_AHFT},
    {"OE.ONECLICK", OE_ONECLICK},
    {"ORDER.ACTIVEALL", ORDER_ACTIVEALL},
    {"ORDER.CANCELALL", ORDER_CANCELALL},
    {"ORDER.INACTIVEALL", ORDER_INACTIVEALL},
    {"ORDER.RESET", ORDER_RESET},
    {"TRADE.HKFE", TRADE_HKFE},
    {"TRADE.SEHK", TRADE_SEHK},
    {"TRADE.CBOT", TRADE_CBOT},
    {"TRADE.CME", TRADE_CME},
    {"TRADE.COMEX", TRADE_COMEX},
    {"TRADE.NYMEX", TRADE_NYMEX},
    {"TRADE.SGX", TRADE_SGX},
    {"TRADE.ICE", TRADE_ICE},
    {"DATA.DISPLAY.ICE", DATA_DISPLAY_ICE},
    {"OE.SKIPCHECK.ICE", OE_SKIPCHECK_ICE},
    {"SI.CD", SI_CD},
    {"SI.CW", SI_CW},
    {"BAL.RESET", BAL_RESET},
    {"MONITOR.PNL", MONITOR_PNL},
    {"OE.BOOKTRADE", OE_BOOKTRADE},
    {"CORPRO.PREMIUM", CORPRO_PREMIUM},
    {"CORPRO.LITE", CORPRO_LITE},
};

// A right key with this prefix is a trading right; the rest of the key is the
// exchange code ("TRADE.HKFE" -> "HKFE").
inline constexpr char TRADE_PREFIX[] = "TRADE.";

} // namespace Rights
