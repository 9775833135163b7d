// Physics and navigation costs of one match frame, and the bake of a large level.
//
//   FrameSixAgentsAndViewCone  six agents walking paths on a 40 x 40 m floor with 60 walls,
//                              the physics step with their bodies and triggers, and one
//                              hitman view cone of 121 ray casts; median_us is the median frame
//                              and allocs_per_frame counts heap allocations inside frames.
//   BakeNavMesh40x40With60Walls  a full navigation-mesh bake of that level.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A fixed level: a 40 x 40 m floor and 60 walls laid out by a fixed generator.
struct Level {
    World world;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    size_t nextGoal = 0;

    Level() {
        Application::SetHeadless(true);
        Log::SetConsoleLevel(LogLevel::Warning);
        auto& floor = world.CreateObject("Floor");
        floor.AddComponent<NavMeshSurface>().size = {40, 0, 40};
        std::uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < 60; ++i) {
            auto& wall = world.CreateObject("Wall");
            float x = -18 + 36 * next(), z = -18 + 36 * next();
            wall.transform().SetPosition({x, 0, z});
            wall.transform().SetEulerAngles({0, next() < 0.5f ? 0.0f : 90.0f + 30 * next(), 0});
            wall.AddComponent<BoxCollider>().size = {1.5f + 4.5f * next(), 3, 0.4f};
        }
        auto& nav = world.GetSystem<NavigationSystem>();
        nav.Bake();
        // Goals: random floor points the mesh has.
        while (goals.size() < 64) {
            Vector3 p(-19 + 38 * next(), 0, -19 + 38 * next()), on;
            if (nav.SamplePosition(p, 0.5f, on))
                goals.push_back(on);
        }
        for (int i = 0; i < 6; ++i) {
            auto& c = world.CreateObject("Character");
            c.transform().SetPosition(goals[static_cast<size_t>(i) * 7]);
            c.AddComponent<CapsuleCollider>().radius = 0.4f;
            c.AddComponent<Rigidbody>().SetKinematic(i != 0);  // the player's body is dynamic
            auto& a = c.AddComponent<NavMeshAgent>();
            a.speed = 3.5f + 0.3f * i;
            agents.push_back(&a);
        }
        // Trigger volumes the characters cross (boxes, exits).
        for (int i = 0; i < 12; ++i) {
            auto& t = world.CreateObject("Trigger");
            t.transform().SetPosition(goals[static_cast<size_t>(i) * 5]);
            auto& box = t.AddComponent<BoxCollider>();
            box.size = {1.5f, 1, 1.5f};
            box.isTrigger = true;
        }
        world.Step(kFrame);
    }

    void KeepWalking() {
        for (NavMeshAgent* a : agents)
            if (!a->hasPath()) {
                a->SetDestination(goals[nextGoal]);
                nextGoal = (nextGoal + 1) % goals.size();
            }
    }

    // The hitman's view cone: 2 * 60 + 1 rays half a degree apart, 8 m long.
    int ViewCone() {
        const Transform& t = agents[1]->transform();
        Vector3 origin = t.position() + Vector3(0, 0.5f, 0);
        float yaw = t.eulerAngles().y;
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i <= 120; ++i) {
            float a = (yaw - 30 + 0.5f * i) * Mathf::Deg2Rad;
            if (Physics::Raycast(origin, {std::sin(a), 0, std::cos(a)}, 8, hit))
                ++hits;
        }
        return hits;
    }
};

void FrameSixAgentsAndViewCone(benchmark::State& state) {
    Level level;
    std::vector<double> frames;
    frames.reserve(1 << 20);
    long allocations = 0;
    long frameCount = 0;
    for (auto _ : state) {
        long before = AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        level.KeepWalking();
        level.world.Step(kFrame);
        benchmark::DoNotOptimize(level.ViewCone());
        auto t1 = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        ++frameCount;
        if (frames.size() < frames.capacity())
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["allocs_per_frame"] =
        frameCount ? static_cast<double>(allocations) / static_cast<double>(frameCount) : 0;
}
BENCHMARK(FrameSixAgentsAndViewCone)->Unit(benchmark::kMicrosecond);

void BakeNavMesh40x40With60Walls(benchmark::State& state) {
    Level level;
    auto& nav = level.world.GetSystem<NavigationSystem>();
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.Bake());
    state.counters["tiles"] = nav.tileCount();
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BakeNavMesh40x40With60Walls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
