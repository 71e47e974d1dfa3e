#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <numeric>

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
    auto bodies = bodies_;
    for (const auto& b : bodies) {
        if (!b.exists() || b->isKinematic || Vec3::SqrMagnitude(b->velocity) == 0) continue;
        b->transform()->SetPosition(b->transform()->position() + b->velocity * dt);
    }
}

std::map<PhysicsWorld::Key, PhysicsWorld::Contact> PhysicsWorld::FindContacts() const {
    struct Entry {
        Collider* collider;
        ColliderShape shape;
        Bounds bounds;
        Rigidbody* body;
    };
    std::vector<Entry> entries;
    entries.reserve(colliders_.size());
    for (const auto& c : colliders_) {
        if (!c.exists()) continue;
        ColliderShape shape = c->WorldShape();
        entries.push_back({c.get(), shape, shape.WorldBounds(), c->attachedRigidbody()});
    }
    // Sweep along x so that far-apart colliders are never tested exactly.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t l, size_t r) { return entries[l].bounds.min().x < entries[r].bounds.min().x; });

    std::map<Key, Contact> found;
    for (size_t i = 0; i < order.size(); ++i) {
        const Entry& a = entries[order[i]];
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Entry& b = entries[order[j]];
            if (b.bounds.min().x > a.bounds.max().x) break;
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (!a.body && !b.body) continue;
            if (a.body == b.body) continue;  // parts of one body do not trigger each other
            if (!a.bounds.Intersects(b.bounds) || !a.shape.Overlaps(b.shape)) continue;
            Contact contact{Ref<Collider>(a.collider), Ref<Collider>(b.collider)};
            if (contact.a->GetInstanceId() > contact.b->GetInstanceId()) std::swap(contact.a, contact.b);
            found.emplace(KeyOf(*a.collider, *b.collider), std::move(contact));
        }
    }
    return found;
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

    auto now = FindContacts();
    std::vector<Contact> exits, enters;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (now.count(it->first)) {
            ++it;
        } else {
            exits.push_back(it->second);
            it = contacts_.erase(it);
        }
    }
    for (auto& [key, contact] : now) {
        if (contacts_.emplace(key, contact).second) enters.push_back(contact);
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
