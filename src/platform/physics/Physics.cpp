#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) {
    return Raycast(origin, direction, maxDistance, hit, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      const std::function<bool(const Collider&)>& accept) {
    const PhysicsWorld* world = PhysicsWorld::Current();
    if (!world || Vec3::SqrMagnitude(direction) < 1e-12f || maxDistance < 0) return false;
    const Vector3 dir = Vec3::Normalized(direction);
    Collider* best = nullptr;
    float bestDistance = 0;
    for (const Ref<Collider>& ref : world->Colliders()) {
        Collider* c = ref.get();
        // The box brings the volume up to date; the volume is then asked as it is.
        if (!c->bounds().RayMayHit(origin, dir, maxDistance)) continue;
        if (accept && !accept(*c)) continue;
        auto d = c->WorldShape().Raycast(origin, dir, maxDistance);
        // Equal distances go to the collider that joined first, so runs repeat.
        if (d && (!best || *d < bestDistance)) {
            best = c;
            bestDistance = *d;
        }
    }
    if (!best) return false;
    hit.collider = best;
    hit.distance = bestDistance;
    hit.point = origin + dir * bestDistance;
    return true;
}

bool Physics::Overlap(const Collider& a, const Collider& b) { return a.WorldShape().Overlaps(b.WorldShape()); }

}  // namespace engine
