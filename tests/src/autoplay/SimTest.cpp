/*
 * Checks how automatic matches are recorded, summed up and run in worker processes. A match result
 * is written as a JSON line and read back, a list of results is folded into win rates and means
 * per side, and shell commands stand in for workers whose output lines and exit statuses are
 * collected. The tests share no state, but the worker test starts real processes and needs
 * /bin/sh.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/Sim.h"
#include "autoplay/MatchResult.h"

namespace Tovu::Autoplay {
namespace {

TEST(MatchResult, JsonLinesRoundTripAndBadLinesAreNamed) {
    MatchResult r{17, 5, "hitman", "win", "alldead", 2, 4, 1, 63.25f, 1.5f};
    r.otherSide = 2;
    auto back = ParseJsonLine(FormatLine(r, true));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->otherSide, 2);
    EXPECT_NE(FormatLine(r, false).find("after 2 on the other side"), std::string::npos);
    EXPECT_EQ(back->seed, 17u);
    EXPECT_EQ(back->side, "hitman");
    EXPECT_EQ(back->reason, "alldead");
    EXPECT_EQ(back->kills, 4);
    EXPECT_FLOAT_EQ(back->duration, 63.25f);
    EXPECT_NE(FormatLine(r, false).find("alldead"), std::string::npos);
    std::string error;
    EXPECT_FALSE(ParseJsonLine("level 3 won", &error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
    EXPECT_FALSE(ParseJsonLine(R"({"seed":1,"level":2})", &error));
    EXPECT_NE(error.find("without"), std::string::npos);
}

TEST(MatchResult, WilsonIntervalAndSummaryPerSide) {
    // The bounds are those of the 95% Wilson interval (z = 1.96). For 10 wins of 10 the low bound
    // is 10 / (10 + 1.96²) = 0.722, so a perfect score on few matches still shows its doubt.
    Rate half = WinRate(50, 100);
    EXPECT_DOUBLE_EQ(half.rate, 0.5);
    EXPECT_NEAR(half.low, 0.4038, 1e-3);
    EXPECT_NEAR(half.high, 0.5962, 1e-3);
    Rate all = WinRate(10, 10);
    EXPECT_DOUBLE_EQ(all.high, 1.0);
    EXPECT_NEAR(all.low, 0.722, 1e-3);
    EXPECT_EQ(WinRate(0, 0).total, 0);

    // The error row must stay out of the rate and the means: survivor keys are (4 + 2) / 2 = 3 and
    // duration (60 + 30) / 2 = 45. Counting it would give 2 and 30.
    std::vector<MatchResult> rs = {
        {1, 3, "survivor", "win", "escape", 4, 0, 1, 60, 0},
        {2, 3, "survivor", "lose", "dead", 2, 0, 0, 30, 2},
        {3, 3, "survivor", "error", "did not finish", 0, 0, 0, 0, 0},
        {4, 3, "hitman", "win", "timeup", 1, 2, 0, 90, 0},
    };
    auto sides = Summarise(rs);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].side, "survivor");
    EXPECT_EQ(sides[0].rate.total, 2);
    EXPECT_EQ(sides[0].rate.wins, 1);
    EXPECT_EQ(sides[0].errors, 1);
    EXPECT_DOUBLE_EQ(sides[0].meanKeys, 3.0);
    EXPECT_DOUBLE_EQ(sides[0].meanDuration, 45.0);
    EXPECT_FLOAT_EQ(sides[0].longestStuck, 2);
    EXPECT_EQ(sides[1].side, "hitman");
    EXPECT_DOUBLE_EQ(sides[1].meanKills, 2.0);
    EXPECT_NE(FormatSummary(sides, false).find("did not finish"), std::string::npos);
}

TEST(SimWorkers, LinesOfEveryWorkerArriveAndStatusesAreKept) {
    std::vector<TovuApp::WorkerTask> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.push_back({{"sh", "-c",
                          "for k in 1 2 3; do echo w" + std::to_string(i) +
                              "-$k; done; printf tail; exit " + std::to_string(i == 3 ? 7 : 0)}});
    std::map<std::size_t, std::vector<std::string>> lines;
    // The callback fills the map without a lock, so it relies on RunWorkers not calling it from
    // two threads at once.
    auto status = TovuApp::RunWorkers(
        "/bin/sh", tasks, 2, [&](std::size_t t, const std::string& l) { lines[t].push_back(l); });
    ASSERT_EQ(status.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(status[i], i == 3 ? 7 : 0);
        ASSERT_EQ(lines[i].size(), 4u);
        EXPECT_EQ(lines[i][0], "w" + std::to_string(i) + "-1");
        EXPECT_EQ(lines[i][3], "tail");  // a last line without a line end still counts
    }
    // A program that cannot be started gives -1, which no normal exit status (0 to 255) can be
    // mistaken for.
    auto missing = TovuApp::RunWorkers("/no/such/program", {{{"x"}}}, 1,
                                       [](std::size_t, const std::string&) {});
    EXPECT_EQ(missing[0], -1);
}

}  // namespace
}  // namespace Tovu::Autoplay
