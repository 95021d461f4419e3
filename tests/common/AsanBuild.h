#pragma once

// Defines TERMINAL_TEST_ASAN in a build with AddressSanitizer: GCC names it
// by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TERMINAL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERMINAL_TEST_ASAN 1
#endif
#endif
