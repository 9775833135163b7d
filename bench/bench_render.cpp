// A match frame as the player sees it, off screen at 720 x 1280: the main scene with the HUD
// over level 10 (Map1, four bot survivors and the hitman, the player hunting), a second into
// the hunt. Set TOVU_BENCH_SHOT=file.png to save the frame measured for a look.
//   BM_MatchFrame      everything a frame costs here, llvmpipe's rasterising included
//   BM_MatchRenderCpu  the render system alone: draw lists and GL submission, no presenting
//   BM_ResultViewRenderCpu  the same once the clock has run out and the win view is open over
//                      the level (runs after the match benchmarks, on the same match)
//   BM_LaunchToFirstFrame  `tovu` started off screen until its first frame is presented
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "db/GameDataMan.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Bitmap.h"
#include "engine/render/BitmapIO.h"
#include "engine/render/RenderSystem.h"
#include "flow/GameComponents.h"
#include "flow/GameMan.h"
#include "match/GamePlayComp.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshDataDir() {
    std::string t = (fs::temp_directory_path() / "tovu-bench-render-XXXXXX").string();
    return fs::path(mkdtemp(t.data()) ? t : "/tmp/tovu-bench-render");
}

void SetUpOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::Application::SetHeadless(true);
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();
}

std::unique_ptr<Engine::Window> OffscreenWindow(std::string& error) {
    Engine::WindowOptions o;
    o.hidden = true;
    o.fitToDisplay = false;
    o.width = 720;
    o.height = 1280;
    return Engine::Window::Create(o, &error);
}

struct Rig {
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::WindowedBackend> backend;
    std::unique_ptr<Engine::World> world;
    std::string error;

    void Frame(bool present = true) {
        Engine::Input::Instance().BeginFrame();
        backend->BeginFrame(*world);
        world->Step(backend->FrameSeconds(*world));
        if (present)
            backend->EndFrame(*world);
    }
};

Rig& GetRig() {
    static Rig rig = [] {
        SetUpOnce();
        Rig r;
        Engine::Application::SetPersistentDataPath(FreshDataDir());
        r.window = OffscreenWindow(r.error);
        if (!r.window)
            return r;
        r.backend = std::make_unique<Engine::WindowedBackend>(
            *r.window, Engine::WindowedBackend::Options{.fixedStep = true});
        r.world = std::make_unique<Engine::World>();
        r.world->random().InitState(7);
        Tovu::DB::GameDataMan& data = Tovu::DB::GameDataMan::Instance();
        data.gameWin = 9;
        data.SaveAll();
        r.world->LoadSceneAdditive("Main");
        // Pictures are not needed until the hunt: the software rasteriser is slow.
        auto& render = r.world->GetSystem<Engine::RenderSystem>();
        render.drawFrames = false;
        r.Frame();
        if (!Tovu::GameMan::Instance()) {
            r.error = "the main scene did not launch";
            return r;
        }
        Tovu::GameMan::Instance()->LoadPlayScene(Tovu::MatchParams::FromSelection(2));
        for (int i = 0; i < 60 * 30; ++i) {
            const Tovu::GamePlayComp* game = Tovu::GamePlayComp::Instance();
            if (game && game->gameState == Tovu::GamePlayComp::STATE::HUNTER)
                break;
            r.Frame();
        }
        render.drawFrames = true;
        for (int i = 0; i < 60; ++i)
            r.Frame();
        if (const char* shot = std::getenv("TOVU_BENCH_SHOT")) {
            Engine::Bitmap b;
            render.ReadPixels(b);
            std::string e;
            if (!Engine::SavePng(b, shot, &e))
                std::fprintf(stderr, "bench_render: %s\n", e.c_str());
        }
        return r;
    }();
    return rig;
}

void Report(benchmark::State& state, const Engine::RenderSystem& rs) {
    state.counters["drawCalls"] = rs.lastFrame().drawCalls;
    state.counters["triangles"] = static_cast<double>(rs.lastFrame().triangles);
    state.counters["uploads"] =
        static_cast<double>(rs.lastFrame().textureUploads + rs.lastFrame().meshUploads);
}

void BM_MatchFrame(benchmark::State& state) {
    Rig& r = GetRig();
    if (!r.world || !r.error.empty()) {
        state.SkipWithError(("no match frame: " + r.error).c_str());
        return;
    }
    for (auto _ : state)
        r.Frame();
    Report(state, r.world->GetSystem<Engine::RenderSystem>());
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_MatchRenderCpu(benchmark::State& state) {
    Rig& r = GetRig();
    if (!r.world || !r.error.empty()) {
        state.SkipWithError(("no match frame: " + r.error).c_str());
        return;
    }
    auto& rs = r.world->GetSystem<Engine::RenderSystem>();
    for (auto _ : state) {
        state.PauseTiming();
        // The rest of the frame (and presenting the last one) stays out of the timing.
        rs.drawFrames = false;
        r.Frame();
        rs.drawFrames = true;
        state.ResumeTiming();
        rs.OnRender();
    }
    Report(state, rs);
}
BENCHMARK(BM_MatchRenderCpu)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ResultViewRenderCpu(benchmark::State& state) {
    Rig& r = GetRig();
    if (!r.world || !r.error.empty()) {
        state.SkipWithError(("no match frame: " + r.error).c_str());
        return;
    }
    auto& rs = r.world->GetSystem<Engine::RenderSystem>();
    static const bool opened = [&] {
        Tovu::GamePlayComp* game = Tovu::GamePlayComp::Instance();
        if (!game)
            return false;
        // The hitman's time-out is a win; the view opens with its tweens, a few seconds.
        game->TimeEnd();
        rs.drawFrames = false;
        for (int i = 0; i < 60 * 5; ++i)
            r.Frame();
        rs.drawFrames = true;
        r.Frame();
        const Engine::GameObject* win = Engine::GameObject::Find("Canvas/WinPanel");
        return win && win->activeInHierarchy();
    }();
    if (!opened) {
        state.SkipWithError("the win view did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        rs.drawFrames = false;
        r.Frame();
        rs.drawFrames = true;
        state.ResumeTiming();
        rs.OnRender();
    }
    Report(state, rs);
}
BENCHMARK(BM_ResultViewRenderCpu)->Unit(benchmark::kMicrosecond)->Iterations(200);

// From nothing to the first frame on screen, as the player waits it: `tovu` started off screen
// on a fresh save (window and GL context, database, tables, the main scene and the tutorial's
// start), until its first frame is presented, as the game's own log reports it. The process's
// whole wall time (with saving the picture and shutting down) is the second figure.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    double firstFrameMs = 0;
    double processMs = 0;
    for (auto _ : state) {
        const fs::path data = FreshDataDir();
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") + TOVU_BENCH_TOVU +
                                    "' --screenshot '" + (data / "shot.png").string() +
                                    "' --frames 1 --data-dir '" + data.string() +
                                    "' >/dev/null 2>&1";
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        processMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        std::ifstream log(data / "tovu.log");
        std::string line;
        double ms = -1;
        const std::string marker = "first frame presented ";
        while (std::getline(log, line))
            if (auto at = line.find(marker); at != std::string::npos)
                ms = std::stod(line.substr(at + marker.size()));
        std::error_code ec;
        fs::remove_all(data, ec);
        if (rc != 0 || ms < 0) {
            state.SkipWithError("tovu did not present a first frame");
            return;
        }
        firstFrameMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["firstFrameMs"] = firstFrameMs / n;
    state.counters["processMs"] = processMs / n;
}
BENCHMARK(BM_LaunchToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
