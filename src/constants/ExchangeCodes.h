#pragma once
// Exchange codes as the quote feed and the product master send them, and the
// product codes the rules below single out.

namespace ExchangeCode {
// Hong Kong
inline constexpr char HKFE[] = "HKFE";
inline constexpr char SEHK[] = "SEHK";
// United States securities
inline constexpr char USSE[] = "USSE";
inline constexpr char ASE[] = "ASE";
inline constexpr char BATS[] = "BATS";
inline constexpr char CBOE[] = "CBOE";
inline constexpr char NASDAQ[] = "NASDAQ";
inline constexpr char NYSE[] = "NYSE";
inline constexpr char OTCBB[] = "OTCBB";
// Mainland China futures
inline constexpr char DCE[] = "DCE";
inline constexpr char CFFEX[] = "CFFEX";
inline constexpr char SHFE[] = "SHFE";
inline constexpr char CZCE[] = "CZCE";
inline constexpr char INEE[] = "INEE";
// Singapore, United States futures, ICE
inline constexpr char SGX[] = "SGX";
inline constexpr char CBOT[] = "CBOT";
inline constexpr char CME[] = "CME";
inline constexpr char COMEX[] = "COMEX";
inline constexpr char NYMEX[] = "NYMEX";
inline constexpr char ICE[] = "ICE";

// Exchanges whose listed securities count as United States securities
// (besides "USSE", which counts only its ordinary shares).
inline constexpr const char* US_SECURITY_EXCHANGES[] = {ASE, BATS, CBOE, NASDAQ, NYSE, OTCBB};
// Mainland futures exchanges.
inline constexpr const char* CN_FUTURES_EXCHANGES[] = {DCE, CFFEX, SHFE, CZCE, INEE};
// United States futures exchanges (ICE is classed on its own).
inline constexpr const char* US_FUTURES_EXCHANGES[] = {CBOT, CME, COMEX, NYMEX};
} // namespace ExchangeCode

namespace ProductCode {
// HKFE products that already have an after-hours session of their own, so the
// T+1 box is not offered for them.
inline constexpr char CUS[] = "CUS";
inline constexpr char MCA[] = "MCA";
inline constexpr const char* T1_EXCLUDED[] = {CUS, MCA};
} // namespace ProductCode
