// Making and destroying many colliders, and many children of one parent: the cost of one item
// must not grow with how many there are. Each case prints its cost per item at 1k, 4k and 16k
// items, and the largest over the smallest (flat: at most 2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "Quiet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace {

enum class Kind { Colliders, Children };

// n boxes in a row, each a collider taking part in physics: top-level objects, or children of
// one parent.
std::vector<GameObject*> Make(Engine& engine, Kind kind, int64_t n) {
    GameObject* parent = kind == Kind::Children ? engine.CreateGameObject("Parent") : nullptr;
    std::vector<GameObject*> made;
    made.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        GameObject* go = engine.CreateGameObject("Box");
        go->transform()->SetPosition({static_cast<float>(i) * 2, 0, 0});
        go->AddComponent<BoxCollider>();
        if (parent) go->transform()->SetParent(parent->transform());
        made.push_back(go);
    }
    return made;
}

// All destroyed in one frame, in the order they were made.
void Destroy(Engine& engine, const std::vector<GameObject*>& made) {
    for (GameObject* go : made) engine.Destroy(go);
    engine.Step();
}

void BM_Create(benchmark::State& state, Kind kind) {
    Quiet quiet;
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            engine.Step();
            state.ResumeTiming();
            auto made = Make(engine, kind, n);
            engine.Step();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
}

void BM_Destroy(benchmark::State& state, Kind kind) {
    Quiet quiet;
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            auto made = Make(engine, kind, n);
            engine.Step();
            state.ResumeTiming();
            Destroy(engine, made);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Create, Colliders, Kind::Colliders)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_Destroy, Colliders, Kind::Colliders)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_Create, Children, Kind::Children)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_Destroy, Children, Kind::Children)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCost per item (ns) at each count, and the largest over the smallest (flat: at most 2):\n");
    for (const auto& [kase, figures] : reporter.figures) {
        double lo = 0, hi = 0;
        std::printf("  %-22s", kase.c_str());
        for (const auto& f : figures) {
            const double ns = f.counters.at("ns_per_item") * 1e9;
            std::printf("  %6s: %7.1f", f.args.c_str(), ns);
            lo = lo == 0 ? ns : std::min(lo, ns);
            hi = std::max(hi, ns);
        }
        std::printf("   ratio %.2f\n", lo > 0 ? hi / lo : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
