// The integer display shared by the interface label and the 3D text variants: a shared or
// constant integer shown at once, or counted to from the number last shown. Label is Text or
// MeshText; each registered type names its own fields with reflectFields.
#pragma once

#include "kit/ui/display_text.h"
#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

#include <cstdint>
#include <string>

namespace seaside::kit {

// The position of a name is the value of its DisplayType member, so a new member needs its name at
// the same place.
inline constexpr const char* kIntegerDisplayTypeNames[] = {"Nothing", "Linear", "Counter"};

// Label needs a text member that takes the joined string. A derived type passes its builder to
// reflectFields to expose the fields and the entry kept here.
template <class Label> class IntegerDisplay : public Component {
public:
    enum class DisplayType : int32_t { Nothing, Linear, Counter };

    Ref<Label> targetText;
    DisplayType selectDisplayType = DisplayType::Nothing;
    // Read only by the Counter display, when a count starts.
    Reference_Float counterUpdateTime;
    Reference_String preText;
    Reference_Integer targetIntegerValue;
    Reference_String postText;
    // Start of the next count, 0 before the first. The Linear display does not write it.
    float lastValue = 0;

    void OnTriggerDisplayText() {
        // Without a label no count is started either.
        if (!targetText) return;
        switch (selectDisplayType) {
        case DisplayType::Linear:
            // The integer is converted straight to text, with no float in between.
            targetText->text = joinDisplayText(preText, std::to_string(targetIntegerValue.Value()), postText);
            break;
        case DisplayType::Counter:
            // The count runs in float, which holds every integer exactly up to a magnitude of
            // 16777216.
            startCount(*this, lastValue, static_cast<float>(targetIntegerValue.Value()), counterUpdateTime.Value(),
                       [this](const std::string& number) {
                           // Fetches the label anew for each number, since it may be gone before
                           // the count ends. The texts around the number are read here too, so a
                           // change shows during the count. The callback captures this, so the
                           // component must still exist when it runs.
                           if (Label* label = targetText.get()) label->text = joinDisplayText(preText, number, postText);
                       });
            break;
        case DisplayType::Nothing:
            break;
        }
    }

protected:
    // T is the registered type and must derive from this class, because the member pointers belong
    // to the base. The label hint is a parameter since each label kind needs its own wording.
    template <class T> static void reflectFields(TypeBuilder<T>& type, const char* labelHint) {
        type.field("targetText", &IntegerDisplay::targetText).hint(labelHint).required();
        type.field("selectDisplayType", &IntegerDisplay::selectDisplayType)
            .enumNames(kIntegerDisplayTypeNames)
            .hint("HINT: Show the value at once or count to it!");
        type.field("counterUpdateTime", &IntegerDisplay::counterUpdateTime).hint("HINT: Seconds a count takes!");
        type.field("preText", &IntegerDisplay::preText).hint("HINT: Text before the value!");
        type.field("targetIntegerValue", &IntegerDisplay::targetIntegerValue).hint("HINT: Integer value shown!");
        type.field("postText", &IntegerDisplay::postText).hint("HINT: Text after the value!");
        // Marked runtimeOnly because it is state of the count, not a setting.
        type.field("lastValue", &IntegerDisplay::lastValue)
            .hint("HINT: Number the last count showed!")
            .runtimeOnly();
        type.entry("OnTriggerDisplayText", &IntegerDisplay::OnTriggerDisplayText);
    }
};

} // namespace seaside::kit
