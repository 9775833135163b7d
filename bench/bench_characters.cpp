// Per-frame cost of the characters in the hunt, with the real match controller, on a 40 x 40 m
// floor with 40 walls: five survivors walking (footprints, speed trails) and one hitman walking
// with its view cone (headless: only the rays that can reach a survivor are cast, and no mesh is
// built). Attacks are off (killDis -1), so the frame stays the same hunt frame for as long as it
// runs.
//
//   HuntFrameBotHitman     the hitman is a bot: the cone sees, but reveals nothing
//   HuntFramePlayerHitman  the player hunts: survivors fade in and out of the cone
//
// median_us is the median frame; allocs_per_frame counts heap allocations inside frames after
// a warm-up (new destinations for the walkers are given outside the timed frame). The effect
// pools are filled first, as a match load fills them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "config/ConfigMan.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "flow/GameComponents.h"
#include "match/CharacterHooks.h"
#include "match/GamePlayComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanComp.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/SurvivorComp.h"

using namespace Engine;
using namespace Tovu;

namespace {

constexpr float kFrame = 1.0f / 60;

const Template& Tmpl(const std::string& path) {
    return *Resources::LoadTemplate(path);
}

struct Hunt {
    World world;
    GamePlayComp* gp = nullptr;
    std::vector<NavMeshAgent*> walkers;
    std::vector<Vector3> goals;
    size_t nextGoal = 0;
    MoveComp* move = nullptr;
    int frame = 0;

    explicit Hunt(bool playerHunts) {
        Application::SetHeadless(true);
        Log::SetConsoleLevel(LogLevel::Error);
        Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
        RegisterEngineComponents();
        RegisterGameComponents();
        CharacterHooks::SetSurvivorAIFactory({});
        CharacterHooks::SetHitmanAIFactory({});
        Config::ConfigMan::Instance().SetWinCount(5);
        world.random().InitState(7);

        auto& floor = world.CreateObject("Floor");
        floor.AddComponent<NavMeshSurface>().size = {40, 0, 40};
        std::uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < 40; ++i) {
            auto& wall = world.CreateObject("Wall");
            wall.transform().SetPosition({-18 + 36 * next(), 0, -18 + 36 * next()});
            wall.transform().SetEulerAngles({0, next() < 0.5f ? 0.0f : 90.0f, 0});
            wall.AddComponent<BoxCollider>().size = {1.5f + 4 * next(), 3, 0.4f};
        }
        auto& nav = world.GetSystem<NavigationSystem>();
        nav.Bake();
        while (goals.size() < 64) {
            Vector3 p(-19 + 38 * next(), 0, -19 + 38 * next()), on;
            if (nav.SamplePosition(p, 0.5f, on))
                goals.push_back(on);
        }

        auto& ctrl = world.CreateObject("GamePlay");
        ctrl.AddComponent<Parameters>();
        gp = &ctrl.AddComponent<GamePlayComp>();
        gp->pools.sp_speedUp = &Tmpl("templates/Effects/sp_speedUp");
        gp->sp_dizziness = &Tmpl("templates/Effects/sp_dizziness");
        gp->pools.footTemplate = &Tmpl("templates/Match/Foot");
        gp->pools.footColors = {Color(1, 0.6f, 0.2f, 0.8f)};
        gp->gameState = GamePlayComp::STATE::HUNTER;
        gp->selfIsHitman = playerHunts;
        gp->FillEffectPools();

        for (int i = 0; i < 5; ++i) {
            GameObject* go =
                Instantiate(Tmpl("templates/Characters/Survivor" + std::to_string(i + 1)), nullptr,
                            goals[static_cast<size_t>(i) * 9], Quat::Identity());
            auto& s = go->AddComponent<SurvivorComp>();
            s.InitProperty(i + 1, 1, 1);
            s.idx = i;
            s.gamePlayComp = gp;
            gp->survivorComps.push_back(&s);
            s.IsAI(true);
            s.addMoveSpeed = i % 2 ? 0.3f : 0;  // some leave speed trails
            s.UpdateSpeed();
            walkers.push_back(s.navMeshAgent);
        }
        GameObject* hgo =
            Instantiate(Tmpl("templates/Characters/Hitman1"), nullptr, goals[50], Quat::Identity());
        auto& h = hgo->AddComponent<HitmanComp>();
        gp->hitmanComp = &h;
        h.Init(*gp);
        GameObject* ring =
            Instantiate(Tmpl("templates/Match/HitmanCircle"), hgo->transform().Find("Model"));
        h.hitmanCircleComp = ring->GetComponent<HitmanCircleComp>();
        h.InitProperty(1, 1, 1);
        h.IsAI(true);
        h.killDis = -1;
        h.hitmanState = HitmanState::MOVE;
        walkers.push_back(h.navMeshAgent);
        for (int i = 0; i < 1800; ++i)
            Step();
    }

    void Step() {
        KeepWalking();
        world.Step(kFrame);
        ++frame;
    }
    // The bench's own driver: new destinations for characters that arrived.
    void KeepWalking() {
        for (NavMeshAgent* a : walkers)
            if (!a->hasPath()) {
                a->SetDestination(goals[nextGoal]);
                nextGoal = (nextGoal + 1) % goals.size();
            }
    }
};

void Run(benchmark::State& state, bool playerHunts) {
    Hunt hunt(playerHunts);
    std::vector<double> frames;
    frames.reserve(1 << 20);
    long long allocations = 0, count = 0;
    for (auto _ : state) {
        hunt.KeepWalking();
        long long before = AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        hunt.world.Step(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        ++count;
        if (frames.size() < frames.capacity())
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["allocs_per_frame"] =
        count ? static_cast<double>(allocations) / static_cast<double>(count) : 0;
}

void HuntFrameBotHitman(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(HuntFrameBotHitman)->Unit(benchmark::kMicrosecond);

void HuntFramePlayerHitman(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(HuntFramePlayerHitman)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
