#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SlotList.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Position and rotation of a game object, relative to its parent (local) and to the world.
// The transform's children are the object's child objects; a parent owns its children.
//
// The world pose is kept and worked out again only after a move of the transform or of one
// above it: a move marks the transform and everything below it, and stops where it finds one
// marked already (all below a marked one are marked too).
class Transform : public Component {
    ENGINE_OBJECT(Transform, Component)
public:
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Moved();
    }
    Vector3 eulerAngles() const;

    Vector3 forward() const;
    Vector3 up() const;
    Vector3 right() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    ObjectPtr<Transform> parent() const { return parent_; }
    // Moves the object under `parent` (none: to the top of its scene), keeping its world pose
    // unless `worldPositionStays` is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.Size()); }
    // None past the last child.
    ObjectPtr<Transform> GetChild(int index) const;
    ObjectPtr<Transform> Find(std::string_view path) const;  // "Child/Grandchild"
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    const std::vector<std::shared_ptr<GameObject>>& Children() const;

    // Changes whenever the world pose may have: what is worked out from the pose (a collider's
    // volume) is kept while it stays.
    uint64_t poseVersion() const { return poseVersion_; }

private:
    friend class GameObject;
    friend class Engine;
    // The local pose or the parent changed.
    void Moved();
    void Clean() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    uint64_t poseVersion_ = 0;
    Transform* parent_ = nullptr;
    SlotList<GameObject> children_;
};

}  // namespace engine
