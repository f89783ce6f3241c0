// The registry: every component and data-asset type with its names, factory, fields and entry
// points. The scene loader, response lists, lint, the JSON Schema and the scheduler's calls by
// method name all go through it.
//
// Sections: the type-erased operations of a value (those shared by its kind are in value_kind.h);
// fields and methods; TypeInfo; TypeBuilder (used by each type's `reflect`); Registry.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/reflect/value_kind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <type_traits>
#include <variant>
#include <vector>

namespace seaside {

class Component;
class DataAsset;
class SceneObject;
class ResponseList;
struct TypeInfo;
template <class T, class V> struct Reference;

// A set of layers 0..31.
struct LayerMask {
    uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

// ---- Values ------------------------------------------------------------------------------------

// What can be done with a value of one C++ type at an address, without knowing that type.
struct ValueOps {
    ValueKind kind;
    // Asset and Component kinds, and the variable of a Reference: the type pointed at.
    const TypeInfo& (*targetType)() = nullptr;
    // Asset and Component: store a target; false when it is not of the target type.
    bool (*setTarget)(void* value, Identified* target) = nullptr;
    Identified* (*getTarget)(const void* value) = nullptr;
    // Reference: its parts; the variable goes through setTarget/getTarget.
    bool* (*useConstant)(void* value) = nullptr;
    void* (*constant)(void* value) = nullptr;
    const ValueOps* constantOps = nullptr;
    // List: its elements.
    const ValueOps* elementOps = nullptr;
    size_t (*size)(const void* value) = nullptr;
    void (*resize)(void* value, size_t count) = nullptr;
    void* (*at)(void* value, size_t index) = nullptr;
};

template <class T> const ValueOps& valueOps();

// ---- Fields and methods ------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    const ValueOps* ops = nullptr;
    std::function<void*(Identified*)> address;
    std::vector<std::string> enumNames;  // Enum kinds (also of list elements)
    bool mask = false;                   // an enum field holding a bit set over its members
    bool hasRange = false;
    float rangeMin = 0, rangeMax = 0;
    std::string hint;
    // Runtime state (filled on creation, written while running): never authored in a scene.
    bool runtimeOnly = false;
    // A text naming a file under the content root, which every content file making the type gives
    // and the loader checks where it is written (a clip's WAV file).
    bool contentFile = false;

    ValueKind kind() const { return ops->kind; }
};

enum class ArgKind { None, Bool, Int, Float, String, Object };
using Argument = std::variant<std::monostate, bool, int32_t, float, std::string, Ref<SceneObject>>;
const char* argKindName(ArgKind kind);

using MethodId = uint32_t;
MethodId methodId(std::string_view name);
const std::string& methodName(MethodId id);

struct MethodInfo {
    std::string name;
    MethodId id = 0;
    ArgKind arg = ArgKind::None;
    std::function<void(Identified*, const Argument&)> invoke;
};

// ---- TypeInfo ----------------------------------------------------------------------------------

// Per-frame hooks a component type overrides; only those are visited.
enum Hook : uint32_t {
    HookFrame = 1u << 0,
    HookLateFrame = 1u << 1,
    HookPhysicsStep = 1u << 2,
    HookDraw = 1u << 3,
};
constexpr int kHookListCount = 4;

struct TypeInfo {
    std::string qualifiedName;
    std::string shortName;
    std::string menuPath;
    std::type_index cppType = typeid(void);
    bool isAsset = false;
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<DataAsset>()> createAsset;
    std::function<std::unique_ptr<Component>(const Component&)> cloneComponent;  // empty: not clonable
    std::function<bool(const Identified*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> entryPoints;
    std::vector<MethodInfo> actions;

    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* entryPoint(std::string_view name) const;
    const MethodInfo* action(MethodId id) const;
};

// ---- TypeBuilder -------------------------------------------------------------------------------

class FieldBuilder {
public:
    explicit FieldBuilder(FieldInfo& field) : field_(&field) {}
    FieldBuilder& range(float min, float max) {
        field_->hasRange = true;
        field_->rangeMin = min;
        field_->rangeMax = max;
        return *this;
    }
    FieldBuilder& hint(std::string text) {
        field_->hint = std::move(text);
        return *this;
    }
    template <class Names> FieldBuilder& enumNames(const Names& names) {
        field_->enumNames.assign(std::begin(names), std::end(names));
        return *this;
    }
    FieldBuilder& mask() {
        field_->mask = true;
        return *this;
    }
    FieldBuilder& runtimeOnly() {
        field_->runtimeOnly = true;
        return *this;
    }
    FieldBuilder& contentFile() {
        field_->contentFile = true;
        return *this;
    }
    FieldInfo& info() { return *field_; }

private:
    FieldInfo* field_;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    // Qualified name, e.g. "Tarvell.GetSet.G_AddSetInteger"; the short name is its last part.
    TypeBuilder& name(std::string qualified) {
        type_.shortName = qualified.substr(qualified.rfind('.') + 1);
        type_.qualifiedName = std::move(qualified);
        return *this;
    }
    TypeBuilder& menu(std::string path) {
        type_.menuPath = std::move(path);
        return *this;
    }

    // Attributes are objects with `applyTo(FieldInfo&)`, such as the enum-flag marker.
    template <class F, class C, class... Attributes>
    FieldBuilder field(std::string name, F C::*member, const Attributes&... attributes) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo& info = type_.fields.emplace_back();
        info.name = std::move(name);
        info.ops = &valueOps<F>();
        info.address = [member](Identified* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
        (attributes.applyTo(info), ...);
        return FieldBuilder(info);
    }

    template <class C, class... A> TypeBuilder& entry(std::string name, void (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T> && sizeof...(A) <= 1);
        type_.entryPoints.push_back(makeMethod(std::move(name), method));
        return *this;
    }

    // A method that runs as a scheduled call under its name.
    template <class C> TypeBuilder& action(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.actions.push_back(makeMethod(std::move(name), method));
        return *this;
    }

private:
    template <class A> static constexpr ArgKind argKindOf() {
        using V = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<V, int32_t>) return ArgKind::Int;
        else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<V, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<V, SceneObject*>) return ArgKind::Object;
        else static_assert(sizeof(V) == 0, "entry point argument must be bool, int32_t, float, text or SceneObject*");
    }

    template <class C> static MethodInfo makeMethod(std::string name, void (C::*method)()) {
        MethodInfo info;
        info.id = methodId(name);
        info.name = std::move(name);
        info.invoke = [method](Identified* target, const Argument&) { (static_cast<T*>(target)->*method)(); };
        return info;
    }

    template <class C, class A> static MethodInfo makeMethod(std::string name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo info;
        info.id = methodId(name);
        info.name = std::move(name);
        info.arg = argKindOf<Arg>();
        info.invoke = [method](Identified* target, const Argument& argument) {
            if constexpr (std::is_same_v<Arg, SceneObject*>) {
                auto* ref = std::get_if<Ref<SceneObject>>(&argument);
                (static_cast<T*>(target)->*method)(ref ? ref->get() : nullptr);
            } else {
                auto* value = std::get_if<Arg>(&argument);
                (static_cast<T*>(target)->*method)(value ? *value : Arg{});
            }
        };
        return info;
    }

    TypeInfo& type_;
};

// ---- Registry ----------------------------------------------------------------------------------

class Registry {
public:
    static Registry& global();

    // The type's description, registering it on first use (its static `reflect(TypeBuilder<T>&)`
    // names it; a type without one is registered under its C++ name with no fields).
    template <class T> static const TypeInfo& typeOf() {
        static const TypeInfo& info = global().registerType<T>();
        return info;
    }

    // By qualified or short name; null when unknown. A short name that two types share names
    // neither: each is found by its written name only.
    const TypeInfo* find(std::string_view name) const;
    // The name that always finds the type: its qualified name, or "global." and its name for a
    // type of the global namespace (whose qualified name is its short name).
    static std::string writtenName(const TypeInfo& type);
    // Every registered type, in registration order.
    const std::vector<const TypeInfo*>& all() const { return order_; }

private:
    template <class T> const TypeInfo& registerType();
    TypeInfo& add(std::unique_ptr<TypeInfo> info);
    void index(const TypeInfo& info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<const TypeInfo*> order_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
};


} // namespace seaside

// The template bodies live in platform/reflect/reflect_impl.h, which platform/core/component.h and
// platform/core/asset.h include at their end.
