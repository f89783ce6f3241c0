// The loader's row per value kind: reading a value written in a content file (checked against the
// field, turned into a setter), writing a value back as the file writes it, its JSON Schema and its
// description. One section per kind, in enumerator order, then the table.
#include "platform/content/detail/kinds.h"

#include "platform/reflect/response_list.h"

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
    // The lambda is not mutable, so the captured value is const and gets copied out on assignment.
    // One setter can therefore be applied to several addresses. The address must point at a live
    // T, since the cast checks nothing.
    return [value = std::move(value)](void* address, Builder&, const Frame&) { *static_cast<T*>(address) = value; };
}

// Enums are stored as 32-bit integers (reflect_impl.h checks their size).
Setter storeEnum(int32_t value) {
    // The field's own enum type is not known here, so the four bytes are copied instead of
    // assigned through a typed pointer. This is why the field must be exactly 32 bits wide.
    return [value](void* address, Builder&, const Frame&) { std::memcpy(address, &value, sizeof value); };
}

// Reports the mismatch against the value and hands back an empty Read, so a reader can report and
// fail in one return statement. An empty Read means there is no setter to run.
Read expected(Checker& checker, Scope& scope, const Value& value, const std::string& what) {
    checker.issue(scope.doc, value, "expected " + what + ", found " + describe(value));
    return std::nullopt;
}

Read expectedNumbers(Checker& checker, Scope& scope, const Value& value, const std::string& what) {
    checker.issue(scope.doc, value, "expected " + what + ", found " + describeNumbers(value));
    return std::nullopt;
}

// A bit set given as a number: 0..4294967295, or a negative 32-bit integer for its bits (-1: all).
std::optional<uint32_t> bitsOf(const Value& value) {
    const std::optional<int64_t> number = value.integer();
    // The number is compared as 64-bit because the accepted span, -2147483648 to 4294967295, fits
    // neither a signed nor an unsigned 32-bit integer.
    if (!number || *number < INT32_MIN || *number > int64_t(UINT32_MAX)) return std::nullopt;
    // The conversion wraps modulo 2^32, so -1 becomes 4294967295 (every bit set) and -2147483648
    // becomes 2147483648 (bit 31 alone).
    return static_cast<uint32_t>(*number);
}

// A list of 2..4 numbers; the rest of out stays as it was.
bool numbersOf(const Value& value, size_t count, std::array<float, 4>& out) {
    // The length has to match exactly, which lets readColor try three and then four numbers. A
    // count above 4 would write past the end of out.
    if (!value.isArray() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        std::optional<float> number = floatOf(value[i]);
        if (!number) return false;
        // A bad number later in the list leaves the earlier ones already stored in out, so callers
        // use out only after a true result.
        out[i] = *number;
    }
    return true;
}

Schema typed(const char* type) { return {{"type", type}}; }

// Narrows the limits of the kind by the range of the field, if it has one. An integer field ranged
// 0..10 starts from the 32-bit limits and ends with minimum 0 and maximum 10.
Schema numberRange(Schema schema, const FieldInfo& field, double min, double max) {
    if (field.hasRange) {
        min = std::max<double>(min, field.rangeMin);
        max = std::min<double>(max, field.rangeMax);
    }
    // A limit beyond 1e300 in size stands for "no limit" and its key is left out. schemaFloat
    // passes -1e301 and 1e301 for this purpose.
    if (min > -1e300) schema["minimum"] = min;
    if (max < 1e300) schema["maximum"] = max;
    return schema;
}

// For kinds with nothing to add to their description. The table check refuses a row with a null
// note, so these rows need a function that returns an empty text.
std::string noNote(const ValueOps&) { return ""; }

// "[a, b, ...]": each item appended by `item`.
template <class Range, class Item> void appendList(std::string& out, const Range& items, Item item) {
    // The separator goes before each item except the first, so an empty range gives "[]" and there
    // is no trailing comma, which JSON would reject.
    out += '[';
    bool first = true;
    for (const auto& each : items) {
        if (!first) out += ", ";
        first = false;
        item(each);
    }
    out += ']';
}

void appendFloats(std::string& out, std::initializer_list<float> values) {
    appendList(out, values, [&](float value) { appendFloat(out, value); });
}

// ---- Bool, Int, Float, String --------------------------------------------------------------------

Read readBool(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    if (!value.isBoolean()) return expected(checker, scope, value, "true or false");
    return store(value.boolean());
}
Schema schemaBool(const ValueOps&, const FieldInfo&) { return typed("boolean"); }
void writeBool(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    out += *static_cast<const bool*>(value) ? "true" : "false";
}

Read readInt(Checker& checker, const ValueOps&, const FieldInfo& field, const Value& value, Scope& scope) {
    if (!value.isInteger()) return expected(checker, scope, value, "an integer");
    // Two checks give two messages: 1.5 or a text is not an integer at all, while 3000000000 is
    // one but exceeds 2147483647 and is reported as not fitting 32 bits.
    const std::optional<int32_t> number = int32Of(value);
    if (!number) return expected(checker, scope, value, "a 32-bit integer");
    // The range of the field is tested on the converted number, after the type checks, so a value
    // of the wrong type gets a single message about its type.
    if (!checker.inRange(field, *number, value, scope)) return std::nullopt;
    return store(*number);
}
Schema schemaInt(const ValueOps&, const FieldInfo& field) {
    return numberRange(typed("integer"), field, INT32_MIN, INT32_MAX);
}
void writeInt(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    out += std::to_string(*static_cast<const int32_t*>(value));
}

Read readFloat(Checker& checker, const ValueOps&, const FieldInfo& field, const Value& value, Scope& scope) {
    if (!value.isNumber()) return expected(checker, scope, value, "a number");
    // The value is narrowed before the range test, so the number tested is the very one that will
    // be stored. A value such as 1e39 is a number but lies beyond the largest float, about 3.4e38.
    const std::optional<float> number = floatOf(value);
    if (!number) return expected(checker, scope, value, "a number within the 32-bit float range");
    if (!checker.inRange(field, *number, value, scope)) return std::nullopt;
    return store(*number);
}
Schema schemaFloat(const ValueOps&, const FieldInfo& field) {
    // Both limits lie past the 1e300 cut-off in numberRange, so a float field without a range gets
    // no minimum or maximum in its schema.
    return numberRange(typed("number"), field, -1e301, 1e301);
}
void writeFloat(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    appendFloat(out, *static_cast<const float*>(value));
}

Read readString(Checker& checker, const ValueOps&, const FieldInfo& field, const Value& value, Scope& scope) {
    if (!value.isString()) return expected(checker, scope, value, "a text");
    // Checked where it is written, like every path in content; the file is read once the build stands.
    if (field.contentFile && !checker.contentPath(value, scope.doc)) return std::nullopt;
    // The setter holds its own std::string, so applying it later does not depend on the parsed
    // value still being there.
    return store(std::string(value.text()));
}
Schema schemaString(const ValueOps&, const FieldInfo&) { return typed("string"); }
void writeString(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    appendString(out, *static_cast<const std::string*>(value));
}

// ---- Vector2, Vector3, Color ---------------------------------------------------------------------

Read readVector2(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    std::array<float, 4> n{};
    if (!numbersOf(value, 2, n)) return expectedNumbers(checker, scope, value, "[x, y] (two numbers)");
    return store(Vector2{n[0], n[1]});
}
Schema schemaVector2(const ValueOps&, const FieldInfo&) { return defRef("vector2"); }
void writeVector2(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    const auto& v = *static_cast<const Vector2*>(value);
    appendFloats(out, {v.x, v.y});
}

Read readVector3(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    std::array<float, 4> n{};
    if (!numbersOf(value, 3, n)) return expectedNumbers(checker, scope, value, "[x, y, z] (three numbers)");
    return store(Vector3{n[0], n[1], n[2]});
}
Schema schemaVector3(const ValueOps&, const FieldInfo&) { return defRef("vector3"); }
void writeVector3(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    const auto& v = *static_cast<const Vector3*>(value);
    appendFloats(out, {v.x, v.y, v.z});
}

Read readColor(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    // Alpha starts at 1 and numbersOf leaves it alone when it reads three numbers, so [0.5, 0.2,
    // 0.1] becomes an opaque color with alpha 1.
    std::array<float, 4> n{0, 0, 0, 1};
    // The two calls cannot mix their results: a list of four fails the first call on its length
    // before anything is written, and a list of three fails the second the same way.
    if (!numbersOf(value, 3, n) && !numbersOf(value, 4, n))
        return expectedNumbers(checker, scope, value, "[r, g, b] or [r, g, b, a] (three or four numbers)");
    return store(Color{n[0], n[1], n[2], n[3]});
}
Schema schemaColor(const ValueOps&, const FieldInfo&) { return defRef("color"); }
void writeColor(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    const auto& c = *static_cast<const Color*>(value);
    // Alpha is written even when it is 1, so a color given as three numbers comes back as four.
    appendFloats(out, {c.r, c.g, c.b, c.a});
}

// ---- Enum: a member by name or number; a mask: a list of members or the bits as a number ---------

Read readEnum(Checker& checker, const ValueOps&, const FieldInfo& field, const Value& value, Scope& scope) {
    const std::vector<std::string>& names = field.enumNames;
    const std::string members = names.empty() ? "" : joinNames(names);
    // The position of a name in enumNames is taken as its meaning: the stored value for a plain
    // enum, the bit number for a mask. With names A, B, C, "C" gives 2, stored as 2 or as bit 2
    // (value 4). Reordering the names therefore changes what existing files mean. A value that is
    // not a text, or an unknown name, gives -1.
    auto memberIndex = [&](const Value& v) -> int {
        if (!v.isString()) return -1;
        auto it = std::find(names.begin(), names.end(), v.text());
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    };
    if (field.mask) {
        const std::string wanted = names.empty() ? "a number" : "a list of " + members + ", or a number";
        // A number is taken first and as raw bits, without comparing it to the names, so bits that
        // have no name can still be set. writeEnum depends on this for masks it cannot spell as
        // names.
        if (std::optional<uint32_t> bits = bitsOf(value)) return storeEnum(static_cast<int32_t>(*bits));
        if (!value.isArray() || names.empty()) return expected(checker, scope, value, wanted);
        // An empty list leaves this at 0, which is how a file clears the whole mask.
        uint32_t bits = 0;
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            const int member = memberIndex(value[i]);
            // Bit 31 is the last one in a 32-bit mask, and shifting by 32 or more would be
            // undefined, so a later member cannot be used in the list form.
            if (member < 0 || member > 31) {
                std::string hint = value[i].isString() ? closest(value[i].text(), names) : "";
                checker.issue(scope.doc, value[i],
                              "expected one of " + members + ", found " + describe(value[i]) + hint);
                // The loop goes on after a bad item so that one pass reports all of them. The flag
                // then makes the whole list fail, and no partly filled mask is stored.
                ok = false;
                continue;
            }
            // Members at positions 0 and 2 give 1 | 4 = 5. Naming a member twice changes nothing,
            // since its bit is already set.
            bits |= 1u << member;
        }
        if (!ok) return std::nullopt;
        return storeEnum(static_cast<int32_t>(bits));
    }
    if (value.isInteger()) {
        const std::optional<int32_t> number = int32Of(value);
        // With names, the number must be the position of one of them: three names accept 0..2.
        // Without names there is nothing to compare with, so any 32-bit integer passes.
        if (!number || (!names.empty() && (*number < 0 || *number >= static_cast<int32_t>(names.size()))))
            return expected(checker, scope, value,
                            names.empty() ? std::string("a 32-bit integer")
                                          : fmt::format("one of {} or its number 0..{}", members, names.size() - 1));
        return storeEnum(*number);
    }
    // Reached by anything that is not an integer. When the enum has no names the lookup cannot
    // succeed, so the message asks for a number instead of listing members.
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
    // Returning here for an enum without names also keeps names.size() - 1 further down from
    // wrapping around at size 0.
    if (names.empty()) return field.mask ? defRef("bits") : typed("integer");
    Schema member = Schema::object();
    member["enum"] = names;
    Schema choices = Schema::array();
    // Offers the same two forms that readEnum takes: a list of names or the bits for a mask, one
    // name or its position for a plain enum. A change to the accepted forms has to be made in both
    // places.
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

// A member by name, a mask as its list of members; the number when a member has no name.
void writeEnum(std::string& out, const ValueOps&, const FieldInfo& field, void* value) {
    int32_t member = 0;
    std::memcpy(&member, value, sizeof member);
    const std::vector<std::string>& names = field.enumNames;
    if (!field.mask) {
        // The sign is tested before the cast to size_t, where a negative member would turn into a
        // huge index. A value outside the names, such as 7 with three names, is written as the
        // number.
        if (member >= 0 && static_cast<size_t>(member) < names.size()) appendString(out, names[member]);
        else out += std::to_string(member);
        return;
    }
    const auto bits = static_cast<uint32_t>(member);
    // One bit for each name: three names give (1 << 3) - 1 = 7. Shifting a 32-bit value by 32 is
    // undefined, so 32 or more names take the full mask directly.
    const uint32_t named = names.size() >= 32 ? ~0u : (1u << names.size()) - 1;
    // A single unnamed bit makes the whole mask a number, because a list of names would lose that
    // bit. With three names, 9 (bits 0 and 3) is written as 9, while 5 becomes the first and third
    // names. The number is written unsigned, a form bitsOf accepts up to 4294967295.
    if (bits & ~named) {
        out += std::to_string(bits);
        return;
    }
    std::vector<const std::string*> set;
    for (size_t bit = 0; bit < names.size() && bit < 32; ++bit)
        if (bits >> bit & 1u) set.push_back(&names[bit]);
    appendList(out, set, [&](const std::string* name) { appendString(out, *name); });
}

// ---- LayerMask: a list of layers, or the bits as a number ----------------------------------------

Read readLayerMask(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    // The number form is tried first and sets the bits as they are; what is left must be a list of
    // layer numbers.
    if (std::optional<uint32_t> bits = bitsOf(value)) return store(LayerMask{*bits});
    if (!value.isArray()) return expected(checker, scope, value, "a list of layers 0..31, or a number");
    // Layers are only ever added to this mask with OR, so the result counts on a
    // default-constructed LayerMask having no bits set.
    LayerMask mask;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::optional<int64_t> layer = value[i].integer();
        // The limits keep the shift below defined, as 31 is the highest bit of the mask. Bad
        // entries are reported one by one, and the list is refused after the loop.
        if (!layer || *layer < 0 || *layer > 31) {
            checker.issue(scope.doc, value[i], "expected a layer 0..31, found " + describe(value[i]));
            ok = false;
            continue;
        }
        // Layers [0, 3] give 1 | 8 = 9. The unsigned 1u matters for layer 31, whose bit is the
        // sign bit of a signed int.
        mask.bits |= 1u << *layer;
    }
    if (!ok) return std::nullopt;
    return store(mask);
}
Schema schemaLayerMask(const ValueOps&, const FieldInfo&) { return defRef("layerMask"); }
// The list form is used for any value: 9 becomes [0, 3], no bits become [], and a full mask lists
// the layers 0 to 31.
void writeLayerMask(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    const uint32_t bits = static_cast<const LayerMask*>(value)->bits;
    std::vector<int> layers;
    for (int layer = 0; layer < 32; ++layer)
        if (bits >> layer & 1u) layers.push_back(layer);
    appendList(out, layers, [&](int layer) { out += std::to_string(layer); });
}

// ---- Asset: a name of the build's assets ---------------------------------------------------------

Read readAsset(Checker& checker, const ValueOps& ops, const FieldInfo&, const Value& value, Scope& scope) {
    std::string name;
    // The name is checked against the asset type of the field while reading, so a bad one is
    // reported at its place in the file. The asset itself is looked up only when the setter runs,
    // through the engine of the builder.
    if (!checker.assetName(value, ops.targetType(), scope, name)) return std::nullopt;
    // The setter keeps a pointer to ops, not a copy, so the ValueOps must outlive it. An empty
    // name sets the target to null without a lookup.
    return Setter([o = &ops, name = std::move(name)](void* address, Builder& builder, const Frame&) {
        o->setTarget(address, name.empty() ? nullptr : builder.engine().assets().find(name));
    });
}
Schema schemaAsset(const ValueOps& ops, const FieldInfo&) { return assetNameRef(ops.targetType()); }
void writeAsset(std::string& out, const ValueOps& ops, const FieldInfo&, void* value) {
    appendAssetName(out, ops.getTarget(value));
}
std::string noteAsset(const ValueOps& ops) { return "The name of a " + ops.targetType().shortName + " asset."; }

// ---- Object: an id of the file, or a template object ---------------------------------------------

Read readObject(Checker& checker, const ValueOps& ops, const FieldInfo&, const Value& value, Scope& scope) {
    std::optional<ObjectTarget> target = checker.objectTarget(value, scope);
    if (!target) return std::nullopt;
    // The target is worked out in two steps: checked against the file here, then resolved to an
    // object once a builder and a frame exist. Since the frame arrives with the call, the same
    // setter can be run for different frames.
    return Setter([o = &ops, target = std::move(*target)](void* address, Builder& builder, const Frame& frame) {
        o->setTarget(address, builder.resolve(target, frame));
    });
}
Schema schemaObject(const ValueOps&, const FieldInfo&) { return defRef("objectRef"); }
void writeObject(std::string& out, const ValueOps& ops, const FieldInfo&, void* value) {
    appendObject(out, static_cast<const SceneObject*>(ops.getTarget(value)));
}

// ---- Component: an id; the first component of the field's type on that object --------------------

Read readComponent(Checker& checker, const ValueOps& ops, const FieldInfo&, const Value& value, Scope& scope) {
    const TypeInfo& type = ops.targetType();
    // Null is handled before the text check because it is a valid value here: it clears the
    // reference instead of being reported.
    if (value.isNull())
        return Setter([o = &ops](void* address, Builder&, const Frame&) { o->setTarget(address, nullptr); });
    if (!value.isString())
        return expected(checker, scope, value, "the id of an object with a " + type.shortName + " component");
    std::optional<NodePath> node = checker.objectId(value, scope);
    if (!node) return std::nullopt;
    // The search runs on the plan, since no object has been built at this point. The result is the
    // position of the component on its object, which the setter uses later.
    const int index = checker.findComponent(*scope.plan, *node, type);
    // This result ends the read without an issue from here, unlike kNoComponent below, where the
    // object is known to lack the component.
    if (index == Checker::kUnknownComponent) return std::nullopt;
    if (index == Checker::kNoComponent) {
        checker.issue(scope.doc, value,
                      "object \"" + std::string(value.text()) + "\" has no " + type.shortName + " component");
        return std::nullopt;
    }
    return Setter([o = &ops, node = std::move(*node), index](void* address, Builder&, const Frame& frame) {
        // The index comes from the plan and is used unchecked. By the time this runs, the object
        // must exist in the frame and hold its components in the order in which findComponent
        // counted them.
        o->setTarget(address, frame.object(node)->components()[index].get());
    });
}
Schema schemaComponent(const ValueOps&, const FieldInfo&) { return nameOrNull(); }
void writeComponent(std::string& out, const ValueOps& ops, const FieldInfo&, void* value) {
    const auto* component = static_cast<const Component*>(ops.getTarget(value));
    // A component is written as the id of the object it sits on, the form readComponent takes. An
    // unset reference passes a null object on.
    appendObject(out, component ? &component->object() : nullptr);
}
std::string noteComponent(const ValueOps& ops) {
    return "The id of an object with a " + ops.targetType().shortName + " component.";
}

// ---- ResponseList: a list of calls ---------------------------------------------------------------

Read readResponseList(Checker& checker, const ValueOps&, const FieldInfo&, const Value& value, Scope& scope) {
    if (!value.isArray()) return expected(checker, scope, value, "a list of calls");
    std::vector<CallPlan> calls;
    // A failed call does not stop the loop, so problems in later calls are reported in the same
    // pass. The list is then refused as a whole, because leaving out a single call would change
    // what the response does.
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        std::optional<CallPlan> c = checker.call(value[i], scope);
        if (c) calls.push_back(std::move(*c));
        else ok = false;
    }
    if (!ok) return std::nullopt;
    return Setter([calls = std::move(calls)](void* address, Builder& builder, const Frame& frame) {
        std::vector<ResponseCall>& list = static_cast<ResponseList*>(address)->calls();
        // Clearing first makes the calls of the file replace whatever the list held, and keeps a
        // second run of the setter from adding them twice.
        list.clear();
        for (const CallPlan& c : calls) list.push_back(builder.call(c, frame));
    });
}
Schema schemaResponseList(const ValueOps&, const FieldInfo&) { return defRef("responseList"); }

// An argument that holds none of these types writes nothing, which would leave a key without a
// value. appendCall therefore tests for the empty argument before it writes the key.
void appendArgument(std::string& out, const Argument& argument) {
    if (const auto* flag = std::get_if<bool>(&argument)) out += *flag ? "true" : "false";
    else if (const auto* number = std::get_if<int32_t>(&argument)) out += std::to_string(*number);
    else if (const auto* real = std::get_if<float>(&argument)) appendFloat(out, *real);
    else if (const auto* text = std::get_if<std::string>(&argument)) appendString(out, *text);
    else if (const auto* object = std::get_if<Ref<SceneObject>>(&argument)) appendObject(out, object->get());
}

// { "target", "call", "argument" } as a file writes the call: a component's entry point by its
// type's short name, an asset's by its own name.
void appendCall(std::string& out, const ResponseCall& call) {
    out += "{\"target\": ";
    std::string name;
    // The object is looked at first because it decides what the target is: with an object, the
    // target is cast to Component; without one, to DataAsset. The casts are unchecked, so a call
    // has to keep to this pairing.
    if (SceneObject* object = call.object.get()) {
        appendObject(out, object);
        // Three cases share an object target: no method stands for "SetActive", a method with a
        // component becomes "Type.Method", and a method without one belongs to the object itself
        // and is written by its bare name.
        if (!call.method) name = "SetActive";
        else if (Identified* target = call.target.get())
            name = static_cast<Component*>(target)->type().shortName + "." + call.method->name;
        else name = call.method->name;
    } else {
        const Identified* asset = call.target.get();
        // The "@" tells an asset name from an object id, as both are written as text under the
        // same key.
        if (asset) appendString(out, "@" + static_cast<const DataAsset*>(asset)->name());
        else out += "null";
        name = call.method ? call.method->name : "";
    }
    out += ", \"call\": ";
    appendString(out, name);
    if (!std::holds_alternative<std::monostate>(call.argument)) {
        out += ", \"argument\": ";
        appendArgument(out, call.argument);
    }
    out += '}';
}

void writeResponseList(std::string& out, const ValueOps&, const FieldInfo&, void* value) {
    appendList(out, static_cast<const ResponseList*>(value)->calls(),
              [&](const ResponseCall& call) { appendCall(out, call); });
}

// ---- Reference: a constant, or { "useConstant", "constantValue", "variable" } --------------------

Read readReference(Checker& checker, const ValueOps& ops, const FieldInfo& field, const Value& value, Scope& scope) {
    const TypeInfo& variableType = ops.targetType();
    // A reference takes three forms: 5 is a constant, { "variable": "Speed" } uses an asset, and a
    // record may give both and choose with "useConstant". The plain constant is the default.
    bool useConstant = true;
    std::optional<Setter> constant;
    std::string variable;
    // An object is taken for the record form, so a constant whose own JSON form is an object has
    // to be given inside "constantValue".
    if (value.isObject()) {
        if (!checker.checkKeys(value, {"useConstant", "constantValue", "variable"}, scope.doc, "a reference"))
            return std::nullopt;
        bool ok = true;
        const Value* variableAt = value.find("variable");
        // Naming a variable is enough to select it. An explicit "useConstant" is read afterwards
        // so that it wins: with true and a variable, the constant is used while the variable stays
        // assigned.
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
            // The constant is read through the checker with the same field, so a range on the
            // field applies to it just as it would to a plain value.
            constant = checker.value(*ops.constantOps, field, *at, scope);
            ok = ok && constant;
        }
        if (!ok) return std::nullopt;
        // A warning and not an issue: the reference is still accepted and a setter is returned. {
        // "useConstant": false } on its own ends up here.
        if (!useConstant && variable.empty())
            checker.warn(scope.doc, value,
                         "\"" + field.name + "\" is set to use a variable but names none; using it is a fault at run time (name "
                         "one with \"variable\", or give the constant)");
    } else {
        constant = checker.value(*ops.constantOps, field, value, scope);
        if (!constant) return std::nullopt;
    }
    return Setter([o = &ops, useConstant, constant = std::move(constant), variable = std::move(variable)](
                      void* address, Builder& builder, const Frame& frame) {
        *o->useConstant(address) = useConstant;
        // A record without "constantValue" leaves the constant in the field as it was. The
        // variable below is always assigned, so a plain constant also clears a variable set
        // earlier.
        if (constant) (*constant)(o->constant(address), builder, frame);
        o->setTarget(address, variable.empty() ? nullptr : builder.engine().assets().find(variable));
    });
}

Schema schemaReference(const ValueOps& ops, const FieldInfo& field) {
    // The schema of the constant comes from the row of its own kind and is used twice: as the bare
    // value and under "constantValue".
    Schema constant = kindFormat(ops.constantOps->kind).schema(*ops.constantOps, field);
    Schema properties = Schema::object();
    properties["useConstant"] = typed("boolean");
    properties["constantValue"] = constant;
    properties["variable"] = assetNameRef(ops.targetType());
    // Refusing additional properties matches checkKeys in readReference; a new key has to be added
    // to both.
    Schema record = {{"type", "object"}, {"additionalProperties", false}};
    record["properties"] = properties;
    Schema schema = Schema::object();
    schema["anyOf"] = Schema::array({constant, record});
    return schema;
}

std::string noteReference(const ValueOps& ops) {
    return "A constant, or { \"variable\": name } of a " + ops.targetType().shortName + " asset.";
}

// The constant when it is used, { "variable": name } when not.
void writeReference(std::string& out, const ValueOps& ops, const FieldInfo& field, void* value) {
    // Only the half in use is written. A variable that is assigned but not used is left out, and
    // so is the constant when the variable is used. Reading { "variable": name } back selects the
    // variable without a "useConstant" key.
    if (*ops.useConstant(value)) {
        kindFormat(ops.constantOps->kind).write(out, *ops.constantOps, field, ops.constant(value));
        return;
    }
    out += "{\"variable\": ";
    appendAssetName(out, ops.getTarget(value));
    out += '}';
}

// ---- List: a JSON list of element values ---------------------------------------------------------

Read readList(Checker& checker, const ValueOps& ops, const FieldInfo& field, const Value& value, Scope& scope) {
    if (!value.isArray()) return expected(checker, scope, value, "a list");
    std::vector<Setter> elements;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
        // Elements are read with the field of the list, so its range, enum names and other
        // settings apply to the elements and not to the list. Going through the checker also lets
        // an element be of a kind with its own nested values.
        std::optional<Setter> element = checker.value(*ops.elementOps, field, value[i], scope);
        if (element) elements.push_back(std::move(*element));
        else ok = false;
    }
    if (!ok) return std::nullopt;
    return Setter([o = &ops, elements = std::move(elements)](void* address, Builder& builder, const Frame& frame) {
        // The resize comes first because at() needs the element to exist. It also cuts a longer
        // list down to the length in the file, and an empty list leaves no elements.
        o->resize(address, elements.size());
        for (size_t i = 0; i < elements.size(); ++i) elements[i](o->at(address, i), builder, frame);
    });
}

Schema schemaList(const ValueOps& ops, const FieldInfo& field) {
    Schema schema = typed("array");
    schema["items"] = kindFormat(ops.elementOps->kind).schema(*ops.elementOps, field);
    return schema;
}

void writeList(std::string& out, const ValueOps& ops, const FieldInfo& field, void* value) {
    // The element kind is the same throughout, so its writer is looked up once, before the loop.
    const auto writeElement = kindFormat(ops.elementOps->kind).write;
    out += '[';
    for (size_t i = 0, count = ops.size(value); i < count; ++i) {
        if (i > 0) out += ", ";
        writeElement(out, *ops.elementOps, field, ops.at(value, i));
    }
    out += ']';
}

// ---- The table -----------------------------------------------------------------------------------

constexpr std::array<KindFormat, kValueKindCount> kRows{{
    {ValueKind::Bool, readBool, writeBool, schemaBool, noNote},
    {ValueKind::Int, readInt, writeInt, schemaInt, noNote},
    {ValueKind::Float, readFloat, writeFloat, schemaFloat, noNote},
    {ValueKind::String, readString, writeString, schemaString, noNote},
    {ValueKind::Vector2, readVector2, writeVector2, schemaVector2, noNote},
    {ValueKind::Vector3, readVector3, writeVector3, schemaVector3, noNote},
    {ValueKind::Color, readColor, writeColor, schemaColor, noNote},
    {ValueKind::Enum, readEnum, writeEnum, schemaEnum, noNote},
    {ValueKind::LayerMask, readLayerMask, writeLayerMask, schemaLayerMask, noNote},
    {ValueKind::Asset, readAsset, writeAsset, schemaAsset, noteAsset},
    {ValueKind::Object, readObject, writeObject, schemaObject, noNote},
    {ValueKind::Component, readComponent, writeComponent, schemaComponent, noteComponent},
    {ValueKind::ResponseList, readResponseList, writeResponseList, schemaResponseList, noNote},
    {ValueKind::Reference, readReference, writeReference, schemaReference, noteReference},
    {ValueKind::List, readList, writeList, schemaList, noNote},
}};

// kindFormat uses the enumerator as an index, so two swapped rows would read one kind with the
// code of another. A row missing at the end is filled with null functions, which the null tests
// catch. Being constexpr, the check can run at compile time.
constexpr bool inKindOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].kind != static_cast<ValueKind>(i) || !kRows[i].read || !kRows[i].write || !kRows[i].schema ||
            !kRows[i].note)
            return false;
    return true;
}
static_assert(inKindOrder(), "one complete row per value kind, in enumerator order");

} // namespace

// The index is not checked, so kind must be a real enumerator. Readers, schemas and writers of
// references and lists come back through here for the kinds inside them.
const KindFormat& kindFormat(ValueKind kind) { return kRows[static_cast<size_t>(kind)]; }

std::optional<float> floatOf(const Value& value) {
    if (!value.isNumber()) return std::nullopt;
    const double number = value.number();
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    // The limit is checked on the double because converting an out-of-range value to float is
    // undefined.
    if (!(number >= -FLT_MAX && number <= FLT_MAX)) return std::nullopt;
    // Precision may be lost without a report: 0.1 becomes the nearest float, and 16777217 becomes
    // 16777216.
    return static_cast<float>(number);
}

std::optional<int32_t> int32Of(const Value& value) {
    const std::optional<int64_t> number = value.integer();
    // Compared as 64-bit before narrowing, so 2147483648 is refused instead of wrapping to a
    // negative number. An empty result from integer() is passed on as empty.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*number);
}

} // namespace seaside::content
