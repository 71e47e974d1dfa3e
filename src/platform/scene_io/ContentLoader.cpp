#include "platform/scene_io/ContentLoader.h"

#include <filesystem>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/ContentFiles.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SceneBuilder.h"

namespace engine {

struct ContentLoader::State {
    std::string directory;
    std::vector<std::string> buildList;
    AssetLibrary assets;
    Diagnostics diagnostics;
    std::shared_ptr<ContentFiles> files;
    bool ownsFiles = false;
    // Scene files already parsed, by scene name: reading YAML costs more than building from it.
    std::unordered_map<std::string, std::shared_ptr<const YamlDocument>> parsed;

    ~State() {
        // Templates refer into their own trees; nothing else breaks those circles.
        SceneBuilder::Discard(assets.Templates());
    }

    std::string Path(const std::string& name) const { return (std::filesystem::path(directory) / name).string(); }

    // The files, `path` to be read anew when they are the loader's own.
    ContentFiles& Fresh(const std::string& path) {
        if (ownsFiles) files->Forget(path);
        return *files;
    }

    std::string SceneFile(const std::string& scene) const { return Path("scenes/" + scene + ".yaml"); }

    // The scene file parsed, from the cache or read now.
    const YamlDocument* Parsed(const std::string& scene) {
        if (auto it = parsed.find(scene); it != parsed.end()) return it->second.get();
        std::shared_ptr<const YamlDocument> doc;
        if (!Fresh(SceneFile(scene)).Parse(SceneFile(scene), "the scene file", diagnostics, doc)) return nullptr;
        return parsed.emplace(scene, doc).first->second.get();
    }

    // The assets of the parsed asset file, in place of those there were; nothing changes when it
    // has problems.
    bool UseAssets(const std::string& file, const YamlNode& doc) {
        AssetLibrary library;
        if (!ContentReader::Assets(file, doc, diagnostics, library)) {
            SceneBuilder::Discard(library.Templates());
            return false;
        }
        assets = std::move(library);
        // Scenes the check built use the check's assets, not these.
        files->DropScenes();
        return true;
    }

    bool BuildScene(const std::string& scene, std::vector<Ref<GameObject>>& roots) {
        diagnostics.Clear();
        // The first load of a scene takes what the content check built of its file.
        if (files->TakeScene(SceneFile(scene), roots)) return true;
        const YamlDocument* doc = Parsed(scene);
        return doc && ContentReader::Scene(SceneFile(scene), doc->Root(), assets, diagnostics, roots);
    }
};

ContentLoader::ContentLoader(std::string directory, std::shared_ptr<ContentFiles> files) : state_(std::make_shared<State>()) {
    state_->directory = std::move(directory);
    state_->ownsFiles = !files;
    state_->files = files ? std::move(files) : std::make_shared<ContentFiles>();
}

ContentLoader::~ContentLoader() = default;

const std::string& ContentLoader::Directory() const { return state_->directory; }

bool ContentLoader::Load() {
    Diagnostics all;
    bool ok = LoadBuildList();
    all.Append(state_->diagnostics);
    ok = LoadAssets() && ok;
    all.Append(state_->diagnostics);
    state_->diagnostics = all;
    return ok;
}

bool ContentLoader::LoadBuildList() {
    state_->diagnostics.Clear();
    const std::string file = state_->Path("build.yaml");
    std::shared_ptr<const YamlDocument> doc;
    if (!state_->Fresh(file).Parse(file, "the build list", state_->diagnostics, doc)) return false;
    std::vector<ContentReader::SceneEntry> scenes;
    if (!ContentReader::BuildList(file, doc->Root(), state_->diagnostics, scenes)) return false;
    state_->buildList.clear();
    state_->parsed.clear();
    for (const auto& s : scenes) state_->buildList.push_back(s.name);
    // Parsed now, so that a scene load only builds. A file with problems is left for the load
    // (or BuildScene) to report.
    Diagnostics later;
    std::swap(later, state_->diagnostics);
    for (const auto& s : scenes) state_->Parsed(s.name);
    std::swap(later, state_->diagnostics);
    return true;
}

bool ContentLoader::LoadAssets() {
    const std::string file = state_->Path("assets.yaml");
    if (!std::filesystem::exists(file)) {
        state_->diagnostics.Clear();
        return true;
    }
    state_->diagnostics.Clear();
    // The library the content check built of the same file, when there is one.
    if (AssetLibrary built; !state_->ownsFiles && state_->files->TakeAssets(file, built)) {
        state_->assets = std::move(built);
        return true;
    }
    std::shared_ptr<const YamlDocument> doc;
    if (!state_->Fresh(file).Parse(file, "the asset file", state_->diagnostics, doc)) return false;
    return state_->UseAssets(file, doc->Root());
}

bool ContentLoader::LoadAssetsFromText(const std::string& file, const std::string& text) {
    state_->diagnostics.Clear();
    std::shared_ptr<const YamlDocument> doc;
    return ContentReader::Parse(file, text, state_->diagnostics, doc) && state_->UseAssets(file, doc->Root());
}

const std::vector<std::string>& ContentLoader::BuildList() const { return state_->buildList; }

Ref<Object> ContentLoader::FindAsset(std::string_view name) const { return state_->assets.Find(name); }

std::string ContentLoader::ScenePath(std::string_view scene) const {
    return state_->SceneFile(std::string(scene));
}

bool ContentLoader::BuildScene(const std::string& scene, std::vector<Ref<GameObject>>& roots) {
    return state_->BuildScene(scene, roots);
}

bool ContentLoader::BuildSceneFromText(const std::string& file, const std::string& text, std::vector<Ref<GameObject>>& roots) {
    state_->diagnostics.Clear();
    return ContentReader::Scene(file, text, state_->assets, state_->diagnostics, roots);
}

const std::vector<std::string>& ContentLoader::Errors() const { return state_->diagnostics.Messages(); }

void ContentLoader::Install(Engine& engine) {
    engine.SetBuildList(state_->buildList);
    engine.SetSceneFactory([state = state_](const std::string& name, std::vector<Ref<GameObject>>& roots) {
        if (state->BuildScene(name, roots)) return true;
        for (const auto& message : state->diagnostics.Messages()) Log::Error(message);
        return false;
    });
}

}  // namespace engine
