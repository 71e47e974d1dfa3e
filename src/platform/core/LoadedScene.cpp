/*
 * Collects the name of each LoadedScene as it is constructed into one shared list, skipping names
 * already there; All returns that list itself.
 */
#include "platform/core/LoadedScene.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Names() {
    // Built on first use, so scenes declared at file scope elsewhere can register during static
    // initialization, whatever the order.
    static std::vector<std::string> names;
    return names;
}
}  // namespace

LoadedScene::LoadedScene(const char* name) : name_(name) {
    auto& names = Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

const std::vector<std::string>& LoadedScene::All() { return Names(); }

}  // namespace engine
