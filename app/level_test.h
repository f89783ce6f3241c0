// Level tests written as data (docs/testing-levels.md): a test file names a build, how to start
// it, who plays and what must hold at given moments. Reading and checking the file, the play run
// it asks for, and judging that run's report against its checks.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace seaside {

// One check of a test: what is looked at, when, and how it is compared.
struct LevelCheck {
    std::string kind;    // "variable", "pref", "object", "component", "ui", "log", "gameState", ...
    std::string subject; // the variable, key, object, element; the log's text or pattern
    std::string member;  // the object's or element's property, the component's field
    std::string component; // component checks: the type's short name
    std::string level;   // log checks: "info", "error" or "" for both
    bool pattern = false; // log checks: `subject` is a regular expression
    std::optional<int> scene; // scenesLoaded checks: loads of this build index
    std::optional<size_t> index; // an element of a list value
    std::string at = "end";      // "end", a frame "N" or a game time "Ss"
    std::string comparison;      // "equals", "notEquals", "less", "greater", "within", "matches"
    nlohmann::json expected;     // for "within": the value; for "matches": the pattern
    double tolerance = 0;
    std::string label;           // "description", or a summary of the check
    std::string pointer;         // where it is in the test file
};

struct LevelTest {
    std::filesystem::path file;
    std::string name;
    std::filesystem::path build;
    int scene = 0;
    std::optional<uint64_t> seed;
    std::vector<std::string> setPrefs;    // as --set-pref takes them
    bool autopilot = false;
    std::filesystem::path inputFile;       // a replay file
    std::optional<std::string> inputText;  // an inline replay, header included
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::vector<LevelCheck> checks;
};

// One fault of a test file, written "file:line: at /pointer: message" as content faults are.
struct TestFault {
    std::string file;
    int line = 0;
    std::string pointer;
    std::string message;
    std::string text() const;
};

// Reads and checks a test file; nullopt with every fault found otherwise.
std::optional<LevelTest> readLevelTest(const std::filesystem::path& file, std::vector<TestFault>& faults);

// The arguments of `seaside play` that run the test with its report written to `report`, its
// store at `prefs` and an inline replay (when the test has one) at `replay`.
std::vector<std::string> playArguments(const LevelTest& test, const std::filesystem::path& report,
                                       const std::filesystem::path& prefs, const std::filesystem::path& replay);

// The first check the report does not bear out, as "check N (label) at frame F: expected X,
// observed Y"; nullopt when every check holds.
std::optional<std::string> firstFailure(const LevelTest& test, const nlohmann::json& report);

// The JSON Schema (draft 2020-12) of test files.
nlohmann::json levelTestSchema();

} // namespace seaside
