// Loading the largest scene file into live objects: reading the YAML, building the staged
// objects through the registry and resolving references and bindings, then the whole load
// as a frame carries it out (the previous copy unloaded, every component woken).
//
// Until the game's own gameplay scene exists a synthetic one of its size stands in: 400
// objects, 600 components, every component with references and bindings. The gameplay scene
// is measured as well once content/scenes/GameplayScene.yaml is there.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Quiet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene_io/ContentLoader.h"
#include "platform/scene_io/SceneBuilder.h"
#include "platform/scene_io/YamlDocument.h"

using namespace engine;

namespace {

class BenchNode : public Behaviour {
    ENGINE_OBJECT(BenchNode, Behaviour)
public:
    void Hit() {}
    void HitBy(int) {}
    int index = 0;
    float weight = 0;
    std::string label;
    Vector3 offset{0, 0, 0};
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<BenchNode> peer;
    std::vector<Ref<Transform>> route;
    EventList onHit;
};

ENGINE_REGISTER(BenchNode) {
    t.Field("index", &BenchNode::index);
    t.Field("weight", &BenchNode::weight);
    t.Field("label", &BenchNode::label);
    t.Field("offset", &BenchNode::offset);
    t.Field("target", &BenchNode::target);
    t.Field("anchor", &BenchNode::anchor);
    t.Field("peer", &BenchNode::peer);
    t.Field("route", &BenchNode::route);
    t.Field("onHit", &BenchNode::onHit);
    t.Method("Hit", &BenchNode::Hit);
    t.Method("HitBy", &BenchNode::HitBy);
}

class BenchRelay : public Behaviour {
    ENGINE_OBJECT(BenchRelay, Behaviour)
public:
    Ref<Object> sound;
    Ref<GameObject> panel;
    EventList onDone;
};

ENGINE_REGISTER(BenchRelay) {
    t.Field("sound", &BenchRelay::sound);
    t.Field("panel", &BenchRelay::panel);
    t.Field("onDone", &BenchRelay::onDone);
}

constexpr int kGroups = 40, kItems = 9;  // 40 x (1 + 9) = 400 objects

std::string Item(int g, int i) { return "Group" + std::to_string(g) + "/Item" + std::to_string(i); }

// 400 objects; a BenchNode on each and a BenchRelay on every other one: 600 components.
std::string SyntheticScene() {
    std::string s = "objects:\n";
    for (int g = 0; g < kGroups; ++g) {
        const int next = (g + 1) % kGroups;
        s += "  - name: Group" + std::to_string(g) + "\n    position: [" + std::to_string(g) + ", 0, 0]\n";
        s += "    rotation: [0, " + std::to_string(g * 9) + ", 0]\n";
        s += "    components:\n      - {type: BenchNode, index: " + std::to_string(g) + ", target: {ref: Group" +
             std::to_string(next) + "}, onHit: [{target: Group" + std::to_string(next) + ", method: SetActive, arg: true}]}\n";
        s += "    children:\n";
        for (int i = 0; i < kItems; ++i) {
            const std::string self = Item(g, i), other = Item(next, (i + 1) % kItems);
            s += "      - name: Item" + std::to_string(i) + "\n";
            if (i % 3 == 0) s += "        active: false\n";
            s += "        position: [0, " + std::to_string(i) + ".5, 1]\n";
            s += "        components:\n";
            s += "          - type: BenchNode\n";
            s += "            index: " + std::to_string(i) + "\n            weight: 0.25\n            label: \"item " + self + "\"\n";
            s += "            offset: [1, 2, 3]\n";
            s += "            target: {ref: " + other + "}\n";
            s += "            anchor: {ref: " + other + "}\n";
            s += "            peer: {ref: " + other + "}\n";
            s += "            route: [{ref: " + self + "}, {ref: " + other + "}, {ref: Group" + std::to_string(g) + "}]\n";
            s += "            onHit:\n";
            s += "              - {target: " + other + ", component: BenchNode, method: HitBy, arg: " + std::to_string(i) + "}\n";
            s += "              - {target: " + self + ", method: SetActive, arg: false}\n";
            if (i % 2 == 0) {
                s += "          - type: BenchRelay\n";
                s += "            sound: {asset: click}\n";
                s += "            panel: {ref: Group" + std::to_string(g) + "}\n";
                s += "            onDone: [{target: " + self + ", component: BenchNode, method: Hit}]\n";
            }
        }
    }
    return s;
}

// A content directory with the synthetic scene on its build list (twice, so that every load
// replaces a loaded copy).
class SyntheticContent {
public:
    SyntheticContent() {
        dir_ = std::filesystem::temp_directory_path() / "duskroad-bench-scene-load";
        std::filesystem::create_directories(dir_ / "scenes");
        text = SyntheticScene();
        std::ofstream(dir_ / "build.yaml") << "scenes: [A, B]\n";
        std::ofstream(dir_ / "assets.yaml") << "clips: [{name: click, length: 0.5}]\n";
        std::ofstream(dir_ / "scenes/A.yaml") << text;
        std::ofstream(dir_ / "scenes/B.yaml") << text;
    }
    ~SyntheticContent() { std::filesystem::remove_all(dir_); }
    std::string Dir() const { return dir_.string(); }
    std::string text;

private:
    std::filesystem::path dir_;
};

void Count(benchmark::State& state, const std::vector<Ref<GameObject>>& roots) {
    int objects = 0, components = 0;
    auto visit = [&](const auto& self, const GameObject& go) -> void {
        ++objects;
        components += static_cast<int>(go.Components().size()) - 1;  // not the transform
        for (const auto& c : go.transform()->Children()) self(self, *c);
    };
    for (const auto& r : roots) visit(visit, *r);
    state.counters["objects"] = objects;
    state.counters["components"] = components;
}

void Parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(YamlDocument::Parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Staged objects with every reference and binding resolved, from the file as the loader keeps
// it parsed (`fromText` false) or from its text (true: the YAML is read as well).
void Build(benchmark::State& state, ContentLoader& content, const std::string& scene, bool fromText) {
    Quiet quiet;
    Engine engine;
    std::ifstream in(content.ScenePath(scene));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto build = [&](std::vector<Ref<GameObject>>& roots) {
        return fromText ? content.BuildSceneFromText(scene, text, roots) : content.BuildScene(scene, roots);
    };
    std::vector<Ref<GameObject>> roots;
    if (!build(roots)) {
        state.SkipWithError(content.Errors().empty() ? "scene failed" : content.Errors().front().c_str());
        return;
    }
    Count(state, roots);
    SceneBuilder::Discard(roots);
    for (auto _ : state) {
        roots.clear();
        build(roots);
        state.PauseTiming();
        SceneBuilder::Discard(roots);
        roots.clear();
        state.ResumeTiming();
    }
}

// One frame that carries out the load of `scenes` in turn, each replacing the one before; the
// loader parsed the files when it read the build list.
void Load(benchmark::State& state, ContentLoader& content, std::vector<std::string> scenes) {
    Quiet quiet;
    Engine engine;
    content.Install(engine);
    size_t next = 0;
    for (auto _ : state) {
        engine.LoadScene(scenes[next++ % scenes.size()]);
        engine.Step();
    }
    if (engine.ActiveScene().name().empty()) state.SkipWithError("scene failed to load");
}

}  // namespace

int main(int argc, char** argv) {
    SyntheticContent synthetic;
    ContentLoader syntheticContent(synthetic.Dir());
    if (!syntheticContent.Load()) return 1;
    benchmark::RegisterBenchmark("Synthetic/ParseYaml", Parse, synthetic.text);
    benchmark::RegisterBenchmark("Synthetic/BuildStagedFromText", Build, std::ref(syntheticContent), std::string("A"), true);
    benchmark::RegisterBenchmark("Synthetic/BuildStaged", Build, std::ref(syntheticContent), std::string("A"), false);
    benchmark::RegisterBenchmark("Synthetic/LoadSceneFrame", Load, std::ref(syntheticContent), std::vector<std::string>{"A", "B"});

    ContentLoader game(DUSKROAD_SOURCE_DIR "/content");
    std::string gameplayText;
    if (std::filesystem::exists(game.ScenePath("GameplayScene"))) {
        if (!game.Load()) {
            for (const auto& e : game.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
            return 1;
        }
        std::ifstream in(game.ScenePath("GameplayScene"));
        gameplayText.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::RegisterBenchmark("GameplayScene/ParseYaml", Parse, gameplayText);
        benchmark::RegisterBenchmark("GameplayScene/BuildStagedFromText", Build, std::ref(game), std::string("GameplayScene"), true);
        benchmark::RegisterBenchmark("GameplayScene/BuildStaged", Build, std::ref(game), std::string("GameplayScene"), false);
        // Reloading the same scene replaces the loaded copy.
        benchmark::RegisterBenchmark("GameplayScene/LoadSceneFrame", Load, std::ref(game),
                                     std::vector<std::string>{"GameplayScene"});
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
