#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/ObjectPtr.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

template <class>
class SlotList;
class GameObject;
class Transform;

// Something attached to a game object. Behaviours add the lifecycle callbacks.
class Component : public Object {
    ENGINE_OBJECT(Component, Object)
public:
    // None once the component's object is freed.
    ObjectPtr<GameObject> gameObject() const { return gameObject_; }
    ObjectPtr<Transform> transform() const;
    const std::string& GetName() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    ObjectPtr<T> GetComponent() const;

    bool IsPendingDestroy() const { return pendingDestroy_; }

private:
    friend class GameObject;
    friend class Engine;
    template <class>
    friend class SlotList;
    bool pendingDestroy_ = false;
    // Its place in its object's list; past 65535 the list finds it by looking.
    uint16_t slot_ = 0;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
