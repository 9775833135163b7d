// The committed fuzz corpus replays clean: every seed, and every input a fuzz run once found
// a fault with, runs through its fuzz body in the normal suite (no clang or libFuzzer needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

namespace {

struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

void PrintTo(const Target& t, std::ostream* os) {
    *os << t.name;
}

class FuzzCorpus : public testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, ReplaysClean) {
    const std::filesystem::path dir = std::filesystem::path(TOVU_FUZZ_CORPUS_DIR) / GetParam().name;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;
    // The inputs are bad on purpose; what they log is not the point here.
    Engine::Log::SetConsoleEnabled(false);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(GetParam().run(data.data(), data.size()), 0);
    }
    Engine::Log::SetConsoleEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzCorpus,
                         testing::Values(Target{"tables", TovuFuzz::Tables},
                                         Target{"scene", TovuFuzz::Scene},
                                         Target{"save", TovuFuzz::Save}),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
