// The way home from a won match: the win view pops the HUD and pushes the main panel with the
// coins and diamonds won, and the home screen must be up within the frame that follows. Timed:
// the push and that one frame (layout, draw list, the reward flight's start). "Warm" is every
// return after the first (the panel is kept for the life of the process); "Cold" is the first,
// which builds the panel from its template.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "core/Payload.h"
#include "db/DatabaseManager.h"
#include "db/GameDataMan.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "flow/GameComponents.h"
#include "ui/framework/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const Tovu::Payload kWon{180, 30};

// A save with four wins, launched onto the home screen.
void Launch(Engine::World& world) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::Application::SetHeadless(true);
    const auto data = std::filesystem::temp_directory_path() / "tovu_bench_home";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data);
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Engine::Screen::SetSize(720, 1280);
    Engine::Screen::SetSafeArea({0, 0, 720, 1280});
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();
    Tovu::DB::DatabaseManager::Reopen();
    Tovu::UI::UIManager::Instance().Reset();
    auto& model = Tovu::DB::GameDataMan::Instance();
    model.gameWin = model.gameCount = 4;
    model.SaveAll();
    world.LoadSceneAdditive("Main");
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
}

void BM_OpenMainPanelFromAWin_Warm(benchmark::State& state) {
    Engine::World world;
    Launch(world);
    auto& ui = Tovu::UI::UIManager::Instance();
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ui.PopView();
        world.Step(kFrame);
        const long long before = AllocationCount();
        state.ResumeTiming();
        ui.PushMainPanel(kWon);
        world.Step(kFrame);
        state.PauseTiming();
        allocations += AllocationCount() - before;
        state.ResumeTiming();
    }
    if (!ui.topView() || ui.topView()->gameObject().name() != "MainPanel")
        state.SkipWithError("the home screen did not open");
    state.counters["allocs/open"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Tovu::UI::UIManager::Instance().Reset();
}
BENCHMARK(BM_OpenMainPanelFromAWin_Warm)->Unit(benchmark::kMillisecond);

void BM_OpenMainPanelFromAWin_Cold(benchmark::State& state) {
    Engine::World world;
    Launch(world);
    auto& ui = Tovu::UI::UIManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Forget the panel, so the push builds it again from its template.
        ui.PopView();
        if (Engine::GameObject* old = Engine::GameObject::Find("Canvas/MainPanel"))
            world.Destroy(*old);
        world.Step(kFrame);
        ui.Reset();
        state.ResumeTiming();
        ui.PushMainPanel(kWon);
        world.Step(kFrame);
    }
    if (!ui.topView() || ui.topView()->gameObject().name() != "MainPanel")
        state.SkipWithError("the home screen did not open");
    Tovu::UI::UIManager::Instance().Reset();
}
BENCHMARK(BM_OpenMainPanelFromAWin_Cold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
