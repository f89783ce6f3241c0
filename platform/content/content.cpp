// The content loader: the build manifest, asset files, scenes and templates are checked in full
// into plans; only a build without faults creates its assets and sets the engine's build, whose
// scenes are then built from the plans each time they load.
//
// Sections: types by name; the manifest; asset files; objects, scenes and templates (large scenes
// in large_scenes.cpp); building; Content.
#include "platform/content/detail/loader.h"
#include "platform/core/text.h"
#include "platform/physics/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <set>

namespace seaside {

// The engine and the outcome of the latest load or check, on top of the stored templates and root.
// It is held by shared pointer because the scene sources given to the engine keep it too: they
// build from its templates long after loadBuild has returned.
struct Content::State : content::Store {
    explicit State(Engine& e) : engine(&e) {}
    Engine* engine;
    ContentCounts counts;
    std::vector<ContentIssue> warnings;
};

namespace content {
namespace {

constexpr std::string_view kSceneSuffix = ".scene.json";

// The path must end in kSceneSuffix, or the subtraction would wrap below zero; callers test that
// first. "levels/dock.scene.json" gives "dock", so two scenes in different folders can still share
// a name.
std::string sceneName(const std::string& path) {
    std::string file = fs::path(path).filename().string();
    return file.substr(0, file.size() - kSceneSuffix.size());
}

struct LayerPair {
    int a, b;
    bool collide;
};

// The manifest's "collisionMatrix": [{ "layers": [8, 9], "collide": false }, ...].
std::vector<LayerPair> collisionMatrix(Checker& checker, const Document& doc) {
    std::vector<LayerPair> pairs;
    const Value* matrix = doc.root().find("collisionMatrix");
    if (!matrix) return pairs;
    if (!matrix->isArray()) {
        checker.issue(doc, *matrix, "expected a list of { \"layers\": [a, b], \"collide\": true or false }, found " +
                                        describe(*matrix));
        return pairs;
    }
    for (const Value& entry : matrix->children()) {
        if (!entry.isObject()) {
            checker.issue(doc, entry, "expected { \"layers\": [a, b], \"collide\": true or false }, found " +
                                          describe(entry));
            continue;
        }
        // Unknown keys are reported, yet the entry is still read, so one pass can report several
        // faults of the same entry.
        checker.checkKeys(entry, {"layers", "collide"}, doc, "a collision matrix entry");
        const Value* layers = entry.find("layers");
        const Value* collide = entry.find("collide");
        bool valid = true;
        if (!layers || !layers->isArray() || layers->size() != 2) {
            // The issue points at the written value when there is one, otherwise at the entry that
            // lacks it.
            checker.issue(doc, layers ? *layers : entry, "expected \"layers\": a list of two layers 0..31");
            valid = false;
        } else {
            for (const Value& layer : layers->children())
                if (!layer.isInteger() || !layer.integer() || *layer.integer() < 0 || *layer.integer() > 31) {
                    checker.issue(doc, layer, "expected a layer 0..31, found " + describe(layer));
                    valid = false;
                }
        }
        if (!collide || !collide->isBoolean()) {
            checker.issue(doc, collide ? *collide : entry, "expected \"collide\": true or false");
            valid = false;
        }
        // Only an entry without faults is kept, since the dereferences below rely on both layers
        // being integers. { "layers": [8, 9], "collide": false } becomes the pair 8, 9, false.
        if (valid)
            pairs.push_back({static_cast<int>(*(*layers)[0].integer()), static_cast<int>(*(*layers)[1].integer()),
                             collide->boolean()});
    }
    return pairs;
}

// A scene file given beside the manifest: one scene more of the build unless the manifest lists it.
void addScene(Checker& checker, Manifest& manifest, const fs::path& scene) {
    std::error_code ec;
    // The path is made absolute and normal first, so that a spelling with ".." in it still
    // compares equal to a listed scene.
    const fs::path file = fs::absolute(scene, ec).lexically_normal();
    if (!fs::is_regular_file(file, ec)) {
        checker.issue(file.generic_string(), "no such file");
        return;
    }
    std::optional<std::string> path = checker.rootRelative(file);
    // A scene the manifest already lists is no fault; it is simply not added twice.
    if (!path || std::find(manifest.scenes.begin(), manifest.scenes.end(), *path) != manifest.scenes.end()) return;
    if (!path->ends_with(kSceneSuffix)) {
        checker.issue(*path, "a scene file's name ends in " + std::string(kSceneSuffix));
        return;
    }
    for (const std::string& listed : manifest.scenes)
        if (sceneName(listed) == sceneName(*path)) {
            checker.issue(*path, "scene name \"" + sceneName(*path) + "\" is already used by " + listed);
            return;
        }
    // Added at the end, so the build indices of the listed scenes stay as they are.
    manifest.scenes.push_back(std::move(*path));
}

} // namespace

// ---- Types by name -------------------------------------------------------------------------------

const TypeInfo* Checker::findType(const Value& name, bool asset, const Document& doc) {
    // Checks that the value is a usable text, then hands over to the overload that looks the name
    // up. The value itself goes along as the place where issues are reported.
    if (!name.isString() || name.text().empty()) {
        issue(doc, name, std::string("expected the name of a ") + (asset ? "data asset type" : "component type") +
                             ", found " + describe(name));
        return nullptr;
    }
    return findType(std::string(name.text()), asset, doc, name);
}

// Looks the name up in the registry and then checks that the type suits its place. Each way to
// fail records one issue and returns null, so callers need no message of their own. A component
// type must also have a factory, because building creates it without arguments.
const TypeInfo* Checker::findType(const std::string& text, bool asset, const Document& doc, const Value& at) {
    const char* sort = asset ? "data asset type" : "component type";
    const TypeInfo* type = Registry::global().find(text);
    if (!type) {
        std::vector<std::string> sameShort, candidates;
        for (const TypeInfo* t : Registry::global().all()) {
            if (t->shortName == text) {
                const std::string written = Registry::writtenName(*t);
                const bool global = t->qualifiedName == t->shortName;
                // Cuts the dot and the short name off the end to leave the namespace. For a
                // written name "Game.Boat" and the text "Boat" that is 9 - 4 - 1 = 4 characters,
                // "Game".
                sameShort.push_back("\"" + written + "\" for the one in " +
                                    (global ? std::string("the global namespace")
                                            : written.substr(0, written.size() - text.size() - 1)));
            }
            if (t->isAsset == asset) candidates.push_back(t->shortName);
        }
        // The lookup also fails for a short name that several types share. The message then lists
        // the full spellings to choose from, rather than calling the type unknown.
        if (sameShort.size() > 1) {
            std::string ways;
            for (size_t i = 0; i < sameShort.size(); ++i)
                ways += (i == 0 ? "" : i + 1 == sameShort.size() ? ", or " : ", ") + sameShort[i];
            issue(doc, at, "\"" + text + "\" names several types; write " + ways);
        } else {
            issue(doc, at, std::string("unknown ") + sort + " " + quotedText(text) + closest(text, candidates));
        }
        return nullptr;
    }
    if (type->isAsset != asset) {
        issue(doc, at, type->shortName + (asset ? " is a component type, not a data asset type"
                                                : " is a data asset type, not a component type"));
        return nullptr;
    }
    if (!asset && !type->createComponent) {
        issue(doc, at, type->shortName + " cannot be made from content (it has no default constructor)");
        return nullptr;
    }
    return type;
}

// Tells whether an object of the candidate type can stand where the target type is asked for. The
// prototype is made on the first question and kept in prototypes_ for later ones. A type with
// neither factory matches only itself.
bool Checker::isA(const TypeInfo& candidate, const TypeInfo& target) {
    if (&candidate == &target) return true;
    // An instance is needed to ask the C++ type; one default-made prototype per type serves.
    std::unique_ptr<Identified>& prototype = prototypes_[&candidate];
    if (!prototype) {
        if (candidate.createComponent) prototype = candidate.createComponent();
        else if (candidate.createAsset) prototype = candidate.createAsset();
        else return false;
    }
    return target.isInstance(prototype.get());
}

// Follows template instances down to the node that really holds the components. An instance stands
// for node 0 of its template, which may be an instance again, so the loop goes on until it meets a
// plain object. `in` is set only on success and names the plan whose component list the node
// indexes. `faulty` tells that a plan on the way had issues, so something missing there may be a
// result of those.
const NodePlan* Checker::resolvedNode(const Plan& plan, int node, bool& faulty, const Plan*& in) const {
    const Plan* p = &plan;
    const NodePlan* n = &plan.nodes[node];
    faulty = false;
    while (n->instance || n->unresolved) {
        if (n->unresolved || n->instance->nodes.empty()) {
            faulty = true;
            return nullptr;
        }
        p = n->instance;
        n = &p->nodes[0];
        faulty = faulty || p->faulty;
    }
    in = p;
    return n;
}

// Walks an id path into nested templates. With node 4 and inside 2, 1 it enters the template at
// node 4, then the one at its node 2, and ends at node 1 of that. Each step but the last must be
// an instance, or there is no plan to enter.
std::pair<const Plan*, int> Checker::endOf(const Plan& plan, const NodePath& path) const {
    const Plan* p = &plan;
    int node = path.node;
    for (int inner : path.inside) {
        p = p->nodes[node].instance;
        node = inner;
    }
    return {p, node};
}

// Returns the index of the first component that is of the type or derived from it. When none fits,
// the two negative answers differ: kNoComponent means the object surely has none, while
// kUnknownComponent means a fault already found may be hiding it. Callers can thus avoid a second
// issue for the same mistake.
int Checker::findComponent(const Plan& plan, const NodePath& path, const TypeInfo& type) {
    bool faulty = false;
    const Plan* in = nullptr;
    const auto [end, node] = endOf(plan, path);
    const NodePlan* n = resolvedNode(*end, node, faulty, in);
    if (!n) return kUnknownComponent;
    const std::span<const ComponentPlan> components = in->componentsOf(*n);
    for (size_t i = 0; i < components.size(); ++i) {
        const TypeInfo* candidate = components[i].type;
        // A component whose type was not recognised still takes its place in the list, so the
        // indices of the ones after it remain right.
        if (!candidate) faulty = true;
        else if (isA(*candidate, type)) return static_cast<int>(i);
    }
    return faulty ? kUnknownComponent : kNoComponent;
}

// ---- The manifest --------------------------------------------------------------------------------

Manifest Checker::manifest(const Document& doc) {
    Manifest result;
    // On a wrong format the keys are not looked at, and an empty manifest goes back.
    if (!checkFormat(doc)) return result;
    const Value& root = doc.root();
    // A scene or template given where a build belongs: one fault saying so, not one per key.
    if (!root.find("scenes") && (root.find("objects") || root.find("object"))) {
        issue(doc, root, std::string("this is a ") + (root.find("objects") ? "scene" : "template") +
                             " file, not a build manifest; play a scene file (named *.scene.json) with the build "
                             "around it, or give the build and --scene NAME");
        return result;
    }
    checkKeys(root, {"$schema", "format", "scenes", "assets", "collisionMatrix"}, doc, "the build manifest");

    const Value* scenes = root.find("scenes");
    if (!scenes) {
        issue(doc, root, "missing \"scenes\" (the scene files in build-index order)");
    } else if (!scenes->isArray() || scenes->size() == 0) {
        issue(doc, *scenes, "expected a list of at least one scene file, found " + describe(*scenes));
    } else {
        // Two tables, as there are two ways to clash: the same file listed twice, and different
        // files with one scene name, such as "a/dock.scene.json" and "b/dock.scene.json". The
        // first holds the value, so the message can point to the earlier entry.
        std::map<std::string, const Value*> byPath;
        std::map<std::string, std::string> byName;
        for (const Value& scene : scenes->children()) {
            std::optional<std::string> path = contentPath(scene, doc);
            if (!path) continue;
            // A file called just ".scene.json" ends in the suffix but would leave an empty scene
            // name.
            if (!path->ends_with(kSceneSuffix) || fs::path(*path).filename() == kSceneSuffix) {
                issue(doc, scene, *path + ": a scene file's name ends in " + std::string(kSceneSuffix));
                continue;
            }
            // emplace leaves an existing entry alone, so `it` leads to the first scene with this
            // path and the message can tell where it stands.
            if (auto [it, added] = byPath.emplace(*path, &scene); !added) {
                issue(doc, scene, *path + " is already in the build at " + it->second->pointer());
                continue;
            }
            if (auto [it, added] = byName.emplace(sceneName(*path), *path); !added) {
                issue(doc, scene, "scene name " + quotedText(it->first) + " is already used by " + it->second);
                continue;
            }
            result.scenes.push_back(std::move(*path));
        }
    }

    if (const Value* assets = root.find("assets")) {
        if (!assets->isArray()) {
            issue(doc, *assets, "expected a list of asset files and folders, found " + describe(*assets));
            return result;
        }
        std::vector<std::string> files;
        for (const Value& entry : assets->children()) {
            std::optional<std::string> path = contentPath(entry, doc, true);
            if (!path) continue;
            std::error_code ec;
            // The path "." stands for the content root itself. Folders are expanded into the files
            // in them, and anything else is taken as a file, whose absence shows when it is
            // opened.
            if (fs::is_directory(*path == "." ? root_ : root_ / *path, ec))
                listAssetFolder(*path, doc, entry, files);
            else
                files.push_back(std::move(*path));
        }
        // A file named twice (on its own and through its folder) is read once.
        std::set<std::string> seen;
        // The set keeps its own copy of the path, so the string can be moved on afterwards. Files
        // keep the order in which they first appear, which is also the order their assets are
        // declared in.
        for (std::string& file : files)
            if (seen.insert(file).second) result.assetFiles.push_back(std::move(file));
    }
    return result;
}

// ---- Asset files ---------------------------------------------------------------------------------

void Checker::declareAssets(const std::vector<std::string>& files) {
    // First every name, so that asset fields may name assets declared anywhere in the build.
    struct Pending {
        const Document* doc;
        const Value* value;
        // An index into declared_, not a pointer, because declared_ may move its elements while
        // later assets are added.
        size_t declaration;
    };
    std::vector<Pending> pending;
    for (const std::string& file : files) {
        const Document* doc = open(file);
        if (!doc || !checkFormat(*doc)) continue;
        checkKeys(doc->root(), {"$schema", "format", "assets"}, *doc, "an asset file");
        const Value* list = doc->root().find("assets");
        if (!list) {
            issue(*doc, doc->root(), "missing \"assets\"");
            continue;
        }
        if (!list->isArray()) {
            issue(*doc, *list, "expected a list of assets, found " + describe(*list));
            continue;
        }
        for (const Value& entry : list->children()) {
            if (!entry.isObject()) {
                issue(*doc, entry, "expected an asset { \"type\": ..., \"name\": ... }, found " + describe(entry));
                continue;
            }
            const Value* type = entry.find("type");
            const Value* name = entry.find("name");
            if (!type) issue(*doc, entry, "missing \"type\"");
            if (!name) issue(*doc, entry, "missing \"name\"");
            // Both missing keys are reported before the entry is given up.
            if (!type || !name) continue;
            const TypeInfo* info = findType(*type, true, *doc);
            if (!name->isString() || name->text().empty()) {
                issue(*doc, *name, "expected the asset's name, found " + describe(*name));
                continue;
            }
            const std::string assetName(name->text());
            // The name is entered even when the type was not recognised, so that a clash with an
            // earlier asset is still reported for such an entry.
            auto [it, added] = assetTable_.emplace(assetName, AssetEntry{info, doc->name + " at " + entry.pointer()});
            if (!added) {
                issue(*doc, *name, "an asset named " + quotedText(assetName) + " already exists (" + it->second.place + ")");
                continue;
            }
            if (!info) {
                // An asset without a known type cannot be created. Its name is taken out again,
                // and findType has already recorded the reason.
                assetTable_.erase(it);
                continue;
            }
            declared_.push_back({info, assetName, {}});
            pending.push_back({doc, &entry, declared_.size() - 1});
        }
    }
    for (const Pending& p : pending) {
        // Assets belong to no object tree, so the scope has no plan.
        Scope scope{*p.doc, nullptr, "asset file", {}, {}};
        AssetDeclaration& declaration = declared_[p.declaration];
        compileFields(*declaration.type, *p.value, scope, declaration.fields, {"type", "name"});
    }
}

// ---- Objects, scenes and templates ---------------------------------------------------------------

void Checker::compileFields(const TypeInfo& type, const Value& object, Scope& scope, std::vector<FieldPlan>& fields,
                            std::initializer_list<std::string_view> reserved) {
    for (const Value& value : object.children()) {
        const std::string_view key = value.key();
        // Keys the caller reads itself, such as "type" and "name" of an asset, are not fields.
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* field = type.field(key);
        if (field && field->runtimeOnly) {
            issue(scope.doc, value,
                  "field \"" + field->name + "\" of " + type.shortName + " is runtime state, not authored");
            continue;
        }
        if (!field) {
            std::vector<std::string> names;
            for (const FieldInfo& f : type.fields)
                if (!f.runtimeOnly) names.push_back(f.name);
            std::string hint = closest(key, names);
            // With no similar name to suggest, the message lists the fields that can be authored
            // instead; runtime fields are left out of both.
            if (hint.empty())
                hint = names.empty() ? " (" + type.shortName + " has no fields)" : " (its fields: " + joinNames(names) + ")";
            issue(scope.doc, value, "unknown field " + quotedText(key) + " of " + type.shortName + hint);
            continue;
        }
        // A field is added only if its value could be compiled into a setter. The plan therefore
        // holds just those fields that were written, and the others keep the defaults of the C++
        // type.
        if (std::optional<Setter> setter = this->value(*field->ops, *field, value, scope))
            fields.push_back({field, std::move(*setter)});
    }
    // Most fields may be left out, but one that names a content file has no useful default, so its
    // absence is an issue.
    for (const FieldInfo& field : type.fields)
        if (field.contentFile && !object.find(field.name))
            issue(scope.doc, object, "missing \"" + field.name + "\" (a file relative to the content root)");
}

void Checker::registerId(const Value& value, int node, Scope& scope) {
    const Value* written = value.find("id");
    if (!written) return;
    if (!written->isString() || written->text().empty()) {
        issue(scope.doc, *written, "expected a non-empty text, found " + describe(*written));
        return;
    }
    // When the scope carries a list of named nodes, ids of nodes not marked in it are passed over.
    if (scope.named && !(*scope.named)[static_cast<size_t>(node)]) return;
    const std::string_view id = written->text();
    if (id.starts_with('@')) {
        issue(scope.doc, *written, "\"" + std::string(id) + "\": an id cannot begin with '@', which marks an asset target");
        return;
    }
    if (auto known = scope.ids.find(id); known != scope.ids.end())
        issue(scope.doc, *written,
              "duplicate id " + quotedText(id) + " (also at " + nodePointer(scope, known->second.node) + ")");
    else
        scope.ids.emplace(scope.kept ? scope.kept->keep(id) : id, Scope::Id{node});
}

// Rebuilds where a node was written, for messages. The walk goes from the node up to its root and
// is then read backwards. A scene node may give "/objects/3/children/1", and the second child of a
// template's root gives "/object/children/1". The numbers are places in the JSON lists, not
// indices into the plan.
std::string Checker::nodePointer(const Scope& scope, int node) const {
    std::vector<int> chain;
    for (int at = node; at >= 0; at = scope.plan->nodes[at].parent) chain.push_back(at);
    // A template file's root object is its "object"; a scene's roots are its "objects".
    const bool templateFile = std::string_view(scope.what) == "template";
    std::string pointer = templateFile ? "/object" : "";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it == chain.rbegin() && templateFile) continue;
        pointer += it == chain.rbegin() ? "/objects/" : "/children/";
        pointer += std::to_string(scope.plan->nodes[*it].index);
    }
    return pointer;
}

void Checker::properties(const Value& value, Scope& scope, Properties& out) {
    auto vector3 = [&](const char* key, Properties::Given given, Vector3& target) {
        const Value* written = value.find(key);
        if (!written) return;
        float n[3] = {};
        // Exactly three numbers are needed; the loop stops at the first part that is not one.
        bool ok = written->isArray() && written->size() == 3;
        for (size_t i = 0; ok && i < 3; ++i) {
            const Value& part = (*written)[i];
            const double number = part.number();
            // The bounds keep the value finite as a float: 1e39 fits a double but is beyond
            // FLT_MAX, so it is an issue.
            ok = part.isNumber() && number >= -FLT_MAX && number <= FLT_MAX;
            n[i] = static_cast<float>(number);
        }
        if (!ok) issue(scope.doc, *written, "expected [x, y, z] (three numbers), found " + describeNumbers(*written));
        else {
            target = Vector3{n[0], n[1], n[2]};
            // The bit records that the vector was written, so that apply can tell a written zero
            // from a missing key.
            out.given |= given;
        }
    };
    Plan& plan = *scope.plan;
    auto keep = [&](std::string_view text) {
        if (!scope.keepProperties) return TextSpan{};
        // A span is an offset and a length into the plan's one text. With 10 characters there
        // already, "Buoy" becomes offset 10, length 4. Offsets stay right when the text grows and
        // moves, which pointers would not.
        TextSpan span{static_cast<uint32_t>(plan.texts.size()), static_cast<uint32_t>(text.size())};
        plan.texts += text;
        return span;
    };
    // Names and tags repeat across a scene; ids never do.
    auto shared = [&](std::string_view text) {
        if (!scope.keepProperties) return TextSpan{};
        if (auto it = scope.interned.find(text); it != scope.interned.end()) return it->second;
        const TextSpan span = keep(text);
        scope.interned.emplace(scope.kept ? scope.kept->keep(text) : text, span);
        return span;
    };
    // Checked by registerId.
    if (const Value* id = value.find("id"); id && id->isString()) out.id = keep(id->text());
    if (const Value* name = value.find("name")) {
        if (name->isString()) out.name = shared(name->text());
        else issue(scope.doc, *name, "expected a text, found " + describe(*name));
    }
    if (const Value* tag = value.find("tag")) {
        if (tag->isString() && !tag->text().empty()) out.tag = shared(tag->text());
        else issue(scope.doc, *tag, "expected a non-empty text, found " + describe(*tag));
    }
    if (const Value* written = value.find("layer")) {
        std::optional<int64_t> layer = written->integer();
        // After the range check the value fits in int8_t. A negative layer or active in Properties
        // means it was not given, as apply reads them.
        if (layer && *layer >= 0 && *layer <= 31) out.layer = static_cast<int8_t>(*layer);
        else issue(scope.doc, *written, "expected a layer 0..31, found " + describe(*written));
    }
    if (const Value* active = value.find("active")) {
        if (active->isBoolean()) out.active = active->boolean() ? 1 : 0;
        else issue(scope.doc, *active, "expected true or false, found " + describe(*active));
    }
    vector3("position", Properties::Position, out.position);
    vector3("rotation", Properties::Rotation, out.rotation);
    vector3("scale", Properties::Scale, out.scale);
}

// Adds a component to the plan but leaves its fields for compileComponents. An entry with a fault
// is added too, without a type, so that indices in the plan match places in the written list.
void Checker::component(const Value& value, int node, Scope& scope) {
    ComponentPlan plan;
    if (!value.isObject()) {
        issue(scope.doc, value, "expected a component { \"type\": ... }, found " + describe(value));
    } else if (const Value* type = value.find("type"); !type) {
        issue(scope.doc, value, "missing \"type\"");
    } else {
        plan.type = findType(*type, false, scope.doc);
        if (const Value* enabled = value.find("enabled")) {
            if (enabled->isBoolean()) plan.enabled = enabled->boolean();
            else issue(scope.doc, *enabled, "expected true or false, found " + describe(*enabled));
        }
    }
    // A node's components are read together, so they lie side by side.
    NodePlan& owner = scope.plan->nodes[node];
    // Only the first component sets the start of the range. This works because object() adds all
    // components of a node before it goes on to the children, whose components would otherwise
    // fall in between.
    if (owner.componentCount++ == 0) owner.firstComponent = static_cast<uint32_t>(scope.plan->components.size());
    if (plan.type) scope.components.push_back({node, scope.plan->components.size(), &value});
    scope.plan->components.push_back(plan);
}

// Adds one object and then its children, depth first. A parent thus gets a lower index than its
// children, and buildNodes relies on that to find the parent already made. Roots have parent -1
// and depth 1; the depth limit bounds the recursion on deeply nested files.
void Checker::object(const Value& value, int parent, int place, Scope& scope, int depth) {
    if (!value.isObject()) {
        issue(scope.doc, value, "expected an object, found " + describe(value));
        return;
    }
    if (depth > kMaxObjectDepth) {
        issue(scope.doc, value, fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
        return;
    }
    const int index = static_cast<int>(scope.plan->nodes.size());
    NodePlan& added = scope.plan->nodes.emplace_back();
    added.parent = parent;
    added.index = place;
    Properties unkept;
    // The reference must stay good until the properties are written below. That happens before the
    // children add entries of their own. When properties are not kept, they are still checked,
    // into a local that is thrown away.
    Properties& properties = scope.keepProperties ? scope.plan->properties.emplace_back() : unkept;
    scope.nodeLines.push_back(static_cast<uint32_t>(value.line()));
    registerId(value, index, scope);

    if (const Value* path = value.find("template")) {
        // An instance may override the root's properties but has no components or children of its
        // own, so those keys are reported as unknown here.
        checkKeys(value, {"template", "id", "name", "tag", "layer", "active", "position", "rotation", "scale"}, scope.doc,
                  "a template instance");
        std::optional<std::string> file = contentPath(*path, scope.doc);
        std::shared_ptr<const Plan> plan = file ? templatePlan(*file, scope.doc, *path) : nullptr;
        NodePlan& node = scope.plan->nodes[index];
        // Marked unresolved so that lookups through this node count as uncertain instead of as a
        // missing component.
        node.unresolved = !plan || plan->nodes.empty();
        // A plain pointer: the plan is owned by the template table, which must therefore outlive
        // each plan that refers into it. loadBuild moves the table into the new state for this
        // reason.
        node.instance = plan.get();
        this->properties(value, scope, properties);
        return;
    }

    checkKeys(value, {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
              scope.doc, "an object");
    this->properties(value, scope, properties);
    if (const Value* list = value.find("components")) {
        if (!list->isArray()) issue(scope.doc, *list, "expected a list of components, found " + describe(*list));
        else
            for (const Value& entry : list->children()) component(entry, index, scope);
    }
    if (const Value* list = value.find("children")) {
        if (!list->isArray()) issue(scope.doc, *list, "expected a list of objects, found " + describe(*list));
        else
            for (size_t i = 0; i < list->size(); ++i)
                object((*list)[i], index, static_cast<int>(i), scope, depth + 1);
    }
}

void Checker::reserveObjects(Scope& scope) {
    // No more objects than the file has JSON objects, so the plan and the ids never grow.
    scope.plan->nodes.reserve(scope.doc.objectCount);
    if (scope.keepProperties) scope.plan->properties.reserve(scope.doc.objectCount);
    scope.nodeLines.reserve(scope.doc.objectCount);
    scope.ids.reserve(scope.doc.objectCount);
}

void Checker::compileComponents(Scope& scope, size_t from, size_t to) {
    // After every object of the file is known, so fields may point at objects written later.
    to = std::min(to, scope.components.size());
    for (size_t i = from; i < to; ++i) {
        const Scope::PendingComponent& c = scope.components[i];
        // One component's fields at a time, so they lie side by side.
        const size_t first = scope.plan->fields.size();
        ComponentPlan& plan = scope.plan->components[c.component];
        compileFields(*plan.type, *c.value, scope, scope.plan->fields, {"type", "enabled"});
        // The range is what compileFields has just appended. If the list grew from 12 to 15
        // fields, the component starts at 12 and has 3.
        plan.firstField = static_cast<uint32_t>(first);
        plan.fieldCount = static_cast<uint32_t>(scope.plan->fields.size() - first);
        requiredWarnings(*plan.type, *c.value, scope);
    }
}

// Compiles a scene in two passes, first the objects with their ids and then the component fields,
// which may refer to those ids. A plan is returned even when it has faults.
std::shared_ptr<Plan> Checker::scenePlan(const Document& doc) {
    auto plan = std::make_shared<Plan>();
    if (!checkFormat(doc)) {
        plan->faulty = true;
        return plan;
    }
    const size_t before = issues_.size();
    checkKeys(doc.root(), {"$schema", "format", "objects"}, doc, "a scene file");
    const Value* objects = doc.root().find("objects");
    Scope scope{doc, plan.get(), "scene", {}, {}};
    reserveObjects(scope);
    if (!objects) {
        issue(doc, doc.root(), "missing \"objects\"");
    } else if (!objects->isArray()) {
        issue(doc, *objects, "expected a list of objects, found " + describe(*objects));
    } else {
        for (size_t i = 0; i < objects->size(); ++i) object((*objects)[i], -1, static_cast<int>(i), scope, 1);
    }
    compileComponents(scope);
    // Issues are counted before and after, so faults in a template first read for this scene mark
    // the scene as faulty too.
    plan->faulty = issues_.size() > before;
    if (!plan->faulty) interfaceWarnings(scope);
    countPlan(*plan);
    return plan;
}

void Checker::countPlan(const Plan& plan) {
    // A template is counted when it is first compiled, not once for each instance of it.
    objectsChecked_ += plan.nodes.size();
    componentsChecked_ += plan.components.size();
}

ContentCounts Checker::counts() const {
    return ContentCounts{filesChecked_, declared_.size(), objectsChecked_, componentsChecked_};
}

// Returns the compiled template, reading the file on the first request only. The plan may be
// faulty, and is null if the file could not be opened or includes itself.
std::shared_ptr<const Plan> Checker::templatePlan(const std::string& path, const Document& from, const Value& at) {
    // The stack holds the templates now being compiled. With a, b, c on it, a request for b gives
    // the chain "b -> c -> b".
    if (auto cycle = std::find(templateStack_.begin(), templateStack_.end(), path); cycle != templateStack_.end()) {
        std::string chain;
        for (auto it = cycle; it != templateStack_.end(); ++it) chain += *it + " -> ";
        issue(from, at, "template includes itself: " + chain + path);
        return nullptr;
    }
    if (auto known = templates_.find(path); known != templates_.end()) return known->second;

    std::shared_ptr<Plan> plan;
    if (const Document* doc = open(path)) {
        plan = std::make_shared<Plan>();
        const size_t before = issues_.size();
        if (checkFormat(*doc)) {
            checkKeys(doc->root(), {"$schema", "format", "object"}, *doc, "a template file");
            const Value* object = doc->root().find("object");
            if (!object) {
                issue(*doc, doc->root(), "missing \"object\"");
            } else {
                // The path stays on the stack while the fields are compiled as well, because
                // fields may name templates and fieldTemplate looks there to recognise them.
                templateStack_.push_back(path);
                Scope scope{*doc, plan.get(), "template", {}, {}};
                reserveObjects(scope);
                // An unnamed template object is named after its file.
                plan->rootName = fs::path(path).stem().string();
                this->object(*object, -1, 0, scope, 1);
                compileComponents(scope);
                templateStack_.pop_back();
                // The ids are moved out last, once the fields that look them up are compiled. They
                // are kept by plan so that paths from outside can reach into the template.
                templateScopes_[plan.get()] = {path, std::move(scope.ids)};
            }
        }
        plan->faulty = issues_.size() > before || plan->nodes.empty();
        countPlan(*plan);
    }
    // A null plan is stored too, so a file that cannot be opened is not tried again for every
    // instance.
    templates_[path] = plan;
    return plan;
}

bool Checker::fieldTemplate(const std::string& path, const Document& from, const Value& at) {
    // A template may point at its own template object; that is no inclusion.
    if (std::find(templateStack_.begin(), templateStack_.end(), path) != templateStack_.end()) return true;
    return templatePlan(path, from, at) != nullptr;
}

// ---- Building ------------------------------------------------------------------------------------

namespace {

// `named`: the object was made with its name already.
void apply(const Plan& plan, const Properties& p, SceneObject& object, bool named) {
    // Only what was written is applied. For an instance, the template's own values are already in
    // place, so a missing key leaves those standing.
    if (p.id.given()) object.setId(std::string(plan.text(p.id)));
    if (p.name.given() && !named) object.setName(std::string(plan.text(p.name)));
    if (p.tag.given()) object.setTag(plan.text(p.tag));
    if (p.layer >= 0) object.setLayer(p.layer);
    if (p.active >= 0) object.setActive(p.active != 0);
    Transform& t = object.transform();
    if (p.given & Properties::Position) t.setLocalPosition(p.position);
    if (p.given & Properties::Rotation) t.setLocalEulerAngles(p.rotation);
    if (p.given & Properties::Scale) t.setLocalScale(p.scale);
}

} // namespace

// Sets the fields that were held back while the tree was being built. It must run after the last
// object is made, because the targets are read from the frames by then filled.
void Pending::run(Builder& builder) const {
    for (const Field& f : fields) f.plan->set(f.plan->field->address(f.component), builder, *f.frame);
}

// The counterpart of endOf for built objects: it takes the same steps, but through the frames of
// the instances instead of their plans.
SceneObject* Frame::object(const NodePath& path) const {
    const Frame* frame = this;
    int node = path.node;
    for (int inner : path.inside) {
        frame = frame->instances[node];
        node = inner;
    }
    return frame->objects[node];
}

SceneObject* Builder::build(const Plan& plan, Transform* parent, Pending& pending) {
    // Frames are held by unique_ptr, so this pointer stays good while nested instances add more
    // frames to the list. The pending fields point at frames too, so the frames must live until
    // those have been set.
    Frame* frame = pending.frames.emplace_back(std::make_unique<Frame>()).get();
    frame->objects.resize(plan.nodes.size(), nullptr);
    buildNodes(plan, *frame, 0, plan.nodes.size(), parent, pending);
    // Returns the first object, which is the root of a template. An empty plan gives null.
    return frame->objects.empty() ? nullptr : frame->objects[0];
}

void Builder::buildNodes(const Plan& plan, Frame& frame, size_t from, size_t to, Transform* parent,
                         Pending& pending) {
    // Builds only the nodes from `from` up to `to`, so a plan can be built in several steps with
    // one frame. Earlier nodes must be done by then, since a node finds its parent through
    // frame.objects.
    for (size_t i = from; i < to; ++i) {
        const NodePlan& node = plan.nodes[i];
        Transform* under = node.parent < 0 ? parent : &frame.objects[node.parent]->transform();
        SceneObject* object = nullptr;
        if (node.instance) {
            // The instance's frame is noted, so id paths can reach the objects inside it.
            if (frame.instances.empty()) frame.instances.resize(frame.objects.size(), nullptr);
            // build() adds its own frame before those of deeper instances. With 2 frames in the
            // list, the instance's frame is number 2, whatever nested templates append after it.
            const size_t made = pending.frames.size();
            object = build(*node.instance, under, pending);
            frame.instances[i] = pending.frames[made].get();
        } else {
            // With a scene the object is made dormant in it; without one, it is made as a template
            // object.
            object = scene_ ? &engine_.createDormant(plan.nameOf(i), scene_) : &engine_.createTemplate(plan.nameOf(i));
            if (under) object->transform().setParent(under, false);
            for (const ComponentPlan& c : plan.componentsOf(node)) {
                Component& component = object->addComponent(*c.type);
                if (!c.enabled) component.setEnabled(false);
                for (const FieldPlan& f : plan.fieldsOf(c)) {
                    // A field that points into the tree may name an object with a higher index,
                    // which does not exist yet, so it waits for Pending::run. Others are set at
                    // once.
                    if (pointsIntoTree(*f.field->ops)) pending.fields.push_back({&f, &component, &frame});
                    else f.set(f.field->address(&component), *this, frame);
                }
            }
        }
        // Runs after the nested build, so an instance's values win over its template's: layer 8 on
        // the instance replaces layer 3 on the template's root. An instance still needs its name
        // set, since its object was created under the template's name.
        apply(plan, plan.propertiesOf(i), *object, !node.instance);
        frame.objects[i] = object;
    }
}

// Returns the one shared object for a template path, building it on first use. It gives null for a
// path that has no plan.
SceneObject* Builder::templateObject(const std::string& path) {
    if (SceneObject* made = store_.templateObjects[path].get()) return made;
    auto plan = store_.templates.find(path);
    if (plan == store_.templates.end() || !plan->second) return nullptr;
    // A separate builder without a scene, so the nodes become template objects even when the
    // request comes from a scene being built.
    Builder templates(engine_, store_, nullptr);
    Pending pending;
    SceneObject* root = templates.build(*plan->second, nullptr, pending);
    // Known before its fields are set, so a template may point at its own template object.
    store_.templateObjects[path] = root;
    // The path replaces an id written in the file, as the build above has applied that one
    // already.
    if (root) root->setId(path);
    pending.run(*this);
    return root;
}

// A node of the tree comes first, then a template's shared object; a target with neither means
// null.
SceneObject* Builder::resolve(const ObjectTarget& target, const Frame& frame) {
    if (target.node.node >= 0) return frame.object(target.node);
    if (!target.templatePath.empty()) return templateObject(target.templatePath);
    return nullptr;
}

// Turns a planned call into one bound to live objects. The target is either an asset, found by its
// name, or an object in the frame, with the component at the planned index if there is one. The
// object's components must be in place by then, which is why the index can be used directly.
ResponseCall Builder::call(const CallPlan& plan, const Frame& frame) {
    ResponseCall call;
    call.method = plan.method;
    if (!plan.asset.empty()) {
        call.target = Ref<Identified>(engine_.assets().find(plan.asset));
    } else {
        SceneObject* object = frame.object(plan.node);
        call.object = object;
        if (plan.component >= 0) call.target = Ref<Identified>(object->components()[plan.component].get());
    }
    // An object argument has to be looked up in the frame; other kinds of argument are copied as
    // they are.
    if (const auto* target = std::get_if<ObjectTarget>(&plan.argument)) {
        call.argument = Ref<SceneObject>(resolve(*target, frame));
    } else {
        std::visit(
            [&](const auto& value) {
                // std::visit compiles this body for each alternative, so the test leaves out the
                // assignment for ObjectTarget, which was dealt with above.
                if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, ObjectTarget>) call.argument = value;
            },
            plan.argument);
    }
    return call;
}

} // namespace content

// ---- Content -------------------------------------------------------------------------------------

Content::Content(Engine& engine) : state_(std::make_shared<State>(engine)) {}

Content::~Content() = default;

const std::vector<ContentIssue>& Content::issues() const { return state_->issues; }

const ContentCounts& Content::counts() const { return state_->counts; }

const std::vector<ContentIssue>& Content::warnings() const { return state_->warnings; }

const std::filesystem::path& Content::root() const { return state_->root; }

// Climbs from the file's folder towards the file system root and returns the first build.json it
// meets. For /a/b/dock.scene.json it looks in /a/b, /a and then /.
std::filesystem::path buildAround(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::path dir = fs::absolute(file, ec).lexically_normal().parent_path();; dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "build.json", ec)) return dir / "build.json";
        // The root folder is its own parent, which ends the climb with an empty path.
        if (dir == dir.parent_path()) return {};
    }
}

// Checks the whole build first and changes the engine only if no issue was found. After a failure
// the engine and a build loaded earlier stay as they were, while the issues, warnings and counts
// describe the failed attempt.
bool Content::loadBuild(const std::filesystem::path& manifest, const std::filesystem::path& extraScene) {
    namespace fs = std::filesystem;
    using namespace content;
    Engine& engine = *state_->engine;
    // A folder stands for the build.json in it.
    std::error_code ec;
    fs::path file = fs::absolute(manifest, ec).lexically_normal();
    if (fs::is_directory(file, ec)) file /= "build.json";
    const fs::path root = file.parent_path();

    Checker checker(engine, root);
    std::vector<SceneFile> scenes;
    std::vector<LayerPair> matrix;
    if (!fs::is_regular_file(file, ec)) {
        checker.issue(file.filename().string(), "no build manifest at " + file.generic_string());
    } else if (const Document* doc = checker.open(file.filename().string())) {
        Manifest m = checker.manifest(*doc);
        // The extra scene joins the manifest before the scenes are compiled, so it is checked like
        // the rest.
        if (!extraScene.empty()) addScene(checker, m, extraScene);
        matrix = collisionMatrix(checker, *doc);
        // Assets are declared before the scenes are compiled, because scene fields may name them.
        checker.declareAssets(m.assetFiles);
        // Each scene's text and values go once its plan is made.
        for (const std::string& path : m.scenes) {
            std::shared_ptr<Plan> plan = checker.scene(path);
            // A large scene's plan holds no field values; its loads read the file again.
            if (plan) scenes.push_back({path, plan->elements ? nullptr : plan, plan->elements});
        }
    }

    state_->counts = checker.counts();
    state_->warnings = std::move(checker.warnings());
    if (!checker.issues().empty()) {
        // With a build loaded, the root stays that build's, as checkScene goes on using it.
        if (!state_->buildLoaded) state_->root = root;
        state_->issues = std::move(checker.issues());
        return false;
    }

    // Everything checked: make the assets, then give the engine the scenes.
    auto state = std::make_shared<State>(engine);
    state->root = root;
    state->buildLoaded = true;
    state->counts = checker.counts();
    state->warnings = std::move(state_->warnings);
    state->templates = std::move(checker.templates());
    std::vector<std::pair<DataAsset*, const AssetDeclaration*>> made;
    // All assets are created first and get their fields in a second loop, so that a field can
    // point at an asset declared later.
    for (const AssetDeclaration& declaration : checker.declaredAssets())
        made.emplace_back(engine.assets().create(*declaration.type, declaration.name), &declaration);
    Builder builder(engine, *state, nullptr);
    const Frame noObjects;
    for (auto& [asset, declaration] : made)
        for (const FieldPlan& f : declaration->fields) f.set(f.field->address(asset), builder, noObjects);

    std::vector<SceneSource> sources;
    for (SceneFile& scene : scenes) {
        // The source holds a shared pointer to the new state, which keeps the template plans alive
        // for as long as the engine may load the scene.
        std::shared_ptr<Store> store = state;
        // The path is copied before the scene is moved from in the next step.
        const std::string path = scene.path;
        auto file = std::make_shared<SceneFile>(std::move(scene));
        sources.push_back({sceneName(path), path,
                           [store, file](Engine& e, Scene& into) { return populate(e, *store, *file, into); }});
    }
    scenes.clear();
    engine.setBuild(std::move(sources));
    // Only the pairs written in the manifest are set; the physics world keeps its setting for the
    // others.
    for (const LayerPair& pair : matrix)
        engine.physics().setLayersCollide(pair.a, pair.b, pair.collide);
    state_ = std::move(state);
    return true;
}

// Checks one scene without creating assets or giving the engine anything. Issues in the manifest
// or asset files read along the way count against the result too.
bool Content::checkScene(const std::filesystem::path& scene) {
    namespace fs = std::filesystem;
    using namespace content;
    Engine& engine = *state_->engine;
    std::error_code ec;
    const fs::path file = fs::absolute(scene, ec).lexically_normal();

    // The loaded build's root and assets; without one, the nearest folder above holding a
    // build.json lends its root and asset files; else the scene's own folder, with no assets.
    fs::path root = state_->root;
    bool manifestFound = false;
    // A loaded build lends its root alone here; the surrounding folders are searched only when
    // there is none.
    if (!state_->buildLoaded) {
        const fs::path around = buildAround(file);
        manifestFound = !around.empty();
        root = manifestFound ? around.parent_path() : file.parent_path();
    }

    Checker checker(engine, root);
    if (manifestFound) {
        if (const Document* doc = checker.open("build.json")) checker.declareAssets(checker.manifest(*doc).assetFiles);
    }
    if (!fs::is_regular_file(file, ec)) {
        checker.issue(file.generic_string(), "no such file");
    } else if (std::optional<std::string> name = checker.rootRelative(file)) {
        checker.scene(*name);
    }

    // Only the report and, without a build, the root are replaced. The templates of a loaded build
    // are left alone, so its scenes can still be loaded.
    if (!state_->buildLoaded) state_->root = root;
    state_->counts = checker.counts();
    state_->warnings = std::move(checker.warnings());
    state_->issues = std::move(checker.issues());
    return state_->issues.empty();
}

} // namespace seaside
