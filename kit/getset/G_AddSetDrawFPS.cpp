/*
 * Draws a smoothed frame time, and the rate derived from it, as a screen label. Creation turns the
 * chosen alignment into a text anchor, each frame moves deltaTime toward the latest frame time,
 * and each draw formats the current figure.
 */
#include "kit/getset/G_AddSetDrawFPS.h"

#include "platform/core/engine.h"

#include <cstdio>
#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kAlignmentTypeNames[] = {"Nothing",      "UpperLeft",   "UpperCenter", "UpperRight",
                                               "MiddleLeft",   "MiddleCenter", "MiddleRight", "LowerLeft",
                                               "LowerCenter",  "LowerRight"};
// Labels are matched to the enum by position, so a missing one stops the build.
static_assert(std::size(kAlignmentTypeNames) == static_cast<size_t>(G_AddSetDrawFPS::alignmentType::LowerRight) + 1);
} // namespace

// The choices past Nothing follow the anchors row by row, one place later.
void G_AddSetDrawFPS::onCreate() {
    const auto choice = static_cast<int32_t>(selectAlignment);
    // UpperLeft is 1 and becomes anchor 0, LowerRight is 9 and becomes anchor 8. Nothing, or a
    // value out of range, leaves the anchor as it was.
    if (choice >= 1 && choice <= 9) textAnchor = static_cast<TextAlignment>(choice - 1);
}

// Each frame closes a tenth of the gap, so the figure settles within a few dozen frames.
void G_AddSetDrawFPS::onFrame() { deltaTime += (engine().time().deltaTime - deltaTime) * 0.1f; }

std::string G_AddSetDrawFPS::labelText() const {
    char text[64];
    // A smoothed time of 0.02 seconds reads "20.0 ms (50 FPS)". The size limit cuts a longer text
    // off at the end of the buffer.
    std::snprintf(text, sizeof text, "%.1f ms (%.0f FPS)", static_cast<double>(deltaTime * 1000.0f),
                  static_cast<double>(1.0f / deltaTime));
    return text;
}

void G_AddSetDrawFPS::onDraw() {
    // The choice is tested at each draw but the anchor is set on creation, so switching to Nothing
    // hides the label at once, while picking another corner does not move it.
    if (selectAlignment == alignmentType::Nothing) return;
    const Input& input = engine().input();
    // The rectangle spans the whole screen, which leaves the position of the text to the anchor
    // alone.
    const Rect screen{0, 0, static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
    engine().ui().label(screen, labelText(), textAnchor, fontSize, textColor);
}

void G_AddSetDrawFPS::reflect(TypeBuilder<G_AddSetDrawFPS>& type) {
    type.name("Tarvell.GetSet.G_AddSetDrawFPS").menu("_Tarvell/GetSet/G_AddSetDrawFPS");
    type.field("selectAlignment", &G_AddSetDrawFPS::selectAlignment)
        .enumNames(kAlignmentTypeNames)
        .hint("HINT: Select where the text sits; Nothing draws nothing!");
    type.field("textColor", &G_AddSetDrawFPS::textColor).hint("HINT: Text colour!");
    type.field("fontSize", &G_AddSetDrawFPS::fontSize).range(10, 200).hint("HINT: Font size!");
    type.field("textAnchor", &G_AddSetDrawFPS::textAnchor)
        .enumNames(kTextAlignmentNames)
        .runtimeOnly()
        .hint("HINT: Anchor of the text, set on creation!");
    type.field("deltaTime", &G_AddSetDrawFPS::deltaTime).runtimeOnly().hint("HINT: Smoothed frame time in seconds!");
}

} // namespace seaside::kit
