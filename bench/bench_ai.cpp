// Bot matches headless: one whole match with the bot pilot in the seat (wall time per match and
// simulated frames per second), and `tovu sim` throughput over worker processes with one job
// and with every core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/Sim.h"
#include "engine/core/Application.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "flow/AutoplayRunner.h"
#include "flow/GameComponents.h"

namespace fs = std::filesystem;

namespace {

const fs::path& DataDir() {
    static const fs::path dir = [] {
        std::string t = (fs::temp_directory_path() / "tovu-bench-ai-XXXXXX").string();
        return fs::path(mkdtemp(t.data()) ? t : "/tmp/tovu-bench-ai");
    }();
    return dir;
}

void SetUpOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Engine::Application::SetHeadless(true);
    Engine::Application::SetPersistentDataPath(DataDir() / "inproc");
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Engine::RegisterEngineComponents();
    Tovu::RegisterGameComponents();
}

// One full match (up to the 90-s clock, plus the result sequence) at a level (3, 10, 30) and a
// seat. "s/90s game" is the wall time per 90 s of game time stepped (loading and result views
// included), the figure the match loop is held to.
void BM_BotMatch(benchmark::State& state) {
    SetUpOnce();
    const int level = static_cast<int>(state.range(0));
    const char* side = state.range(1) ? "hitman" : "survivor";
    Engine::World world;
    Tovu::Autoplay::AutoplayRunner runner(world);
    std::uint32_t seed = 1;
    double simSeconds = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto r = runner.PlayOne(seed++, level, side);
        simSeconds += r.duration;
        benchmark::DoNotOptimize(r.keys);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double gameSeconds = static_cast<double>(runner.frames()) / 60.0;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(runner.frames()), benchmark::Counter::kIsRate);
    state.counters["hunt s/match"] = simSeconds / static_cast<double>(state.iterations());
    state.counters["s/90s game"] = gameSeconds > 0 ? wall / gameSeconds * 90.0 : 0;
    state.SetLabel(side);
}
BENCHMARK(BM_BotMatch)
    ->ArgsProduct({{3, 10, 30}, {0, 1}})
    ->ArgNames({"level", "hitman"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `tovu sim` in worker processes: matches per second of wall time.
void BM_SimThroughput(benchmark::State& state) {
    std::error_code ec;
    const fs::path tovu =
        fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "tovu";
    if (!fs::exists(tovu)) {
        state.SkipWithError("the tovu program is not built next to the benchmarks");
        return;
    }
    const int jobs = static_cast<int>(state.range(0));
    const int perWorker = 1;
    int matches = 0;
    for (auto _ : state) {
        std::vector<TovuApp::WorkerTask> tasks;
        for (int j = 0; j < jobs; ++j)
            tasks.push_back({{tovu.string(), "--headless", "--autoplay", "--json", "--matches",
                              std::to_string(perWorker), "--seed", std::to_string(1 + j * 10),
                              "--side", j % 2 ? "hitman" : "survivor", "--level", "7", "--data-dir",
                              (DataDir() / ("w" + std::to_string(j))).string(), "--assets",
                              TOVU_BENCH_ASSETS_DIR}});
        int lines = 0;
        TovuApp::RunWorkers(tovu.string(), tasks, jobs, [&](std::size_t, const std::string& line) {
            lines += line.find("\"seed\"") != std::string::npos;
        });
        matches += lines;
    }
    state.counters["matches/s"] = benchmark::Counter(matches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimThroughput)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(DataDir(), ec);
    return 0;
}
