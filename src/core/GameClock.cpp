#include "core/GameClock.h"

#include <ctime>
#include <optional>

#include <fmt/format.h>

namespace Tovu {
namespace {
// Main thread only, like every other game singleton.
std::optional<GameClock::TimePoint> gFrozen;
}  // namespace

GameClock::TimePoint GameClock::Now() {
    return gFrozen ? *gFrozen : std::chrono::system_clock::now();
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
    return fmt::format("{:04}/{:02}/{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void GameClock::Set(TimePoint t) {
    gFrozen = t;
}

void GameClock::SetUnixSeconds(std::int64_t seconds) {
    Set(TimePoint(std::chrono::seconds(seconds)));
}

void GameClock::Advance(std::chrono::seconds by) {
    gFrozen = Now() + by;
}

void GameClock::UseSystemClock() {
    gFrozen.reset();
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
