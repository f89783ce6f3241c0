/*
 * Passes a component's requests on to the engine of its object: enabling goes to the engine
 * itself, delayed calls to its scheduler and routines to its routine runner. The calls that take a
 * method's name turn it into a MethodId first. Everything that reaches the engine goes through
 * object_, so those calls need a component that is attached to an object.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scheduler.h"

namespace seaside {

Component::Component(const Component& other) : Identified(other), type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object, or once destroyed, the component only keeps the new flag, as there is
    // nothing to activate or deactivate.
    if (!object_ || destroyed_) return;
    if (enabled)
        engine().activateComponent(*this);
    else
        engine().deactivateComponent(*this);
}

void Component::schedule(std::string_view method, float delay) { schedule(methodId(method), delay); }

void Component::schedule(MethodId method, float delay) {
    const MethodInfo* action = type_->action(method);
    if (!action) {
        Log::error(type_->shortName + " on '" + object_->name() + "' has no scheduled method " + methodName(method));
        return;
    }
    // The scheduler gets an absolute time: a delay of 2 asked for at time 10 is due at 12.
    engine().scheduler().schedule(*this, *action, engine().time().time + delay, false, 0);
}

void Component::scheduleRepeating(std::string_view method, float delay, float interval) {
    const MethodInfo* action = type_->action(methodId(method));
    if (!action) {
        Log::error(type_->shortName + " on '" + object_->name() + "' has no scheduled method " + std::string(method));
        return;
    }
    engine().scheduler().schedule(*this, *action, engine().time().time + delay, true, interval);
}

bool Component::isPending(std::string_view method) const { return isPending(methodId(method)); }
bool Component::isPending(MethodId method) const { return engine().scheduler().isPending(*this, method); }
void Component::cancel(std::string_view method) { cancel(methodId(method)); }
void Component::cancel(MethodId method) { engine().scheduler().cancel(*this, method); }
void Component::cancelAll() { engine().scheduler().cancelAll(*this); }

void Component::startRoutine(Routine routine) {
    engine().routines().start(*this, std::move(routine), engine().time().frameCount);
}

void Component::stopRoutines() {
    // A component with no routines skips the call to the runner.
    if (routineCount_ > 0) engine().routines().stopFor(*this);
}

} // namespace seaside
