/*
 * Turns match results into text and back, and boils many of them down to figures per side. A
 * MatchResult goes out through FormatLine, and its JSON form can be read back by ParseJsonLine.
 * Summarise groups such results by side, leaves the win rate and its interval to WinRate, and
 * hands SideSummary records to FormatSummary for printing. The functions share no state, but the
 * JSON key names tie the writer and the reader together.
 */
#include "autoplay/MatchResult.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Json.h"

namespace Tovu::Autoplay {

// The keys must stay in step with ParseJsonLine, and longestStuck travels as "stuck". Both times
// are rounded to hundredths, so 12.3456 becomes about 12.35 and a value read back can differ
// slightly from the one measured. The line carries no newline in either form.
std::string FormatLine(const MatchResult& r, bool json) {
    if (json) {
        Engine::Json j = {{"seed", r.seed},
                          {"level", r.level},
                          {"side", r.side},
                          {"character", r.character},
                          {"skillUses", r.skillUses},
                          {"result", r.result},
                          {"reason", r.reason},
                          {"keys", r.keys},
                          {"kills", r.kills},
                          {"rescues", r.rescues},
                          {"duration", std::round(r.duration * 100) / 100},
                          {"stuck", std::round(r.longestStuck * 100) / 100},
                          {"otherSide", r.otherSide}};
        return j.dump();
    }
    return fmt::format(
        "seed {:<10} level {:<3} {:<8} {} {:<5} {:<8} keys {} kills {} rescues {} skill {} "
        "{:6.1f} s{}",
        r.seed, r.level, r.side, r.character, r.result, r.reason, r.keys, r.kills, r.rescues,
        r.skillUses, r.duration,
        r.otherSide ? fmt::format("  (after {} on the other side)", r.otherSide) : std::string());
}

std::optional<MatchResult> ParseJsonLine(std::string_view line, std::string* error) {
    // With exceptions switched off, bad text comes back as a discarded value, which the next test
    // catches together with valid JSON that is no object, such as a bare number.
    Engine::Json j = Engine::Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error)
            *error = "not a JSON object: " + std::string(line.substr(0, 80));
        return std::nullopt;
    }
    // Fields read with at() are required: a missing key throws, and so does a value of the wrong
    // type, and both end in the catch below. Fields read with value() may be absent and then take
    // the default given. A summary line from FormatSummary is turned away here because it has no
    // "seed".
    try {
        MatchResult r;
        r.seed = j.at("seed").get<std::uint32_t>();
        r.level = j.at("level").get<int>();
        r.side = j.at("side").get<std::string>();
        r.character = j.value("character", 0);
        r.skillUses = j.value("skillUses", 0);
        r.result = j.at("result").get<std::string>();
        r.reason = j.at("reason").get<std::string>();
        r.keys = j.at("keys").get<int>();
        r.kills = j.at("kills").get<int>();
        r.rescues = j.at("rescues").get<int>();
        r.duration = j.at("duration").get<float>();
        r.longestStuck = j.value("stuck", 0.0f);
        r.otherSide = j.value("otherSide", 0);
        return r;
    } catch (const Engine::Json::exception& e) {
        if (error)
            *error = std::string("match line without ") + e.what();
        return std::nullopt;
    }
}

Rate WinRate(int wins, int total) {
    Rate r;
    r.wins = wins;
    r.total = total;
    // No matches leaves the rate and both bounds at 0 and keeps the division below from running
    // with n = 0.
    if (total <= 0)
        return r;
    // For 5 wins in 10, p is 0.5 and the interval runs from about 0.24 to 0.76. For 10 in 10 it
    // runs from about 0.72 to 1, so a short perfect run doesn't pass for certainty.
    const double n = total, p = wins / n, z = 1.959964;
    const double denom = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denom;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denom;
    r.rate = p;
    // Rounding can push a bound a hair outside [0, 1] when p is 0 or 1, hence the clamps.
    r.low = std::max(0.0, centre - half);
    r.high = std::min(1.0, centre + half);
    return r;
}

std::vector<SideSummary> Summarise(const std::vector<MatchResult>& results) {
    std::vector<SideSummary> out;
    for (const char* side : {"survivor", "hitman"}) {
        SideSummary s;
        s.side = side;
        int wins = 0, played = 0;
        for (const MatchResult& r : results) {
            if (r.side != side)
                continue;
            // Taken before the error test, so a match that didn't finish still counts towards the
            // longest standstill.
            s.longestStuck = std::max(s.longestStuck, r.longestStuck);
            // Errors stay out of the wins, the means and the total. A win, a loss and an error
            // give 1 win in 2 matches, a rate of 0.5, and 1 error.
            if (r.result == "error") {
                ++s.errors;
                continue;
            }
            ++played;
            wins += r.result == "win";
            s.meanKeys += r.keys;
            s.meanKills += r.kills;
            s.meanDuration += r.duration;
        }
        // A side with nothing but errors is still listed, with zero means and a zero rate.
        if (played == 0 && s.errors == 0)
            continue;
        if (played > 0) {
            s.meanKeys /= played;
            s.meanKills /= played;
            s.meanDuration /= played;
        }
        s.rate = WinRate(wins, played);
        out.push_back(s);
    }
    return out;
}

std::string FormatSummary(const std::vector<SideSummary>& sides, bool json) {
    std::string out;
    for (const SideSummary& s : sides) {
        if (json) {
            Engine::Json j = {{"summary", s.side},
                              {"matches", s.rate.total},
                              {"wins", s.rate.wins},
                              {"winRate", s.rate.rate},
                              {"low95", s.rate.low},
                              {"high95", s.rate.high},
                              {"meanKeys", s.meanKeys},
                              {"meanKills", s.meanKills},
                              {"meanDuration", s.meanDuration},
                              {"errors", s.errors},
                              {"longestStuck", s.longestStuck}};
            // One object per line, with rates as fractions from 0 to 1; the text form below
            // multiplies them by 100.
            out += j.dump() + "\n";
        } else {
            out += fmt::format(
                "{:<8} {:4} matches  win {:5.1f} % (95 %: {:5.1f} .. {:5.1f})  keys {:.2f}  "
                "kills {:.2f}  length {:.1f} s{}\n",
                s.side, s.rate.total, s.rate.rate * 100, s.rate.low * 100, s.rate.high * 100,
                s.meanKeys, s.meanKills, s.meanDuration,
                s.errors ? fmt::format("  ({} did not finish)", s.errors) : std::string());
        }
    }
    return out;
}

}  // namespace Tovu::Autoplay
