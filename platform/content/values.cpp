// Field values of content files, typed by the registry: each value is checked against its kind and
// turned into a setter that stores it when the object is built. Response lists are resolved here.
#include "platform/content/detail/loader.h"

#include <fmt/format.h>

#include <array>
#include <cfloat>
#include <cstring>

namespace seaside::content {
namespace {

template <class T> Setter store(T value) {
    return [value = std::move(value)](void* address, Builder&, const Frame&) { *static_cast<T*>(address) = value; };
}

// Enums are stored as 32-bit integers (reflect_impl.h checks their size).
Setter storeEnum(int32_t value) {
    return [value](void* address, Builder&, const Frame&) { std::memcpy(address, &value, sizeof value); };
}

std::optional<float> floatOf(const Value& value) {
    if (!value.isNumber()) return std::nullopt;
    const double number = value.number();
    if (!(number >= -FLT_MAX && number <= FLT_MAX)) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<int32_t> int32Of(const Value& value) {
    const std::optional<int64_t> number = value.integer();
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*number);
}

// A bit set given as a number: 0..4294967295, or a negative 32-bit integer for its bits (-1: all).
std::optional<uint32_t> bitsOf(const Value& value) {
    const std::optional<int64_t> number = value.integer();
    if (!number || *number < INT32_MIN || *number > int64_t(UINT32_MAX)) return std::nullopt;
    return static_cast<uint32_t>(*number);
}

// A list of 2..4 numbers; the rest of out stays as it was.
bool numbersOf(const Value& value, size_t count, std::array<float, 4>& out) {
    if (!value.isArray() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        std::optional<float> number = floatOf(value[i]);
        if (!number) return false;
        out[i] = *number;
    }
    return true;
}

const char* kindWanted(ValueKind kind) {
    switch (kind) {
    case ValueKind::Bool: return "true or false";
    case ValueKind::Int: return "an integer";
    case ValueKind::Float: return "a number";
    case ValueKind::String: return "a text";
    case ValueKind::Vector2: return "[x, y]";
    case ValueKind::Vector3: return "[x, y, z]";
    case ValueKind::Color: return "[r, g, b] or [r, g, b, a]";
    default: return "a value";
    }
}

std::string splitCall(const std::string& call, std::string& entry) {
    const size_t dot = call.rfind('.');
    if (dot == std::string::npos) {
        entry = call;
        return "";
    }
    entry = call.substr(dot + 1);
    return call.substr(0, dot);
}

std::string entryHint(const TypeInfo& type, const std::string& wrong) {
    std::vector<std::string> names;
    for (const MethodInfo& m : type.entryPoints) names.push_back(m.name);
    if (names.empty()) return " (" + type.shortName + " has no entry points)";
    std::string hint = closest(wrong, names);
    return hint.empty() ? " (its entry points: " + joinNames(names) + ")" : hint;
}

} // namespace

bool Checker::inRange(const FieldInfo& field, double number, const Value& value, Scope& scope) {
    if (!field.hasRange || (number >= field.rangeMin && number <= field.rangeMax)) return true;
    issue(scope.doc, value,
          fmt::format("expected a value in {}..{}, found {}", field.rangeMin, field.rangeMax, describe(value)));
    return false;
}

std::optional<Setter> Checker::value(const ValueOps& ops, const FieldInfo& field, const Value& value, Scope& scope) {
    auto expected = [&](const std::string& what) -> std::optional<Setter> {
        issue(scope.doc, value, "expected " + what + ", found " + describe(value));
        return std::nullopt;
    };
    const ValueOps* o = &ops;

    switch (ops.kind) {
    case ValueKind::Bool:
        if (!value.isBoolean()) return expected(kindWanted(ops.kind));
        return store(value.boolean());

    case ValueKind::Int: {
        if (!value.isInteger()) return expected(kindWanted(ops.kind));
        const std::optional<int32_t> number = int32Of(value);
        if (!number) return expected("a 32-bit integer");
        if (!inRange(field, *number, value, scope)) return std::nullopt;
        return store(*number);
    }

    case ValueKind::Float: {
        if (!value.isNumber()) return expected(kindWanted(ops.kind));
        const std::optional<float> number = floatOf(value);
        if (!number) return expected("a number within the 32-bit float range");
        if (!inRange(field, *number, value, scope)) return std::nullopt;
        return store(*number);
    }

    case ValueKind::String:
        if (!value.isString()) return expected(kindWanted(ops.kind));
        return store(std::string(value.text()));

    case ValueKind::Vector2: {
        std::array<float, 4> n{};
        if (!numbersOf(value, 2, n)) return expected(kindWanted(ops.kind));
        return store(Vector2{n[0], n[1]});
    }

    case ValueKind::Vector3: {
        std::array<float, 4> n{};
        if (!numbersOf(value, 3, n)) return expected(kindWanted(ops.kind));
        return store(Vector3{n[0], n[1], n[2]});
    }

    case ValueKind::Color: {
        std::array<float, 4> n{0, 0, 0, 1};
        if (!numbersOf(value, 3, n) && !numbersOf(value, 4, n)) return expected(kindWanted(ops.kind));
        return store(Color{n[0], n[1], n[2], n[3]});
    }

    case ValueKind::Enum: {
        const std::vector<std::string>& names = field.enumNames;
        const std::string members = names.empty() ? "" : joinNames(names);
        auto memberIndex = [&](const Value& v) -> int {
            if (!v.isString()) return -1;
            auto it = std::find(names.begin(), names.end(), v.text());
            return it == names.end() ? -1 : static_cast<int>(it - names.begin());
        };
        if (field.mask) {
            const std::string wanted = names.empty() ? "a number" : "a list of " + members + ", or a number";
            if (std::optional<uint32_t> bits = bitsOf(value)) return storeEnum(static_cast<int32_t>(*bits));
            if (!value.isArray() || names.empty()) return expected(wanted);
            uint32_t bits = 0;
            bool ok = true;
            for (size_t i = 0; i < value.size(); ++i) {
                const int member = memberIndex(value[i]);
                if (member < 0 || member > 31) {
                    std::string hint = value[i].isString() ? closest(value[i].text(), names) : "";
                    issue(scope.doc, value[i],
                          "expected one of " + members + ", found " + describe(value[i]) + hint);
                    ok = false;
                    continue;
                }
                bits |= 1u << member;
            }
            if (!ok) return std::nullopt;
            return storeEnum(static_cast<int32_t>(bits));
        }
        if (value.isInteger()) {
            const std::optional<int32_t> number = int32Of(value);
            if (!number || (!names.empty() && (*number < 0 || *number >= static_cast<int32_t>(names.size()))))
                return expected(names.empty() ? std::string("a 32-bit integer")
                                              : fmt::format("one of {} or its number 0..{}", members, names.size() - 1));
            return storeEnum(*number);
        }
        const int member = memberIndex(value);
        if (member < 0) {
            if (names.empty()) return expected("a number");
            std::string hint = value.isString() ? closest(value.text(), names) : "";
            issue(scope.doc, value, "expected one of " + members + ", found " + describe(value) + hint);
            return std::nullopt;
        }
        return storeEnum(member);
    }

    case ValueKind::LayerMask: {
        if (std::optional<uint32_t> bits = bitsOf(value)) return store(LayerMask{*bits});
        if (!value.isArray()) return expected("a list of layers 0..31, or a number");
        LayerMask mask;
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            const std::optional<int64_t> layer = value[i].integer();
            if (!layer || *layer < 0 || *layer > 31) {
                issue(scope.doc, value[i], "expected a layer 0..31, found " + describe(value[i]));
                ok = false;
                continue;
            }
            mask.bits |= 1u << *layer;
        }
        if (!ok) return std::nullopt;
        return store(mask);
    }

    case ValueKind::Asset: {
        std::string name;
        if (!assetName(value, ops.targetType(), scope, name)) return std::nullopt;
        return Setter([o, name = std::move(name)](void* address, Builder& builder, const Frame&) {
            o->setTarget(address, name.empty() ? nullptr : builder.engine().assets().find(name));
        });
    }

    case ValueKind::Object: {
        std::optional<ObjectTarget> target = objectTarget(value, scope);
        if (!target) return std::nullopt;
        return Setter([o, target = std::move(*target)](void* address, Builder& builder, const Frame& frame) {
            o->setTarget(address, builder.resolve(target, frame));
        });
    }

    case ValueKind::Component: {
        const TypeInfo& type = ops.targetType();
        if (value.isNull()) return Setter([o](void* address, Builder&, const Frame&) { o->setTarget(address, nullptr); });
        if (!value.isString()) return expected("the id of an object with a " + type.shortName + " component");
        const std::optional<int> node = objectId(value, scope);
        if (!node) return std::nullopt;
        const int index = findComponent(*scope.plan, *node, type);
        if (index == kUnknownComponent) return std::nullopt;
        if (index == kNoComponent) {
            issue(scope.doc, value, "object \"" + std::string(value.text()) + "\" has no " + type.shortName + " component");
            return std::nullopt;
        }
        return Setter([o, node = *node, index](void* address, Builder&, const Frame& frame) {
            o->setTarget(address, frame.objects[node]->components()[index].get());
        });
    }

    case ValueKind::ResponseList: {
        if (!value.isArray()) return expected("a list of calls");
        std::vector<CallPlan> calls;
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            std::optional<CallPlan> c = call(value[i], scope);
            if (c) calls.push_back(std::move(*c));
            else ok = false;
        }
        if (!ok) return std::nullopt;
        return Setter([calls = std::move(calls)](void* address, Builder& builder, const Frame& frame) {
            std::vector<ResponseCall>& list = static_cast<ResponseList*>(address)->calls();
            list.clear();
            for (const CallPlan& c : calls) list.push_back(builder.call(c, frame));
        });
    }

    case ValueKind::Reference: {
        const TypeInfo& variableType = ops.targetType();
        bool useConstant = true;
        std::optional<Setter> constant;
        std::string variable;
        if (value.isObject()) {
            if (!checkKeys(value, {"useConstant", "constantValue", "variable"}, scope.doc, "a reference"))
                return std::nullopt;
            bool ok = true;
            const Value* variableAt = value.find("variable");
            useConstant = !variableAt;
            if (variableAt)
                ok = assetName(*variableAt, variableType, scope, variable);
            if (const Value* at = value.find("useConstant")) {
                if (at->isBoolean()) {
                    useConstant = at->boolean();
                } else {
                    issue(scope.doc, *at, "expected true or false, found " + describe(*at));
                    ok = false;
                }
            }
            if (const Value* at = value.find("constantValue")) {
                constant = this->value(*ops.constantOps, field, *at, scope);
                ok = ok && constant;
            }
            if (!ok) return std::nullopt;
        } else {
            constant = this->value(*ops.constantOps, field, value, scope);
            if (!constant) return std::nullopt;
        }
        return Setter([o, useConstant, constant = std::move(constant), variable = std::move(variable)](
                          void* address, Builder& builder, const Frame& frame) {
            *o->useConstant(address) = useConstant;
            if (constant) (*constant)(o->constant(address), builder, frame);
            o->setTarget(address, variable.empty() ? nullptr : builder.engine().assets().find(variable));
        });
    }

    case ValueKind::List: {
        if (!value.isArray()) return expected("a list");
        std::vector<Setter> elements;
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            std::optional<Setter> element = this->value(*ops.elementOps, field, value[i], scope);
            if (element) elements.push_back(std::move(*element));
            else ok = false;
        }
        if (!ok) return std::nullopt;
        return Setter([o, elements = std::move(elements)](void* address, Builder& builder, const Frame& frame) {
            o->resize(address, elements.size());
            for (size_t i = 0; i < elements.size(); ++i) elements[i](o->at(address, i), builder, frame);
        });
    }
    }
    return expected("a value");
}

// ---- Names of assets and objects ----------------------------------------------------------------

bool Checker::assetName(const Value& value, const TypeInfo& target, Scope& scope, std::string& name) {
    name.clear();
    if (value.isNull()) return true;
    if (!value.isString() || value.text().empty()) {
        issue(scope.doc, value, "expected the name of a " + target.shortName + " asset, found " + describe(value));
        return false;
    }
    const std::string wanted(value.text());
    auto it = assetTable_.find(wanted);
    if (it == assetTable_.end()) {
        std::vector<std::string> names;
        for (const auto& [candidate, entry] : assetTable_)
            if (isA(*entry.type, target)) names.push_back(candidate);
        issue(scope.doc, value, "no asset named \"" + wanted + "\"" + closest(wanted, names));
        return false;
    }
    if (!isA(*it->second.type, target)) {
        issue(scope.doc, value,
              "asset \"" + wanted + "\" is a " + it->second.type->shortName + ", expected a " + target.shortName);
        return false;
    }
    name = wanted;
    return true;
}

std::optional<int> Checker::objectId(const Value& value, Scope& scope) {
    const std::string id(value.text());
    if (!scope.plan) {
        issue(scope.doc, value,
              "\"" + id + "\": an asset file has no objects to point at (a template object is written { \"template\": path })");
        return std::nullopt;
    }
    auto it = scope.ids.find(id);
    if (it == scope.ids.end()) {
        std::vector<std::string> ids;
        for (const auto& [candidate, known] : scope.ids) ids.emplace_back(candidate);
        std::sort(ids.begin(), ids.end());
        issue(scope.doc, value, "no object with id \"" + id + "\" in this " + scope.what + closest(id, ids));
        return std::nullopt;
    }
    return it->second.node;
}

std::optional<ObjectTarget> Checker::objectTarget(const Value& value, Scope& scope) {
    if (value.isNull()) return ObjectTarget{};
    if (value.isString()) {
        std::optional<int> node = objectId(value, scope);
        if (!node) return std::nullopt;
        return ObjectTarget{*node, ""};
    }
    if (const Value* templatePath = value.find("template")) {
        if (!checkKeys(value, {"template"}, scope.doc, "a template object")) return std::nullopt;
        std::optional<std::string> path = contentPath(*templatePath, scope.doc);
        if (!path || !fieldTemplate(*path, scope.doc, *templatePath)) return std::nullopt;
        return ObjectTarget{-1, *path};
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
    bool ok = checkKeys(value, {"target", "call", "argument"}, scope.doc, "a call");
    auto text = [&](const char* key) -> std::optional<std::string> {
        const Value* it = value.find(key);
        if (!it) {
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
            issue(scope.doc, targetAt, "no asset named \"" + name + "\"" + closest(name, names));
            return std::nullopt;
        }
        const TypeInfo* type = it->second.type;
        if (!typeName.empty()) {
            const TypeInfo* named = findType(typeName, true, scope.doc, callAt);
            if (!named) return std::nullopt;
            if (!isA(*type, *named)) {
                issue(scope.doc, callAt, "asset \"" + name + "\" is a " + type->shortName + ", not a " + named->shortName);
                return std::nullopt;
            }
            type = named;
        }
        plan.method = type->entryPoint(entry);
        if (!plan.method) {
            issue(scope.doc, callAt, type->shortName + " has no entry point \"" + entry + "\"" + entryHint(*type, entry));
            return std::nullopt;
        }
        plan.asset = name;
        kind = plan.method->arg;
    } else {
        // An object: SetActive on itself, or Type.EntryPoint of one of its components.
        const std::optional<int> node = objectId(targetAt, scope);
        if (!node) return std::nullopt;
        plan.node = *node;
        if (*callName == "SetActive") {
            kind = ArgKind::Bool;
        } else if (typeName.empty()) {
            bool faulty = false;
            const NodePlan* resolved = resolvedNode(*scope.plan, *node, faulty);
            std::vector<std::string> offers;
            if (resolved)
                for (const ComponentPlan& c : resolved->components)
                    if (c.type && c.type->entryPoint(entry)) offers.push_back(c.type->shortName + "." + entry);
            std::string hint = offers.empty() ? "" : "; did you mean \"" + offers.front() + "\"?";
            issue(scope.doc, callAt,
                  "\"" + *callName + "\": name the component as Type.EntryPoint, or call SetActive" + hint);
            return std::nullopt;
        } else {
            const TypeInfo* type = findType(typeName, false, scope.doc, callAt);
            if (!type) return std::nullopt;
            plan.component = findComponent(*scope.plan, *node, *type);
            if (plan.component == kUnknownComponent) return std::nullopt;
            if (plan.component == kNoComponent) {
                issue(scope.doc, targetAt, "object \"" + *target + "\" has no " + type->shortName + " component");
                return std::nullopt;
            }
            plan.method = type->entryPoint(entry);
            if (!plan.method) {
                issue(scope.doc, callAt, type->shortName + " has no entry point \"" + entry + "\"" + entryHint(*type, entry));
                return std::nullopt;
            }
            kind = plan.method->arg;
        }
    }

    std::optional<ArgumentPlan> argument = this->argument(kind, value.find("argument"), entry, scope, value);
    if (!argument) return std::nullopt;
    plan.argument = std::move(*argument);
    return plan;
}

std::optional<ArgumentPlan> Checker::argument(ArgKind kind, const Value* value, const std::string& entry, Scope& scope,
                                              const Value& call) {
    if (kind == ArgKind::None) {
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
        if (!target) return std::nullopt;
        return ArgumentPlan{*target};
    }
    case ArgKind::None: break;
    }
    return wrong();
}

} // namespace seaside::content
