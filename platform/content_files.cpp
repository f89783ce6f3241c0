// Content files: reading and parsing with the line of every JSON pointer, paths kept inside the
// content root, format versions, key checks and the wording of faults.
#include "platform/content_detail.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_set>

namespace seaside {

// Turns the text of a content file into JSON plus a table of lines, and words the faults found in
// it. parseDocument lets the parser judge the text first, then LineScanner walks the accepted text
// to fill Document::lines and collect duplicate keys. Checker::issue looks up a fault's pointer in
// that table and gathers the faults in issues_, so checking can go on after one. Paths written in
// files pass through contentPath, which yields names relative to the root, the form in which open
// reads and caches documents.
std::string ContentIssue::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!pointer.empty()) out += "at " + pointer + ": ";
    return out + message;
}

namespace content {
namespace {

// Records the line of every value by JSON pointer (the key's line for object members) and finds
// duplicate keys, which the parser would silently let the last one win. Runs only on text the
// parser accepted, so it need not handle malformed input; it keeps its own stack, so deep nesting
// cannot exhaust the call stack.
class LineScanner {
public:
    LineScanner(const std::string& text, Document& doc) : text_(text), doc_(doc) {}

    // Each round of the loop starts at the first character of a value, with pointer naming that
    // value. Returns the pointer and line of each repeated key; the lines go straight into the
    // document.
    std::vector<std::pair<std::string, int>> run() {
        // Skips a UTF-8 byte order mark, which would otherwise be taken for the start of a value.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        skipSpace();
        // The root has the empty pointer. Its line is taken after the blank lines before it, and
        // it is where lineOf ends when nothing nearer is known.
        doc_.lines.emplace("", line_);
        std::string pointer;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '{' || c == '[') {
                ++pos_;
                // The container keeps its own pointer, because the shared variable moves on to its
                // members and their children.
                stack_.push_back({c == '{', pointer, 0, {}});
                skipSpace();
                // An empty container has no member to start, so it is closed here and then treated
                // like any finished value.
                if (pos_ < text_.size() && (text_[pos_] == '}' || text_[pos_] == ']')) {
                    ++pos_;
                    stack_.pop_back();
                } else {
                    startMember(pointer);
                    continue;
                }
            } else if (c == '"') {
                // The text is not needed, only the move past it, so that brackets and commas
                // inside a string are not taken for structure.
                readString();
            } else {
                while (pos_ < text_.size() && !isDelimiter(text_[pos_])) ++pos_;
            }
            // After a value: close finished containers, then step to the next member.
            if (!nextMember(pointer)) break;
        }
        // Handed out by value, so the list outlives the scanner, which parseDocument creates as a
        // temporary.
        return std::move(duplicates_);
    }

private:
    // One open container. index counts the commas passed and gives a list element its pointer;
    // keys holds the names seen so far and stays empty for a list.
    struct Level {
        bool object;
        std::string pointer;
        size_t index;
        std::unordered_set<std::string> keys;
    };

    // The cast matters: std::isspace is undefined for negative values, which bytes above 127 can
    // be in a plain char.
    static bool isDelimiter(char c) { return c == ',' || c == ']' || c == '}' || std::isspace(static_cast<unsigned char>(c)); }

    // The one place where lines are counted. That suffices because JSON allows no raw line break
    // inside a string.
    void skipSpace() {
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '\n') ++line_;
            else if (c != ' ' && c != '\t' && c != '\r') break;
        }
    }

    // Starts on the opening quote and leaves pos_ just past the closing one. For "ab" at 0, pos_
    // ends at 4 and the text is the 2 characters from 1.
    std::string readString() {
        const size_t start = pos_++;
        bool escaped = false;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\') {
                escaped = true;
                // Steps over the character after a backslash, so that an escaped quote does not
                // end the string.
                ++pos_;
            }
            ++pos_;
        }
        ++pos_;
        if (!escaped) return text_.substr(start + 1, pos_ - start - 2);
        // Escapes are decoded by the parser itself, so a key spelled with an escape and the same
        // key spelled plainly count as duplicates.
        return Json::parse(text_.substr(start, pos_ - start)).get<std::string>();
    }

    // Sets pointer to the first or next member of the innermost container and records its line.
    void startMember(std::string& pointer) {
        skipSpace();
        Level& top = stack_.back();
        if (!top.object) {
            pointer = childPointer(top.pointer, top.index);
            doc_.lines.emplace(pointer, line_);
            return;
        }
        // Taken before the key and the space after it are read, since the value may begin on a
        // later line.
        const int keyLine = line_;
        std::string key = readString();
        skipSpace();
        ++pos_;  // ':'
        skipSpace();
        pointer = childPointer(top.pointer, key);
        // The pointer is built first because the key is moved away here. The repeated key's line
        // goes into duplicates_, while the emplace below keeps the line of the first one.
        if (!top.keys.insert(std::move(key)).second) duplicates_.emplace_back(pointer, keyLine);
        doc_.lines.emplace(pointer, keyLine);
    }

    // Takes one character per round: a comma starts the next member, anything else closes a
    // container. In [[1,2],3] after the 2, the bracket pops the inner list, then the comma makes
    // the outer index 1 and the pointer "/1". False means the root value is finished.
    bool nextMember(std::string& pointer) {
        while (!stack_.empty()) {
            skipSpace();
            if (pos_ >= text_.size()) return false;
            if (text_[pos_++] == ',') {
                ++stack_.back().index;
                startMember(pointer);
                return true;
            }
            stack_.pop_back();
        }
        return false;
    }

    const std::string& text_;
    Document& doc_;
    size_t pos_ = 0;
    int line_ = 1;
    std::vector<Level> stack_;
    std::vector<std::pair<std::string, int>> duplicates_;
};

int lineAtByte(const std::string& text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The parser's message without its own prefix and position ("[json.exception...] parse error at
// line 3, column 5: "), which the issue gives in its own form.
std::string parserMessage(const char* what) {
    std::string message = what;
    // The words with a space match the message itself and not the "parse_error" inside the
    // bracket. The colon is searched from there on.
    if (const size_t at = message.find("parse error"); at != std::string::npos) {
        if (const size_t colon = message.find(": ", at); colon != std::string::npos) message.erase(0, colon + 2);
    } else if (message.starts_with("[json.exception.")) {
        if (const size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

// Counts the insertions, deletions and replacements that turn a into b, ignoring case: "colour"
// and "Color" are 1 apart. One row suffices, as each cell needs only its left, upper and diagonal
// neighbours.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saves the old cell before it is overwritten; it is the diagonal neighbour of the
            // next column.
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Reads in binary, so byte positions from the parser match the file. An empty file succeeds with
// an empty text, which the parser then refuses. text is left unchanged on failure.
bool readText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return false;
    text = std::move(out).str();
    return true;
}

} // namespace

// Falls back to the nearest recorded parent, so a fault about a missing key gets the line of its
// object: "/a/b" tries "/a/b", "/a" and then the root. A pointer must be empty or start with '/',
// or the erase would throw.
int Document::lineOf(std::string_view pointer) const {
    std::string at(pointer);
    while (true) {
        if (auto it = lines.find(at); it != lines.end()) return it->second;
        if (at.empty()) return 0;
        at.erase(at.rfind('/'));
    }
}

// Returns null only for text the parser refuses. Duplicate keys are reported, but the document is
// still returned so that its other faults can be found.
std::unique_ptr<Document> parseDocument(std::string name, const std::string& text, std::vector<ContentIssue>& issues) {
    auto doc = std::make_unique<Document>();
    doc->name = std::move(name);
    try {
        doc->json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        issues.push_back({doc->name, "", lineAtByte(text, e.byte), "malformed JSON: " + parserMessage(e.what())});
        return nullptr;
    } catch (const Json::exception& e) {
        // A number too large for a double.
        issues.push_back({doc->name, "", 0, "malformed JSON: " + parserMessage(e.what())});
        return nullptr;
    }
    for (auto& [pointer, line] : LineScanner(text, *doc).run()) {
        // Reading the last part through json_pointer undoes the escapes, so the message shows the
        // key as it is meant: "a/b" and not "a~1b".
        const std::string key = Json::json_pointer(pointer).back();
        issues.push_back({doc->name, pointer, line, "duplicate key \"" + key + "\""});
    }
    return doc;
}

// Escapes a key as JSON Pointer requires, character by character, so an added '~' is not escaped
// again: "a/b~c" becomes "a~1b~0c". The scanner and the checks must build pointers alike, or the
// line lookup misses.
std::string childPointer(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string childPointer(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

std::string describe(const Json& value) {
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    std::string text = value.dump();
    // Keeps messages short: a text of 41 characters or more becomes 37 and three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string closest(std::string_view wrong, const std::vector<std::string>& candidates) {
    const std::string* best = nullptr;
    // One more than the distance allowed, as the test below is strict. A name of 5 letters may
    // differ by 2, one of 12 letters by 4. Of equally near candidates the first wins, so their
    // order matters.
    size_t bestDistance = std::max<size_t>(2, wrong.size() / 3) + 1;
    for (const std::string& candidate : candidates) {
        size_t distance = editDistance(wrong, candidate);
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

// Unsigned is tested first because is_number_integer is true for unsigned numbers too. A number
// above INT64_MAX is capped, so checkFormat calls it too new and not malformed. Numbers with a
// fraction part, even 1.0, give nothing.
std::optional<int64_t> integerOf(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        return u > uint64_t(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

// ---- Checker: issues and files ------------------------------------------------------------------

Checker::Checker(Engine& engine, fs::path root) : engine_(engine), root_(std::move(root)) {
    std::error_code ec;
    // Resolved once, so that the link checks below compare two resolved paths. If that fails, the
    // root is used as given.
    canonicalRoot_ = fs::weakly_canonical(root_, ec);
    if (ec) canonicalRoot_ = root_;
    // Assets the engine already holds enter the table first, so content can refer to them by name.
    for (const auto& [name, asset] : engine_.assets().all()) assetTable_.emplace(name, AssetEntry{&asset->type(), "made in code"});
}

void Checker::issue(const Document& doc, const std::string& pointer, std::string message) {
    issues_.push_back({doc.name, pointer, doc.lineOf(pointer), std::move(message)});
}

void Checker::issue(std::string file, std::string message) { issues_.push_back({std::move(file), "", 0, std::move(message)}); }

// Returns the path in one normal form, relative to the root, so "a/./b/../c.json" and "a/c.json"
// name the same document. The checks run from the text alone to the disk, and the first that fails
// is reported.
std::optional<std::string> Checker::contentPath(const Json& value, const Document& doc, const std::string& pointer,
                                                bool folderAllowed) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        issue(doc, pointer, "expected a path relative to the content root, found " + describe(value));
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    // A backslash separates folders on Windows but is an ordinary character elsewhere, so such a
    // path would mean different files on different systems.
    if (text.find('\\') != std::string::npos) {
        issue(doc, pointer, "\"" + text + "\": write paths with forward slashes");
        return std::nullopt;
    }
    const fs::path path(text);
    // Both tests are needed: on Windows "C:x" has a root name without a root directory, and "/x"
    // the reverse.
    if (path.has_root_name() || path.has_root_directory()) {
        issue(doc, pointer, "\"" + text + "\" is an absolute path; paths are relative to the content root");
        return std::nullopt;
    }
    const fs::path normal = path.lexically_normal();
    // Normalizing leaves ".." at the front only if the path climbs above its start: "a/../b"
    // becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    if (normal.empty() || *normal.begin() == "..") {
        issue(doc, pointer, "\"" + text + "\" leaves the content root");
        return std::nullopt;
    }
    // Normalizing keeps a trailing slash, so it is cut here; "maps/" and "maps" then give the same
    // name.
    std::string relative = normal.generic_string();
    while (relative.size() > 1 && relative.back() == '/') relative.pop_back();
    const fs::path full = relative == "." ? root_ : root_ / relative;

    std::error_code ec;
    // The test on the text cannot see symbolic links, so the resolved path is compared with the
    // resolved root as well.
    const fs::path canonical = fs::weakly_canonical(full, ec);
    const fs::path inside = canonical.lexically_relative(canonicalRoot_);
    if (ec || inside.empty() || *inside.begin() == "..") {
        issue(doc, pointer, "\"" + text + "\" leaves the content root (through a symbolic link)");
        return std::nullopt;
    }
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) {
        issue(doc, pointer, (folderAllowed ? "no such file or folder: " : "no such file: ") + relative);
        return std::nullopt;
    }
    if (!fs::is_regular_file(status) && !(folderAllowed && fs::is_directory(status))) {
        issue(doc, pointer, relative + " is not a file");
        return std::nullopt;
    }
    return relative;
}

// The way back from a path on disk to a name under the root, with links resolved. It does not ask
// whether the file exists. The issue carries the path itself, as there is no document to point
// into.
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
    // Failures are cached as null, so a broken file is read and reported once and later calls get
    // null again. The documents are held by pointer, so those handed out stay valid as the table
    // grows.
    if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
    std::string text;
    std::unique_ptr<Document> doc;
    if (!readText(root_ / name, text))
        issue(name, "cannot be read");
    else
        doc = parseDocument(name, text, issues_);
    return documents_.emplace(name, std::move(doc)).first->second.get();
}

bool Checker::checkFormat(const Document& doc) {
    if (!doc.json.is_object()) {
        issue(doc, "", "expected an object, found " + describe(doc.json));
        return false;
    }
    auto it = doc.json.find("format");
    if (it == doc.json.end()) {
        issue(doc, "", fmt::format("missing \"format\" (this runtime reads format {})", kFormat));
        // A missing format is reported but does not stop the reading, so the file's other faults
        // come out in the same run. A wrong or newer format does stop it.
        return true;
    }
    const std::optional<int64_t> format = integerOf(*it);
    if (!format || *format < 1) {
        issue(doc, "/format", fmt::format("expected a format number (this runtime reads up to {}), found {}", kFormat,
                                          describe(*it)));
        return false;
    }
    if (*format > kFormat) {
        issue(doc, "/format", fmt::format("format {} is newer than this runtime reads ({})", *format, kFormat));
        return false;
    }
    return true;
}

// Reports each unknown key instead of stopping at the first. Keys that are allowed but absent are
// left to the caller.
bool Checker::checkKeys(const Json& object, std::initializer_list<std::string_view> allowed, const Document& doc,
                        const std::string& pointer, std::string_view what) {
    bool ok = true;
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::vector<std::string> names(allowed.begin(), allowed.end());
        std::string hint = closest(key, names);
        if (hint.empty()) hint = " (expected " + joinNames(names) + ")";
        issue(doc, childPointer(pointer, key), "unknown key \"" + key + "\" in " + std::string(what) + hint);
        ok = false;
    }
    return ok;
}

// Appends the asset files below folder, in sorted order, after what files already holds. folder is
// in the form contentPath returns, where "." is the root.
void Checker::listAssetFolder(const std::string& folder, const Document& doc, const std::string& pointer,
                              std::vector<std::string>& files) {
    const fs::path base = folder == "." ? root_ : root_ / folder;
    std::vector<std::string> found;
    std::set<fs::path> seenFolders;
    std::error_code ec;
    // The starting folder counts as seen, so a link inside it that leads back to it is not
    // entered.
    seenFolders.insert(fs::weakly_canonical(base, ec));
    // Folder links are followed only while they stay inside the root, and each folder is read once,
    // so a link loop ends.
    fs::recursive_directory_iterator it(base, fs::directory_options::follow_directory_symlink, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // The path as walked, links included, names the file; the resolved path only decides
        // whether it lies inside the root.
        const fs::path relative = it->path().lexically_relative(root_);
        const fs::path canonical = fs::weakly_canonical(it->path(), entryError);
        const fs::path inside = canonical.lexically_relative(canonicalRoot_);
        const bool isFolder = it->is_directory(entryError);
        if (entryError || inside.empty() || *inside.begin() == "..") {
            issue(doc, pointer, relative.generic_string() + " leaves the content root (through a symbolic link)");
            // The iterator follows folder links, so without this it would go on to list files
            // outside the root.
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
    // A failed step ends the loop through ec. The files found up to then are still added.
    if (ec) issue(doc, pointer, "cannot read the folder " + folder + ": " + ec.message());
    // Directory order is unspecified, so sorting keeps the load order and the order of issues the
    // same between systems.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

} // namespace content
} // namespace seaside
