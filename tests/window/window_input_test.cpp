// The window's input: mouse clicks reach buttons and the listener in bottom-left pixels, greyed
// buttons ignore them, keys drive the axes, fingers become touches and the pointer, F1 shows the
// overlay, resizing moves the engine's screen size, closing ends the loop.
#include "window_fixture.h"

#include "platform/reflect/response_list.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"

namespace seaside::test {
namespace {

// Gives a button's onClick something to call by name; the tests read the count to see whether a
// click ran the button, and how many times.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void OnTriggerCount() { ++clicks; }
    static void reflect(TypeBuilder<ClickCounter>& type) {
        type.name("Test.Window.ClickCounter");
        // Tests bind through this string rather than the method pointer, so it has to match the
        // name button() passes to onClick.add.
        type.entry("OnTriggerCount", &ClickCounter::OnTriggerCount);
    }
};

class WindowInputTest : public WindowTest {
public:
    void SetUp() override {
        WindowTest::SetUp();
        // GTEST_SKIP in the base SetUp returns only from that function, so control still arrives
        // here with a null window, which the next line would dereference.
        if (!window) return;
        // The lambda writes into this fixture's heard. The base TearDown destroys the window while
        // the fixture still exists, so the captured pointer stays valid for as long as the window
        // can call it.
        window->setInputListener([this](const WindowInputEvent& e) { heard.push_back(e); });
    }

    // The button covers (100, 80) to (220, 160) in screen pixels.
    Button& button(ClickCounter& counter) {
        SceneObject& object = element("Play", canvas(), {100, 80, 120, 80});
        object.addComponent<Image>().color = {0, 0, 1, 1};
        Button& play = object.addComponent<Button>();
        EXPECT_TRUE(play.onClick.add(counter, "OnTriggerCount"));
        return play;
    }
    // Keeps only Down and Up, in the order heard, so other kinds of event, such as Axis, can't
    // shift the indices or counts a test checks. One full click gives two entries.
    std::vector<WindowInputEvent> pressesHeard() const {
        std::vector<WindowInputEvent> presses;
        for (const WindowInputEvent& e : heard)
            if (e.kind == WindowInputEvent::Kind::Down || e.kind == WindowInputEvent::Kind::Up)
                presses.push_back(e);
        return presses;
    }
    // Grows over the whole test; a test that counts events from some point on clears it there
    // first.
    std::vector<WindowInputEvent> heard;
};

TEST_F(WindowInputTest, AClickOnAButtonRunsItsClickAndTheListenerHearsItInScreenPixels) {
    ClickCounter& counter = engine.createObject("Counter").addComponent<ClickCounter>();
    button(counter);
    // Window pixel (150, 100), top-left origin: its centre is (150.5, 240 - 100.5) on the screen.
    pushMouseButton(true, 150, 100);
    // Press and release are both queued before the one pollEvents below, and the click is expected
    // straight after it, with no engine frame in between.
    pushMouseButton(false, 150, 100);
    ASSERT_TRUE(window->pollEvents());
    EXPECT_EQ(counter.clicks, 1);
    const std::vector<WindowInputEvent> presses = pressesHeard();
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].kind, WindowInputEvent::Kind::Down);
    EXPECT_EQ(presses[0].position, (Vector2{150.5f, 139.5f}));
    EXPECT_EQ(presses[1].kind, WindowInputEvent::Kind::Up);
    EXPECT_EQ(presses[1].position, (Vector2{150.5f, 139.5f}));
    // The game's own pointer saw the press too, at the same place.
    engine.frame();
    // The button was already up again before this frame ran, so a press shorter than a frame must
    // still be reported.
    EXPECT_TRUE(engine.input().pointerPressedThisFrame());
    EXPECT_EQ(engine.input().pointerPosition(), (Vector2{150.5f, 139.5f}));
}

TEST_F(WindowInputTest, AClickBesideTheButtonOrOnAGreyedOneDoesNothing) {
    ClickCounter& counter = engine.createObject("Counter").addComponent<ClickCounter>();
    Button& play = button(counter);
    // Lands at (90.5, 139.5) on the screen: the height is within the button's 80 to 160, but x
    // falls short of its left edge at 100.
    pushMouseButton(true, 90, 100); // left of the button
    pushMouseButton(false, 90, 100);
    window->pollEvents();
    EXPECT_EQ(counter.clicks, 0);

    // The next click goes to the point that does count in the test above, so only this flag can
    // keep the counter at 0.
    play.interactable = false;
    pushMouseButton(true, 150, 100);
    pushMouseButton(false, 150, 100);
    window->pollEvents();
    EXPECT_EQ(counter.clicks, 0);
    // The presses were still handed over and heard.
    EXPECT_EQ(pressesHeard().size(), 4u);
}

TEST_F(WindowInputTest, KeysDriveTheAxes) {
    struct Case {
        SDL_Scancode key;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RIGHT, "Horizontal", 1}, {SDL_SCANCODE_D, "Horizontal", 1},
        {SDL_SCANCODE_LEFT, "Horizontal", -1}, {SDL_SCANCODE_A, "Horizontal", -1},
        {SDL_SCANCODE_UP, "Vertical", 1},      {SDL_SCANCODE_W, "Vertical", 1},
        {SDL_SCANCODE_DOWN, "Vertical", -1},   {SDL_SCANCODE_S, "Vertical", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        // Leaves just this case's events, so index 0 is the key going down and index 1 is it
        // coming up.
        heard.clear();
        pushKey(c.key, true);
        window->pollEvents();
        engine.frame();
        EXPECT_EQ(engine.input().axis(c.axis), c.value);
        pushKey(c.key, false);
        window->pollEvents();
        engine.frame();
        EXPECT_EQ(engine.input().axis(c.axis), 0);
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].kind, WindowInputEvent::Kind::Axis);
        EXPECT_EQ(heard[0].axis, c.axis);
        EXPECT_EQ(heard[0].value, c.value);
        EXPECT_EQ(heard[1].value, 0);
    }
}

TEST_F(WindowInputTest, OpposedKeysCancelAndReleasingOneLeavesTheOther) {
    pushKey(SDL_SCANCODE_RIGHT, true);
    pushKey(SDL_SCANCODE_LEFT, true);
    window->pollEvents();
    engine.frame();
    // Right gives 1 and left gives -1, which cancel. After right is released the axis must read
    // -1, so a key coming up can't simply zero the axis while the opposite key is held.
    EXPECT_EQ(engine.input().axis("Horizontal"), 0);
    pushKey(SDL_SCANCODE_RIGHT, false);
    window->pollEvents();
    engine.frame();
    EXPECT_EQ(engine.input().axis("Horizontal"), -1);
    // A held key repeating sends nothing new.
    heard.clear();
    // Built by hand because pushKey leaves the repeat flag at 0, which would make this an ordinary
    // press.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.scancode = SDL_SCANCODE_LEFT;
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    window->pollEvents();
    EXPECT_TRUE(heard.empty());
}

TEST_F(WindowInputTest, AFingerIsATouchAndThePointer) {
    ClickCounter& counter = engine.createObject("Counter").addComponent<ClickCounter>();
    button(counter);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, so 0.5 of 320 by 240 is (160, 120).
    // No half pixel is added, unlike the mouse's whole-pixel coordinates.
    finger.tfinger.x = 0.5f; // (160, 120) on the screen, inside the button
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    window->pollEvents();
    engine.frame();
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().touches()[0].position, (Vector2{160, 120}));
    // The finger is still down, so the button is held but not yet clicked; the click is counted
    // once the release is polled.
    EXPECT_TRUE(engine.ui().isPressed());

    // Reusing the struct keeps the same touch and finger ids, so the release belongs to the finger
    // that went down.
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    window->pollEvents();
    EXPECT_EQ(counter.clicks, 1);
    const std::vector<WindowInputEvent> presses = pressesHeard();
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].position, (Vector2{160, 120}));
}

TEST_F(WindowInputTest, F1TogglesTheOverlay) {
    // Counts how often present() calls the callback, which it should do only while the overlay is
    // shown.
    int overlayFrames = 0;
    const auto overlay = [&] { ++overlayFrames; };
    EXPECT_FALSE(window->overlayShown());
    window->present(overlay);
    EXPECT_EQ(overlayFrames, 0);
    pushKey(SDL_SCANCODE_F1, true);
    // The release must not toggle again, or the overlay would be hidden by the time the poll
    // returns. The later press, with no release, shows that the toggle comes from the key going
    // down.
    pushKey(SDL_SCANCODE_F1, false);
    window->pollEvents();
    EXPECT_TRUE(window->overlayShown());
    window->present(overlay);
    EXPECT_EQ(overlayFrames, 1);
    pushKey(SDL_SCANCODE_F1, true);
    window->pollEvents();
    EXPECT_FALSE(window->overlayShown());
}

TEST_F(WindowInputTest, ResizingTheWindowResizesTheEnginesScreen) {
    EXPECT_EQ(engine.input().screenWidth(), kWidth);
    EXPECT_EQ(engine.input().screenHeight(), kHeight);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 300);
    // The window system answers in its own time; a few rounds of events are enough.
    for (int i = 0; i < 1000 && window->drawableWidth() != 400; ++i)
        window->pollEvents();
    // The loop above also stops after 1000 rounds, so the width still has to be checked here.
    EXPECT_EQ(window->drawableWidth(), 400);
    EXPECT_EQ(window->drawableHeight(), 300);
    EXPECT_EQ(engine.input().screenWidth(), 400);
    EXPECT_EQ(engine.input().screenHeight(), 300);
    // The size comes from the saved image, so this shows that drawing and read-back follow the new
    // size as well as the reported numbers.
    const Picture picture = draw();
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 300);
}

TEST_F(WindowInputTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->pollEvents());
    // The quit event was used up by the first call, so the window has to remember that it was
    // closed.
    EXPECT_FALSE(window->pollEvents());
}

TEST_F(WindowInputTest, AScreenshotBeforeAnyFrameOrToAnUnwritablePlaceFailsWithTheFileNamed) {
    std::string error;
    // SetUp only polls events, so nothing has been presented yet and there is no frame to save,
    // even though the folder may be writable.
    EXPECT_FALSE(window->saveScreenshot("/tmp/never.png", error));
    EXPECT_NE(error.find("/tmp/never.png"), std::string::npos) << error;
    // With a frame now presented, the next failure comes from the missing folder. The same error
    // string is reused, so finding the second path in it shows that the second call wrote its own
    // message.
    window->present();
    EXPECT_FALSE(window->saveScreenshot("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

} // namespace
} // namespace seaside::test
