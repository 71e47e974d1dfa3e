#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

class Collider;
class Rigidbody;

// The physics step (after the packages have moved things): non-kinematic bodies move by their
// velocity, then trigger contacts are found by overlap and their changes reported.
//
// A pair of colliders counts when at least one is a trigger and at least one belongs to a rigid
// body (not both to the same one). Each side's object gets OnTriggerEnter / OnTriggerExit on its
// active, enabled behaviours, with the other side's collider. A collider that is switched off
// or destroyed while in contact sends no exit: its contacts are forgotten, and switching it on
// again inside the volume reports a new enter.
//
// Joining and leaving take constant time: each collider and body knows its place in the lists,
// which keep the order of joining with gaps where some left, closed up now and then; a contact
// names the joining of each side it was made with, so a collider that left has its contacts
// forgotten by the next step without a search.
class PhysicsWorld : public System {
public:
    // The current engine's physics, if there is an engine.
    static PhysicsWorld* Current();

    PhysicsWorld();
    ~PhysicsWorld() override;

    void Run(Stage stage) override;
    void OnSceneUnloaded() override;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    // Colliders taking part, in the order they joined.
    const std::vector<Ref<Collider>>& Colliders() const;
    // Whether the last step left the two in contact.
    bool InContact(const Collider& a, const Collider& b) const;

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Contact {
        Key key;
        Ref<Collider> a, b;  // a has the lower instance id
        uint64_t joinedA = 0, joinedB = 0;
    };
    struct Found {
        Key key;
        Collider *a, *b;  // a has the lower instance id
        bool operator<(const Found& o) const { return key < o.key; }
    };
    struct Entry {
        Collider* collider;
        const ColliderShape* shape;
        Bounds bounds;
        Rigidbody* body;
    };
    static Key KeyOf(const Collider& a, const Collider& b);
    bool Joined(const Collider& c) const;
    bool Holds(const Contact& c) const;
    const Contact* FindContact(const Key& key) const;
    void MoveBodies(float dt);
    // Fills found_ with this step's overlapping pairs, sorted by key.
    void FindContacts();
    template <class T>
    static void CloseUp(std::vector<Ref<T>>& list, size_t& gaps);
    static void Notify(bool enter, Collider& self, Collider& other);

    mutable std::vector<Ref<Collider>> colliders_;
    mutable size_t colliderGaps_ = 0;
    std::vector<Ref<Rigidbody>> bodies_;
    size_t bodyGaps_ = 0;
    bool unloading_ = false;
    std::vector<Contact> contacts_;  // sorted by key
    // Kept between steps so that a still world allocates nothing.
    std::vector<Contact> nextContacts_, exits_, enters_;
    std::vector<Entry> entries_;
    std::vector<Found> found_;
};

}  // namespace engine
