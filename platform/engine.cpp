// Sections: hook lists; construction; scenes and the build; objects and their lifecycle;
// cloning; destruction; the frame.
#include "platform/engine.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scheduler.h"

#include <algorithm>
#include <unordered_map>

namespace seaside {
namespace {
// One current engine per thread. It lets code without an Engine reference, such as
// routineClockNow, find the engine it runs under.
thread_local Engine* currentEngine = nullptr;

// Entry i must be the hook flag of list i in HookListIndex below. The same number picks the slot
// in a component's hookIndex_, so both orders must change together.
constexpr Hook kHookOfList[kHookListCount] = {HookFrame, HookLateFrame, HookPhysicsStep, HookDraw};
enum HookListIndex { FrameList, LateFrameList, PhysicsStepList, DrawList };

// Pre-order walk of a subtree.
template <class Visit> void forSubtree(SceneObject& root, Visit&& visit) {
    visit(root);
    for (Transform* child : root.transform().children()) forSubtree(child->object(), visit);
}
} // namespace

double routineClockNow(bool unscaled) {
    Engine* engine = Engine::current();
    if (!engine) return 0;
    return unscaled ? engine->time().unscaledTime : engine->time().time;
}

// ---- Hook lists ---------------------------------------------------------------------------------

// The components to visit for one per-frame hook. Removal leaves a hole that is closed before the
// next walk, so adding, removing and switching components during a walk is safe: a component
// added during a walk is first visited by the next one, a removed one is not visited again.
class HookList {
public:
    void add(Component& component, int32_t& index) {
        index = static_cast<int32_t>(items_.size());
        items_.push_back(&component);
    }
    // The index must be 0 or more, as unregisterHooks checks. Leaving a hole keeps the other
    // components at their positions, so a walk in progress skips and repeats none.
    void remove(int32_t& index) {
        items_[index] = nullptr;
        index = -1;
        ++holes_;
    }
    template <class Call> void walk(Call&& call) {
        if (holes_ > 0) compact();
        // The count is taken once, so components added by a hook wait for the next walk. Items are
        // reached by index because add() may reallocate the vector during the walk.
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* c = items_[i]) call(*c);
    }
    size_t size() const { return items_.size() - holes_; }

private:
    void compact();
    std::vector<Component*> items_;
    size_t holes_ = 0;
    friend class Engine;
    int list_ = 0;
};

// ---- Construction -------------------------------------------------------------------------------

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), keptScene_(std::make_unique<Scene>()), templates_(std::make_unique<Scene>()),
      hookLists_(std::make_unique<HookList[]>(kHookListCount)), random_(config_.seed),
      scheduler_(std::make_unique<Scheduler>()), routines_(std::make_unique<RoutineRunner>()) {
    keptScene_->name = "KeptAcrossLoads";
    templates_->name = "Templates";
    for (int i = 0; i < kHookListCount; ++i) hookLists_[i].list_ = i;
    currentEngine = this;
}

Engine::~Engine() {
    // Hooks run while the scenes are torn down and must find this engine as the current one.
    // Afterwards the earlier current engine returns, or none if it was this one.
    Engine* previous = currentEngine;
    currentEngine = this;
    for (auto& scene : scenes_) unloadScene(*scene);
    unloadScene(*keptScene_);
    unloadScene(*templates_);
    currentEngine = previous == this ? nullptr : previous;
}

Engine* Engine::current() { return currentEngine; }

PreferenceStore& Engine::prefs() {
    if (!prefs_) {
        std::filesystem::path path = config_.memoryPrefs ? std::filesystem::path(":memory:")
                                     : config_.prefsPath.empty() ? PreferenceStore::defaultPath()
                                                                 : config_.prefsPath;
        prefs_ = std::make_unique<PreferenceStore>(path);
    }
    return *prefs_;
}

void HookList::compact() {
    size_t out = 0;
    // Closes the holes in place and keeps the order. Each survivor's stored index is rewritten: in
    // A, hole, C the index of C goes from 2 to 1. Writing while reading works because out never
    // passes the read position.
    for (Component* c : items_) {
        if (!c) continue;
        c->hookIndex_[list_] = static_cast<int32_t>(out);
        items_[out++] = c;
    }
    items_.resize(out);
    holes_ = 0;
}

// ---- Scenes and the build -----------------------------------------------------------------------

void Engine::setBuild(std::vector<SceneSource> scenes) { build_ = std::move(scenes); }

// Only queues the request; applySceneLoads runs it at the end of the frame, after the hook lists
// were walked.
void Engine::loadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("Scene load refused: build index " + std::to_string(buildIndex) + " is outside 0.." +
                   std::to_string(sceneCount() - 1));
        return;
    }
    loadRequests_.push_back({buildIndex, mode});
}

// Loads before it returns, unlike loadScene. With LoadMode::Single the objects of the scenes
// loaded so far are deleted during the call, so pointers to them must not be used afterwards.
bool Engine::loadSceneNow(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("Scene load refused: build index " + std::to_string(buildIndex) + " is outside 0.." +
                   std::to_string(sceneCount() - 1));
        return false;
    }
    Engine* previous = currentEngine;
    currentEngine = this;
    bool loaded = performLoad(buildIndex, mode);
    currentEngine = previous ? previous : this;
    return loaded;
}

Scene& Engine::createScene(std::string name) {
    Scene& scene = *scenes_.emplace_back(std::make_unique<Scene>());
    scene.name = std::move(name);
    if (!activeScene_) activeScene_ = &scene;
    return scene;
}

bool Engine::performLoad(int buildIndex, LoadMode mode) {
    if (mode == LoadMode::Single) {
        flushDestroyed();
        for (auto& scene : scenes_) unloadScene(*scene);
        scenes_.clear();
        activeScene_ = nullptr;
    }
    const SceneSource& source = build_[buildIndex];
    auto owned = std::make_unique<Scene>();
    Scene& scene = *owned;
    scene.name = source.name;
    scene.path = source.path;
    scene.buildIndex = buildIndex;
    scenes_.push_back(std::move(owned));
    // A missing populate function counts as a failure, like one that returns false. In a Single
    // load the old scenes are already gone by now, and a failure does not bring them back.
    if (!source.populate || !source.populate(*this, scene)) {
        Log::error("Scene '" + source.name + "' (build index " + std::to_string(buildIndex) + ") could not be loaded");
        unloadScene(scene);
        scenes_.pop_back();
        return false;
    }
    if (mode == LoadMode::Single || !activeScene_) activeScene_ = &scene;
    loadHistory_.push_back(buildIndex);
    // An additive load leaves this alone, so timeSinceLevelLoad counts on from the last Single
    // load. It is set before wakeAll, so the new scene's onCreate hooks already see the new value.
    if (mode == LoadMode::Single) time_.sceneLoadTime = time_.time;

    // Every object of the scene is created before any is activated.
    wakeAll(scene.roots);
    return true;
}

void Engine::unloadScene(Scene& scene) {
    // Works on a copy because destroyNow takes each root out of scene.roots through
    // detachFromParent.
    std::vector<SceneObject*> roots = scene.roots;
    for (SceneObject* root : roots) destroyNow(*root);
    scene.roots.clear();
}

void Engine::applySceneLoads() {
    // Loads requested while these scenes load wait for the end of the next frame, so a scene
    // that loads itself at once cannot stall the frame.
    std::vector<LoadRequest> requests;
    requests.swap(loadRequests_);
    for (const LoadRequest& request : requests) performLoad(request.buildIndex, request.mode);
}

// ---- Objects and their lifecycle ----------------------------------------------------------------

SceneObject& Engine::createDormant(std::string name, Scene* scene) {
    // The engine owns the object through this raw pointer until destroyNow deletes it.
    // activateTrees passes over it until wakeAll sets live_.
    auto* object = new SceneObject(*this, std::move(name));
    ++objectCount_;
    adoptAsRoot(*object, scene ? scene : activeScene_);
    return *object;
}

SceneObject& Engine::createObject(std::string name, Scene* scene) {
    if (!scene && !activeScene_) createScene("Untitled");
    SceneObject& object = createDormant(std::move(name), scene);
    wake(object);
    return object;
}

SceneObject& Engine::createTemplate(std::string name) {
    SceneObject& object = createDormant(std::move(name), templates_.get());
    // The mark makes wakeAll leave live_ false, so activateTrees skips the object. copyTree does
    // not copy the mark, so clones of a template wake as usual. Since templates_ is not in
    // scenes_, forEachObject does not visit templates.
    object.isTemplate_ = true;
    return object;
}

void Engine::wake(SceneObject& root) { wakeAll({&root}); }

void Engine::wakeAll(std::vector<SceneObject*> roots) {
    for (SceneObject* root : roots) forSubtree(*root, [](SceneObject& o) { o.live_ = !o.isTemplate_; });
    std::vector<SceneObject*> ready;
    for (SceneObject* root : roots) {
        Transform* parent = root->transform_.parent_;
        // A root under an inactive parent is only marked live; it can activate together with that
        // parent later.
        if (!parent || parent->object_->activeInHierarchy_) ready.push_back(root);
    }
    activateTrees(ready);
}

void Engine::adoptAsRoot(SceneObject& object, Scene* scene) {
    object.transform_.parent_ = nullptr;
    if (scene) scene->roots.push_back(&object);
    forSubtree(object, [&](SceneObject& o) { o.scene_ = scene; });
}

// An object is listed in its parent's children or, without a parent, in its scene's roots. scene_
// keeps its value here, so the caller must give the object a new place or delete it.
void Engine::detachFromParent(SceneObject& object) {
    Transform& t = object.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else if (object.scene_) {
        std::erase(object.scene_->roots, &object);
    }
}

void Engine::activateTree(SceneObject& root) { activateTrees({&root}); }

void Engine::activateTrees(const std::vector<SceneObject*>& roots) {
    // Objects that become active: live, active themselves, under an active parent.
    std::vector<SceneObject*> nodes;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        // An object that fails the test hides its subtree: if B under A is switched off, C under B
        // is not collected. One that is already active gets no second round of hooks.
        if (!o.live_ || !o.activeSelf_ || o.activeInHierarchy_) return;
        nodes.push_back(&o);
        for (Transform* child : o.transform_.children_) collect(child->object());
    };
    for (SceneObject* root : roots) collect(*root);
    // All flags are set before the first hook, so that hook already sees the whole set as active.
    for (SceneObject* o : nodes) o->activeInHierarchy_ = true;

    // On creation for all of them first, then on activation; hooks may change the tree, so
    // each step checks again that its object is still active.
    for (SceneObject* o : nodes) {
        if (!o->activeInHierarchy_) continue;
        o->created_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_ || c.destroyed_) continue;
            // Set before the hook, so a nested activation from inside onCreate does not call it
            // again.
            c.created_ = true;
            guarded(&c, [&] { c.onCreate(); });
            if (!o->activeInHierarchy_) break;
        }
    }
    for (SceneObject* o : nodes)
        for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
            activateComponent(*o->components_[i]);
}

void Engine::deactivateTree(SceneObject& root) {
    std::vector<SceneObject*> nodes;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.activeInHierarchy_) return;
        nodes.push_back(&o);
        for (Transform* child : o.transform_.children_) collect(child->object());
    };
    collect(root);
    // "Active in hierarchy" is already false for the whole subtree during the hooks.
    for (SceneObject* o : nodes) o->activeInHierarchy_ = false;
    for (SceneObject* o : nodes)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Routines stop on disabled components too, which get no onDeactivate.
            // deactivateComponent itself leaves routines alone, so this call is what ends them.
            c.stopRoutines();
            deactivateComponent(c);
        }
}

void Engine::activateComponent(Component& c) {
    if (c.activated_ || !c.enabled_ || c.destroyed_ || !c.created_ || !c.object_->activeInHierarchy_) return;
    c.activated_ = true;
    // Per-frame hooks wait for onFirstFrame: a component that has not started goes to
    // pendingStarts_, and runPendingStarts registers it. awaitingStart_ keeps a component that is
    // switched off and on again before then from being queued twice.
    if (c.started_) {
        registerHooks(c);
    } else if (!c.awaitingStart_) {
        c.awaitingStart_ = true;
        pendingStarts_.push_back(&c);
    }
    guarded(&c, [&] { c.onActivate(); });
}

void Engine::deactivateComponent(Component& c) {
    if (!c.activated_) return;
    // A component waiting in pendingStarts_ stays there; runPendingStarts passes over it if it is
    // not active again by then.
    c.activated_ = false;
    unregisterHooks(c);
    guarded(&c, [&] { c.onDeactivate(); });
}

void Engine::registerHooks(Component& c) {
    for (int list = 0; list < kHookListCount; ++list)
        if ((c.type_->hooks & kHookOfList[list]) && c.hookIndex_[list] < 0) hookLists_[list].add(c, c.hookIndex_[list]);
}

void Engine::unregisterHooks(Component& c) {
    for (int list = 0; list < kHookListCount; ++list)
        if (c.hookIndex_[list] >= 0) hookLists_[list].remove(c.hookIndex_[list]);
}

void Engine::runPendingStarts() {
    // Repeats because onFirstFrame may activate further components, which then start in the same
    // call. Taking the queue by swap lets hooks push to pendingStarts_ while the batch is walked.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> starting;
        starting.swap(pendingStarts_);
        for (const Ref<Component>& ref : starting) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared even when the component is skipped below; otherwise activateComponent would
            // not queue it again at its next activation.
            c->awaitingStart_ = false;
            // Deactivated before its first frame: it starts after its next activation.
            if (!c->activated_ || c->started_) continue;
            c->started_ = true;
            guarded(c, [&] { c->onFirstFrame(); });
            // The hook may have switched its own component off. activateComponent then registers
            // it at the next activation, since started_ is set.
            if (c->activated_) registerHooks(*c);
        }
        starting.clear();
        if (pendingStarts_.empty()) pendingStarts_.swap(starting);
    }
}

void Engine::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->transform_.parent_) root = root->transform_.parent_->object_;
    if (root->keptAcrossLoads_) return;
    detachFromParent(*root);
    adoptAsRoot(*root, keptScene_.get());
    forSubtree(*root, [](SceneObject& o) { o.keptAcrossLoads_ = true; });
}

// Visits the loaded scenes first and the kept objects last, each parent before its children,
// inactive objects included. A visit that returns false ends the whole walk. It runs over the live
// lists, so visit must not change the tree, and worldHash depends on this order.
void Engine::forEachObject(const std::function<bool(SceneObject&)>& visit) const {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        if (!visit(o)) return false;
        for (Transform* child : o.transform_.children_)
            if (!walk(child->object())) return false;
        return true;
    };
    for (const auto& scene : scenes_)
        for (SceneObject* root : scene->roots)
            if (!walk(*root)) return;
    for (SceneObject* root : keptScene_->roots)
        if (!walk(*root)) return;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) found.push_back(&o);
        return true;
    });
    return found;
}

SceneObject* Engine::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// ---- Cloning ------------------------------------------------------------------------------------

namespace {

using CopyMap = std::unordered_map<const Identified*, Identified*>;

// Redirects references that point into the copied tree. With A copied to A2 and its child B to B2,
// a field of A2 that held B now holds B2. A target outside the tree is not in the map and stays as
// it was.
void remapValue(const ValueOps& ops, void* value, const CopyMap& copies) {
    switch (ops.kind) {
    case ValueKind::Object:
    case ValueKind::Component:
        if (Identified* target = ops.getTarget(value)) {
            auto it = copies.find(target);
            if (it != copies.end()) ops.setTarget(value, it->second);
        }
        break;
    case ValueKind::ResponseList:
        for (ResponseCall& call : static_cast<ResponseList*>(value)->calls()) {
            if (auto it = copies.find(call.object.get()); it != copies.end())
                call.object = static_cast<SceneObject*>(it->second);
            if (auto it = copies.find(call.target.get()); it != copies.end()) call.target = it->second;
        }
        break;
    case ValueKind::List:
        for (size_t i = 0, n = ops.size(value); i < n; ++i) remapValue(*ops.elementOps, ops.at(value, i), copies);
        break;
    default:
        break;
    }
}

} // namespace

SceneObject& Engine::copyTree(const SceneObject& original, Scene* scene,
                              std::vector<std::pair<const Identified*, Identified*>>& copies) {
    // The copy is dormant: its hooks wait until instantiate has linked the tree and remapped its
    // fields. State such as activeInHierarchy_ is not carried over.
    SceneObject& copy = createDormant(original.name_, scene);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    copies.emplace_back(&original, &copy);
    for (const auto& component : original.components_) {
        if (component->destroyed_) continue;
        const TypeInfo& type = *component->type_;
        if (!type.cloneComponent) {
            Log::error("'" + original.name_ + "': " + type.shortName + " cannot be copied; the copy goes without it");
            continue;
        }
        std::unique_ptr<Component> clone = type.cloneComponent(*component);
        clone->object_ = &copy;
        copies.emplace_back(component.get(), clone.get());
        copy.components_.push_back(std::move(clone));
    }
    for (Transform* child : original.transform_.children_) {
        SceneObject& childCopy = copyTree(child->object(), scene, copies);
        // createDormant listed the child copy as a root of the scene, so it must leave that list
        // before it goes under its parent.
        detachFromParent(childCopy);
        childCopy.transform_.parent_ = &copy.transform_;
        copy.transform_.children_.push_back(&childCopy.transform_);
    }
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, Transform* parent) {
    if (!activeScene_ && !parent) createScene("Untitled");
    std::vector<std::pair<const Identified*, Identified*>> pairs;
    // The copy goes into the parent's scene, or the active one without a parent. It is linked to
    // the parent after copyTree, so a parent inside the original tree does not add to what is
    // copied.
    SceneObject& copy = copyTree(original, parent ? parent->object_->scene_ : activeScene_, pairs);
    copy.name_ += "(Clone)";
    CopyMap copies(pairs.begin(), pairs.end());
    for (auto& [from, to] : pairs) {
        auto* component = dynamic_cast<Component*>(to);
        if (!component) continue;
        for (const FieldInfo& field : component->type_->fields) remapValue(*field.ops, field.address(component), copies);
    }
    if (parent) {
        detachFromParent(copy);
        copy.transform_.parent_ = parent;
        parent->children_.push_back(&copy.transform_);
    }
    // Comes last, so onCreate and onActivate meet linked parents and remapped references.
    wake(copy);
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    // Placed before it wakes, so its hooks see the final pose.
    if (!activeScene_ && !parent) createScene("Untitled");
    std::vector<std::pair<const Identified*, Identified*>> pairs;
    SceneObject& copy = copyTree(original, parent ? parent->object_->scene_ : activeScene_, pairs);
    copy.name_ += "(Clone)";
    CopyMap copies(pairs.begin(), pairs.end());
    for (auto& [from, to] : pairs)
        if (auto* component = dynamic_cast<Component*>(to))
            for (const FieldInfo& field : component->type_->fields)
                remapValue(*field.ops, field.address(component), copies);
    if (parent) {
        detachFromParent(copy);
        copy.transform_.parent_ = parent;
        parent->children_.push_back(&copy.transform_);
    }
    // Linking to the parent leaves the local values as they were copied, so the pose is set after
    // it.
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    wake(copy);
    return copy;
}

// ---- Destruction --------------------------------------------------------------------------------

void Engine::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    // Only queued, so a hook that destroys its own object can still finish on it. An active object
    // destroyed in onFrame still gets onLateFrame and onDraw before the flush at the end of the
    // frame.
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    componentDestroyQueue_.push_back(&component);
}

void Engine::flushDestroyed() {
    // Destruction hooks may destroy more; those go in the same flush.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        // The swap leaves the member empty for hooks to add to, and the outer loop picks those up.
        // The null tests skip entries whose target is already gone.
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& ref : components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyQueue_);
        for (const Ref<SceneObject>& ref : objects)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.stopRoutines();
    deactivateComponent(c);
    c.destroyed_ = true;
    // onDestroy pairs with onCreate: a component on an object that was never active gets neither
    // of them.
    if (c.created_) guarded(&c, [&] { c.onDestroy(); });
    auto& list = c.object_->components_;
    // Searched only now because the hooks above may have changed the list. Erasing frees the
    // component, so c must not be used after this.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::destroyNow(SceneObject& object) {
    if (object.destroyed_) return;
    // Deactivates the whole subtree while its objects still exist. The nodes are gathered
    // afterwards, since onDeactivate may have changed the tree.
    if (object.activeInHierarchy_) deactivateTree(object);
    std::vector<SceneObject*> nodes;
    forSubtree(object, [&](SceneObject& o) { nodes.push_back(&o); });
    for (SceneObject* o : nodes) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->stopRoutines();
            c->destroyed_ = true;
            if (c->created_) guarded(c.get(), [&] { c->onDestroy(); });
        }
    }
    detachFromParent(object);
    // Children before parents, so no object outlives its subtree.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        SceneObject* o = *it;
        // Makes sure that no hook list keeps a pointer to a freed component.
        for (auto& c : o->components_) unregisterHooks(*c);
        delete o;
        --objectCount_;
    }
}

// ---- The frame ----------------------------------------------------------------------------------

void Engine::runHookList(int list) {
    auto call = [list](Component& c) {
        switch (list) {
        case FrameList: guarded(&c, [&] { c.onFrame(); }); break;
        case LateFrameList: guarded(&c, [&] { c.onLateFrame(); }); break;
        case PhysicsStepList: guarded(&c, [&] { c.onPhysicsStep(); }); break;
        case DrawList: guarded(&c, [&] { c.onDraw(); }); break;
        }
    };
    hookLists_[list].walk(call);
}

void Engine::frame(float unscaledDelta) {
    Engine* previous = currentEngine;
    currentEngine = this;

    // Time: the frame's real length, cut at the maximum, stretched by the time scale.
    time_.unscaledDeltaTime = unscaledDelta;
    // With a maximum of 0.25, a time scale of 2 and a real frame of 0.4 s, deltaTime is 0.5, while
    // unscaledTime moves on by the full 0.4.
    time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    ++time_.frameCount;

    runPendingStarts();

    // Physics: fixed steps that catch up with scaled time; each step runs its hooks, then the
    // simulation and its contact and volume callbacks.
    physicsAccumulator_ += time_.deltaTime;
    const double physicsStart = time_.time;
    double stepped = 0;
    // What is left below one step stays for the next frame: 0.05 s with steps of 0.02 runs two and
    // leaves 0.01. The test for a positive length keeps a step of 0 from looping forever; it is
    // repeated because a hook may change the length.
    while (time_.fixedDeltaTime > 0 && physicsAccumulator_ >= time_.fixedDeltaTime) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        stepped += time_.fixedDeltaTime;
        // Hooks see the time of their own step, in that example 0.02 and 0.04 after physicsStart.
        time_.time = physicsStart + stepped;
        time_.inPhysicsStep = true;
        runHookList(PhysicsStepList);
        time_.inPhysicsStep = false;
    }
    time_.time = physicsStart + time_.deltaTime;

    // Frame hooks, then due scheduled calls and routines.
    runPendingStarts();
    // The starts just above pick up components activated during the physics steps, so their first
    // onFrame comes in this same frame.
    runHookList(FrameList);
    scheduler_->runDue(time_.time);
    routines_->resumeDue(time_.time, time_.unscaledTime, time_.frameCount);

    // After-frame hooks, then drawing.
    runHookList(LateFrameList);
    runHookList(DrawList);

    // Structural changes: destruction, then scene loads.
    flushDestroyed();
    // Comes after the hook walks, because a Single load deletes the objects of the scenes loaded
    // so far.
    applySceneLoads();

    currentEngine = previous ? previous : this;
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Engine::runSeconds(float seconds) {
    // Real time counts, so a time scale of 0 does not hold up the loop. Whole frames run: 0.6 s at
    // 0.25 s a frame takes three. The small slack keeps rounding in the summed frame times from
    // adding another frame.
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) frame();
}

} // namespace seaside
