/*
 * Turns content files into engine data in steps: bytes to text, text to a parsed document, and the
 * document to scene entries, an asset library or staged objects. The overloads that take text
 * parse it and pass the root node to those that take a node. These go on past most problems, so
 * that one run reports many, and get their result from YamlReader::Finish. For assets and scenes a
 * SceneBuilder makes the objects first, and its Resolve runs once after the last of them, since a
 * reference may point to something further down.
 */
#include "platform/scene_io/ContentReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/render/ImagePass.h"
#include "platform/render/Material.h"
#include "platform/scene_io/SceneBuilder.h"
#include "platform/scene_io/YamlReader.h"
#include "platform/ui/Sprite.h"

namespace engine {

namespace {

// The result points into `entries`, so it holds only while that vector is left unchanged; null
// when the key is absent.
const YamlReader::Entry* FindEntry(const std::vector<YamlReader::Entry>& entries, const std::string& key) {
    for (const auto& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

std::string Place(const YamlReader& reader, const YamlMark& at) {
    return reader.File() + ":" + std::to_string(at.line + 1) + ":" + std::to_string(at.column + 1);
}

// Where a template's name is written, for the message about a name given twice.
YamlMark NameMark(const YamlNode& item) {
    // The map test is part of the loop condition, so an item that is no map falls through to its
    // own mark.
    for (size_t i = 0; i < item.size() && item.IsMap(); ++i)
        if (item.Key(i).IsScalar() && item.Key(i).Scalar() == "name") return item.Value(i).Mark();
    return item.Mark();
}

std::string PassNames() {
    std::string names;
    for (const auto& n : ImagePass::Names()) names += (names.empty() ? "" : ", ") + n;
    return names;
}

// One asset of a section: made from its type, named, its other keys set as fields.
class AssetSection {
public:
    AssetSection(YamlReader& reader, SceneBuilder& builder, AssetLibrary& library)
        : reader_(reader), builder_(builder), library_(library) {}

    // Add returns false for a name already in use, and Where then gives the place of the first
    // holder. All sections share the one library, so a clip and a template cannot have the same
    // name either.
    void Named(const std::string& name, const YamlMark& at, Ref<Object> asset) {
        if (!library_.Add(name, std::move(asset), Place(reader_, at)))
            reader_.Error(at, "duplicate asset name '" + name + "' (first at " + library_.Where(name) + ")");
    }

    // clips, sprites, materials (`fixed` set) and data assets (the type given by `type`).
    void Read(const YamlNode& item, const std::string& section, const TypeInfo* fixed) {
        std::vector<YamlReader::Entry> entries;
        if (!reader_.Entries(item, "an entry of '" + section + "'", entries)) return;
        const YamlReader::Entry* name = FindEntry(entries, "name");
        // A name that is present but empty or not a scalar is reported where it stands, a missing
        // one at the whole item. Either way no asset is made.
        if (!name || !name->value.IsScalar() || name->value.Scalar().empty()) {
            if (name) reader_.Error(name->At(), "'name' takes an asset name, not " + YamlReader::Describe(name->value));
            else reader_.Error(item, "an asset needs a name");
            return;
        }
        const TypeInfo* type = fixed;
        // Keys that are not fields of the asset. 'type' joins them only for data assets; in the
        // other sections it goes to ReadFields like any other key.
        std::vector<std::string> skip{"name"};
        if (!type) {
            skip.push_back("type");
            type = DataType(entries, item);
            if (!type) return;
        }
        const std::string assetName(name->value.Scalar());
        auto asset = type->Create();
        asset->SetName(assetName);
        // No result is looked at here: an asset with a bad field is still added under its name,
        // and the failure shows in the reader's error count. That way one bad field does not also
        // make the name unknown to whatever refers to it.
        builder_.ReadFields(*asset, entries, skip, SceneBuilder::kNoPaths);
        // Checks only that the key is there; its value is a matter for ReadFields.
        if (type == &AudioClip::StaticType() && !FindEntry(entries, "length"))
            reader_.Error(item, "clip '" + assetName + "' needs a length");
        if (type == &Material::StaticType()) CheckPasses(entries);
        Named(assetName, name->value.Mark(), Ref<Object>(asset));
    }

private:
    const TypeInfo* DataType(const std::vector<YamlReader::Entry>& entries, const YamlNode& item) {
        const YamlReader::Entry* e = FindEntry(entries, "type");
        if (!e) {
            reader_.Error(item, "a data asset needs a type");
            return nullptr;
        }
        // A value that is no scalar ends as null as well, so it shares the message for an unknown
        // type name.
        const TypeInfo* type = e->value.IsScalar() ? TypeRegistry::Find(std::string(e->value.Scalar())) : nullptr;
        if (!type) {
            reader_.Error(e->At(), "unknown data asset type " + YamlReader::Describe(e->value));
            return nullptr;
        }
        // Components and game objects are made in scenes and templates, not as data. CanCreate has
        // to hold because Read calls Create on the result without a further test.
        if (type->IsA(Component::StaticType()) || type->IsA(GameObject::StaticType()) || !type->CanCreate()) {
            reader_.Error(e->At(), "'" + type->Name() + "' is not a data asset type");
            return nullptr;
        }
        return type;
    }

    void CheckPasses(const std::vector<YamlReader::Entry>& entries) {
        const YamlReader::Entry* passes = FindEntry(entries, "passes");
        // Only scalar items of a sequence are checked for a known kind. Other shapes are passed
        // over here, as ReadFields has already been given this key.
        if (!passes || !passes->value.IsSequence()) return;
        for (size_t i = 0; i < passes->value.size(); ++i) {
            const YamlNode p = passes->value.Item(i);
            if (p.IsScalar() && !ImagePass::Exists(std::string(p.Scalar())))
                reader_.Error(p, "unknown pass kind '" + std::string(p.Scalar()) + "' (" + PassNames() + ")");
        }
    }

    YamlReader& reader_;
    SceneBuilder& builder_;
    AssetLibrary& library_;
};

}  // namespace

// Collects into a local string and moves it to `text` at the very end, so the caller's string is
// unchanged on failure.
bool ContentReader::ReadText(const std::string& path, std::string& text, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    auto failed = [&](int error) { return fail(error == ENOENT ? "there is no such file" : std::strerror(error)); };
    // With the bound at 1 << 20 bytes, the shift back by 20 gives "1 MiB".
    const std::string tooLarge = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, the most a content file may be";
    // Looked at before it is opened: opening a device can do something of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return failed(errno);
    if (S_ISDIR(st.st_mode)) return fail("it is a directory");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    if (static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) return fail(tooLarge);
    // Not blocking: what was a file a moment ago may be a FIFO now.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    // Closes the descriptor on each return below. In the failing read, errno is passed by value
    // before this runs, so close cannot change the reason given.
    const std::unique_ptr<const int, void (*)(const int*)> closing(&fd, [](const int* f) { ::close(*f); });
    // Asked of the open descriptor, not the path, which may name something else by now. It also
    // refreshes the size used for the reserve below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("it is not a regular file");
    std::string read;
    read.reserve(static_cast<size_t>(st.st_size));
    // Up to one byte past the bound, which shows a file that grew since it was looked at.
    char chunk[1 << 16];
    while (read.size() <= kMaxFileBytes) {
        // For a file of exactly 1048576 bytes, full chunks of 65536 fill the string in 16 reads;
        // the next asks for 1 byte, gets 0 and ends the loop. If that byte does arrive, the size
        // is 1048577 and the file is refused below.
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, kMaxFileBytes + 1 - read.size()));
        // A signal came before any data did; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errno);
        if (n == 0) break;
        read.append(chunk, static_cast<size_t>(n));
    }
    if (read.size() > kMaxFileBytes) return fail(tooLarge);
    text = std::move(read);
    return true;
}

// Goes to disk at each call, where ContentFiles::Read answers with the same message from its kept
// copy.
bool ContentReader::ReadFile(const std::string& path, const std::string& what, Diagnostics& diagnostics, std::string& text) {
    std::string why;
    if (ReadText(path, text, &why)) return true;
    diagnostics.Add(path, 1, 1, "cannot read " + what + ": " + why);
    return false;
}

bool ContentReader::BuildList(const std::string& file, const std::string& text, Diagnostics& diagnostics,
                              std::vector<SceneEntry>& scenes) {
    std::shared_ptr<const YamlDocument> doc;
    // `doc` owns the tree and has to outlive the second call, which reads from its root. A failed
    // parse skips that call.
    return Parse(file, text, diagnostics, doc) && BuildList(file, doc->Root(), diagnostics, scenes);
}

// Good entries are appended to `scenes` even when the result is false, so check the result before
// using them. Names already in the vector count as duplicates too.
bool ContentReader::BuildList(const std::string& file, const YamlNode& doc, Diagnostics& diagnostics,
                              std::vector<SceneEntry>& scenes) {
    YamlReader reader(file, diagnostics);
    // The diagnostics may hold problems from earlier calls; the count taken here lets Finish tell
    // this call's own errors from those.
    const size_t before = reader.ErrorCount();
    std::vector<YamlReader::Entry> entries;
    if (!reader.Entries(doc, "the build list", entries)) return false;
    bool listed = false;
    for (const auto& e : entries) {
        if (e.key != "scenes") {
            reader.Error(e.keyNode, "unknown key '" + std::string(e.key) + "' in the build list (scenes)");
            continue;
        }
        // Set before the value is looked at, so a 'scenes' of the wrong shape is not also reported
        // as missing.
        listed = true;
        std::vector<YamlNode> items;
        if (!reader.Items(e.value, e.At(), "'scenes'", items)) continue;
        for (const auto& item : items) {
            if (!item.IsScalar() || item.Scalar().empty()) {
                reader.Error(item, "a scene is given by its name, not " + YamlReader::Describe(item));
                continue;
            }
            // The name becomes scenes/<name>.yaml: it must not lead out of that directory.
            const std::string name(item.Scalar());
            // The length 3 is needed to get the NUL into the set, since a string made from the
            // bare literal would stop before it. "../Menu" is refused for its slash, while ".."
            // alone passes, as it gives the plain file name "...yaml".
            if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
                reader.Error(item, "a scene name is a plain file name in scenes/, not " + YamlReader::Describe(item));
                continue;
            }
            auto same = std::find_if(scenes.begin(), scenes.end(), [&](const SceneEntry& s) { return s.name == name; });
            if (same != scenes.end()) {
                reader.Error(item, "scene '" + name + "' is on the build list twice");
                continue;
            }
            scenes.push_back({name, item.Mark().line + 1, item.Mark().column + 1});
        }
    }
    if (!listed) reader.Error(doc, "the build list needs 'scenes'");
    return reader.Finish(before);
}

bool ContentReader::Assets(const std::string& file, const std::string& text, Diagnostics& diagnostics, AssetLibrary& library) {
    std::shared_ptr<const YamlDocument> doc;
    return Parse(file, text, diagnostics, doc) && Assets(file, doc->Root(), diagnostics, library);
}

// The library may be partly filled when this returns false. The caller then has to discard its
// templates, as ContentLoader does.
bool ContentReader::Assets(const std::string& file, const YamlNode& doc, Diagnostics& diagnostics, AssetLibrary& library) {
    YamlReader reader(file, diagnostics);
    const size_t before = reader.ErrorCount();
    std::vector<YamlReader::Entry> entries;
    // An empty file is a library without assets.
    if (!doc.IsNull() && !reader.Entries(doc, "the asset file", entries)) return false;

    static const char* const kSections[] = {"clips", "sprites", "materials", "data", "templates"};
    // The loop that builds goes through kSections, not through the entries, so a misspelt section
    // would be skipped in silence without this pass.
    for (const auto& e : entries)
        if (std::find(std::begin(kSections), std::end(kSections), e.key) == std::end(kSections))
            reader.Error(e.keyNode, "unknown key '" + std::string(e.key) + "' in the asset file (clips, sprites, materials, data, templates)");

    SceneBuilder builder(reader, library);
    AssetSection section(reader, builder, library);
    std::vector<Ref<GameObject>> templates;
    // Every asset exists before any reference among them is resolved, so the order of the
    // sections and of the entries does not matter.
    for (const char* key : kSections) {
        const YamlReader::Entry* e = FindEntry(entries, key);
        std::vector<YamlNode> items;
        if (!e || !reader.Items(e->value, e->At(), std::string("'") + key + "'", items)) continue;
        const std::string name = key;
        for (const auto& item : items) {
            if (name == "templates") {
                // Each template gets a scope of its own, whereas Scene uses one for all the
                // objects of its file.
                Ref<GameObject> root = builder.ReadRoot(item, builder.NewScope());
                if (!root.isSet()) continue;
                templates.push_back(root);
                if (!root->GetName().empty()) section.Named(root->GetName(), NameMark(item), Ref<Object>(root));
            } else {
                // Null stands for the 'data' section and makes Read take the type from the entry's
                // own 'type' key.
                const TypeInfo* fixed = name == "clips"       ? &AudioClip::StaticType()
                                        : name == "sprites"   ? &Sprite::StaticType()
                                        : name == "materials" ? &Material::StaticType()
                                                              : nullptr;
                section.Read(item, name, fixed);
            }
        }
    }
    // Has to come before Finish, so that a reference problem reported here counts in the result.
    builder.Resolve();
    return reader.Finish(before);
}

bool ContentReader::Parse(const std::string& file, const std::string& text, Diagnostics& diagnostics,
                          std::shared_ptr<const YamlDocument>& doc) {
    YamlReader reader(file, diagnostics);
    return reader.Parse(text, doc);
}

// Parses the text at each call. To build a scene repeatedly, keep the document from Parse and use
// the overload below.
bool ContentReader::Scene(const std::string& file, const std::string& text, const AssetLibrary& assets,
                          Diagnostics& diagnostics, std::vector<Ref<GameObject>>& roots) {
    std::shared_ptr<const YamlDocument> doc;
    return Parse(file, text, diagnostics, doc) && Scene(file, doc->Root(), assets, diagnostics, roots);
}

bool ContentReader::Scene(const std::string& file, const YamlNode& doc, const AssetLibrary& assets,
                          Diagnostics& diagnostics, std::vector<Ref<GameObject>>& roots) {
    YamlReader reader(file, diagnostics);
    const size_t before = reader.ErrorCount();
    std::vector<YamlReader::Entry> entries;
    if (!reader.Entries(doc, "a scene file", entries)) return false;

    SceneBuilder builder(reader, assets);
    const int scope = builder.NewScope();
    // Kept apart from `roots` until the outcome is known, so a failed scene adds nothing to the
    // caller's list.
    std::vector<Ref<GameObject>> built;
    bool listed = false;
    for (const auto& e : entries) {
        if (e.key == "objects") {
            listed = true;
            builder.ReadObjects(e.value, e.At(), scope, built);
        } else {
            reader.Error(e.keyNode, "unknown key '" + std::string(e.key) + "' in a scene file (objects)");
        }
    }
    if (!listed) reader.Error(doc, "a scene file needs 'objects'");
    builder.Resolve();
    if (!reader.Finish(before)) {
        // Objects that refer to each other in circles would stay alive if `built` merely went out
        // of scope.
        SceneBuilder::Discard(built);
        return false;
    }
    roots.insert(roots.end(), built.begin(), built.end());
    return true;
}

}  // namespace engine
