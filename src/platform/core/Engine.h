#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/GameObject.h"
#include "platform/core/ListCopy.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SlotStore.h"

namespace engine {

class Behaviour;

// Where systems run within a frame.
enum class Stage { Physics, Input, AnimatorIK, Render };
inline constexpr size_t kStageCount = static_cast<size_t>(Stage::Render) + 1;

// A part of the platform that works on every frame (physics, input, rendering).
class System {
public:
    virtual ~System() = default;
    virtual void Run(Stage stage) = 0;
    // The world is being torn down or a scene unloaded; drop what refers to dead objects.
    virtual void OnSceneUnloaded() {}
};

// Systems register themselves once for the process; every engine makes its own instances.
class SystemRegistry {
public:
    using Factory = std::unique_ptr<System> (*)();
    // `order` sorts the systems of one stage; lower runs first.
    static void Add(Stage stage, int order, Factory factory);
    struct Entry { Stage stage; int order; Factory factory; };
    static const std::vector<Entry>& All();
};

struct EngineOptions {
    double step = 1.0 / 60.0;  // unscaled frame time
    uint32_t seed = 1;
};

// The world and its frame loop. One engine runs at a time (Engine::Current(): the one made
// last of those that still exist). A new engine starts the game's class fields afresh.
//
// A frame (Step):
//  1. clocks advance; game delta = min(step, 1/3 s) x time scale
//  2. a scene load requested earlier is carried out
//  3. pending Starts, in creation order
//  4. application focus changes, then the main-thread queue
//  5. physics systems (only while game time runs)
//  6. input systems
//  7. Update
//  8. delayed calls and routine waits that are due
//  9. animator IK systems, LateUpdate, render systems
// 10. deferred destructions
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // What the other parts of the platform keep for this engine (the device, the audio, the
    // preferences, the services), and that of the running engine; throws std::logic_error
    // when no engine runs.
    SlotStore& slots() { return slots_; }
    static SlotStore& CurrentSlots();

    const EngineOptions& Options() const { return options_; }
    void SetStep(double step) { options_.step = step; }

    void Step();
    void StepFrames(int frames);
    // Steps until `seconds` of real time have passed.
    void StepSeconds(double seconds);

    // Clocks.
    int64_t frameCount() const { return frame_; }
    double deltaTime() const { return delta_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return gameTime_; }
    double realtimeSinceStartup() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    // Scenes. Loads take effect in the next frame and accept only names on the build list.
    using SceneFactory = std::function<bool(const std::string& name, std::vector<Ref<GameObject>>& roots)>;
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList() const { return buildList_; }
    void SetSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    bool HasPendingLoad() const { return pendingLoad_.has_value(); }
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return persistent_; }
    int sceneLoadCount() const { return sceneLoads_; }

    // Puts a new object tree into the active scene and runs its Awake/OnEnable.
    GameObject* AddToScene(const Ref<GameObject>& root);
    GameObject* CreateGameObject(std::string name);
    // A copy of `original`'s tree with every registered field; references into the tree point
    // into the copy. `parent` none: a new top-level object of the active scene.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // Lookup across the active scene and the persistent objects.
    ObjectPtr<GameObject> Find(std::string_view path) const;
    template <class T>
    ObjectPtr<T> FindFirstActive() const;
    // Every object, parents before their children; `fn` may change the tree as it goes.
    template <class F>
    void ForEachObject(F&& fn, bool includeInactive = true) const;

    // Application focus, delivered at the next frame's platform-event point.
    void QueueFocus(bool hasFocus) { pendingFocus_.push_back(hasFocus); }
    bool HasFocus() const { return hasFocus_; }

    Scheduler& scheduler() { return scheduler_; }
    System* FindSystem(const std::function<bool(System&)>& pred) const;
    // The first system of type S: looked for once per engine, then kept.
    template <class S>
    S* GetSystem() const {
        static const size_t kind = NewSystemKind();
        if (kind < systemsByKind_.size() && systemsByKind_[kind].known) return static_cast<S*>(systemsByKind_[kind].system);
        return static_cast<S*>(KeepSystem(kind, FindSystem([](System& s) { return dynamic_cast<S*>(&s) != nullptr; })));
    }

    // Behaviours in creation order (those that have woken).
    size_t BehaviourCount() const { return behaviours_.size(); }

    // Runs `fn` as the engine callback `what` of `who`, contained (see Callback::Run).
    template <class F>
    static void Safely(std::string_view what, const Object* who, F&& fn) noexcept {
        Callback::Run(what, {}, who, std::forward<F>(fn));
    }
    template <class F>
    static void Safely(std::string_view kind, std::string_view name, const Object* who, F&& fn) noexcept {
        Callback::Run(kind, name, who, std::forward<F>(fn));
    }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    void ActivateTree(GameObject& go);
    void DeactivateTree(GameObject& go);
    void WakeComponent(Behaviour& b);
    void EnableComponent(Behaviour& b);
    void DisableComponent(Behaviour& b);
    void OnParentChanged(GameObject& go, bool wasActive);
    void RunStarts();
    void RunFocus();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();
    void CarryOutLoad();
    void DestroyNow(Object& object);
    void DestroyTree(GameObject& go, bool callbacks, bool unlink = true);
    void DestroyComponentNow(Component& c, bool callbacks);
    void RunSystems(Stage stage);
    static size_t NewSystemKind();
    System* KeepSystem(size_t kind, System* system) const;
    void Unlink(GameObject& go);
    void SetSceneRecursive(GameObject& go, Scene* scene);

    EngineOptions options_;
    int64_t frame_ = 0;
    double delta_ = 0, unscaledDelta_ = 0, gameTime_ = 0, realTime_ = 0;
    float timeScale_ = 1;
    bool hasFocus_ = true;

    std::vector<std::string> buildList_;
    SceneFactory sceneFactory_;
    std::optional<std::pair<std::string, int>> pendingLoad_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad", -1};
    int sceneLoads_ = 0;

    std::vector<std::shared_ptr<Behaviour>> behaviours_;
    std::vector<std::shared_ptr<Behaviour>> pendingStart_, startsNow_;
    std::vector<std::shared_ptr<Object>> pendingDestroy_, destroyingNow_;
    bool behavioursDirty_ = false;
    // Who gets Update / LateUpdate, rebuilt after any change of who is enabled or started;
    // the epoch tells the per-frame loops that something changed while they run.
    std::vector<Behaviour*> updaters_, lateUpdaters_;
    bool updatersDirty_ = true;
    uint64_t lifecycleEpoch_ = 0;
    void LifecycleChanged() { updatersDirty_ = true; ++lifecycleEpoch_; }
    void RebuildUpdaters();
    std::vector<bool> pendingFocus_, focusNow_;
    Scheduler scheduler_;
    std::vector<std::pair<Stage, std::unique_ptr<System>>> systems_;  // by stage, then order
    // Where each stage's systems are in systems_, by Stage.
    std::array<std::pair<size_t, size_t>, kStageCount> stageSystems_{};
    struct KnownSystem {
        bool known = false;
        System* system = nullptr;
    };
    mutable std::vector<KnownSystem> systemsByKind_;  // by the number NewSystemKind gave the type
    SlotStore slots_;
};

template <class F>
void Engine::ForEachObject(F&& fn, bool includeInactive) const {
    auto visit = [&](const auto& self, GameObject& go) -> void {
        if (go.IsDestroyed() || (!includeInactive && !go.activeInHierarchy())) return;
        fn(go);
        const ListCopy<GameObject> children(go.transform()->Children());
        for (size_t i = 0; i < children.size(); ++i) self(self, *children[i]);
    };
    for (const Scene* s : {static_cast<const Scene*>(active_.get()), static_cast<const Scene*>(&persistent_)}) {
        const ListCopy<GameObject> roots(s->Roots());
        for (size_t i = 0; i < roots.size(); ++i) visit(visit, *roots[i]);
    }
}

template <class T>
ObjectPtr<T> Engine::FindFirstActive() const {
    T* found = nullptr;
    auto visit = [&](const auto& self, GameObject& go) -> bool {
        if (!go.activeInHierarchy()) return false;
        if (T* c = go.GetComponent<T>()) { found = c; return true; }
        for (const auto& child : go.transform()->Children())
            if (self(self, *child)) return true;
        return false;
    };
    for (const Scene* s : {static_cast<const Scene*>(active_.get()), static_cast<const Scene*>(&persistent_)}) {
        for (const auto& root : s->Roots())
            if (visit(visit, *root)) return found;
    }
    return nullptr;
}

}  // namespace engine
