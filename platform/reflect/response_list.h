// Response lists: ordered calls wired in scene data. Each call names a target (a component on a
// scene object, a scene object's own SetActive, or a data asset), an entry point and an optional
// argument. A call whose target has been destroyed is dropped.
#pragma once

#include "platform/core/handle.h"
#include "platform/reflect/reflect.h"

#include <string_view>
#include <vector>

namespace seaside {

struct ResponseCall {
    Ref<SceneObject> object;            // the object called, or the owner of the component called
    Ref<Identified> target;             // the component or data asset called; empty for SetActive
    const MethodInfo* method = nullptr; // null for SetActive
    Argument argument;
};

class ResponseList {
public:
    // Runs the calls in order, each under the engine's fault guard. Calls added meanwhile run
    // from the next invocation.
    void invoke() const;
    bool empty() const { return calls_.empty(); }
    size_t size() const { return calls_.size(); }
    const std::vector<ResponseCall>& calls() const { return calls_; }
    std::vector<ResponseCall>& calls() { return calls_; }

    // Building in code; false (and nothing added) when the entry point is unknown or the argument
    // does not fit it.
    bool add(Component& target, std::string_view entryPoint, Argument argument = {});
    bool add(DataAsset& target, std::string_view entryPoint, Argument argument = {});
    void addSetActive(SceneObject& target, bool active);

private:
    std::vector<ResponseCall> calls_;
};

// True when the argument is what an entry point of that kind takes (no argument for None).
bool argumentFits(ArgKind kind, const Argument& argument);

} // namespace seaside
