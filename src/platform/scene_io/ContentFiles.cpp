/*
 * Keeps two stores by path: files as read and parsed, filled on the first request, and objects
 * built from them, put in by one caller and moved out by another. Text, Read and Parse all come
 * down to Get, the one place that goes to disk. Built objects leave by being taken, which hands
 * them to the taker, or through SceneBuilder::Discard.
 */
#include "platform/scene_io/ContentFiles.h"

#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/SceneBuilder.h"

namespace engine {

ContentFiles::~ContentFiles() {
    DropScenes();
    // Templates refer into their own trees; nothing else breaks those circles.
    for (const auto& [path, assets] : assets_) SceneBuilder::Discard(assets.Templates());
}

void ContentFiles::Forget(const std::string& path) {
    // A document that Parse handed out lives on through its shared pointer; a text pointer from
    // Text or Read dangles after this.
    files_.erase(path);
    if (auto it = scenes_.find(path); it != scenes_.end()) {
        SceneBuilder::Discard(it->second);
        scenes_.erase(it);
    }
    if (auto it = assets_.find(path); it != assets_.end()) {
        SceneBuilder::Discard(it->second.Templates());
        assets_.erase(it);
    }
}

void ContentFiles::KeepAssets(const std::string& path, AssetLibrary assets) {
    if (auto it = assets_.find(path); it != assets_.end()) SceneBuilder::Discard(it->second.Templates());
    assets_[path] = std::move(assets);
}

void ContentFiles::KeepScene(const std::string& path, std::vector<Ref<GameObject>> roots) {
    if (auto it = scenes_.find(path); it != scenes_.end()) SceneBuilder::Discard(it->second);
    scenes_[path] = std::move(roots);
}

bool ContentFiles::TakeAssets(const std::string& path, AssetLibrary& assets) {
    auto it = assets_.find(path);
    if (it == assets_.end()) return false;
    assets = std::move(it->second);
    assets_.erase(it);
    return true;
}

bool ContentFiles::TakeScene(const std::string& path, std::vector<Ref<GameObject>>& roots) {
    auto it = scenes_.find(path);
    if (it == scenes_.end()) return false;
    // Appended, so what the caller already has in `roots` stays. The entry then goes without
    // Discard, because the objects are now the caller's.
    roots.insert(roots.end(), it->second.begin(), it->second.end());
    scenes_.erase(it);
    return true;
}

void ContentFiles::DropScenes() {
    for (const auto& [path, roots] : scenes_) SceneBuilder::Discard(roots);
    scenes_.clear();
}

ContentFiles::File& ContentFiles::Get(const std::string& path) {
    auto [it, added] = files_.try_emplace(path);
    File& f = it->second;
    // Only a new path is read, so a failure is kept as well: a file that appears later is not seen
    // until Forget.
    if (added) f.read = ContentReader::ReadText(path, f.text, &f.why);
    return f;
}

const std::string* ContentFiles::Text(const std::string& path, std::string* why) {
    File& f = Get(path);
    if (f.read) return &f.text;
    if (why) *why = f.why;
    return nullptr;
}

const std::string* ContentFiles::Read(const std::string& path, const std::string& what, Diagnostics& diagnostics) {
    std::string why;
    const std::string* text = Text(path, &why);
    if (!text) diagnostics.Add(path, 1, 1, "cannot read " + what + ": " + why);
    return text;
}

bool ContentFiles::Parse(const std::string& path, const std::string& what, Diagnostics& diagnostics,
                         std::shared_ptr<const YamlDocument>& doc) {
    const std::string* text = Read(path, what, diagnostics);
    if (!text) return false;
    File& f = Get(path);
    // Set after a failed parse too, so bad text is not parsed again and its messages come from
    // `syntax`.
    if (!f.parsed) {
        f.parseOk = ContentReader::Parse(path, *text, f.syntax, f.doc);
        f.parsed = true;
    }
    diagnostics.Append(f.syntax);
    if (f.parseOk) doc = f.doc;
    return f.parseOk;
}

}  // namespace engine
