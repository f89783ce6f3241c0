// Component: the unit of behaviour on a scene object. Hooks are named after the moments they
// answer; only the per-frame hooks a type overrides are visited each frame.
#pragma once

#include "platform/core/handle.h"
#include "platform/reflect/reflect.h"

#include <string_view>

namespace seaside {

class Engine;
class SceneObject;
class Transform;
class Routine;
struct Contact;
struct VolumeEvent;
struct Contact2D;
struct VolumeEvent2D;

class Component : public Identified {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    // Inline (scene_object.h): frame hooks reach them every frame.
    inline Transform& transform() const;
    inline Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its activation hook has run.
    bool isActiveAndEnabled() const { return activated_; }

    // Moments of a component's life.
    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onFirstFrame() {}
    virtual void onDestroy() {}

    // Per-frame hooks: visited only when the type overrides them.
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onLateFrame() {}
    virtual void onDraw() {}

    // Physics events of this object's colliders and bodies.
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onVolumeEnter(const VolumeEvent&) {}
    virtual void onVolumeStay(const VolumeEvent&) {}
    virtual void onVolumeExit(const VolumeEvent&) {}
    virtual void onContactBegin2D(const Contact2D&) {}
    virtual void onContactStay2D(const Contact2D&) {}
    virtual void onContactEnd2D(const Contact2D&) {}
    virtual void onVolumeEnter2D(const VolumeEvent2D&) {}
    virtual void onVolumeStay2D(const VolumeEvent2D&) {}
    virtual void onVolumeExit2D(const VolumeEvent2D&) {}

    // Scheduled calls of this component's registered actions, in scaled seconds. A call never
    // runs inside the call that scheduled it; calls due together run in scheduling order; a call
    // survives deactivation and dies with the component. Scheduling a name the type did not
    // register logs an error; asking about or cancelling one does nothing.
    void schedule(std::string_view method, float delay);
    void schedule(MethodId method, float delay);
    // Runs after `delay`, then every `interval` (at most once per frame; an interval of 0 or
    // less repeats every frame in which scaled time moves on).
    void scheduleRepeating(std::string_view method, float delay, float interval);
    bool isPending(std::string_view method) const;
    bool isPending(MethodId method) const;
    void cancel(std::string_view method);
    void cancel(MethodId method);
    void cancelAll();

    // Resumable routines, stopped when the object is deactivated or destroyed. Starting one on
    // an inactive object logs an error and drops it.
    void startRoutine(Routine routine);
    void stopRoutines();

private:
    void scheduleAction(const MethodInfo& action, float delay, bool repeating, float interval);
    void reportUnknownAction(std::string_view method) const;

    friend class Engine;
    friend class SceneObject;
    friend class HookList;
    friend class RoutineRunner;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    // One byte for the flags, so a component's own fields start 8 bytes sooner.
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;
    bool activated_ : 1 = false;
    bool started_ : 1 = false;
    bool awaitingStart_ : 1 = false;
    bool destroyed_ : 1 = false;
    int32_t hookIndex_[kHookListCount] = {-1, -1, -1, -1};
    int32_t routineCount_ = 0;
};

} // namespace seaside

// The registry's template bodies, so that a component file including only this header can
// reflect its fields and be registered.
#include "platform/reflect/reflect_impl.h"
// The object's definition, which the inline accessors above need.
#include "platform/core/scene_object.h"
