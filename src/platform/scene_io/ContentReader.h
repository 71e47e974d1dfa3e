#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/YamlDocument.h"

namespace engine {

// The three kinds of content file, read from their text. Each reports its problems to the
// diagnostics and returns true when it found none.
class ContentReader {
public:
    struct SceneEntry {
        std::string name;
        int line = 0, column = 0;
    };

    // Content files are small; anything larger is a mistake that would take seconds and
    // gigabytes to parse before it is refused.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    // The whole file, when it is a regular file of at most kMaxFileBytes. Anything else (a
    // FIFO, a device, a directory) is refused without waiting on it; false, and `why` says
    // why in a few words ("it is a directory").
    static bool ReadText(const std::string& path, std::string& text, std::string* why = nullptr);
    // The same, a failure reported at the file's start: "cannot read <what>: <why>".
    static bool ReadFile(const std::string& path, const std::string& what, Diagnostics& diagnostics, std::string& text);

    // build.yaml: `scenes: [Name, ...]`, position = build index.
    static bool BuildList(const std::string& file, const std::string& text, Diagnostics& diagnostics,
                          std::vector<SceneEntry>& scenes);
    static bool BuildList(const std::string& file, const YamlNode& doc, Diagnostics& diagnostics,
                          std::vector<SceneEntry>& scenes);
    // assets.yaml: clips, sprites, materials, data assets and templates, added to `library`
    // (all that could be made, also when the file has problems).
    static bool Assets(const std::string& file, const std::string& text, Diagnostics& diagnostics, AssetLibrary& library);
    static bool Assets(const std::string& file, const YamlNode& doc, Diagnostics& diagnostics, AssetLibrary& library);
    // A scene file: its top-level objects, staged. Nothing when the file has problems.
    static bool Scene(const std::string& file, const std::string& text, const AssetLibrary& assets,
                      Diagnostics& diagnostics, std::vector<Ref<GameObject>>& roots);
    // The same from the file's parsed text (see Parse), which can be built from again and again.
    static bool Scene(const std::string& file, const YamlNode& doc, const AssetLibrary& assets,
                      Diagnostics& diagnostics, std::vector<Ref<GameObject>>& roots);
    // A syntax error is reported and gives false.
    static bool Parse(const std::string& file, const std::string& text, Diagnostics& diagnostics,
                      std::shared_ptr<const YamlDocument>& doc);
};

}  // namespace engine
