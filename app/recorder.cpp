/*
 * Writes a replay as text while the run is played: the header on opening, then input entries
 * before each frame and world hashes after it. Both kinds of entry take their frame number from
 * the engine's frame count, which keeps the file in the frame order the replay parser demands.
 * Stream errors are not looked at while recording; they stay in the stream's state until the end,
 * so finish() must be called to learn whether the file is whole.
 */
#include "app/recorder.h"

#include "platform/core/engine.h"
#include "platform/core/numbers.h"
#include "platform/core/world_hash.h"
#include "platform/input/input.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace seaside {
namespace {

// The shortest text that reads back as the same float, so a replay injects the very values
// recorded.
std::string exact(float value) {
    char text[32];
    const auto [end, error] = formatShortest(text, text + sizeof text, value);
    // The fallback "0" keeps the entry readable as a number.
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

} // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::filesystem::path& file, Engine& engine,
                                                       uint64_t seed, const std::string& build,
                                                       std::string& error) {
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(file, engine));
    std::ofstream& out = recorder->out_;
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot write the recording";
        return nullptr;
    }
    // The name goes into a comment line; a line break in it would start a new line that the parser
    // takes for a header line.
    std::string buildName = build;
    std::replace_if(
        buildName.begin(), buildName.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // The parser expects these four header lines in just this order; the '#' line before them is
    // skipped.
    out << "# seaside play recording of " << buildName << "\n"
        << "seaside-replay " << Replay::kFormat << "\n"
        << "version " << SEASIDE_VERSION << "\n"
        << "seed " << seed << "\n"
        << "screen " << recorder->screenWidth_ << 'x' << recorder->screenHeight_ << "\n";
    return recorder;
}

SessionRecorder::SessionRecorder(const std::filesystem::path& file, Engine& engine)
    : file_(file), engine_(engine), screenWidth_(engine.input().screenWidth()),
      screenHeight_(engine.input().screenHeight()) {}

void SessionRecorder::record(const ReplayEvent& event) {
    std::string entry;
    switch (event.kind) {
    case ReplayEvent::Kind::Down:
        entry = "down " + exact(event.position.x) + ' ' + exact(event.position.y);
        break;
    case ReplayEvent::Kind::Move:
        entry = "move " + exact(event.position.x) + ' ' + exact(event.position.y);
        break;
    case ReplayEvent::Kind::Up:
        entry = "up " + exact(event.position.x) + ' ' + exact(event.position.y);
        break;
    case ReplayEvent::Kind::Click:
        entry = "click " + event.name;
        break;
    case ReplayEvent::Kind::Axis:
        entry = "axis " + event.name + ' ' + exact(event.value);
        break;
    case ReplayEvent::Kind::Hash:
        return; // checkpoints are the recorder's own
    }
    // The frame count is still that of the last finished frame: with 59 frames done, the entry is
    // written for frame 60. That frame's hash follows later, after it has run.
    out_ << engine_.time().frameCount + 1 << ' ' << entry << '\n';
}

void SessionRecorder::afterFrame() {
    const Input& input = engine_.input();
    if (!resizeReported_ && (input.screenWidth() != screenWidth_ || input.screenHeight() != screenHeight_)) {
        resizeReported_ = true;
        std::cerr << "seaside: the screen is now " << input.screenWidth() << 'x' << input.screenHeight()
                  << "; the recording keeps " << screenWidth_ << 'x' << screenHeight_
                  << ", so its replay may diverge from frame " << engine_.time().frameCount << " on\n";
    }
    if (engine_.time().frameCount % kHashInterval == 0) writeHash();
}

void SessionRecorder::writeHash() {
    const int64_t frame = engine_.time().frameCount;
    // Frame 0 has no checkpoint, as replay frames start at 1. The second test stops a duplicate
    // when the run ends on a periodic one: at frame 120, afterFrame() has written it before
    // finish() asks again.
    if (frame < 1 || frame == lastHashFrame_) return;
    lastHashFrame_ = frame;
    out_ << frame << " hash " << worldHashText(worldHash(engine_)) << '\n';
}

bool SessionRecorder::finish(std::string& error) {
    writeHash();
    // Closing flushes what is still buffered, so the state is tested only afterwards; a full disk
    // may show up only here.
    out_.close();
    if (!out_) {
        error = file_.string() + ": the recording could not be written completely";
        return false;
    }
    return true;
}

} // namespace seaside
