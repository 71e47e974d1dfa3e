#pragma once

#include <cstdint>
#include <map>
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
class PhysicsWorld : public System {
public:
    // The current engine's physics, if there is an engine.
    static PhysicsWorld* Current();

    void Run(Stage stage) override;
    void OnSceneUnloaded() override;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    // Colliders taking part, in the order they joined.
    const std::vector<Ref<Collider>>& Colliders() const { return colliders_; }
    // Whether the last step left the two in contact.
    bool InContact(const Collider& a, const Collider& b) const;

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Contact {
        Ref<Collider> a, b;
    };
    struct Entry {
        Collider* collider;
        ColliderShape shape;
        Bounds bounds;
        Rigidbody* body;
    };
    static Key KeyOf(const Collider& a, const Collider& b);
    void MoveBodies(float dt);
    // Fills found_ with this step's overlapping pairs, sorted by key.
    void FindContacts();
    bool Joined(const Collider& c) const;
    static void Notify(bool enter, Collider& self, Collider& other);

    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::map<Key, Contact> contacts_;
    // Kept between steps so that a still world allocates nothing.
    std::vector<Entry> entries_;
    struct Found {
        Key key;
        Collider *a, *b;  // a has the lower instance id
        bool operator<(const Found& o) const { return key < o.key; }
    };
    std::vector<Found> found_;
};

}  // namespace engine
