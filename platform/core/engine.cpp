// Sections: hook lists; construction; scenes and the build; objects and their lifecycle;
// finding objects; cloning; destruction; the frame.
#include "platform/core/engine.h"

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#ifndef SEASIDE_NO_NAVIGATION
#include "platform/navigation/navigation.h"
#endif
#include "platform/physics/world.h"
#include "platform/physics2d/world.h"
#include "platform/services/analytics.h"
#include "platform/services/animator.h"
#include "platform/services/haptics.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <unordered_map>

namespace seaside {
namespace {

enum HookListIndex { FrameList, LateFrameList, PhysicsStepList, DrawList };
constexpr Hook kHookOfList[kHookListCount] = {HookFrame, HookLateFrame, HookPhysicsStep, HookDraw};
constexpr void (Component::*kHookMethod[kHookListCount])() = {&Component::onFrame, &Component::onLateFrame,
                                                              &Component::onPhysicsStep, &Component::onDraw};

// Pre-order walk of a subtree.
template <class Visit> void forSubtree(SceneObject& root, Visit&& visit) {
    visit(root);
    for (Transform* child : root.transform().children())
        forSubtree(child->object(), visit);
}

// Pre-order walk that stops as soon as visit returns false; false when it stopped.
bool walkWhile(SceneObject& root, const std::function<bool(SceneObject&)>& visit) {
    if (!visit(root)) return false;
    for (Transform* child : root.transform().children())
        if (!walkWhile(child->object(), visit)) return false;
    return true;
}

std::string buildRange(int count) {
    return count == 0 ? "the build has no scenes" : "the build's scenes are 0.." + std::to_string(count - 1);
}

} // namespace

// ---- Hook lists ---------------------------------------------------------------------------------

// The components to visit for one per-frame hook. Removal leaves a hole that is closed before the
// next walk, so adding, removing and switching components during a walk is safe: a component
// added during a walk is first visited by the next one, a removed one is not visited again, and
// none is visited twice.
class HookList {
public:
    void add(Component& component, int32_t& index) {
        index = static_cast<int32_t>(items_.size());
        items_.push_back(&component);
    }
    void remove(int32_t& index) {
        items_[index] = nullptr;
        index = -1;
        ++holes_;
    }
    // Calls hook on each component under one fault guard for the whole walk: a hook that throws
    // is reported naming its component, and the walk goes on with the next one.
    // The hook is a template argument so that each call is a plain virtual call.
    template <void (Component::*Hook)()> void walk() {
        if (holes_ > 0) compact();
        Component* current = nullptr;
        guardedSteps(
            0, items_.size(), [&](size_t i) { if ((current = items_[i])) (current->*Hook)(); },
            [&](size_t) { return current; }, [](size_t) {});
    }

    int list = 0;

private:
    void compact() {
        size_t out = 0;
        for (Component* c : items_) {
            if (!c) continue;
            c->hookIndex_[list] = static_cast<int32_t>(out);
            items_[out++] = c;
        }
        items_.resize(out);
        holes_ = 0;
    }

    std::vector<Component*> items_;
    size_t holes_ = 0;
};

// ---- Construction -------------------------------------------------------------------------------

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), keptScene_(std::make_unique<Scene>()),
      templates_(std::make_unique<Scene>()), hookLists_(std::make_unique<HookList[]>(kHookListCount)),
      random_(config_.seed), scheduler_(std::make_unique<Scheduler>()),
      routines_(std::make_unique<RoutineRunner>(time_)), physics2d_(std::make_unique<PhysicsWorld2D>()) {
    keptScene_->name = "KeptAcrossLoads";
    templates_->name = "Templates";
    for (int i = 0; i < kHookListCount; ++i)
        hookLists_[i].list = i;
    // 2D colliders follow the layer collision matrix of the 3D world.
    physics2d_->setLayerRule([this](int a, int b) { return !physics_ || physics_->layersCollide(a, b); });
}

Engine::~Engine() {
    // Deactivation and destruction hooks still run; objects they make now stay dormant, so this ends.
    shuttingDown_ = true;
    while (!scenes_.empty() || !keptScene_->roots.empty() || !templates_->roots.empty()) {
        while (!scenes_.empty()) {
            std::unique_ptr<Scene> scene = std::move(scenes_.back());
            scenes_.pop_back();
            unloadScene(*scene);
            if (activeScene_ == scene.get()) activeScene_ = nullptr;
        }
        unloadScene(*keptScene_);
        unloadScene(*templates_);
    }
}

PhysicsWorld& Engine::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>();
    return *physics_;
}

#ifndef SEASIDE_NO_NAVIGATION
Navigation& Engine::navigation() {
    if (!navigation_) navigation_ = std::make_unique<Navigation>(*this);
    return *navigation_;
}
#endif

UiSystem& Engine::ui() {
    if (!ui_) ui_ = std::make_unique<UiSystem>(*this);
    return *ui_;
}

PreferenceStore& Engine::prefs() {
    if (!prefs_) {
        std::filesystem::path path = config_.memoryPrefs         ? std::filesystem::path(":memory:")
                                     : config_.prefsPath.empty() ? PreferenceStore::defaultPath()
                                                                 : config_.prefsPath;
        prefs_ = std::make_unique<PreferenceStore>(path);
    }
    return *prefs_;
}

AnimationRecord& Engine::animations() {
    if (!animations_) animations_ = std::make_unique<AnimationRecord>(time_);
    return *animations_;
}

Haptics& Engine::haptics() {
    if (!haptics_) haptics_ = std::make_unique<Haptics>(time_);
    return *haptics_;
}

Analytics& Engine::analytics() {
    if (!analytics_) {
        std::filesystem::path file = config_.memoryAnalytics         ? std::filesystem::path()
                                     : config_.analyticsPath.empty() ? Analytics::defaultPath()
                                                                     : config_.analyticsPath;
        analytics_ = std::make_unique<Analytics>(time_, std::move(file));
    }
    return *analytics_;
}

Audio& Engine::audio() {
    if (!audio_) audio_ = std::make_unique<Audio>(time_, assets_);
    return *audio_;
}

// ---- Scenes and the build -----------------------------------------------------------------------

void Engine::setBuild(std::vector<SceneSource> scenes) {
    build_ = std::move(scenes);
}

bool Engine::validBuildIndex(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < sceneCount()) return true;
    Log::error("Scene load refused: build index " + std::to_string(buildIndex) + " is out of range (" +
               buildRange(sceneCount()) + ")");
    return false;
}

void Engine::loadScene(int buildIndex, LoadMode mode) {
    if (validBuildIndex(buildIndex)) loadRequests_.push_back({buildIndex, mode});
}

bool Engine::loadSceneNow(int buildIndex, LoadMode mode) {
    if (!validBuildIndex(buildIndex)) return false;
    // From inside a frame or a component's code the scenes being walked must stay.
    if (inFrame_ || insideDispatch()) {
        loadRequests_.push_back({buildIndex, mode});
        return true;
    }
    return performLoad(buildIndex, mode);
}

Scene& Engine::createScene(std::string name) {
    Scene& scene = *scenes_.emplace_back(std::make_unique<Scene>());
    scene.name = std::move(name);
    if (!activeScene_) activeScene_ = &scene;
    return scene;
}

bool Engine::performLoad(int buildIndex, LoadMode mode) {
    const SceneSource& source = build_[buildIndex];
    auto owned = std::make_unique<Scene>();
    Scene& scene = *owned;
    scene.name = source.name;
    scene.path = source.path;
    scene.buildIndex = buildIndex;

    // Built dormant beside the running scenes, so a scene that cannot be built changes nothing.
    if (!source.populate || !source.populate(*this, scene)) {
        Log::error("Scene '" + source.name + "' (build index " + std::to_string(buildIndex) +
                   ") could not be loaded");
        unloadScene(scene);
        return false;
    }

    std::vector<std::unique_ptr<Scene>> replaced;
    if (mode == LoadMode::Single) {
        // Destruction asked for before the load happens first, also for objects kept across loads.
        flushDestroyed();
        replaced.swap(scenes_);
    }
    scenes_.push_back(std::move(owned));
    if (mode == LoadMode::Single || !activeScene_) activeScene_ = &scene;
    // The new scene is already active, so objects the old scenes' hooks make land in it.
    for (const auto& old : replaced)
        unloadScene(*old);
    loadHistory_.push(buildIndex);
    if (mode == LoadMode::Single) time_.sceneLoadTime = time_.time;

    // Every object of the scene is created before any is activated.
    wakeAll(scene.roots);
    return true;
}

void Engine::unloadScene(Scene& scene) {
    // The roots are taken out first, so each destruction does not search the list. Hooks may add
    // objects to the scene while it unloads (they go in the next round) or re-parent the roots
    // taken out (the handles tell which ones are still there).
    while (!scene.roots.empty()) {
        std::vector<Ref<SceneObject>> roots(scene.roots.begin(), scene.roots.end());
        scene.roots.clear();
        for (const Ref<SceneObject>& root : roots)
            if (SceneObject* object = root.get(); object && !object->destroyed_) destroyNow(*object);
    }
}

void Engine::applySceneLoads() {
    // Loads requested while these scenes load wait for the end of the next frame, so a scene
    // that loads itself at once cannot stall the frame.
    std::vector<LoadRequest> requests;
    requests.swap(loadRequests_);
    for (const LoadRequest& request : requests)
        performLoad(request.buildIndex, request.mode);
}

// ---- Objects and their lifecycle ----------------------------------------------------------------

SceneObject& Engine::newObject(std::string name) {
    auto* object = new SceneObject(*this, std::move(name));
    ++objectCount_;
    return *object;
}

SceneObject& Engine::createDormant(std::string name, Scene* scene) {
    if (!scene) scene = activeScene_ ? activeScene_ : &createScene("Untitled");
    SceneObject& object = newObject(std::move(name));
    adoptAsRoot(object, scene);
    return object;
}

SceneObject& Engine::createObject(std::string name, Scene* scene) {
    SceneObject& object = createDormant(std::move(name), scene);
    wake(object);
    return object;
}

SceneObject& Engine::createTemplate(std::string name) {
    SceneObject& object = createDormant(std::move(name), templates_.get());
    object.isTemplate_ = true;
    return object;
}

void Engine::wake(SceneObject& root) {
    wakeAll({&root});
}

void Engine::wakeAll(std::vector<SceneObject*> roots) {
    if (shuttingDown_) return;
    for (SceneObject* root : roots)
        forSubtree(*root, [](SceneObject& o) { o.live_ = !o.isTemplate_; });
    std::vector<SceneObject*> ready;
    for (SceneObject* root : roots) {
        Transform* parent = root->transform_.parent_;
        if (!parent || parent->object_->activeInHierarchy_) ready.push_back(root);
    }
    activateTrees(ready);
}

void Engine::adoptAsRoot(SceneObject& object, Scene* scene) {
    object.transform_.parent_ = nullptr;
    scene->roots.push_back(&object);
    forSubtree(object, [&](SceneObject& o) { o.scene_ = scene; });
}

void Engine::attachChild(SceneObject& child, Transform& parent) {
    child.transform_.parent_ = &parent;
    parent.childList().push_back(&child.transform_);
    forSubtree(child, [&](SceneObject& o) { o.scene_ = parent.object_->scene_; });
}

void Engine::detachFromParent(SceneObject& object) {
    Transform& t = object.transform_;
    if (t.parent_) {
        std::erase(*t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else if (object.scene_) {
        // Searched from the back: objects are mostly detached soon after they were added (the
        // loader builds each child as a root, then parents it).
        auto& roots = object.scene_->roots;
        if (auto it = std::find(roots.rbegin(), roots.rend(), &object); it != roots.rend())
            roots.erase(std::next(it).base());
    }
}

void Engine::activateTree(SceneObject& root) {
    activateTrees({&root});
}

void Engine::activateTrees(const std::vector<SceneObject*>& roots) {
    // The objects that become active: live, active themselves, under an active parent.
    std::vector<SceneObject*> nodes;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        if (!o.live_ || !o.activeSelf_ || o.activeInHierarchy_) return;
        nodes.push_back(&o);
        for (Transform* child : o.transform_.children())
            self(self, child->object());
    };
    for (SceneObject* root : roots)
        collect(collect, *root);
    for (SceneObject* o : nodes)
        o->activeInHierarchy_ = true;

    // Creation for all of them first, then activation; hooks may change the tree, so each step
    // checks again that its object is still active.
    for (SceneObject* o : nodes) {
        for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
            Component& c = *o->components_[i];
            if (c.created_ || c.destroyed_) continue;
            c.created_ = true;
            guarded(&c, [&] { c.onCreate(); });
        }
    }
    // A scene's wake queues all its components to start at once: room for them in one block, not
    // a doubling queue whose old blocks the heap keeps.
    size_t starting = pendingStarts_.size();
    for (SceneObject* o : nodes) starting += o->components_.size();
    if (starting > pendingStarts_.capacity()) pendingStarts_.reserve(std::max(starting, 2 * pendingStarts_.capacity()));
    for (SceneObject* o : nodes)
        for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
            activateComponent(*o->components_[i]);
}

void Engine::deactivateTree(SceneObject& root) {
    std::vector<SceneObject*> nodes;
    forSubtree(root, [&](SceneObject& o) {
        if (o.activeInHierarchy_) nodes.push_back(&o);
    });
    // "Active in hierarchy" is already false for the whole subtree during the hooks.
    for (SceneObject* o : nodes)
        o->activeInHierarchy_ = false;
    for (SceneObject* o : nodes)
        // A hook may have activated the object again meanwhile; then it stays as it is.
        for (size_t i = 0; i < o->components_.size() && !o->activeInHierarchy_; ++i) {
            Component& c = *o->components_[i];
            c.stopRoutines();
            deactivateComponent(c);
        }
}

void Engine::activateComponent(Component& c) {
    if (c.activated_ || !c.enabled_ || c.destroyed_ || !c.created_ || !c.object_->activeInHierarchy_) return;
    c.activated_ = true;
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
    c.activated_ = false;
    unregisterHooks(c);
    guarded(&c, [&] { c.onDeactivate(); });
}

void Engine::registerHooks(Component& c) {
    for (int list = 0; list < kHookListCount; ++list)
        if ((c.type_->hooks & kHookOfList[list]) && c.hookIndex_[list] < 0)
            hookLists_[list].add(c, c.hookIndex_[list]);
}

void Engine::unregisterHooks(Component& c) {
    for (int list = 0; list < kHookListCount; ++list)
        if (c.hookIndex_[list] >= 0) hookLists_[list].remove(c.hookIndex_[list]);
}

void Engine::runPendingStarts() {
    // Components that first frames activate start in this same pass.
    while (!pendingStarts_.empty()) {
        startingNow_.swap(pendingStarts_);
        for (const Ref<Component>& ref : startingNow_) {
            Component* c = ref.get();
            if (!c) continue;
            c->awaitingStart_ = false;
            // Deactivated before its first frame: it starts after its next activation.
            if (!c->activated_ || c->started_) continue;
            c->started_ = true;
            guarded(c, [&] { c->onFirstFrame(); });
            if (c->activated_) registerHooks(*c);
        }
        startingNow_.clear();
    }
}

void Engine::keepAcrossLoads(SceneObject& object) {
    if (object.scene_ == templates_.get()) {
        Log::error("'" + object.name_ + "' is a template; only its clones can be kept across loads");
        return;
    }
    SceneObject* root = &object;
    while (root->transform_.parent_)
        root = root->transform_.parent_->object_;
    if (root->scene_ == keptScene_.get()) return;
    detachFromParent(*root);
    adoptAsRoot(*root, keptScene_.get());
}

// ---- Finding objects ----------------------------------------------------------------------------

void Engine::forEachObject(const std::function<bool(SceneObject&)>& visit) const {
    for (const auto& scene : scenes_)
        for (SceneObject* root : scene->roots)
            if (!walkWhile(*root, visit)) return;
    for (SceneObject* root : keptScene_->roots)
        if (!walkWhile(*root, visit)) return;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && *o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && *o.tag_ == tag) found.push_back(&o);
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

struct Engine::CopyMap {
    CopyLookup copyOf;
    std::vector<Component*> components;
};


SceneObject& Engine::copyTree(const SceneObject& original, CopyMap& copies) {
    SceneObject& copy = newObject(original.name_);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    copies.copyOf.emplace(&original, &copy);
    for (const auto& component : original.components_) {
        if (component->destroyed_) continue;
        const TypeInfo& type = *component->type_;
        if (!type.cloneComponent) {
            Log::error("'" + original.name_ + "': " + type.shortName +
                       " cannot be copied; the copy goes without it");
            continue;
        }
        std::unique_ptr<Component> clone = type.cloneComponent(*component);
        clone->object_ = &copy;
        copies.copyOf.emplace(component.get(), clone.get());
        copies.components.push_back(clone.get());
        copy.components_.push_back(std::move(clone));
    }
    for (Transform* child : original.transform_.children()) {
        SceneObject& childCopy = copyTree(child->object(), copies);
        childCopy.transform_.parent_ = &copy.transform_;
        copy.transform_.childList().push_back(&childCopy.transform_);
    }
    return copy;
}

SceneObject& Engine::cloneTree(const SceneObject& original, Transform* parent, const Pose* pose) {
    if (parent && parent->object_->destroyed_) {
        Log::error("'" + original.name_ + "' is cloned at the scene root: its parent '" +
                   parent->object_->name_ + "' is being destroyed");
        parent = nullptr;
    }
    CopyMap copies;
    SceneObject& copy = copyTree(original, copies);
    copy.name_ += "(Clone)";
    // Fields that point into the copied subtree point at the copy.
    for (Component* component : copies.components)
        for (const FieldInfo& field : component->type_->fields)
            if (const auto remap = kindOps(field.kind()).remap)
                remap(*field.ops, field.address(component), copies.copyOf);
    if (parent)
        attachChild(copy, *parent);
    else
        adoptAsRoot(copy, activeScene_ ? activeScene_ : &createScene("Untitled"));
    // Placed before it wakes, so its hooks see the final pose.
    if (pose) {
        copy.transform_.setPosition(pose->position);
        copy.transform_.setRotation(pose->rotation);
    }
    wake(copy);
    return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, Transform* parent) {
    return cloneTree(original, parent, nullptr);
}

SceneObject& Engine::instantiate(const SceneObject& original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent) {
    const Pose pose{position, rotation};
    return cloneTree(original, parent, &pose);
}

// ---- Destruction --------------------------------------------------------------------------------

void Engine::destroy(SceneObject& object) {
    if (object.destroyed_) return;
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
    if (c.created_) guarded(&c, [&] { c.onDestroy(); });
    unregisterHooks(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::destroyNow(SceneObject& object) {
    if (object.destroyed_) return;
    if (object.activeInHierarchy_) deactivateTree(object);
    // Marked first, so the destruction hooks can neither re-parent into the tree nor out of it.
    std::vector<SceneObject*> nodes;
    forSubtree(object, [&](SceneObject& o) { nodes.push_back(&o); });
    for (SceneObject* o : nodes)
        o->destroyed_ = true;
    for (SceneObject* o : nodes)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            c.stopRoutines();
            c.destroyed_ = true;
            if (c.created_) guarded(&c, [&] { c.onDestroy(); });
        }
    detachFromParent(object);
    // Children before parents, so no object outlives its subtree.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        SceneObject* o = *it;
        for (const auto& c : o->components_)
            unregisterHooks(*c);
        delete o;
        --objectCount_;
    }
}

// ---- The frame ----------------------------------------------------------------------------------

void Engine::runHookList(int list) {
    HookList& hooks = hookLists_[list];
    switch (list) {
    case FrameList: return hooks.walk<kHookMethod[FrameList]>();
    case LateFrameList: return hooks.walk<kHookMethod[LateFrameList]>();
    case PhysicsStepList: return hooks.walk<kHookMethod[PhysicsStepList]>();
    case DrawList: return hooks.walk<kHookMethod[DrawList]>();
    }
}

void Engine::advanceTime(float unscaledDelta) {
    // The real length, cut at the maximum, stretched by the time scale; NaN and negative values
    // count as 0.
    const float real = unscaledDelta > 0 ? unscaledDelta : 0.0f;
    const float cut = time_.maximumDeltaTime > 0 ? std::min(real, time_.maximumDeltaTime) : real;
    const float scale = time_.timeScale > 0 ? time_.timeScale : 0.0f;
    time_.unscaledDeltaTime = real;
    time_.deltaTime = cut * scale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

void Engine::runPhysicsSteps() {
    const float step = time_.fixedDeltaTime;
    if (!(step > 0)) {
        // No physics while the step length is not positive, and no burst when it comes back.
        time_.fixedTime = time_.time;
        return;
    }
    const double frameTime = time_.time;
    const float frameDelta = time_.deltaTime;
    time_.inPhysicsStep = true;
    time_.deltaTime = step;
    // The tolerance absorbs rounding between sums of frame lengths and sums of steps.
    while (time_.fixedTime + step <= frameTime + 1e-9 && time_.fixedTime + step > time_.fixedTime) {
        time_.fixedTime += step;
        time_.time = time_.fixedTime;
        runHookList(PhysicsStepList);
        if (physics_) physics_->step(step);
        physics2d_->step(step);
    }
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
    time_.inPhysicsStep = false;
}

void Engine::frame(float unscaledDelta) {
    if (inFrame_ || insideDispatch()) {
        Log::error("A frame was asked for inside a frame or a component's code; it is ignored");
        return;
    }
    struct FrameScope {
        bool& inFrame;
        explicit FrameScope(bool& flag) : inFrame(flag) { inFrame = true; }
        ~FrameScope() { inFrame = false; }
    } scope(inFrame_);

    // Input: events injected since the last frame apply; last frame's edges clear.
    input_.beginFrame();

    // Time: the clocks move to the end of this frame.
    advanceTime(unscaledDelta);

    // First frames: components activated since the last frame start now, before any of their
    // per-frame hooks; one activated later in this frame starts at the next frame's start.
    runPendingStarts();

    // Physics: the fixed steps that scaled time has reached, each with its hooks.
    runPhysicsSteps();

    // Frame hooks.
    runHookList(FrameList);

    // Navigation: agents walk the paths the frame hooks gave them.
#ifndef SEASIDE_NO_NAVIGATION
    if (navigation_) navigation_->update(time_.deltaTime);
#endif

    // Tweens, in scaled time.
    tweens_.advance();

    // Scheduled calls and routines that fell due.
    scheduler_->runDue(time_.time);
    routines_->resumeDue();

    // After-frame hooks.
    runHookList(LateFrameList);

    // Drawing.
    runHookList(DrawList);

    // Destruction asked for during the frame.
    flushDestroyed();

    // Scene loads asked for during the frame.
    applySceneLoads();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i)
        frame();
}

void Engine::runSeconds(float seconds) {
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end)
        frame();
}

} // namespace seaside
