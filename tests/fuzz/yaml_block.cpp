// Feeds arbitrary bytes to the block-style reader and to the YAML parser: whatever the reader
// takes must read exactly as the parser reads it, every value, text and place.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/scene_io/YamlBlockReader.h"
#include "platform/scene_io/YamlDocument.h"
#include "support/YamlDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto fast = engine::YamlBlockReader::Read(text);
    if (!fast) return 0;
    const auto full = engine::YamlDocument::ParseEvents(text);
    const std::string a = testing_support::YamlTree(*fast);
    const std::string b = full ? testing_support::YamlTree(*full) : "the parser refuses it";
    if (a != b) {
        std::fprintf(stderr, "the block reader:\n%s\nthe parser:\n%s\n", a.c_str(), b.c_str());
        std::abort();
    }
    return 0;
}
