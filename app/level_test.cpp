/*
 * Reads level test files, turns each into the arguments of a headless run, and judges the report
 * that run leaves. readLevelTest checks the file through Reader, which gathers faults and hands
 * out a test only when there are none. playArguments asks for the report sections and snapshots
 * the checks need, and firstFailure looks each check up in them. The tables of kinds, properties
 * and comparisons feed both the reader and levelTestSchema. A new kind needs a table row, a branch
 * in observe, and one in readCheck if it has parameters.
 */
#include "app/level_test.h"

#include "app/dump.h"
#include "app/json_place.h"
#include "app/replay.h"
#include "platform/content/names.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace seaside {
namespace {

// The newest format read accepts and the one the schema demands. The fault messages spell the
// number out themselves, so they have to change with it.
constexpr int kTestFormat = 1;

// One member a kind takes beside the common ones. `required` decides whether its absence is a
// fault, and the description goes into the schema.
struct Param {
    const char* name;
    bool required;
    const char* description;
};

// `sections` holds the DumpSection bits observe needs in the report for this kind, which
// playArguments joins into --dump. With 0 the kind adds nothing to that option.
struct KindInfo {
    const char* name;
    const char* description;
    std::vector<Param> params;
    uint32_t sections;
};

// Apart from "exists", these are member names objectsJson writes. observe looks a name up as it
// stands, so one that is not written there would be observed as null without a note.
const std::vector<std::string> kObjectProperties = {
    "exists", "id", "name", "path", "scene", "tag", "layer", "active", "activeInHierarchy", "position",
    "localPosition", "rotation", "localRotation", "scale", "localScale"};
// The same for uiElementJson: apart from "exists", each name is a member it writes.
const std::vector<std::string> kUiProperties = {
    "exists", "id", "name", "path", "active", "rect", "anchoredPosition", "rotation", "scale", "color",
    "alpha", "fillAmount", "text", "interactable", "visible"};
// The reader and the schema go through this list, while holds and expectation have a case for each
// name. Both treat "matches" as what is left when no other name fits, so a new comparison needs
// its case before that.
const std::vector<std::string> kComparisons = {"equals", "notEquals", "less", "greater", "within", "matches"};
const std::vector<std::string> kCommonKeys = {"check", "at", "index", "description"};

const std::vector<KindInfo>& kinds() {
    // Built once on first use and never changed after, since findKind hands out pointers into it.
    static const std::vector<KindInfo> table = {
        {"variable", "A variable asset's value", {{"name", true, "The variable's asset name"}}, DumpVariables},
        {"pref", "A saved value of the preference store (null when absent)", {{"key", true, "The key"}}, 0},
        {"object",
         "A property of a scene object",
         {{"object", true, "The object's id, or its path of names from its root, e.g. \"Level/Car\""},
          {"property", true, "The property"}},
         DumpObjects},
        {"component",
         "A field of an object's first component of a type (\"enabled\": whether it is enabled)",
         {{"object", true, "The object's id or path"},
          {"component", true, "The component type's short or qualified name"},
          {"field", true, "The field, authored or runtime"}},
         DumpObjects},
        {"ui",
         "A property of an interface element",
         {{"element", true, "The element's id, path or name"}, {"property", true, "The property"}},
         DumpUi},
        {"log",
         "How many log lines so far contain a text or match a pattern",
         {{"text", false, "Text the line contains"},
          {"pattern", false, "Regular expression (ECMAScript) found in the line"},
          {"level", false, "Only lines of this level: info or error"}},
         DumpLog},
        {"gameState", "The level's game state (null without a game manager)", {}, 0},
        {"caption", "The level caption's text (null without one)", {}, 0},
        {"activeScene", "The active scene's build index", {}, 0},
        {"scenesLoaded",
         "The build indices loaded so far, in order; with scene, how often that one was loaded",
         {{"scene", false, "A build index"}},
         0},
    };
    return table;
}

const KindInfo* findKind(const std::string& name) {
    for (const KindInfo& kind : kinds())
        if (name == kind.name) return &kind;
    return nullptr;
}

// "; did you mean "x"?" or " (the NAMES: a, b, c)".
std::string hintFor(const std::string& wrong, const std::vector<std::string>& names, const char* what) {
    const std::string* best = nullptr;
    // The limit grows with the name: a name of 6 letters may be 2 edits away, one of 12 letters 4.
    // The added 1 is there because a candidate has to be strictly below the limit. Each hit lowers
    // it, so the first of equally near names wins.
    size_t bestDistance = std::max<size_t>(2, wrong.size() / 3) + 1;
    for (const std::string& name : names)
        if (const size_t distance = wrong.size() > kMaxMisspeltName ? bestDistance : editDistance(wrong, name, bestDistance);
            distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    // One near name is enough of a hint; the full list is given only when nothing comes close, or
    // when the wrong name is too long to be measured.
    if (best) return "; did you mean \"" + *best + "\"?";
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return std::string(" (the ") + what + ": " + list + ")";
}

std::vector<std::string> kindNames() {
    std::vector<std::string> names;
    for (const KindInfo& kind : kinds()) names.emplace_back(kind.name);
    return names;
}

std::string describe(const nlohmann::json& value) {
    // Bytes that are not UTF-8 are replaced, where the default would throw while a fault is being
    // worded. Texts over 60 bytes are cut to 57 and three dots, so a message stays on a readable
    // line.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Checks one test file and builds the LevelTest from it. Faults go to the caller's list and
// reading goes on where it can, so one pass shows as many as possible. `ok_` remembers that there
// was one, and read then returns no test. The list is held by reference and must outlive the
// reader.
class Reader {
public:
    Reader(const std::filesystem::path& file, std::string text, std::vector<TestFault>& faults)
        : file_(file), text_(std::move(text)), faults_(faults) {}

    std::optional<LevelTest> read();

private:
    void fault(const std::string& pointer, std::string message) {
        faults_.push_back({file_.string(), lineOfPointer(text_, pointer), pointer, std::move(message)});
        ok_ = false;
    }

    // Every member named in `allowed`; a fault naming the nearest for each other one.
    void keys(const nlohmann::json& object, const std::string& pointer, const std::vector<std::string>& allowed,
              const char* what) {
        // The fault points at the unknown member itself, with its name escaped, so a key such as
        // "a/b" is still found in the text.
        for (const auto& [key, value] : object.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                fault(appendPointer(pointer, key), "unknown member \"" + key + "\" of " + what + hintFor(key, allowed, "members"));
    }

    // The returned pointer leads into `object`, which has to outlive it. Null stands for absent as
    // well as wrong, and the fault is already recorded where there is one. A value of the wrong
    // type is a fault even for an optional member.
    const nlohmann::json* text(const nlohmann::json& object, const std::string& pointer, const char* key, bool required) {
        const auto it = object.find(key);
        if (it == object.end()) {
            // An absent member has no place in the text, so the fault names the object that should
            // hold it.
            if (required) fault(pointer, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            fault(appendPointer(pointer, key), "expected a non-empty text, found " + describe(*it));
            return nullptr;
        }
        return &*it;
    }

    void readStart(const nlohmann::json& root, LevelTest& test);
    void readInput(const nlohmann::json& root, LevelTest& test);
    std::optional<LevelCheck> readCheck(const nlohmann::json& value, const std::string& pointer, size_t number);
    void readComparison(const nlohmann::json& value, const std::string& pointer, LevelCheck& check);

    std::filesystem::path file_;
    std::string text_;
    std::vector<TestFault>& faults_;
    bool ok_ = true;
};

std::optional<LevelTest> Reader::read() {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text_);
    } catch (const nlohmann::json::parse_error& error) {
        const std::string what = error.what();
        const size_t colon = what.rfind(": ");
        // Recorded directly and not through fault, which needs valid JSON to find a line. The
        // library counts bytes from 1, so one is taken off to get the offset of the byte it
        // stopped at.
        faults_.push_back({file_.string(), lineOfOffset(text_, error.byte > 0 ? error.byte - 1 : 0), "",
                           "no JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2))});
        return std::nullopt;
    }
    if (!root.is_object()) {
        fault("", "expected a test { \"format\": 1, \"build\": ..., \"checks\": [...] }, found " + describe(root));
        return std::nullopt;
    }
    keys(root, "",
         {"$schema", "format", "name", "build", "scene", "seed", "prefs", "autopilot", "input", "frames", "seconds", "checks"},
         "a test");
    const auto format = root.find("format");
    // A missing or malformed format is recorded and the rest is still checked. A newer format ends
    // the reading below, as the rules that follow are those of format 1.
    if (format == root.end()) {
        fault("", "missing \"format\" (this runtime reads test format 1)");
    } else if (!format->is_number_integer() || format->get<int64_t>() < 1) {
        fault("/format", "expected the format number 1, found " + describe(*format));
    } else if (format->get<int64_t>() > kTestFormat) {
        fault("/format", "test format " + format->dump() + " is newer than this runtime reads (1)");
        return std::nullopt;
    }

    LevelTest test;
    test.file = file_;
    // The file's name without ".test.json" is the default name: "jump.test.json" gives "jump",
    // while "jump.json" stays whole. A "name" member replaces it.
    std::string stem = file_.filename().string();
    if (stem.ends_with(".test.json")) stem.resize(stem.size() - std::string(".test.json").size());
    test.name = stem;
    if (const nlohmann::json* name = text(root, "", "name", false)) test.name = name->get<std::string>();
    // The start has to be read before the input, because the replay header made there carries the
    // seed found here.
    readStart(root, test);
    readInput(root, test);

    const auto checks = root.find("checks");
    if (checks == root.end()) {
        fault("", "missing \"checks\"");
    } else if (!checks->is_array() || checks->empty()) {
        fault("/checks", "expected a list of checks, found " + describe(*checks));
    } else {
        // Pointers count from 0 and labels from 1, so the check at /checks/0 is called "check 1".
        // Checks with faults are passed over and the next ones still read.
        for (size_t i = 0; i < checks->size(); ++i)
            if (std::optional<LevelCheck> check = readCheck((*checks)[i], "/checks/" + std::to_string(i), i + 1))
                test.checks.push_back(std::move(*check));
    }
    // A single fault anywhere withholds the whole test, so a half-read one is never run.
    if (!ok_) return std::nullopt;
    return test;
}

void Reader::readStart(const nlohmann::json& root, LevelTest& test) {
    if (const nlohmann::json* build = text(root, "", "build", true)) {
        // Relative to the test file's folder, not the working folder: "../content/build.json" in
        // tests/a.test.json means tests/../content/build.json. An absolute path stands for itself.
        test.build = file_.parent_path() / build->get<std::string>();
        if (!std::filesystem::is_regular_file(test.build))
            fault("/build", "no build manifest at " + test.build.string());
    }
    if (const auto it = root.find("scene"); it != root.end()) {
        // The upper bound keeps the value within an int before it is converted.
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 1'000'000)
            test.scene = it->get<int>();
        else fault("/scene", "expected a build index 0 or more, found " + describe(*it));
    }
    if (const auto it = root.find("seed"); it != root.end()) {
        // Seeds of 2^63 and above fit only an unsigned number and would look negative as int64_t,
        // so the unsigned case is asked first.
        if (it->is_number_unsigned() || (it->is_number_integer() && it->get<int64_t>() >= 0)) test.seed = it->get<uint64_t>();
        else fault("/seed", "expected a whole number 0..2^64-1, found " + describe(*it));
    }
    if (const auto it = root.find("prefs"); it != root.end()) {
        if (!it->is_object()) fault("/prefs", "expected { \"key\": value }, found " + describe(*it));
        else
            for (const auto& [key, value] : it->items()) {
                const std::string at = appendPointer("/prefs", key);
                // Each saved value becomes a KEY=TYPE:VALUE text for --set-pref, where '=' ends
                // the key, so a key cannot contain one. The key "coins" with 5 gives
                // "coins=int:5", and "speed" with 2.5 gives "speed=float:2.5".
                if (key.empty() || key.find('=') != std::string::npos)
                    fault(at, "a key is non-empty text without '='");
                else if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX)
                    test.setPrefs.push_back(key + "=int:" + value.dump());
                else if (value.is_number_float() && std::isfinite(static_cast<float>(value.get<double>())))
                    test.setPrefs.push_back(key + "=float:" + value.dump());
                else if (value.is_string())
                    test.setPrefs.push_back(key + "=text:" + value.get<std::string>());
                else fault(at, "expected a 32-bit integer, a number or a text, found " + describe(value));
            }
    }
    // Frames and seconds may both be given or both be absent; playArguments passes on what is
    // there.
    if (const auto it = root.find("frames"); it != root.end()) {
        if (it->is_number_integer() && it->get<int64_t>() >= 1) test.frames = it->get<int64_t>();
        else fault("/frames", "expected a frame count 1 or more, found " + describe(*it));
    }
    if (const auto it = root.find("seconds"); it != root.end()) {
        if (it->is_number() && it->get<double>() > 0 && std::isfinite(it->get<double>())) test.seconds = it->get<double>();
        else fault("/seconds", "expected simulated seconds above 0, found " + describe(*it));
    }
}

void Reader::readInput(const nlohmann::json& root, LevelTest& test) {
    if (const auto it = root.find("autopilot"); it != root.end()) {
        if (it->is_boolean()) test.autopilot = it->get<bool>();
        else fault("/autopilot", "expected true or false, found " + describe(*it));
    }
    const auto input = root.find("input");
    // The four lines a replay text starts with, ahead of its entries. Inline entries get the
    // test's seed, or 0, and a fixed screen, so a test file need not state them.
    const std::string header = "seaside-replay 1\nversion " SEASIDE_VERSION "\nseed " +
                               std::to_string(test.seed.value_or(0)) + "\nscreen 1080x1920\n";
    if (input == root.end()) {
        // Nobody plays: a replay without events, so the autopilot stays out.
        if (!test.autopilot) test.inputText = header;
        return;
    }
    // Recorded without returning, so faults of the input itself still come out in the same pass.
    if (test.autopilot) fault("/input", "a test is played by the autopilot or by its input, not both");
    std::string error;
    if (input->is_string() && !input->get_ref<const std::string&>().empty()) {
        test.inputFile = file_.parent_path() / input->get<std::string>();
        // Read here just to find faults before a run is started; the run gets the path and reads
        // the file itself.
        if (!readReplay(test.inputFile, error)) fault("/input", error);
    } else if (input->is_array()) {
        std::string events = header;
        for (size_t i = 0; i < input->size(); ++i) {
            const nlohmann::json& line = (*input)[i];
            // An entry with a newline would become two lines of the replay, so each item has to be
            // exactly one.
            if (!line.is_string() || line.get_ref<const std::string&>().find('\n') != std::string::npos) {
                fault("/input/" + std::to_string(i), "expected one replay entry, e.g. \"10 click Start Button\", found " + describe(line));
                continue;
            }
            events += line.get<std::string>() + '\n';
        }
        // Entries are numbered after the four header lines.
        if (!parseReplay(events, "input", error)) fault("/input", "the replay entries: " + error);
        test.inputText = std::move(events);
    } else {
        fault("/input", "expected a replay file or a list of replay entries, found " + describe(*input));
    }
}

void Reader::readComparison(const nlohmann::json& value, const std::string& pointer, LevelCheck& check) {
    // Gathered in the order of kComparisons, not of the file, so with three given the message
    // names the first two of that list.
    std::vector<std::string> given;
    for (const std::string& name : kComparisons)
        if (value.contains(name)) given.push_back(name);
    if (given.size() != 1) {
        fault(pointer, given.empty() ? "missing a comparison: one of equals, notEquals, less, greater, within, matches"
                                     : "more than one comparison (" + given[0] + ", " + given[1] + "): give one");
        return;
    }
    check.comparison = given[0];
    const nlohmann::json& operand = value[check.comparison];
    const std::string at = appendPointer(pointer, check.comparison);
    // The operand has to be a number, as holds reads it with get<double>, which throws on other
    // types.
    if (check.comparison == "less" || check.comparison == "greater") {
        if (!operand.is_number()) fault(at, "expected a number, found " + describe(operand));
    } else if (check.comparison == "within") {
        // For an operand that is no object, end() stands for "not found", and the condition below
        // tests is_object first, so neither iterator is read then.
        const auto target = operand.is_object() ? operand.find("value") : operand.end();
        const auto tolerance = operand.is_object() ? operand.find("tolerance") : operand.end();
        // A number, or a list of numbers that is not empty. Vectors and colours can thus be
        // compared in one check, and within can rely on lists that are one level deep.
        auto numbers = [](const nlohmann::json& v) {
            return v.is_number() || (v.is_array() && !v.empty() &&
                                     std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); }));
        };
        // Two members that are both the expected ones leave no room for a third, so unknown
        // members are refused here without calling keys.
        if (!operand.is_object() || operand.size() != 2 || target == operand.end() || tolerance == operand.end() ||
            !numbers(*target) || !tolerance->is_number() || tolerance->get<double>() < 0) {
            fault(at, "expected { \"value\": number or [numbers], \"tolerance\": number 0 or more }, found " + describe(operand));
            return;
        }
        // The wrapper is taken off: `expected` becomes the bare value and the tolerance goes to a
        // field of its own. That is why this case returns before the general assignment at the
        // end.
        check.expected = *target;
        check.tolerance = tolerance->get<double>();
        return;
    } else if (check.comparison == "matches") {
        if (!operand.is_string()) {
            fault(at, "expected a regular expression, found " + describe(operand));
            return;
        }
        try {
            // Compiled and thrown away. A bad pattern shows up as a fault at its place in the
            // file, and holds can build it again later without having to catch anything.
            std::regex(operand.get<std::string>());
        } catch (const std::regex_error& error) {
            fault(at, std::string("not a regular expression: ") + error.what());
        }
    }
    // For equals and notEquals the operand may be any JSON value, null, lists and objects
    // included.
    check.expected = operand;
}

// Gives nothing only when the value is no object or its kind is unknown, since the other rules
// depend on the kind. Otherwise the check is returned even with faults, and read drops the test as
// a whole.
std::optional<LevelCheck> Reader::readCheck(const nlohmann::json& value, const std::string& pointer, size_t number) {
    if (!value.is_object()) {
        fault(pointer, "expected a check { \"check\": kind, ... }, found " + describe(value));
        return std::nullopt;
    }
    const nlohmann::json* kindName = text(value, pointer, "check", true);
    if (!kindName) return std::nullopt;
    const KindInfo* kind = findKind(kindName->get<std::string>());
    if (!kind) {
        fault(pointer + "/check", "unknown check kind \"" + kindName->get<std::string>() + "\"" +
                                      hintFor(kindName->get<std::string>(), kindNames(), "kinds"));
        return std::nullopt;
    }
    LevelCheck check;
    check.kind = kind->name;
    check.pointer = pointer;
    // The names a check may have depend on its kind: the common keys, its own parameters and the
    // comparisons. A "text" member is therefore fine in a log check and unknown in a variable
    // check.
    std::vector<std::string> allowed = kCommonKeys;
    for (const Param& param : kind->params) allowed.emplace_back(param.name);
    allowed.insert(allowed.end(), kComparisons.begin(), kComparisons.end());
    keys(value, pointer, allowed, (std::string("a ") + kind->name + " check").c_str());

    // Whether the member is required comes from the kind's table row and not from the caller. An
    // empty result means absent or wrong, and the fault, if it is one, has been recorded.
    auto param = [&](const char* key) -> std::string {
        for (const Param& p : kind->params)
            if (std::string_view(p.name) == key) {
                const nlohmann::json* given = text(value, pointer, key, p.required);
                return given ? given->get<std::string>() : "";
            }
        return "";
    };
    auto property = [&](const std::vector<std::string>& known) {
        check.member = param("property");
        // An empty name has been reported by param already; testing it against the list would give
        // a second fault for the same mistake.
        if (!check.member.empty() && std::find(known.begin(), known.end(), check.member) == known.end())
            fault(pointer + "/property", "unknown property \"" + check.member + "\"" + hintFor(check.member, known, "properties"));
    };
    if (check.kind == "variable") check.subject = param("name");
    else if (check.kind == "pref") check.subject = param("key");
    else if (check.kind == "object") {
        check.subject = param("object");
        property(kObjectProperties);
    } else if (check.kind == "ui") {
        check.subject = param("element");
        property(kUiProperties);
    } else if (check.kind == "component") {
        check.subject = param("object");
        check.member = param("field");
        const std::string typeName = param("component");
        // The type may be given by its short or its qualified name. The check keeps the short one,
        // because that is what componentJson writes as "type" and observe compares with.
        const TypeInfo* type = typeName.empty() ? nullptr : Registry::global().find(typeName);
        if (!typeName.empty() && (!type || type->isAsset)) {
            // Data assets are registered in the same place but cannot sit on an object, so only
            // component types are offered as hints.
            std::vector<std::string> names;
            for (const TypeInfo* known : Registry::global().all())
                if (!known->isAsset) names.push_back(known->shortName);
            fault(pointer + "/component", "unknown component type \"" + typeName + "\"" + hintFor(typeName, names, "types"));
        } else if (type) {
            check.component = type->shortName;
            // "enabled" is put first by hand: it is no registered field, but componentJson writes
            // it beside the fields and observe can answer it.
            std::vector<std::string> fields = {"enabled"};
            for (const FieldInfo& field : type->fields) fields.push_back(field.name);
            if (!check.member.empty() && std::find(fields.begin(), fields.end(), check.member) == fields.end())
                fault(pointer + "/field", type->shortName + " has no field \"" + check.member + "\"" + hintFor(check.member, fields, "fields"));
        }
    } else if (check.kind == "log") {
        const std::string contained = param("text");
        const std::string pattern = param("pattern");
        check.level = param("level");
        // The two are equal when both are given or both are missing, and each of these is a fault.
        if (contained.empty() == pattern.empty()) fault(pointer, "a log check gives \"text\" or \"pattern\", one of them");
        check.pattern = !pattern.empty();
        // The subject holds either the plain text or the pattern; `pattern` tells observe and the
        // label which one it is.
        check.subject = check.pattern ? pattern : contained;
        if (check.pattern) {
            try {
                // Tried out here for the same reason as in readComparison: observe compiles it
                // again without a handler.
                std::regex(check.subject);
            } catch (const std::regex_error& error) {
                fault(pointer + "/pattern", std::string("not a regular expression: ") + error.what());
            }
        }
        if (!check.level.empty() && check.level != "info" && check.level != "error")
            fault(pointer + "/level", "expected info or error, found \"" + check.level + "\"");
    } else if (check.kind == "scenesLoaded") {
        // Read by hand, since param takes only texts and this member is a number.
        if (const auto it = value.find("scene"); it != value.end()) {
            if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 1'000'000) check.scene = it->get<int>();
            else fault(pointer + "/scene", "expected a build index, found " + describe(*it));
        }
    }

    if (const auto it = value.find("at"); it != value.end()) {
        std::vector<DumpMoment> moments;
        std::string error;
        // The moment is kept as text, 60 as "60" and "2.5s" as it stands, because it is passed to
        // --dump-at and later compared with the "at" of the snapshots. A frame written as a
        // string, such as "60", is refused.
        if (it->is_number_integer() && it->get<int64_t>() >= 0) check.at = std::to_string(it->get<int64_t>());
        else if (it->is_string() && (it->get<std::string>() == "end" ||
                                     (it->get<std::string>().ends_with('s') && parseDumpMoments(it->get<std::string>(), moments, error))))
            check.at = it->get<std::string>();
        else fault(pointer + "/at", "expected \"end\", a frame number or a game time such as \"2.5s\", found " + describe(*it));
    }
    if (const auto it = value.find("index"); it != value.end()) {
        if (it->is_number_integer() && it->get<int64_t>() >= 0) check.index = it->get<size_t>();
        else fault(pointer + "/index", "expected a list position 0 or more, found " + describe(*it));
    }
    // Comes after keys, so a misspelt comparison gives two faults: the unknown member with its
    // hint, and the missing comparison.
    readComparison(value, pointer, check);

    if (const nlohmann::json* description = text(value, pointer, "description", false)) {
        check.label = description->get<std::string>();
    } else {
        // Without a description the label is put together from the parts of the check, for
        // example: component Level/Car Mover.speed, or ui "Start".visible, or scenesLoaded 2. An
        // index is added in brackets, as in [1].
        check.label = check.kind;
        if (check.kind == "component") check.label += " " + check.subject + " " + check.component + "." + check.member;
        else if (check.kind == "log") check.label += std::string(check.pattern ? " matching /" : " containing \"") +
                                                     check.subject + (check.pattern ? "/" : "\"");
        else if (!check.subject.empty()) check.label += " \"" + check.subject + "\"" + (check.member.empty() ? "" : "." + check.member);
        if (check.scene) check.label += " " + std::to_string(*check.scene);
        if (check.index) check.label += "[" + std::to_string(*check.index) + "]";
    }
    // The number is added even to a described check, so that two checks with the same description
    // can be told apart.
    check.label = "check " + std::to_string(number) + " (" + check.label + ")";
    return check;
}

// ---- Judging a report ---------------------------------------------------------------------------

const nlohmann::json* findNamed(const nlohmann::json& list, const std::string& name, bool byName) {
    if (!list.is_array()) return nullptr;
    // The whole list is searched for an id before paths are tried, and names come last, so an id
    // further down wins over a path earlier on. Among entries with the same path or name the first
    // one is taken.
    for (const char* key : {"id", "path", "name"}) {
        // Only interface elements may be found by bare name; objects need their id or full path.
        if (std::string_view(key) == "name" && !byName) break;
        for (const nlohmann::json& entry : list)
            if (entry.value(key, nlohmann::json()) == name) return &entry;
    }
    return nullptr;
}

// The member, or null; a reference into `object`, which must outlive it.
const nlohmann::json& member(const nlohmann::json& object, const std::string& key) {
    // One shared null that can be returned by reference. Calls can therefore be nested over parts
    // that may be absent, with the last one giving null.
    static const nlohmann::json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// What the check looks at in a report or snapshot; null with a note when it is not there.
nlohmann::json observe(const LevelCheck& check, const nlohmann::json& state, std::string& note) {
    // Sets the note and gives null, so a branch can return both at once. The note tells a thing
    // that is not there from one whose value is null.
    auto missing = [&](std::string what) {
        note = std::move(what);
        return nlohmann::json();
    };
    if (check.kind == "variable") {
        // A variable is written as an object with its type and value, so null here can only mean
        // that the report has no such variable.
        const nlohmann::json variable = member(member(state, "variables"), check.subject);
        return variable.is_null() ? missing("no variable \"" + check.subject + "\"") : member(variable, "value");
    }
    if (check.kind == "pref") {
        const nlohmann::json value = member(member(state, "prefs"), check.subject);
        return value.is_null() ? missing("no saved value \"" + check.subject + "\"") : value;
    }
    if (check.kind == "object" || check.kind == "component" || check.kind == "ui") {
        const bool ui = check.kind == "ui";
        const nlohmann::json* found = findNamed(member(state, ui ? "ui" : "objects"), check.subject, ui);
        // Answered before the test for a missing object, so absence is the plain value false,
        // without a note, and a check can ask for it with equals false.
        if (check.member == "exists") return found != nullptr;
        if (!found) return missing(std::string("no ") + (ui ? "interface element" : "object") + " \"" + check.subject + "\"");
        if (check.kind != "component") return member(*found, check.member);
        for (const nlohmann::json& component : member(*found, "components")) {
            // The first component of the type decides; a second one of the same type on the object
            // is never looked at.
            if (member(component, "type") != check.component) continue;
            // Authored fields are in "fields" and the others in "runtime", which may be absent;
            // member then gives null, and contains is false on null. What neither part holds is
            // answered with the component's enabled flag, which is how the member "enabled" gets
            // its value.
            for (const char* part : {"fields", "runtime"})
                if (member(component, part).contains(check.member)) return member(component, part)[check.member];
            return member(component, "enabled");
        }
        return missing("\"" + check.subject + "\" has no " + check.component + " component");
    }
    if (check.kind == "log") {
        const nlohmann::json lines = member(member(state, "log"), "lines");
        // Empty and not used when the check looks for a plain text. It is built once, ahead of the
        // loop, as compiling a pattern for each line would be slow.
        const std::regex pattern(check.pattern ? check.subject : "");
        // Counts lines and not hits, so a line with the text twice adds one. Only lines still held
        // in the report can count. With none the value is 0, not null, so equals 0 asks that
        // something was never logged.
        int64_t count = 0;
        for (const nlohmann::json& line : lines) {
            if (!check.level.empty() && member(line, "level") != check.level) continue;
            const std::string text = member(line, "text").get<std::string>();
            if (check.pattern ? std::regex_search(text, pattern) : text.find(check.subject) != std::string::npos) ++count;
        }
        return count;
    }
    if (check.kind == "gameState") return member(state, "gameState");
    if (check.kind == "caption") return member(state, "caption");
    if (check.kind == "activeScene") return member(member(state, "activeScene"), "index");
    // scenesLoaded is the kind left over. Without a scene the result is the list itself, from
    // which an index can pick. With one it is the number of times it occurs: scene 1 in [0,1,1]
    // gives 2.
    const nlohmann::json loaded = member(state, "scenesLoaded");
    if (!check.scene) return loaded;
    return std::count(loaded.begin(), loaded.end(), nlohmann::json(*check.scene));
}

bool within(const nlohmann::json& observed, const nlohmann::json& expected, double tolerance) {
    // The limit itself still counts as within. A null or a text is never within, whatever the
    // tolerance.
    if (expected.is_number()) return observed.is_number() && std::abs(observed.get<double>() - expected.get<double>()) <= tolerance;
    // Lists need the same length and every element inside the tolerance: [1, 2.05, 3] is within
    // 0.1 of [1, 2, 3], while [1, 2] is not.
    if (!observed.is_array() || observed.size() != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
        if (!within(observed[i], expected[i], tolerance)) return false;
    return true;
}

bool holds(const LevelCheck& check, const nlohmann::json& observed) {
    const std::string& c = check.comparison;
    // JSON equality compares numbers by value, so 3 equals 3.0, and goes through lists and objects
    // in depth. A missing subject is observed as null, so it meets equals null, and notEquals with
    // any other value.
    if (c == "equals") return observed == check.expected;
    if (c == "notEquals") return observed != check.expected;
    if (c == "less" || c == "greater") {
        // What is no number, null for a missing subject included, fails both less and greater.
        if (!observed.is_number()) return false;
        const double a = observed.get<double>(), b = check.expected.get<double>();
        return c == "less" ? a < b : a > b;
    }
    if (c == "within") return within(observed, check.expected, check.tolerance);
    // Other values are matched by their JSON text, cut as in describe: the list [0,1] is searched
    // as "[0,1]". A hit anywhere in the text is enough, so a pattern for the whole needs ^ and $.
    const std::string text = observed.is_string() ? observed.get<std::string>() : describe(observed);
    return std::regex_search(text, std::regex(check.expected.get<std::string>()));
}

// The wording that follows "expected" in a failure. The pattern of matches is shown between
// slashes and uncut, unlike the other values.
std::string expectation(const LevelCheck& check) {
    const std::string value = describe(check.expected);
    const std::string& c = check.comparison;
    if (c == "equals") return value;
    if (c == "notEquals") return "not " + value;
    if (c == "less") return "less than " + value;
    if (c == "greater") return "more than " + value;
    if (c == "within") return value + " within " + describe(check.tolerance);
    return "a match of /" + check.expected.get<std::string>() + "/";
}

// Takes the text form readCheck stores: "2.5s" reads "game time 2.5s" and "60" reads "frame 60".
std::string momentText(const std::string& at) {
    if (at == "end") return "the end";
    if (at.ends_with('s')) return "game time " + at;
    return "frame " + at;
}

} // namespace

// Gives for example: jump.test.json:7: at /checks/2/at: message. The line is left out when it is
// 0, and the pointer when the fault concerns the whole file.
std::string TestFault::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!pointer.empty()) out += "at " + pointer + ": ";
    return out + message;
}

std::optional<LevelTest> readLevelTest(const std::filesystem::path& file, std::vector<TestFault>& faults) {
    // Read in binary, so byte offsets in the text are those of the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        faults.push_back({file.string(), 0, "", "cannot be read"});
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Reader(file, text.str(), faults).read();
}

std::vector<std::string> playArguments(const LevelTest& test, const std::filesystem::path& report,
                                       const std::filesystem::path& prefs, const std::filesystem::path& replay) {
    // The caller chooses where the report and the saved values go. Giving each run its own
    // preference file keeps the values of one test away from another.
    std::vector<std::string> args = {"play", "--headless", test.build.string(), "--scene", std::to_string(test.scene),
                                     "--prefs", prefs.string(), "--report", report.string()};
    if (test.seed) args.insert(args.end(), {"--seed", std::to_string(*test.seed)});
    uint32_t sections = 0;
    std::vector<std::string> moments;
    for (const LevelCheck& check : test.checks) {
        // The kind is sure to be found, because readCheck took its name from the same table.
        sections |= findKind(check.kind)->sections;
        // Several checks at the same moment share one snapshot. "end" needs none, as the report
        // itself holds the final state.
        if (check.at != "end" && std::find(moments.begin(), moments.end(), check.at) == moments.end())
            moments.push_back(check.at);
    }
    // Only what the checks look at is asked for: a variable check and a ui check give
    // "variables,ui", and a test with neither object nor component checks is spared the list of
    // all objects.
    if (sections) {
        std::string list;
        for (const auto& [bit, name] : {std::pair{DumpVariables, "variables"}, {DumpObjects, "objects"}, {DumpUi, "ui"}, {DumpLog, "log"}})
            if (sections & bit) list += (list.empty() ? "" : ",") + std::string(name);
        args.insert(args.end(), {"--dump", list});
    }
    if (!moments.empty()) {
        std::string list;
        for (const std::string& moment : moments) list += (list.empty() ? "" : ",") + moment;
        args.insert(args.end(), {"--dump-at", list});
    }
    for (const std::string& setting : test.setPrefs) args.insert(args.end(), {"--set-pref", setting});
    // Autopilot, input file and inline text exclude one another. For inline text the argument is
    // only the path `replay`, so the caller has to write test.inputText there before the run
    // starts.
    if (test.autopilot) args.push_back("--autopilot");
    else if (!test.inputFile.empty()) args.insert(args.end(), {"--input", test.inputFile.string()});
    else if (test.inputText) args.insert(args.end(), {"--input", replay.string()});
    if (test.frames) args.insert(args.end(), {"--frames", std::to_string(*test.frames)});
    // Written through the JSON library, which gives the shortest text that reads back as the same
    // number, where std::to_string would cut it to six decimals.
    if (test.seconds) args.insert(args.end(), {"--seconds", nlohmann::json(*test.seconds).dump()});
    return args;
}

// Checks are judged in file order, and the first that fails is described; nothing returned means
// that all of them hold.
std::optional<std::string> firstFailure(const LevelTest& test, const nlohmann::json& report) {
    for (const LevelCheck& check : test.checks) {
        const nlohmann::json* state = &report;
        if (check.at != "end") {
            state = nullptr;
            if (const auto snapshots = report.find("snapshots"); snapshots != report.end() && snapshots->is_array())
                for (const nlohmann::json& snapshot : *snapshots)
                    if (member(snapshot, "at") == check.at) state = &snapshot;
            // No snapshot means the run was over before that moment came. This is a failure of its
            // own, whatever the comparison says.
            if (!state)
                return check.label + " at " + momentText(check.at) + ": the run ended at frame " +
                       describe(member(report, "frames")) + " (game time " + describe(member(report, "gameSeconds")) +
                       " s) before it";
        }
        std::string note;
        nlohmann::json observed = observe(check, *state, note);
        if (check.index) {
            if (observed.is_array() && *check.index < observed.size()) {
                // The element lives inside the value it replaces, so a copy is made first.
                observed = nlohmann::json(observed[*check.index]);
            } else if (note.empty()) {
                note = "no element " + std::to_string(*check.index) + " in " + describe(observed);
                observed = nullptr;
            }
        }
        if (holds(check, observed)) continue;
        // The report counts its frames in "frames" and a snapshot names its own in "frame". A
        // failure reads for example: check 2 (variable "Coins") at frame 600: expected 5, observed
        // 3.
        return check.label + " at frame " + describe(member(*state, check.at == "end" ? "frames" : "frame")) +
               ": expected " + expectation(check) + ", observed " + (note.empty() ? describe(observed) : "nothing (" + note + ")");
    }
    return std::nullopt;
}

// Describes for editors what Reader accepts. Kinds, parameters, property names and comparison
// names come from the same tables, but the members of the test and the limits of numbers are
// written out again here and have to follow changes in the reader.
nlohmann::json levelTestSchema() {
    using json = nlohmann::json;
    // Members every kind of check has. equals and notEquals carry no type, since any JSON value is
    // allowed there.
    json common = {
        {"at", {{"description", "When: \"end\" (the default), a frame number (0: after the first scene loaded) or a game "
                                "time \"Ss\" (after the first frame that reached it)"},
                {"anyOf", json::array({{{"const", "end"}},
                                       {{"type", "integer"}, {"minimum", 0}},
                                       {{"type", "string"}, {"pattern", "^[0-9]+(\\.[0-9]+)?s$"}}})}}},
        {"index", {{"type", "integer"}, {"minimum", 0}, {"description", "Look at this element of a list value"}}},
        {"description", {{"type", "string"}, {"description", "Names the check in failures"}}},
        {"equals", {{"description", "Observed equals this value"}}},
        {"notEquals", {{"description", "Observed differs from this value"}}},
        {"less", {{"type", "number"}, {"description", "Observed is a number below this"}}},
        {"greater", {{"type", "number"}, {"description", "Observed is a number above this"}}},
        {"within",
         {{"type", "object"},
          {"description", "Observed is within the tolerance of the value (each element of a list)"},
          {"properties", {{"value", {{"anyOf", json::array({{{"type", "number"}}, {{"type", "array"}}})}}}, {"tolerance", {{"type", "number"}, {"minimum", 0}}}}},
          {"required", json::array({"value", "tolerance"})},
          {"additionalProperties", false}}},
        {"matches", {{"type", "string"}, {"description", "A regular expression (ECMAScript) found in the observed text"}}},
    };
    // One alternative for each comparison, asking only that its member is present. Used under
    // "oneOf" this admits exactly one, the same rule readComparison applies.
    json oneComparison = json::array();
    for (const std::string& name : kComparisons) oneComparison.push_back({{"required", json::array({name})}});

    json checkKinds = json::array();
    for (const KindInfo& kind : kinds()) {
        // Each kind gets its own copy of the common members, because additionalProperties false
        // sees only the properties listed beside it and would refuse members described elsewhere.
        json properties = common;
        // The fixed name keeps the kinds apart, so a check can fit at most one of the alternatives
        // under "items".
        properties["check"] = {{"const", kind.name}};
        json required = json::array({"check"});
        for (const Param& param : kind.params) {
            // "scene" is the one parameter that is a number, which readCheck likewise treats apart
            // from the texts.
            json schema = {{"type", std::string_view(param.name) == "scene" ? "integer" : "string"}, {"description", param.description}};
            if (std::string_view(param.name) == "property")
                schema["enum"] = std::string_view(kind.name) == "ui" ? kUiProperties : kObjectProperties;
            if (std::string_view(param.name) == "level") schema["enum"] = json::array({"info", "error"});
            properties[param.name] = std::move(schema);
            if (param.required) required.push_back(param.name);
        }
        json entry = {{"description", kind.description},
                      {"type", "object"},
                      {"properties", std::move(properties)},
                      {"required", std::move(required)},
                      {"additionalProperties", false},
                      {"oneOf", oneComparison}};
        // A log check needs a second "exactly one" rule, for text or pattern. An object can hold
        // "oneOf" only once and the comparisons have it, so this one is wrapped in "allOf".
        if (std::string_view(kind.name) == "log")
            entry["allOf"] = json::array({{{"oneOf", json::array({{{"required", json::array({"text"})}},
                                                                  {{"required", json::array({"pattern"})}}})}}});
        checkKinds.push_back(std::move(entry));
    }

    return {
        {"$schema", "https://json-schema.org/draft/2020-12/schema"},
        {"title", "Seaside level test"},
        {"description", "One level test of `seaside test` (docs/testing-levels.md)"},
        {"type", "object"},
        {"required", json::array({"format", "build", "checks"})},
        {"additionalProperties", false},
        {"properties",
         {{"$schema", {{"type", "string"}, {"description", "The schema this file follows (for editors)"}}},
          {"format", {{"const", kTestFormat}}},
          {"name", {{"type", "string"}, {"description", "Names the test (default: the file's name)"}}},
          {"build", {{"type", "string"}, {"description", "The build manifest, relative to the test file"}}},
          {"scene", {{"type", "integer"}, {"minimum", 0}, {"description", "Build index of the first scene (default 0)"}}},
          {"seed", {{"type", "integer"}, {"minimum", 0}, {"description", "The random generator's seed (default 0, or the replay's)"}}},
          {"prefs", {{"type", "object"},
                     {"description", "Saved values stored before the first frame: integers, numbers, texts"},
                     {"additionalProperties", {{"anyOf", json::array({{{"type", "number"}}, {{"type", "string"}}})}}}}},
          {"autopilot", {{"type", "boolean"}, {"description", "The autopilot plays (default: nobody plays unless input is given)"}}},
          {"input", {{"description", "A replay file relative to the test file, or its entries (docs/replay-format.md)"},
                     {"anyOf", json::array({{{"type", "string"}}, {{"type", "array"}, {"items", {{"type", "string"}}}}})}}},
          {"frames", {{"type", "integer"}, {"minimum", 1}, {"description", "Stop after N frames"}}},
          {"seconds", {{"type", "number"}, {"exclusiveMinimum", 0},
                       {"description", "Stop after S simulated seconds (default 10 unless frames or a replay ends it)"}}},
          {"checks", {{"type", "array"}, {"minItems", 1}, {"items", {{"oneOf", checkKinds}}}}}}},
    };
}

} // namespace seaside
