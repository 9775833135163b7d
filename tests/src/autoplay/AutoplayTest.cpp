// Whole matches with the bot pilot in the seat, through the real match flow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "autoplay/AutoplayRunner.h"
#include "config/ConfigMan.h"
#include "core/GameComponents.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "match/GamePlayComp.h"
#include "match/SurvivorComp.h"

namespace Tovu::Autoplay {
namespace {

class AutoplayMatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
    }
};

TEST_F(AutoplayMatch, SameSeedSameMatch) {
    std::string first, second;
    {
        Engine::World world;
        AutoplayRunner runner(world);
        first = FormatLine(runner.PlayOne(21, 6, "survivor"), true);
    }
    {
        Engine::World world;
        AutoplayRunner runner(world);
        second = FormatLine(runner.PlayOne(21, 6, "survivor"), true);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("\"error\""), std::string::npos) << first;
}

// Every level's map and both seats; TOVU_SOAK_MATCHES sets how many (the release-speed soak
// runs 200).
TEST_F(AutoplayMatch, SoakEveryMatchEndsCleanly) {
    int matches = 6;
    if (const char* n = std::getenv("TOVU_SOAK_MATCHES"))
        matches = std::max(1, std::atoi(n));
    const int levels =
        static_cast<int>(Config::ConfigMan::Instance().Data<Config::Level>().NumRows());
    Engine::World world;
    AutoplayRunner runner(world);
    Engine::LogCapture log;
    for (int i = 0; i < matches; ++i) {
        const int level = 1 + (i * 7) % levels;
        const char* side = i % 2 ? "hitman" : "survivor";
        const MatchResult r = runner.PlayOne(1000 + static_cast<std::uint32_t>(i), level, side);
        ASSERT_NE(r.result, "error") << FormatLine(r, false);
        EXPECT_TRUE(r.result == "win" || r.result == "lose") << FormatLine(r, false);
        EXPECT_LE(r.duration, AutoplayRunner::kMatchClock + 0.01f);
        EXPECT_LE(r.longestStuck, 10.0f) << FormatLine(r, false);
        // Every survivor left is escaped, down, or was still up when the match ended.
        if (GamePlayComp* game = GamePlayComp::Instance()) {
            for (SurvivorComp* s : game->survivorComps) {
                EXPECT_NE(s->survivorState, SurvivorState::BEATTACK);
            }
        }
    }
    int errors = 0;
    for (const auto& e : log.entries())
        if (e.level == Engine::LogLevel::Error) {
            ++errors;
            ADD_FAILURE() << e.message;
            if (errors > 5)
                break;
        }
}

}  // namespace
}  // namespace Tovu::Autoplay
