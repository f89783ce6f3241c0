// The object a transform reader takes its value from: found by tag or set directly. InputType
// has the members UseTag and UseTarget.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/engine.h"

#include <string>

namespace seaside::kit {

template <class InputType>
SceneObject* sourceObject(const Engine& engine, InputType input, const Reference_String& tag,
                          const Ref<SceneObject>& object) {
    switch (input) {
    case InputType::UseTag: {
        // An empty tag names nothing, not the untagged objects.
        const std::string name = tag.usable() ? tag.Value() : std::string();
        return name.empty() ? nullptr : engine.findWithTag(name);
    }
    case InputType::UseTarget:
        return object.get();
    default:
        return nullptr;
    }
}

} // namespace seaside::kit
