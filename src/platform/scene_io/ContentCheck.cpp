#include "platform/scene_io/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SceneBuilder.h"
#include "platform/scene_io/SettingsReader.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

namespace fs = std::filesystem;

int CheckContent(const std::string& directory, std::ostream& out) {
    Diagnostics diagnostics;
    const fs::path dir(directory);

    const std::string buildFile = (dir / "build.yaml").string();
    std::string text;
    std::vector<ContentReader::SceneEntry> scenes;
    if (ContentReader::ReadFile(buildFile, "the build list", diagnostics, text))
        ContentReader::BuildList(buildFile, text, diagnostics, scenes);
    for (const auto& s : scenes) {
        std::error_code ec;
        if (!fs::is_regular_file(dir / "scenes" / (s.name + ".yaml"), ec))
            diagnostics.Add(buildFile, s.line, s.column, "scene '" + s.name + "' has no file scenes/" + s.name + ".yaml");
    }

    // Scenes are checked against what of the assets could be made, so that one broken asset
    // does not turn every use of the others into a problem too.
    AssetLibrary assets;
    const std::string assetFile = (dir / "assets.yaml").string();
    std::error_code ec;
    if (fs::exists(assetFile, ec)) {
        if (ContentReader::ReadFile(assetFile, "the asset file", diagnostics, text))
            ContentReader::Assets(assetFile, text, diagnostics, assets);
    }

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir / "scenes", ec))
        if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const std::string file = f.string();
        std::vector<Ref<GameObject>> roots;
        if (ContentReader::ReadFile(file, "the scene file", diagnostics, text) &&
            ContentReader::Scene(file, text, assets, diagnostics, roots)) SceneBuilder::Discard(roots);
    }
    SceneBuilder::Discard(assets.Templates());

    const std::string servicesFile = (dir / "services.yaml").string();
    if (fs::exists(servicesFile, ec)) {
        ServiceSettings settings;
        SettingsReader::ReadFile(servicesFile, settings, diagnostics);
    }

    for (const auto& m : diagnostics.Messages()) out << m << "\n";
    return diagnostics.Empty() ? 0 : 1;
}

}  // namespace engine
