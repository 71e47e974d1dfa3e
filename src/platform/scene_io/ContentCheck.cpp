/*
 * Checks a content directory by really building it: the build list, the assets, the scene files
 * and the service settings are read in that order, and their problems gather in one Diagnostics.
 * ValueRules then walks the built objects beside their YAML nodes, taking values from the former
 * and places from the latter. A failed step does not stop the next ones, so one run reports
 * problems from several files. If there are none, the built objects go to the ContentFiles for a
 * later load; otherwise they are discarded and the result is 1.
 */
#include "platform/scene_io/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/LoadedScene.h"
#include "platform/core/Transform.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/ContentFiles.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SceneBuilder.h"
#include "platform/scene_io/SettingsReader.h"
#include "platform/scene_io/YamlReader.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// What a file can get wrong and still load: a reference that its component needs left unset,
// a number outside the range its class declares, a scene name that the build list lacks. Read
// from the built objects, beside the file's own tree for the places.
class ValueRules {
public:
    ValueRules(const std::string& file, Diagnostics& diagnostics, const std::vector<std::string>& buildList)
        : reader_(file, diagnostics), buildList_(buildList) {}

    // `list` is the file's list of object trees that `roots` were built from, in order.
    void Objects(const YamlNode& list, const std::vector<Ref<GameObject>>& roots) {
        std::vector<YamlNode> items;
        if (!reader_.Items(list, list.Mark(), "objects", items)) return;
        // Nodes and objects are paired by position alone, so `roots` must keep the file's order;
        // the shorter list ends the walk.
        for (size_t i = 0; i < items.size() && i < roots.size(); ++i) Object(items[i], *roots[i]);
    }

private:
    // Goes down the file's tree and the built tree in step: entry i of "children" belongs to child
    // i of the transform.
    void Object(const YamlNode& node, const GameObject& go) {
        std::vector<YamlNode> components, children;
        std::vector<YamlReader::Entry> entries;
        reader_.Entries(node, "an object", entries);
        for (const auto& e : entries) {
            if (e.key == "components") reader_.Items(e.value, e.At(), "components", components);
            else if (e.key == "children") reader_.Items(e.value, e.At(), "children", children);
        }
        // The transform comes first; every other component was added in the file's order.
        const auto& built = go.Components();
        // Shifted by one for the transform: `components[0]` is checked against `built[1]`,
        // `components[1]` against `built[2]`.
        for (size_t i = 0; i < components.size() && i + 1 < built.size(); ++i) Component(components[i], *built[i + 1]);
        const auto& kids = go.transform()->Children();
        for (size_t i = 0; i < children.size() && i < kids.size(); ++i) Object(children[i], *kids[i]);
    }

    // Most fields have no rule of their own: no need to find or name them.
    static bool HasRule(const FieldInfo& f) { return f.required || f.hasRange || f.sceneName; }

    void Component(const YamlNode& node, engine::Component& c) {
        const TypeInfo& type = c.GetType();
        const auto& fields = type.Fields();
        if (std::none_of(fields.begin(), fields.end(), [](const FieldInfo* f) { return HasRule(*f); })) return;
        void* self = type.Self(&c);
        std::vector<YamlReader::Entry> entries;
        reader_.Entries(node, "a component", entries);
        for (const FieldInfo* f : fields) {
            if (!HasRule(*f)) continue;
            // A field that the file leaves out is checked as well, with the value the built
            // component holds; its message then points at the component's node.
            auto e = std::find_if(entries.begin(), entries.end(), [&](const auto& x) { return x.key == f->name; });
            const bool given = e != entries.end();
            Field(*f, f->address(self), given ? e->value : YamlNode(), given ? e->At() : node.Mark(),
                  "field '" + f->name + "' of " + type.Name());
        }
    }

    // `slot` is the field's memory in the built component, read according to its kind, while
    // `given` only helps to place messages about list entries. The rules don't exclude each other,
    // so one field may get several messages.
    void Field(const FieldInfo& f, void* slot, const YamlNode& given, const YamlMark& at, const std::string& what) {
        const TypeDesc& desc = *f.type;
        if (f.required && desc.kind == ValueKind::ObjectRef && !desc.getRef(slot).isSet())
            reader_.Error(at, what + " is required and not set");
        if (f.required && desc.kind == ValueKind::List) {
            std::vector<YamlNode> items;
            // A field left out has no sequence to read: `items` stays empty and the messages about
            // entries fall back to `at`.
            if (given.IsSequence()) reader_.Items(given, at, what, items);
            const size_t n = desc.size(slot);
            // The count comes from the built list, not from the file. With a required count of 2
            // and one entry, the message ends in "needs at least 2 entries, not 1".
            if (n < f.requiredCount)
                reader_.Error(at, fmt::format("{} needs at least {} {}, not {}", what, f.requiredCount,
                                              f.requiredCount == 1 ? "entry" : "entries", n));
            // A list that is long enough can still hold unset references, so each entry is tested;
            // the index in the message counts from 0.
            if (desc.element->kind == ValueKind::ObjectRef)
                for (size_t i = 0; i < n; ++i)
                    if (!desc.element->getRef(desc.at(slot, i)).isSet())
                        reader_.Error(i < items.size() ? items[i].Mark() : at,
                                      fmt::format("entry {} of {} is required and not set", i, what));
        }
        if (f.hasRange && (desc.kind == ValueKind::Float || desc.kind == ValueKind::Int)) {
            const float v = desc.kind == ValueKind::Float ? *static_cast<const float*>(slot)
                                                          : static_cast<float>(*static_cast<const int*>(slot));
            // Both bounds are allowed values: in a range of 0 to 1, 1 passes and 1.5 is reported.
            if (v < f.rangeMin || v > f.rangeMax)
                reader_.Error(at, std::isinf(f.rangeMax) ? fmt::format("{} is {:g}, below its least value {:g}", what, v, f.rangeMin)
                                                         : fmt::format("{} is {:g}, outside {:g} to {:g}", what, v, f.rangeMin, f.rangeMax));
        }
        if (f.sceneName && desc.kind == ValueKind::String) {
            const auto& name = *static_cast<const std::string*>(slot);
            if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end())
                reader_.Error(at, what + " names scene '" + name + "', which is not on the build list");
        }
    }

    YamlReader reader_;
    // Held by reference: the list must outlive this object, which CheckContent makes as a
    // temporary for one call.
    const std::vector<std::string>& buildList_;
};

// The list of object trees under `key` of a parsed file.
YamlNode Section(const YamlNode& doc, const char* key) {
    // The first matching key wins; a document that is no map, or lacks the key, gives an empty
    // node.
    if (!doc.IsMap()) return {};
    for (size_t i = 0; i < doc.size(); ++i)
        if (doc.Key(i).IsScalar() && doc.Key(i).Scalar() == key) return doc.Value(i);
    return {};
}

// Many(1, "scene") gives "1 scene" and Many(0, "scene") gives "0 scenes", so `thing` must be a
// word whose plural just adds an s.
std::string Many(size_t n, const char* thing) { return fmt::format("{} {}{}", n, thing, n == 1 ? "" : "s"); }

}  // namespace

int CheckContent(const std::string& directory, std::ostream& out) {
    // This ContentFiles ends with the call, so nothing built here is kept for a load.
    ContentFiles files;
    return CheckContent(directory, out, files);
}

int CheckContent(const std::string& directory, std::ostream& out, ContentFiles& files) {
    Diagnostics diagnostics;
    const fs::path dir(directory);

    const std::string buildFile = (dir / "build.yaml").string();
    std::shared_ptr<const YamlDocument> buildDoc;
    std::vector<ContentReader::SceneEntry> scenes;
    if (files.Parse(buildFile, "the build list", diagnostics, buildDoc))
        ContentReader::BuildList(buildFile, buildDoc->Root(), diagnostics, scenes);
    std::vector<std::string> buildList;
    for (const auto& s : scenes) {
        buildList.push_back(s.name);
        std::error_code ec;
        // The error code form does not throw: a path that can't be examined is reported like a
        // missing file.
        if (!fs::is_regular_file(dir / "scenes" / (s.name + ".yaml"), ec))
            diagnostics.Add(buildFile, s.line, s.column, "scene '" + s.name + "' has no file scenes/" + s.name + ".yaml");
    }
    // Only done while the build list has no problem: names lost to an error there would be
    // reported a second time as missing, and the place below is taken from its document.
    if (diagnostics.Empty()) {
        const YamlMark at = Section(buildDoc->Root(), "scenes").Mark();
        for (const auto& name : LoadedScene::All())
            if (std::find(buildList.begin(), buildList.end(), name) == buildList.end())
                diagnostics.Add(buildFile, at.line + 1, at.column + 1,
                                "scene '" + name + "', which the game loads by name, is not on the build list");
    }

    // Scenes are checked against what of the assets could be made, so that one broken asset
    // does not turn every use of the others into a problem too.
    AssetLibrary assets;
    const std::string assetFile = (dir / "assets.yaml").string();
    std::error_code ec;
    // The asset file may be absent; the scenes are then checked against an empty library.
    if (fs::exists(assetFile, ec)) {
        std::shared_ptr<const YamlDocument> doc;
        // The value rules run only when Assets succeeds, since a template that could not be built
        // would shift the pairing by position.
        if (files.Parse(assetFile, "the asset file", diagnostics, doc) &&
            ContentReader::Assets(assetFile, doc->Root(), diagnostics, assets))
            ValueRules(assetFile, diagnostics, buildList).Objects(Section(doc->Root(), "templates"), assets.Templates());
    }

    std::vector<fs::path> sceneFiles;
    // If the directory can't be opened, `ec` is set and the loop has nothing to visit, instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(dir / "scenes", ec))
        if (entry.path().extension() == ".yaml") sceneFiles.push_back(entry.path());
    // Directory order is unspecified; sorting gives the messages the same order in every run.
    std::sort(sceneFiles.begin(), sceneFiles.end());
    std::vector<std::pair<std::string, std::vector<Ref<GameObject>>>> built;
    for (const auto& f : sceneFiles) {
        const std::string file = f.string();
        std::vector<Ref<GameObject>> roots;
        std::shared_ptr<const YamlDocument> doc;
        if (files.Parse(file, "the scene file", diagnostics, doc) &&
            ContentReader::Scene(file, doc->Root(), assets, diagnostics, roots)) {
            ValueRules(file, diagnostics, buildList).Objects(Section(doc->Root(), "objects"), roots);
            // Moved only after the value rules have read the roots; what becomes of them is
            // decided once all files are checked.
            built.emplace_back(file, std::move(roots));
        }
    }

    const std::string servicesFile = (dir / "services.yaml").string();
    const bool hasServices = fs::exists(servicesFile, ec);
    if (hasServices) {
        // The settings themselves are dropped at the end of this block; they are read for the
        // problems found on the way.
        ServiceSettings settings;
        SettingsReader::ReadFile(servicesFile, settings, diagnostics, &files);
    }

    for (const auto& m : diagnostics.Messages()) out << m << "\n";
    if (!diagnostics.Empty()) {
        // After a problem no one takes these objects over, so both the scenes' trees and the
        // templates are discarded here.
        for (const auto& [file, roots] : built) SceneBuilder::Discard(roots);
        SceneBuilder::Discard(assets.Templates());
        return 1;
    }
    // What was built is the load's to take: the same files make the same objects.
    const size_t assetCount = assets.Size();
    // The library is moved away here, which is why its size was taken beforehand for the summary.
    files.KeepAssets(assetFile, std::move(assets));
    for (auto& [file, roots] : built) files.KeepScene(file, std::move(roots));
    // Two scene files, five assets and a service file give "2 scene files, 5 assets, the service
    // settings and the build list of 2 scenes"; without the service file that part drops out
    // together with its comma.
    out << fmt::format("{}: no problems in {}, {}{} and the build list of {}, which holds the {} that the game loads by name\n",
                       directory, Many(sceneFiles.size(), "scene file"), Many(assetCount, "asset"),
                       hasServices ? ", the service settings" : "", Many(buildList.size(), "scene"),
                       LoadedScene::All().size());
    return 0;
}

}  // namespace engine
