#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"

namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Tovu {
class GamePlayComp;
class HitmanComp;
class SurvivorComp;
class ExitComp;
}  // namespace Tovu

namespace Tovu::Autoplay {

// A bot in the player's seat. It looks at the match as a player sees it and moves the player's
// character only with a finger on the on-screen joystick: touch down, moves, touch up, pushed
// into Engine::Input where the joystick is on screen, so the player's own code path runs.
// It knows what the screen shows a player and reacts with a person's delay. As a survivor it
// searches boxes, keeps away from a hitman it sees, cures a fallen team-mate when that is safe
// and runs for an exit once the gates are open; as the hitman it patrols boxes and gates and
// chases the survivors its cone reveals. It taps the skill button once it shows charged, when
// the moment suits the character's skill (or when it has waited charged for a long while).
class BotPilot {
public:
    // Call once per frame, after Input::BeginFrame and before the world steps.
    void Drive(Engine::World& world);
    // The longest stretch the seat stood still while it meant to move, in seconds.
    float longestStuck() const { return longestStuck_; }
    // Forgets the last match; a finger still down is lifted by the next Drive.
    void Reset();

private:
    bool Think(Engine::World& world, GamePlayComp& game, Engine::Vector3& direction);
    bool ThinkSurvivor(Engine::World& world, GamePlayComp& game, SurvivorComp& self,
                       Engine::Vector3& goal);
    bool ThinkHitman(Engine::World& world, GamePlayComp& game, Engine::Vector3& goal);
    bool Steer(Engine::World& world, const Engine::Vector3& from, const Engine::Vector3& goal,
               Engine::Vector3& direction);
    bool SeesHitman(const HitmanComp& hitman, float distance);
    Engine::Vector3 FleePoint(Engine::World& world, const Engine::Vector3& from,
                              const Engine::Vector3& threat);
    void Finger(bool down, const Engine::Vector3& direction);
    void UseSkill(GamePlayComp& game);
    bool SkillSuits(const GamePlayComp& game) const;

    bool pressed_ = false;
    Engine::Vector2 base_{0, 0};
    float radiusPixels_ = 0;
    float dt_ = 1.0f / 60;
    // Stuck watch: where the seat was when it last made progress.
    Engine::Vector3 lastProgressPos_{0, 0, 0};
    float sinceProgress_ = 0;
    float longestStuck_ = 0;
    float unstickTimer_ = 0;
    Engine::Vector3 unstickDir_{1, 0, 0};
    // Goals hold for a while so the seat does not dither between two.
    Engine::Vector3 goal_{0, 0, 0};
    float goalTimer_ = 0;
    bool fleeing_ = false;
    float sawHitmanFor_ = 0;  // how long the hitman has been in view
    Engine::Vector3 lastSeen_{0, 0, 0};
    float lastSeenTimer_ = 0;
    Engine::Ref<Engine::GameObject> patrolTarget_;
    float goalDistance_ = 0;   // from the seat to where it is heading
    bool chasing_ = false;     // the hunter has a survivor in its cone
    float chaseDistance_ = 0;  // to that survivor
    Engine::Ref<Engine::GameObject> skillButton_;
    float skillReadyFor_ = 0;  // how long the button has shown charged
    Engine::NavMeshPath path_;
    std::vector<Engine::GameObject*> scratch_;
    std::vector<ExitComp*> exits_;
};

}  // namespace Tovu::Autoplay
