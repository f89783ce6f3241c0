#include "app/headless.h"

#include "app/final_frame.h"

#include <chrono>
#include <iostream>

namespace seaside {

int playHeadless(const PlayOptions& options) {
    PlaySession session(options);
    const ScreenSize screen = options.screen.value_or(kHeadlessScreen);
    std::unique_ptr<FinalFrame> picture;
    if (!options.screenshot.empty()) {
        std::string error;
        picture = FinalFrame::open(session.engine(), screen, error);
        if (!picture) {
            std::cerr << "seaside: --screenshot cannot draw here (" << error << "); nothing was played\n";
            return 1;
        }
    }
    if (!session.start(screen)) return 1;

    const auto started = std::chrono::steady_clock::now();
    while (session.running()) {
        session.beforeFrame();
        session.engine().frame();
        session.afterFrame();
    }
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::string error;
    const bool drawn = !picture || picture->save(options.screenshot, error);
    if (!drawn) std::cerr << "seaside: " << error << '\n';
    const int status = session.finish(realSeconds);
    return drawn ? status : 1;
}

int playHeadlessInstead(const PlayOptions& options, const std::string& reason) {
    PlayOptions headless = options;
    headless.autopilot = options.autopilot || !options.replay;
    std::cerr << "seaside: " << reason << "; playing headless "
              << (headless.autopilot ? "with the autopilot" : "from the replay") << '\n';
    return playHeadless(headless);
}

} // namespace seaside
