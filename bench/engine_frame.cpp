// One engine frame with idle components, against a bare loop of the same virtual calls (the
// program prints the ratio); and the cost of keeping many delayed calls and routines pending.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BenchReport.h"
#include "Quiet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Crosshair.h"
#include "platform/packages/FirstPersonController.h"
#include "platform/physics/BoxCollider.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts heap allocations, to show that an idle frame makes none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

// The plain loop's small objects. Outside the anonymous namespace, with two kinds and made
// where the loop cannot see, so that the compiler keeps the calls virtual: of one kind known
// whole to it, it would inline them and the loop would make no call at all.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    int ticks = 0;
};
struct Plain : PlainBase {
    void Update() override { benchmark::DoNotOptimize(ticks++); }
};
struct PlainTwin : PlainBase {
    void Update() override { benchmark::DoNotOptimize(ticks += 2); }
};
[[gnu::noipa]] PlainBase* MakePlain(bool twin = false) {
    if (twin) return new PlainTwin;
    return new Plain;
}

namespace {

class Idle : public Behaviour {
    ENGINE_OBJECT(Idle, Behaviour)
public:
    void Update() override { benchmark::DoNotOptimize(ticks++); }
    void Tick() {}
    Routine Wait(float s) { co_await WaitSeconds{s}; }
    int ticks = 0;
};

ENGINE_REGISTER(Idle) { t.Method("Tick", &Idle::Tick); }

struct World {
    explicit World(int components) {
        for (int i = 0; i < components; ++i) {
            GameObject* go = engine.CreateGameObject("Idle");
            items.push_back(go->AddComponent<Idle>());
        }
        engine.StepFrames(2);  // past Start
    }
    Quiet quiet;  // first made, last gone
    Engine engine;
    std::vector<Idle*> items;
};

void BM_EngineFrame1000Idle(benchmark::State& state) {
    World w(1000);
    long before = allocations.load();
    for (auto _ : state) w.engine.Step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineFrame1000Idle);

void BM_EngineFrameEmpty(benchmark::State& state) {
    World w(0);
    for (auto _ : state) w.engine.Step();
}
BENCHMARK(BM_EngineFrameEmpty);

// Film grain over its camera's picture, as the drive camera has it.
class Grain : public Behaviour {
    ENGINE_OBJECT(Grain, Behaviour)
public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        Graphics::Blit(source, destination, *material);
    }
    Ref<Material> material = Material::Create("Grain", {"noise"});
};

ENGINE_REGISTER(Grain) {}

// An idle frame of the gameplay scene's kind: cameras with an image-pass component beside them
// (one with film grain, the others leaving the picture as it is) and an animator with its IK
// pass on.
void BM_EngineFrameCamerasAndAnimator(benchmark::State& state) {
    World w(0);
    for (int i = 0; i < 7; ++i) {
        GameObject* go = w.engine.CreateGameObject("Camera");
        go->AddComponent<Camera>();
        if (i == 0) go->AddComponent<Grain>();
        else go->AddComponent<Idle>();
    }
    GameObject* body = w.engine.CreateGameObject("Driver");
    body->AddComponent<Animator>()->SetIKPass(0, true);
    body->AddComponent<Idle>();
    w.engine.StepFrames(2);
    long before = allocations.load();
    for (auto _ : state) w.engine.Step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineFrameCamerasAndAnimator);

void BM_BareLoop1000VirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < 1000; ++i) items.emplace_back(MakePlain());
    for (auto _ : state)
        for (auto& p : items) p->Update();
}
BENCHMARK(BM_BareLoop1000VirtualCalls);

// The same 1,000 virtual calls on the engine's own components, without the engine.
void BM_BareLoopSameComponents(benchmark::State& state) {
    World w(1000);
    std::vector<Behaviour*> items(w.items.begin(), w.items.end());
    for (auto _ : state)
        for (Behaviour* b : items) b->Update();
}
BENCHMARK(BM_BareLoopSameComponents);

// A still world with physics in it: n solid boxes in a row along the road (z), a trigger
// volume the on-foot player stands in, looking at nothing usable, and a parked car.
void BM_EngineFrameIdlePhysics(benchmark::State& state) {
    World w(0);
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* wall = w.engine.CreateGameObject("Wall");
        wall->transform()->SetPosition({3, 0, static_cast<float>(i) * 2});
        wall->AddComponent<BoxCollider>();
    }
    GameObject* zone = w.engine.CreateGameObject("Zone");
    auto volume = zone->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vector3(4);
    GameObject* player = w.engine.CreateGameObject("Player");
    auto rig = player->AddComponent<FirstPersonController>();
    rig->crosshair = Ref<Crosshair>(w.engine.CreateGameObject("Hud")->AddComponent<Crosshair>());
    rig->LookAt({0, 0, -10});
    GameObject* car = w.engine.CreateGameObject("Car");
    car->transform()->SetPosition({-10, 0, 0});
    car->AddComponent<BoxCollider>();
    car->AddComponent<CarController>();
    w.engine.StepFrames(2);
    long before = allocations.load();
    for (auto _ : state) w.engine.Step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineFrameIdlePhysics)->Arg(10)->Arg(100)->Arg(1000);

// Frames with n delayed calls pending: the cost of a frame that runs none of them.
void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
    World w(1);
    for (int64_t i = 0; i < state.range(0); ++i) w.items[0]->Invoke("Tick", 1e6f + static_cast<float>(i));
    for (auto _ : state) w.engine.Step();
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->Arg(10)->Arg(10000);

// Scheduling cost per item: n delayed calls and n routines scheduled, then all run.
void BM_ScheduleAndRun(benchmark::State& state) {
    World w(1);
    const int64_t n = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) {
            w.items[0]->Invoke("Tick", static_cast<float>(i % 97) * 0.001f);
            w.items[0]->StartRoutine(w.items[0]->Wait(static_cast<float>(i % 89) * 0.001f));
        }
        w.engine.StepFrames(8);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_ScheduleAndRun)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.RealNs("BM_EngineFrame1000Idle"), plain = reporter.RealNs("BM_BareLoop1000VirtualCalls");
    if (frame > 0 && plain > 0)
        std::printf("\nOne frame with 1,000 idle components over a plain loop of 1,000 virtual calls: %.2f (at most 2)\n",
                    frame / plain);
    benchmark::Shutdown();
    return 0;
}
