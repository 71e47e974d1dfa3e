#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// Assets by name: clips, sprites, materials, data assets and templates (object trees kept
// out of every scene, to be cloned). One name space for all of them.
class AssetLibrary {
public:
    // False when the name is taken; `where` tells ("assets.yaml:3:5") where it was first given.
    bool Add(const std::string& name, Ref<Object> asset, std::string where);
    Ref<Object> Find(std::string_view name) const;
    const std::string& Where(std::string_view name) const;
    size_t Size() const { return byName_.size(); }
    const std::vector<Ref<GameObject>>& Templates() const { return templates_; }

private:
    struct Entry {
        Ref<Object> asset;
        std::string where;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> byName_;
    std::vector<Ref<GameObject>> templates_;
};

}  // namespace engine
