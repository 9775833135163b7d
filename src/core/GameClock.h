#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tovu {

// The one source of wall-clock time for the game: calendar days (sign-in, daily tasks, free side
// choices) and trial start times all read it, so tests can move the player across midnight or
// past a trial's end without waiting. Unset, it follows the system clock.
class GameClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Whole seconds since 1970-01-01 00:00 UTC.
    static std::int64_t UnixSeconds();
    // The local calendar date of Now() as "yyyy/MM/dd".
    static std::string DayString();
    static std::string DayString(TimePoint t);

    // Freezes the clock at `t` until Advance, another Set or UseSystemClock.
    static void Set(TimePoint t);
    static void SetUnixSeconds(std::int64_t seconds);
    // Moves a frozen clock forward (or freezes the system time first, then moves it).
    static void Advance(std::chrono::seconds by);
    static void UseSystemClock();
    static bool IsFrozen();
    // Keeps the clock running, but from `t`: a tester's way to start the game just before
    // midnight or on another day. Set, Advance and UseSystemClock end it.
    static void RunFrom(TimePoint t);

    // A local time written "yyyy-MM-ddTHH:mm:ss"; nothing when the text is not one (a wrong
    // shape, a month 13, February 30, a time the zone skips).
    static std::optional<TimePoint> ParseLocal(std::string_view text);

    // Local midnight that starts the given local date, for tests and tools that need a
    // moment on a particular day.
    static TimePoint LocalMidnight(int year, int month, int day);
};

}  // namespace Tovu
