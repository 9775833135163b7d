// Physics and navigation costs: one match frame, and the navigation meshes of the shipped maps
// with their own settings.
//
//   FrameSixAgentsAndViewCone  six agents walking paths on a 40 x 40 m floor with 60 walls,
//                              the physics step with their bodies and triggers, and one
//                              hitman view cone of 121 ray casts; median_us is the median frame
//                              and allocs_per_frame counts heap allocations inside frames.
//   NavBake/<map>              a full bake of the map's mesh by Recast (what a stale or missing
//                              navigation file costs at load).
//   NavLoad/<map>              the mesh made from the map's navigation file, moving obstacles
//                              carved in (what a scene load does).
//   SceneLoad/<map>            the whole scene load: parsing, objects, components, navigation.
//   ObstacleChange/<map>       a gate leaf or a box coming or going, carved through the tile
//                              cache; tile_rebakes stays 0 (no tile is voxelised again).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "flow/GameComponents.h"
#include "match/BoxTriggerComp.h"
#include "match/DoorComp.h"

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
    long long allocations = 0, frameCount = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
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

const char* const kMaps[] = {"Tutorial", "Map1", "Map2", "Map3", "Map4"};

void SetUpOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Application::SetHeadless(true);
    Log::SetConsoleLevel(LogLevel::Error);
    const auto data = std::filesystem::temp_directory_path() / "tovu_bench_physics_nav";
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data);
    Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    RegisterEngineComponents();
    Tovu::RegisterGameComponents();
}

// A map loaded and started (its props have set themselves up).
struct Map {
    World world;
    explicit Map(const char* name) {
        SetUpOnce();
        auto op = world.LoadSceneAdditive(name);
        for (int i = 0; i < 3; ++i)
            world.Step(kFrame);
        if (op->failed())
            Log::Error("{} did not load: {}", name, op->error());
    }
    NavigationSystem& nav() { return world.GetSystem<NavigationSystem>(); }
};

void Counters(benchmark::State& state, NavigationSystem& nav) {
    state.counters["tiles"] = nav.tileCount();
    state.counters["polygons"] = nav.polygonCount();
}

void NavBake(benchmark::State& state, const char* name) {
    Map map(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.nav().Bake());
    Counters(state, map.nav());
}

void NavLoad(benchmark::State& state, const char* name) {
    Map map(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.nav().Rebuild());
    Counters(state, map.nav());
    if (map.nav().meshSource() != NavMeshSource::BakedFile)
        state.SkipWithError("the navigation file is stale: build the target assets_nav");
}

void SceneLoad(benchmark::State& state, const char* name) {
    SetUpOnce();
    World world;
    bool fromFile = true;
    for (auto _ : state) {
        auto op = world.LoadSceneAdditive(name);
        world.Step(kFrame);
        state.PauseTiming();
        fromFile = fromFile &&
                   world.GetSystem<NavigationSystem>().meshSource() == NavMeshSource::BakedFile;
        world.UnloadScene(name);
        world.Step(kFrame);
        world.Step(kFrame);
        state.ResumeTiming();
    }
    if (!fromFile)
        state.SkipWithError("the navigation file is stale: build the target assets_nav");
}

// Gate leaves and boxes in turn: each iteration takes one away or puts it back and applies the
// change to the mesh.
void ObstacleChange(benchmark::State& state, const char* name) {
    Map map(name);
    std::vector<GameObject*> props;
    std::vector<Tovu::DoorComp*> doors;
    GameObject* scene = GameObject::Find("GameScene");
    scene->GetComponentsInChildren(doors, true);
    for (Tovu::DoorComp* d : doors)
        props.push_back(&d->transform().Find("Model")->gameObject());
    std::vector<Tovu::BoxTriggerComp*> boxes;
    scene->GetComponentsInChildren(boxes, true);
    for (Tovu::BoxTriggerComp* b : boxes)
        props.push_back(&b->gameObject());
    auto& nav = map.nav();
    size_t next = 0;
    for (auto _ : state) {
        GameObject& p = *props[next % props.size()];
        p.SetActive(!p.activeSelf());
        nav.FlushChanges();
        ++next;
    }
    state.counters["obstacles"] = static_cast<double>(props.size());
    state.counters["tile_rebakes"] = nav.tileRebakeCount();
    Counters(state, nav);
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* m : kMaps) {
        const std::string s(m);
        benchmark::RegisterBenchmark(("NavBake/" + s).c_str(), NavBake, m)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NavLoad/" + s).c_str(), NavLoad, m)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SceneLoad/" + s).c_str(), SceneLoad, m)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ObstacleChange/" + s).c_str(), ObstacleChange, m)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
