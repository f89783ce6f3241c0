/*
 * Turns the engine's present state into JSON for run reports, and reads the two option texts that
 * choose what is written and when. addDumpSections goes by the section bits and calls one builder
 * for each; the object and interface builders walk the scene objects and write an entry per match.
 * Floats of vectors, colours and rectangles go through shortest, so a report shows the numbers
 * people wrote. RunLog::stamp has to be called as the run goes on, since a line gets the time of
 * that call and not of its writing.
 */
#include "app/dump.h"

#include "platform/content/field_writer.h"
#include "platform/core/engine.h"
#include "platform/core/numbers.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace seaside {
namespace {

// Names are matched exactly, without trimming or case folding. parseDumpSections repeats them in
// its error texts, so a new section has to be added there too.
constexpr std::pair<const char*, DumpSection> kSections[] = {
    {"variables", DumpVariables}, {"objects", DumpObjects}, {"ui", DumpUi}, {"log", DumpLog}};

// getline yields nothing after a final comma, so an empty part is added by hand: "60," gives "60"
// and "", and both parsers refuse the empty one. An empty text gives no parts at all.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(part);
    if (!text.empty() && text.back() == ',') parts.emplace_back();
    return parts;
}

nlohmann::json vectorJson(const Vector3& v) { return {shortest(v.x), shortest(v.y), shortest(v.z)}; }
nlohmann::json vectorJson(const Vector2& v) { return {shortest(v.x), shortest(v.y)}; }
nlohmann::json colorJson(const Color& c) { return {shortest(c.r), shortest(c.g), shortest(c.b), shortest(c.a)}; }

// An object without an id is written as null, which is equal to no text, so a lookup by id cannot
// hit it.
nlohmann::json idJson(const SceneObject& object) {
    return object.id().empty() ? nlohmann::json() : nlohmann::json(object.id());
}

nlohmann::json variablesJson(Engine& engine) {
    nlohmann::json variables = nlohmann::json::object();
    for (const auto& [name, asset] : engine.assets().all()) {
        // The field named "Value" is what makes an asset a variable here; assets whose type has
        // none are passed over.
        const FieldInfo* value = asset->type().field("Value");
        if (!value) continue;
        variables[name] = {{"type", asset->type().shortName},
                           {"value", nlohmann::json::parse(fieldJson(*value, *asset))}};
    }
    return variables;
}

// The fields arrive as JSON text and are parsed, so they nest as values and not as one quoted
// string. "runtime" is written only when it has members, so readers must allow for its absence.
nlohmann::json componentJson(Component& component) {
    const TypeInfo& type = component.type();
    nlohmann::json entry = {{"type", type.shortName},
                            {"enabled", component.enabled()},
                            {"fields", nlohmann::json::parse(fieldsJson(type, component, FieldSelection::Authored))}};
    nlohmann::json runtime = nlohmann::json::parse(fieldsJson(type, component, FieldSelection::RuntimeOnly));
    if (!runtime.empty()) entry["runtime"] = std::move(runtime);
    return entry;
}

nlohmann::json objectsJson(Engine& engine) {
    nlohmann::json objects = nlohmann::json::array();
    engine.forEachObject([&](SceneObject& object) {
        const Transform& transform = object.transform();
        nlohmann::json components = nlohmann::json::array();
        for (const auto& component : object.components())
            components.push_back(componentJson(*component));
        objects.push_back({{"id", idJson(object)},
                           {"name", object.name()},
                           {"path", hierarchyPath(object)},
                           {"scene", object.scene() ? nlohmann::json(object.scene()->name) : nlohmann::json()},
                           {"tag", object.tag()},
                           {"layer", object.layer()},
                           {"active", object.activeSelf()},
                           {"activeInHierarchy", object.activeInHierarchy()},
                           {"position", vectorJson(transform.position())},
                           {"localPosition", vectorJson(transform.localPosition())},
                           {"rotation", vectorJson(transform.eulerAngles())},
                           {"localRotation", vectorJson(transform.localEulerAngles())},
                           {"scale", vectorJson(transform.lossyScale())},
                           {"localScale", vectorJson(transform.localScale())},
                           {"components", std::move(components)}});
        return true;
    });
    return objects;
}

nlohmann::json uiElementJson(SceneObject& object, const RectTransform& element) {
    const Transform& transform = object.transform();
    const Image* image = object.getComponent<Image>();
    const Text* text = object.getComponent<Text>();
    const Button* button = object.getComponent<Button>();
    // A picture goes before a text on the same object: graphic and color both come from the image
    // when there is one. The two are null together, which lets the visible test read color->a
    // after checking graphic alone.
    const Component* graphic = image ? static_cast<const Component*>(image) : text;
    const Color* color = image ? &image->color : text ? &text->color : nullptr;
    const std::optional<Rect> screen = element.screenRect();

    // Drawn: live, laid out in an enabled canvas, and its picture or text (if it has one) is
    // enabled and not fully transparent.
    const bool visible = object.activeInHierarchy() && element.enabled() && screen.has_value() &&
                         (!graphic || (graphic->enabled() && color->a > 0));
    // What an element lacks is written as null and not left out: color without an image or text,
    // rect without a screen rectangle, interactable without a button.
    return {{"id", idJson(object)},
            {"name", object.name()},
            {"path", hierarchyPath(object)},
            {"active", object.activeInHierarchy()},
            {"rect", screen ? nlohmann::json{{"x", shortest(screen->x)},
                                             {"y", shortest(screen->y)},
                                             {"width", shortest(screen->width)},
                                             {"height", shortest(screen->height)}}
                            : nlohmann::json()},
            {"anchoredPosition", vectorJson(element.anchoredPosition)},
            {"rotation", vectorJson(transform.localEulerAngles())},
            {"scale", vectorJson(transform.localScale())},
            {"color", color ? colorJson(*color) : nlohmann::json()},
            {"alpha", color ? nlohmann::json(shortest(color->a)) : nlohmann::json()},
            {"fillAmount", image ? nlohmann::json(shortest(image->fillAmount())) : nlohmann::json()},
            {"text", text ? nlohmann::json(text->text) : nlohmann::json()},
            {"interactable", button ? nlohmann::json(button->interactable && button->enabled()) : nlohmann::json()},
            {"visible", visible}};
}

nlohmann::json uiJson(Engine& engine) {
    nlohmann::json elements = nlohmann::json::array();
    engine.forEachObject([&](SceneObject& object) {
        // Having a RectTransform is what makes an object an interface element; the others are
        // passed over.
        if (const RectTransform* element = object.getComponent<RectTransform>())
            elements.push_back(uiElementJson(object, *element));
        return true;
    });
    return elements;
}

// Levels other than Info are all written as "error", so readers meet just two names.
nlohmann::json logLinesJson(const RunLog& log) {
    nlohmann::json lines = nlohmann::json::array();
    for (const RunLog::Line& line : log.lines())
        lines.push_back({{"frame", line.frame},
                         {"gameSeconds", line.gameSeconds},
                         {"level", line.level == LogLevel::Info ? "info" : "error"},
                         {"text", line.text}});
    return lines;
}

} // namespace

// Widening 0.1f directly gives 0.10000000149011612. Going through its shortest text, "0.1", gives
// the double 0.1, so a value in a report can equal the one written in a content or test file.
double shortest(float value) {
    // Infinity and NaN have no JSON number and pass through unchanged; the JSON library writes
    // them as null.
    if (!std::isfinite(value)) return value;
    char buffer[32];
    // One byte of the buffer is held back for the terminator, which strtod needs to know where the
    // number stops.
    const auto [end, error] = formatShortest(buffer, buffer + sizeof buffer - 1, value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

// Repeats do no harm, as the bits are or-ed: "ui,ui" is the same as "ui". On failure `sections`
// may already hold the bits of the parts before the wrong one, so use it only when the result is
// true.
bool parseDumpSections(const std::string& text, uint32_t& sections, std::string& error) {
    sections = 0;
    for (const std::string& part : splitList(text)) {
        bool known = false;
        for (const auto& [name, bit] : kSections)
            if (part == name) {
                sections |= bit;
                known = true;
            }
        if (!known) {
            error = "unknown section \"" + part + "\" (the sections: variables, objects, ui, log)";
            return false;
        }
    }
    // Reached with no bit set only for an empty text, since an unknown or empty part has returned
    // above.
    if (sections == 0) error = "expected sections: variables, objects, ui, log";
    return sections != 0;
}

// Moments keep the order given, repeats included. On failure the list may hold the moments before
// the wrong part, so use it only when the result is true.
bool parseDumpMoments(const std::string& text, std::vector<DumpMoment>& moments, std::string& error) {
    moments.clear();
    for (const std::string& part : splitList(text)) {
        DumpMoment moment;
        moment.text = part;
        // The last letter chooses the unit: "2.5s" is read as 2.5 seconds of game time, "60" as
        // frame 60.
        const bool seconds = !part.empty() && part.back() == 's';
        const std::string number = seconds ? part.substr(0, part.size() - 1) : part;
        const char* first = number.data();
        const char* last = number.data() + number.size();
        const auto [end, status] = seconds ? parseFloating(first, last, moment.seconds)
                                           : std::from_chars(first, last, moment.frame);
        // The whole part has to be used up, so "60x" is refused, and so is "2.5" without the s,
        // where the frame parser stops at the point. A lone "s" leaves an empty number.
        const bool ok = !number.empty() && status == std::errc() && end == last &&
                        (seconds ? std::isfinite(moment.seconds) && moment.seconds >= 0 : moment.frame >= 0);
        if (!ok) {
            error = "\"" + part + "\" is no frame (N) or game time (Ss, e.g. 2.5s)";
            return false;
        }
        moment.gameTime = seconds;
        moments.push_back(std::move(moment));
    }
    if (moments.empty()) error = "expected frames or game times, e.g. 60,120,2.5s";
    return !moments.empty();
}

void RunLog::stamp(const Time& time) {
    for (const LogLine& line : capture_.lines()) lines_.push({time.frameCount, time.time, line.level, line.text});
    // Without clearing, the same lines would be added again at the next call with a later time.
    capture_.clear();
}

void addDumpSections(Engine& engine, uint32_t sections, const RunLog* log, nlohmann::json& out) {
    if (sections & DumpVariables) out["variables"] = variablesJson(engine);
    if (sections & DumpObjects) out["objects"] = objectsJson(engine);
    if (sections & DumpUi) out["ui"] = uiJson(engine);
    // Sets one member inside out["log"] and does not replace the object, so what the caller put
    // there stays.
    if ((sections & DumpLog) && log) out["log"]["lines"] = logLinesJson(*log);
}

} // namespace seaside
