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
    // A value that the reference's example file writes for the field (JSON text), for fields
    // whose default a file cannot keep, such as the path of a sound; "" for none.
    std::string example;
    // Runtime state (filled on creation, written while running): never authored in a scene.
    bool runtimeOnly = false;
    // An object, component or asset the component does nothing without: lint warns when it is empty.
    bool required = false;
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

// Hooks a component type overrides. Only those per-frame hooks are visited; the stays of 3D
// contacts and volumes are prepared only for pairs with a type on either side that hears them.
enum Hook : uint32_t {
    HookFrame = 1u << 0,
    HookLateFrame = 1u << 1,
    HookPhysicsStep = 1u << 2,
    HookDraw = 1u << 3,
    HookContactStay = 1u << 4,
    HookVolumeStay = 1u << 5,
};
constexpr int kHookListCount = 4;

// The moments a component type answers: the hooks of Component (and of PointerHandler) it
// overrides. The engine visits per-frame hooks by `Hook`; this set describes the type.
enum Moment : uint32_t {
    MomentCreate = 1u << 0,
    MomentActivate = 1u << 1,
    MomentDeactivate = 1u << 2,
    MomentFirstFrame = 1u << 3,
    MomentDestroy = 1u << 4,
    MomentFrame = 1u << 5,
    MomentPhysicsStep = 1u << 6,
    MomentLateFrame = 1u << 7,
    MomentDraw = 1u << 8,
    MomentContactBegin = 1u << 9,
    MomentContactStay = 1u << 10,
    MomentContactEnd = 1u << 11,
    MomentVolumeEnter = 1u << 12,
    MomentVolumeStay = 1u << 13,
    MomentVolumeExit = 1u << 14,
    MomentContactBegin2D = 1u << 15,
    MomentContactStay2D = 1u << 16,
    MomentContactEnd2D = 1u << 17,
    MomentVolumeEnter2D = 1u << 18,
    MomentVolumeStay2D = 1u << 19,
    MomentVolumeExit2D = 1u << 20,
    MomentPointerDown = 1u << 21,
    MomentDrag = 1u << 22,
    MomentPointerUp = 1u << 23,
};
constexpr int kMomentCount = 24;
// "on creation", "each frame", "volume enter (3D)", ... for the moment of bit `index`.
const char* momentName(int index);

struct TypeInfo {
    std::string qualifiedName;
    std::string shortName;
    std::string menuPath;
    std::type_index cppType = typeid(void);
    bool isAsset = false;
    uint32_t hooks = 0;
    uint32_t moments = 0;  // Moment bits
    std::string family;    // key of the registration list's family (Registry::Family)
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
    FieldBuilder& example(std::string json) {
        field_->example = std::move(json);
        return *this;
    }
    FieldBuilder& runtimeOnly() {
        field_->runtimeOnly = true;
        return *this;
    }
    FieldBuilder& required() {
        field_->required = true;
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

    // A group of types registered together: a kit family folder, an engine subsystem, a game
    // folder. While a Family lives, the types registered belong to it; the reference pages of
    // `seaside docs` have one page per family, named by its key.
    struct FamilyInfo {
        std::string key;
        std::string title;
    };
    class Family {
    public:
        Family(std::string key, std::string title);
        ~Family();
        Family(const Family&) = delete;
        Family& operator=(const Family&) = delete;

    private:
        std::string previous_;
    };
    // Every family, in the order first opened.
    const std::vector<FamilyInfo>& families() const { return families_; }
    const FamilyInfo* family(std::string_view key) const;

private:
    template <class T> const TypeInfo& registerType();
    TypeInfo& add(std::unique_ptr<TypeInfo> info);
    void index(const TypeInfo& info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<const TypeInfo*> order_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::vector<FamilyInfo> families_;
    std::string openFamily_;
};


} // namespace seaside

// The template bodies live in platform/reflect/reflect_impl.h, which platform/core/component.h and
// platform/core/asset.h include at their end.
