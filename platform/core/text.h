// Texts from outside the program (content files, replays, the command line) as messages quote
// them: checked as UTF-8, control characters escaped, long ones cut to a short prefix.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace seaside {

// How many characters of a text a message quotes before it cuts the rest.
inline constexpr size_t kQuotedCharacters = 64;

// The length of the UTF-8 sequence (RFC 3629) starting at text[at]; 0 when the bytes there are
// none (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
size_t utf8SequenceLength(std::string_view text, size_t at);
bool isUtf8(std::string_view text);
// Where the first control character (U+0000..U+001F or U+007F) is, or npos.
size_t findControlCharacter(std::string_view text);

// The text in quotes (double, unless `quote` says otherwise): the quote, '\' and control characters
// escaped as JSON writes them, bytes that are not UTF-8 as \xNN. A text longer than
// `maxCharacters` shows its first characters, "..." and its length: "Aaaa..." (1048576 characters).
std::string quotedText(std::string_view text, size_t maxCharacters = kQuotedCharacters, char quote = '"');

} // namespace seaside
