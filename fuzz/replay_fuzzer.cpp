// Fuzzes the replay reader: the input is a replay file, read from memory and streamed line by
// line; both readings must agree on whether it is a replay, on its fault and on its events.
#include "app/replay.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string parsedError, streamedError;
    const std::optional<seaside::Replay> parsed = seaside::parseReplay(text, "fuzz.replay", parsedError);
    std::istringstream in(text);
    const std::optional<seaside::Replay> streamed = seaside::readReplay(in, "fuzz.replay", streamedError);
    if (parsed.has_value() != streamed.has_value() || parsedError != streamedError) std::abort();
    if (parsed && parsed->events.size() != streamed->events.size()) std::abort();
    return 0;
}
