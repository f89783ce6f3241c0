// Content files: reading and parsing them (with the line of every value), paths kept inside the
// content root, format versions, key checks and the wording of faults.
#include "platform/content/detail/loader.h"
#include "platform/content/names.h"
#include "platform/content/path.h"
#include "platform/core/numbers.h"
#include "platform/core/text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <tuple>

namespace seaside {

namespace {

// The pointer as a fault line shows it: a token longer than a quoted name is cut, at a whole
// character, and marked "...", so a key of a megabyte does not fill the line.
std::string shownPointer(const std::string& pointer) {
    std::string out;
    for (size_t start = 0; start < pointer.size();) {
        const size_t end = std::min(pointer.find('/', start + 1), pointer.size());
        const std::string_view token(pointer.data() + start, end - start); // with its leading '/'
        if (token.size() <= kQuotedCharacters + 1) {
            out += token;
        } else {
            size_t cut = kQuotedCharacters + 1;
            while (cut > 1 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) --cut;
            out += token.substr(0, cut);
            out += "...";
        }
        start = end;
    }
    return out;
}

} // namespace

std::string ContentIssue::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    if (line > 0 && column > 0) out += ":" + std::to_string(column);
    out += ": ";
    if (!pointer.empty()) out += "at " + shownPointer(pointer) + ": ";
    if (warning) out += "warning: ";
    return out + message;
}

namespace content {

using Json = nlohmann::json;

// Reads JSON text into a Document in one pass, noting the line of every value and every duplicate
// key, which would otherwise silently let the last one win. It keeps its own stack, so deep
// nesting cannot exhaust the call stack. It accepts what nlohmann's strict parser accepts; text
// it refuses is left to that parser, whose wording the fault keeps.
//
// Deferring a scene's objects, it checks the elements of the root's "objects" list as it reads
// them but keeps only where each lies; the checker reads them one at a time later (parseElement),
// so a large scene never has its whole tree in memory.
class Parser {
public:
    struct Duplicate {
        std::string pointer;
        std::string key;
        int line;
    };

    Parser(std::string_view text, Document& doc, uint32_t firstLine = 1, bool deferObjects = false)
        : text_(text), doc_(doc), deferObjects_(deferObjects), currentLine_(firstLine), line_(firstLine) {}

    // False when the text is no JSON.
    bool run() {
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        bool wantValue = true;
        while (true) {
            if (wantValue) {
                skipSpace();
                valueStart_ = pos_;
                if (!keyed_) line_ = currentLine_;
                if (pos_ >= text_.size()) return false;
                const char c = text_[pos_];
                if (c == '{' || c == '[') {
                    ++pos_;
                    open(c == '{' ? Value::Kind::Object : Value::Kind::Array);
                    skipSpace();
                    if (pos_ < text_.size() && text_[pos_] == (c == '{' ? '}' : ']')) {
                        ++pos_;
                        close();
                        wantValue = false;
                    } else if (c == '{' && !readKey()) {
                        return false;
                    }
                    continue;
                }
                if (!scalar(start())) return false;
                finish();
                wantValue = false;
                continue;
            }
            // After a value: the next member, or the end of the innermost container.
            if (levels_.empty()) break;
            skipSpace();
            if (pos_ >= text_.size()) return false;
            const bool inObject = container(levels_.back()).kind_ == Value::Kind::Object;
            const char c = text_[pos_++];
            if (c == ',') {
                if (inObject && !readKey()) return false;
                wantValue = true;
            } else if (c == (inObject ? '}' : ']')) {
                close();
            } else {
                return false;
            }
        }
        skipSpace();
        if (pos_ != text_.size()) return false;
        doc_.rootValue = keep(pending_.data(), 1);
        return true;
    }

    std::vector<Duplicate>& duplicates() { return duplicates_; }
    // Root "objects" lists deferred: more than one (a duplicate key) and the document is read whole.
    int deferredLists() const { return deferredLists_; }

private:
    // An open container: it stands in pending_ just before its finished children.
    struct Level {
        size_t firstChild = 0;                // in pending_
        std::optional<size_t> replacedChild;  // the member a duplicate key's value replaces
        bool defers = false;                  // the root's "objects", whose elements are not kept
    };

    // Inside an element of a deferred list: what is read is checked, not kept.
    bool discarding() const { return levels_.size() >= 2 && levels_[1].defers; }

    Value& container(const Level& level) { return pending_[level.firstChild - 1]; }

    void skipSpace() {
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '\n') ++currentLine_;
            else if (c != ' ' && c != '\t' && c != '\r') break;
        }
    }

    // A value starting here, with the key and line read before it; built in place.
    Value& start() {
        if (levels_.size() == 2 && levels_[1].defers)
            doc_.deferred.push_back({static_cast<uint32_t>(valueStart_), 0, line_});
        Value& value = pending_.emplace_back();
        value.line_ = line_;
        if (keyed_) {
            value.key_ = key_.data();
            value.keySize_ = static_cast<uint32_t>(key_.size());
            keyed_ = false;
        }
        return value;
    }

    void open(Value::Kind kind) {
        if (kind == Value::Kind::Object) ++doc_.objectCount;
        Value& opened = start();
        opened.kind_ = kind;
        const bool defers = deferObjects_ && kind == Value::Kind::Array && levels_.size() == 1 &&
                            container(levels_[0]).kind_ == Value::Kind::Object && opened.key() == "objects";
        levels_.emplace_back().firstChild = pending_.size();
        levels_.back().defers = defers;
        if (defers) ++deferredLists_;
    }

    // Copies values side by side into the document, where they stay; their children learn where
    // their container is.
    Value* keep(const Value* first, size_t count) {
        if (discarding()) return nullptr;
        if (doc_.blocks.empty() || doc_.blocks.back().capacity() - doc_.blocks.back().size() < count) {
            // About one value for every 8 bytes of text fits most files in one block; a scene whose
            // objects are deferred keeps only its few other values.
            const size_t first = deferObjects_ ? 64 : text_.size() / 8 + 64;
            const size_t capacity = doc_.blocks.empty() ? first : 2 * doc_.blocks.back().capacity();
            doc_.blocks.emplace_back().reserve(std::max(capacity, count));
        }
        std::vector<Value>& block = doc_.blocks.back();
        block.insert(block.end(), first, first + count);
        Value* kept = block.data() + (block.size() - count);
        for (size_t i = 0; i < count; ++i)
            if (kept[i].kind_ == Value::Kind::Array || kept[i].kind_ == Value::Kind::Object)
                for (uint32_t child = 0; child < kept[i].size_; ++child) kept[i].children_[child].parent_ = &kept[i];
        return kept;
    }

    void close() {
        const Level level = levels_.back();
        levels_.pop_back();
        const size_t count = pending_.size() - level.firstChild;
        Value& closed = container(level);
        closed.children_ = keep(pending_.data() + level.firstChild, count);
        closed.size_ = static_cast<uint32_t>(count);
        pending_.resize(level.firstChild);
        finish();
    }

    // The value just finished; after a duplicate key, the earlier member keeps its place and
    // line and takes this value.
    void finish() {
        if (levels_.size() == 2 && levels_[1].defers) {
            // An element of a deferred list: only where it ends is kept.
            doc_.deferred.back().end = static_cast<uint32_t>(pos_);
            pending_.pop_back();
            return;
        }
        if (levels_.empty() || !levels_.back().replacedChild) return;
        Value& earlier = pending_[*levels_.back().replacedChild];
        Value later = pending_.back();
        later.key_ = earlier.key_;
        later.keySize_ = earlier.keySize_;
        later.line_ = earlier.line_;
        earlier = later;
        pending_.pop_back();
        levels_.back().replacedChild.reset();
    }

    // An object member's key and its colon.
    bool readKey() {
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != '"') return false;
        const uint32_t keyLine = currentLine_;
        if (!readString(key_)) return false;
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != ':') return false;
        ++pos_;
        Level& top = levels_.back();
        for (size_t i = top.firstChild; i < pending_.size(); ++i)
            if (pending_[i].key() == key_) {
                duplicates_.push_back({pointerOfKey(), std::string(key_), static_cast<int>(keyLine)});
                top.replacedChild = i;
                break;
            }
        line_ = keyLine;
        keyed_ = true;
        return true;
    }

    // The pointer of the key just read, from the open containers (only for faults).
    std::string pointerOfKey() {
        std::string pointer;
        for (size_t i = 1; i < levels_.size(); ++i) {
            const Level& parent = levels_[i - 1];
            if (container(parent).kind_ == Value::Kind::Object)
                appendToken(pointer, container(levels_[i]).key());
            else if (parent.defers)
                appendToken(pointer, std::to_string(doc_.deferred.size() - 1));
            else
                appendToken(pointer, std::to_string(levels_[i].firstChild - 1 - parent.firstChild));
        }
        appendToken(pointer, key_);
        return pointer;
    }

    bool scalar(Value& value) {
        const char c = text_[pos_];
        if (c == '"') {
            std::string_view text;
            if (!readString(text)) return false;
            value.kind_ = Value::Kind::String;
            value.text_ = text.data();
            value.size_ = static_cast<uint32_t>(text.size());
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return readNumber(value);
        for (auto [word, kind, truth] : {std::tuple{std::string_view("true"), Value::Kind::Boolean, true},
                                         std::tuple{std::string_view("false"), Value::Kind::Boolean, false},
                                         std::tuple{std::string_view("null"), Value::Kind::Null, false}})
            if (std::string_view(text_).substr(pos_, word.size()) == word) {
                pos_ += word.size();
                value.kind_ = kind;
                value.boolean_ = truth;
                return true;
            }
        return false;
    }

    bool digitAt(size_t at) const { return at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; }

    bool readNumber(Value& value) {
        const size_t start = pos_;
        const bool negative = text_[pos_] == '-';
        if (negative) ++pos_;
        if (!digitAt(pos_)) return false;
        if (text_[pos_++] != '0')
            while (digitAt(pos_)) ++pos_;
        const size_t integerEnd = pos_;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            if (!digitAt(++pos_)) return false;
            while (digitAt(pos_)) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digitAt(pos_)) return false;
            while (digitAt(pos_)) ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (pos_ == integerEnd) {
            // An integer: unsigned when not negative, else signed, as long as it fits.
            uint64_t magnitude = 0;
            auto [end, error] = std::from_chars(first + (negative ? 1 : 0), last, magnitude);
            if (error == std::errc() && !negative) {
                value.kind_ = Value::Kind::Unsigned;
                value.unsigned_ = magnitude;
                return true;
            }
            if (error == std::errc() && magnitude <= uint64_t(INT64_MAX) + 1) {
                value.kind_ = Value::Kind::Integer;
                value.integer_ = static_cast<int64_t>(0 - magnitude);
                return true;
            }
        }
        double number = 0;
        auto [end, error] = parseFloating(first, last, number);
        if (error == std::errc::result_out_of_range) {
            // Beyond a double: nlohmann's rules decide (zero when too small, a fault when too large).
            try {
                number = Json::parse(std::string(first, last)).get<double>();
            } catch (const Json::exception&) {
                return false;
            }
        } else if (error != std::errc()) {
            return false;
        }
        value.kind_ = Value::Kind::Float;
        value.float_ = number;
        return true;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u".
    bool readCodeUnit(uint32_t& unit) {
        if (pos_ + 4 > text_.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(text_[pos_++]);
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<uint32_t>(digit);
        }
        return true;
    }

    void append(const char* first, size_t count) { doc_.strings.insert(doc_.strings.end(), first, first + count); }

    void appendCodePoint(uint32_t point) {
        char bytes[4];
        size_t count = 0;
        if (point < 0x80) {
            bytes[count++] = static_cast<char>(point);
        } else if (point < 0x800) {
            bytes[count++] = static_cast<char>(0xC0 | (point >> 6));
            bytes[count++] = static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            bytes[count++] = static_cast<char>(0xE0 | (point >> 12));
            bytes[count++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (point & 0x3F));
        } else {
            bytes[count++] = static_cast<char>(0xF0 | (point >> 18));
            bytes[count++] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            bytes[count++] = static_cast<char>(0x80 | (point & 0x3F));
        }
        append(bytes, count);
    }

    bool readEscape() {
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_++];
        char plain = 0;
        switch (c) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            uint32_t unit = 0;
            if (!readCodeUnit(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                // A high surrogate must be followed by a low one.
                uint32_t low = 0;
                if (text_.compare(pos_, 2, "\\u") != 0) return false;
                pos_ += 2;
                if (!readCodeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            appendCodePoint(unit);
            return true;
        }
        default: return false;
        }
        append(&plain, 1);
        return true;
    }

    // The length of the UTF-8 sequence of two to four bytes here, checked as RFC 3629 requires; 0
    // when it is malformed.
    size_t multibyteLength() const {
        const auto byte = [&](size_t at) { return at < text_.size() ? static_cast<unsigned char>(text_[at]) : 0u; };
        const unsigned lead = byte(pos_);
        unsigned low = 0x80, high = 0xBF;
        size_t count = 0;
        if (lead >= 0xC2 && lead <= 0xDF) count = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) count = 3;
        else if (lead >= 0xF0 && lead <= 0xF4) count = 4;
        else return 0;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        const unsigned second = byte(pos_ + 1);
        if (second < low || second > high) return 0;
        for (size_t i = 2; i < count; ++i)
            if (byte(pos_ + i) < 0x80 || byte(pos_ + i) > 0xBF) return 0;
        return count;
    }

    // A string from its opening quote: a view of the text, or once it holds an escape, of its
    // unescaped copy in the document's strings.
    bool readString(std::string_view& out) {
        const size_t first = ++pos_;
        std::optional<size_t> copy;  // where the unescaped copy starts
        while (true) {
            size_t run = pos_;
            while (run < text_.size()) {
                const auto c = static_cast<unsigned char>(text_[run]);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++run;
            }
            if (copy) append(text_.data() + pos_, run - pos_);
            pos_ = run;
            if (pos_ >= text_.size()) return false;
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!copy) {
                    // Unescaped text is never longer than its source, so this keeps the strings
                    // where they are while values point at them.
                    if (doc_.strings.capacity() == 0) doc_.strings.reserve(text_.size());
                    copy = doc_.strings.size();
                    append(text_.data() + first, pos_ - first);
                }
                ++pos_;
                if (!readEscape()) return false;
            } else {
                const size_t length = multibyteLength();
                if (length == 0) return false;
                if (copy) append(text_.data() + pos_, length);
                pos_ += length;
            }
        }
        out = copy ? std::string_view(doc_.strings.data() + *copy, doc_.strings.size() - *copy)
                   : std::string_view(text_.data() + first, pos_ - first);
        ++pos_;
        return true;
    }

    std::string_view text_;
    Document& doc_;
    bool deferObjects_;
    int deferredLists_ = 0;
    size_t pos_ = 0;
    size_t valueStart_ = 0;
    uint32_t currentLine_;
    // The next value's line, and its key when it is an object member.
    uint32_t line_;
    std::string_view key_;
    bool keyed_ = false;
    std::vector<Value> pending_;  // finished children of the open containers, innermost last
    std::vector<Level> levels_;
    std::vector<Duplicate> duplicates_;
};

namespace {

int lineAtByte(const std::string& text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The parser's message without its own prefix and position ("[json.exception...] parse error at
// line 3, column 5: "), which the issue gives in its own form.
std::string parserMessage(const char* what) {
    std::string message = what;
    if (const size_t at = message.find("parse error"); at != std::string::npos) {
        if (const size_t colon = message.find(": ", at); colon != std::string::npos) message.erase(0, colon + 2);
    } else if (message.starts_with("[json.exception.")) {
        if (const size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool readText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::error_code ec;
    if (const uintmax_t size = fs::file_size(path, ec); !ec) text.reserve(size);
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
    return !in.bad();
}

} // namespace

double Value::number() const {
    switch (kind_) {
    case Kind::Integer: return static_cast<double>(integer_);
    case Kind::Unsigned: return static_cast<double>(unsigned_);
    case Kind::Float: return float_;
    default: return 0;
    }
}

std::optional<int64_t> Value::integer() const {
    if (kind_ == Kind::Unsigned) return unsigned_ > uint64_t(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(unsigned_);
    if (kind_ == Kind::Integer) return integer_;
    return std::nullopt;
}

const Value* Value::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const Value& member : children())
        if (member.key() == key) return &member;
    return nullptr;
}

std::string Value::pointer() const {
    std::vector<const Value*> path;
    for (const Value* at = this; at->parent_; at = at->parent_) path.push_back(at);
    std::string pointer;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const Value& at = **it;
        if (at.parent_->isObject()) appendToken(pointer, at.key());
        else appendToken(pointer, std::to_string(&at - at.parent_->children_));
    }
    return pointer;
}

std::unique_ptr<Document> parseDocument(std::string name, std::string content, std::vector<ContentIssue>& issues,
                                        bool deferObjects) {
    auto doc = std::make_unique<Document>();
    doc->name = std::move(name);
    doc->text = std::move(content);
    const std::string& text = doc->text;
    if (text.size() >= UINT32_MAX) {
        issues.push_back({doc->name, "", 0, "too large to read (a content file is smaller than 4 GB)"});
        return nullptr;
    }
    std::optional<Parser> parser(std::in_place, text, *doc, 1, deferObjects);
    bool parsed = parser->run();
    if (parsed && parser->deferredLists() > 1) {
        // Two "objects" keys: the later one wins, read whole like any other value.
        doc->blocks.clear();
        doc->strings.clear();
        doc->deferred.clear();
        doc->objectCount = 0;
        parser.emplace(text, *doc);
        parsed = parser->run();
    }
    if (!parsed) {
        // nlohmann's parser words the fault.
        ContentIssue issue{doc->name, "", 0, "malformed JSON"};
        try {
            [[maybe_unused]] const Json refused = Json::parse(text);
        } catch (const Json::parse_error& e) {
            issue.line = lineAtByte(text, e.byte);
            // The parser counts the column of its line, which the issue gives in its own form.
            int line = 0, column = 0;
            if (const char* at = std::strstr(e.what(), "at line ");
                at && std::sscanf(at, "at line %d, column %d", &line, &column) == 2 && line == issue.line)
                issue.column = column;
            issue.message += ": " + parserMessage(e.what());
        } catch (const Json::exception& e) {
            // A number too large for a double.
            issue.message += ": " + parserMessage(e.what());
        }
        issues.push_back(std::move(issue));
        return nullptr;
    }
    for (Parser::Duplicate& duplicate : parser->duplicates())
        issues.push_back({doc->name, std::move(duplicate.pointer), duplicate.line, "duplicate key " + quotedText(duplicate.key)});
    return doc;
}

bool parseElement(std::string_view text, uint32_t line, size_t index, Document& part) {
    part.blocks.clear();
    part.strings.clear();
    // Unescaped strings are never longer than their source: reserved so, they never move.
    part.strings.reserve(text.size());
    part.rootValue = nullptr;
    part.pointerPrefix = "/objects/" + std::to_string(index);
    // Checked once already: its faults were reported when the scene was read.
    Parser parser(text, part, line);
    return parser.run();
}

void appendToken(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (char c : key) {
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer += c;
    }
}

std::string describe(const Value& value) {
    if (value.isArray()) return "a list";
    if (value.isObject()) return "an object";
    Json scalar;
    switch (value.kind()) {
    case Value::Kind::Boolean: scalar = value.boolean(); break;
    case Value::Kind::Integer: scalar = value.signedInteger(); break;
    case Value::Kind::Unsigned: scalar = value.unsignedInteger(); break;
    case Value::Kind::Float: scalar = value.number(); break;
    // Cut at a whole character, escaped, with its length when long.
    case Value::Kind::String: return quotedText(value.text(), 38);
    default: break;
    }
    return scalar.dump();
}

std::string describeNumbers(const Value& value) {
    if (!value.isArray()) return describe(value);
    if (value.size() == 0) return "an empty list";
    for (const Value& element : value.children())
        if (!element.isNumber()) return "a list holding " + describe(element);
    static constexpr const char* kCounts[] = {"", "one number", "two numbers", "three numbers", "four numbers", "five numbers"};
    return "a list of " + (value.size() < std::size(kCounts) ? std::string(kCounts[value.size()])
                                                              : std::to_string(value.size()) + " numbers");
}

std::string closest(std::string_view wrong, const std::vector<std::string>& candidates) {
    if (wrong.size() > kMaxMisspeltName) return "";
    const std::string* best = nullptr;
    size_t bestDistance = std::max<size_t>(2, wrong.size() / 3) + 1;
    for (const std::string& candidate : candidates) {
        size_t distance = editDistance(wrong, candidate, bestDistance);
        // A longer name that begins with the wrong one ("delay" for "delayTime") is a near miss too.
        if (wrong.size() >= 3 && startsWithIgnoringCase(candidate, wrong)) distance = std::min<size_t>(distance, 1);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &candidate;
        }
    }
    return best ? "; did you mean \"" + *best + "\"?" : "";
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// ---- Checker: issues and files ------------------------------------------------------------------

Checker::Checker(Engine& engine, fs::path root) : engine_(engine), root_(std::move(root)) {
    std::error_code ec;
    canonicalRoot_ = fs::weakly_canonical(root_, ec);
    if (ec) canonicalRoot_ = root_;
    for (const auto& [name, asset] : engine_.assets().all()) assetTable_.emplace(name, AssetEntry{&asset->type(), "made in code"});
}

void Checker::issue(const Document& doc, const Value& at, std::string message) {
    issues_.push_back({doc.name, doc.pointerPrefix + at.pointer(), at.line(), std::move(message)});
}

void Checker::issue(std::string file, std::string message) { issues_.push_back({std::move(file), "", 0, std::move(message)}); }

std::optional<std::string> Checker::contentPath(const Value& value, const Document& doc, bool folderAllowed) {
    if (!value.isString() || value.text().empty()) {
        issue(doc, value, "expected a path relative to the content root, found " + describe(value));
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> relative = resolveContentPath(root_, canonicalRoot_, value.text(), folderAllowed, error);
    if (!relative) issue(doc, value, error);
    return relative;
}

std::optional<std::string> Checker::rootRelative(const fs::path& file) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(file, ec);
    const fs::path inside = canonical.lexically_relative(canonicalRoot_);
    if (ec || inside.empty() || *inside.begin() == "..") {
        issue(file.generic_string(), "lies outside the content root " + root_.generic_string());
        return std::nullopt;
    }
    return inside.generic_string();
}

const Document* Checker::open(const std::string& name) {
    if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
    std::string text;
    std::unique_ptr<Document> doc;
    if (!readText(root_ / name, text)) {
        issue(name, "cannot be read");
    } else {
        // A large scene's objects are read one at a time (twice: for the ids, then the fields); a
        // small one's tree costs little beside the objects it makes and is read once, whole.
        const bool defer = name.ends_with(".scene.json") && text.size() >= kDeferredSceneBytes;
        doc = parseDocument(name, std::move(text), issues_, defer);
        if (doc) ++filesChecked_;
    }
    return documents_.emplace(name, std::move(doc)).first->second.get();
}

void Checker::close(const std::string& name) { documents_.erase(name); }

bool Checker::checkFormat(const Document& doc) {
    if (!doc.root().isObject()) {
        issue(doc, doc.root(), "expected an object, found " + describe(doc.root()));
        return false;
    }
    // Every file may name the JSON Schema it follows, for editors; the loader only checks it is a text.
    if (const Value* schema = doc.root().find("$schema"); schema && !schema->isString())
        issue(doc, *schema, "expected the schema's path or address as a text, found " + describe(*schema));
    const Value* written = doc.root().find("format");
    if (!written) {
        issue(doc, doc.root(), fmt::format("missing \"format\" (this runtime reads format {})", kFormat));
        return true;
    }
    const std::optional<int64_t> format = written->integer();
    if (!format || *format < 1) {
        issue(doc, *written, fmt::format("expected a format number (this runtime reads up to {}), found {}", kFormat,
                                          describe(*written)));
        return false;
    }
    if (*format > kFormat) {
        issue(doc, *written, fmt::format("format {} is newer than this runtime reads ({})", *format, kFormat));
        return false;
    }
    return true;
}

bool Checker::checkKeys(const Value& object, std::initializer_list<std::string_view> allowed, const Document& doc,
                        std::string_view what) {
    bool ok = true;
    for (const Value& member : object.children()) {
        const std::string_view key = member.key();
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::vector<std::string> names(allowed.begin(), allowed.end());
        std::string hint = closest(key, names);
        if (hint.empty()) hint = " (expected " + joinNames(names) + ")";
        issue(doc, member, "unknown key " + quotedText(key) + " in " + std::string(what) + hint);
        ok = false;
    }
    return ok;
}

void Checker::listAssetFolder(const std::string& folder, const Document& doc, const Value& at,
                              std::vector<std::string>& files) {
    const fs::path base = folder == "." ? root_ : root_ / folder;
    std::vector<std::string> found;
    std::set<fs::path> seenFolders;
    std::error_code ec;
    seenFolders.insert(fs::weakly_canonical(base, ec));
    // Folder links are followed only while they stay inside the root, and each folder is read once,
    // so a link loop ends.
    fs::recursive_directory_iterator it(base, fs::directory_options::follow_directory_symlink, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        const fs::path relative = it->path().lexically_relative(root_);
        const fs::path canonical = fs::weakly_canonical(it->path(), entryError);
        const fs::path inside = canonical.lexically_relative(canonicalRoot_);
        const bool isFolder = it->is_directory(entryError);
        if (entryError || inside.empty() || *inside.begin() == "..") {
            issue(doc, at, relative.generic_string() + " leaves the content root (through a symbolic link)");
            if (isFolder) it.disable_recursion_pending();
            continue;
        }
        if (isFolder) {
            if (!seenFolders.insert(canonical).second) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(entryError) && relative.filename().string().ends_with(".asset.json"))
            found.push_back(relative.generic_string());
    }
    if (ec) issue(doc, at, "cannot read the folder " + folder + ": " + ec.message());
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

} // namespace content
} // namespace seaside
