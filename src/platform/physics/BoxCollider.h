#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A box in the object's frame: it turns with the object.
class BoxCollider : public Collider {
    ENGINE_OBJECT(BoxCollider, Collider)
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

protected:
    Settings ShapeSettings() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
    ColliderShape MakeShape(const Transform& transform) const override;
};

}  // namespace engine
