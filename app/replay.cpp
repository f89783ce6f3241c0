/*
 * Turns replay text into a list of events and plays that list into an engine. Text from memory, a
 * stream or a file goes line by line through one parser, which takes the header first and then
 * events in frame order, and stops at the first fault. The player walks the finished list with two
 * cursors, one for input before a frame and one for hashes after it, so it relies on the order the
 * parser enforces. It keeps references to the engine and the replay, and both must outlive it.
 */
#include "app/replay.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/ui/ui.h"
#include "platform/core/text.h"
#include "platform/core/world_hash.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>

namespace seaside {
namespace {

constexpr std::string_view kBlank = " \t";
constexpr const char* kCommands = "down, move, up, click, axis or hash";

// The result is a view into the same text, not a copy; text of blanks alone gives an empty view.
std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// The words are views into `text`, which must outlive them; the click command also relies on this
// to find its place in the line.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    for (size_t at = text.find_first_not_of(kBlank); at != std::string_view::npos;
         at = text.find_first_not_of(kBlank, at)) {
        // After the last word the search gives npos, the largest size_t, so the minimum is the end
        // of the text.
        const size_t end = std::min(text.find_first_of(kBlank, at), text.size());
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// The whole word as a number, nothing left over.
template <class T> std::optional<T> number(std::string_view word) {
    T value{};
    const auto [end, error] = parseNumber(word.data(), word.data() + word.size(), value);
    // The end must be reached: "12x" starts with a number but is refused.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// "WxH", both sides 1..kMaxScreenSide.
bool screenSize(std::string_view word, int& width, int& height) {
    // Splits at the first 'x', so "1080x1920x3" leaves "1920x3" as the height, which is no whole
    // number and is refused. The outputs are written only when both sides are good.
    const size_t x = word.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = number<int>(word.substr(0, x)), h = number<int>(word.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxScreenSide || *h > kMaxScreenSide) return false;
    width = *w;
    height = *h;
    return true;
}

// How a fault quotes the line it refuses: escaped, and cut when long.
constexpr size_t kQuotedLine = 80;

// Holds what must last from line to line: how many header lines were taken, the last event's frame
// and the replay so far. The caller stops at the first false from line(), and calls finish() once,
// since that moves the replay out.
class Parser {
public:
    Parser(const std::string& file, std::string& error) : error_(error) { replay_.file = file; }

    // One line of the file, without its '\n'; false once the file is refused.
    bool line(std::string_view line) {
        ++lineNumber_;
        // Taken off before the length test, so a line of exactly the limit also passes with
        // Windows line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line_ = lineNumber_;
        // Tested before the encoding: the stream reader cuts an overlong line, perhaps inside a
        // character, and the fault should name the length. The line itself is not quoted.
        if (line.size() > Replay::kMaxLineBytes) {
            fail("expected a line of at most " + std::to_string(Replay::kMaxLineBytes) + " bytes (is this a replay file?)");
            return false;
        }
        // Names reach the log and messages: raw bytes that are no text never do.
        if (!isUtf8(line)) return refuse("expected text in UTF-8", line);
        if (const size_t control = findControlCharacter(line); control != std::string_view::npos && line[control] != '\t')
            return refuse("expected text without control characters", line);
        line = trim(line);
        // Skipped lines may stand before and between the header lines too, and they still count in
        // the line numbers.
        if (line.empty() || line.front() == '#') return true;
        return header_ < kHeaderLines ? headerLine(line) : eventLine(line);
    }

    // Text that ends inside the header is refused with the first header line it lacks; a full
    // header without events is a valid, empty replay.
    std::optional<Replay> finish() {
        if (header_ < kHeaderLines) {
            line_ = lineNumber_;
            return fail(std::string("expected '") + kHeaderForms[header_] + "' before the end of the file");
        }
        return std::move(replay_);
    }

private:
    static constexpr int kHeaderLines = 4;
    // The order must match the cases in headerLine(), because header_ picks from both.
    static constexpr const char* kHeaderForms[kHeaderLines] = {"seaside-replay 1", "version <runtime version>",
                                                               "seed <n>", "screen <W>x<H>"};

    // Returns nullopt so that finish() can hand it straight on; the line methods return false
    // themselves.
    std::nullopt_t fail(const std::string& expected) {
        error_ = replay_.file + ":" + std::to_string(line_) + ": " + expected;
        return std::nullopt;
    }
    bool refuse(const std::string& expected, std::string_view line) {
        fail(expected + ", found " + quotedText(line, kQuotedLine, '\''));
        return false;
    }

    bool headerLine(std::string_view line) {
        const std::vector<std::string_view> w = words(line);
        const bool twoWords = w.size() == 2;
        // The count moves on even when the line is refused, which does no harm because a refusal
        // ends the parse. The default case is the fourth and last line; after it, lines go to
        // eventLine().
        switch (header_++) {
        case 0:
            // The format is written as it is, "1": no sign, no leading zeros.
            if (twoWords && w[0] == "seaside-replay" && w[1] == std::to_string(Replay::kFormat)) return true;
            if (!w.empty() && w[0] == "seaside-replay")
                return refuse("expected replay format 1 ('seaside-replay 1'; this runtime reads no other)", line);
            return refuse("expected the header line 'seaside-replay 1'", line);
        case 1:
            if (twoWords && w[0] == "version") {
                replay_.version = std::string(w[1]);
                return true;
            }
            return refuse("expected 'version <runtime version>'", line);
        case 2:
            if (twoWords && w[0] == "seed")
                if (const auto seed = number<uint64_t>(w[1])) {
                    replay_.seed = *seed;
                    return true;
                }
            return refuse("expected 'seed <n>' with a whole number 0 or more", line);
        default:
            if (twoWords && w[0] == "screen" && screenSize(w[1], replay_.screenWidth, replay_.screenHeight))
                return true;
            return refuse("expected 'screen <W>x<H>' with whole numbers 1.." + std::to_string(kMaxScreenSide) +
                              ", e.g. 'screen 1080x1920'",
                          line);
        }
    }

    bool eventLine(std::string_view line) {
        const std::vector<std::string_view> w = words(line);
        // The first word is there: line() passes on only trimmed lines that are not empty.
        const std::optional<int64_t> frame = number<int64_t>(w[0]);
        if (!frame || *frame < 1 || *frame > kMaxRunFrames)
            return refuse("expected a frame number (1.." + std::to_string(kMaxRunFrames) + ") at the start of the line",
                          line);
        // Equal frames are allowed, so one frame can hold several inputs and its hash: after an
        // entry for frame 60, another 60 passes and 59 is refused.
        if (*frame < previousFrame_)
            return refuse("expected frame " + std::to_string(previousFrame_) +
                              " or later (events are in frame order)",
                          line);
        if (w.size() < 2) return refuse(std::string("expected a command after the frame number (") + kCommands + ")", line);

        ReplayEvent event;
        event.frame = *frame;
        event.line = line_;
        const std::string_view command = w[1];
        if (command == "down" || command == "move" || command == "up") {
            event.kind = command == "down" ? ReplayEvent::Kind::Down
                         : command == "move" ? ReplayEvent::Kind::Move
                                             : ReplayEvent::Kind::Up;
            // Four words are the frame, the command, x and y. Any other count leaves both values
            // empty, so it ends in the same refusal as a bad number.
            const auto x = w.size() == 4 ? number<float>(w[2]) : std::nullopt;
            const auto y = w.size() == 4 ? number<float>(w[3]) : std::nullopt;
            if (!x || !y)
                return refuse("expected '<frame> " + std::string(command) + " <x> <y>' with two numbers (screen pixels)",
                              line);
            event.position = {*x, *y};
        } else if (command == "click") {
            // The rest of the line, inner spaces and all: object names may hold spaces.
            event.kind = ReplayEvent::Kind::Click;
            // `command` points into `line`, so the pointer difference is its offset. In "12 click
            // Start Game" the command starts at 3 and is 5 long; the text from 8 on, trimmed, is
            // "Start Game".
            event.name = std::string(trim(line.substr(command.data() + command.size() - line.data())));
            if (event.name.empty()) return refuse("expected '<frame> click <object name>'", line);
        } else if (command == "axis") {
            event.kind = ReplayEvent::Kind::Axis;
            const bool known = w.size() == 4 && (w[2] == "Horizontal" || w[2] == "Vertical");
            const auto value = known ? number<float>(w[3]) : std::nullopt;
            // An unknown axis or a wrong word count leaves no value, so this one test covers those
            // and the range, whose ends are allowed.
            if (!value || *value < -1 || *value > 1)
                return refuse("expected '<frame> axis Horizontal <v>' or '<frame> axis Vertical <v>' with v from -1 to 1",
                              line);
            event.name = std::string(w[2]);
            event.value = *value;
        } else if (command == "hash") {
            event.kind = ReplayEvent::Kind::Hash;
            const auto hash = w.size() == 3 ? parseWorldHash(w[2]) : std::nullopt;
            if (!hash) return refuse("expected '<frame> hash <16 hex digits>'", line);
            event.hash = *hash;
        } else {
            return refuse(std::string("expected a command (") + kCommands + ") after the frame number", line);
        }
        // Reached only by an accepted event, so the order is kept against what is really in the
        // list.
        previousFrame_ = event.frame;
        replay_.events.push_back(std::move(event));
        return true;
    }

    std::string& error_;
    Replay replay_;
    int header_ = 0;
    int line_ = 0;
    int lineNumber_ = 0;
    int64_t previousFrame_ = 1;
};

} // namespace

std::optional<Replay> parseReplay(std::string_view text, const std::string& file, std::string& error) {
    Parser parser(file, error);
    // The bound includes the text's size, so text ending in '\n' yields one last empty line, which
    // the parser skips. Without a final '\n', `end` is the size and the next start lies past it:
    // "a\nb" gives starts 0 and 2, then 4 ends the loop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (!parser.line(text.substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }
    return parser.finish();
}

std::optional<Replay> readReplay(std::istream& in, const std::string& file, std::string& error) {
    Parser parser(file, error);
    std::streambuf* bytes = in.rdbuf();
    std::string line;
    // A stream without a buffer yields no lines, and finish() then reports the missing header.
    for (bool more = bytes != nullptr; more;) {
        // Two bytes past the limit (room for a '\r') are enough to refuse the line; the rest of it
        // is never read.
        line.clear();
        int c = 0;
        // When the size limit ends this loop, the byte just read is lost. That does not matter:
        // the line then holds two bytes more than the limit, so the parser refuses it even after
        // dropping a '\r'.
        while ((c = bytes->sbumpc()) != std::char_traits<char>::eof() && c != '\n' &&
               line.size() <= Replay::kMaxLineBytes + 1)
            line += static_cast<char>(c);
        // Only the end of the input stops the loop, so a last line without '\n' is still parsed.
        more = c != std::char_traits<char>::eof();
        if (!parser.line(line)) return std::nullopt;
    }
    return parser.finish();
}

std::optional<Replay> readReplay(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Asked before opening, because on some systems a folder can be opened for reading. With the
    // error code nothing is thrown: a missing or unreachable path counts as not existing, passes
    // this test and is reported by the failed open below.
    const fs::file_status status = fs::status(file, ec);
    const char* kind = fs::is_directory(status)           ? "a folder"
                       : fs::is_character_file(status)    ? "a character device"
                       : fs::is_block_file(status)        ? "a block device"
                       : fs::is_socket(status)            ? "a socket"
                       : !fs::exists(status) || fs::is_regular_file(status) || fs::is_fifo(status) ? nullptr
                                                                                                   : "no regular file";
    if (kind) {
        error = file.string() + ": is " + kind + ", not a replay file (give a file or a pipe)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the replay file";
        return std::nullopt;
    }
    std::optional<Replay> replay = readReplay(in, file.string(), error);
    if (replay && in.bad()) {
        error = file.string() + ": cannot read the replay file";
        return std::nullopt;
    }
    return replay;
}

// ---- Player --------------------------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {}

// Call it before the frame runs: the count is still that of the last finished frame, so after 59
// frames the events of frame 60 go in. Events of earlier frames not yet injected go in as well, in
// file order.
void ReplayPlayer::injectEvents() {
    const int64_t coming = engine_.time().frameCount + 1;
    const auto& events = replay_.events;
    for (; nextInput_ < events.size() && events[nextInput_].frame <= coming; ++nextInput_) {
        // Hashes are passed over here and not counted; checkHashes() finds them with its own
        // cursor.
        if (events[nextInput_].kind == ReplayEvent::Kind::Hash) continue;
        inject(events[nextInput_]);
        ++eventsInjected_;
    }
}

// Pointer events go to both the input state and the UI, with the same position and the input
// first. A click goes to the UI alone, by object name, and an axis value to the input alone.
void ReplayPlayer::inject(const ReplayEvent& event) {
    Input& input = engine_.input();
    UiSystem& ui = engine_.ui();
    switch (event.kind) {
    case ReplayEvent::Kind::Down:
        input.pointerDown(event.position);
        ui.pointerDown(event.position);
        break;
    case ReplayEvent::Kind::Move:
        input.pointerMove(event.position);
        ui.pointerMove(event.position);
        break;
    case ReplayEvent::Kind::Up:
        input.pointerUp(event.position);
        ui.pointerUp(event.position);
        break;
    case ReplayEvent::Kind::Click: ui.clickButton(event.name); break;
    case ReplayEvent::Kind::Axis: input.setAxis(event.name, event.value); break;
    case ReplayEvent::Kind::Hash: break;
    }
}

// Call it after the frame has run, when the frame count is the one a checkpoint names. The cursor
// also moves past input events, so each event is looked at once in the whole run.
void ReplayPlayer::checkHashes() {
    const int64_t frame = engine_.time().frameCount;
    const auto& events = replay_.events;
    std::optional<uint64_t> actual; // hashed once per frame, and only at a checkpoint
    for (; nextHash_ < events.size() && events[nextHash_].frame <= frame; ++nextHash_) {
        const ReplayEvent& checkpoint = events[nextHash_];
        // A checkpoint whose frame went by without a call is dropped uncompared, since the world
        // has moved on from the state it describes.
        if (checkpoint.kind != ReplayEvent::Kind::Hash || checkpoint.frame != frame) continue;
        if (!actual) actual = worldHash(engine_);
        ++hashChecks_;
        if (*actual == checkpoint.hash) {
            // Stops changing at the first mismatch, so it stays the last match before the run
            // diverged, even if a later hash agrees again.
            if (!firstDivergentFrame_) lastMatchingFrame_ = frame;
            continue;
        }
        // Later mismatches still count as checks but log nothing, as a run that has diverged would
        // often fail at the following checkpoints too.
        if (firstDivergentFrame_) continue;
        firstDivergentFrame_ = frame;
        Log::error(replay_.file + ":" + std::to_string(checkpoint.line) + ": the run diverges from the replay at frame " +
                   std::to_string(frame) + ": world hash " + worldHashText(*actual) + ", the replay expects " +
                   worldHashText(checkpoint.hash) +
                   (lastMatchingFrame_ ? " (it last matched at frame " + std::to_string(*lastMatchingFrame_) + ")"
                                       : std::string()));
    }
}

} // namespace seaside
