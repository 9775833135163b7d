#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::Autoplay {

// What one played match came to, as the command line prints it.
struct MatchResult {
    std::uint32_t seed = 0;
    int level = 0;
    std::string side;    // "survivor" or "hitman": the side of the seat
    std::string result;  // "win" or "lose" for the seat; "error" when the match did not finish
    std::string reason;  // "escape", "alldead", "dead", "timeup", or what went wrong
    int keys = 0;
    int kills = 0;
    int rescues = 0;
    float duration = 0;      // seconds of hunt
    float longestStuck = 0;  // longest time any bot stood still while meant to move, s
    int character = 0;       // the seat's character id on its side
    int skillUses = 0;       // times the seat's skill went off through the skill button
    // Matches played before this one on the other side than asked (a lost match's restart draws
    // the side again), played out and booked but not reported.
    int otherSide = 0;
};

// One line: JSON for tools, else aligned words for people.
std::string FormatLine(const MatchResult& r, bool json);
// Reads a JSON line written by FormatLine; nothing (and `error` set) when it is not one.
std::optional<MatchResult> ParseJsonLine(std::string_view line, std::string* error = nullptr);

// A win rate with its 95 % interval (Wilson score), in [0, 1].
struct Rate {
    int wins = 0;
    int total = 0;
    double rate = 0, low = 0, high = 0;
};
Rate WinRate(int wins, int total);

// The figures of one side over many matches.
struct SideSummary {
    std::string side;
    Rate rate;
    double meanKeys = 0, meanKills = 0, meanDuration = 0;
    int errors = 0;
    float longestStuck = 0;
};
// Per side, in the order survivor, hitman (a side without matches is left out).
std::vector<SideSummary> Summarise(const std::vector<MatchResult>& results);
std::string FormatSummary(const std::vector<SideSummary>& sides, bool json);

}  // namespace Tovu::Autoplay
