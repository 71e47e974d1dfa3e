#include "platform/packages/MotionSystem.h"

#include <algorithm>

#include "platform/packages/PhysicsMover.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::Physics, 10, []() -> std::unique_ptr<System> { return std::make_unique<MotionStage<10>>(); });
    SystemRegistry::Add(Stage::Physics, 20, []() -> std::unique_ptr<System> { return std::make_unique<MotionStage<20>>(); });
    return true;
}();

}  // namespace

MotionSystem::MotionSystem() {
    // Room for a game's movers, so that one joining in a frame grows nothing.
    movers_.reserve(64);
    running_.reserve(64);
}

MotionSystem* MotionSystem::For(int order) {
    if (!Engine::HasCurrent()) return nullptr;
    // The orders the package's movers declare (PhysicsMover::MotionOrder).
    switch (order) {
    case 10: return Engine::Current().GetSystem<MotionStage<10>>();
    case 20: return Engine::Current().GetSystem<MotionStage<20>>();
    default: return nullptr;
    }
}

void MotionSystem::Add(PhysicsMover& mover) {
    if (std::none_of(movers_.begin(), movers_.end(), [&](const Ref<PhysicsMover>& m) { return m.get() == &mover; }))
        movers_.emplace_back(&mover);
}

void MotionSystem::Remove(PhysicsMover& mover) {
    std::erase_if(movers_, [&](const Ref<PhysicsMover>& m) { return m.get() == &mover; });
}

void MotionSystem::OnSceneUnloaded() {
    std::erase_if(movers_, [](const Ref<PhysicsMover>& m) { return !m.exists(); });
}

void MotionSystem::Run(Stage) {
    const float dt = static_cast<float>(Engine::Current().deltaTime());
    // A step may switch movers on or off (a last-waypoint handler stopping a car), so the
    // round runs over a copy, kept between frames so that it allocates nothing.
    running_.assign(movers_.begin(), movers_.end());
    for (const auto& m : running_) {
        if (!m.exists() || !m->isActiveAndEnabled()) continue;
        Engine::Safely("physics step", m.get(), [&] { m->PhysicsStep(dt); });
    }
    running_.clear();
}

}  // namespace engine
