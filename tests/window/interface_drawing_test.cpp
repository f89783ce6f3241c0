// What the window draws of the interface: images and buttons where their rectangles are, greyed
// buttons, drawing order, partial fills, texts placed by their alignment, and immediate labels.
#include "window_fixture.h"

#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace seaside::test {
namespace {

using InterfaceDrawingTest = WindowTest;

constexpr Color kGreen{0, 0.8f, 0, 1};

Image& imageOn(SceneObject& object, const Color& color) {
    auto& image = object.addComponent<Image>();
    image.color = color;
    return image;
}

int saturation(const Pixel& p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
}

// The pixels close to the colour inside a screen rectangle, and their mean position.
struct Coverage {
    int count = 0;
    Vector2 centre;
};
Coverage coverage(const Picture& picture, const Rect& area, const Pixel& color, int tolerance = 40) {
    Coverage found;
    double sx = 0, sy = 0;
    for (int y = std::max(0, static_cast<int>(area.y));
         y < std::min(picture.height, static_cast<int>(area.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(area.x));
             x < std::min(picture.width, static_cast<int>(area.xMax())); ++x)
            if (within(picture.at(x, y), color, tolerance)) {
                ++found.count;
                sx += x;
                sy += y;
            }
    if (found.count)
        found.centre = {static_cast<float>(sx / found.count), static_cast<float>(sy / found.count)};
    return found;
}

TEST_F(InterfaceDrawingTest, AButtonIsDrawnWhereItsRectangleIsAndGreyedWhenNotInteractable) {
    SceneObject& root = canvas();
    SceneObject& play = element("Play", root, {40, 30, 100, 60});
    play.addComponent<Button>();
    imageOn(play, kGreen);
    SceneObject& locked = element("Locked", root, {180, 130, 100, 60});
    locked.addComponent<Button>().interactable = false;
    imageOn(locked, kGreen);

    const Picture picture = draw();
    EXPECT_TRUE(near(picture.at(90, 60), pixelOf(kGreen)));
    EXPECT_TRUE(near(picture.at(42, 32), pixelOf(kGreen)));
    EXPECT_TRUE(near(picture.at(137, 87), pixelOf(kGreen)));
    // Just outside its rectangle: the sky.
    for (const Vector2 outside : {Vector2{37, 60}, Vector2{143, 60}, Vector2{90, 27}, Vector2{90, 93}})
        EXPECT_TRUE(near(picture.at(outside), pixelOf(kSkyColor))) << outside.x << ", " << outside.y;
    const Pixel greyed = picture.at(230, 160);
    EXPECT_FALSE(near(greyed, pixelOf(kGreen), 40)) << greyed;
    EXPECT_LT(saturation(greyed), saturation(pixelOf(kGreen)) / 3) << greyed;
}

TEST_F(InterfaceDrawingTest, AButtonWithoutAnImageStillShowsItsFace) {
    element("Bare", canvas(), {100, 80, 120, 80}).addComponent<Button>();
    const Picture picture = draw();
    const Pixel face = picture.at(160, 120);
    EXPECT_FALSE(near(face, pixelOf(kSkyColor), 20)) << face;
    EXPECT_LT(saturation(face), 10) << face;
}

TEST_F(InterfaceDrawingTest, LaterElementsLieOverEarlierOnesAndInactiveOnesAreNotDrawn) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    // First in scene order, the higher sorting order still draws it on top.
    SceneObject& high = canvas("High");
    high.getComponent<Canvas>()->sortingOrder = 2;
    SceneObject& low = canvas("Low");
    low.getComponent<Canvas>()->sortingOrder = 1;
    SceneObject& parent = element("Parent", low, {0, 0, 200, 200});
    imageOn(parent, red);
    imageOn(element("Child", parent, {20, 20, 100, 100}), blue);
    imageOn(element("Later sibling", low, {60, 60, 100, 100}), white);
    imageOn(element("Hidden", low, {0, 0, 320, 240}), {0, 0, 0, 1}).object().setActive(false);
    imageOn(element("On top", high, {150, 150, 40, 40}), kGreen);

    const Picture picture = draw();
    EXPECT_TRUE(near(picture.at(10, 10), pixelOf(red)));
    EXPECT_TRUE(near(picture.at(40, 40), pixelOf(blue)));     // a child over its parent
    EXPECT_TRUE(near(picture.at(100, 100), pixelOf(white)));  // a later sibling over both
    EXPECT_TRUE(near(picture.at(170, 170), pixelOf(kGreen))); // the higher canvas over all
    EXPECT_TRUE(near(picture.at(250, 220), pixelOf(kSkyColor)));
}

TEST_F(InterfaceDrawingTest, ImagesShowTheirFillAmount) {
    struct Case {
        ImageFillMethod method;
        float fill;
        Vector2 filled, empty;
    };
    // The image covers (60, 20) to (260, 220).
    const Case cases[] = {
        {ImageFillMethod::Horizontal, 0.5f, {110, 120}, {210, 120}},
        {ImageFillMethod::Vertical, 0.25f, {160, 40}, {160, 120}},
        // A quarter turn clockwise from straight up: the upper-right quarter.
        {ImageFillMethod::Radial360, 0.25f, {210, 170}, {110, 170}},
        {ImageFillMethod::Radial360, 0.75f, {110, 70}, {110, 170}},
    };
    SceneObject& root = canvas();
    Image& bar = imageOn(element("Bar", root, {60, 20, 200, 200}), kGreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + static_cast<int>(c.fill * 100));
        bar.fillMethod = c.method;
        bar.setFillAmount(c.fill);
        const Picture picture = draw();
        EXPECT_TRUE(near(picture.at(c.filled), pixelOf(kGreen)));
        EXPECT_TRUE(near(picture.at(c.empty), pixelOf(kSkyColor)));
    }
    bar.setFillAmount(0);
    EXPECT_EQ(coverage(draw(), {60, 20, 200, 200}, pixelOf(kGreen), 3).count, 0);
}

// An image with a picture draws the picture tinted by its colour: the rounded button face of the
// sample, white, shows red, its transparent corners show what lies behind; fills cut it as they
// cut a plain colour; a texture holding no pixels (its file did not load) leaves the plain colour;
// pixels set anew are drawn the next frame.
TEST_F(InterfaceDrawingTest, AnImageDrawsItsPictureTintedByItsColour) {
    Texture& face = engine.assets().create<Texture>("P_Button");
    face.path = "pictures/button.png";
    std::string error;
    ASSERT_TRUE(face.load(SEASIDE_SOURCE_DIR "/content", error)) << error;
    SceneObject& root = canvas();
    constexpr Color kRedTint{1, 0, 0, 1};
    Image& button = imageOn(element("Button", root, {40, 40, 320, 100}), kRedTint);
    button.picture = "P_Button";

    Texture& broken = engine.assets().create<Texture>("P_Broken");
    broken.path = "pictures/missing.png";
    EXPECT_FALSE(broken.load(SEASIDE_SOURCE_DIR "/content", error));
    Image& plain = imageOn(element("Plain", root, {40, 180, 100, 40}), kGreen);
    plain.picture = "P_Broken";

    Picture picture = draw();
    const Pixel middle = picture.at(200, 110);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 30);
    EXPECT_LT(middle.b, 30);
    EXPECT_TRUE(near(picture.at(41, 41), pixelOf(kSkyColor))) << "a rounded corner lets the sky through";
    EXPECT_TRUE(near(picture.at(90, 200), pixelOf(kGreen)));

    button.setFillAmount(0.5f);
    picture = draw();
    EXPECT_GT(picture.at(120, 90).r, 200);
    EXPECT_TRUE(near(picture.at(300, 90), pixelOf(kSkyColor))) << "the right half is not drawn";

    ASSERT_TRUE(face.setPixels({1, 1, {0, 0, 255, 255}}));
    button.setFillAmount(1);
    button.color = {1, 1, 1, 1};
    picture = draw();
    EXPECT_TRUE(near(picture.at(200, 110), Pixel{0, 0, 255}));
    EXPECT_TRUE(near(picture.at(41, 41), Pixel{0, 0, 255})) << "one blue pixel fills the whole face";
}

// Text in a 300 by 200 rectangle: its ink sits in the third of the rectangle its alignment names.
TEST_F(InterfaceDrawingTest, TextSitsWhereItsAlignmentSays) {
    const Rect area{10, 20, 300, 200};
    SceneObject& root = canvas();
    Text& text = element("Label", root, area).addComponent<Text>();
    text.text = "Go";
    text.fontSize = 40;
    text.color = {1, 1, 0, 1};
    for (int a = 0; a <= static_cast<int>(TextAlignment::LowerRight); ++a) {
        SCOPED_TRACE(a);
        text.alignment = static_cast<TextAlignment>(a);
        const Picture picture = draw();
        const Coverage ink = coverage(picture, {0, 0, kWidth, kHeight}, pixelOf(text.color));
        ASSERT_GT(ink.count, 50);
        const int column = a % 3, row = a / 3; // rows from the top
        EXPECT_EQ(static_cast<int>((ink.centre.x - area.x) / (area.width / 3)), column) << ink.centre.x;
        EXPECT_EQ(static_cast<int>((area.yMax() - ink.centre.y) / (area.height / 3)), row) << ink.centre.y;
    }
    // Greyed with its button.
    text.object().addComponent<Button>().interactable = false;
    EXPECT_EQ(coverage(draw(), area, pixelOf(text.color), 40).count, 0);
}

TEST_F(InterfaceDrawingTest, LongTextWrapsInsideItsRectangle) {
    const Rect area{20, 20, 120, 200};
    Text& text = element("Story", canvas(), area).addComponent<Text>();
    text.text = "one two three four five six seven";
    text.fontSize = 24;
    text.color = {1, 1, 1, 1};
    const Picture picture = draw();
    const int inside = coverage(picture, area, pixelOf(text.color)).count;
    EXPECT_GT(inside, 200);
    EXPECT_EQ(coverage(picture, {area.xMax() + 2, 0, kWidth, kHeight}, pixelOf(text.color)).count, 0);
}

// Asks for a label from its drawing hook, each frame it is enabled.
class LabelMaker : public Component {
public:
    Rect area;
    std::string text = "READY";
    Color color{1, 0.2f, 0.8f, 1};
    void onDraw() override { engine().ui().label(area, text, TextAlignment::MiddleCenter, 48, color); }
    static void reflect(TypeBuilder<LabelMaker>& type) { type.name("Test.Window.LabelMaker"); }
};

TEST_F(InterfaceDrawingTest, ImmediateLabelsAreDrawnInTheirRectangleForTheFrameTheyAreAskedFor) {
    LabelMaker& maker = engine.createObject("Maker").addComponent<LabelMaker>();
    maker.area = {60, 140, 200, 80};
    // Under the label, an image: the label lies over the interface.
    imageOn(element("Panel", canvas(), {0, 100, 320, 140}), {0, 0, 0, 1});

    Picture picture = draw();
    const Pixel ink = pixelOf(maker.color);
    EXPECT_GT(coverage(picture, maker.area, ink, 30).count, 200);
    EXPECT_EQ(coverage(picture, {0, 0, kWidth, 140}, ink, 30).count, 0);

    maker.setEnabled(false);
    picture = draw();
    EXPECT_EQ(coverage(picture, maker.area, ink, 30).count, 0);
}

} // namespace
} // namespace seaside::test
