/*
 * Passes a component's requests on to the engine: switching it goes to the activation functions,
 * delayed calls to the scheduler, routines to their runner. A method given as text is first
 * matched to an action its type registered; a miss is logged when scheduling and ignored when
 * asking or cancelling.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"

namespace seaside {
namespace {

// By name without interning it, so asking about a name the type never registered costs nothing.
const MethodInfo* actionNamed(const TypeInfo& type, std::string_view name) {
    for (const MethodInfo& method : type.actions)
        if (method.name == name) return &method;
    return nullptr;
}

} // namespace

// The object, life-cycle flags, hook indices and routine count keep their defaults, so a clone is
// created, activated and started afresh; cloneTree sets its object_ afterwards.
Component::Component(const Component& other)
    : Identified(other), type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // With no object yet, or once destroyed, only the flag changes. It is set before the calls
    // below because activateComponent returns early on a disabled component.
    if (!object_ || destroyed_) return;
    if (enabled)
        engine().activateComponent(*this);
    else
        engine().deactivateComponent(*this);
}

void Component::schedule(std::string_view method, float delay) {
    if (const MethodInfo* action = actionNamed(*type_, method))
        scheduleAction(*action, delay, false, 0);
    else
        reportUnknownAction(method);
}

void Component::schedule(MethodId method, float delay) {
    if (const MethodInfo* action = type_->action(method))
        scheduleAction(*action, delay, false, 0);
    else
        reportUnknownAction(methodName(method));
}

void Component::scheduleRepeating(std::string_view method, float delay, float interval) {
    if (const MethodInfo* action = actionNamed(*type_, method))
        scheduleAction(*action, delay, true, interval);
    else
        reportUnknownAction(method);
}

// At scaled time 10, a delay of 2.5 gives a due time of 12.5, and one of -1 gives 10.
void Component::scheduleAction(const MethodInfo& action, float delay, bool repeating, float interval) {
    // A negative or NaN delay is no delay: the call runs at the next pass.
    const double due = engine().time().time + (delay > 0 ? delay : 0.0f);
    engine().scheduler().schedule(*this, action, due, repeating, interval);
}

void Component::reportUnknownAction(std::string_view method) const {
    Log::error(type_->shortName + " on '" + object_->name() + "' has no scheduled method \"" +
               std::string(method) + "\"");
}

bool Component::isPending(std::string_view method) const {
    const MethodInfo* action = actionNamed(*type_, method);
    // A name the type never registered counts as not pending.
    return action && isPending(action->id);
}

bool Component::isPending(MethodId method) const {
    return engine().scheduler().isPending(*this, method);
}

void Component::cancel(std::string_view method) {
    if (const MethodInfo* action = actionNamed(*type_, method)) cancel(action->id);
}

void Component::cancel(MethodId method) {
    engine().scheduler().cancel(*this, method);
}
void Component::cancelAll() {
    engine().scheduler().cancelAll(*this);
}

void Component::startRoutine(Routine routine) {
    // It would never be stopped: routines stop when their object is deactivated.
    if (destroyed_ || !object_->activeInHierarchy()) {
        Log::error(type_->shortName + " on '" + object_->name() +
                   "' cannot start a routine while its object is inactive");
        return;
    }
    engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutines() {
    // The engine calls this for each component it deactivates with its object or destroys, so the
    // count spares the runner a call when there is nothing to stop.
    if (routineCount_ > 0) engine().routines().stopFor(*this);
}

} // namespace seaside
