#include "platform/scene_io/ContentFiles.h"

#include "platform/scene_io/ContentReader.h"

namespace engine {

ContentFiles::File& ContentFiles::Get(const std::string& path) {
    auto [it, added] = files_.try_emplace(path);
    File& f = it->second;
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
    if (!f.parsed) {
        f.parseOk = ContentReader::Parse(path, *text, f.syntax, f.doc);
        f.parsed = true;
    }
    diagnostics.Append(f.syntax);
    if (f.parseOk) doc = f.doc;
    return f.parseOk;
}

}  // namespace engine
