/*
 * Produces game time in one of two modes: a frozen instant, or the system clock plus a shift. The
 * two file-level variables hold that mode: a frozen value wins, and a zero shift with nothing
 * frozen is plain system time. Each setter settles both, so nothing left from one mode reaches the
 * next. Day strings and local parsing go through the C library's local time zone.
 */
#include "core/GameClock.h"

#include <ctime>
#include <optional>

#include <fmt/format.h>

namespace Tovu {
namespace {
// Main thread only, like every other game singleton.
std::optional<GameClock::TimePoint> gFrozen;
GameClock::TimePoint::duration gShift{};  // added to the system clock while running from a set time
}  // namespace

GameClock::TimePoint GameClock::Now() {
    return gFrozen ? *gFrozen : std::chrono::system_clock::now() + gShift;
}

std::int64_t GameClock::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::string GameClock::DayString() {
    return DayString(Now());
}

std::string GameClock::DayString(TimePoint t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 1 print as 2027/02.
    return fmt::format("{:04}/{:02}/{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void GameClock::Set(TimePoint t) {
    gShift = {};
    gFrozen = t;
}

void GameClock::SetUnixSeconds(std::int64_t seconds) {
    Set(TimePoint(std::chrono::seconds(seconds)));
}

void GameClock::Advance(std::chrono::seconds by) {
    // Read before the shift is cleared: a clock running an hour ahead and advanced by 60 seconds
    // freezes at system time plus 3660 seconds.
    TimePoint from = Now();
    gShift = {};
    gFrozen = from + by;
}

void GameClock::UseSystemClock() {
    gShift = {};
    gFrozen.reset();
}

void GameClock::RunFrom(TimePoint t) {
    gFrozen.reset();
    gShift = t - std::chrono::system_clock::now();
}

std::optional<GameClock::TimePoint> GameClock::ParseLocal(std::string_view text) {
    // Exactly "dddd-dd-ddTdd:dd:dd": no signs, spaces or missing digits slip through.
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size())
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
            return std::nullopt;
    }
    // Builds the number digit by digit: for "2027", field(0, 4) goes 2, 20, 202, 2027. The shape
    // check above has already ruled out non-digits.
    auto field = [&](size_t at, size_t width) {
        int v = 0;
        for (size_t i = at; i < at + width; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    std::tm want{};
    want.tm_year = field(0, 4) - 1900;
    want.tm_mon = field(5, 2) - 1;
    want.tm_mday = field(8, 2);
    want.tm_hour = field(11, 2);
    want.tm_min = field(14, 2);
    want.tm_sec = field(17, 2);
    want.tm_isdst = -1;
    // mktime rewrites its argument, so it gets a copy and the fields as typed stay available for
    // comparison. With tm_isdst at -1 it settles summer time itself, which is why that field is
    // not compared.
    std::tm got = want;
    std::time_t seconds = std::mktime(&got);
    // mktime quietly normalises 2027-02-30 to March 2; a date it had to move is not a date.
    if (seconds == static_cast<std::time_t>(-1) || got.tm_year != want.tm_year ||
        got.tm_mon != want.tm_mon || got.tm_mday != want.tm_mday || got.tm_hour != want.tm_hour ||
        got.tm_min != want.tm_min || got.tm_sec != want.tm_sec)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

bool GameClock::IsFrozen() {
    return gFrozen.has_value();
}

GameClock::TimePoint GameClock::LocalMidnight(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;  // let the zone rules decide summer time
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace Tovu
