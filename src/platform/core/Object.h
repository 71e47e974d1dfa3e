#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/BlockPool.h"

namespace engine {

class TypeInfo;

// Base of every engine object (game objects, components, assets). Objects are shared:
// references keep the memory alive after destruction, so a destroyed object's data stays
// readable; IsDestroyed() tells whether it still takes part in the world.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    using EngineSelf = Object;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const;

    virtual const std::string& GetName() const;
    virtual void SetName(std::string name);

    bool IsDestroyed() const { return destroyed_; }
    uint64_t GetInstanceId() const { return instanceId_; }

    // Drops every reference this object holds to other objects (teardown of a world, so
    // that objects that refer to each other are freed).
    void ReleaseReferences();

    // What an object keeps outside itself: what is seldom read. An object is small, so that
    // the frame's walk over the components reads little memory: the vtable pointer and a small
    // component's own fields share one cache line.
    struct Extra {
        virtual ~Extra() = default;
    };

protected:
    friend class Engine;
    friend class GameObject;
    void MarkDestroyed() { destroyed_ = true; }
    // The name of a game object or an asset; what a behaviour keeps (components take the name
    // of their object, so the place is free for other use there).
    std::unique_ptr<Extra> extra_;

private:
    uint32_t instanceId_;  // 32 bits keep the object small; a run makes far fewer objects
    bool destroyed_ = false;
};

}  // namespace engine

namespace engine {

// Every object made through MakeObject (and every component and game object) is tracked
// weakly, so that tearing a world down can break reference cycles between live objects.
void TrackObject(const std::shared_ptr<Object>& object);
void ReleaseAllObjects();

template <class T, class... A>
std::shared_ptr<T> MakeObject(A&&... args) {
    auto p = MakePooled<T>(std::forward<A>(args)...);
    TrackObject(p);
    return p;
}

}  // namespace engine
