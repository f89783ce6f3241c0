/*
 * Turns text into floats and doubles and floats into text, with results in the style of
 * std::from_chars and std::to_chars. Parsing first finds by hand where the number ends, then gives
 * only that piece to strtof or strtod, which on their own would also take leading blanks, '+' and
 * hexadecimal. Formatting lets fmt write into the caller's buffer and compares the length needed
 * with the room there.
 */
#include "platform/core/numbers.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace seaside {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithWord(const char* at, const char* last, const char* word) {
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'I' (0x49) into 'i' (0x69),
    // so `word` must be in small letters.
    for (; *word; ++word, ++at)
        if (at == last || (*at | 0x20) != *word) return false;
    return true;
}

// Past the longest number of the general format at `first`, or `first` when there is none.
const char* numberEnd(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    // The longer word goes first: "inf" would match "infinity" too and end the number after three
    // letters.
    if (startsWithWord(at, last, "infinity")) return at + 8;
    if (startsWithWord(at, last, "inf") || startsWithWord(at, last, "nan")) return at + 3;
    const char* digits = at;
    while (at != last && isDigit(*at)) ++at;
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && isDigit(*at)) ++at;
        any = any || at != fraction;
    }
    // At least one digit on either side of the point is needed: "5." and ".5" are numbers, "-" and
    // "." are not.
    if (!any) return first;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* exponentDigits = exponent;
        while (exponent != last && isDigit(*exponent)) ++exponent;
        // An exponent without digits is left unread: in "2e+" the number ends after the 2.
        if (exponent != exponentDigits) at = exponent;
    }
    return at;
}

template <class T> std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtof and strtod need a terminated string, which the caller's range need not be.
    const std::string text(first, end);
    // They set errno on failure but never clear it, so an older ERANGE would look like this
    // number's.
    errno = 0;
    char* stop = nullptr;
    // A float is read by strtof, since going through double could round twice.
    const T parsed = std::is_same_v<T, float> ? std::strtof(text.c_str(), &stop) : std::strtod(text.c_str(), &stop);
    // Subnormal results are in range (strtod says ERANGE for them too); zero or infinity are not.
    if (errno == ERANGE && (parsed == 0 || parsed > std::numeric_limits<T>::max() || parsed < -std::numeric_limits<T>::max()))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {first + (stop - text.c_str()), std::errc()};
}

} // namespace

std::from_chars_result parseFloating(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

std::from_chars_result parseFloating(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}

std::to_chars_result formatShortest(char* first, char* last, float value) {
    const auto result = fmt::format_to_n(first, static_cast<size_t>(last - first), "{}", value);
    // `size` is the length of the whole text, even when only part of it was written.
    if (result.size > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    return {result.out, std::errc()};
}

std::to_chars_result formatFixed(char* first, char* last, float value, int precision) {
    const auto result = fmt::format_to_n(first, static_cast<size_t>(last - first), "{:.{}f}", value, precision);
    if (result.size > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    return {result.out, std::errc()};
}

} // namespace seaside
