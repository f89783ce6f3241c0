// Text forms shared by the value displays: the pre/value/post joining, the number forms, and the
// counting tween that runs a shown number towards a new value.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_String.h"

#include <functional>
#include <string>
#include <string_view>

namespace seaside {
class Component;
}

namespace seaside::kit {

// pre, a space, the value, a space, post; an unusable pre or post text counts as empty.
std::string joinDisplayText(const Reference_String& preText, std::string_view value,
                            const Reference_String& postText);

// Shortest text that reads back as the same float ("3.5", "7", "98"); zero shows as "0".
std::string defaultFloatText(float value);
// Fixed point with one decimal ("9.9", "0.0"); a value that rounds to zero shows as "0.0".
std::string fixedOneDecimalText(float value);
// A whole text that is a finite number, blanks around it allowed; otherwise 0.
float parseFloatOrZero(std::string_view text);

// Counts from lastValue to `to` over `duration` seconds with a linear tween owned by the
// component's object. Each update stores its number in lastValue and hands the ceiling's text
// to write. lastValue must live as long as the component.
void startCount(Component& owner, float& lastValue, float to, float duration,
                std::function<void(const std::string&)> write);

} // namespace seaside::kit
