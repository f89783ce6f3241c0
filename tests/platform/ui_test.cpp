// The interface model: rectangles laid out through anchors, pivots and scaling canvases, fill
// clamping, which element the pointer hits, press/drag/release routing, clicks, clicks by name,
// screen-to-rectangle conversion, and elements destroyed while the pointer holds them.
#include "engine_fixture.h"

#include "platform/content/content.h"
#include "platform/reflect/platform_types.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace seaside::test {
namespace {

::testing::AssertionResult near(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    // The four sides are compared one by one, and NaN on either side makes its comparison false,
    // so a NaN rectangle fails instead of passing unnoticed.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.width - expected.width) <= tolerance &&
        std::abs(actual.height - expected.height) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "{" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height
           << "} is not {" << expected.x << ", " << expected.y << ", " << expected.width << ", "
           << expected.height << "}";
}

::testing::AssertionResult near(const Vector2& actual, const Vector2& expected, float tolerance = 1e-3f) {
    // Measured as one distance, so the tolerance is a circle around the expected point, not a box
    // as for rectangles.
    if ((actual - expected).length() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Where an element sits in its parent. The tests fill it by position, so the field order is part
// of every table below: both anchors, pivot, size, position. Left at its defaults it describes a
// 100 x 100 square whose centre is on the parent's centre.
struct Anchoring {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{};
};

// Traces "<object>.down|drag|up (x, y) d(dx, dy) #id" for every notification it gets.
class PointerRecorder : public Component, public PointerHandler {
public:
    void onPointerDown(const PointerEvent& e) override { record("down", e); }
    void onDrag(const PointerEvent& e) override { record("drag", e); }
    void onPointerUp(const PointerEvent& e) override { record("up", e); }
    static void reflect(TypeBuilder<PointerRecorder>& type) { type.name("Test.Ui.PointerRecorder"); }

private:
    // Builds one trace line. Coordinates are rounded to whole numbers so that the expected events
    // can be compared as plain text, without float digits; a position of 59.9996 still reads as
    // 60.
    void record(const char* what, const PointerEvent& e) {
        auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        note(object().name() + "." + what + " (" + n(e.position.x) + ", " + n(e.position.y) + ") d(" +
             n(e.delta.x) + ", " + n(e.delta.y) + ") #" + std::to_string(e.pointerId));
    }
};

// Counts how often a button's response list calls it. The method has to be registered as an entry
// under its name, because responses are bound by that string, both by onClick.add and by
// "ClickCounter.OnTriggerCount" in the scene file.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void OnTriggerCount() { ++clicks; }
    static void reflect(TypeBuilder<ClickCounter>& type) {
        type.name("Test.Ui.ClickCounter");
        type.entry("OnTriggerCount", &ClickCounter::OnTriggerCount);
    }
};

class UiTest : public EngineTest {
public:
    // The expected pixels in the layout and hit tests rest on this size: the screen centre is
    // (540, 960), with y counted upwards from the bottom edge. A test that changes the size does
    // so on its own engine.
    UiTest() { engine.input().setScreenSize(1080, 1920); }

    Canvas& canvas(const std::string& name = "Canvas") {
        return engine.createObject(name).addComponent<Canvas>();
    }

    // Creates an object under the parent and copies the anchoring into its rectangle field by
    // field. It adds nothing visible, so the caller decides whether the element gets an image, a
    // text or a button.
    RectTransform& element(const std::string& name, SceneObject& parent, const Anchoring& a = {}) {
        SceneObject& object = engine.createObject(name);
        object.transform().setParent(&parent.transform(), false);
        auto& rect = object.addComponent<RectTransform>();
        rect.anchorMin = a.anchorMin;
        rect.anchorMax = a.anchorMax;
        rect.pivot = a.pivot;
        rect.sizeDelta = a.sizeDelta;
        rect.anchoredPosition = a.anchoredPosition;
        return rect;
    }
    // An element with a raycast-target image.
    SceneObject& imageAt(const std::string& name, SceneObject& parent, const Anchoring& a = {}) {
        SceneObject& object = element(name, parent, a).object();
        object.addComponent<Image>();
        return object;
    }
    // A button filling the given rectangle (bottom-left corner, size) of a full-screen canvas.
    Button& buttonAt(const std::string& name, SceneObject& parent, Vector2 corner, Vector2 size) {
        // With both anchors and the pivot at zero, the anchored position is the bottom-left corner
        // and the size delta is the whole size. Both are canvas units, which equal screen pixels
        // only while the canvas scale is 1.
        SceneObject& object = element(name, parent, {{0, 0}, {0, 0}, {0, 0}, size, corner}).object();
        return object.addComponent<Button>();
    }
    // A miss becomes the text "none", so tables can hold hits and misses in the same column and a
    // failure prints the name that was found.
    std::string hitName(Vector2 point) {
        SceneObject* hit = engine.ui().raycast(point);
        return hit ? hit->name() : "none";
    }
    // Presses and releases pointer 0 at one point with no frame in between. Tests check the
    // outcome directly afterwards, so they also rely on presses, releases and clicks being handled
    // during the call itself.
    void tap(Vector2 point) {
        engine.ui().pointerDown(point);
        engine.ui().pointerUp(point);
    }
};

// ---- Layout ------------------------------------------------------------------------------------

TEST_F(UiTest, ElementsAreLaidOutThroughAnchorsAndPivotsOnScalingCanvases) {
    // One canvas setup with one element in it. The last field is the expected rectangle in screen
    // pixels: left, bottom, width, height.
    struct Case {
        const char* what;
        CanvasScaleMode mode;
        float scaleFactor;
        Vector2 referenceResolution;
        float match;
        Anchoring anchoring;
        Rect screen;
    };
    const auto constant = CanvasScaleMode::ConstantPixelSize;
    const auto withScreen = CanvasScaleMode::ScaleWithScreenSize;
    // Size is the anchor span plus the size delta, and the pivot lands on the anchored point.
    // Stretched with a margin: 1080 - 20 by 1920 - 20 is 1060 x 1900, leaving 10 on each side.
    // Across the top: the top edge is at 1920 - 30 = 1890, and 120 lower lies the bottom edge at
    // 1770. Stretched on a 540 x 960 reference: the scale is 2, so 520 x 940 units become 1040 x
    // 1880 pixels with a margin of 20.
    const Case cases[] = {
        {"centred", constant, 1, {}, 0, {}, {490, 910, 100, 100}},
        {"bottom-left corner",
         constant,
         1,
         {},
         0,
         {{0, 0}, {0, 0}, {0, 0}, {200, 50}, {10, 20}},
         {10, 20, 200, 50}},
        {"top-right corner, pivot there",
         constant,
         1,
         {},
         0,
         {{1, 1}, {1, 1}, {1, 1}, {100, 40}, {-10, -10}},
         {970, 1870, 100, 40}},
        {"stretched with a margin",
         constant,
         1,
         {},
         0,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {}},
         {10, 10, 1060, 1900}},
        {"stretched across the top",
         constant,
         1,
         {},
         0,
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -30}},
         {0, 1770, 1080, 120}},
        {"pivot off-centre moves the anchored point",
         constant,
         1,
         {},
         0,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {0, 0}},
         {540, 860, 100, 100}},
        {"constant factor 2", constant, 2, {}, 0, {}, {440, 860, 200, 200}},
        {"constant factor 2, corner",
         constant,
         2,
         {},
         0,
         {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 10}},
         {20, 20, 200, 100}},
        {"reference at half size", withScreen, 1, {540, 960}, 0, {}, {440, 860, 200, 200}},
        {"match width", withScreen, 1, {1080, 1080}, 0, {}, {490, 910, 100, 100}},
        // 1920 / 1080 = 16 / 9 for the height; the log-space middle is 4 / 3.
        {"match height",
         withScreen,
         1,
         {1080, 1080},
         1,
         {},
         {540 - 800.f / 9, 960 - 800.f / 9, 1600.f / 9, 1600.f / 9}},
        {"halfway in log space",
         withScreen,
         1,
         {1080, 1080},
         0.5f,
         {},
         {540 - 200.f / 3, 960 - 200.f / 3, 400.f / 3, 400.f / 3}},
        {"stretched scales back to the screen",
         withScreen,
         1,
         {540, 960},
         0,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {}},
         {20, 20, 1040, 1880}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& root = canvas();
        root.scaleMode = c.mode;
        root.scaleFactor = c.scaleFactor;
        root.referenceResolution = c.referenceResolution;
        root.matchWidthOrHeight = c.match;
        RectTransform& rect = element("E", root.object(), c.anchoring);
        const auto screen = rect.screenRect();
        // An assertion that ends the test, because the next line dereferences the result, which is
        // empty for an element that has no place on the screen.
        ASSERT_TRUE(screen);
        EXPECT_TRUE(near(*screen, c.screen));
        // Each case builds its own canvas. The frame lets the destruction take effect before the
        // next case creates objects with the same names.
        engine.destroy(root.object());
        engine.frame();
    }
}

// Checks that rotation and scale of a parent carry over to the child's place on the screen, while
// the child's own rect() stays in its local units.
TEST_F(UiTest, ChildrenAreLaidOutInTheirParentsTurnedAndScaledRectangle) {
    Canvas& root = canvas();
    // A 400 x 200 panel centred on the screen, scaled by 2 and turned a quarter to the left.
    RectTransform& panel =
        element("Panel", root.object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {}});
    panel.transform().setLocalScale({2, 2, 1});
    panel.transform().setLocalEulerAngles({0, 0, 90});
    // A 40 x 20 badge in the panel's top-right corner.
    RectTransform& badge = element("Badge", panel.object(), {{1, 1}, {1, 1}, {1, 1}, {40, 20}, {}});

    // Local to the pivot: with the pivot in the badge's top-right corner, the rectangle reaches 40
    // to the left and 20 down from the origin, whatever the panel's turn and scale are.
    EXPECT_TRUE(near(badge.rect(), {-40, -20, 40, 20}));
    // The quarter turn swaps the sides, 400 x 200 to 200 x 400, and the scale doubles them to 400
    // x 800. Half of that is taken off the screen centre to get the bottom-left corner.
    EXPECT_TRUE(near(*panel.screenRect(), {540 - 200, 960 - 400, 400, 800}));
    // The panel's top-right corner (200, 100) turns to (-100, 200) and doubles: (-200, 400).
    const auto corners = badge.screenCorners();
    ASSERT_TRUE(corners);
    // Index 2 of the corners is the top-right one. The badge's pivot and anchors are all there, so
    // it coincides with the panel's own top-right corner.
    EXPECT_TRUE(near((*corners)[2], {540 - 200, 960 + 400}));
    // After the turn the badge's local left points down and its local down points right. From the
    // corner at (340, 1360) it therefore extends 40 to the right and 80 downwards, which puts the
    // bottom-left at (340, 1280).
    EXPECT_TRUE(near(*badge.screenRect(), {540 - 200, 960 + 400 - 80, 40, 80}));

    // A group object without a rectangle between them adds nothing.
    SceneObject& group = engine.createObject("Group");
    group.transform().setParent(&panel.transform(), false);
    // The large offset would show at once if the group's position took part in the layout. The
    // badge still finds the panel as the rectangle its anchors refer to, so its place is
    // unchanged.
    group.transform().setLocalPosition({500, 500, 0});
    badge.transform().setParent(&group.transform(), false);
    EXPECT_TRUE(near(*badge.screenRect(), {540 - 200, 960 + 400 - 80, 40, 80}));
}

TEST_F(UiTest, TheCanvasDrivesItsOwnRectangleAndElementsOutsideCanvasesHaveNoScreenPlace) {
    Canvas& root = canvas();
    root.scaleFactor = 2;
    RectTransform& own = root.object().addComponent<RectTransform>();
    // This size is set only to be overruled. The canvas makes its rectangle the screen divided by
    // the scale, 1080 / 2 by 1920 / 2 = 540 x 960, centred on the pivot, which gives the corner
    // (-270, -480).
    own.sizeDelta = {10, 10};
    EXPECT_TRUE(near(own.rect(), {-270, -480, 540, 960}));
    EXPECT_TRUE(near(*own.screenRect(), {0, 0, 1080, 1920}));

    SceneObject& loose = engine.createObject("Loose");
    RectTransform& outside = loose.addComponent<RectTransform>();
    EXPECT_EQ(outside.canvas(), nullptr);
    // Without a canvas there is no mapping to pixels, so the screen rectangle is empty rather than
    // zero-sized. The local rectangle still works, from the size delta and pivot alone.
    EXPECT_FALSE(outside.screenRect());
    EXPECT_TRUE(near(outside.rect(), {-50, -50, 100, 100}));

    // The screen size is the input service's, read as it is now.
    engine.input().setScreenSize(540, 960);
    // No frame runs after the size change. At factor 2 the canvas is now 270 x 480 units, and
    // scaled back it fills the new screen again.
    EXPECT_TRUE(near(*own.screenRect(), {0, 0, 540, 960}));
}

TEST_F(UiTest, ScaleWithScreenSizeFallsBackToOneForUnusableSettings) {
    Canvas& root = canvas();
    root.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Each reference has one bad side: zero, negative or NaN. Dividing the screen size by them
    // would give an infinite, negative or NaN scale and spoil every rectangle below the canvas, so
    // the scale has to be exactly 1 instead.
    for (Vector2 reference :
         {Vector2{0, 960}, Vector2{540, -1}, Vector2{std::numeric_limits<float>::quiet_NaN(), 1}}) {
        root.referenceResolution = reference;
        EXPECT_EQ(root.pixelScale(), 1) << reference.x << " x " << reference.y;
    }
    root.scaleMode = CanvasScaleMode::ConstantPixelSize;
    // The constant mode has the same fallback: a factor of zero would shrink the canvas content to
    // nothing and leave no way to convert pixels back into units.
    root.scaleFactor = 0;
    EXPECT_EQ(root.pixelScale(), 1);
}

// ---- Images --------------------------------------------------------------------------------------

TEST_F(UiTest, FillAmountIsKeptWithinZeroAndOne) {
    struct Case {
        float set, stored;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities go to the nearer end of the range. NaN needs a rule of its own, since it compares
    // false with both limits and would slip through a plain clamp; here it is stored as 0.
    const Case cases[] = {{0.3f, 0.3f}, {0, 0},   {1, 1},    {-0.5f, 0},
                          {1.7f, 1},    {inf, 1}, {-inf, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    Image& image = engine.createObject("Bar").addComponent<Image>();
    // A new image starts completely filled.
    EXPECT_EQ(image.fillAmount(), 1);
    for (const Case& c : cases) {
        image.setFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.stored) << c.set;
    }
}

// ---- Hit testing ---------------------------------------------------------------------------------

TEST_F(UiTest, TheTopmostRaycastTargetUnderThePointerIsHit) {
    Canvas& root = canvas();
    imageAt("Backdrop", root.object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    // Two overlapping squares: A at 100..300, B at 200..400; B is the later sibling.
    SceneObject& a = imageAt("A", root.object(), {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {100, 100}});
    imageAt("B", root.object(), {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {200, 200}});
    // Children of A: one over A alone, one where B, drawn after all of A, covers it.
    imageAt("AChild", a, {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10}});
    // Covers 240..290 on both axes, inside A and also inside B. A's whole subtree is drawn before
    // the later sibling B, so being a deeper child does not bring it to the front.
    imageAt("AChildUnderB", a, {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {140, 140}});
    // An image that lets the pointer through, and a label (labels do by default).
    imageAt("Glass", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500}})
        .getComponent<Image>()
        ->raycastTarget = false;
    element("Label", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {700, 500}})
        .object()
        .addComponent<Text>();
    SceneObject& hidden = imageAt("Hidden", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {700, 700}});
    // Hidden switches off the whole object and Disabled below only its image. Either way the
    // element must stop catching the pointer, and the backdrop behind it is hit.
    hidden.setActive(false);
    SceneObject& disabled =
        imageAt("Disabled", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {900, 700}});
    disabled.getComponent<Image>()->setEnabled(false);
    // A second canvas earlier in the hierarchy but sorted above, covering only the top strip.
    Canvas& overlay = canvas("Overlay");
    overlay.sortingOrder = 1;
    imageAt("Banner", overlay.object(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {}});

    struct Case {
        Vector2 point;
        const char* hit;
    };
    // The left and bottom edges belong to a rectangle, the right and top ones do not. So (100,
    // 100) hits A while (99.9, 150) misses it. The banner is 100 high and starts at 1920 - 100 =
    // 1820, so 1820 hits it and 1819 does not. On a screen 1080 wide, x = 1080 is already outside
    // everything.
    const Case cases[] = {
        {{180, 120}, "A"},        {{250, 250}, "B"},        {{350, 350}, "B"},
        {{130, 130}, "AChild"},   {{260, 260}, "B"},        {{50, 50}, "Backdrop"},
        {{550, 550}, "Backdrop"}, {{750, 550}, "Backdrop"}, {{750, 750}, "Backdrop"},
        {{950, 750}, "Backdrop"}, {{540, 1900}, "Banner"},  {{540, 1819}, "Backdrop"},
        {{540, 1820}, "Banner"},  {{100, 100}, "A"},        {{99.9f, 150}, "Backdrop"},
        {{-1, 10}, "none"},       {{1080, 10}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitName(c.point), c.hit) << "at (" << c.point.x << ", " << c.point.y << ")";

    // A disabled canvas takes nothing; one that is sorted lower lies below.
    overlay.setEnabled(false);
    EXPECT_EQ(hitName({540, 1900}), "Backdrop");
    overlay.setEnabled(true);
    // Now below the first canvas, whose order was never changed, so the full-screen backdrop
    // covers the banner.
    overlay.sortingOrder = -1;
    EXPECT_EQ(hitName({540, 1900}), "Backdrop");
    // Both canvases now have order -1. The tie goes to the one that comes later in the hierarchy,
    // the overlay.
    root.object().getComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(hitName({540, 1900}), "Banner") << "equal orders stack in hierarchy order";
}

TEST_F(UiTest, TurnedElementsAreHitWhereTheyAreDrawn) {
    Canvas& root = canvas();
    // A 400 x 40 bar at the centre, turned upright.
    RectTransform& bar =
        element("Bar", root.object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}, {}});
    bar.object().addComponent<Image>();
    bar.transform().setLocalEulerAngles({0, 0, 90});
    // Upright, the bar covers 520..560 across and 760..1160 up. The point 150 above the centre is
    // inside it. The point 150 to the right would only be inside the unturned bar, so a hit there
    // would mean that the rotation was ignored.
    EXPECT_EQ(hitName({540, 960 + 150}), "Bar");
    EXPECT_EQ(hitName({540 + 150, 960}), "none");
    // Edge-on to the screen it covers nothing.
    bar.transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(hitName({540, 960}), "none");
}

// ---- Press, drag and release -----------------------------------------------------------------------

TEST_F(UiTest, DragAndReleaseGoToTheElementThatGotThePress) {
    Canvas& root = canvas();
    SceneObject& a = imageAt("A", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    a.addComponent<PointerRecorder>();
    SceneObject& b = imageAt("B", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 0}});
    b.addComponent<PointerRecorder>();

    UiSystem& ui = engine.ui();
    ui.pointerDown({50, 50});
    EXPECT_EQ(ui.pressedObject(), &a);
    ui.pointerMove({50, 50}); // no movement, no drag
    // Already outside A, which ends at x = 100; the next point is over B. Both drags still go to
    // A. Each delta is counted from the previous position: (150, 60) - (50, 50) = (100, 10), then
    // (250, 50) - (150, 60) = (100, -10).
    ui.pointerMove({150, 60});
    ui.pointerMove({250, 50});
    ui.pointerUp({260, 40});
    EXPECT_FALSE(ui.isPressed());
    EXPECT_EQ(takeTrace(), (Events{"A.down (50, 50) d(0, 0) #0", "A.drag (150, 60) d(100, 10) #0",
                                   "A.drag (250, 50) d(100, -10) #0", "A.up (260, 40) d(10, -10) #0"}));

    // Moves and releases of a pointer that is up, and a second press of one that is down, are
    // ignored; pointers are followed apart.
    ui.pointerMove({50, 50});
    ui.pointerUp({50, 50});
    ui.pointerDown({50, 50}, 1);
    // Pointer 1 is still down on A, so this press must change neither its receiver nor its last
    // position. The later move to (60, 50) shows it: its delta is 10 from x = 50, not -190 from x
    // = 250.
    ui.pointerDown({250, 50}, 1);
    ui.pointerDown({250, 50}, 2);
    ui.pointerMove({60, 50}, 1);
    ui.pointerUp({260, 50}, 2);
    ui.pointerUp({60, 50}, 1);
    EXPECT_EQ(takeTrace(), (Events{"A.down (50, 50) d(0, 0) #1", "B.down (250, 50) d(0, 0) #2",
                                   "A.drag (60, 50) d(10, 0) #1", "B.up (260, 50) d(10, 0) #2",
                                   "A.up (60, 50) d(0, 0) #1"}));
}

TEST_F(UiTest, APressReachesTheNearestAncestorWithAHandler) {
    Canvas& root = canvas();
    // A joystick: the background handles the pointer, the knob image over it does not.
    SceneObject& pad = imageAt("Pad", root.object(), {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0}});
    // The pad covers 0..200 and the knob 75..125 in its middle, so a press at (100, 100) hits the
    // knob first. The search for a handler then climbs from the hit element to its parents and
    // stops at the pad.
    pad.addComponent<PointerRecorder>();
    imageAt("Knob", pad, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {}});
    // A plain image with no handler above it: the press is taken and goes nowhere.
    imageAt("Wall", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 0}});
    // A disabled handler does not count.
    SceneObject& off = imageAt("Off", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 0}});
    off.addComponent<PointerRecorder>().setEnabled(false);

    // The target is the object that would receive a press, not the element that was hit. It is
    // null when neither that element nor a parent has an enabled handler, and a tap there leaves
    // no trace.
    EXPECT_EQ(engine.ui().pointerTargetAt({100, 100}), &pad);
    EXPECT_EQ(engine.ui().pointerTargetAt({350, 50}), nullptr);
    EXPECT_EQ(engine.ui().pointerTargetAt({550, 50}), nullptr);
    tap({100, 100});
    tap({350, 50});
    tap({550, 50});
    EXPECT_EQ(takeTrace(), (Events{"Pad.down (100, 100) d(0, 0) #0", "Pad.up (100, 100) d(0, 0) #0"}));
}

TEST_F(UiTest, AnElementDestroyedOrSwitchedOffMidDragGetsNothingMore) {
    Canvas& root = canvas();
    SceneObject& a = imageAt("A", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    a.addComponent<PointerRecorder>();
    SceneObject& b = imageAt("B", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 0}});
    auto& recorder = b.addComponent<PointerRecorder>();

    UiSystem& ui = engine.ui();
    ui.pointerDown({50, 50});
    // The pointer is still down on A when it disappears. The following move and release must find
    // no receiver, and the press on B afterwards shows that the pointer is usable again.
    engine.destroy(a);
    engine.frame();
    ui.pointerMove({60, 50});
    ui.pointerUp({70, 50});
    EXPECT_EQ(ui.pressedObject(), nullptr);

    ui.pointerDown({250, 50});
    // While the recorder is disabled the move to (260, 50) is not delivered, but the pointer's
    // position is still followed. Once it is enabled again, the drag to (270, 50) reports a delta
    // of 10, not the 20 since the press.
    recorder.setEnabled(false);
    ui.pointerMove({260, 50});
    recorder.setEnabled(true);
    ui.pointerMove({270, 50});
    // Deactivating the whole object has the same effect as disabling the handler: the release is
    // dropped, so the trace ends with the drag.
    b.setActive(false);
    ui.pointerUp({280, 50});
    EXPECT_EQ(takeTrace(), (Events{"A.down (50, 50) d(0, 0) #0", "B.down (250, 50) d(0, 0) #0",
                                   "B.drag (270, 50) d(10, 0) #0"}));
}

// Destroys its own object on the first drag, then keeps being dragged.
class SelfDestroyer : public Component, public PointerHandler {
public:
    // The destruction is deferred, so the object can still be used by other handlers in the same
    // notification. Only drags are overridden here; presses and releases of this handler do
    // nothing.
    void onDrag(const PointerEvent&) override {
        note(object().name() + ".drag");
        engine().destroy(object());
    }
    static void reflect(TypeBuilder<SelfDestroyer>& type) { type.name("Test.Ui.SelfDestroyer"); }
};

TEST_F(UiTest, AHandlerThatDestroysItsElementWhileDraggedEndsTheDragQuietly) {
    Canvas& root = canvas();
    SceneObject& a = imageAt("A", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    a.addComponent<SelfDestroyer>();
    // Added after the destroyer, so it is notified second. It must still get the drag during which
    // its object was marked for destruction.
    a.addComponent<PointerRecorder>();
    engine.ui().pointerDown({50, 50});
    engine.ui().pointerMove({60, 50});
    // Removes the object while the pointer is held. The move and release after it must go nowhere
    // and log no error, which is why "A.drag" appears only once.
    engine.frame();
    engine.ui().pointerMove({70, 50});
    engine.ui().pointerUp({70, 50});
    EXPECT_EQ(takeTrace(), (Events{"A.down (50, 50) d(0, 0) #0", "A.drag", "A.drag (60, 50) d(10, 0) #0"}));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// Fails on every press.
class FaultyHandler : public Component, public PointerHandler {
public:
    // Throws out of the notification, as a handler with faulty authored data would. The release is
    // not overridden and does not throw.
    void onPointerDown(const PointerEvent&) override {
        throw AuthoringFault("no variable behind the reference");
    }
    static void reflect(TypeBuilder<FaultyHandler>& type) { type.name("Test.Ui.FaultyHandler"); }
};

TEST_F(UiTest, AFaultInOneHandlerLeavesTheOthersTheirNotification) {
    Canvas& root = canvas();
    SceneObject& a = imageAt("A", root.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
    // Placed before the recorder on purpose: if the exception left the loop over the handlers, the
    // recorder would miss the press. The fault is caught for each handler and logged, once for the
    // press and not at all for the release.
    a.addComponent<FaultyHandler>();
    a.addComponent<PointerRecorder>();
    tap({50, 50});
    EXPECT_EQ(takeTrace(), (Events{"A.down (50, 50) d(0, 0) #0", "A.up (50, 50) d(0, 0) #0"}));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// ---- Clicks ----------------------------------------------------------------------------------------

TEST_F(UiTest, AClickIsAPressAndAReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* what;
        Vector2 press, release;
        bool interactableAtPress, interactableAtRelease;
        bool clicked;
    };
    // Play spans 100..300; Other spans 400..600; Cover lies over Play at 250..300.
    const Case cases[] = {
        {"tap", {150, 150}, {150, 150}, true, true, true},
        {"dragged about on the button", {150, 150}, {240, 110}, true, true, true},
        {"released off the button", {150, 150}, {350, 150}, true, true, false},
        {"released on another button", {150, 150}, {450, 150}, true, true, false},
        {"pressed elsewhere, released on it", {450, 150}, {150, 150}, true, true, false},
        {"released under a covering button", {150, 150}, {275, 150}, true, true, false},
        {"not interactable", {150, 150}, {150, 150}, false, false, false},
        {"greyed out while held", {150, 150}, {150, 150}, true, false, false},
        {"enabled while held", {150, 150}, {150, 150}, false, true, false},
    };
    Canvas& root = canvas();
    Button& play = buttonAt("Play", root.object(), {100, 100}, {200, 200});
    Button& other = buttonAt("Other", root.object(), {400, 100}, {200, 200});
    Button& cover = buttonAt("Cover", root.object(), {250, 100}, {50, 200});
    // Cover cannot be clicked, yet it still catches the pointer. A release at x = 275 is therefore
    // over Cover and not over Play, although it lies inside both rectangles.
    cover.interactable = false;
    ClickCounter& counter = engine.createObject("Counter").addComponent<ClickCounter>();
    // All three buttons count into the same counter, so a click that lands on the wrong button
    // shows up too. The bindings are asserted, because with one missing the cases that expect no
    // click would pass without testing anything.
    ASSERT_TRUE(play.onClick.add(counter, "OnTriggerCount"));
    ASSERT_TRUE(other.onClick.add(counter, "OnTriggerCount"));
    ASSERT_TRUE(cover.onClick.add(counter, "OnTriggerCount"));

    for (const Case& c : cases) {
        counter.clicks = 0;
        play.interactable = c.interactableAtPress;
        engine.ui().pointerDown(c.press);
        // Changed between press and release, so a case can grey out or enable the button while it
        // is held. Enabling it late does not help: the press was not accepted when it happened.
        play.interactable = c.interactableAtRelease;
        engine.ui().pointerUp(c.release);
        EXPECT_EQ(counter.clicks, c.clicked ? 1 : 0) << c.what;
        // The release ends the pressed state whether or not it counted as a click, so the next
        // case starts fresh.
        EXPECT_FALSE(play.isPressed()) << c.what;
    }
}

TEST_F(UiTest, AClickRunsTheResponseListInOrder) {
    Canvas& root = canvas();
    Button& start = buttonAt("Start", root.object(), {0, 0}, {100, 100});
    ClickCounter& counter = engine.createObject("Counter").addComponent<ClickCounter>();
    SceneObject& panel = engine.createObject("Panel");
    // The same response is added on both sides of the deactivation. A count of 2 shows that
    // duplicates are kept and that the list goes on after switching the panel off.
    ASSERT_TRUE(start.onClick.add(counter, "OnTriggerCount"));
    start.onClick.addSetActive(panel, false);
    ASSERT_TRUE(start.onClick.add(counter, "OnTriggerCount"));

    tap({50, 50});
    EXPECT_EQ(counter.clicks, 2);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(UiTest, ClickButtonFindsAnActiveInteractableButtonByName) {
    Canvas& root = canvas();
    Button& next = buttonAt("Next", root.object(), {0, 0}, {100, 100});
    ClickCounter& counter = engine.createObject("Counter").addComponent<ClickCounter>();
    ASSERT_TRUE(next.onClick.add(counter, "OnTriggerCount"));
    // Named like the button, but hidden: the visible one of the name is clicked.
    Button& hiddenTwin = buttonAt("Next", root.object(), {0, 0}, {100, 100});
    hiddenTwin.object().setActive(false);
    ASSERT_TRUE(hiddenTwin.onClick.add(counter, "OnTriggerCount"));

    // Clicks by name and not by position, so no pointer is involved. The count of 1 shows that the
    // hidden twin of the same name was skipped and its response not run.
    EXPECT_TRUE(engine.ui().clickButton("Next"));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    Button& greyed = buttonAt("Retry", root.object(), {200, 0}, {100, 100});
    greyed.interactable = false;
    buttonAt("Hidden", root.object(), {400, 0}, {100, 100}).object().setActive(false);
    buttonAt("Switched", root.object(), {600, 0}, {100, 100}).setEnabled(false);
    element("Plain", root.object());

    struct Case {
        const char* name;
        const char* error;
    };
    // One case for each reason to refuse a click: name unknown, no button on the object, button
    // hidden or disabled, button not interactable. The messages are compared as a whole, so their
    // wording is part of the contract.
    const Case cases[] = {
        {"Nowhere", "Click on button 'Nowhere' refused: no object has that name"},
        {"Plain", "Click on button 'Plain' refused: no object of that name has a button"},
        {"Hidden", "Click on button 'Hidden' refused: its button is not active"},
        {"Switched", "Click on button 'Switched' refused: its button is not active"},
        {"Retry", "Click on button 'Retry' refused: its button is not interactable"},
    };
    for (const Case& c : cases) {
        // Cleared for every case so that exactly one new line is expected. The size is asserted
        // because the line is then read by index.
        log.clear();
        EXPECT_FALSE(engine.ui().clickButton(c.name)) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.lines()[0].text, c.error);
    }
    EXPECT_EQ(counter.clicks, 1);
}

// ---- Screen to rectangle ---------------------------------------------------------------------------

TEST_F(UiTest, ScreenPointsConvertToTheRectanglesTurnedAndScaledPlane) {
    struct Case {
        const char* what;
        float canvasScale;
        Vector3 euler, scale;
        Vector2 pivot;
        Vector2 screen;
        bool converts;
        Vector2 local;
    };
    // A 200 x 100 element whose pivot sits at the canvas centre (540, 960 on the screen).
    const Case cases[] = {
        {"plain", 1, {}, {1, 1, 1}, {0.5f, 0.5f}, {590, 980}, true, {50, 20}},
        {"pivot at the corner", 1, {}, {1, 1, 1}, {0, 0}, {590, 980}, true, {50, 20}},
        {"canvas scaled", 2, {}, {1, 1, 1}, {0.5f, 0.5f}, {590, 980}, true, {25, 10}},
        {"element scaled", 1, {}, {2, 4, 1}, {0.5f, 0.5f}, {590, 980}, true, {25, 5}},
        {"turned a quarter", 1, {0, 0, 90}, {1, 1, 1}, {0.5f, 0.5f}, {540 - 20, 960 + 50}, true, {50, 20}},
        {"turned and scaled", 2, {0, 0, 90}, {2, 1, 1}, {0.5f, 0.5f}, {540 - 40, 960 + 200}, true, {50, 20}},
        {"tilted back 60 degrees", 1, {60, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, {590, 970}, true, {50, 20}},
        {"edge-on", 1, {0, 90, 0}, {1, 1, 1}, {0.5f, 0.5f}, {590, 980}, false, {}},
        {"zero scale", 1, {}, {0, 1, 1}, {0.5f, 0.5f}, {590, 980}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& root = canvas();
        root.scaleFactor = c.canvasScale;
        RectTransform& rect =
            element("E", root.object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, c.pivot, {200, 100}, {}});
        rect.transform().setLocalEulerAngles(c.euler);
        rect.transform().setLocalScale(c.scale);
        // A start value that no case expects, so a conversion that reports success without writing
        // its result fails.
        Vector2 local{-1, -1};
        ASSERT_EQ(screenPointToLocalPointInRectangle(rect, c.screen, local), c.converts);
        if (c.converts) {
            EXPECT_TRUE(near(local, c.local));
        }
        engine.destroy(root.object());
        engine.frame();
    }

    RectTransform& loose = engine.createObject("Loose").addComponent<RectTransform>();
    Vector2 local;
    EXPECT_FALSE(screenPointToLocalPointInRectangle(loose, {0, 0}, local)) << "outside every canvas";
}

// ---- Scene files ---------------------------------------------------------------------------------

class UiSceneTest : public UiTest {
public:
    UiSceneTest() {
        // The types have to be registered before a scene is loaded, since the file refers to them
        // by name. The counter belongs to the tests, so it is registered separately.
        registerPlatformTypes();
        Registry::typeOf<ClickCounter>();
        // mkdtemp replaces the X characters in place and so needs a writable buffer, not a
        // temporary string. If it fails, root_ stays empty; the tests assert on that before
        // loading.
        std::string pattern = (std::filesystem::temp_directory_path() / "seaside_ui_XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~UiSceneTest() override {
        // An empty root means that no directory was created, so there is nothing to remove.
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }
    // Loads a build of one scene holding these objects; false with the faults on failure.
    ::testing::AssertionResult load(std::string_view objects) {
        std::filesystem::create_directories(root_ / "scenes");
        // The stream is a temporary that is flushed and closed at the end of the statement. The
        // same holds for the scene file below, so both are complete on disk before the loader
        // reads them.
        std::ofstream(root_ / "build.json") << R"({ "format": 1, "scenes": ["scenes/menu.scene.json"] })";
        std::ofstream(root_ / "scenes/menu.scene.json")
            << R"({ "format": 1, "objects": [ )" << objects << " ] }";
        Content content(engine);
        // The loader's issues are gathered into the failure message, so a test can either print
        // them or search them for an expected fault.
        if (!content.loadBuild(root_ / "build.json")) {
            std::string faults;
            for (const ContentIssue& issue : content.issues())
                faults += issue.text() + "\n";
            return ::testing::AssertionFailure() << faults;
        }
        if (!engine.loadSceneNow(0)) return ::testing::AssertionFailure() << "scene did not load";
        return ::testing::AssertionSuccess();
    }

    std::filesystem::path root_;
};

TEST_F(UiSceneTest, AnAuthoredMenuLaysOutAndItsButtonClicks) {
    ASSERT_FALSE(root_.empty());
    ASSERT_TRUE(load(R"(
      { "id": "counter", "components": [ { "type": "ClickCounter" } ] },
      { "id": "canvas", "components": [
          { "type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960] } ],
        "children": [
          { "id": "play", "name": "PlayButton",
            "components": [
              { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                "sizeDelta": [200, 80], "anchoredPosition": [0, 40] },
              { "type": "Image", "picture": "button_play", "fillAmount": 0.5 },
              { "type": "Button", "onClick": [ { "target": "counter", "call": "ClickCounter.OnTriggerCount" } ] } ],
            "children": [
              { "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": "Text", "text": "PLAY", "fontSize": 40, "alignment": "MiddleCenter" } ] } ] } ] })"));
    SceneObject* play = engine.findByName("PlayButton");
    ASSERT_NE(play, nullptr);
    // 1080 / 540 and 1920 / 960 both give a scale of 2. In canvas units the button is 200 wide
    // around x = 270 and 80 high from y = 40, so it starts at (170, 40); doubled, that is (340,
    // 80) with a size of 400 x 160.
    EXPECT_TRUE(near(*play->getComponent<RectTransform>()->screenRect(), {340, 80, 400, 160}));
    EXPECT_EQ(play->getComponent<Image>()->fillAmount(), 0.5f);
    ClickCounter* counter = engine.findFirst<ClickCounter>();
    // The label over the button lets the tap through to it.
    tap({540, 150});
    EXPECT_TRUE(engine.ui().clickButton("PlayButton"));
    // One click from the tap and one from the click by name.
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(UiSceneTest, AFillAmountOutsideZeroToOneIsALoadFault) {
    ASSERT_FALSE(root_.empty());
    const auto loaded =
        load(R"({ "components": [ { "type": "RectTransform" }, { "type": "Image", "fillAmount": 1.5 } ] })");
    ASSERT_FALSE(loaded);
    // In a file the value is refused, while setFillAmount quietly clamps it. The fault names the
    // exact place: first object, second component, counted from zero.
    EXPECT_NE(std::string(loaded.message()).find("/objects/0/components/1/fillAmount"), std::string::npos)
        << loaded.message();
}

} // namespace
} // namespace seaside::test
