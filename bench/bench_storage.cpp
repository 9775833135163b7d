// The match-end save (GameDataMan::SaveAll) in its one transaction against the same statements
// each committing on its own, and loading the model from a populated games.db.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "db/DatabaseManager.h"
#include "db/GameDataMan.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Tovu::DB {
// The statements of SaveAll without their transaction, for the comparison only.
struct GameDataManAccess {
    static void WriteAllAutocommit(GameDataMan& m) { m.WriteAll(); }
};
}  // namespace Tovu::DB

namespace {

using Tovu::DB::GameDataMan;
namespace fs = std::filesystem;

// A player some weeks in: every key stored, a full shop of characters, running task records.
GameDataMan& PopulatedModel() {
    GameDataMan& m = GameDataMan::Instance();
    for (int id = 1; id <= 6; ++id) {
        m.hitmanDic[id] = {1 + id % 5, 1 + id % 4};
        m.survivorDic[id] = {1 + id % 4, 1 + id % 5};
    }
    m.rankId = 9;
    m.rankBoxs = {5, 6, 7, 8, 9};
    m.coin = 12345;
    m.diamond = 678;
    m.signCount = 23;
    m.signDay = GameDataMan::CurDayStr();
    for (auto& t : m.dailyTaskInfo.dailyTaskInfos)
        t.count = 3;
    for (auto& t : m.achievementTaskInfo.achievementTaskInfos)
        t.count = 40;
    m.SaveAll();
    return m;
}

void PlayMatch(GameDataMan& m, int i) {
    // What GameEnd changes before it saves, without the save itself.
    m.gameCount += 1;
    m.keyNum += i % 4;
    m.gameWin += i % 2;
    m.coin += 30;
    m.AddTaskCount(Tovu::DB::TaskEvent::MatchFinished);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_MatchEndSave_OneTransaction(benchmark::State& state) {
    GameDataMan& m = PopulatedModel();
    int i = 0;
    for (auto _ : state) {
        PlayMatch(m, ++i);
        m.SaveAll();
    }
}
BENCHMARK(BM_MatchEndSave_OneTransaction)->Unit(benchmark::kMicrosecond);

void BM_MatchEndSave_AutocommitPerStatement(benchmark::State& state) {
    GameDataMan& m = PopulatedModel();
    int i = 0;
    for (auto _ : state) {
        PlayMatch(m, ++i);
        Tovu::DB::GameDataManAccess::WriteAllAutocommit(m);
    }
}
BENCHMARK(BM_MatchEndSave_AutocommitPerStatement)->Unit(benchmark::kMicrosecond);

// Both forms interleaved in one run on the same data: medians and their ratio as counters.
void BM_MatchEndSave_Compare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    GameDataMan& m = PopulatedModel();
    std::vector<double> txn, autocommit;
    int i = 0;
    for (auto _ : state) {
        PlayMatch(m, ++i);
        auto t0 = Clock::now();
        m.SaveAll();
        auto t1 = Clock::now();
        PlayMatch(m, ++i);
        Tovu::DB::GameDataManAccess::WriteAllAutocommit(m);
        auto t2 = Clock::now();
        txn.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        autocommit.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    double a = Median(txn), b = Median(autocommit);
    state.counters["txn_median_us"] = a;
    state.counters["autocommit_median_us"] = b;
    state.counters["autocommit_over_txn"] = a > 0 ? b / a : 0;
}
BENCHMARK(BM_MatchEndSave_Compare)->Unit(benchmark::kMicrosecond);

// Start-up load on an open connection: Load, InitTask and the free side choices.
void BM_GameDataManLoad(benchmark::State& state) {
    PopulatedModel();
    for (auto _ : state) {
        GameDataMan::Forget();
        benchmark::DoNotOptimize(GameDataMan::Instance().coin);
    }
}
BENCHMARK(BM_GameDataManLoad)->Unit(benchmark::kMicrosecond);

// The same from a closed file: providing and checking games.db, opening it, then the load.
void BM_GameDataManLoadColdStart(benchmark::State& state) {
    PopulatedModel();
    for (auto _ : state) {
        Tovu::DB::DatabaseManager::Reopen();
        benchmark::DoNotOptimize(GameDataMan::Instance().coin);
    }
}
BENCHMARK(BM_GameDataManLoadColdStart)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::random_device rd;
    fs::path data = fs::temp_directory_path() / ("tovu-bench-storage-" + std::to_string(rd()));
    Engine::Application::SetHeadless(true);
    Engine::Application::SetPersistentDataPath(data);
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Tovu::DB::DatabaseManager::Reopen();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
