/*
 * Keeps assets in one hash table by name and lists those that are object trees a second time, in
 * the order added.
 */
#include "platform/scene_io/AssetLibrary.h"

namespace engine {

bool AssetLibrary::Add(const std::string& name, Ref<Object> asset, std::string where) {
    // Cast before `asset` is moved away; the tree is listed only once its name is accepted, so a
    // duplicate name leaves the list alone.
    auto tree = RefCast<GameObject>(asset);
    if (!byName_.emplace(name, Entry{std::move(asset), std::move(where)}).second) return false;
    if (tree.isSet()) templates_.push_back(tree);
    return true;
}

Ref<Object> AssetLibrary::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? Ref<Object>() : it->second.asset;
}

const std::string& AssetLibrary::Where(std::string_view name) const {
    static const std::string none;
    auto it = byName_.find(name);
    return it == byName_.end() ? none : it->second.where;
}

}  // namespace engine
