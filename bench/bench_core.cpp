// One frame of the core loop: 1,000 active objects with two components each, and one
// coroutine per object waiting a frame and resumed every frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

class Mover : public Engine::Component {
public:
    void Update() override {
        auto p = transform().localPosition();
        p.x += 0.01f;
        transform().SetLocalPosition(p);
    }
};

class Ticker : public Engine::Component {
public:
    int ticks = 0;
    void Start() override { StartSequence(Loop()); }
    void LateUpdate() override { benchmark::DoNotOptimize(ticks); }
    Engine::Sequence Loop() {
        for (;;) {
            co_await Engine::NextFrame();
            ++ticks;
        }
    }
};

void BM_CoreFrame(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::World world;
    for (int i = 0; i < 1000; ++i) {
        auto& go = world.CreateObject("Obj");
        go.AddComponent<Mover>();
        go.AddComponent<Ticker>();
    }
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60);  // start everything, warm the buffers
    long long before = AllocationCount();
    for (auto _ : state)
        world.Step(1.0f / 60);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
