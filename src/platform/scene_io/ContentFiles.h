#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/YamlDocument.h"

namespace engine {

// The content files of one start-up as they were read: each file is read and parsed once,
// however many ask for it (the check that `play` runs first, then the load), and what was wrong
// with reading or parsing it is said again to each that asks. What the check built of them (the
// asset library, the objects of each scene file) is kept too, for the load to take once instead
// of building it again.
class ContentFiles {
public:
    ContentFiles() = default;
    ContentFiles(const ContentFiles&) = delete;
    ContentFiles& operator=(const ContentFiles&) = delete;
    // What was built and never taken is discarded.
    ~ContentFiles();

    // The file's text (see ContentReader::ReadText); none, and `why` says why, when it cannot
    // be read.
    const std::string* Text(const std::string& path, std::string* why = nullptr);
    // The same, a failure reported at the file's start: "cannot read <what>: <why>".
    const std::string* Read(const std::string& path, const std::string& what, Diagnostics& diagnostics);
    // The file read and parsed; false when it cannot be read (said as by Read) or has a syntax error.
    bool Parse(const std::string& path, const std::string& what, Diagnostics& diagnostics,
               std::shared_ptr<const YamlDocument>& doc);

    // Read again at the next call (a file changed on purpose, as a test does); what was built
    // of it is dropped.
    void Forget(const std::string& path);

    // The asset library built from the asset file at `path`, and the objects built from each
    // scene file with it (staged: in no scene, not awake).
    void KeepAssets(const std::string& path, AssetLibrary assets);
    void KeepScene(const std::string& path, std::vector<Ref<GameObject>> roots);
    // Each taken once: false when there is none for `path`. The kept scenes refer to the kept
    // assets: a load that builds a library of its own instead drops them (DropScenes).
    bool TakeAssets(const std::string& path, AssetLibrary& assets);
    bool TakeScene(const std::string& path, std::vector<Ref<GameObject>>& roots);
    void DropScenes();

private:
    struct File {
        bool read = false;
        std::string text, why;
        bool parsed = false, parseOk = false;
        std::shared_ptr<const YamlDocument> doc;
        Diagnostics syntax;
    };
    File& Get(const std::string& path);

    std::map<std::string, File> files_;
    std::map<std::string, AssetLibrary> assets_;
    std::map<std::string, std::vector<Ref<GameObject>>> scenes_;
};

}  // namespace engine
