#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "autoplay/BotPilot.h"
#include "autoplay/MatchResult.h"

namespace Engine {
class World;
}

namespace Tovu::Autoplay {

// Plays whole matches headless with the bot pilot in the player's seat, through the game's own
// scene flow: the persistent main scene launches, GameMan starts matches by its launch rules
// and loads the level, the match HUD counts in, keeps the clock and the keys and calls the
// match controller, and the result views are clicked by widget name as a player would. Once a
// result is claimed and no match follows by itself (two or more wins: the home screen's turn),
// the pilot taps the home screen: the tutorial's steps (the rank box at three wins), the shop
// (what the coins and diamonds cover, as a thrifty player), the side buttons for the side
// asked, and the start button, which starts the next match.
class AutoplayRunner {
public:
    explicit AutoplayRunner(Engine::World& world);
    ~AutoplayRunner();
    AutoplayRunner(const AutoplayRunner&) = delete;
    AutoplayRunner& operator=(const AutoplayRunner&) = delete;

    // Claims the last result and plays the next match. side: "survivor", "hitman" or "random"
    // (the Level row's HitmanRate decides), the side the next home-screen start asks for; the
    // tutorial's launch rules and a lost match's restart pick their own. level > 0 sets the
    // progress model's win count to level - 1 before the match starts, so a designer can play
    // that level; level <= 0 plays the save's next level, climbing the ladder as a player does.
    // A match the launch rules started on the other side than the one asked for is played out,
    // booked and not reported, and the next one is played instead (a few times at most: a
    // lost match's restart draws the side again), so a designer's per-side figures hold only
    // matches of that side.
    MatchResult PlayOne(std::uint32_t seed, int level, const std::string& side);
    // Frames stepped so far, loading and result views included.
    std::int64_t frames() const { return frames_; }

    static constexpr float kMatchClock = 90.0f;
    // A match still undecided after this much game time is reported as not finished.
    static constexpr float kGiveUpAfter = 240.0f;
    // Longest wait for a match to be set up (launch, load, the matching screen).
    static constexpr float kStartTimeout = 30.0f;
    // Longest time on the home screen before a match starts (tutorial steps, adverts).
    static constexpr float kHomeTimeout = 60.0f;

private:
    struct Watch;
    void Frame();
    void ClickGuides();
    bool ClaimResult();
    // One tap on the home screen towards the next match; false when nothing was tapped.
    bool TapHome(const std::string& side);
    bool PlayHome(const std::string& side);
    MatchResult PlayMatch(std::uint32_t seed, int level, const std::string& side);

    Engine::World& world_;
    BotPilot pilot_;
    std::unique_ptr<Watch> watch_;
    std::int64_t frames_ = 0;
    bool launched_ = false;
    std::string click_;     // a widget to click in the next frame
    bool shopping_ = true;  // the shop's turn on the home screen is not over
    int bought_ = 0;        // purchases of this turn
};

}  // namespace Tovu::Autoplay
