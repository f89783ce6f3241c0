// Numbers to and from text, and the bits of a value, the same on every standard library: the web
// build's lacks floating-point std::to_chars/std::from_chars and std::bit_cast.
#pragma once

#include <charconv>
#include <cstring>
#include <type_traits>

namespace seaside {

// The bits of `from` as a `To` of the same size.
template <class To, class From> To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Values compared by their bits: -0 and 0 differ (they may round differently further on), and a
// value that is not a number equals itself.
template <class T> bool sameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// std::from_chars for floating point (general format): an optional '-', digits with an optional
// point and exponent, or inf/infinity/nan; no leading blanks or '+'. `end` is past the longest
// number read; out of range leaves `value` as it was.
std::from_chars_result parseFloating(const char* first, const char* last, double& value);
std::from_chars_result parseFloating(const char* first, const char* last, float& value);

// Integers go to std::from_chars, floating point to parseFloating: one name for templates.
template <class T> std::from_chars_result parseNumber(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return parseFloating(first, last, value);
    else
        return std::from_chars(first, last, value);
}

// The shortest text that reads back as the same float (std::to_chars without a format), not
// terminated; errc::value_too_large when it does not fit.
std::to_chars_result formatShortest(char* first, char* last, float value);
// `precision` digits after the point (std::to_chars with chars_format::fixed).
std::to_chars_result formatFixed(char* first, char* last, float value, int precision);

} // namespace seaside
