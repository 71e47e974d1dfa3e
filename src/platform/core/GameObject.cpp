/*
 * Builds game objects, attaches components to them and switches them on and off. Outside a scene
 * such changes only alter the object's own state; once it is live, they are also passed to the
 * current Engine, which wakes, enables or disables what is affected. Attaching a component or
 * freeing an object moves the shared structure epoch, so that results kept from walking the tree
 * are looked up again.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/ListCopy.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace engine {

ENGINE_REGISTER(GameObject) {
    t.Method("SetActive", &GameObject::SetActive);
}

GameObject::GameObject() = default;

// Components and children kept alive by references outlive their object: they must not point
// back at freed memory.
GameObject::~GameObject() {
    ++structureEpoch_;
    for (auto& c : components_.All()) c->gameObject_ = nullptr;
    if (transform_) {
        for (auto& child : transform_->children_.All()) {
            child->transform_->parent_ = nullptr;
            child->transform_->Moved();
        }
    }
}

Ref<GameObject> GameObject::Create(std::string name) {
    auto go = MakeObject<GameObject>();
    go->SetName(std::move(name));
    auto tr = MakeObject<Transform>();
    // A plain pointer: the component list owns the transform once it is attached on the next line.
    go->transform_ = tr.get();
    go->AttachComponent(tr);
    return Ref<GameObject>(go);
}

void GameObject::SetTag(std::string tag) {
    if (IsDestroyed()) {
        Log::Warning("SetTag on destroyed object '" + GetName() + "' ignored");
        return;
    }
    tag_ = std::move(tag);
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed()) {
        Log::Warning("SetActive on destroyed object '" + GetName() + "' ignored");
        return;
    }
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!IsLive() || !Engine::HasCurrent()) return;
    Trace::Emit("active", Path() + (active ? " on" : " off"));
    // Under an inactive parent the new flag is kept, but the tree is off either way, so the engine
    // has nothing to switch.
    Transform* p = transform_->parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    if (!parentActive) return;
    if (active) Engine::Current().ActivateTree(*this);
    else Engine::Current().DeactivateTree(*this);
}

void GameObject::AttachComponent(std::shared_ptr<Component> c) {
    ++structureEpoch_;
    c->gameObject_ = this;
    components_.Add(std::move(c));
}

ObjectPtr<Component> GameObject::AddComponent(const TypeInfo& type) {
    if (IsDestroyed()) {
        Log::Warning("AddComponent on destroyed object '" + GetName() + "' ignored");
        return nullptr;
    }
    // Create already gave the object its one transform, so another is refused, like a type that is
    // no component or cannot be created.
    if (!type.IsA(Component::StaticType()) || !type.CanCreate() || &type == &Transform::StaticType()) {
        Log::Error("Cannot add a component of type " + type.Name() + " to '" + GetName() + "'");
        return nullptr;
    }
    auto obj = type.Create();
    auto c = std::static_pointer_cast<Component>(obj);
    Component* raw = c.get();
    // Attached before it is woken, so that the component can already reach its game object.
    AttachComponent(c);
    if (IsLive() && activeInHierarchy_ && Engine::HasCurrent()) {
        if (auto* b = ObjectCast<Behaviour>(raw)) {
            Engine::Current().WakeComponent(*b);
            // The active flag is read again in case waking the component switched this object off.
            if (activeInHierarchy_ && b->enabled()) Engine::Current().EnableComponent(*b);
        }
    }
    return raw;
}

int GameObject::SendMessage(std::string_view method) {
    int n = 0;
    // A called method may add or remove components; the copy keeps the walk on the list as it
    // stood and keeps its components alive.
    const ListCopy<Component> comps(components_.All());
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (c->IsDestroyed()) continue;
        const MethodInfo* m = c->GetType().FindMethod(method);
        // A method registered with an argument is passed over and not counted.
        if (m && m->call && m->arg == ArgKind::None) {
            // Each component answers on its own: one that fails does not keep the others from it.
            Engine::Safely("message", method, c, [&] { m->call(c, Value()); });
            ++n;
        }
    }
    return n;
}

std::string GameObject::Path() const {
    std::string path = GetName();
    // Climbs to the root, putting each name in front: for C under B under A the path grows from
    // "C" to "B/C" to "A/B/C".
    for (Transform* p = transform_->parent(); p; p = p->parent()) path = p->GetName() + "/" + path;
    return path;
}

}  // namespace engine
