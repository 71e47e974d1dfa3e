#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/YamlDocument.h"

namespace engine {

// The content files of one start-up as they were read: each file is read and parsed once,
// however many ask for it (the check that `play` runs first, then the load), and what was wrong
// with reading or parsing it is said again to each that asks.
class ContentFiles {
public:
    // The file's text (see ContentReader::ReadText); none, and `why` says why, when it cannot
    // be read.
    const std::string* Text(const std::string& path, std::string* why = nullptr);
    // The same, a failure reported at the file's start: "cannot read <what>: <why>".
    const std::string* Read(const std::string& path, const std::string& what, Diagnostics& diagnostics);
    // The file read and parsed; false when it cannot be read (said as by Read) or has a syntax error.
    bool Parse(const std::string& path, const std::string& what, Diagnostics& diagnostics,
               std::shared_ptr<const YamlDocument>& doc);

    // Read again at the next call (a file changed on purpose, as a test does).
    void Forget(const std::string& path) { files_.erase(path); }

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
};

}  // namespace engine
