#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::Physics, 100, []() -> std::unique_ptr<System> { return std::make_unique<PhysicsWorld>(); });
    return true;
}();

template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &item; });
}

}  // namespace

PhysicsWorld* PhysicsWorld::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetSystem<PhysicsWorld>();
}

void PhysicsWorld::Add(Collider& collider) {
    if (!Joined(collider)) colliders_.emplace_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    EraseRef(colliders_, collider);
    std::erase_if(contacts_, [&](const auto& kv) { return kv.second.a.get() == &collider || kv.second.b.get() == &collider; });
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (std::none_of(bodies_.begin(), bodies_.end(), [&](const Ref<Rigidbody>& r) { return r.get() == &body; }))
        bodies_.emplace_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) { EraseRef(bodies_, body); }

bool PhysicsWorld::Joined(const Collider& c) const {
    return std::any_of(colliders_.begin(), colliders_.end(), [&](const Ref<Collider>& r) { return r.get() == &c; });
}

void PhysicsWorld::OnSceneUnloaded() {
    std::erase_if(colliders_, [](const Ref<Collider>& c) { return !c.exists(); });
    std::erase_if(bodies_, [](const Ref<Rigidbody>& b) { return !b.exists(); });
    std::erase_if(contacts_, [](const auto& kv) { return !kv.second.a.exists() || !kv.second.b.exists(); });
}

PhysicsWorld::Key PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    const uint64_t x = a.GetInstanceId(), y = b.GetInstanceId();
    return x < y ? Key{x, y} : Key{y, x};
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const { return contacts_.count(KeyOf(a, b)) > 0; }

void PhysicsWorld::MoveBodies(float dt) {
    // Moving a transform runs no callbacks, so the list cannot change under the loop.
    for (const auto& b : bodies_) {
        if (!b.exists() || b->isKinematic || Vec3::SqrMagnitude(b->velocity) == 0) continue;
        b->transform()->SetPosition(b->transform()->position() + b->velocity * dt);
    }
}

void PhysicsWorld::FindContacts() {
    entries_.clear();
    found_.clear();
    for (const auto& c : colliders_) {
        if (!c.exists()) continue;
        ColliderShape shape = c->WorldShape();
        entries_.push_back({c.get(), shape, shape.WorldBounds(), c->attachedRigidbody()});
    }
    // Every counted pair has a body on one side, so only colliders with a body need looking
    // around: static scenery is never tested against itself.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& a = entries_[i];
        if (!a.body) continue;
        for (size_t j = 0; j < entries_.size(); ++j) {
            const Entry& b = entries_[j];
            if (b.body && j <= i) continue;  // a pair of bodies is met from its first side only
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (a.body == b.body) continue;  // parts of one body do not trigger each other
            if (!a.bounds.Intersects(b.bounds) || !a.shape.Overlaps(b.shape)) continue;
            const bool aFirst = a.collider->GetInstanceId() < b.collider->GetInstanceId();
            found_.push_back({KeyOf(*a.collider, *b.collider), aFirst ? a.collider : b.collider, aFirst ? b.collider : a.collider});
        }
    }
    std::sort(found_.begin(), found_.end());
}

void PhysicsWorld::Notify(bool enter, Collider& self, Collider& other) {
    GameObject* go = self.gameObject();
    if (!go) return;
    auto components = go->Components();
    for (const auto& c : components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        if (enter)
            Engine::Safely("OnTriggerEnter", b, [&] { b->OnTriggerEnter(other); });
        else
            Engine::Safely("OnTriggerExit", b, [&] { b->OnTriggerExit(other); });
    }
}

void PhysicsWorld::Run(Stage) {
    MoveBodies(static_cast<float>(Engine::Current().deltaTime()));

    FindContacts();
    std::vector<Contact> exits, enters;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        const Found probe{it->first, nullptr, nullptr};
        if (std::binary_search(found_.begin(), found_.end(), probe)) {
            ++it;
        } else {
            exits.push_back(it->second);
            it = contacts_.erase(it);
        }
    }
    for (const Found& f : found_) {
        if (contacts_.count(f.key)) continue;
        Contact contact{Ref<Collider>(f.a), Ref<Collider>(f.b)};
        contacts_.emplace(f.key, contact);
        enters.push_back(std::move(contact));
    }

    // Handlers may switch colliders off; what they switch off reports nothing more.
    for (const Contact& c : exits) {
        if (!Joined(*c.a) || !Joined(*c.b)) continue;
        Notify(false, *c.a, *c.b);
        Notify(false, *c.b, *c.a);
    }
    for (const Contact& c : enters) {
        if (!contacts_.count(KeyOf(*c.a, *c.b))) continue;
        Notify(true, *c.a, *c.b);
        Notify(true, *c.b, *c.a);
    }
}

}  // namespace engine
