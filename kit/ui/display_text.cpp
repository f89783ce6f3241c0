/*
 * Turns numbers into display text and text back into numbers, and runs the tween behind a counting
 * display. During a count, each tween update passes through a ceiling and defaultFloatText to the
 * caller's writer.
 */
#include "kit/ui/display_text.h"

#include "platform/core/engine.h"
#include "platform/core/numbers.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace seaside::kit {

std::string joinDisplayText(const Reference_String& preText, std::string_view value,
                            const Reference_String& postText) {
    // Both separators stay even when a side is empty: value "7" with neither text usable gives " 7
    // ".
    std::string text = preText.usable() ? preText.Value() : std::string();
    text += ' ';
    text += value;
    text += ' ';
    if (postText.usable()) text += postText.Value();
    return text;
}

std::string defaultFloatText(float value) {
    if (value == 0) return "0";  // also for -0, which players should not see
    char buffer[32];
    auto result = formatShortest(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string fixedOneDecimalText(float value) {
    // The largest finite float needs 39 digits, so sign, point and one decimal still fit.
    char buffer[64];
    auto result = formatFixed(buffer, buffer + sizeof buffer, value, 1);
    std::string text(buffer, result.ptr);
    // A small negative such as -0.04 rounds to "-0.0"; the sign is dropped here.
    if (text == "-0.0") return "0.0";
    return text;
}

float parseFloatOrZero(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto result = parseFloating(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "12abc" gives 0 and not 12.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return 0;
    return std::isfinite(value) ? value : 0;
}

void startCount(Component& owner, float& lastValue, float to, float duration,
                std::function<void(const std::string&)> write) {
    TweenSettings settings;
    settings.owner = &owner;
    owner.engine().tweens().value(
        &owner.object(), lastValue, to, duration,
        [&lastValue, write = std::move(write)](float current) {
            // The unrounded number is kept: at 3.2 the display shows "4", but a new count would
            // start from 3.2.
            lastValue = current;
            write(defaultFloatText(std::ceil(current)));
        },
        settings);
}

} // namespace seaside::kit
