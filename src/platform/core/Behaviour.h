#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

namespace engine {

class Collider;
class RenderTexture;

// A component with an enabled flag and the engine's callbacks:
//   Awake      when the object is created or loaded active, else at its first activation;
//   OnEnable   each time it becomes active and enabled (right after Awake the first time);
//   Start      once, at the start of the frame after its first enabling;
//   Update     each frame while active and enabled; OnDisable, OnDestroy.
// Delayed calls by method name (Invoke) survive disabling and deactivation and end with
// destruction; routines end when the object is deactivated or destroyed.
class Behaviour : public Component {
    ENGINE_OBJECT(Behaviour, Component)
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return onEnabled_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnRenderImage(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    // Runs the registered method `method` after `seconds` of game time (0 or less: next frame).
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    RoutineHandle StartRoutine(Routine routine);
    // Starts the routine registered under `method`.
    RoutineHandle StartRoutine(std::string_view method);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    int RunningRoutineCount() const { return static_cast<int>(tasks().routines.size()); }

    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;
    RoutineHandle Launch(Routine routine, std::string name);
    void Finish(RoutineState& state);

    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;     // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startPending_ = false;
    bool noUpdate_ = false;      // does not override Update
    bool noLateUpdate_ = false;  // does not override LateUpdate

    // Kept outside the object (see Object::Extra).
    struct Tasks : Extra {
        // From the pool: the first routine a component starts in a frame takes no heap.
        std::vector<std::shared_ptr<RoutineState>, PoolAllocator<std::shared_ptr<RoutineState>>> routines;
        uint32_t firstInvoke = Scheduler::kNone;  // the pending delayed calls, listed by the scheduler
        int liveInvokes = 0;
    };
    Tasks& tasks() const { return static_cast<Tasks&>(*extra_); }
};

}  // namespace engine
