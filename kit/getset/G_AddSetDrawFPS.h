// Shows the smoothed frame time and frame rate as an on-screen label in a corner, an edge centre
// or the middle of the screen.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/text.h"

#include <cstdint>
#include <string>

namespace seaside::kit {

class G_AddSetDrawFPS : public Component {
public:
    enum class alignmentType : int32_t {
        Nothing,
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    alignmentType selectAlignment = alignmentType::Nothing;
    Color textColor{0, 1, 1, 1};
    int32_t fontSize = 10;
    TextAlignment textAnchor = TextAlignment::UpperLeft;
    float deltaTime = 0;

    void onCreate() override;
    void onFrame() override;
    void onDraw() override;

    // "16.7 ms (60 FPS)" for the smoothed frame time.
    std::string labelText() const;

    static void reflect(TypeBuilder<G_AddSetDrawFPS>& type);
};

} // namespace seaside::kit
