#pragma once
// Month letters of contract codes, January first.

namespace MonthCode {
// Futures month letters: HSI March 2024 is "HSIH4". The option chains name
// their underlying futures with these letters too.
inline constexpr char FUTURES[12] = {'F', 'G', 'H', 'J', 'K', 'M', 'N', 'Q', 'U', 'V', 'X', 'Z'};
// Call-month letters of the option views: "A" for January to "L" for
// December (HSI June 2024 is "HSIF4").
inline constexpr char CALL[12] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
} // namespace MonthCode
