#pragma once
// std::to_chars / std::from_chars for numbers, floats included. The browser build's libc++ has
// them for integers only; there a float goes through the C library (cToChars, cFromChars), in
// the same forms: the shortest text that reads back to the same float, and no leading space or
// '+'. Both paths are built everywhere, so the tests compare them.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace eng {

namespace detail {
template <class T>
std::from_chars_result cFromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    char buf[64];
    const size_t n = static_cast<size_t>(last - first);
    if (n == 0 || n >= sizeof buf || *first == ' ' || *first == '+' ||
        (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    char* end = nullptr;
    const long double v = std::strtold(buf, &end);
    if (end == buf) return {first, std::errc::invalid_argument};
    value = static_cast<T>(v);
    return {first + (end - buf), std::errc()};
}

template <class T>
std::to_chars_result cToChars(char* first, char* last, T value) {
    static_assert(std::is_floating_point_v<T>);
    // The fewest significant digits that read back, then the shorter of the scientific and
    // the plain spelling of them (plain on a tie), as std::to_chars does.
    char sci[64], plain[400];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<T>(std::strtod(sci, nullptr)) == value) break;
    }
    int len = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = std::strchr(sci, 'e');
    const int exp = e ? std::atoi(e + 1) : 0;
    const int decimals = digits - 1 - exp > 0 ? digits - 1 - exp : 0;
    const int plainLen =
        std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
    const char* out = sci;
    if (plainLen > 0 && plainLen <= len && plainLen < static_cast<int>(sizeof plain) &&
        static_cast<T>(std::strtod(plain, nullptr)) == value) {
        out = plain;
        len = plainLen;
    }
    if (len < 0 || len > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, out, static_cast<size_t>(len));
    return {first + len, std::errc()};
}
}  // namespace detail

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#ifndef __cpp_lib_to_chars
    if constexpr (std::is_floating_point_v<T>)
        return detail::cFromChars(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
#ifndef __cpp_lib_to_chars
    if constexpr (std::is_floating_point_v<T>)
        return detail::cToChars(first, last, value);
    else
#endif
        return std::to_chars(first, last, value);
}

}  // namespace eng
