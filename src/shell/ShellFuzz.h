#pragma once
// Bytes entry point of the notice page builder (the broker's notice texts
// come from the network): the bytes up to the first zero byte are the
// title, the rest the text. Aborts when the page breaks its rules.
#include <cstddef>
#include <cstdint>

int fuzzNoticePageBytes(const uint8_t* data, size_t size);
