#pragma once

// Defines TERMINAL_TEST_ASAN in a build with AddressSanitizer: GCC names it
// by a macro, clang by a feature. In the sanitized build the tests' own code
// is not instrumented, only the code under test: the build says so.
#if defined(__SANITIZE_ADDRESS__) || defined(TERMINAL_PRODUCT_ASAN)
#define TERMINAL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERMINAL_TEST_ASAN 1
#endif
#endif
