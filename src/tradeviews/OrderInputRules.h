#pragma once
// Rules the order inputs of the trading views share: the exchange class that
// decides an input's order types and rows, Hong Kong's today by the rules
// clock, the duration bits with the validity date's checks, and the press
// guard that holds one press for all its questions.
#include <QDate>
#include <cstdint>
#include <QString>

#include "MarketRecords.h"
#include "TradeBaseWidget.h"

class SymbolLineView;
struct STAddOrderRequest;

class QCheckBox;

namespace orderrules {

// Instruction words the inputs write (their meaning belongs to the gateway).
constexpr uint32_t kOddLotBits = 0x3;
constexpr uint32_t kInactiveBit = 0x20;
constexpr uint32_t kFakBit = 0x80;
constexpr uint32_t kFokBit = 0x100;
constexpr uint32_t kAuctionBit = 0x200;
constexpr uint32_t kEnhancedBit = 0x400;
constexpr uint32_t kGoodTillBit = 0x100000;
constexpr uint32_t kAlgoBit = 0x8000000;    // instruction1
constexpr uint32_t kAfterHoursBit = 0x200;  // instruction2
constexpr int kAfterHoursRight = 1;
// Prices at or below it are no price.
constexpr double kZero = 1e-9;

// The T+1 box by the day-session rule of the rules clock: outside 08:45 to
// 16:30 Hong Kong time (or when `forced`) ticked and locked, else free with
// its state kept.
void applyAfterHoursRule(QCheckBox* box, bool forced = false);

enum ExchangeClass { SEHK, USSecurity, HKFE, CNFutures, SGXFutures, USFutures, ICEFutures, Other };
ExchangeClass classOf(const market_quote::SecurityInfo& security);

// Today in Hong Kong (UTC+8) by the rules clock.
QDate hongKongToday();

// The security's name in the user's language on the symbol line, elided to
// `room` pixels in the user's font size; the full name as its tool tip.
void showSecurityName(SymbolLineView* line, const market_quote::SecurityInfo& security, int room);

// Duration codes of OrderDuraComboBox.
enum Duration { Day = 0, GTC = 1, GTD = 2, FAK = 3, FOK = 4 };

// Adds the duration's instruction bits and, for GTD, checks the validity
// date (a holiday of the exchange; before today; for other than SEHK and US
// securities after the contract's last date) and sets the expiry date. The
// caller shows its own text for a refusal.
enum Validity { Valid, Holiday, OutOfTerm };
Validity applyDuration(STAddOrderRequest& request, int duration, const QDate& date,
                       const market_quote::SecurityInfo& security);

} // namespace orderrules
