// A field set from JSON text through the loader's own checker and setters (field_reader.h).
#include "platform/content/field_reader.h"

#include "platform/content/detail/loader.h"

namespace seaside {

bool setFieldJson(Engine& engine, const std::filesystem::path& root, const FieldInfo& field, Identified& owner,
                  std::string_view json, std::string& error) {
    using namespace content;
    if (field.runtimeOnly) {
        error = field.name + " is runtime state, not set by content";
        return false;
    }
    std::vector<ContentIssue> issues;
    std::unique_ptr<Document> doc = parseDocument("value", std::string(json), issues);
    if (!doc) {
        error = issues.empty() ? "not JSON" : issues.front().message;
        return false;
    }
    Checker checker(engine, root);
    // An asset file's scope: no objects to point at, so object targets are refused by the checker.
    Scope scope{*doc, nullptr, "asset file", {}, {}};
    std::optional<Setter> setter = checker.value(*field.ops, field, doc->root(), scope);
    if (!setter || !checker.issues().empty()) {
        const ContentIssue& first = checker.issues().front();
        error = (first.pointer.empty() ? "" : "at " + first.pointer + ": ") + first.message;
        return false;
    }
    // A template named by an object field is built from the plan the checker read.
    Store store;
    store.root = root;
    store.templates = std::move(checker.templates());
    Builder builder(engine, store, nullptr);
    (*setter)(field.address(&owner), builder, Frame{});
    return true;
}

} // namespace seaside
