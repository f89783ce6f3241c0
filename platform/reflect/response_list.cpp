/*
 * Builds and runs stored calls on scene objects, components and data assets. The add overloads
 * look up the entry point on the target's type and have argumentFits compare the argument with it,
 * so a mismatch is refused while the list is built, not when it runs. invoke then tells a method
 * call from a SetActive call by whether a method is set.
 */
#include "platform/reflect/response_list.h"

#include "platform/core/engine.h"

namespace seaside {

bool argumentFits(ArgKind kind, const Argument& argument) {
    switch (kind) {
    case ArgKind::None:
        return std::holds_alternative<std::monostate>(argument);
    case ArgKind::Bool:
        return std::holds_alternative<bool>(argument);
    case ArgKind::Int:
        return std::holds_alternative<int32_t>(argument);
    case ArgKind::Float:
        return std::holds_alternative<float>(argument);
    case ArgKind::String:
        return std::holds_alternative<std::string>(argument);
    case ArgKind::Object:
        return std::holds_alternative<Ref<SceneObject>>(argument);
    }
    return false;
}

void ResponseList::invoke() const {
    // The calls there were when it began; a call may change the list, so each is copied first.
    const size_t count = calls_.size();
    // The second bound matters when a call shortens the list: if the first of three calls empties
    // it, the loop stops at i = 1 instead of reading past the end.
    for (size_t i = 0; i < count && i < calls_.size(); ++i) {
        const ResponseCall call = calls_[i];
        if (!call.method) {
            if (SceneObject* object = call.object.get()) {
                // An argument that is not a bool leaves this pointer null and counts as false, so
                // the object is switched off.
                const bool* active = std::get_if<bool>(&call.argument);
                guarded(object, [&] { object->setActive(active && *active); });
            }
            continue;
        }
        Identified* target = call.target.get();
        if (!target) continue;
        guarded(target, [&] { call.method->invoke(target, call.argument); });
    }
}

bool ResponseList::add(Component& target, std::string_view entryPoint, Argument argument) {
    const MethodInfo* method = target.type().entryPoint(entryPoint);
    if (!method || !argumentFits(method->arg, argument)) return false;
    calls_.push_back({&target.object(), Ref<Identified>(&target), method, std::move(argument)});
    return true;
}

bool ResponseList::add(DataAsset& target, std::string_view entryPoint, Argument argument) {
    const MethodInfo* method = target.type().entryPoint(entryPoint);
    if (!method || !argumentFits(method->arg, argument)) return false;
    calls_.push_back({nullptr, Ref<Identified>(&target), method, std::move(argument)});
    return true;
}

void ResponseList::addSetActive(SceneObject& target, bool active) {
    ResponseCall& call = calls_.emplace_back();
    // The method stays null, which is how invoke recognises this form of call.
    call.object = &target;
    call.argument = active;
}

} // namespace seaside
