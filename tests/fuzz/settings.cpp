// Feeds arbitrary bytes to the service settings reader, both as a settings file and, line by
// line, as "a.b.c=value" assignments: into the game's own settings and into settings of
// every shape the reader knows (sections in sections, lists, maps, enumerations, bounds).
// A read or an assignment either takes or names its problem and changes nothing; none
// crashes, hangs or leaks.
//
//   make fuzz CMAKE_FLAGS=-DDUSKROAD_FUZZ_SECONDS=60
//   build-fuzz/fuzz_settings -max_total_time=60 -dict=tests/fuzz/settings.dict tests/fuzz/corpus/settings

#include <algorithm>
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SettingsReader.h"
#include "platform/services/ServiceSettings.h"

namespace fuzz_settings {

enum class Fill { Fill, NoFill, Error };

}  // namespace fuzz_settings

template <>
struct engine::EnumNames<fuzz_settings::Fill> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"fill", 0}, {"nofill", 1}, {"error", 2}}; }
};

namespace fuzz_settings {

struct Format {
    ENGINE_RECORD(Format);
    std::vector<Fill> fill{Fill::Fill};
    int frames = 1;
    float volume = 1;
    double revenue = 0.001;
    bool enabled = true;
    bool operator==(const Format&) const = default;
};

struct Slot {
    ENGINE_RECORD(Slot);
    std::string unit;
    std::vector<double> delays;
    bool operator==(const Slot&) const = default;
};

struct Network {
    ENGINE_RECORD(Network);
    std::string key = "none";
    Format banner;
    Format interstitial;
    std::vector<Slot> slots;
    std::map<std::string, int> counts;
    bool operator==(const Network&) const = default;
};

struct Settings {
    ENGINE_RECORD(Settings);
    Network firstNetwork;
    std::map<std::string, std::string> values{{"AdInter", "true"}};
    std::vector<std::vector<std::string>> rows;
    std::map<std::string, Format> formats;
    bool operator==(const Settings&) const = default;
};

ENGINE_REGISTER_RECORD(Format) {
    t.Field("fill", &Format::fill);
    t.Field("frames", &Format::frames).AtLeast(0);
    t.Field("volume", &Format::volume).Range(0, 1);
    t.Field("revenue", &Format::revenue).Range(0, 10);
    t.Field("enabled", &Format::enabled);
}

ENGINE_REGISTER_RECORD(Slot) {
    t.Field("unit", &Slot::unit);
    t.Field("delays", &Slot::delays);
}

ENGINE_REGISTER_RECORD(Network) {
    t.Field("key", &Network::key);
    t.Field("banner", &Network::banner);
    t.Field("interstitial", &Network::interstitial);
    t.Field("slots", &Network::slots);
    t.Field("counts", &Network::counts);
}

ENGINE_REGISTER_RECORD(Settings) {
    t.Field("firstNetwork", &Settings::firstNetwork);
    t.Field("values", &Settings::values);
    t.Field("rows", &Settings::rows);
    t.Field("formats", &Settings::formats);
}

// Says what broke, for the one who reads the crash report.
[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "settings fuzzer: %s\n", what.c_str());
    std::abort();
}

// Where the settings can be compared: a failed read or assignment leaves them as they were.
template <class R>
void ExpectUnchanged(const R& now, const R& before, const std::string& what) {
    if constexpr (std::equality_comparable<R>) {
        if (!(now == before)) Broken(what + " failed and still changed the settings");
    }
}

// A failed read says why, in lines that each name the file; a read that takes says nothing.
template <class R>
void ReadFile(const std::string& text) {
    R settings;
    engine::Diagnostics diagnostics;
    const bool ok = engine::SettingsReader::ReadText("services.yaml", text, settings, diagnostics);
    if (ok != diagnostics.Empty()) Broken(ok ? "a read took, with problems" : "a read failed with no problem named");
    for (const std::string& m : diagnostics.Messages())
        if (!m.starts_with("services.yaml:")) Broken("a problem without its place: " + m);
    if (!ok) ExpectUnchanged(settings, R{}, "a read");
}

// Every line as one assignment, over the same settings.
template <class R>
void Assign(std::string_view text) {
    R settings;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const R before = settings;
        std::string error;
        if (!engine::SettingsReader::Assign(text.substr(start, end - start), settings, error)) {
            if (error.empty()) Broken("an assignment failed with no problem named");
            ExpectUnchanged(settings, before, "an assignment");
        }
        start = end + 1;
    }
}

}  // namespace fuzz_settings

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_settings;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadFile<engine::ServiceSettings>(text);
    ReadFile<Settings>(text);
    Assign<engine::ServiceSettings>(text);
    Assign<Settings>(text);
    return 0;
}
