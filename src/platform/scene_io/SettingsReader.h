#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/TypeInfo.h"
#include "platform/scene_io/Diagnostics.h"

namespace engine {

class ContentFiles;

// Settings files (content/services.yaml): a registered record (ENGINE_RECORD) read from YAML
// through the registry that reads scene fields. The record's fields that are records are its
// sections, nested as deep as the records go; lists are YAML lists, maps of names to values
// YAML maps, and a key that the file leaves out keeps its value. The same keys are set one at
// a time as dotted paths: "analytics.checkFrames=3", "remoteConfig.values.someKey=hello" (an
// entry of a map), "firstNetwork.interstitial.fill=nofill,fill" (a list's items).
//
// Either way every problem is one message that names the key and what it takes; on any
// problem the settings are left as they were.
class SettingsReader {
public:
    // Reads `file` over `into`; each problem goes to `diagnostics` as "file:line:column: ...".
    // Through `files` when given: a file read and parsed before is not read again.
    template <class R>
    static bool ReadFile(const std::string& file, R& into, Diagnostics& diagnostics, ContentFiles* files = nullptr) {
        R read = into;
        if (!ReadFileInto(file, R::RecordType(), &read, diagnostics, files)) return false;
        into = std::move(read);
        return true;
    }
    template <class R>
    static bool ReadText(const std::string& file, const std::string& text, R& into, Diagnostics& diagnostics) {
        R read = into;
        if (!ReadTextInto(file, text, R::RecordType(), &read, diagnostics)) return false;
        into = std::move(read);
        return true;
    }
    // One "KEY=VALUE"; a problem is "KEY: message" in `error`.
    template <class R>
    static bool Assign(std::string_view assignment, R& into, std::string& error) {
        R set = into;
        if (!AssignInto(assignment, R::RecordType(), &set, error)) return false;
        into = std::move(set);
        return true;
    }

    // Every key that takes a value, as a dotted path; a map's own key stands for its entries.
    static std::vector<std::string> Keys(const RecordInfo& record);
    // The record's fields that are sections.
    static std::vector<std::string> Sections(const RecordInfo& record);

private:
    // These write into `into` as they go, also when they then find a problem.
    static bool ReadFileInto(const std::string& file, const RecordInfo& record, void* into, Diagnostics& diagnostics,
                             ContentFiles* files);
    static bool ReadTextInto(const std::string& file, const std::string& text, const RecordInfo& record, void* into,
                             Diagnostics& diagnostics);
    static bool AssignInto(std::string_view assignment, const RecordInfo& record, void* into, std::string& error);
};

}  // namespace engine
