/*
 * Covers parsing of local time text and a clock that can be set to a chosen start and then runs
 * on. The set start is static state shared by the whole process, so a test that changes it has to
 * switch back to the system clock.
 */
#include <gtest/gtest.h>

#include "core/GameClock.h"

using Tovu::GameClock;
using namespace std::chrono;

TEST(GameClock, ParsesOnlyRealLocalTimes) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"2027-01-02T23:59:30", true},  {"2028-02-29T00:00:00", true},
        {"2027-02-29T00:00:00", false},  // not a leap year
        {"2027-13-01T00:00:00", false}, {"2027-01-02T24:00:00", false},
        {"2027-01-02 23:59:30", false}, {"2027-1-2T23:59:30", false},
        {"2027-01-02T23:59", false},    {"2027-01-02T23:59:30Z", false},
        {"+027-01-02T23:59:30", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameClock::ParseLocal(c.text).has_value(), c.valid) << c.text;
    // Builds the expected time from midnight plus 23 h 59 min 30 s, independently of the parser.
    EXPECT_EQ(*GameClock::ParseLocal("2027-01-02T23:59:30"),
              GameClock::LocalMidnight(2027, 1, 2) + hours(23) + minutes(59) + seconds(30));
}

TEST(GameClock, RunsOnFromASetTimeAcrossMidnight) {
    GameClock::RunFrom(*GameClock::ParseLocal("2027-01-02T23:59:59"));
    EXPECT_FALSE(GameClock::IsFrozen()) << "a set start keeps the clock running";
    const auto start = GameClock::Now();
    // The clock is already running, so only an upper bound can be checked.
    EXPECT_LT(start - *GameClock::ParseLocal("2027-01-02T23:59:59"), seconds(5));
    EXPECT_EQ(GameClock::DayString(start), "2027/01/02");
    // One second after 23:59:59 falls on the next day.
    EXPECT_EQ(GameClock::DayString(start + seconds(1)), "2027/01/03");
    EXPECT_GE(GameClock::Now(), start);
    GameClock::UseSystemClock();
    EXPECT_LT(abs(GameClock::Now() - system_clock::now()), seconds(5));
}
