#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SlotList.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

// A named object in a scene with a tag, an active flag, a transform and components.
class GameObject : public Object {
    ENGINE_OBJECT(GameObject, Object)
public:
    // A new object with its transform, not yet in any scene (see Engine::AddToScene).
    static Ref<GameObject> Create(std::string name);
    GameObject();
    ~GameObject() override;

    Transform* transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    // In a running world (a loaded scene or the persistent objects).
    bool IsLive() const { return scene_ != nullptr; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // None when the object is destroyed or the type cannot be added.
    template <class T>
    ObjectPtr<T> AddComponent();
    ObjectPtr<Component> AddComponent(const TypeInfo& type);

    template <class T>
    ObjectPtr<T> GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // The same without making a list: `for (Button* b : go.EachComponent<Button>())`. The
    // object's components must not change while they are walked.
    template <class T>
    class Each;
    template <class T>
    Each<T> EachComponent() const { return Each<T>(components_.All()); }
    template <class T>
    ObjectPtr<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    ObjectPtr<T> GetComponentInParent() const;
    // Calls `fn` on each component of type T here and below, in the order GetComponentsInChildren
    // lists them, until it returns true; whether one did. Nothing is copied or kept.
    template <class T, class F>
    bool AnyInChildren(F&& fn, bool includeInactive = false) const;

    const std::vector<std::shared_ptr<Component>>& Components() const { return components_.All(); }

    // Calls the method registered as `method` on every component that has one. Returns how many did.
    int SendMessage(std::string_view method);

    // The object's path from its scene root: "Level2/DemiCar".
    std::string Path() const;

    // Changes whenever any object gains or loses a component or moves to another parent: what is
    // found by walking the tree (a collider's rigid body) is kept while it stays.
    static uint64_t StructureEpoch() { return structureEpoch_; }

private:
    friend class Engine;
    friend class Transform;
    template <class>
    friend class SlotList;
    void AttachComponent(std::shared_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    static inline uint64_t structureEpoch_ = 1;

    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    SlotList<Component> components_;
    size_t slot_ = 0;  // place among its parent's children or its scene's top-level objects
};

template <class T>
ObjectPtr<T> GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()).get());
}

template <class T>
class GameObject::Each {
    using Items = std::vector<std::shared_ptr<Component>>;

public:
    class Iterator {
    public:
        Iterator(Items::const_iterator at, Items::const_iterator end) : at_(at), end_(end) { Settle(); }
        T* operator*() const { return ObjectCast<T>(at_->get()); }
        Iterator& operator++() {
            ++at_;
            Settle();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }

    private:
        void Settle() {
            while (at_ != end_ && (!ObjectCast<T>(at_->get()) || (*at_)->IsDestroyed())) ++at_;
        }
        Items::const_iterator at_, end_;
    };
    explicit Each(const Items& items) : items_(items) {}
    Iterator begin() const { return {items_.begin(), items_.end()}; }
    Iterator end() const { return {items_.end(), items_.end()}; }

private:
    const Items& items_;
};

template <class T>
ObjectPtr<T> GameObject::GetComponent() const {
    for (const auto& c : components_.All()) {
        if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_.All()) {
        if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && IsLive()) return;
    if (!includeInactive && !activeSelf_) return;
    for (const auto& c : components_.All()) {
        if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : transform_->Children()) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T, class F>
bool GameObject::AnyInChildren(F&& fn, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && IsLive()) return false;
    if (!includeInactive && !activeSelf_) return false;
    for (const auto& c : components_.All()) {
        if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed() && fn(*t)) return true;
    }
    for (const auto& child : transform_->Children())
        if (child->AnyInChildren<T>(fn, includeInactive)) return true;
    return false;
}

template <class T>
ObjectPtr<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
ObjectPtr<T> GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
ObjectPtr<T> Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
