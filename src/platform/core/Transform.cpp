/*
 * Treats the local pose as the truth and derives the world pose on demand. Setters write local
 * fields and call Moved, which marks the subtree; world readers go through Clean, which settles
 * the ancestors first. World-space setters convert through the parent's world pose into the same
 * local fields. SetParent relinks the object between owning lists, then reports the change to the
 * engine.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

ENGINE_REGISTER(Transform) {
    t.Field("localPosition", &Transform::localPosition_);
    t.Field("localRotation", &Transform::localRotation_);
}

void Transform::Moved() {
    // Counted before the early return, so a second move of a transform that is still marked also
    // changes its version.
    ++poseVersion_;
    if (dirty_) return;
    dirty_ = true;
    for (const auto& child : children_.All()) child->transform_->Moved();
}

void Transform::Clean() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent is settled first because its cached pose is used next. This also keeps the
        // marking rule: a transform never becomes clean under a marked parent, so Moved may stop
        // at a marked one.
        parent_->Clean();
        worldPosition_ = parent_->worldPosition_ + Quat::Rotate(parent_->worldRotation_, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    Clean();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    Clean();
    return worldRotation_;
}

void Transform::SetPosition(const Vector3& world) {
    // Takes the offset from the parent and undoes the parent's rotation. With an unrotated parent
    // at (10,0,0), world (12,0,0) is stored as local (2,0,0).
    localPosition_ = parent_ ? Quat::Rotate(Quat::Inverse(parent_->rotation()), world - parent_->position()) : world;
    Moved();
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation_ = parent_ ? Quat::Inverse(parent_->rotation()) * world : world;
    Moved();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
Vector3 Transform::forward() const { return Quat::Forward(rotation()); }
Vector3 Transform::up() const { return Quat::Up(rotation()); }
Vector3 Transform::right() const { return Quat::Right(rotation()); }

Vector3 Transform::TransformPoint(const Vector3& local) const { return position() + Quat::Rotate(rotation(), local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Quat::Rotate(Quat::Inverse(rotation()), world - position());
}

const std::vector<std::shared_ptr<GameObject>>& Transform::Children() const { return children_.All(); }

ObjectPtr<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_.All()[static_cast<size_t>(index)]->transform();
}

// Takes the first child with a matching name at each step and never backtracks to a later
// namesake. An empty path gives this transform, and "A/" gives the same result as "A".
ObjectPtr<Transform> Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : cur->children_.All())
            if (c->GetName() == part) { next = c->transform(); break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which lets SetParent reject both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const GameObject* go = gameObject();
        if (!go->scene()) return 0;
        // IndexOf returns the list's size for an absent object, which becomes 0 here; 0 therefore
        // means either first or not listed.
        const size_t at = go->scene()->roots_.IndexOf(*go);
        return at < go->scene()->roots_.Size() ? static_cast<int>(at) : 0;
    }
    const size_t at = parent_->children_.IndexOf(*gameObject());
    return at < parent_->children_.Size() ? static_cast<int>(at) : 0;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (go->IsDestroyed() || (parent && parent->gameObject()->IsDestroyed())) {
        Log::Warning("SetParent on a destroyed object '" + go->GetName() + "' ignored");
        return;
    }
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Warning("SetParent would put '" + go->GetName() + "' under itself; ignored");
        return;
    }
    // The world pose and active state are read while the old parent still applies. Reading the
    // pose also cleans this transform, so the Moved call below reaches its children.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    bool wasActive = go->activeInHierarchy();

    // Holds a reference of its own, since the list about to drop the object may have its last
    // owner.
    std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(go->shared_from_this());
    if (Engine::HasCurrent()) Engine::Current().Unlink(*go);
    else if (parent_) parent_->children_.Remove(*go);

    parent_ = parent;
    Moved();
    ++GameObject::structureEpoch_;
    if (parent) {
        parent->children_.Add(self);
        if (Engine::HasCurrent()) Engine::Current().SetSceneRecursive(*go, parent->gameObject()->scene());
    } else if (Engine::HasCurrent() && go->scene()) {
        Scene* target = go->scene();
        target->roots_.Add(self);
    }
    if (worldPositionStays) {
        // Converts the saved pose through the new parent. When this is skipped the local pose
        // stays: local (2,0,0) under an unrotated parent at (10,0,0) lands at world (12,0,0).
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    if (Engine::HasCurrent()) Engine::Current().OnParentChanged(*go, wasActive);
}

}  // namespace engine
