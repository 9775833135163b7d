// Opening the character shop: the page rebuilt on the home screen for survivors and then for
// hitmen (twelve cards in all, each with its portrait, the shown character's model, texts and
// status panel), laid out and drawn once. Goal: under 16 ms, one frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "db/DatabaseManager.h"
#include "db/GameDataMan.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "flow/GameComponents.h"
#include "ui/framework/UIManager.h"
#include "ui/home/MainPanel.h"
#include "ui/home/ShopPage.h"

namespace {

constexpr float kFrame = 1.0f / 60;

void BM_ShopPageOpen(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::Application::SetHeadless(true);
    const auto data = std::filesystem::temp_directory_path() / "tovu_bench_shop";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data);
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Engine::Screen::SetSize(720, 1280);
    Engine::Screen::SetSafeArea({0, 0, 720, 1280});
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();
    Tovu::DB::DatabaseManager::Reopen();
    Tovu::DB::GameDataMan& model = Tovu::DB::GameDataMan::Instance();
    model.gameWin = 5;  // the home screen, not the tutorial match
    model.coin = 5000;
    model.SaveAll();
    {
        Engine::World world;
        world.LoadSceneAdditive("Main");
        for (int i = 0; i < 30; ++i)
            world.Step(kFrame);
        auto* main = dynamic_cast<Tovu::UI::MainPanel*>(Tovu::UI::UIManager::Instance().topView());
        if (!main || !main->shopPage) {
            state.SkipWithError("no home screen");
            return;
        }
        Tovu::UI::ShopPage& shop = *main->shopPage;
        auto& ui = world.GetSystem<Engine::UI::UiSystem>();
        long long before = AllocationCount();
        for (auto _ : state) {
            shop.Init();
            shop.OnBtnSupervisorClick();
            world.Step(kFrame);  // the old cards go, the new ones lay out
            benchmark::DoNotOptimize(ui.BuildDrawList().vertices.data());
        }
        state.counters["allocs/open"] =
            benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                               static_cast<double>(state.iterations()));
        state.counters["cards"] = 12;
        Tovu::UI::UIManager::Instance().Reset();
    }
    Tovu::DB::DatabaseManager::Reopen();
}
BENCHMARK(BM_ShopPageOpen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
