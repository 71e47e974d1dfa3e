#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class ContentFiles;
class Engine;

// The game's content directory turned into live objects: the build list (build.yaml), the
// assets (assets.yaml) and one file per scene (scenes/<Name>.yaml). Every problem is one line
// "file:line:column: message" in Errors(); a call that finds any changes nothing.
//
//   ContentLoader content("content");
//   if (!content.Load()) { for (auto& e : content.Errors()) ...; }
//   content.Install(engine);   // build list + scene factory
//   engine.LoadScene("MainMenu");
//
// Assets are shared with the world that uses them: use one loader per engine.
//
// Given the files that the content check read (`files`), the loader reads and parses none of
// them again; without, it reads each file afresh at each Load.
class ContentLoader {
public:
    explicit ContentLoader(std::string directory, std::shared_ptr<ContentFiles> files = nullptr);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    const std::string& Directory() const;

    // The build list and the assets.
    bool Load();
    bool LoadBuildList();
    // A missing assets.yaml is a library without assets.
    bool LoadAssets();
    bool LoadAssetsFromText(const std::string& file, const std::string& text);

    const std::vector<std::string>& BuildList() const;
    Ref<Object> FindAsset(std::string_view name) const;
    template <class T>
    Ref<T> Asset(std::string_view name) const { return RefCast<T>(FindAsset(name)); }

    std::string ScenePath(std::string_view scene) const;
    // The scene's top-level objects, staged (in no scene yet), appended to `roots`.
    bool BuildScene(const std::string& scene, std::vector<Ref<GameObject>>& roots);
    bool BuildSceneFromText(const std::string& file, const std::string& text, std::vector<Ref<GameObject>>& roots);

    // Problems found by the last call above.
    const std::vector<std::string>& Errors() const;

    // Gives `engine` the build list and a scene factory that builds from these files; each
    // problem of a scene that fails to load is logged as an error and the current scene stays.
    // The factory keeps what it needs alive, also beyond this loader.
    void Install(Engine& engine);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
