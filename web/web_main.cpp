// The page's player: the sample game in the browser's canvas. The browser drives the frames (one
// call per animation frame), the preference store lives in the browser's persistent storage
// (IndexedDB under /save), and the page (web/index.html) asks for the run's state as JSON.
#include "app/report.h"
#include "app/session.h"
#include "platform/core/engine.h"
#include "platform/window/sdl_audio.h"
#include "platform/window/window.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <string>

namespace seaside {
namespace {

// Where the page packs the build and mounts the persistent folder.
constexpr const char* kBuild = "/content/build.json";
constexpr const char* kSaveFolder = "/save";
constexpr const char* kPrefsFile = "/save/prefs.db";
// At most this many game frames catch up in one animation frame, so a tab that slept does not
// race through the game when it wakes.
constexpr int kMostFramesPerCall = 4;

// What the store's files look like on disk: when it changes, something was written.
struct StoreShape {
    long long size = -1, changed = -1;
    bool operator==(const StoreShape&) const = default;
};

StoreShape storeShape() {
    StoreShape shape{0, 0};
    for (const std::string& file : {std::string(kPrefsFile), std::string(kPrefsFile) + "-wal"}) {
        struct stat info {};
        if (stat(file.c_str(), &info) != 0) continue;
        shape.size += static_cast<long long>(info.st_size);
        shape.changed = std::max<long long>(shape.changed, static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                                                                info.st_mtim.tv_nsec);
    }
    return shape;
}

struct Player {
    PlayOptions options;
    std::unique_ptr<PlaySession> session;
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlAudioOutput> sound;
    double behind = 0;        // game seconds the wall clock is ahead of the game
    double lastMoment = 0;    // the last animation frame's time, in milliseconds
    double firstFrameAt = -1; // milliseconds from page start to the first presented frame
    StoreShape saved;
    std::string status;
};

Player* player = nullptr;

// Copies the persistent folder into IndexedDB; a copy asked for while one runs follows it.
void flushSaves() {
    EM_ASM({
        if (Module.seasideSyncing) { Module.seasideSyncAgain = true; return; }
        Module.seasideSyncing = true;
        const run = () => FS.syncfs(false, (error) => {
            if (error) console.error('seaside: saving to the browser storage failed', error);
            if (Module.seasideSyncAgain) { Module.seasideSyncAgain = false; run(); return; }
            Module.seasideSyncing = false;
            Module.seasideSaved = (Module.seasideSaved || 0) + 1;
        });
        run();
    });
}

void frame() {
    Player& p = *player;
    const double now = emscripten_get_now();
    if (p.lastMoment > 0) p.behind += (now - p.lastMoment) / 1000.0;
    p.lastMoment = now;
    if (!p.window->pollEvents()) return;
    Engine& engine = p.session->engine();
    const double frameLength = engine.time().headlessFrameDelta();
    // The first call draws a frame at once; later ones run the game frames the clock has room for.
    int frames = p.firstFrameAt < 0 ? 1 : 0;
    while (frames < kMostFramesPerCall && p.behind >= frameLength) {
        ++frames;
        p.behind -= frameLength;
    }
    if (p.behind > frameLength) p.behind = 0;
    for (int i = 0; i < frames; ++i) {
        p.session->beforeFrame();
        engine.frame();
        p.sound->feed();
        p.session->afterFrame();
    }
    p.window->present();
    if (p.firstFrameAt < 0) p.firstFrameAt = now;
    // Every write of the store is flushed to the browser's storage in the frame it was made.
    if (const StoreShape shape = storeShape(); !(shape == p.saved)) {
        p.saved = shape;
        flushSaves();
    }
}

} // namespace
} // namespace seaside

extern "C" {

// Called by the page once the persistent folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE int seaside_web_start(int cssWidth, int cssHeight) {
    using namespace seaside;
    player = new Player();
    Player& p = *player;
    p.options.build = kBuild;
    p.options.prefs = kPrefsFile;
    p.session = std::make_unique<PlaySession>(p.options);
    std::string error;
    p.window = Window::open(p.session->engine(), {.width = cssWidth, .height = cssHeight}, error);
    if (!p.window) {
        std::cerr << "seaside: " << error << '\n';
        return 1;
    }
    p.sound = std::make_unique<SdlAudioOutput>(p.session->engine().audio());
    if (!p.session->start({p.window->drawableWidth(), p.window->drawableHeight()})) return 1;
    p.saved = storeShape();
    // fps 0: the browser's animation frame; no simulated infinite loop, so this call returns.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

// The run's state as the report's snapshot has it (frame, scene, caption, preferences, ...), plus
// the first frame's time: for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* seaside_web_status() {
    using namespace seaside;
    if (!player || !player->session) return "{}";
    nlohmann::json status = snapshotJson(player->session->engine(), "now", 0, nullptr);
    status["firstFrameMilliseconds"] = player->firstFrameAt;
    if (player->window) status["screen"] = {player->window->drawableWidth(), player->window->drawableHeight()};
    player->status = status.dump();
    return player->status.c_str();
}

} // extern "C"

int main() {
    // The store's folder is IndexedDB's; it is read back before the game starts (the page then
    // calls seaside_web_start).
    EM_ASM({
        FS.mkdir(UTF8ToString($0));
        FS.mount(IDBFS, {}, UTF8ToString($0));
        FS.syncfs(true, (error) => {
            if (error) console.error('seaside: the browser storage cannot be read', error);
            Module.seasideStorageReady = true;
            if (Module.onSeasideStorageReady) Module.onSeasideStorageReady();
        });
    }, seaside::kSaveFolder);
    return 0;
}
