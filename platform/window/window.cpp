/*
 * Drives one SDL window through a cycle of polling and presenting. open builds a State in stages,
 * noting those that started, so the State destructor can undo a half-finished start as well as a
 * complete one. pollEvents shows an event to Dear ImGui first, then where it applies to the tools
 * and the input router, and refreshes the sizes drawing relies on. present draws scene, interface
 * and tools into a frame buffer of its own and copies that to the window; saveScreenshot reads the
 * same buffer later. GL and ImGui calls need their contexts current, which makeCurrent sees to.
 */
#include "platform/window/window.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/haptics.h"
#include "platform/window/detail/gl.h"
#include "platform/window/detail/interface_drawer.h"
#include "platform/window/detail/scene_drawer.h"
#include "platform/window/detail/untracked_system_allocations.h"
#include "platform/window/window_input.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

namespace seaside {

namespace {

// The context asked for, and the shader language Dear ImGui's renderer compiles for it.
#ifdef SEASIDE_GLES
constexpr const char* kNoContext = "No OpenGL ES 3 (WebGL 2) context";
constexpr const char* kImGuiShaderVersion = "#version 300 es";
#else
constexpr const char* kNoContext = "No OpenGL 3.3 core context";
constexpr const char* kImGuiShaderVersion = "#version 330 core";
#endif

} // namespace

// Owns what open acquires. Its address must stay put while the window lives, because the rumble
// callback holds a raw pointer to it; moving the unique_ptr into Window leaves that address
// unchanged.
struct Window::State {
    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ImGuiContext* imgui = nullptr;
    // Set one by one as open gets further. The destructor shuts down just the stages whose flag or
    // handle is set, which lets open return early anywhere without cleaning up by hand.
    bool videoStarted = false, gamepadsStarted = false;
    bool imguiPlatformStarted = false, imguiRendererStarted = false, sceneCreated = false;
    SceneDrawer scene;
    InterfaceDrawer interface;
    WindowInputRouter input;

    // Frames are drawn here and then copied to the window, so the last one can still be read
    // back after the window's own buffers have been swapped.
    GLuint frameBuffer = 0, colorBuffer = 0, depthBuffer = 0;
    // The size the frame buffer was allocated at. It may lag behind the drawable's size between a
    // resize and the next present.
    int frameWidth = 0, frameHeight = 0;
    // True while the frame buffer holds a finished frame; cleared whenever its storage is
    // released.
    bool framePresented = false;

    int drawableWidth = 0, drawableHeight = 0;
    int panelPoints = 0; // kept beside the game view for the tools
    int gameWidth = 0;   // the game view: the drawable's left part, less the panel
    // Scale from window units to drawable pixels: a 540 by 960 window with a 1080 by 1920 drawable
    // has {2, 2}.
    Vector2 pixelsPerPoint{1, 1};
    bool overlayShown = false;
    bool closed = false;
    WindowTools tools;
    // Stays set from the press to the left button's release, so a whole drag belongs to the tools
    // even where it crosses the game view.
    bool pressTaken = false; // the tools took the left button's current press

    explicit State(Engine& e) : engine(e), input(e) {}
    ~State();
    void makeCurrent() const;
    void updateScreenSize();
    void prepareFrameBuffer();
    void releaseFrameBuffer();
};

// Undoes open roughly in reverse. GL objects go while their context is current, the ImGui backends
// before the ImGui context, and the GL context before its window.
Window::State::~State() {
    [[maybe_unused]] const UntrackedSystemAllocations untracked;
    // The callback set in open captures this State, so it is detached before anything it uses goes
    // away.
    engine.haptics().setRumbleBackend({});
    if (context) {
        makeCurrent();
        if (imguiRendererStarted) ImGui_ImplOpenGL3_Shutdown();
        releaseFrameBuffer();
        if (sceneCreated) scene.destroy();
        interface.destroy();
    }
    // Outside the context block because it depends on its own flag; it still needs the ImGui
    // context that the next line destroys.
    if (imguiPlatformStarted) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext(imgui);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // The pad has to be closed while SDL's game controller support still runs. The router's own
    // destructor comes later and then finds nothing left to close.
    input.closeGamepad();
    if (gamepadsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL's own services (its desktop bus connection) close only with SDL itself, once nothing
    // else (sound) still uses it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Both contexts are global state that other code in the process may switch. ImGui's is skipped
// while null, as happens when open fails before creating it.
void Window::State::makeCurrent() const {
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
    if (imgui) ImGui::SetCurrentContext(imgui);
}

// Derives the scale, the game view's width and the engine's screen size from what SDL reports now.
// Cheap enough to run at the end of each poll, as the engine is told only about a change.
void Window::State::updateScreenSize() {
    int width = 0, height = 0, windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // A minimised window has no area: the engine keeps the last real size.
    if (width < 1 || height < 1 || windowWidth < 1 || windowHeight < 1) return;
    drawableWidth = width;
    drawableHeight = height;
    pixelsPerPoint = {static_cast<float>(width) / static_cast<float>(windowWidth),
                      static_cast<float>(height) / static_cast<float>(windowHeight)};
    // Rounds the panel to whole pixels and leaves the game at least one. With a drawable 1080
    // wide, a scale of 2 and a panel of 100 points, the panel takes 200 pixels and the game view
    // 880.
    gameWidth = std::max(1, width - static_cast<int>(static_cast<float>(panelPoints) * pixelsPerPoint.x + 0.5f));
    input.setScreen(gameWidth, height, pixelsPerPoint);
    Input& engineInput = engine.input();
    if (engineInput.screenWidth() != gameWidth || engineInput.screenHeight() != height)
        engineInput.setScreenSize(gameWidth, height);
}

// Gives present a buffer of exactly the drawable's size, reallocating only after a size change.
// Needs the GL context current and a drawable of at least 1 by 1.
void Window::State::prepareFrameBuffer() {
    if (frameBuffer && frameWidth == drawableWidth && frameHeight == drawableHeight) return;
    releaseFrameBuffer();
    glGenFramebuffers(1, &frameBuffer);
    // Renderbuffers are enough here, since the finished frame leaves this buffer by a blit and by
    // glReadPixels, not by being sampled as a texture.
    glGenRenderbuffers(1, &colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawableWidth, drawableHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, drawableWidth, drawableHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameWidth = drawableWidth;
    frameHeight = drawableHeight;
    framePresented = false;
}

// Also runs before the first allocation and in the destructor: OpenGL ignores the name 0 when
// deleting. Zeroing the names makes the next prepareFrameBuffer allocate again.
void Window::State::releaseFrameBuffer() {
    glDeleteFramebuffers(1, &frameBuffer);
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    frameBuffer = colorBuffer = depthBuffer = 0;
    framePresented = false;
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here rather than in the header, because unique_ptr needs the complete State type to
// delete it.
Window::~Window() = default;

// Each early return drops the local State, whose destructor releases what had been started. The
// engine's rumble backend is set last, once nothing can fail any more.
std::unique_ptr<Window> Window::open(Engine& engine, const WindowOptions& options, std::string& error) {
    [[maybe_unused]] const UntrackedSystemAllocations untracked;
    auto state = std::make_unique<State>(engine);
    // Copies SDL's message at once, before the State's destructor makes further SDL calls that
    // could replace it.
    const auto fail = [&](const std::string& why) {
        error = why + ": " + SDL_GetError();
        return nullptr;
    };

    // Fingers arrive as touches and the mouse as the mouse: no copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The hint has to be in place before the video subsystem starts, as that is when SDL picks its
    // driver. It is reset right after, so a later start chooses freely.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#ifdef __EMSCRIPTEN__
    const bool driverChosen = true; // the browser's canvas is the display
#else
    // An explicit choice, by option or by environment variable, skips both display checks below,
    // so asking for the dummy driver by name works.
    const bool driverChosen = options.offscreen || SDL_getenv("SDL_VIDEODRIVER");
#endif
    // Without a display the drivers' probes only print complaints of their own.
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "No window can open: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) return fail("No window can open");
    state->videoStarted = true;
    // SDL falls back on drivers that show nothing when there is no display; a window nobody can
    // see is only opened when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        error = "No window can open: there is no display (only SDL's " + driver + " video driver works here)";
        return nullptr;
    }
    // Failure here is not fatal: the window opens without gamepads and the flag stays false, so
    // the destructor does not quit a subsystem that never started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        state->gamepadsStarted = true;
    else
        Log::info(std::string("Gamepads are not available: ") + SDL_GetError());

#ifdef SEASIDE_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // SDL reads these attributes when the window and context are created, so they are all set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the scene's depth lives in the frame buffer

    // Zero or negative sizes fall back to the defaults, each side on its own: 800 by 0 becomes 800
    // by 960.
    const int width = options.width > 0 ? options.width : WindowOptions{}.width;
    const int height = options.height > 0 ? options.height : WindowOptions{}.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
    if (!state->window) return fail("No window can open");
    state->context = SDL_GL_CreateContext(state->window);
    if (!state->context) return fail(kNoContext);
    SDL_GL_MakeCurrent(state->window, state->context);
    // The player paces its frames itself.
    SDL_GL_SetSwapInterval(0);

    // Needs the context made current above. The reason it leaves in error is kept and gets a
    // prefix.
    if (!state->scene.create(error)) {
        error = "The window cannot draw: " + error;
        return nullptr;
    }
    state->sceneCreated = true;

    IMGUI_CHECKVERSION();
    state->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(state->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no settings file beside the player
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    state->interface.loadFonts(*io.Fonts);
    // Both backends are started before either result is checked, so each flag is right for the
    // destructor even when just one of them came up.
    state->imguiPlatformStarted = ImGui_ImplSDL2_InitForOpenGL(state->window, state->context);
    state->imguiRendererStarted = ImGui_ImplOpenGL3_Init(kImGuiShaderVersion);
    if (!state->imguiPlatformStarted || !state->imguiRendererStarted) {
        error = "The window cannot draw its interface (Dear ImGui did not start)";
        return nullptr;
    }

    // Gives the engine and the router their screen size before the first poll, and fills in the
    // size logged below.
    state->updateScreenSize();
    const auto glText = [](GLenum name) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        return std::string(text ? text : "unknown");
    };
    Log::info("Window: " + driver + " video, OpenGL " + glText(GL_VERSION) + " (" + glText(GL_RENDERER) +
              "), " + std::to_string(state->drawableWidth) + " by " + std::to_string(state->drawableHeight) +
              " pixels");
    State* raw = state.get();
    engine.haptics().setRumbleBackend([raw](const Rumble& rumble) {
        SDL_GameController* pad = raw->input.gamepad();
        if (!pad) return;
        // NaN and negative strengths rest the motors.
        const float clamped = rumble.strength > 0 ? std::min(rumble.strength, 1.0f) : 0.0f;
        // Scales 0..1 to SDL's 16-bit motor range: 1 gives 65535, and 0.5 gives 32767 after
        // truncation. Both motors get the same value.
        const auto strength = static_cast<Uint16>(clamped * 0xFFFF);
        // Clamped while still signed, so a negative length becomes 0 instead of wrapping to a huge
        // unsigned one; the longest rumble is 60 seconds.
        const auto length = static_cast<Uint32>(std::clamp<int64_t>(rumble.milliseconds, 0, 60'000));
        SDL_GameControllerRumble(pad, strength, strength, length);
    });
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

// Once closed, later calls return false without touching the queue. A close seen in the loop does
// not end it: the remaining events are still handled.
bool Window::pollEvents() {
    State& s = *state_;
    if (s.closed) return false;
    s.makeCurrent();
    const ImGuiIO& io = ImGui::GetIO();
    const Uint32 ownId = SDL_GetWindowID(s.window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui sees each event before the filters below, including those that are then kept from
        // the game.
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
        case SDL_QUIT:
            s.closed = true;
            continue;
        case SDL_WINDOWEVENT:
            // ImGui's backend has already seen the event; here just this window's own size, focus
            // and close matter.
            if (event.window.windowID != ownId) continue;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                s.closed = true;
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                s.input.releaseKeys();
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                s.updateScreenSize();
            continue;
        case SDL_KEYDOWN:
            // F1 is the window's own key, so neither the tools nor the router sees it go down.
            // Holding it does not flicker the overlay, because repeats are swallowed without
            // toggling.
            if (event.key.keysym.scancode == SDL_SCANCODE_F1) {
                if (!event.key.repeat) s.overlayShown = !s.overlayShown;
                continue;
            }
            // Function keys reach the tools even while a text box has the keyboard.
            if (const SDL_Keycode key = event.key.keysym.sym;
                s.tools.keyPressed && !event.key.repeat && (!io.WantTextInput || (key >= SDLK_F1 && key <= SDLK_F12)) &&
                s.tools.keyPressed(SDL_GetKeyName(key)))
                continue;
            break;
        default:
            break;
        }
        // While the overlay or the tools are up they keep the presses and key strokes aimed at them.
        const bool toolsCapturing = s.tools.capturing && s.tools.capturing();
        // ImGui's wish for the mouse counts only while something of the overlay or tools is up;
        // otherwise the game gets the press.
        bool uiHasMouse = (s.overlayShown || toolsCapturing) && io.WantCaptureMouse;
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
            event.button.which != SDL_TOUCH_MOUSEID) {
            // The same conversion as the router's screenPoint: pixel centres, with y turned to
            // count from the bottom. At a scale of 2 and a height of 1920, window y 0 becomes
            // 1919.
            const Vector2 screen{(static_cast<float>(event.button.x) + 0.5f) * s.pixelsPerPoint.x,
                                 static_cast<float>(s.drawableHeight) -
                                     (static_cast<float>(event.button.y) + 0.5f) * s.pixelsPerPoint.y};
            // The side panel is the tools' whatever ImGui knew of the pointer before the press.
            uiHasMouse = uiHasMouse || screen.x >= static_cast<float>(s.gameWidth);
            // The tools are asked only about presses in the game view that no ImGui window wants.
            // Their answer replaces pressTaken, so a refusal lets this press through.
            if (!uiHasMouse && s.tools.pointerPressed) s.pressTaken = s.tools.pointerPressed(screen);
        }
        // A taken press reads to the router as one the interface has: its moves and release go nowhere.
        s.input.handle(event, uiHasMouse || s.pressTaken, (s.overlayShown || toolsCapturing) && io.WantCaptureKeyboard);
        // Cleared after the router has handled the release, so the next press is judged afresh.
        if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) s.pressTaken = false;
    }
    // Catches a change of size or scale that brought no event, and restores the size after a
    // minimised spell.
    s.updateScreenSize();
    return !s.closed;
}

// Draws back to front: scene, interface, overlay, then tools. Does nothing once closed or before a
// drawable size is known.
void Window::present(const std::function<void()>& overlay) {
    State& s = *state_;
    if (s.closed || s.drawableWidth < 1 || s.drawableHeight < 1) return;
    // The driver compiles and caches its pipelines as it draws.
    [[maybe_unused]] const UntrackedSystemAllocations untracked;
    s.makeCurrent();
    s.prepareFrameBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameBuffer);
    // The scene covers the game view alone; the columns to its right are left for the side panel.
    s.scene.draw(s.engine, std::min(s.gameWidth, s.frameWidth), s.frameHeight);

    // Both backends start their frame before ImGui::NewFrame, which uses the display size and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list lies beneath all ImGui windows, so the game's interface never covers the
    // overlay or the tools.
    s.interface.draw(s.engine, *ImGui::GetBackgroundDrawList(), s.frameHeight, s.pixelsPerPoint);
    if (s.overlayShown && overlay) overlay();
    if (s.tools.draw) s.tools.draw();
    ImGui::Render();
    glViewport(0, 0, s.frameWidth, s.frameHeight);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and target rectangles are equal, so pixels are copied one to one and nothing is
    // scaled.
    glBlitFramebuffer(0, 0, s.frameWidth, s.frameHeight, 0, 0, s.frameWidth, s.frameHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(s.window);
    s.framePresented = true;
}

bool Window::saveScreenshot(const std::filesystem::path& file, std::string& error) const {
    const State& s = *state_;
    if (!s.framePresented) {
        error = "No frame has been drawn yet, so there is no screenshot to write to '" + file.string() + "'";
        return false;
    }
    s.makeCurrent();
    // The frame's own size, not the drawable's: the window may have been resized since the last
    // present, and the buffer still has the old size.
    const int width = s.frameWidth, height = s.frameHeight;
    const size_t row = static_cast<size_t>(width) * 3;
    // RGBA is the one read format OpenGL ES guarantees; the picture keeps RGB.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameBuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows follow one another without padding, as the offsets below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL reads from the bottom row up; the picture starts at the top.
    std::vector<unsigned char> image(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // For a height of 960, picture row 0 comes from buffer row 959 and row 959 from row 0. The
        // inner loop then copies three bytes of each four, dropping alpha.
        const unsigned char* from = pixels.data() + static_cast<size_t>(width) * 4 * static_cast<size_t>(height - 1 - y);
        unsigned char* to = image.data() + row * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x, from += 4, to += 3) std::copy_n(from, 3, to);
    }
    if (!stbi_write_png(file.c_str(), width, height, 3, image.data(), static_cast<int>(row))) {
        error = "Cannot write the screenshot '" + file.string() + "'";
        return false;
    }
    return true;
}

// Swaps the old panel's width for the new one: a window 540 wide becomes 840 with a panel of 300,
// then 740 when the panel shrinks to 200. Negative values count as 0.
void Window::setSidePanel(int points) {
    State& s = *state_;
    points = std::max(points, 0);
    if (points == s.panelPoints) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(s.window, &width, &height);
    SDL_SetWindowSize(s.window, std::max(1, width - s.panelPoints + points), height);
    // Stored before the update, which subtracts it. If the window system refuses the new size, the
    // game view gives up the width instead.
    s.panelPoints = points;
    s.updateScreenSize();
}

// The game view's width, so it differs from State's drawableWidth, which includes the panel.
int Window::drawableWidth() const {
    return state_->gameWidth;
}

int Window::drawableHeight() const {
    return state_->drawableHeight;
}

bool Window::overlayShown() const {
    return state_->overlayShown;
}

// Replaces the whole set: a member left empty switches off what the previous tools did there.
void Window::setTools(WindowTools tools) {
    state_->tools = std::move(tools);
}

void Window::setInputListener(std::function<void(const WindowInputEvent&)> listener) {
    state_->input.setListener(std::move(listener));
}

} // namespace seaside
