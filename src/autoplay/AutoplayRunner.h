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

// Plays whole matches headless with the bot pilot in the player's seat, through the real match
// flow: the roster is prepared, the level scene loads, the controller sets the match up, and
// this runner stands in for the match HUD, which is not built yet, as the caller of its
// callbacks with the HUD's timings: ReadyEnd after the 4-s count-in, TimeEnd when the 90-s
// clock runs out, BoxOpenAllDoor on the fourth GetKey.
class AutoplayRunner {
public:
    explicit AutoplayRunner(Engine::World& world);
    ~AutoplayRunner();
    AutoplayRunner(const AutoplayRunner&) = delete;
    AutoplayRunner& operator=(const AutoplayRunner&) = delete;

    // side: "survivor", "hitman" or "random" (the Level row's HitmanRate decides).
    MatchResult PlayOne(std::uint32_t seed, int level, const std::string& side);
    // Frames stepped so far, loading and result scenes included.
    std::int64_t frames() const { return frames_; }

    static constexpr float kCountIn = 4.0f;
    static constexpr float kMatchClock = 90.0f;
    // A match still undecided after this much game time is reported as not finished.
    static constexpr float kGiveUpAfter = 240.0f;

private:
    struct Watch;
    void Frame();
    void EnsureJoystick();

    Engine::World& world_;
    BotPilot pilot_;
    std::unique_ptr<Watch> watch_;
    std::int64_t frames_ = 0;
};

}  // namespace Tovu::Autoplay
