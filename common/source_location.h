// CSourceLocation: the source line a call was written on, taken as a defaulted argument
// (`CSourceLocation where = CSourceLocation::current()`), as the exception types of the suite
// take it.
//
// It is std::source_location wherever the standard library has one. clang 14, the compiler of
// the fuzzing build, has the header but not the compiler support it needs; there a small class
// of the same interface stands in, on the __builtin_FILE / __builtin_LINE / __builtin_FUNCTION
// that both compilers have (its function name is the bare name, "Check" for "CSolver::Check").
#pragma once

#include <version>

#if defined(__cpp_lib_source_location)

#include <source_location>

using CSourceLocation = std::source_location;

#else

#include <cstdint>

class CSourceLocation {
public:
    static constexpr CSourceLocation current(const char* file = __builtin_FILE(),
                                             uint_least32_t line = __builtin_LINE(),
                                             const char* function = __builtin_FUNCTION()) noexcept {
        CSourceLocation where;
        where.m_file = file;
        where.m_line = line;
        where.m_function = function;
        return where;
    }

    // An origin nobody filled in: no file, line 0.
    constexpr CSourceLocation() noexcept = default;

    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr uint_least32_t line() const noexcept { return m_line; }
    constexpr uint_least32_t column() const noexcept { return 0; }

private:
    const char* m_file = "";
    const char* m_function = "";
    uint_least32_t m_line = 0;
};

#endif
