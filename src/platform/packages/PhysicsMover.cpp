/*
 * TravelTo sets a target, and a subclass's physics step calls Advance, which turns and moves the
 * object until it arrives or the target is gone. Enabling and disabling join and leave the
 * MotionSystem of the mover's order, and disabling also stops a journey under way. Touches helps
 * decide arrival, using collider lists kept until the target or the structure epoch changes.
 */
#include "platform/packages/PhysicsMover.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/packages/MotionSystem.h"
#include "platform/physics/Collider.h"

namespace engine {

ENGINE_REGISTER(PhysicsMover) {}

// Room for the colliders of a car or a player and of what they travel to, so that the step
// that lists them grows nothing.
PhysicsMover::PhysicsMover() {
    own_.reserve(8);
    theirs_.reserve(8);
}

void PhysicsMover::TravelTo(Transform* target) {
    target_ = Ref<Transform>(target);
    travel_ = target ? Travel::Underway : Travel::Idle;
    note_.clear();
}

void PhysicsMover::CancelTravel() {
    target_.reset();
    travel_ = Travel::Idle;
    note_.clear();
}

void PhysicsMover::StopTravel(std::string why) {
    // A journey that has already ended keeps its state and note when the component is switched off
    // later.
    if (travel_ != Travel::Underway) return;
    travel_ = Travel::Stopped;
    note_ = std::move(why);
}

std::string PhysicsMover::OffNote() const { return GetName() + " was switched off on the way"; }

void PhysicsMover::OnEnable() {
    if (auto* system = MotionSystem::For(MotionOrder())) system->Add(*this);
}

void PhysicsMover::OnDisable() {
    if (auto* system = MotionSystem::For(MotionOrder())) system->Remove(*this);
    if (travel_ == Travel::Underway) StopTravel(OffNote());
}

void PhysicsMover::ListColliders(const GameObject& root, std::vector<const Collider*>& out) {
    out.clear();
    // Inactive parts too: whether a collider counts is asked at each test.
    root.AnyInChildren<Collider>([&](const Collider& c) {
        out.push_back(&c);
        return false;
    }, true);
}

bool PhysicsMover::Touches(const GameObject& target) {
    const uint64_t epoch = GameObject::StructureEpoch();
    // The lists hold raw pointers, so they are used only within the epoch in which they were
    // taken.
    if (collidersEpoch_ != epoch || collidersOf_ != &target) {
        ListColliders(*gameObject(), own_);
        ListColliders(target, theirs_);
        collidersEpoch_ = epoch;
        collidersOf_ = &target;
    }
    for (const Collider* theirs : theirs_) {
        if (!theirs->isActiveAndEnabled()) continue;
        const Bounds& theirBounds = theirs->bounds();
        for (const Collider* own : own_) {
            // One tree may contain the other, and a collider found in both lists would otherwise
            // touch itself.
            if (own == theirs || !own->isActiveAndEnabled()) continue;
            // A cheap box test that errs towards near, leaving close pairs to the exact shape
            // test.
            if (Bounds::FarApart(own->bounds(), theirBounds)) continue;
            if (own->WorldShape().Overlaps(theirs->WorldShape())) return true;
        }
    }
    return false;
}

void PhysicsMover::Advance(float speed, float dt) {
    if (travel_ != Travel::Underway) return;
    if (!target_.exists() || !target_->gameObject()->activeInHierarchy()) {
        StopTravel("the destination is gone");
        return;
    }
    Transform* self = transform();
    const Vector3 here = self->position();
    const Vector3 goal = target_->position();
    // The target's spot at the mover's own height: from (0, 1, 0) towards (3, 5, 4) it is (3, 1,
    // 4), 5 m away. At speed 15 and dt 0.02 the step covers 0.3 m of that.
    const Vector3 spot(goal.x, here.y, goal.z);
    const Vector3 next = Vec3::MoveTowards(here, spot, speed * dt);
    const Vector3 heading = spot - here;
    if (Vec3::SqrMagnitude(heading) > 1e-8f) {
        const Vector3 along = Vec3::Normalized(heading);
        // By the bits: -0 and 0 may turn out apart.
        if (!looked_ || std::memcmp(&along, &lookedAlong_, sizeof along) != 0) {
            looked_ = true;
            lookedAlong_ = along;
            look_ = Quat::LookRotation(along);
        }
        self->SetRotation(look_);
    }
    self->SetPosition(next);
    // The distance test lets a target without colliders be reached, and coming first it spares the
    // collider pass.
    if (Vec3::Distance(next, spot) < 1e-3f || Touches(*target_->gameObject())) travel_ = Travel::Arrived;
}

}  // namespace engine
