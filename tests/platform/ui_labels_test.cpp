// Immediate labels of the interface model, headless: kept for the frame that asked for them,
// readable between frames, gone when the next frame begins.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

namespace seaside::test {
namespace {

class Caption : public Component {
public:
    std::string text = "Score 3";
    int fontSize = 20;
    void onDraw() override {
        engine().ui().label({10, 20, 200, 40}, text, TextAlignment::LowerRight, fontSize, {1, 0, 0, 0.5f});
    }
    static void reflect(TypeBuilder<Caption>& type) { type.name("Test.Ui.Caption"); }
};

TEST(ImmediateLabels, LastForTheFrameThatAskedForThem) {
    Log::setQuiet(true);
    Engine engine{EngineConfig{.memoryPrefs = true, .memoryAnalytics = true}};
    Caption& caption = engine.createObject("Hud").addComponent<Caption>();
    engine.frame();
    ASSERT_EQ(engine.ui().labels().size(), 1u);
    const UiLabel& label = engine.ui().labels().front();
    EXPECT_EQ(label.screenRect, (Rect{10, 20, 200, 40}));
    EXPECT_EQ(label.text, "Score 3");
    EXPECT_EQ(label.alignment, TextAlignment::LowerRight);
    EXPECT_EQ(label.fontSize, 20);
    EXPECT_EQ(label.color, (Color{1, 0, 0, 0.5f}));

    // Asked again next frame: still one, not two.
    caption.text = "Score 4";
    engine.frame();
    ASSERT_EQ(engine.ui().labels().size(), 1u);
    EXPECT_EQ(engine.ui().labels().front().text, "Score 4");

    // Not asked for: none once that frame has begun.
    caption.setEnabled(false);
    engine.frame();
    EXPECT_TRUE(engine.ui().labels().empty());

    caption.setEnabled(true);
    caption.fontSize = -5;
    engine.frame();
    ASSERT_EQ(engine.ui().labels().size(), 1u);
    EXPECT_EQ(engine.ui().labels().front().fontSize, 1);
    Log::setQuiet(false);
}

} // namespace
} // namespace seaside::test
