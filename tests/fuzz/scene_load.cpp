// Feeds arbitrary bytes to the scene file reader: any input must end in objects or in
// placed messages, never in a crash, a hang or a leak.
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DDUSKROAD_FUZZ=ON \
//         -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address"
//   cmake --build build-fuzz --target fuzz_scene_load
//   build-fuzz/fuzz_scene_load -max_total_time=60 tests/platform/scene_io/fixtures/content/scenes

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene_io/AssetLibrary.h"
#include "platform/scene_io/ContentReader.h"
#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SceneBuilder.h"

namespace {

// Assets of every kind for the input's references to find.
const char* const kAssets = R"(
clips: [{name: click, length: 0.5}]
sprites: [{name: dot}]
materials: [{name: Grain, passes: [noise]}]
templates:
  - name: Popup
    components: [{type: Button, onClick: [{target: Popup/Ok, method: SetActive, arg: false}]}]
    children: [{name: Ok, components: [{type: Image, sprite: {asset: dot}}]}]
)";

engine::AssetLibrary& Assets() {
    static engine::AssetLibrary* library = [] {
        // Never torn down: the engine's teardown would run after the statics it uses are gone.
        new engine::Engine();
        auto* l = new engine::AssetLibrary();
        engine::Diagnostics d;
        engine::ContentReader::Assets("assets.yaml", kAssets, d, *l);
        return l;
    }();
    return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AssetLibrary& assets = Assets();
    engine::Log::SetMemoryEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Diagnostics diagnostics;
    std::vector<engine::Ref<engine::GameObject>> roots;
    if (engine::ContentReader::Scene("fuzz.yaml", text, assets, diagnostics, roots))
        engine::SceneBuilder::Discard(roots);
    return 0;
}
