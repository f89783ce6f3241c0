// What the tests that open a real window share: a fixture playing a build in a window, skipped
// without a display or where no window opens, and the screenshots it writes read back.
#pragma once

#include "command.h"

#ifdef SEASIDE_WINDOW

#include "platform/core/math.h"
#include "platform/ui/ui.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace seaside::test {

// A PNG in memory, read by screen pixels (origin at the bottom-left, y up).
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    Color at(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
    }
    // The share of pixels in the rectangle (clipped to the picture) that pass.
    double share(const Rect& area, const std::function<bool(const Color&)>& passes) const {
        int total = 0, passing = 0;
        for (int y = std::max(0, int(area.y)); y < std::min(height, int(area.y + area.height)); ++y)
            for (int x = std::max(0, int(area.x)); x < std::min(width, int(area.x + area.width)); ++x) {
                ++total;
                passing += passes(at(x, y)) ? 1 : 0;
            }
        return total ? double(passing) / total : 0;
    }
};

inline Picture readPng(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data) picture.rgb.assign(data, data + size_t(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

// Plays `build` (the quoted build file and any options) in a window; each run has a store of its own.
class WindowCommandTest : public CommandTest {
protected:
    explicit WindowCommandTest(std::string build) : build_(std::move(build)) {}

    void SetUp() override {
        CommandTest::SetUp();
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (scripts/test.sh runs the tests under Xvfb)";
        const Outcome probe = windowed("--frames 1");
        if (probe.err.find("no window (") != std::string::npos)
            GTEST_SKIP() << "no window opens here: " << probe.err;
        ASSERT_EQ(probe.status, 0) << probe.err;
    }

    // The shell command line of a windowed play.
    std::string windowedCommand(const std::string& arguments) {
        return "XDG_DATA_HOME='" + (dir_ / "data").string() + "' '" SEASIDE_EXE "' play " + build_ + " --prefs '" +
               (dir_ / ("w" + std::to_string(++runs_) + ".db")).string() + "' " + arguments;
    }
    Outcome windowed(const std::string& arguments) {
        return runCommand(windowedCommand(arguments), dir_ / "stdout.txt", dir_ / "stderr.txt");
    }

private:
    std::string build_;
    int runs_ = 0;
};

} // namespace seaside::test

#endif // SEASIDE_WINDOW
