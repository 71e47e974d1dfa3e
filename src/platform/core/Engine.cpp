/*
 * Drives one world through its frames and takes behaviours from Awake through enabling, Start and
 * updates to destruction. Step moves the clocks and then runs its phases in a fixed order;
 * requests for starts, focus changes, loads and destructions wait in pending members until their
 * phase comes. The start, focus and destroy lists are swapped with a second list before being
 * walked, so callbacks can queue more without disturbing the walk. Changes of who is enabled,
 * started or destroyed go through LifecycleChanged, which makes the update lists stale and tells
 * running update loops to recheck. Behaviour callbacks run inside Safely.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/FrameAllocations.h"
#include "platform/core/ListCopy.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeInfo.h"

namespace engine {

namespace {
Engine* current = nullptr;
std::vector<Engine*> live;  // in the order they were made

// The log's clock callback. With no engine running it leaves both outputs as the caller set them.
void LogClock(int64_t& frame, double& gameTime) {
    if (!current) return;
    frame = current->frameCount();
    gameTime = current->time();
}

// A function-local static, so it is constructed on first use and registrations made during static
// initialisation, from whichever source file, find a ready list.
std::vector<SystemRegistry::Entry>& Systems() {
    static std::vector<SystemRegistry::Entry> all;
    return all;
}
}  // namespace

void SystemRegistry::Add(Stage stage, int order, Factory factory) { Systems().push_back({stage, order, factory}); }
const std::vector<SystemRegistry::Entry>& SystemRegistry::All() { return Systems(); }

Engine::Engine(EngineOptions options) : options_(options), active_(std::make_unique<Scene>("", -1)) {
    live.push_back(this);
    // Set before the factories below run, so a system that asks for the current engine while being
    // made gets this one.
    current = this;
    TypeRegistry::ResetClassFields();
    Log::SetClock(&LogClock);
    Random::Seed(options_.seed);
    MainThreadQueue::Clear();
    Callback::ForgetReports();
    // Sorted as a copy, so the registry keeps its registration order. The sort is stable: systems
    // with equal stage and order run in the order they registered.
    auto entries = SystemRegistry::All();
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
    });
    for (const auto& e : entries) {
        auto& range = stageSystems_[static_cast<size_t>(e.stage)];
        // An empty range means this is the stage's first system, so the range starts at the
        // current end of systems_. This relies on the sort having put each stage's entries side by
        // side. Two Physics systems and one Render system give Physics {0, 2} and Render {2, 3};
        // the others stay {0, 0}.
        if (range.first == range.second) range = {systems_.size(), systems_.size()};
        systems_.emplace_back(e.stage, e.factory());
        ++range.second;
    }
    // Room for every kind of system, so that finding one in a frame grows nothing.
    systemsByKind_.reserve(64);
    // RunFocus swaps these two lists, so both need the room.
    pendingFocus_.reserve(16);
    focusNow_.reserve(16);
}

Engine::~Engine() {
    // Tear the world down without callbacks: stop every routine and delayed call, mark
    // everything destroyed, then break the references objects hold to each other.
    for (Scene* s : {active_.get(), &persistent_}) {
        // Roots are not unlinked here; both scenes' root lists are cleared further down, once the
        // objects have been released.
        const ListCopy<GameObject> roots(s->roots_.All());
        for (size_t i = 0; i < roots.size(); ++i) DestroyTree(*roots[i], false, false);
    }
    // DestroyTree has already stopped the behaviours of both scenes; this pass also reaches woken
    // ones that now belong to neither.
    for (auto& b : behaviours_) {
        b->StopAllRoutines();
        b->CancelInvoke();
    }
    scheduler_.Clear();
    for (auto& [stage, sys] : systems_) sys->OnSceneUnloaded();
    systems_.clear();
    // These hold positions and raw pointers into systems_, so they must be emptied along with it.
    stageSystems_ = {};
    systemsByKind_.clear();
    behaviours_.clear();
    pendingStart_.clear();
    pendingDestroy_.clear();
    MainThreadQueue::Clear();
    ReleaseAllObjects();
    active_->roots_.Clear();
    persistent_.roots_.Clear();
    slots_.Clear();
    std::erase(live, this);
    // An engine destroyed while a newer one is current leaves the class fields and current alone.
    // If engines A and then B were made, destroying B makes A current again; destroying A first
    // changes nothing for B.
    if (current == this) {
        // What the game's class fields still hold of this world goes with it.
        TypeRegistry::ResetClassFields();
        current = live.empty() ? nullptr : live.back();
    }
    if (!current) Log::SetClock(nullptr);
}

// Needs a running engine: unlike CurrentSlots it does not check, so ask HasCurrent first when
// unsure.
Engine& Engine::Current() { return *current; }
bool Engine::HasCurrent() { return current != nullptr; }

SlotStore& Engine::CurrentSlots() {
    if (!current) throw std::logic_error("no engine is running");
    return current->slots_;
}

// A negative scale counts as 0, which freezes game time: delta becomes 0 and physics is skipped,
// while Update, input and rendering go on.
void Engine::SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

// ---- frame -------------------------------------------------------------------------------

void Engine::Step() {
    // The frame's own allocations are counted by a test (see FrameAllocations).
    struct FrameScope {
        // The outer values are put back on leaving, so a Step made inside another Step does not
        // end the outer frame's counting.
        bool outer = FrameAllocations::inFrame_, outerExcused = FrameAllocations::frameExcused_;
        FrameScope() { FrameAllocations::inFrame_ = true, FrameAllocations::frameExcused_ = false; }
        ~FrameScope() { FrameAllocations::inFrame_ = outer, FrameAllocations::frameExcused_ = outerExcused; }
    } frameScope;
    ++frame_;
    // What is scheduled from here on, Starts and Updates included, belongs to this frame.
    scheduler_.currentFrame_ = frame_;
    // Kept from before the clocks move, so that RunDue gets both ends of the time span this frame
    // covers.
    const double prevGame = gameTime_, prevReal = realTime_;
    unscaledDelta_ = options_.step;
    realTime_ += unscaledDelta_;
    // The cap comes before the scale, so a scaled delta can exceed 1/3 s: a step of 0.5 at scale 2
    // gives 0.333 x 2 = 0.667 of game time, while real time moves by the full 0.5.
    delta_ = std::min(unscaledDelta_, 1.0 / 3.0) * timeScale_;
    gameTime_ += delta_;

    // Before RunStarts, so the behaviours of a newly loaded scene get their Start in the same
    // frame.
    if (pendingLoad_) CarryOutLoad();
    RunStarts();
    RunFocus();
    MainThreadQueue::Drain();
    if (delta_ > 0) RunSystems(Stage::Physics);
    RunSystems(Stage::Input);
    RunUpdates();
    scheduler_.RunDue(frame_, gameTime_, prevGame, realTime_, prevReal);
    RunSystems(Stage::AnimatorIK);
    RunLateUpdates();
    RunSystems(Stage::Render);
    // Last, so an object passed to Destroy earlier in the frame still gets its Update and
    // LateUpdate and is still there for the render systems.
    RunDestroys();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

// Needs a positive step, or real time would not reach the end. The small tolerance absorbs
// rounding: sixty additions of 1/60 may land a hair below 1, which would otherwise cost a 61st
// frame. Zero or negative seconds run no frame.
void Engine::StepSeconds(double seconds) {
    const double end = realTime_ + seconds - 1e-9;
    while (realTime_ < end) Step();
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // Behaviours enabled by a Start below land in the emptied pendingStart_ and start in the next
    // frame.
    startsNow_.swap(pendingStart_);
    for (auto& b : startsNow_) {
        // Cleared even if the behaviour is then skipped, so that EnableComponent can queue it
        // again later.
        b->startPending_ = false;
        // Destroy marks the objects of a tree but not their components, so the owner has to be
        // asked as well.
        if (b->IsDestroyed() || b->IsPendingDestroy() || b->gameObject()->IsPendingDestroy()) continue;
        if (!b->onEnabled_ || b->started_) continue;  // disabled meanwhile: starts on its next enabling
        // Set before the call, so a Start that switches its own behaviour off and on does not
        // queue a second Start. The lifecycle change then brings the behaviour into this frame's
        // Update.
        b->started_ = true;
        LifecycleChanged();
        Safely("Start", b.get(), [&] { b->Start(); });
    }
    startsNow_.clear();
}

void Engine::RunFocus() {
    if (pendingFocus_.empty()) return;
    // Both lists keep their room; a change queued while these are delivered waits for the next frame.
    focusNow_.swap(pendingFocus_);
    for (bool focus : focusNow_) {
        // Set for each change in turn, so HasFocus agrees with the change being delivered even
        // when several were queued.
        hasFocus_ = focus;
        Trace::Emit("focus", focus ? "gained" : "lost");
        // Behaviours woken by a handler are appended past n and miss this change. The walk uses
        // indexes because such an append may move the vector's storage.
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i].get();
            if (b->onEnabled_ && !b->IsDestroyed())
                Safely("OnApplicationFocus", b, [&] { b->OnApplicationFocus(focus); });
        }
    }
    focusNow_.clear();
}

// Collects raw pointers in waking order. They stay valid because behaviours_ owns the objects, and
// RunDestroys marks these lists stale whenever it removes from it.
void Engine::RebuildUpdaters() {
    updaters_.clear();
    lateUpdaters_.clear();
    for (const auto& b : behaviours_) {
        if (!b->onEnabled_ || !b->started_ || b->IsDestroyed()) continue;
        if (!b->noUpdate_) updaters_.push_back(b.get());
        if (!b->noLateUpdate_) lateUpdaters_.push_back(b.get());
    }
    updatersDirty_ = false;
}

void Engine::RunUpdates() {
    if (updatersDirty_) RebuildUpdaters();
    // The list itself is not rebuilt during the loop; changes only mark it stale. A started
    // behaviour that was off when the list was built and is switched on by an Update misses this
    // pass, but can get LateUpdate in the same frame, since RunLateUpdates rebuilds first.
    const uint64_t epoch = lifecycleEpoch_;
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        // Only when an Update changed who is enabled does each one need a second look.
        if (lifecycleEpoch_ != epoch && (!b->onEnabled_ || b->noUpdate_ || b->IsDestroyed())) continue;
        Safely("Update", b, [b] { b->Update(); });
    }
}

void Engine::RunLateUpdates() {
    if (updatersDirty_) RebuildUpdaters();
    const uint64_t epoch = lifecycleEpoch_;
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (lifecycleEpoch_ != epoch && (!b->onEnabled_ || b->noLateUpdate_ || b->IsDestroyed())) continue;
        Safely("LateUpdate", b, [b] { b->LateUpdate(); });
    }
}

void Engine::RunSystems(Stage stage) {
    // A stage without systems has equal bounds, so the loop does nothing.
    const auto [from, to] = stageSystems_[static_cast<size_t>(stage)];
    for (size_t i = from; i < to; ++i) {
        System* sys = systems_[i].second.get();
        Safely("system", nullptr, [&] { sys->Run(stage); });
    }
}

// Numbers are handed out per system type for the whole process, while each engine keeps its own
// table of answers. The counter is atomic because different types may ask for their number on
// different threads.
size_t Engine::NewSystemKind() {
    static std::atomic<size_t> next{0};
    return next++;
}

// A null result is kept too: `known` separates "searched, none there" from "not searched yet".
// Answers do not go stale, since systems_ is filled only in the constructor.
System* Engine::KeepSystem(size_t kind, System* system) const {
    if (kind >= systemsByKind_.size()) systemsByKind_.resize(kind + 1);
    systemsByKind_[kind] = {true, system};
    return system;
}

System* Engine::FindSystem(const std::function<bool(System&)>& pred) const {
    for (const auto& [s, sys] : systems_)
        if (pred(*sys)) return sys.get();
    return nullptr;
}

// The limit of 8 rounds keeps a chain of OnDestroy handlers from holding up the frame; the rest
// stays queued. If ten objects each destroy the next one in OnDestroy, eight go in this frame and
// two in the next.
void Engine::RunDestroys() {
    // Destructions requested by OnDestroy handlers are carried out in the same frame.
    for (int round = 0; round < 8 && !pendingDestroy_.empty(); ++round) {
        destroyingNow_.swap(pendingDestroy_);
        for (auto& o : destroyingNow_) DestroyNow(*o);
        destroyingNow_.clear();
    }
    // Removal waits until the rounds are over, because other loops walk behaviours_ by index. The
    // update lists hold raw pointers to what is erased here, so they are marked stale.
    if (behavioursDirty_) {
        std::erase_if(behaviours_, [](const std::shared_ptr<Behaviour>& b) { return b->IsDestroyed(); });
        behavioursDirty_ = false;
        LifecycleChanged();
    }
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::WakeComponent(Behaviour& b) {
    if (b.awoken_ || b.IsDestroyed()) return;
    // Set before the callback, so an Awake that leads back here does not run twice.
    b.awoken_ = true;
    behaviours_.push_back(std::static_pointer_cast<Behaviour>(b.shared_from_this()));
    Safely("Awake", &b, [&] { b.Awake(); });
}

void Engine::EnableComponent(Behaviour& b) {
    if (b.onEnabled_ || b.IsDestroyed()) return;
    b.onEnabled_ = true;
    LifecycleChanged();
    // startPending_ keeps a behaviour that is switched off and on again before its Start from
    // being queued twice. OnEnable runs at once, while Start waits for RunStarts.
    if (!b.started_ && !b.startPending_) {
        b.startPending_ = true;
        pendingStart_.push_back(std::static_pointer_cast<Behaviour>(b.shared_from_this()));
    }
    Safely("OnEnable", &b, [&] { b.OnEnable(); });
}

void Engine::DisableComponent(Behaviour& b) {
    // Only a behaviour that was enabled gets OnDisable, so the two callbacks stay paired. A queued
    // Start is left in the list; RunStarts drops it if the behaviour is still off by then.
    if (!b.onEnabled_) return;
    b.onEnabled_ = false;
    LifecycleChanged();
    Safely("OnDisable", &b, [&] { b.OnDisable(); });
}

// Goes component by component, Awake directly followed by OnEnable, and then down into the
// children. It walks copies of both lists because the callbacks may add, remove or move things.
void Engine::ActivateTree(GameObject& go) {
    if (go.IsDestroyed()) return;
    go.activeInHierarchy_ = true;
    const ListCopy<Component> comps(go.components_.All());
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!go.activeInHierarchy_) return;  // a callback switched the object off again
        auto* b = ObjectCast<Behaviour>(comps[i]);
        if (!b || b->IsDestroyed()) continue;
        WakeComponent(*b);
        // Looked at after Awake, which may have disabled the behaviour or switched the object off.
        if (b->enabled_ && go.activeInHierarchy_) EnableComponent(*b);
    }
    const ListCopy<GameObject> children(go.transform_->children_.All());
    for (size_t i = 0; i < children.size(); ++i) {
        if (!go.activeInHierarchy_) return;
        GameObject* ch = children[i];
        // A callback may meanwhile have activated this child or moved it to another parent; either
        // way it is no longer this walk's to activate.
        if (ch->activeSelf_ && !ch->activeInHierarchy_ && ch->transform_->parent_ == go.transform_) ActivateTree(*ch);
    }
}

void Engine::DeactivateTree(GameObject& go) {
    // Cleared before the callbacks, which is also how an ActivateTree still walking this object
    // notices and stops.
    go.activeInHierarchy_ = false;
    {
        const ListCopy<Component> comps(go.components_.All());
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* b = ObjectCast<Behaviour>(comps[i]);
            if (!b) continue;
            DisableComponent(*b);
            // Routines end when the object is switched off, even those of behaviours already
            // disabled; disabling a behaviour alone leaves them running. Delayed calls are not
            // cancelled here.
            b->StopAllRoutines();
        }
    }
    const ListCopy<GameObject> children(go.transform_->children_.All());
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->activeInHierarchy_) DeactivateTree(*children[i]);
}

// `wasActive` is the state before the move. An active object moved under an inactive parent is
// deactivated here; if old and new state agree, no callback runs.
void Engine::OnParentChanged(GameObject& go, bool wasActive) {
    Transform* p = go.transform_->parent_;
    bool now = go.IsLive() && go.activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == wasActive) return;
    if (now) ActivateTree(go);
    else DeactivateTree(go);
}

// ---- objects -----------------------------------------------------------------------------

void Engine::SetSceneRecursive(GameObject& go, Scene* scene) {
    // Each object holds its own scene pointer, so descendants must be changed too or they would
    // still point at the scene they left.
    go.scene_ = scene;
    for (auto& ch : go.transform_->children_.All()) SetSceneRecursive(*ch, scene);
}

void Engine::Unlink(GameObject& go) {
    // A child is listed by its parent and a top-level object by its scene, so exactly one of the
    // two lists has to let go of it.
    if (Transform* p = go.transform_->parent_) {
        p->children_.Remove(go);
        go.transform_->parent_ = nullptr;
        go.transform_->Moved();
        ++GameObject::structureEpoch_;
    } else if (go.scene_) {
        go.scene_->roots_.Remove(go);
    }
}

GameObject* Engine::AddToScene(const Ref<GameObject>& root) {
    if (!root.exists()) {
        Log::Warning("AddToScene of a destroyed object ignored");
        return nullptr;
    }
    GameObject& go = *root;
    // Adding an object that is already in a scene changes nothing, so a repeated call is harmless.
    if (go.IsLive()) return &go;
    if (go.transform_->parent_) {
        Log::Error("AddToScene takes a top-level object; '" + go.GetName() + "' has a parent");
        return nullptr;
    }
    active_->roots_.Add(root.shared());
    // The whole tree gets its scene before activation, so Awake and OnEnable already see live
    // objects.
    SetSceneRecursive(go, active_.get());
    if (go.activeSelf_) {
        // An object put into the running world shows up as if switched on (a panel cloned
        // over the screen); those of a scene being loaded are simply there.
        Trace::Emit("active", go.Path() + " on");
        ActivateTree(go);
    }
    return &go;
}

GameObject* Engine::CreateGameObject(std::string name) { return AddToScene(GameObject::Create(std::move(name))); }

// Only marks and queues; RunDestroys does the work at the end of the frame. The marks make
// repeated calls for the same object or component no-ops.
void Engine::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) {
        Log::Warning("Destroy of an object that is already destroyed ignored");
        return;
    }
    if (auto* go = ObjectCast<GameObject>(object)) {
        if (go->pendingDestroy_) return;
        auto mark = [](const auto& self, GameObject& g) -> void {
            g.pendingDestroy_ = true;
            for (auto& ch : g.transform_->children_.All()) self(self, *ch);
        };
        // Marks the descendants too, which withholds their pending Starts and ignores a later
        // Destroy of a child. Only the top object is queued, as DestroyTree reaches the rest.
        mark(mark, *go);
    } else if (auto* c = ObjectCast<Component>(object)) {
        if (ObjectCast<Transform>(c)) {
            Log::Warning("A transform cannot be destroyed on its own; destroy its object");
            return;
        }
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
    }
    pendingDestroy_.push_back(object->shared_from_this());
}

void Engine::DestroyNow(Object& object) {
    // A queued object may already have gone with its parent, for instance when a child and then
    // its parent were passed to Destroy.
    if (object.IsDestroyed()) return;
    if (auto* go = ObjectCast<GameObject>(&object)) {
        // Traced first, because DestroyTree clears the active flag and takes the object out of its
        // parent, which its path depends on.
        if (go->activeInHierarchy_) Trace::Emit("active", go->Path() + " off");
        DestroyTree(*go, true);
        return;
    }
    if (auto* c = ObjectCast<Component>(&object)) {
        GameObject* owner = c->gameObject_;
        // Holds the component while the owner's list gives up its reference.
        auto keep = c->shared_from_this();
        DestroyComponentNow(*c, true);
        if (owner) owner->components_.Remove(*c);
        return;
    }
    object.MarkDestroyed();
}

// The order matters: OnDisable comes first, then routines and delayed calls stop, including those
// OnDisable started, then OnDestroy. The object is marked destroyed last, so its handlers still
// find it intact. A behaviour that never woke gets no OnDestroy.
void Engine::DestroyComponentNow(Component& c, bool callbacks) {
    if (c.IsDestroyed()) return;
    if (auto* b = ObjectCast<Behaviour>(&c)) {
        if (callbacks) DisableComponent(*b);
        b->StopAllRoutines();
        b->CancelInvoke();
        if (callbacks && b->awoken_) Safely("OnDestroy", b, [&] { b->OnDestroy(); });
        behavioursDirty_ = true;
        LifecycleChanged();
    }
    c.MarkDestroyed();
    ++GameObject::structureEpoch_;
}

void Engine::DestroyTree(GameObject& go, bool callbacks, bool unlink) {
    if (go.IsDestroyed()) return;
    // Unlink may drop the last other reference while this function still uses the object.
    auto keep = go.shared_from_this();
    // Switches off the whole tree first, so the OnDisable calls of all its objects come before the
    // first OnDestroy.
    if (callbacks && go.activeInHierarchy_) DeactivateTree(go);
    {
        const ListCopy<Component> comps(go.components_.All());
        for (size_t i = 0; i < comps.size(); ++i) DestroyComponentNow(*comps[i], callbacks);
    }
    // Children stay attached to their destroyed parent; only the top of the tree leaves.
    const ListCopy<GameObject> children(go.transform_->children_.All());
    for (size_t i = 0; i < children.size(); ++i) DestroyTree(*children[i], callbacks, false);
    // Must come before scene_ is cleared: Unlink finds a top-level object's list through it.
    if (unlink) Unlink(go);
    go.activeInHierarchy_ = false;
    go.scene_ = nullptr;
    go.MarkDestroyed();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) {
        Log::Warning("DontDestroyOnLoad of a destroyed object ignored");
        return;
    }
    // The whole tree moves, even when a child was passed in. CarryOutLoad tears down only the
    // active scene's roots, so this tree outlives scene loads. No callbacks run and active states
    // stay as they are.
    GameObject* root = object->transform_->root()->gameObject();
    if (root->scene_ == &persistent_) return;
    if (!root->IsLive()) {
        Log::Warning("DontDestroyOnLoad of '" + root->GetName() + "', which is in no scene, ignored");
        return;
    }
    // Keeps the root alive between leaving one list and joining the other.
    auto self = std::static_pointer_cast<GameObject>(root->shared_from_this());
    root->scene_->roots_.Remove(*root);
    persistent_.roots_.Add(self);
    SetSceneRecursive(*root, &persistent_);
}

// Works in three passes: clone the tree while recording which original became which copy, redirect
// references, then attach and activate. Activation comes last so that Awake sees a complete copy
// with its references in place.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    if (original.IsDestroyed()) {
        Log::Warning("Instantiate of a destroyed object ignored");
        return nullptr;
    }
    std::unordered_map<const Object*, std::shared_ptr<Object>> map;
    auto cloneTree = [&](const auto& self, const GameObject& src) -> std::shared_ptr<GameObject> {
        auto dst = GameObject::Create(src.GetName()).shared();
        dst->tag_ = src.tag_;
        dst->activeSelf_ = src.activeSelf_;
        dst->transform_->SetLocalPosition(src.transform_->localPosition_);
        dst->transform_->SetLocalRotation(src.transform_->localRotation_);
        map[&src] = dst;
        map[src.transform_] = dst->transform_->shared_from_this();
        for (const auto& c : src.components_.All()) {
            // GameObject::Create already gave the copy a transform; its position and rotation were
            // set above.
            if (c.get() == src.transform_ || c->IsDestroyed()) continue;
            const TypeInfo& type = c->GetType();
            auto copy = std::static_pointer_cast<Component>(type.Create());
            if (!copy) continue;
            for (const FieldInfo* f : type.Fields())
                f->type->copy(f->address(type.Self(copy.get())), f->address(type.Self(c.get())));
            dst->AttachComponent(copy);
            map[c.get()] = copy;
        }
        for (const auto& ch : src.transform_->children_.All()) {
            if (ch->IsDestroyed()) continue;
            auto child = self(self, *ch);
            child->transform_->parent_ = dst->transform_;
            dst->transform_->children_.Add(child);
        }
        return dst;
    };
    auto root = cloneTree(cloneTree, original);
    // References into the original tree now point into the copy.
    for (auto& [src, dst] : map) {
        if (auto* c = ObjectCast<Component>(dst.get())) {
            VisitObjectRefs(*c, [&](Ref<Object>& r) {
                // References to objects outside the tree are not in the map and stay shared. A
                // field naming the original's own child ends up naming the copied child, while one
                // naming an object elsewhere in the scene still names that same object.
                auto it = map.find(r.get());
                if (it != map.end()) r = Ref<Object>(it->second);
            });
        }
    }
    if (parent) {
        // Local position and rotation are kept, so the copy sits relative to its new parent.
        root->transform_->parent_ = parent;
        root->transform_->Moved();
        ++GameObject::structureEpoch_;
        parent->children_.Add(root);
        SetSceneRecursive(*root, parent->gameObject()->scene_);
        // Under an inactive parent the copy stays asleep, and ActivateTree wakes it when the
        // parent is switched on.
        if (root->IsLive() && root->activeSelf_ && parent->gameObject()->activeInHierarchy_) {
            Trace::Emit("active", root->Path() + " on");
            ActivateTree(*root);
        }
    } else {
        // The original may itself have a parent, so its world placement is used; its local values
        // would put a top-level copy in the wrong place.
        root->transform_->SetPosition(original.transform_->position());
        root->transform_->SetRotation(original.transform_->rotation());
        AddToScene(Ref<GameObject>(root));
    }
    return root.get();
}

// The part before the first slash names a root and the rest is looked up below it:
// "Canvas/Panel/Title" looks for root "Canvas", then "Panel/Title". If the active scene's root
// lacks the rest, the persistent scene is still tried.
ObjectPtr<GameObject> Engine::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const Scene* s : {static_cast<const Scene*>(active_.get()), static_cast<const Scene*>(&persistent_)}) {
        GameObject* root = s->FindRoot(first);
        if (!root) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// ---- scenes ------------------------------------------------------------------------------

void Engine::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

// Only records the request. A later accepted call replaces it, while a refused one leaves it
// standing. If a name is listed twice, the first position is used.
bool Engine::LoadScene(std::string_view name) {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    if (it == buildList_.end()) {
        Log::Error("Scene '" + std::string(name) + "' is not on the build list; load refused");
        return false;
    }
    pendingLoad_ = {std::string(name), static_cast<int>(it - buildList_.begin())};
    return true;
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("No scene at build position " + std::to_string(buildIndex) + "; load refused");
        return false;
    }
    pendingLoad_ = {buildList_[static_cast<size_t>(buildIndex)], buildIndex};
    return true;
}

void Engine::CarryOutLoad() {
    // Building a scene makes its objects.
    FrameAllocations::ExcuseThisFrame();
    // Taken out and reset before anything is built, so a LoadScene called by the factory or a
    // callback below is kept for the next frame.
    const std::string name = pendingLoad_->first;
    const int index = pendingLoad_->second;
    pendingLoad_.reset();
    std::vector<Ref<GameObject>> roots;
    bool ok = false;
    // The new roots are built while the old scene is still whole, so a missing factory or a failed
    // build leaves the game where it was.
    Safely("scene load", nullptr, [&] { ok = sceneFactory_ && sceneFactory_(name, roots); });
    if (!ok) {
        Log::Error("Scene '" + name + "' could not be loaded; the current scene stays");
        return;
    }
    // The old scene goes: every object is disabled first, then destroyed.
    const ListCopy<GameObject> oldRoots(active_->roots_.All());
    // All roots are switched off before the first is destroyed, so OnDisable handlers can still
    // reach objects under other roots.
    for (size_t i = 0; i < oldRoots.size(); ++i)
        if (oldRoots[i]->activeInHierarchy_) DeactivateTree(*oldRoots[i]);
    for (size_t i = 0; i < oldRoots.size(); ++i) DestroyTree(*oldRoots[i], true, false);
    for (auto& [stage, sys] : systems_) sys->OnSceneUnloaded();
    active_ = std::make_unique<Scene>(name, index);
    ++sceneLoads_;
    Trace::Emit("scene", name);
    // All roots join the scene before any is activated, so an Awake can find objects under roots
    // that come later.
    for (auto& r : roots) {
        active_->roots_.Add(r.shared());
        SetSceneRecursive(*r, active_.get());
    }
    // Checked root by root, since the callbacks of an earlier root may have switched off or
    // destroyed a later one.
    for (auto& r : roots)
        if (r->activeSelf_ && !r->IsDestroyed()) ActivateTree(*r);
}

}  // namespace engine
