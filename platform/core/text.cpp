/*
 * Checks and quotes text that may hold arbitrary bytes. Every UTF-8 decision rests on one function
 * that measures the sequence at a position and gives 0 for bytes that form none. The validity
 * check stops at the first 0, while quoting escapes that single byte and goes on. Nothing here
 * keeps state between calls.
 */
#include "platform/core/text.h"

#include <cstdio>

namespace seaside {

size_t utf8SequenceLength(std::string_view text, size_t at) {
    // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end
    // of the text fails the range checks below.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (at >= text.size()) return 0;
    if (lead < 0x80) return 1;
    size_t count = 0;
    // The range allowed for the second byte; the leads E0, ED, F0 and F4 narrow it. For example E0
    // 80 80 is refused because 80 lies below A0.
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) count = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) count = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) count = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;  // overlong
    if (lead == 0xED) high = 0x9F; // surrogates
    if (lead == 0xF0) low = 0x90;  // overlong
    if (lead == 0xF4) high = 0x8F; // beyond U+10FFFF
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < count; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return count;
}

bool isUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

size_t findControlCharacter(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F) return at;
    }
    return std::string_view::npos;
}

std::string quotedText(std::string_view text, size_t maxCharacters, char quote) {
    std::string out(1, quote);
    size_t characters = 0;
    size_t at = 0;
    for (; at < text.size() && characters < maxCharacters; ++characters) {
        const auto c = static_cast<unsigned char>(text[at]);
        const size_t length = utf8SequenceLength(text, at);
        char escape[8];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
            ++at;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        if (c == static_cast<unsigned char>(quote) || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                std::snprintf(escape, sizeof escape, "\\u%04X", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++at;
    }
    out += quote;
    if (at < text.size()) {
        // The length counts characters; a byte that is no UTF-8 counts as one.
        for (; at < text.size(); ++characters) {
            const size_t length = utf8SequenceLength(text, at);
            at += length == 0 ? 1 : length;
        }
        // Goes in before the closing quote: with a limit of 3, abcde becomes "abc..." (5
        // characters).
        out.insert(out.size() - 1, "...");
        out += " (" + std::to_string(characters) + " characters)";
    }
    return out;
}

} // namespace seaside
