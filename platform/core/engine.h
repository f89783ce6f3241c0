// The engine: scenes of the build, the objects in them, the frame loop, time, the scheduler,
// routines, the random generator, data assets and the preference store. Everything runs on
// one thread; nothing is locked.
//
// Sections: scenes and the build; objects; the frame; services.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/recent_entries.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/tween.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace seaside {

class PreferenceStore;
class Scheduler;
class RoutineRunner;
class PhysicsWorld;
class PhysicsWorld2D;
class UiSystem;
class HookList;
class AnimationRecord;
class Haptics;
class Analytics;
class Audio;
class Navigation;

enum class LoadMode { Single, Additive };

struct Scene {
    std::string name;
    std::string path;
    int buildIndex = -1;
    std::vector<SceneObject*> roots;
};

// One scene of the build: its name and how to fill a fresh scene with its objects. `populate`
// builds dormant objects (Engine::createDormant); the engine wakes them afterwards. It returns
// false when the scene could not be built (it has logged why).
struct SceneSource {
    std::string name;
    std::string path;
    std::function<bool(Engine&, Scene&)> populate;
};

struct EngineConfig {
    uint64_t seed = 0;
    // Preference store file; empty: the default under the user's data directory.
    std::filesystem::path prefsPath{};
    // Keep the store in memory (tests).
    bool memoryPrefs = false;
    // Analytics file; empty: the default under the user's data directory.
    std::filesystem::path analyticsPath{};
    // Keep analytics reports in memory only (tests).
    bool memoryAnalytics = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Scenes and the build ----------------------------------------------------------------

    void setBuild(std::vector<SceneSource> scenes);
    int sceneCount() const { return static_cast<int>(build_.size()); }
    const SceneSource& buildScene(int index) const { return build_.at(index); }
    // Requests a load at the end of the frame; out-of-range indices log an error and do nothing.
    // A single load destroys every object except those kept across loads; an additive one keeps
    // the loaded scenes. A scene that cannot be built is logged and leaves everything as it was.
    void loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    // Loads at once (start-up, tests); false when it failed. Inside a frame or from a component's
    // code it only requests the load, as loadScene does, so the objects being walked stay.
    bool loadSceneNow(int buildIndex, LoadMode mode = LoadMode::Single);
    Scene* activeScene() const { return activeScene_; }
    int activeSceneIndex() const { return activeScene_ ? activeScene_->buildIndex : -1; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // Build indices of the scenes loaded, in order: the last `kRecentEntries`, with the number of
    // earlier loads no longer kept.
    const RecentEntries<int>& scenesLoaded() const { return loadHistory_; }
    // An empty scene made in code; it becomes the active scene when there is none.
    Scene& createScene(std::string name);

    // ---- Objects ------------------------------------------------------------------------------

    // A live object at the root of the scene (the active one by default; an empty "Untitled"
    // scene is made when there is none), created and activated at once.
    SceneObject& createObject(std::string name, Scene* scene = nullptr);
    // An object being built: no hooks run until wake() (loader). Null: the active scene.
    SceneObject& createDormant(std::string name, Scene* scene);
    // Makes a dormant tree live: on creation for every object of it that is active, then on
    // activation, each in tree order.
    void wake(SceneObject& root);
    // A template object: lives outside every scene, never runs, is only cloned; objects built
    // under it (createDormant, then setParent) are part of it.
    SceneObject& createTemplate(std::string name);

    // Copies an object and its subtree into the active scene, or under parent (keeping the local
    // pose) if given: the components with their settings, where registered object, component and
    // response-list fields that point into the copied subtree point at the copy. The copy is
    // named "<name>(Clone)" and wakes at once (creation, then activation, when its parent is
    // active).
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);

    // Destruction happens at the end of the frame's phase list; it deactivates first, then runs
    // the destruction hooks. An object takes its subtree with it.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // The object's whole tree (from its root) survives single loads from now on.
    void keepAcrossLoads(SceneObject& object);

    // First component of the type in the loaded scenes, in scene order, then tree order; objects
    // kept across loads come last. Templates are never found.
    template <class T> T* findFirst(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> found;
        forEachObject([&](SceneObject& o) {
            if (includeInactive || o.activeInHierarchy())
                for (T* t : o.getComponents<T>())
                    found.push_back(t);
            return true;
        });
        return found;
    }
    // These see active objects only, in the same order.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* findByName(std::string_view name) const;
    // Walks every object of the loaded scenes (and those kept across loads) in order until visit
    // returns false.
    void forEachObject(const std::function<bool(SceneObject&)>& visit) const;
    size_t objectCount() const { return objectCount_; }

    // ---- The frame ----------------------------------------------------------------------------

    // One frame of `unscaledDelta` real seconds (headless: 1 / target frame rate): first frames,
    // physics steps, frame hooks, tweens, due scheduled calls and routines, after-frame hooks, drawing,
    // destruction, scene loads. Asked for from a component's code it logs an error and does nothing.
    void frame(float unscaledDelta);
    void frame() { frame(time_.headlessFrameDelta()); }
    void runFrames(int count);
    // Runs frames until `seconds` of real time have passed.
    void runSeconds(float seconds);

    // ---- Services ----------------------------------------------------------------------------

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // Pointer, touches, axes and the screen size; injected events apply at the next frame's start.
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    TweenService& tweens() { return tweens_; }
    AssetLibrary& assets() { return assets_; }
    // Opened on first use, so a run that fails to load never touches it.
    PreferenceStore& prefs();
    bool prefsOpened() const { return prefs_ != nullptr; }
    Scheduler& scheduler() { return *scheduler_; }
    RoutineRunner& routines() { return *routines_; }
    // The 3D physics world, made on first use.
    PhysicsWorld& physics();
    // The interface model: screen-space canvases and pointer routing, made on first use.
    UiSystem& ui();
    PhysicsWorld2D& physics2D() { return *physics2d_; }
    // Every animator trigger call, for tests and the run report; made on first use.
    AnimationRecord& animations();
    // Haptic pulses and the vibrator; made on first use.
    Haptics& haptics();
    // Publisher reports; made on first use, and its file is written only when a report is made.
    Analytics& analytics();
    // Sounds played and stopped, the voices sounding and their mixer; made on first use.
    Audio& audio();
#ifndef SEASIDE_NO_NAVIGATION
    // The navigation mesh and its agents; made on first use.
    Navigation& navigation();
#endif

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    SceneObject& newObject(std::string name);
    void wakeAll(std::vector<SceneObject*> roots);
    void activateTree(SceneObject& root);
    void activateTrees(const std::vector<SceneObject*>& roots);
    void deactivateTree(SceneObject& root);
    void activateComponent(Component& component);
    void deactivateComponent(Component& component);
    void registerHooks(Component& component);
    void unregisterHooks(Component& component);
    void runPendingStarts();
    void advanceTime(float unscaledDelta);
    void runPhysicsSteps();
    void runHookList(int list);
    void flushDestroyed();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void applySceneLoads();
    bool validBuildIndex(int buildIndex) const;
    bool performLoad(int buildIndex, LoadMode mode);
    void unloadScene(Scene& scene);
    void detachFromParent(SceneObject& object);
    void adoptAsRoot(SceneObject& object, Scene* scene);
    void attachChild(SceneObject& child, Transform& parent);
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    SceneObject& cloneTree(const SceneObject& original, Transform* parent, const Pose* pose);
    struct CopyMap;
    SceneObject& copyTree(const SceneObject& original, CopyMap& copies);

    EngineConfig config_;
    std::vector<SceneSource> build_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keptScene_;
    std::unique_ptr<Scene> templates_;
    Scene* activeScene_ = nullptr;
    RecentEntries<int> loadHistory_;
    struct LoadRequest {
        int buildIndex;
        LoadMode mode;
    };
    std::vector<LoadRequest> loadRequests_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startingNow_;
    std::unique_ptr<HookList[]> hookLists_;
    size_t objectCount_ = 0;
    bool inFrame_ = false;
    // Set while the engine is destroyed: objects made by hooks then stay dormant.
    bool shuttingDown_ = false;

    Time time_;
    Random random_;
    Input input_;
    AssetLibrary assets_;
    TweenService tweens_{time_};
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PhysicsWorld2D> physics2d_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AnimationRecord> animations_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Audio> audio_;
#ifndef SEASIDE_NO_NAVIGATION
    std::unique_ptr<Navigation> navigation_;
#endif
};

} // namespace seaside
