// An on-screen joystick: a background image whose rectangle takes presses and drags, and a knob
// moved inside it. Writes a horizontal and a vertical value in the unit circle; both return to 0
// when the finger lifts, and the axis readers then fall back to the input axes.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"

namespace seaside::kit {

class UI_AddVirtualJoyPed : public Component, public PointerHandler {
public:
    Reference_Boolean joypedCondition;
    Ref<Image> bgImage;
    Ref<Image> controllerImage;
    Reference_Float xOverflow;
    Reference_Float yOverflow;
    Reference_Float horizontal;
    Reference_Float vertical;
    ResponseList JoypedDragEvents;
    ResponseList PointerDownEvents;
    ResponseList PointerUpEvents;
    Vector3 inputVector;

    UI_AddVirtualJoyPed();

    void onDrag(const PointerEvent& event) override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    // The joystick's value while it is deflected, else the input axis "Horizontal" ("Vertical").
    float HorizontalAxis() const;
    float VerticalAxis() const;

    static void reflect(TypeBuilder<UI_AddVirtualJoyPed>& type);

private:
    void setKnob(Vector2 anchoredPosition);
};

} // namespace seaside::kit
