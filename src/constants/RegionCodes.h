#pragma once
// Region codes, indexed by region id (0 Hong Kong ... 4 United Kingdom).

namespace RegionCode {
inline constexpr char HK[] = "HK";
inline constexpr char US[] = "US";
inline constexpr char SG[] = "SG";
inline constexpr char CN[] = "CN";
inline constexpr char UK[] = "UK";
inline constexpr const char* BY_ID[] = {HK, US, SG, CN, UK};
} // namespace RegionCode
