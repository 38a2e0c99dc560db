// LVX_UNDER_ADDRESS_SANITIZER is defined when this file is compiled with AddressSanitizer
// (gcc says so with __SANITIZE_ADDRESS__, clang through __has_feature): code that forks or
// counts the heap's bytes must then speak to the sanitizer's allocator, and tests that limit the
// address space cannot run (the sanitizer reserves terabytes of it).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define LVX_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LVX_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
