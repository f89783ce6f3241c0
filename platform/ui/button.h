// Button: an interface element the player taps. A press and a release over the same interactable
// button is a click, which invokes its onClick response list; a non-interactable button is drawn
// greyed and still takes the pointer, so nothing below it is pressed.
#pragma once

#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/ui/ui.h"

#include <string>

namespace seaside {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    // Name of the Texture asset the button shows; kit toggles swap it.
    std::string picture;
    ResponseList onClick;

    // Invokes onClick when the button is interactable and active; false otherwise.
    bool click();
    // A press of an interactable button is held and may still become a click.
    bool isPressed() const { return armedPointer_ >= 0; }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDeactivate() override;

    static void reflect(TypeBuilder<Button>& type);

private:
    // The pointer whose press began on this button while it was interactable; -1 when none.
    int armedPointer_ = -1;
};

} // namespace seaside
