// The match-end save (GameDataMan::SaveAll) as the game makes it (write-ahead log,
// synchronous=FULL, one transaction) against the naive durable way to store the same statements
// (each its own commit, rollback journal, synchronous=FULL), what FULL costs over NORMAL and what
// one durable commit costs at least on this disk, and loading the model from a populated games.db.
// The data folder sits beside this program, not in a temporary folder that may live in memory,
// where an fsync costs nothing and the figures would mean nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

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

using Tovu::DB::DatabaseManager;
using Tovu::DB::GameDataMan;
namespace fs = std::filesystem;

// A player some weeks in: every key stored, a full shop of characters, running task records.
// The connection starts as the game opens it.
GameDataMan& PopulatedModel() {
    DatabaseManager::Reopen();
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

void Pragma(const char* sql) {
    DatabaseManager::Instance().ExecuteQuery(sql);
}

// The naive durable store: every statement commits on its own through a rollback journal.
void NaiveDurable() {
    Pragma("PRAGMA journal_mode=DELETE");
    Pragma("PRAGMA synchronous=FULL");
}

void PlayMatch(GameDataMan& m, int i) {
    // What GameEnd changes before it saves, without the save itself.
    m.gameCount += 1;
    m.keyNum += i % 4;
    m.gameWin += i % 2;
    m.coin += 30;
    m.AddTaskCount(Tovu::DB::TaskEvent::MatchFinished);
}

// As the game saves: WAL, synchronous=FULL, one transaction.
void BM_MatchEndSave(benchmark::State& state) {
    GameDataMan& m = PopulatedModel();
    int i = 0;
    for (auto _ : state) {
        PlayMatch(m, ++i);
        m.SaveAll();
    }
}
BENCHMARK(BM_MatchEndSave)->Unit(benchmark::kMicrosecond);

// The same with synchronous=NORMAL: what the fsync of FULL costs.
void BM_MatchEndSave_WalNormal(benchmark::State& state) {
    GameDataMan& m = PopulatedModel();
    Pragma("PRAGMA synchronous=NORMAL");
    int i = 0;
    for (auto _ : state) {
        PlayMatch(m, ++i);
        m.SaveAll();
    }
}
BENCHMARK(BM_MatchEndSave_WalNormal)->Unit(benchmark::kMicrosecond);

// The same statements each committing on their own in WAL: what the one transaction saves.
void BM_MatchEndSave_WalAutocommit(benchmark::State& state) {
    GameDataMan& m = PopulatedModel();
    int i = 0;
    for (auto _ : state) {
        PlayMatch(m, ++i);
        Tovu::DB::GameDataManAccess::WriteAllAutocommit(m);
    }
}
BENCHMARK(BM_MatchEndSave_WalAutocommit)->Unit(benchmark::kMicrosecond);

void BM_MatchEndSave_NaiveDurable(benchmark::State& state) {
    GameDataMan& m = PopulatedModel();
    NaiveDurable();
    int i = 0;
    for (auto _ : state) {
        PlayMatch(m, ++i);
        Tovu::DB::GameDataManAccess::WriteAllAutocommit(m);
    }
}
BENCHMARK(BM_MatchEndSave_NaiveDurable)->Unit(benchmark::kMicrosecond);

// One durable commit of one small row, as the game's connection makes it: the floor under every
// save that this disk's fsync sets, whatever the save holds.
void BM_DurableCommitFloor(benchmark::State& state) {
    PopulatedModel();
    DatabaseManager& db = DatabaseManager::Instance();
    int i = 0;
    for (auto _ : state)
        db.RunInTransaction([&] {
            db.ExecuteUpdate("update properties set pvalue = ? where pkey = 'Coin'", {++i});
        });
}
BENCHMARK(BM_DurableCommitFloor)->Unit(benchmark::kMicrosecond);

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
        DatabaseManager::Reopen();
        benchmark::DoNotOptimize(GameDataMan::Instance().coin);
    }
}
BENCHMARK(BM_GameDataManLoadColdStart)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::random_device rd;
    std::error_code ec;
    fs::path here = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || here.empty())
        here = fs::temp_directory_path();
    fs::path data = here / ("tovu-bench-storage-" + std::to_string(rd()));
    Engine::Application::SetHeadless(true);
    Engine::Application::SetPersistentDataPath(data);
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseManager::Reopen();
    fs::remove_all(data, ec);
    return 0;
}
