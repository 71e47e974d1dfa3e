#include "platform/scene_io/ContentLoader.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SceneBuilder.h"

namespace engine {

struct ContentLoader::State {
    std::string directory;
    std::vector<std::string> buildList;
    AssetLibrary assets;
    Diagnostics diagnostics;
    // Scene files already parsed, by scene name: reading YAML costs more than building from it.
    std::unordered_map<std::string, YAML::Node> parsed;

    ~State() {
        // Templates refer into their own trees; nothing else breaks those circles.
        SceneBuilder::Discard(assets.Templates());
    }

    std::string Path(const std::string& name) const { return (std::filesystem::path(directory) / name).string(); }

    std::string SceneFile(const std::string& scene) const { return Path("scenes/" + scene + ".yaml"); }

    // The scene file parsed, from the cache or read now.
    const YAML::Node* Parsed(const std::string& scene) {
        if (auto it = parsed.find(scene); it != parsed.end()) return &it->second;
        const std::string file = SceneFile(scene);
        std::string text;
        if (!ContentReader::ReadFile(file, "the scene file", diagnostics, text)) return nullptr;
        YAML::Node doc;
        if (!ContentReader::Parse(file, text, diagnostics, doc)) return nullptr;
        return &parsed.emplace(scene, doc).first->second;
    }

    bool BuildScene(const std::string& scene, std::vector<Ref<GameObject>>& roots) {
        diagnostics.Clear();
        const YAML::Node* doc = Parsed(scene);
        return doc && ContentReader::Scene(SceneFile(scene), *doc, assets, diagnostics, roots);
    }
};

ContentLoader::ContentLoader(std::string directory) : state_(std::make_shared<State>()) {
    state_->directory = std::move(directory);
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
    std::string text;
    if (!ContentReader::ReadFile(file, "the build list", state_->diagnostics, text)) return false;
    std::vector<ContentReader::SceneEntry> scenes;
    if (!ContentReader::BuildList(file, text, state_->diagnostics, scenes)) return false;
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
    std::string text;
    if (!std::filesystem::exists(file)) {
        state_->diagnostics.Clear();
        return true;
    }
    state_->diagnostics.Clear();
    if (!ContentReader::ReadFile(file, "the asset file", state_->diagnostics, text)) return false;
    return LoadAssetsFromText(file, text);
}

bool ContentLoader::LoadAssetsFromText(const std::string& file, const std::string& text) {
    state_->diagnostics.Clear();
    AssetLibrary library;
    if (!ContentReader::Assets(file, text, state_->diagnostics, library)) {
        SceneBuilder::Discard(library.Templates());
        return false;
    }
    state_->assets = std::move(library);
    return true;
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
