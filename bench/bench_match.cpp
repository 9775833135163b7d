// The match loop, headless: one frame of the hunt on a full map (five survivors created, one of
// them turned into the hitman, the player's survivor running circles and leaving footprints,
// items spawning), and a whole 90-second match stepped at 60 frames per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "config/ConfigMan.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "flow/GameComponents.h"
#include "flow/MatchSetupMaker.h"
#include "match/CameraTopDown.h"
#include "match/FootComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanComp.h"
#include "match/MoveComp.h"
#include "match/SpeedUpComp.h"
#include "match/SurvivorComp.h"
#include "ui/framework/UIManager.h"
#include "ui/match/GameUIPanel.h"

namespace {

using Tovu::GamePlayComp;
constexpr float kFrame = 1.0f / 60;
// Level 7: four bot slots, so five survivors are created and one becomes the hitman.
constexpr int kWins = 6;

void SetUpOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::Application::SetHeadless(true);
    const auto data = std::filesystem::temp_directory_path() / "tovu_bench_match";
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data);
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();
    auto& r = Engine::ComponentRegistry::Instance();
    if (!r.Has("CameraTopDown")) {
        r.Register<Tovu::CameraTopDown>("CameraTopDown");
        r.Register<Tovu::FootComp>("FootComp");
        r.Register<Tovu::HitmanCircleComp>("HitmanCircleComp");
        r.Register<Tovu::SpeedUpComp>("SpeedUpComp");
    }
}

// Loads Map2, runs the hitman change and returns once the hunt is on.
GamePlayComp& StartHunt(Engine::World& world) {
    Tovu::Config::ConfigMan::Instance().SetWinCount(kWins);
    Engine::Random::InitState(11);
    const Tovu::MatchSetup setup = Tovu::MakeMatchSetup({1, 1, 1, 1, 1, 1, 1}, kWins + 1);
    world.LoadSceneAdditive("Map2");
    for (int i = 0; i < 60; ++i)
        world.Step(kFrame);
    GamePlayComp& gp = *GamePlayComp::Instance();
    gp.GameSceneStart("Map2", setup);
    gp.ReadyEnd();
    while (gp.gameState != GamePlayComp::STATE::HUNTER)
        world.Step(kFrame);
    gp.moveComp->OnTouchDown();
    return gp;
}

// The player's thumb turns the joystick slowly round, so the survivor runs in circles.
void Steer(GamePlayComp& gp, int frame) {
    const float a = static_cast<float>(frame) * 0.02f;
    gp.moveComp->OnTouchMove(Engine::Vector4(0, 0, std::cos(a), std::sin(a)));
}

void BM_HuntFrame(benchmark::State& state) {
    SetUpOnce();
    Engine::World world;
    GamePlayComp& gp = StartHunt(world);
    int frame = 0;
    // Warm up past the first item batch and the first footprints' return to the pool.
    for (; frame < 60 * 10; ++frame) {
        Steer(gp, frame);
        world.Step(kFrame);
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    const long long before = AllocationCount();
    for (auto _ : state) {
        Steer(gp, frame++);
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    const long long allocs = AllocationCount() - before;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["survivors"] = static_cast<double>(gp.survivorComps.size());
    state.counters["items"] = static_cast<double>(gp.items.itemList.size());
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_HuntFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(3);

// The hunt with the match HUD over it, its clock running; with argument 1 both skill radars
// run too, their markers following every box and survivor each frame.
void BM_HudFrame(benchmark::State& state) {
    SetUpOnce();
    Engine::World world;
    GamePlayComp& gp = StartHunt(world);
    Engine::Instantiate("UI/Canvas");
    Tovu::UI::UIManager::Instance().Reset();
    Engine::Log::SetConsoleEnabled(false);  // the bench pushes the HUD without its callbacks
    Tovu::UI::UIManager::Instance().PushView("GameUIPanel");
    Engine::Log::SetConsoleEnabled(true);
    auto* hud =
        Engine::GameObject::Find("Canvas/GameUIPanel")->GetComponent<Tovu::UI::GameUIPanel>();
    const bool radars = state.range(0) == 1;
    if (radars) {
        hud->gameRadarSurvivor->Init();
        hud->gameRadarHitman->Init();
    }
    int frame = 0;
    for (; frame < 60 * 10; ++frame) {
        Steer(gp, frame);
        world.Step(kFrame);
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    long long radarAllocs = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        Steer(gp, frame++);
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        // The radars' own per-frame work once more, counted apart from the rest of the frame.
        const long long r0 = AllocationCount();
        hud->gameRadarSurvivor->Update();
        hud->gameRadarHitman->Update();
        radarAllocs += AllocationCount() - r0;
    }
    const long long allocs = AllocationCount() - before - radarAllocs;
    const auto perFrame = [&](long long n) {
        return benchmark::Counter(static_cast<double>(n) / static_cast<double>(state.iterations()));
    };
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["allocs/frame"] = perFrame(allocs);
    state.counters["radar_allocs/frame"] = perFrame(radarAllocs);
    state.counters["markers"] = static_cast<double>(hud->gameRadarSurvivor->itemList.size() +
                                                    hud->gameRadarHitman->itemList.size());
    Tovu::UI::UIManager::Instance().Reset();
}
BENCHMARK(BM_HudFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(3);

// A whole match: load, count-in, hitman change, 90 s of hunt, time-out, result sequence.
void BM_WholeMatch(benchmark::State& state) {
    SetUpOnce();
    for (auto _ : state) {
        Engine::World world;
        GamePlayComp& gp = StartHunt(world);
        for (int frame = 0; frame < 60 * 90; ++frame) {
            Steer(gp, frame);
            world.Step(kFrame);
        }
        gp.TimeEnd();
        for (int frame = 0; frame < 60; ++frame)
            world.Step(kFrame);
        benchmark::DoNotOptimize(gp.gameState);
    }
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
