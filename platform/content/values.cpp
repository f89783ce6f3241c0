// Field values of content files, typed by the registry: each value is checked by its kind's row
// (kinds.cpp) and turned into a setter that stores it when the object is built. The names values
// give (assets, objects) and response-list calls are resolved here.
#include "platform/content/detail/kinds.h"

#include "platform/core/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace seaside::content {
namespace {

// Resolves what content values refer to: assets by name, objects by id or by a path through
// template instances, and the calls of response lists. objectId finds the file's own object and
// hands the rest of a slashed path to idPath; when a lookup fails, idHint searches the instances
// for what to suggest. call joins a target, an entry point and the result of argument into one
// CallPlan. Faults are added as issues at the value's place, and the caller gets an empty optional
// or false. The lookups read the checker's asset table and template scopes and the Scope's plan
// and ids, so these must be filled first.
std::string splitCall(const std::string& call, std::string& entry) {
    // The last dot splits, so "Door.Open" gives the type "Door" and the entry "Open", and
    // "a.Door.Open" the type "a.Door". Without a dot the type is empty, which call takes as "no
    // type written".
    const size_t dot = call.rfind('.');
    if (dot == std::string::npos) {
        entry = call;
        return "";
    }
    entry = call.substr(dot + 1);
    return call.substr(0, dot);
}

// Picks the most useful ending for a "no entry point" message: a near miss if closest finds one,
// else the whole list, else a note that the type has none.
std::string entryHint(const TypeInfo& type, const std::string& wrong) {
    std::vector<std::string> names;
    for (const MethodInfo& m : type.entryPoints) names.push_back(m.name);
    if (names.empty()) return " (" + type.shortName + " has no entry points)";
    std::string hint = closest(wrong, names);
    return hint.empty() ? " (its entry points: " + joinNames(names) + ")" : hint;
}

} // namespace

bool Checker::inRange(const FieldInfo& field, double number, const Value& value, Scope& scope) {
    // Both ends belong to the range: with 0..1, the values 0 and 1 pass and 1.5 is reported. A
    // field without a range takes any number.
    if (!field.hasRange || (number >= field.rangeMin && number <= field.rangeMax)) return true;
    issue(scope.doc, value,
          fmt::format("expected a value in {}..{}, found {}", field.rangeMin, field.rangeMax, describe(value)));
    return false;
}

// Tells whether a value of this kind can hold something that lies in an object tree. Lists and
// references are judged by what they wrap, to any depth, so a list of lists of components answers
// true; a wrapper without inner ops answers false.
bool pointsIntoTree(const ValueOps& ops) {
    switch (ops.kind) {
    case ValueKind::Object:
    case ValueKind::Component:
    case ValueKind::ResponseList: return true;
    case ValueKind::Reference: return ops.constantOps && pointsIntoTree(*ops.constantOps);
    case ValueKind::List: return ops.elementOps && pointsIntoTree(*ops.elementOps);
    default: return false;
    }
}

std::optional<Setter> Checker::value(const ValueOps& ops, const FieldInfo& field, const Value& value, Scope& scope) {
    // The kind's row does the reading and is handed this checker, so a new kind needs a row there
    // and no branch here.
    return kindFormat(ops.kind).read(*this, ops, field, value, scope);
}

// ---- Names of assets and objects ----------------------------------------------------------------

bool Checker::assetName(const Value& value, const TypeInfo& target, Scope& scope, std::string& name) {
    // Cleared before any check, so a null value succeeds with an empty name, meaning no asset, and
    // a failure leaves no earlier name behind.
    name.clear();
    if (value.isNull()) return true;
    if (!value.isString() || value.text().empty()) {
        issue(scope.doc, value, "expected the name of a " + target.shortName + " asset, found " + describe(value));
        return false;
    }
    const std::string wanted(value.text());
    auto it = assetTable_.find(wanted);
    // Reached only when the text as written is no asset, so an asset whose own name starts with
    // '@' is still found. The '@' belongs to call targets, where it tells assets from object ids.
    if (it == assetTable_.end() && wanted.starts_with('@') && assetTable_.count(wanted.substr(1))) {
        issue(scope.doc, value,
              "no asset named \"" + wanted + "\"; an asset field takes the name alone: \"" + wanted.substr(1) + "\"");
        return false;
    }
    if (it == assetTable_.end()) {
        // Only assets of a fitting type are offered, so the hint does not lead straight into the
        // type fault below.
        std::vector<std::string> names;
        for (const auto& [candidate, entry] : assetTable_)
            if (isA(*entry.type, target)) names.push_back(candidate);
        issue(scope.doc, value, "no asset named " + quotedText(wanted) + closest(wanted, names));
        return false;
    }
    if (!isA(*it->second.type, target)) {
        issue(scope.doc, value,
              "asset " + quotedText(wanted) + " is a " + it->second.type->shortName + ", expected a " + target.shortName);
        return false;
    }
    name = wanted;
    return true;
}

// Expects a text value; both callers check that first. An empty result means the id could not be
// resolved.
std::optional<NodePath> Checker::objectId(const Value& value, Scope& scope) {
    const std::string_view id = value.text();
    // A scope without a plan belongs to an asset file. Past this check the plan can be
    // dereferenced, here and in idPath and idHint.
    if (!scope.plan) {
        issue(scope.doc, value,
              quotedText(id) + ": an asset file has no objects to point at (a template object is written { \"template\": path })");
        return std::nullopt;
    }
    // Notes which of the file's own nodes are named. reach is one past the highest index so far:
    // naming node 4 and then node 1 leaves it at 5. For a path into an instance, the instance's
    // node is what counts, not the node inside it.
    auto reached = [&](int node) {
        scope.reach = std::max(scope.reach, static_cast<size_t>(node) + 1);
        if (scope.naming) (*scope.naming)[static_cast<size_t>(node)] = true;
    };
    // An id of the file wins over a path that reads the same.
    if (auto it = scope.ids.find(id); it != scope.ids.end()) {
        reached(it->second.node);
        return NodePath{it->second.node, {}};
    }
    // Only the part before the first slash is an id of this file: "door/handle/knob" looks up
    // "door" and leaves "handle" and "knob" to idPath.
    if (const size_t slash = id.find('/'); slash != std::string_view::npos) {
        if (auto it = scope.ids.find(id.substr(0, slash)); it != scope.ids.end()) {
            reached(it->second.node);
            return idPath(value, id, NodePath{it->second.node, {}}, scope);
        }
        issue(scope.doc, value,
              "no object with id " + quotedText(id.substr(0, slash)) + " in this " + scope.what + " (the start of " +
                  quotedText(id) + ")" + idHint(id.substr(0, slash), scope));
        return std::nullopt;
    }
    issue(scope.doc, value, "no object with id " + quotedText(id) + " in this " + scope.what + idHint(id, scope));
    return std::nullopt;
}

// Follows the steps after the first slash, one template instance per step, adding node indices to
// path.inside. path must come in pointing at the object named by the first part.
std::optional<NodePath> Checker::idPath(const Value& value, std::string_view id, NodePath path, Scope& scope) {
    size_t start = id.find('/');
    // The part of the id resolved so far, kept for messages, so that a fault names the instance
    // where the path broke off.
    std::string_view reached = id.substr(0, start);
    while (start != std::string_view::npos) {
        const size_t next = id.find('/', start + 1);
        // For "a/bc/d" the first round has start 1 and next 4, so the step is the 2 characters
        // "bc". In the last round next is npos and the step runs to the end.
        const std::string_view step = id.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
        // Looked up afresh each round, because the path has grown by the previous step and now
        // ends in another plan.
        auto [plan, node] = endOf(*scope.plan, path);
        const NodePlan* at = &plan->nodes[node];
        if (at->unresolved) return std::nullopt;  // its template's fault is reported
        if (!at->instance) {
            issue(scope.doc, value,
                  "\"" + std::string(reached) + "\" is no template instance, so \"" + std::string(id) + "\" names nothing");
            return std::nullopt;
        }
        // The ids of the instance's template, then, for a variant, those of the template it varies.
        const TemplateScope* inside = nullptr;
        // A template whose node 0 is itself an instance is a variant. If the variant lacks the id,
        // index 0 is added to the path and the search moves to the template it varies. An id found
        // as node 7 two templates down therefore adds 0, 0, 7.
        for (const Plan* p = at->instance;; p = p->nodes[0].instance) {
            auto known = templateScopes_.find(p);
            if (known == templateScopes_.end()) return std::nullopt;
            // Stays at the instance's own template while p moves down, so the message names the
            // file the instance was made from and suggests that file's ids.
            if (!inside) inside = &known->second;
            if (auto it = known->second.ids.find(step); it != known->second.ids.end()) {
                path.inside.push_back(it->second.node);
                break;
            }
            // The loop's step reads nodes[0].instance unchecked and the body uses p unchecked, so
            // the search must end here when there is no further template.
            if (p->nodes.empty() || !p->nodes[0].instance) {
                std::vector<std::string> ids;
                for (const auto& [candidate, where] : inside->ids) ids.emplace_back(candidate);
                std::sort(ids.begin(), ids.end());
                issue(scope.doc, value,
                      "no object with id \"" + std::string(step) + "\" inside \"" + std::string(reached) + "\" (" +
                          inside->path + ")" + closest(step, ids));
                return std::nullopt;
            }
            path.inside.push_back(0);
        }
        // After the last step next is npos: reached becomes the whole id and the loop ends.
        reached = id.substr(0, next);
        start = next;
    }
    return path;
}

// Words the hint for an id that was not found, trying the most helpful answer first: the full path
// of an object with that id inside an instance, then the instance that lacks an id, then a near
// miss. Needs scope.plan to be set.
std::string Checker::idHint(std::string_view id, const Scope& scope) {
    // Every object inside the scope's instances, as the path that reaches it; every instance on the
    // way needs an id of its own.
    struct Inside {
        std::string path;
        std::string_view id;
        // True when each instance on the way has an id, so that the path can really be written in
        // a file.
        bool reachable;
        int unnamed;  // the file's own instance without an id it lies in, or -1
    };
    std::vector<Inside> found;
    using Ids = std::unordered_map<std::string_view, Scope::Id>;
    std::function<void(const Plan&, const Ids&, const std::string&, bool, int, int)> walk =
        [&](const Plan& plan, const Ids& ids, const std::string& prefix, bool reachable, int unnamed, int depth) {
            // Each nested instance adds one to the depth, so the limit bounds the recursion
            // however deep the templates nest.
            if (depth > kMaxObjectDepth) return;
            // The scope maps ids to nodes; the walk goes by node and needs the reverse.
            std::unordered_map<int, std::string_view> idOf;
            for (const auto& [name, where] : ids) idOf.emplace(where.node, name);
            for (size_t node = 0; node < plan.nodes.size(); ++node) {
                if (!plan.nodes[node].instance) continue;
                auto named = idOf.find(static_cast<int>(node));
                const bool on = reachable && named != idOf.end();
                int gap = unnamed;
                // Set once, and only for a node of the file itself: that is the outermost place
                // where an id is missing, and nodePointer can point only into this file.
                if (gap < 0 && named == idOf.end() && &plan == scope.plan) gap = static_cast<int>(node);
                // A "?" stands for a missing id. Such paths are marked unreachable and are not
                // offered to the reader.
                const std::string here = prefix + (named == idOf.end() ? "?" : std::string(named->second)) + "/";
                // A variant's ids, then those of the template it varies.
                for (const Plan* p = plan.nodes[node].instance; p;
                     p = p->nodes.empty() ? nullptr : p->nodes[0].instance) {
                    auto known = templateScopes_.find(p);
                    if (known == templateScopes_.end()) break;
                    // Ids of a varied template get the same prefix as the variant's, since idPath
                    // falls through to that template without a step in the written path.
                    for (const auto& [inner, where] : known->second.ids) found.push_back({here + std::string(inner), inner, on, gap});
                    walk(*p, known->second.ids, here, on, gap, depth + 1);
                }
            }
        };
    walk(*scope.plan, scope.ids, "", true, -1, 1);

    std::vector<std::string> exact;
    bool unreachable = false;
    int unnamed = -1;
    for (const Inside& inside : found) {
        if (inside.id != id) continue;
        if (inside.reachable) exact.push_back("\"" + inside.path + "\"");
        unreachable = unreachable || !inside.reachable;
        if (!inside.reachable && unnamed < 0) unnamed = inside.unnamed;
    }
    std::sort(exact.begin(), exact.end());
    // A variant and the template it varies can hold the same id, which yields the same path twice.
    exact.erase(std::unique(exact.begin(), exact.end()), exact.end());
    if (!exact.empty())
        return "; it is inside a template instance: write " + (exact.size() == 1 ? exact[0] : "one of " + joinNames(exact));
    // Comes after the exact paths, because a path that works already is the better advice. The gap
    // is in this file, so the message can point at the instance to name.
    if (unnamed >= 0)
        return "; a template instance holds one, but the instance at " + nodePointer(scope, unnamed) +
               " has no id: give it one and write \"<its id>/" + std::string(id) + "\"";
    // Here the missing id is inside a template, so there is no node of this file to point at.
    if (unreachable) return "; a template instance holds one, but an instance on the way to it has no id";
    std::vector<std::string> candidates;
    for (const auto& [candidate, known] : scope.ids) candidates.emplace_back(candidate);
    for (const Inside& inside : found)
        if (inside.reachable) candidates.push_back(inside.path);
    // The ids come from an unordered map and closest keeps the first of equally near names, so
    // sorting makes the hint the same on each run.
    std::sort(candidates.begin(), candidates.end());
    return closest(id, candidates);
}

// An empty optional is a fault, while an ObjectTarget with neither node nor template is a valid
// "no object", as null gives. Otherwise one of the two is filled.
std::optional<ObjectTarget> Checker::objectTarget(const Value& value, Scope& scope) {
    if (value.isNull()) return ObjectTarget{};
    if (value.isString()) {
        std::optional<NodePath> node = objectId(value, scope);
        if (!node) return std::nullopt;
        return ObjectTarget{std::move(*node), ""};
    }
    if (const Value* templatePath = value.find("template")) {
        if (!checkKeys(value, {"template"}, scope.doc, "a template object")) return std::nullopt;
        std::optional<std::string> path = contentPath(*templatePath, scope.doc);
        if (!path || !fieldTemplate(*path, scope.doc, *templatePath)) return std::nullopt;
        // Set only after both the path and the template were accepted, so a faulty entry leaves
        // the flag alone.
        scope.namesTemplates = true;
        return ObjectTarget{{}, *path};
    }
    issue(scope.doc, value, "expected an object id or { \"template\": path }, found " + describe(value));
    return std::nullopt;
}

// ---- Response lists -----------------------------------------------------------------------------

std::optional<CallPlan> Checker::call(const Value& value, Scope& scope) {
    if (!value.isObject()) {
        issue(scope.doc, value, "expected a call { \"target\": ..., \"call\": ... }, found " + describe(value));
        return std::nullopt;
    }
    // Kept instead of returning at once, so that an unknown key, a missing target and a missing
    // call are all reported in one run.
    bool ok = checkKeys(value, {"target", "call", "argument"}, scope.doc, "a call");
    auto text = [&](const char* key) -> std::optional<std::string> {
        const Value* it = value.find(key);
        if (!it) {
            // A missing key has no place of its own and is reported at the call; a wrong value is
            // reported at the value.
            issue(scope.doc, value, std::string("missing \"") + key + "\"");
            return std::nullopt;
        }
        if (!it->isString() || it->text().empty()) {
            issue(scope.doc, *it, "expected a text, found " + describe(*it));
            return std::nullopt;
        }
        return std::string(it->text());
    };
    const std::optional<std::string> target = text("target");
    const std::optional<std::string> callName = text("call");
    if (!ok || !target || !callName) return std::nullopt;

    // Both keys exist, since text returned something for each.
    const Value& targetAt = *value.find("target");
    const Value& callAt = *value.find("call");
    CallPlan plan;
    ArgKind kind = ArgKind::None;
    std::string entry;
    const std::string typeName = splitCall(*callName, entry);

    if (target->starts_with('@')) {
        // A data asset: its type's entry point, optionally written Type.EntryPoint.
        const std::string name = target->substr(1);
        auto it = assetTable_.find(name);
        if (it == assetTable_.end()) {
            std::vector<std::string> names;
            for (const auto& [candidate, e] : assetTable_) names.push_back(candidate);
            issue(scope.doc, targetAt, "no asset named " + quotedText(name) + closest(name, names));
            return std::nullopt;
        }
        const TypeInfo* type = it->second.type;
        if (!typeName.empty()) {
            // A written type must fit the asset. The entry point is then looked up on the written
            // type, not on the asset's own.
            const TypeInfo* named = findType(typeName, true, scope.doc, callAt);
            if (!named) return std::nullopt;
            if (!isA(*type, *named)) {
                issue(scope.doc, callAt, "asset " + quotedText(name) + " is a " + type->shortName + ", not a " + named->shortName);
                return std::nullopt;
            }
            type = named;
        }
        plan.method = type->entryPoint(entry);
        if (!plan.method) {
            issue(scope.doc, callAt, type->shortName + " has no entry point " + quotedText(entry) + entryHint(*type, entry));
            return std::nullopt;
        }
        plan.asset = name;
        kind = plan.method->arg;
    } else {
        // An object: SetActive on itself, or Type.EntryPoint of one of its components.
        if (scope.plan && !scope.ids.count(*target) && assetTable_.count(*target)) {
            issue(scope.doc, targetAt,
                  "no object with id \"" + *target + "\" in this " + scope.what + "; an asset target is written with '@': \"@" +
                      *target + "\"");
            return std::nullopt;
        }
        std::optional<NodePath> node = objectId(targetAt, scope);
        if (!node) return std::nullopt;
        plan.node = std::move(*node);
        // Compares the whole text, so "Door.SetActive" is looked up as an entry point of Door. A
        // plain SetActive leaves plan.method and plan.component unset.
        if (*callName == "SetActive") {
            kind = ArgKind::Bool;
        } else if (typeName.empty()) {
            // An entry point without its type is refused even if just one component has it; the
            // search through the components only serves the hint. With Open on a Door, "Open" is
            // answered with "Door.Open".
            bool faulty = false;
            const Plan* in = nullptr;
            const auto [end, endNode] = endOf(*scope.plan, plan.node);
            const NodePlan* resolved = resolvedNode(*end, endNode, faulty, in);
            std::vector<std::string> offers;
            if (resolved)
                for (const ComponentPlan& c : in->componentsOf(*resolved))
                    if (c.type && c.type->entryPoint(entry)) offers.push_back(c.type->shortName + "." + entry);
            std::string hint = offers.empty() ? "" : "; did you mean \"" + offers.front() + "\"?";
            issue(scope.doc, callAt,
                  quotedText(*callName) + ": name the component as Type.EntryPoint, or call SetActive" + hint);
            return std::nullopt;
        } else {
            const TypeInfo* type = findType(typeName, false, scope.doc, callAt);
            if (!type) return std::nullopt;
            plan.component = findComponent(*scope.plan, plan.node, *type);
            // The two results differ: an unknown component ends the call without an issue from
            // here, while a component that is absent is reported at the target.
            if (plan.component == kUnknownComponent) return std::nullopt;
            if (plan.component == kNoComponent) {
                issue(scope.doc, targetAt, "object " + quotedText(*target) + " has no " + type->shortName + " component");
                return std::nullopt;
            }
            plan.method = type->entryPoint(entry);
            if (!plan.method) {
                issue(scope.doc, callAt, type->shortName + " has no entry point " + quotedText(entry) + entryHint(*type, entry));
                return std::nullopt;
            }
            kind = plan.method->arg;
        }
    }

    // Checked last, because the kind is known only once the entry point is found. The local
    // variable hides the method of the same name, hence this->.
    std::optional<ArgumentPlan> argument = this->argument(kind, value.find("argument"), entry, scope, value);
    if (!argument) return std::nullopt;
    plan.argument = std::move(*argument);
    return plan;
}

// An empty optional is a fault; an empty ArgumentPlan is the valid result for an entry point that
// takes nothing. call is passed along to give a missing argument a place.
std::optional<ArgumentPlan> Checker::argument(ArgKind kind, const Value* value, const std::string& entry, Scope& scope,
                                              const Value& call) {
    if (kind == ArgKind::None) {
        // The key must be absent: even an argument written as null is refused.
        if (!value) return ArgumentPlan{};
        issue(scope.doc, *value, entry + " takes no argument");
        return std::nullopt;
    }
    if (!value) {
        // An object argument may be left out: the entry point is called with none.
        if (kind == ArgKind::Object) return ArgumentPlan{ObjectTarget{}};
        issue(scope.doc, call, entry + " takes " + argKindName(kind) + " (\"argument\")");
        return std::nullopt;
    }
    auto wrong = [&]() -> std::optional<ArgumentPlan> {
        issue(scope.doc, *value, entry + " takes " + argKindName(kind) + ", found " + describe(*value));
        return std::nullopt;
    };
    switch (kind) {
    case ArgKind::Bool:
        if (!value->isBoolean()) return wrong();
        return ArgumentPlan{value->boolean()};
    case ArgKind::Int: {
        // The integer check comes first, so 2.5 is refused and not rounded. An empty result from
        // int32Of is refused with the same message.
        std::optional<int32_t> number = value->isInteger() ? int32Of(*value) : std::nullopt;
        if (!number) return wrong();
        return ArgumentPlan{*number};
    }
    case ArgKind::Float: {
        std::optional<float> number = floatOf(*value);
        if (!number) return wrong();
        return ArgumentPlan{*number};
    }
    case ArgKind::String:
        if (!value->isString()) return wrong();
        return ArgumentPlan{std::string(value->text())};
    case ArgKind::Object: {
        std::optional<ObjectTarget> target = objectTarget(*value, scope);
        // objectTarget has worded the fault already; calling wrong() here would report it twice.
        if (!target) return std::nullopt;
        return ArgumentPlan{*target};
    }
    // None was answered at the top; the case is here to complete the switch.
    case ArgKind::None: break;
    }
    return wrong();
}

} // namespace seaside::content
