// Large scenes, read one root object at a time so that their whole tree is never in memory: the
// parser has checked the text and noted where each element of "objects" lies; the checker reads
// each element for its objects and ids, then again, once every id is known, for its fields. Their
// plans are not kept beside their objects: a later load reads the file again.
#include "platform/content/detail/loader.h"
#include "platform/core/log.h"

namespace seaside::content {

void Checker::deferredObjects(const Document& scene, Document& part, Scope& scope) {
    // Escaped strings of every element stay (ids are views of them); unescaped text is never
    // longer than its source, so they never move.
    part.strings.reserve(2 * scene.text.size());
    // Where each waiting component's value lies in its element's blocks, which read alike twice.
    struct Place {
        uint32_t block, offset;
    };
    std::vector<Place> places;
    std::vector<std::pair<size_t, size_t>> pending(scene.deferred.size());  // components, by element
    auto unreadable = [&](size_t element) {
        issue(scene.name, "the element /objects/" + std::to_string(element) + " cannot be read again");
    };
    for (size_t element = 0; element < scene.deferred.size(); ++element) {
        if (!parseElement(scene, element, part)) {
            unreadable(element);
            continue;
        }
        const size_t from = scope.components.size();
        object(part.root(), -1, static_cast<int>(element), scope, 1);
        pending[element] = {from, scope.components.size()};
        places.resize(scope.components.size());
        for (size_t i = from; i < scope.components.size(); ++i) {
            const Value* value = scope.components[i].value;
            for (uint32_t b = 0; b < part.blocks.size(); ++b) {
                const std::vector<Value>& block = part.blocks[b];
                if (value >= block.data() && value < block.data() + block.size()) {
                    places[i] = {b, static_cast<uint32_t>(value - block.data())};
                    break;
                }
            }
            scope.components[i].value = nullptr;
        }
    }
    // Every id is known now: the fields, element by element.
    for (size_t element = 0; element < scene.deferred.size(); ++element) {
        const auto [from, to] = pending[element];
        if (from == to) continue;
        if (!parseElement(scene, element, part)) {
            unreadable(element);
            continue;
        }
        for (size_t i = from; i < to; ++i)
            scope.components[i].value = &part.blocks[places[i].block][places[i].offset];
        compileComponents(scope, from, to);
    }
    part.blocks.clear();
}

bool populate(Engine& engine, Store& store, SceneFile& file, Scene& scene) {
    std::shared_ptr<const Plan> plan = file.large ? std::move(file.plan) : file.plan;
    // Its templates' plans live as long as the checker.
    std::optional<Checker> reading;
    if (!plan) {
        reading.emplace(engine, store.root);
        const Document* doc = reading->open(file.path);
        std::shared_ptr<const Plan> checked = doc ? reading->scenePlan(*doc) : nullptr;
        reading->close(file.path);
        if (!checked || !reading->issues().empty()) {
            for (const ContentIssue& issue : reading->issues()) Log::error(issue.text());
            return false;
        }
        plan = std::move(checked);
    }
    Builder builder(engine, store, &scene);
    Pending pending;
    builder.build(*plan, nullptr, pending);
    pending.run(builder);
    return true;
}

} // namespace seaside::content
