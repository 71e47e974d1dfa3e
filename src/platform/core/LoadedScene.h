#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A scene that the game loads by name, declared where the code loads it, so that
// `duskroad check` can tell that the build list holds every one:
//
//   const engine::LoadedScene kMenuScene("MainMenu");
//   ...
//   Engine::Current().LoadScene(kMenuScene);
class LoadedScene {
public:
    explicit LoadedScene(const char* name);
    operator std::string_view() const { return name_; }

    // Every name declared so far, each once, in the order first declared.
    static const std::vector<std::string>& All();

private:
    const char* name_;
};

}  // namespace engine
