// Template bodies of the registry (see platform/reflect/reflect.h). Included at the end of
// platform/core/component.h and platform/core/asset.h, once the types they touch are declared.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/reflect/reference.h"
#include "platform/reflect/reflect.h"
#include "platform/reflect/response_list.h"
#include "platform/core/scene_object.h"

namespace seaside {
namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsReference : std::false_type {};
template <class V, class X> struct IsReference<Reference<V, X>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type {};

// Matches a raw pointer only when its target derives from DataAsset, a test that needs the
// target's full definition. Other pointers fall through to the final assertion in makeValueOps.
template <class T> struct PointeeAsset : std::false_type {};
template <class P>
    requires std::is_base_of_v<DataAsset, P>
struct PointeeAsset<P*> : std::true_type {
    using type = P;
};

// Picks one branch at compile time and fills only the operations of that kind; the rest stay null,
// so a caller must look at kind before calling one. The lambdas capture nothing, which lets them
// convert to plain function pointers.
template <class T> ValueOps makeValueOps() {
    ValueOps ops{};
    if constexpr (std::is_same_v<T, bool>) ops.kind = ValueKind::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) ops.kind = ValueKind::Int;
    else if constexpr (std::is_same_v<T, float>) ops.kind = ValueKind::Float;
    else if constexpr (std::is_same_v<T, std::string>) ops.kind = ValueKind::String;
    else if constexpr (std::is_same_v<T, Vector2>) ops.kind = ValueKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) ops.kind = ValueKind::Vector3;
    else if constexpr (std::is_same_v<T, Color>) ops.kind = ValueKind::Color;
    else if constexpr (std::is_same_v<T, LayerMask>) ops.kind = ValueKind::LayerMask;
    else if constexpr (std::is_same_v<T, ResponseList>) ops.kind = ValueKind::ResponseList;
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "enum fields are stored as 32-bit integers");
        ops.kind = ValueKind::Enum;
    } else if constexpr (PointeeAsset<T>::value) {
        using P = typename PointeeAsset<T>::type;
        ops.kind = ValueKind::Asset;
        // The address of typeOf is stored, not its result. Calling it here could re-enter typeOf
        // for a type that is still registering, for example an asset with a pointer to its own
        // class, while its static is being initialised.
        ops.targetType = &Registry::typeOf<P>;
        ops.setTarget = [](void* value, Identified* target) {
            auto* asset = dynamic_cast<P*>(target);
            // A null target clears the field and succeeds; a target of another type returns false
            // and leaves the old value.
            if (target && !asset) return false;
            *static_cast<T*>(value) = asset;
            return true;
        };
        ops.getTarget = [](const void* value) -> Identified* { return *static_cast<const T*>(value); };
    } else if constexpr (IsRef<T>::value) {
        using P = typename T::element_type;
        if constexpr (std::is_same_v<P, SceneObject>) {
            ops.kind = ValueKind::Object;
        } else {
            static_assert(std::is_base_of_v<Component, P>, "Ref fields point at scene objects or components");
            ops.kind = ValueKind::Component;
            ops.targetType = &Registry::typeOf<P>;
        }
        ops.setTarget = [](void* value, Identified* target) {
            auto* typed = dynamic_cast<P*>(target);
            if (target && !typed) return false;
            *static_cast<T*>(value) = Ref<P>(typed);
            return true;
        };
        ops.getTarget = [](const void* value) -> Identified* { return static_cast<const T*>(value)->get(); };
    } else if constexpr (IsReference<T>::value) {
        using V = typename T::ValueType;
        using X = typename T::VariableType;
        ops.kind = ValueKind::Reference;
        ops.constantOps = &valueOps<V>();
        ops.targetType = &Registry::typeOf<X>;
        ops.useConstant = [](void* value) { return &static_cast<T*>(value)->useConstant; };
        ops.constant = [](void* value) -> void* { return &static_cast<T*>(value)->constantValue; };
        ops.setTarget = [](void* value, Identified* target) {
            auto* variable = dynamic_cast<X*>(target);
            if (target && !variable) return false;
            // Only the variable changes. A holder set to its constant goes on reading that until
            // useConstant is switched to false.
            static_cast<T*>(value)->variable = variable;
            return true;
        };
        ops.getTarget = [](const void* value) -> Identified* { return static_cast<const T*>(value)->variable; };
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        ops.kind = ValueKind::List;
        // Lists nest through their element type: a vector of vectors of float gives List, then
        // List, then Float.
        ops.elementOps = &valueOps<E>();
        ops.size = [](const void* value) { return static_cast<const T*>(value)->size(); };
        ops.resize = [](void* value, size_t count) { static_cast<T*>(value)->resize(count); };
        // The index is not checked and must be below size. The address goes stale when resize
        // reallocates the vector.
        ops.at = [](void* value, size_t index) -> void* { return &(*static_cast<T*>(value))[index]; };
    } else {
        static_assert(sizeof(T) == 0, "field type has no value kind");
    }
    return ops;
}

// The type of &T::onFrame names the class that declares the member, so it differs from Component's
// as soon as T or a base between them declares its own. Declaring onFrame and onDraw gives 1 | 8 =
// 9. Each hook must be accessible here and not overloaded, or the expression does not compile.
template <class T> uint32_t hookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) mask |= HookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>) mask |= HookLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) mask |= HookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::onDraw), void (Component::*)()>) mask |= HookDraw;
    if constexpr (!std::is_same_v<decltype(&T::onContactStay), void (Component::*)(const Contact&)>)
        mask |= HookContactStay;
    if constexpr (!std::is_same_v<decltype(&T::onVolumeStay), void (Component::*)(const VolumeEvent&)>)
        mask |= HookVolumeStay;
    return mask;
}

// A hook is answered when the class that declares the member found in T is a component class
// other than Component itself (PointerHandler's hooks are declared outside the component tree).
template <class M> struct MemberClass;
// Matches plain member functions only: a const or noexcept hook leaves MemberClass incomplete and
// stops the build.
template <class C, class R, class... A> struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <class M> constexpr bool overriddenHook() {
    using C = typename MemberClass<M>::type;
    return std::is_base_of_v<Component, C> && !std::is_same_v<C, Component>;
}

template <class T> uint32_t momentMaskOf() {
    uint32_t mask = 0;
    auto add = [&mask](bool answered, Moment moment) {
        if (answered) mask |= moment;
    };
    add(overriddenHook<decltype(&T::onCreate)>(), MomentCreate);
    add(overriddenHook<decltype(&T::onActivate)>(), MomentActivate);
    add(overriddenHook<decltype(&T::onDeactivate)>(), MomentDeactivate);
    add(overriddenHook<decltype(&T::onFirstFrame)>(), MomentFirstFrame);
    add(overriddenHook<decltype(&T::onDestroy)>(), MomentDestroy);
    add(overriddenHook<decltype(&T::onFrame)>(), MomentFrame);
    add(overriddenHook<decltype(&T::onPhysicsStep)>(), MomentPhysicsStep);
    add(overriddenHook<decltype(&T::onLateFrame)>(), MomentLateFrame);
    add(overriddenHook<decltype(&T::onDraw)>(), MomentDraw);
    add(overriddenHook<decltype(&T::onContactBegin)>(), MomentContactBegin);
    add(overriddenHook<decltype(&T::onContactStay)>(), MomentContactStay);
    add(overriddenHook<decltype(&T::onContactEnd)>(), MomentContactEnd);
    add(overriddenHook<decltype(&T::onVolumeEnter)>(), MomentVolumeEnter);
    add(overriddenHook<decltype(&T::onVolumeStay)>(), MomentVolumeStay);
    add(overriddenHook<decltype(&T::onVolumeExit)>(), MomentVolumeExit);
    add(overriddenHook<decltype(&T::onContactBegin2D)>(), MomentContactBegin2D);
    add(overriddenHook<decltype(&T::onContactStay2D)>(), MomentContactStay2D);
    add(overriddenHook<decltype(&T::onContactEnd2D)>(), MomentContactEnd2D);
    add(overriddenHook<decltype(&T::onVolumeEnter2D)>(), MomentVolumeEnter2D);
    add(overriddenHook<decltype(&T::onVolumeStay2D)>(), MomentVolumeStay2D);
    add(overriddenHook<decltype(&T::onVolumeExit2D)>(), MomentVolumeExit2D);
    // A type must have all three names before a pointer bit is tested. One that inherits them from
    // PointerHandler and overrides only onDrag gets MomentDrag alone.
    if constexpr (requires { &T::onPointerDown; &T::onDrag; &T::onPointerUp; }) {
        add(overriddenHook<decltype(&T::onPointerDown)>(), MomentPointerDown);
        add(overriddenHook<decltype(&T::onDrag)>(), MomentDrag);
        add(overriddenHook<decltype(&T::onPointerUp)>(), MomentPointerUp);
    }
    return mask;
}

std::string readableTypeName(const char* mangled);

} // namespace detail

// One table per type, built on first use and kept for the rest of the run, so FieldInfo can hold
// its address.
template <class T> const ValueOps& valueOps() {
    static const ValueOps ops = detail::makeValueOps<T>();
    return ops;
}

// Runs once per type, from the static in typeOf. The order of steps matters: add stores the
// description and sets its family, reflect then fills names and fields in place, and index comes
// last because it reads the final names. A reflect must not request typeOf for its own type, whose
// static is still being initialised.
template <class T> const TypeInfo& Registry::registerType() {
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>,
                  "registered types are components or data assets");
    auto info = std::make_unique<TypeInfo>();
    info->cppType = typeid(T);
    // Default names, such as game.Door for game::Door; a reflect that calls name replaces both.
    info->qualifiedName = info->shortName = detail::readableTypeName(typeid(T).name());
    info->isInstance = [](const Identified* o) { return dynamic_cast<const T*>(o) != nullptr; };
    if constexpr (std::is_base_of_v<DataAsset, T>) {
        info->isAsset = true;
        info->createAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
    } else {
        info->hooks = detail::hookMaskOf<T>();
        info->moments = detail::momentMaskOf<T>();
        // A component that is abstract or lacks an accessible default constructor is still
        // registered, with createComponent left empty. An asset must have one, because its new T()
        // above is unconditional.
        if constexpr (std::is_default_constructible_v<T>)
            info->createComponent = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_copy_constructible_v<T>)
            info->cloneComponent = [](const Component& c) {
                // The cast is unchecked: the argument must really be a T, and an object of a class
                // derived from T would be copied as its T part only.
                return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
            };
    }
    TypeInfo& stored = add(std::move(info));
    // An inherited reflect that takes the base's TypeBuilder does not match TypeBuilder<T>, so
    // such a type keeps its default names and has no fields.
    if constexpr (requires(TypeBuilder<T>& builder) { T::reflect(builder); }) {
        TypeBuilder<T> builder(stored);
        T::reflect(builder);
    }
    index(stored);
    return stored;
}

} // namespace seaside
