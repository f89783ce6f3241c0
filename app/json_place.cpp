/*
 * Finds where things stand in JSON text, so that a fault can name its line. lineOfPointer splits
 * the pointer into tokens, lets Walker step through the raw text to the value and counts the
 * newlines before it. Walker relies on correct syntax, so the text must have been parsed before.
 * With "{" on the first line and "a": 1 on the second, the pointer /a gives 2.
 */
#include "app/json_place.h"

#include <algorithm>
#include <vector>

namespace seaside {
namespace {

// Walks valid JSON text without building values.
class Walker {
public:
    explicit Walker(std::string_view text) : text_(text) {}

    // Moves to the start of the value at the tokens below the current value; false when absent.
    bool seek(const std::vector<std::string>& tokens, size_t depth) {
        space();
        // With all tokens used the cursor stands on the wanted value. Each level uses up one token
        // and the cursor only moves forward, so a Walker serves a single search.
        if (depth == tokens.size()) return true;
        if (at_ >= text_.size()) return false;
        if (text_[at_] == '{') {
            ++at_;
            while (true) {
                space();
                if (at_ >= text_.size() || text_[at_] == '}') return false;
                const std::string key = string();
                space();
                ++at_; // ':'
                if (key == tokens[depth]) return seek(tokens, depth + 1);
                // Jumps over the whole value, nested ones included, so a key of the same name
                // deeper down is not taken for this one.
                skipValue();
                space();
                if (at_ < text_.size() && text_[at_] == ',') ++at_;
            }
        }
        if (text_[at_] == '[') {
            ++at_;
            size_t wanted = 0;
            const std::string& token = tokens[depth];
            // Only digits can name a list element; a token such as "name" or "-" finds nothing in
            // an array.
            if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            wanted = std::stoul(token);
            for (size_t index = 0;; ++index) {
                space();
                if (at_ >= text_.size() || text_[at_] == ']') return false;
                if (index == wanted) return seek(tokens, depth + 1);
                skipValue();
                space();
                if (at_ < text_.size() && text_[at_] == ',') ++at_;
            }
        }
        return false;
    }

    size_t offset() const { return at_; }

private:
    void space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }

    // A string's text with the simple escapes undone (enough to compare keys).
    std::string string() {
        // Expects the cursor on the opening quote and leaves it just after the closing one.
        std::string out;
        ++at_; // '"'
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
                ++at_;
                const char c = text_[at_];
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 'b' ? '\b' : c == 'f' ? '\f' : c;
            } else {
                out += text_[at_];
            }
            ++at_;
        }
        ++at_;
        return out;
    }

    void skipValue() {
        space();
        if (at_ >= text_.size()) return;
        const char c = text_[at_];
        if (c == '"') {
            string();
            return;
        }
        if (c == '{' || c == '[') {
            // One counter serves braces and brackets alike, which is enough because valid text
            // nests them properly. Strings are skipped whole, so a bracket inside quotes does not
            // count.
            int depth = 0;
            while (at_ < text_.size()) {
                const char d = text_[at_];
                if (d == '"') {
                    string();
                    continue;
                }
                if (d == '{' || d == '[') ++depth;
                if (d == '}' || d == ']') --depth;
                ++at_;
                if (depth == 0) return;
            }
            return;
        }
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']') ++at_;
    }

    std::string_view text_;
    size_t at_ = 0;
};

// An empty pointer means the whole document and gives no tokens. "/" gives one empty token, and
// "/a/" gives "a" and an empty one, because the loop still runs when start equals the size.
std::vector<std::string> tokensOf(std::string_view pointer) {
    std::vector<std::string> tokens;
    if (pointer.empty()) return tokens;
    size_t start = 1;
    while (start <= pointer.size()) {
        size_t end = pointer.find('/', start);
        if (end == std::string_view::npos) end = pointer.size();
        std::string token;
        for (size_t i = start; i < end; ++i) {
            // Both escapes are undone in a single pass, so "~01" becomes "~1" and not "/".
            if (pointer[i] == '~' && i + 1 < end) {
                token += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        tokens.push_back(std::move(token));
        start = end + 1;
    }
    return tokens;
}

} // namespace

int lineOfOffset(std::string_view text, size_t offset) {
    // An offset past the end counts as the end. Only newlines before the offset are counted, so a
    // newline belongs to the line it closes.
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int lineOfPointer(std::string_view text, std::string_view pointer) {
    Walker walker(text);
    if (!walker.seek(tokensOf(pointer), 0)) return 0;
    return lineOfOffset(text, walker.offset());
}

std::string appendPointer(std::string pointer, std::string_view token) {
    pointer += '/';
    // Going character by character keeps the '~' of a fresh escape from being escaped again: "a/b"
    // becomes "a~1b".
    for (char c : token) {
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer += c;
    }
    return pointer;
}

} // namespace seaside
