// Parsing and loading all seventeen balance tables, as start-up and first use do.
#include <benchmark/benchmark.h>

#include <map>

#include "config/ConfigMan.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

using namespace Tovu::Config;

std::map<std::string, std::string, std::less<>> ReadAll() {
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    std::map<std::string, std::string, std::less<>> texts;
    for (std::string_view name : kAllTableNames)
        texts[std::string(name)] = *Engine::Resources::LoadText("CSV/" + std::string(name));
    return texts;
}

template <class... T>
std::size_t LoadEvery(ConfigMan& man, TableList<T...>) {
    return (man.Data<T>().NumRows() + ...);
}

// Parse and load from texts already in memory.
void BM_ParseAndLoadAllTables(benchmark::State& state) {
    auto texts = ReadAll();
    std::size_t rows = 0;
    for (auto _ : state) {
        ConfigMan man([&](std::string_view name, std::string*) -> std::optional<std::string> {
            return texts.find(name)->second;
        });
        rows = LoadEvery(man, AllTables{});
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    std::size_t bytes = 0;
    for (auto& [_, t] : texts)
        bytes += t.size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseAndLoadAllTables)->Repetitions(15)->ReportAggregatesOnly(true);

// The same with the files read from disk, as at start-up.
void BM_ReadParseAndLoadAllTables(benchmark::State& state) {
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    for (auto _ : state) {
        ConfigMan man;
        benchmark::DoNotOptimize(LoadEvery(man, AllTables{}));
    }
}
BENCHMARK(BM_ReadParseAndLoadAllTables)->Repetitions(15)->ReportAggregatesOnly(true);

// The eight AI tables of the start-up preload.
void BM_PreloadAITables(benchmark::State& state) {
    Engine::Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    for (auto _ : state) {
        ConfigMan man;
        man.LoadAllConfig();
    }
}
BENCHMARK(BM_PreloadAITables)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
