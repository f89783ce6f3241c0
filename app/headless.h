// The headless runner: plays a build without a window, as fast as the machine allows, and sums
// the run up in a JSON report.
#pragma once

#include "app/session.h"

#include <string>

namespace seaside {

// The screen a headless run measures pointer movement on unless --screen or a replay says.
inline constexpr ScreenSize kHeadlessScreen{1080, 1920};

// Runs until the frame count or the time is reached (whichever comes first; 10 s when neither
// is given, or with a replay until its last event). With a screenshot wanted, the last frame is
// drawn into an invisible window; where none can open, nothing is played. Returns the exit
// status: 0 on success, 1 when the content or the run failed (a replay that diverged from its
// hashes included) or an output could not be written. With `loop` it goes on until interrupted
// (Ctrl-C, SIGTERM: the report is still written) or a frame count or time given, at the game's
// own pace; with `watch` too, changed content is reloaded as in a window and faults are printed.
int playHeadless(const PlayOptions& options);

// A windowed play that cannot have its window (`reason`): one line on standard error, then the
// headless run, the autopilot's unless a replay plays.
int playHeadlessInstead(const PlayOptions& options, const std::string& reason);

} // namespace seaside
