// Input replays: a text file of timed pointer presses, moves and releases, button clicks, axis
// values and world-hash checkpoints (docs/replay-format.md), and the player that feeds them to the
// engine frame by frame and names the first frame where the run departs from the recording.
#pragma once

#include "platform/core/math.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

class Engine;

// The longest run `seaside play` plays (--frames), and so the last frame a replay may name: over a
// year of play at 60 frames a second.
inline constexpr int64_t kMaxRunFrames = 2147483647;
// The widest screen side a run or a replay names, in pixels (what GL drivers draw at most).
inline constexpr int kMaxScreenSide = 16384;

struct ReplayEvent {
    enum class Kind { Down, Move, Up, Click, Axis, Hash };

    int64_t frame = 0; // injected before this frame runs; a hash is compared after it
    Kind kind = Kind::Down;
    Vector2 position;   // Down, Move, Up
    std::string name;   // Click: the object's name; Axis: the axis
    float value = 0;    // Axis
    uint64_t hash = 0;  // Hash
    int line = 0;       // in the file, for messages
};

struct Replay {
    static constexpr int kFormat = 1;
    // A longer line is refused: no entry needs it, and a file that is no replay (a device, a
    // binary) is refused without being read whole.
    static constexpr size_t kMaxLineBytes = 4096;

    std::string file; // as named on the command line, for messages
    std::string version;
    uint64_t seed = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    // In file order, frames never decreasing.
    std::vector<ReplayEvent> events;

    // The frame of the last event; 0 when there is none.
    int64_t lastFrame() const { return events.empty() ? 0 : events.back().frame; }
};

// Reads replay text. On a fault, nothing is returned and `error` is "<file>:<line>: expected ...".
std::optional<Replay> parseReplay(std::string_view text, const std::string& file, std::string& error);
// The same from a stream, read line by line: a line is never held longer than kMaxLineBytes.
std::optional<Replay> readReplay(std::istream& in, const std::string& file, std::string& error);
// A regular file or a pipe, streamed; anything else (a folder, a device) is refused.
std::optional<Replay> readReplay(const std::filesystem::path& file, std::string& error);

// Feeds a replay to an engine around its frames: injectEvents() before each frame, checkHashes()
// after it. Events at or before the coming frame go in; a hash checkpoint compares the world hash
// after its frame, and the first mismatch logs one error line naming the frame.
class ReplayPlayer {
public:
    ReplayPlayer(Engine& engine, const Replay& replay);

    void injectEvents();
    void checkHashes();

    // Input and click events injected so far.
    int eventsInjected() const { return eventsInjected_; }
    // Checkpoints compared so far.
    int hashChecks() const { return hashChecks_; }
    std::optional<int64_t> firstDivergentFrame() const { return firstDivergentFrame_; }

private:
    void inject(const ReplayEvent& event);

    Engine& engine_;
    const Replay& replay_;
    size_t nextInput_ = 0;
    size_t nextHash_ = 0;
    int eventsInjected_ = 0;
    int hashChecks_ = 0;
    std::optional<int64_t> firstDivergentFrame_;
    std::optional<int64_t> lastMatchingFrame_;
};

} // namespace seaside
