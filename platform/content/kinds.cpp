// The loader's row per value kind: reading a value written in a content file (checked against the
// field, turned into a setter), its JSON Schema and its description. One section per kind, in
// enumerator order, then the table.
#include "platform/content/detail/kinds.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cstring>

namespace seaside::content {
namespace {

using Read = std::optional<Setter>;

template <class T> Setter store(T value) {
    return [value = std::move(value)](void* address, Builder&, const Frame&) { *static_cast<T*>(address) = value; };
}

// Enums are stored as 32-bit integers (reflect_impl.h checks their size).
Setter storeEnum(int32_t value) {
    return [value](void* address, Builder&, const Frame&) { std::memcpy(address, &value, sizeof value); };
}

Read expected(Checker& checker, Scope& scope, const Value& value, const std::string& what) {
    checker.issue(scope.doc, value, "expected " + what + ", found " + describe(value));
    return std::nullopt;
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

Schema typed(const char* type) { return {{"type", type}}; }

Schema numberRange(Schema schema, const FieldInfo& field, double min, double max) {
    if (field.hasRange) {
        min = std::max<double>(min, field.rangeMin);
        max = std::min<double>(max, field.rangeMax);
    }
    if (min > -1e300) schema["minimum"] = min;
    if (max < 1e300) schema["maximum"] = max;
    return schema;
}

std::string noNote(const ValueOps&) { return ""; }

// ---- Bool, Int, Float, String --------------------------------------------------------------------

Read readBool(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    if (!value.isBoolean()) return expected(checker, scope, value, "true or false");
    return store(value.boolean());
}
Schema schemaBool(const ValueOps&, const FieldInfo&) { return typed("boolean"); }

Read readInt(Checker& checker, const ValueOps&, const FieldInfo& field, const Value& value, Scope& scope) {
    if (!value.isInteger()) return expected(checker, scope, value, "an integer");
    const std::optional<int32_t> number = int32Of(value);
    if (!number) return expected(checker, scope, value, "a 32-bit integer");
    if (!checker.inRange(field, *number, value, scope)) return std::nullopt;
    return store(*number);
}
Schema schemaInt(const ValueOps&, const FieldInfo& field) {
    return numberRange(typed("integer"), field, INT32_MIN, INT32_MAX);
}

Read readFloat(Checker& checker, const ValueOps&, const FieldInfo& field, const Value& value, Scope& scope) {
    if (!value.isNumber()) return expected(checker, scope, value, "a number");
    const std::optional<float> number = floatOf(value);
    if (!number) return expected(checker, scope, value, "a number within the 32-bit float range");
    if (!checker.inRange(field, *number, value, scope)) return std::nullopt;
    return store(*number);
}
Schema schemaFloat(const ValueOps&, const FieldInfo& field) {
    return numberRange(typed("number"), field, -1e301, 1e301);
}

Read readString(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    if (!value.isString()) return expected(checker, scope, value, "a text");
    return store(std::string(value.text()));
}
Schema schemaString(const ValueOps&, const FieldInfo&) { return typed("string"); }

// ---- Vector2, Vector3, Color ---------------------------------------------------------------------

Read readVector2(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    std::array<float, 4> n{};
    if (!numbersOf(value, 2, n)) return expected(checker, scope, value, "[x, y]");
    return store(Vector2{n[0], n[1]});
}
Schema schemaVector2(const ValueOps&, const FieldInfo&) { return defRef("vector2"); }

Read readVector3(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    std::array<float, 4> n{};
    if (!numbersOf(value, 3, n)) return expected(checker, scope, value, "[x, y, z]");
    return store(Vector3{n[0], n[1], n[2]});
}
Schema schemaVector3(const ValueOps&, const FieldInfo&) { return defRef("vector3"); }

Read readColor(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    std::array<float, 4> n{0, 0, 0, 1};
    if (!numbersOf(value, 3, n) && !numbersOf(value, 4, n))
        return expected(checker, scope, value, "[r, g, b] or [r, g, b, a]");
    return store(Color{n[0], n[1], n[2], n[3]});
}
Schema schemaColor(const ValueOps&, const FieldInfo&) { return defRef("color"); }

// ---- Enum: a member by name or number; a mask: a list of members or the bits as a number ---------

Read readEnum(Checker& checker, const ValueOps&, const FieldInfo& field, const Value& value, Scope& scope) {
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
        if (!value.isArray() || names.empty()) return expected(checker, scope, value, wanted);
        uint32_t bits = 0;
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            const int member = memberIndex(value[i]);
            if (member < 0 || member > 31) {
                std::string hint = value[i].isString() ? closest(value[i].text(), names) : "";
                checker.issue(scope.doc, value[i],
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
            return expected(checker, scope, value,
                            names.empty() ? std::string("a 32-bit integer")
                                          : fmt::format("one of {} or its number 0..{}", members, names.size() - 1));
        return storeEnum(*number);
    }
    const int member = memberIndex(value);
    if (member < 0) {
        if (names.empty()) return expected(checker, scope, value, "a number");
        std::string hint = value.isString() ? closest(value.text(), names) : "";
        checker.issue(scope.doc, value, "expected one of " + members + ", found " + describe(value) + hint);
        return std::nullopt;
    }
    return storeEnum(member);
}

Schema schemaEnum(const ValueOps&, const FieldInfo& field) {
    const std::vector<std::string>& names = field.enumNames;
    if (names.empty()) return field.mask ? defRef("bits") : typed("integer");
    Schema member = Schema::object();
    member["enum"] = names;
    Schema choices = Schema::array();
    if (field.mask) {
        Schema list = {{"type", "array"}, {"uniqueItems", true}};
        list["items"] = member;
        choices.push_back(list);
        choices.push_back(defRef("bits"));
    } else {
        choices.push_back(member);
        choices.push_back({{"type", "integer"}, {"minimum", 0}, {"maximum", names.size() - 1}});
    }
    Schema schema = Schema::object();
    schema["anyOf"] = choices;
    return schema;
}

// ---- LayerMask: a list of layers, or the bits as a number ----------------------------------------

Read readLayerMask(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    if (std::optional<uint32_t> bits = bitsOf(value)) return store(LayerMask{*bits});
    if (!value.isArray()) return expected(checker, scope, value, "a list of layers 0..31, or a number");
    LayerMask mask;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::optional<int64_t> layer = value[i].integer();
        if (!layer || *layer < 0 || *layer > 31) {
            checker.issue(scope.doc, value[i], "expected a layer 0..31, found " + describe(value[i]));
            ok = false;
            continue;
        }
        mask.bits |= 1u << *layer;
    }
    if (!ok) return std::nullopt;
    return store(mask);
}
Schema schemaLayerMask(const ValueOps&, const FieldInfo&) { return defRef("layerMask"); }

// ---- Asset: a name of the build's assets ---------------------------------------------------------

Read readAsset(Checker& checker, const ValueOps& ops, const FieldInfo&, const Value& value, Scope& scope) {
    std::string name;
    if (!checker.assetName(value, ops.targetType(), scope, name)) return std::nullopt;
    return Setter([o = &ops, name = std::move(name)](void* address, Builder& builder, const Frame&) {
        o->setTarget(address, name.empty() ? nullptr : builder.engine().assets().find(name));
    });
}
Schema schemaAsset(const ValueOps&, const FieldInfo&) { return nameOrNull(); }
std::string noteAsset(const ValueOps& ops) { return "The name of a " + ops.targetType().shortName + " asset."; }

// ---- Object: an id of the file, or a template object ---------------------------------------------

Read readObject(Checker& checker, const ValueOps& ops, const FieldInfo&, const Value& value, Scope& scope) {
    std::optional<ObjectTarget> target = checker.objectTarget(value, scope);
    if (!target) return std::nullopt;
    return Setter([o = &ops, target = std::move(*target)](void* address, Builder& builder, const Frame& frame) {
        o->setTarget(address, builder.resolve(target, frame));
    });
}
Schema schemaObject(const ValueOps&, const FieldInfo&) { return defRef("objectRef"); }

// ---- Component: an id; the first component of the field's type on that object --------------------

Read readComponent(Checker& checker, const ValueOps& ops, const FieldInfo&, const Value& value, Scope& scope) {
    const TypeInfo& type = ops.targetType();
    if (value.isNull())
        return Setter([o = &ops](void* address, Builder&, const Frame&) { o->setTarget(address, nullptr); });
    if (!value.isString())
        return expected(checker, scope, value, "the id of an object with a " + type.shortName + " component");
    const std::optional<int> node = checker.objectId(value, scope);
    if (!node) return std::nullopt;
    const int index = checker.findComponent(*scope.plan, *node, type);
    if (index == Checker::kUnknownComponent) return std::nullopt;
    if (index == Checker::kNoComponent) {
        checker.issue(scope.doc, value,
                      "object \"" + std::string(value.text()) + "\" has no " + type.shortName + " component");
        return std::nullopt;
    }
    return Setter([o = &ops, node = *node, index](void* address, Builder&, const Frame& frame) {
        o->setTarget(address, frame.objects[node]->components()[index].get());
    });
}
Schema schemaComponent(const ValueOps&, const FieldInfo&) { return nameOrNull(); }
std::string noteComponent(const ValueOps& ops) {
    return "The id of an object with a " + ops.targetType().shortName + " component.";
}

// ---- ResponseList: a list of calls ---------------------------------------------------------------

Read readResponseList(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    if (!value.isArray()) return expected(checker, scope, value, "a list of calls");
    std::vector<CallPlan> calls;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        std::optional<CallPlan> c = checker.call(value[i], scope);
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
Schema schemaResponseList(const ValueOps&, const FieldInfo&) { return defRef("responseList"); }

// ---- Reference: a constant, or { "useConstant", "constantValue", "variable" } --------------------

Read readReference(Checker& checker, const ValueOps& ops, const FieldInfo& field, const Value& value, Scope& scope) {
    const TypeInfo& variableType = ops.targetType();
    bool useConstant = true;
    std::optional<Setter> constant;
    std::string variable;
    if (value.isObject()) {
        if (!checker.checkKeys(value, {"useConstant", "constantValue", "variable"}, scope.doc, "a reference"))
            return std::nullopt;
        bool ok = true;
        const Value* variableAt = value.find("variable");
        useConstant = !variableAt;
        if (variableAt) ok = checker.assetName(*variableAt, variableType, scope, variable);
        if (const Value* at = value.find("useConstant")) {
            if (at->isBoolean()) {
                useConstant = at->boolean();
            } else {
                checker.issue(scope.doc, *at, "expected true or false, found " + describe(*at));
                ok = false;
            }
        }
        if (const Value* at = value.find("constantValue")) {
            constant = checker.value(*ops.constantOps, field, *at, scope);
            ok = ok && constant;
        }
        if (!ok) return std::nullopt;
    } else {
        constant = checker.value(*ops.constantOps, field, value, scope);
        if (!constant) return std::nullopt;
    }
    return Setter([o = &ops, useConstant, constant = std::move(constant), variable = std::move(variable)](
                      void* address, Builder& builder, const Frame& frame) {
        *o->useConstant(address) = useConstant;
        if (constant) (*constant)(o->constant(address), builder, frame);
        o->setTarget(address, variable.empty() ? nullptr : builder.engine().assets().find(variable));
    });
}

Schema schemaReference(const ValueOps& ops, const FieldInfo& field) {
    Schema constant = kindReading(ops.constantOps->kind).schema(*ops.constantOps, field);
    Schema properties = Schema::object();
    properties["useConstant"] = typed("boolean");
    properties["constantValue"] = constant;
    properties["variable"] = nameOrNull();
    Schema record = {{"type", "object"}, {"additionalProperties", false}};
    record["properties"] = properties;
    Schema schema = Schema::object();
    schema["anyOf"] = Schema::array({constant, record});
    return schema;
}

std::string noteReference(const ValueOps& ops) {
    return "A constant, or { \"variable\": name } of a " + ops.targetType().shortName + " asset.";
}

// ---- List: a JSON list of element values ---------------------------------------------------------

Read readList(Checker& checker, const ValueOps& ops, const FieldInfo& field, const Value& value, Scope& scope) {
    if (!value.isArray()) return expected(checker, scope, value, "a list");
    std::vector<Setter> elements;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        std::optional<Setter> element = checker.value(*ops.elementOps, field, value[i], scope);
        if (element) elements.push_back(std::move(*element));
        else ok = false;
    }
    if (!ok) return std::nullopt;
    return Setter([o = &ops, elements = std::move(elements)](void* address, Builder& builder, const Frame& frame) {
        o->resize(address, elements.size());
        for (size_t i = 0; i < elements.size(); ++i) elements[i](o->at(address, i), builder, frame);
    });
}

Schema schemaList(const ValueOps& ops, const FieldInfo& field) {
    Schema schema = typed("array");
    schema["items"] = kindReading(ops.elementOps->kind).schema(*ops.elementOps, field);
    return schema;
}

// ---- The table -----------------------------------------------------------------------------------

constexpr std::array<KindReading, kValueKindCount> kRows{{
    {ValueKind::Bool, readBool, schemaBool, noNote},
    {ValueKind::Int, readInt, schemaInt, noNote},
    {ValueKind::Float, readFloat, schemaFloat, noNote},
    {ValueKind::String, readString, schemaString, noNote},
    {ValueKind::Vector2, readVector2, schemaVector2, noNote},
    {ValueKind::Vector3, readVector3, schemaVector3, noNote},
    {ValueKind::Color, readColor, schemaColor, noNote},
    {ValueKind::Enum, readEnum, schemaEnum, noNote},
    {ValueKind::LayerMask, readLayerMask, schemaLayerMask, noNote},
    {ValueKind::Asset, readAsset, schemaAsset, noteAsset},
    {ValueKind::Object, readObject, schemaObject, noNote},
    {ValueKind::Component, readComponent, schemaComponent, noteComponent},
    {ValueKind::ResponseList, readResponseList, schemaResponseList, noNote},
    {ValueKind::Reference, readReference, schemaReference, noteReference},
    {ValueKind::List, readList, schemaList, noNote},
}};

constexpr bool inKindOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].kind != static_cast<ValueKind>(i) || !kRows[i].read || !kRows[i].schema || !kRows[i].note)
            return false;
    return true;
}
static_assert(inKindOrder(), "one complete row per value kind, in enumerator order");

} // namespace

const KindReading& kindReading(ValueKind kind) { return kRows[static_cast<size_t>(kind)]; }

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

} // namespace seaside::content
