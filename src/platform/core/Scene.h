#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SlotList.h"

namespace engine {

class GameObject;

// A loaded scene: its name, its build position (-1 for the persistent objects) and its
// top-level objects in order. The scene owns its top-level objects.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::shared_ptr<GameObject>>& Roots() const;
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class Engine;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    SlotList<GameObject> roots_;
};

}  // namespace engine
