// `seaside schema` as editors and generic validators use it: the committed schema files are
// current, one misspelt key gives one short error naming it in python-jsonschema and in ajv
// (strict mode, no warnings), the sample content is valid, a build's asset names are offered, and
// every content file may name its schema with "$schema".
#include "command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using seaside::test::CommandTest;
using seaside::test::Outcome;
using seaside::test::readFile;

// The source tree's path is fixed at build time, so the tests find the committed files from
// whichever folder they are run in.
const fs::path kSource = SEASIDE_SOURCE_DIR;
const char* const kRegenerate = "regenerate it in the source tree with: scripts/authoring-files.sh";

// The folder holding ajv (and the JSON language service), as scripts/setup.sh installs them; empty
// when it is not there.
fs::path ajvModules() {
    // The places are tried in order: the folder named outright, the XDG cache, then the cache
    // under the home folder. A variable that is unset adds no candidate, and a folder without
    // ajv's 2020 build is passed over for the next.
    std::vector<fs::path> candidates;
    if (const char* given = std::getenv("SEASIDE_NODE_MODULES")) candidates.emplace_back(given);
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) candidates.push_back(fs::path(cache) / "seaside/node/node_modules");
    if (const char* home = std::getenv("HOME")) candidates.push_back(fs::path(home) / ".cache/seaside/node/node_modules");
    for (const fs::path& folder : candidates)
        if (fs::exists(folder / "ajv/dist/2020.js")) return folder;
    return {};
}

// The first Python that has jsonschema: the one on PATH, else the system's (where Debian's package
// goes when PATH leads to another Python); "" when none has it.
const std::string& pythonWithJsonschema() {
    // The search starts a Python process for each candidate, so it runs once and its result is
    // kept for the whole test process. Importing jsonschema is the test itself: a Python without
    // it exits with an error and the next one is tried.
    static const std::string found = [] {
        for (const char* python : {"python3", "/usr/bin/python3"})
            if (std::system((std::string(python) + " -c 'import jsonschema' >/dev/null 2>&1").c_str()) == 0) return std::string(python);
        return std::string();
    }();
    return found;
}

bool hasPythonJsonschema() { return !pythonWithJsonschema().empty(); }

// One validator's verdict on one file: its errors, and any warning about the schema itself.
struct Verdict {
    // An empty array means that the file is valid.
    json errors = json::array();
    // Holds the warnings printed before this file's line, so one given while the schema is loaded
    // appears in the verdict of every file after it.
    std::vector<std::string> warnings;
    std::string output;
};

// Runs the program's schema command, hands its output to an outside validator and reads the
// answers back as verdicts. Tests check that the validator is installed before they build its
// command with python() or ajv().
class SchemaTest : public CommandTest {
protected:
    // Every file's verdict, in order, from one run of the validator.
    std::vector<Verdict> validate(const std::string& validator, const fs::path& schema,
                                  const std::vector<fs::path>& files) {
        std::string command = validator + " '" + schema.string() + "'";
        for (const fs::path& file : files) command += " '" + file.string() + "'";
        Outcome outcome = seaside::test::runCommand(command, dir_ / "validator.out", dir_ / "validator.err");
        // Only status 2 is taken as a failure of the validator run. Files with errors are an
        // expected result here, and those errors are read from the output.
        EXPECT_NE(outcome.status, 2) << outcome.out << outcome.err;
        std::vector<Verdict> verdicts;
        // Grows as the lines are read and is copied into each verdict, never emptied between
        // files.
        std::vector<std::string> warnings;
        std::istringstream lines(outcome.out);
        for (std::string line; std::getline(lines, line);) {
            // Each line of output is one JSON record. One without a "file" may bring a warning but
            // makes no verdict, which keeps the verdicts in step with the files.
            const json record = json::parse(line);
            if (record.contains("warning")) warnings.push_back(record["warning"]);
            if (!record.contains("file")) continue;
            verdicts.push_back({record["errors"], warnings, line});
        }
        // This marks the test as failed but still returns, so a caller that pairs verdicts with
        // its own table has to assert the size before indexing.
        EXPECT_EQ(verdicts.size(), files.size()) << outcome.out << outcome.err;
        return verdicts;
    }
    std::string python() { return pythonWithJsonschema() + " '" + (kSource / "tests/support/jsonschema_validate.py").string() + "'"; }
    // NODE_PATH lets the script load ajv from a folder outside the source tree.
    std::string ajv(const fs::path& modules) {
        return "NODE_PATH='" + modules.string() + "' node '" + (kSource / "tests/support/ajv_validate.js").string() + "'";
    }
    // Defined further down, after the table of misspelt files that it writes.
    std::vector<fs::path> writeMisspelt();
    // Empty arguments give the schema without a build's asset names. The result always goes to the
    // same schema.json, so a second call in one test replaces the first.
    fs::path schema(const std::string& arguments) {
        Outcome result = run("schema " + arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        return write("schema.json", result.out);
    }
};

TEST_F(SchemaTest, CommittedSchemasAreCurrent) {
    // Each row pairs the command's argument with the committed file that its output must equal.
    const struct {
        const char* arguments;
        const char* file;
    } committed[] = {
        {"content/build.json", "content/seaside.schema.json"},
        {"content/kit/build.json", "content/kit/seaside.schema.json"},
        {"--tests", "content/tests/level-test.schema.json"},
    };
    for (const auto& c : committed) {
        // An option such as --tests is passed as it is; anything else is a path within the source
        // tree and is made absolute.
        const std::string arguments = std::string(c.arguments).starts_with("--") ? c.arguments : (kSource / c.arguments).string();
        Outcome result = run("schema " + arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        // Compared as a plain truth value so that a stale schema gives one line with the command
        // to run, and not a dump of two whole schemas.
        EXPECT_TRUE(result.out == readFile(kSource / c.file)) << c.file << " is stale; " << kRegenerate;
    }
}

// One misspelt key in each kind of file: the one error names the key, whichever file kind and
// depth it sits at.
struct Misspelt {
    const char* name;
    const char* text;
    // The one name the validators have to report for this file.
    const char* key;
};
// Each text is valid but for one key, at depths from the top of a manifest to a call inside a
// button. In the template instance the key is spelt correctly: "components" is allowed on a plain
// object and refused beside "template".
const Misspelt kMisspelt[] = {
    {"component field", R"({ "format": 1, "objects": [
       { "id": "timer", "components": [ { "type": "UI_AddDisplayTimer", "targetTme": 3 } ] } ] })", "targetTme"},
    {"nested in a template", R"({ "format": 1, "object": { "children": [ { "children": [
       { "components": [ { "type": "Tarvell.GetSet.G_AddSetTimer", "triggerTme": 1 } ] } ] } ] } })", "triggerTme"},
    {"object key", R"({ "format": 1, "objects": [ { "id": "a", "postion": [0, 0, 0] } ] })", "postion"},
    {"template instance", R"({ "format": 1, "objects": [ { "template": "templates/car.json", "components": [] } ] })",
     "components"},
    {"asset field", R"({ "format": 1, "assets": [ { "type": "Var_Float", "name": "F_X", "Valu": 1 } ] })", "Valu"},
    {"manifest key", R"({ "format": 1, "scenes": ["scenes/a.scene.json"], "asets": ["assets/"] })", "asets"},
    {"call key", R"({ "format": 1, "objects": [ { "id": "b", "components": [ { "type": "Button",
       "onClick": [ { "target": "b", "call": "G_AddSetTimer.OnTriggerActivateTimer", "argumnt": true } ] } ] } ] })", "argumnt"},
};


std::vector<fs::path> SchemaTest::writeMisspelt() {
    std::vector<fs::path> files;
    // The files are named by their index and kept in table order, so verdict i belongs to
    // kMisspelt[i].
    for (const Misspelt& m : kMisspelt) files.push_back(write("misspelt/" + std::to_string(files.size()) + ".json", m.text));
    return files;
}

TEST_F(SchemaTest, PythonJsonschemaNamesTheOneMisspeltKey) {
    if (!hasPythonJsonschema()) GTEST_SKIP() << "python3 with jsonschema is not installed (scripts/setup.sh installs it)";
    // The schema made without a build is enough, as a misspelt key is wrong whatever assets exist.
    const fs::path generic = schema("");
    const std::vector<fs::path> files = writeMisspelt();
    const std::vector<Verdict> verdicts = validate(python(), generic, files);
    ASSERT_EQ(verdicts.size(), std::size(kMisspelt));
    for (size_t i = 0; i < verdicts.size(); ++i) {
        // Exactly one error is wanted. A schema that tried every component type in turn would
        // report a failure for each, and the misspelt key would be lost among them.
        ASSERT_EQ(verdicts[i].errors.size(), 1u) << kMisspelt[i].name << ": " << verdicts[i].output;
        const std::string message = verdicts[i].errors[0]["message"];
        // The key is searched with its quotes, so "Valu" can't be matched by a longer name such as
        // "Value".
        EXPECT_NE(message.find(std::string("'") + kMisspelt[i].key + "'"), std::string::npos) << kMisspelt[i].name << ": " << message;
        EXPECT_LT(message.size(), 200u) << kMisspelt[i].name;
    }
}

// ajv also reports each if/then it passed through ("must match \"then\" schema"), without detail;
// the one error with detail names the key.
TEST_F(SchemaTest, AjvNamesTheOneMisspeltKeyWithoutStrictModeWarnings) {
    const fs::path modules = ajvModules();
    // The modules folder alone is not enough, since the validator is a script that node has to
    // run.
    if (modules.empty() || std::system("node --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "node with ajv is not installed (scripts/setup.sh installs it under ~/.cache/seaside/node)";
    const fs::path generic = schema("");
    const std::vector<fs::path> files = writeMisspelt();
    const std::vector<Verdict> verdicts = validate(ajv(modules), generic, files);
    ASSERT_EQ(verdicts.size(), std::size(kMisspelt));
    for (size_t i = 0; i < verdicts.size(); ++i) {
        // The first warning is read only when the check fails, so there is one to read.
        EXPECT_TRUE(verdicts[i].warnings.empty()) << verdicts[i].warnings.front();
        std::vector<json> detailed;
        // The records for "if" only say that a branch failed, so they are left out before
        // counting.
        for (const json& error : verdicts[i].errors)
            if (error["keyword"] != "if") detailed.push_back(error);
        ASSERT_EQ(detailed.size(), 1u) << kMisspelt[i].name << ": " << verdicts[i].output;
        EXPECT_EQ(detailed[0]["params"]["additionalProperty"], kMisspelt[i].key) << kMisspelt[i].name;
        // This measures the whole line, with the "if" records that were left out above, so the
        // total an author would see stays short as well.
        EXPECT_LT(verdicts[i].output.size(), 1500u) << kMisspelt[i].name << ": " << verdicts[i].output;
    }
}

// Every file of the sample game and of the kit's samples is valid under the committed schema of
// its content root, for both validators.
TEST_F(SchemaTest, SampleContentIsValidUnderItsCommittedSchema) {
    const fs::path modules = ajvModules();
    const bool withPython = hasPythonJsonschema();
    // One validator is enough to run the test; it is skipped only when both are missing.
    if (!withPython && modules.empty()) GTEST_SKIP() << "neither python3 jsonschema nor ajv is installed (scripts/setup.sh)";
    // Collects the JSON files below a folder, leaving out the schemas themselves and whatever
    // starts with a skipped prefix. Prefixes are compared with the path relative to the root,
    // written with forward slashes, so "kit/" matches the folder at the top and not one deeper
    // down.
    auto filesUnder = [](const fs::path& root, const std::vector<std::string>& skip) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string relative = entry.path().lexically_relative(root).generic_string();
            if (entry.path().extension() != ".json" || relative.ends_with(".schema.json")) continue;
            if (std::any_of(skip.begin(), skip.end(), [&](const std::string& s) { return relative.starts_with(s); })) continue;
            files.push_back(entry.path());
        }
        // A folder is walked in no fixed order; sorting gives the same command and the same order
        // of failures on each machine.
        std::sort(files.begin(), files.end());
        return files;
    };
    // The kit and the level tests lie inside the content folder but have schemas of their own, so
    // the first row skips them and the other two take them up.
    const struct {
        fs::path schema;
        std::vector<fs::path> files;
    } roots[] = {
        {kSource / "content/seaside.schema.json", filesUnder(kSource / "content", {"kit/", "tests/"})},
        {kSource / "content/kit/seaside.schema.json", filesUnder(kSource / "content/kit", {})},
        {kSource / "content/tests/level-test.schema.json", filesUnder(kSource / "content/tests", {})},
    };
    std::vector<std::string> validators;
    if (withPython) validators.push_back(python());
    if (!modules.empty()) validators.push_back(ajv(modules));
    for (const std::string& validator : validators)
        for (const auto& root : roots) {
            // Guards against passing with nothing checked: a moved or emptied folder would
            // otherwise give no verdicts and no failures.
            ASSERT_GT(root.files.size(), 3u);
            const std::vector<Verdict> verdicts = validate(validator, root.schema, root.files);
            for (size_t i = 0; i < verdicts.size(); ++i)
                EXPECT_TRUE(verdicts[i].errors.empty() && verdicts[i].warnings.empty()) << verdicts[i].output;
        }
}

// With the build, asset fields take the names of its assets of their type (and offer them).
TEST_F(SchemaTest, ABuildsSchemaOffersItsAssetNamesByType) {
    // The kit's build is given, so the schema carries the names of that build's assets next to the
    // general definitions.
    const json defs = json::parse(readFile(schema("'" + (kSource / "content/kit/build.json").string() + "'")))["$defs"];
    const json& floats = defs["assetName:Tarvell.Variables.Var_Float"]["enum"];
    EXPECT_NE(std::find(floats.begin(), floats.end(), "F_Score"), floats.end()) << floats;
    EXPECT_EQ(std::find(floats.begin(), floats.end(), "I_Ticks"), floats.end()) << "an integer is no float";
    // The list of names ends with null, so a field may also be left without an asset.
    EXPECT_EQ(floats.back(), nullptr);
    // Targets and calls are listed as examples, which an editor offers but a validator does not
    // enforce. The asset names above are an enum, so there a name outside the list is an error.
    const json& targets = defs["responseCall"]["properties"]["target"]["examples"];
    EXPECT_NE(std::find(targets.begin(), targets.end(), "@I_Ticks"), targets.end());
    const json& calls = defs["responseCall"]["properties"]["call"]["examples"];
    EXPECT_NE(std::find(calls.begin(), calls.end(), "UI_AddDisplayTimer.OnTriggerStartTimer"), calls.end());
    EXPECT_EQ(defs["component:Tarvell.GetSet.G_AddSetTimer"]["properties"]["triggerTime"]["default"], 0.1);

    // A build that can't be read gives an error with its file and line, and nothing on standard
    // output, so no partial schema can be mistaken for a whole one.
    Outcome broken = run("schema '" + write("broken/build.json", "{ \"format\": 1 }").string() + "'");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("build.json:1: missing \"scenes\""), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "");
}

// In an editor on VS Code's JSON language service, under the kit samples' committed schema: a
// call completes to entry points, a component to its authored fields, a variable to the build's
// assets of its type, and a misspelt field is one diagnostic.
TEST_F(SchemaTest, AnEditorCompletesCallsFieldsAndAssetNames) {
    const fs::path modules = ajvModules();
    if (modules.empty() || !fs::exists(modules / "vscode-json-languageservice") ||
        std::system("node --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "node with vscode-json-languageservice is not installed (scripts/setup.sh installs it)";
    // The bar in each text marks the cursor where completion is asked for. The double braces make
    // an object with a single key, the kind of request, and the answers below are read by the
    // order of this list.
    const json requests = json::array({
        {{"complete", R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "Button", "onClick": [{"target": "a", "call": "|"}]}]}]})"}},
        {{"complete", R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "UI_AddDisplayTimer", |}]}]})"}},
        {{"complete", R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "UI_AddDisplayTimer", "targetTime": {"variable": |}}]}]})"}},
        {{"complete", R"({ | })"}},
        {{"diagnose", R"({"format": 1, "objects": [{"id": "a", "components": [{"type": "UI_AddDisplayTimer", "targetTme": 3}]}]})"}},
    });
    const fs::path file = write("requests.json", requests.dump());
    Outcome outcome = seaside::test::runCommand(
        "NODE_PATH='" + modules.string() + "' node '" + (kSource / "tests/support/editor_completion.js").string() + "' '" +
            (kSource / "content/kit/seaside.schema.json").string() + "' '" + file.string() + "'",
        dir_ / "editor.out", dir_ / "editor.err");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::vector<json> answers;
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
    // The answers are reached by fixed indices from here on, so there has to be one for each
    // request.
    ASSERT_EQ(answers.size(), requests.size()) << outcome.out;
    auto offers = [](const json& labels, const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    EXPECT_TRUE(offers(answers[0]["labels"], "UI_AddDisplayTimer.OnTriggerStartTimer")) << answers[0];
    EXPECT_TRUE(offers(answers[0]["labels"], "SetActive")) << answers[0];
    EXPECT_TRUE(offers(answers[1]["labels"], "targetTime")) << answers[1];
    // Only fields that an author writes belong in the list; the component's "timer" is not one of
    // them.
    EXPECT_FALSE(offers(answers[1]["labels"], "timer")) << "runtime state is not offered";
    EXPECT_TRUE(offers(answers[2]["labels"], "F_Score")) << answers[2];
    EXPECT_FALSE(offers(answers[2]["labels"], "I_Ticks")) << "an integer is no float";
    // An empty file could still become a scene, a template, a manifest or an asset file, so the
    // keys of all of them are offered.
    for (const char* key : {"objects", "object", "scenes", "assets", "format", "$schema"})
        EXPECT_TRUE(offers(answers[3]["labels"], key)) << key << " in " << answers[3];
    ASSERT_EQ(answers[4]["diagnostics"].size(), 1u) << answers[4];
    EXPECT_NE(answers[4]["diagnostics"][0].get<std::string>().find("targetTme"), std::string::npos) << answers[4];
}

// Every default the schema gives, written into a file, is taken by lint and by the schema itself:
// one object per component type and one asset per asset type, each field at its default (or at the
// schema's example, for a path a file must name).
TEST_F(SchemaTest, EveryDefaultIsAuthorable) {
    const fs::path schemaFile = schema("");
    const json defs = json::parse(readFile(schemaFile))["$defs"];
    json objects = json::array(), assets = json::array();
    // The definitions also hold shared parts such as "responseCall" and the lists of asset names.
    // Only those prefixed "asset:" or "component:" can be written as an entry of their own.
    for (const auto& [key, def] : defs.items()) {
        const bool isAsset = key.starts_with("asset:");
        if (!isAsset && !key.starts_with("component:")) continue;
        json entry = {{"type", def["properties"]["type"]["enum"][0]}};
        // Assets are named A0, A1 and so on by their place in the list, which keeps the names
        // distinct within the build.
        if (isAsset) entry["name"] = "A" + std::to_string(assets.size());
        for (const auto& [field, property] : def["properties"].items()) {
            // An example goes before a default, since a field that must name a file has no useful
            // default. A field with neither is left out, so this also shows that such fields may
            // be omitted.
            if (property.contains("examples")) entry[field] = property["examples"][0];
            else if (property.contains("default")) entry[field] = property["default"];
        }
        // Each component gets an object of its own with the ids o0, o1 and onward, so no two
        // component types meet on one object.
        if (isAsset) assets.push_back(entry);
        else objects.push_back({{"id", "o" + std::to_string(objects.size())}, {"components", json::array({entry})}});
    }
    // Were the prefixes in the schema to change, the loop would collect nothing and the rest would
    // pass on empty files. This stops that.
    ASSERT_GT(objects.size(), 150u);
    fs::create_directories(dir_ / "defaults");
    // The examples name files relative to the build, so the folders they point into are copied
    // beside it for lint to find.
    for (const char* folder : {"sounds", "models", "pictures"})
        fs::copy(kSource / "content" / folder, dir_ / "defaults" / folder, fs::copy_options::recursive);
    // Written with indentation, one value to a line, so that an error from lint points at the
    // field and not at one endless line.
    const fs::path scene = write("defaults/scenes/all.scene.json", json{{"format", 1}, {"objects", objects}}.dump(1));
    const fs::path assetFile = write("defaults/assets/all.asset.json", json{{"format", 1}, {"assets", assets}}.dump(1));
    const fs::path manifest = write("defaults/build.json", R"({ "format": 1, "scenes": ["scenes/all.scene.json"], "assets": ["assets/"] })");
    Outcome lint = run("lint '" + manifest.string() + "'");
    EXPECT_EQ(lint.status, 0) << lint.err;
    // Lint has been checked by now, so without Python only the second half is skipped, and a
    // failure found above still counts.
    if (!hasPythonJsonschema()) GTEST_SKIP() << "python3 with jsonschema is not installed (scripts/setup.sh installs it)";
    for (const Verdict& verdict : validate(python(), schemaFile, {scene, assetFile, manifest}))
        EXPECT_TRUE(verdict.errors.empty()) << verdict.output;
}

// "$schema" is taken at the top of every content file, and must be a text.
TEST_F(SchemaTest, EveryContentFileMayNameItsSchema) {
    // The same text goes into files at different depths, and no schema is written where it points.
    // Lint accepts the key all the same.
    const std::string named = "\"$schema\": \"../seaside.schema.json\", ";
    write("game/assets/values.asset.json",
          "{ " + named + "\"format\": 1, \"assets\": [ { \"type\": \"Var_Float\", \"name\": \"F_A\" } ] }");
    write("game/templates/thing.json", "{ " + named + "\"format\": 1, \"object\": { \"name\": \"Thing\" } }");
    write("game/scenes/one.scene.json", "{ " + named +
                                            "\"format\": 1, \"objects\": [ { \"template\": \"templates/thing.json\" } ] }");
    // Linting the manifest reaches all four kinds of file: it names the scene and the assets
    // folder, and the scene uses the template.
    const fs::path manifest =
        write("game/build.json", "{ " + named + "\"format\": 1, \"scenes\": [\"scenes/one.scene.json\"], \"assets\": [\"assets/\"] }");
    Outcome clean = run("lint '" + manifest.string() + "'");
    EXPECT_EQ(clean.status, 0) << clean.err;

    // This scene is not listed in the manifest, so it is linted by its own path. The rest of it is
    // valid, which leaves the number given as "$schema" as the only thing to report.
    const fs::path wrong = write("game/scenes/two.scene.json", R"({ "$schema": 3, "format": 1, "objects": [] })");
    Outcome faulty = run("lint '" + wrong.string() + "'");
    EXPECT_EQ(faulty.status, 1);
    EXPECT_NE(faulty.err.find("two.scene.json:1: at /$schema: expected the schema's path or address as a text, found 3"),
              std::string::npos)
        << faulty.err;
}

} // namespace
