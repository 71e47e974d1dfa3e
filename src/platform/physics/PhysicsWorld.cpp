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

// Room for a game's colliders and contacts, so that its frames never grow the lists.
constexpr size_t kRoom = 256;

}  // namespace

PhysicsWorld* PhysicsWorld::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetSystem<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() {
    for (auto* list : {&contacts_, &nextContacts_, &exits_, &enters_}) list->reserve(kRoom);
    colliders_.reserve(kRoom);
    entries_.reserve(kRoom);
    found_.reserve(kRoom);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and bodies kept alive elsewhere no longer take part in this world.
    for (auto& c : colliders_)
        if (c.isSet()) c->world_ = nullptr;
    for (auto& b : bodies_)
        if (b.isSet()) b->world_ = nullptr;
}

template <class T>
void PhysicsWorld::CloseUp(std::vector<Ref<T>>& list, size_t& gaps) {
    if (gaps == 0) return;
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].isSet()) continue;
        if (keep != i) list[keep] = std::move(list[i]);
        list[keep]->worldSlot_ = keep;
        ++keep;
    }
    list.resize(keep);
    gaps = 0;
}

void PhysicsWorld::Add(Collider& collider) {
    if (Joined(collider)) return;
    collider.world_ = this;
    collider.worldSlot_ = colliders_.size();
    ++collider.joins_;
    colliders_.emplace_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!Joined(collider)) return;
    colliders_[collider.worldSlot_].reset();
    collider.world_ = nullptr;
    // Gaps are closed up once they are as many as the colliders, so a leave costs the same
    // however many there are (not while a walk over them removes them).
    if (++colliderGaps_ * 2 > colliders_.size() && !unloading_) CloseUp(colliders_, colliderGaps_);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_ == this) return;
    body.world_ = this;
    body.worldSlot_ = bodies_.size();
    bodies_.emplace_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this) return;
    bodies_[body.worldSlot_].reset();
    body.world_ = nullptr;
    if (++bodyGaps_ * 2 > bodies_.size() && !unloading_) CloseUp(bodies_, bodyGaps_);
}

const std::vector<Ref<Collider>>& PhysicsWorld::Colliders() const {
    CloseUp(colliders_, colliderGaps_);
    return colliders_;
}

bool PhysicsWorld::Joined(const Collider& c) const { return c.world_ == this; }

// Both sides still in the world, each since the contact was made.
bool PhysicsWorld::Holds(const Contact& c) const {
    return Joined(*c.a) && Joined(*c.b) && c.a->joins_ == c.joinedA && c.b->joins_ == c.joinedB;
}

void PhysicsWorld::OnSceneUnloaded() {
    // The lists close up once, after the walks that leave gaps in them.
    unloading_ = true;
    for (auto& c : colliders_)
        if (c.isSet() && !c.exists()) Remove(*c);
    for (auto& b : bodies_)
        if (b.isSet() && !b.exists()) Remove(*b);
    unloading_ = false;
    CloseUp(colliders_, colliderGaps_);
    CloseUp(bodies_, bodyGaps_);
    std::erase_if(contacts_, [&](const Contact& c) { return !c.a.exists() || !c.b.exists() || !Holds(c); });
}

PhysicsWorld::Key PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    const uint64_t x = a.GetInstanceId(), y = b.GetInstanceId();
    return x < y ? Key{x, y} : Key{y, x};
}

const PhysicsWorld::Contact* PhysicsWorld::FindContact(const Key& key) const {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, [](const Contact& c, const Key& k) { return c.key < k; });
    return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    const Contact* c = FindContact(KeyOf(a, b));
    return c && Holds(*c);
}

void PhysicsWorld::MoveBodies(float dt) {
    // Moving a transform runs no callbacks, so the list cannot change under the loop.
    for (const auto& b : bodies_) {
        if (!b.exists() || b->isKinematic || Vec3::SqrMagnitude(b->velocity) == 0) continue;
        b->transform()->SetPosition(b->transform()->position() + b->velocity * dt);
    }
}

void PhysicsWorld::FindContacts() {
    CloseUp(colliders_, colliderGaps_);
    entries_.clear();
    found_.clear();
    for (const auto& c : colliders_) {
        if (!c.exists()) continue;
        const ColliderShape& shape = c->WorldShape();
        entries_.push_back({c.get(), &shape, c->bounds_, c->attachedRigidbody()});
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
            if (!a.bounds.Intersects(b.bounds) || !a.shape->Overlaps(*b.shape)) continue;
            const bool aFirst = a.collider->GetInstanceId() < b.collider->GetInstanceId();
            found_.push_back({KeyOf(*a.collider, *b.collider), aFirst ? a.collider : b.collider, aFirst ? b.collider : a.collider});
        }
    }
    std::sort(found_.begin(), found_.end());
}

void PhysicsWorld::Notify(bool enter, Collider& self, Collider& other) {
    GameObject* go = self.gameObject();
    if (!go) return;
    // By place, those it had when the contact changed: a handler may add components to the
    // object, and none is taken away before the end of the frame.
    const auto& components = go->Components();
    const size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        auto* b = ObjectCast<Behaviour>(components[i].get());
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
    // The contacts of the last step against this step's pairs, both sorted by key: those that
    // still hold and overlap stay, those that hold and no longer overlap exit, new pairs enter.
    // Contacts whose collider left meanwhile are forgotten without a word.
    nextContacts_.clear();
    exits_.clear();
    enters_.clear();
    auto enter = [&](const Found& n) {
        enters_.push_back({n.key, Ref<Collider>(n.a), Ref<Collider>(n.b), n.a->joins_, n.b->joins_});
        nextContacts_.push_back(enters_.back());
    };
    size_t f = 0;
    for (const Contact& c : contacts_) {
        while (f < found_.size() && found_[f].key < c.key) enter(found_[f++]);
        const bool overlaps = f < found_.size() && found_[f].key == c.key;
        if (!Holds(c)) {
            if (overlaps) enter(found_[f]);
        } else if (overlaps) {
            nextContacts_.push_back(c);
        } else {
            exits_.push_back(c);
        }
        if (overlaps) ++f;
    }
    for (; f < found_.size(); ++f) enter(found_[f]);
    contacts_.swap(nextContacts_);
    nextContacts_.clear();

    // Handlers may switch colliders off; what they switch off reports nothing more.
    for (const Contact& c : exits_) {
        if (!Joined(*c.a) || !Joined(*c.b)) continue;
        Notify(false, *c.a, *c.b);
        Notify(false, *c.b, *c.a);
    }
    for (const Contact& c : enters_) {
        if (!Holds(c)) continue;
        Notify(true, *c.a, *c.b);
        Notify(true, *c.b, *c.a);
    }
    exits_.clear();
    enters_.clear();
}

}  // namespace engine
