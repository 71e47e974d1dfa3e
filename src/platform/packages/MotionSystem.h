#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace engine {

class PhysicsMover;

// Moves the package components of one motion order in the physics step: the on-foot rig at
// order 10, cars at 20, ahead of trigger detection at 100.
class MotionSystem : public System {
public:
    MotionSystem();
    static MotionSystem* For(int order);

    void Run(Stage stage) override;
    void OnSceneUnloaded() override;
    void Add(PhysicsMover& mover);
    void Remove(PhysicsMover& mover);

private:
    std::vector<Ref<PhysicsMover>> movers_;
    std::vector<Ref<PhysicsMover>> running_;
};

// The system of one order, a type of its own so that the engine finds it once.
template <int Order>
class MotionStage final : public MotionSystem {
public:
    static constexpr int kOrder = Order;
};

}  // namespace engine
