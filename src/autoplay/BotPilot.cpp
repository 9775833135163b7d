#include "autoplay/BotPilot.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBot.h"
#include "match/BoxTriggerComp.h"
#include "match/DoorComp.h"
#include "match/ExitComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/JoyBtn.h"
#include "match/SurvivorComp.h"

namespace Tovu::Autoplay {

using Engine::Vector3;
namespace Vec3 = Engine::Vec3;

namespace {

constexpr int kFinger = 1;       // a touch, not the mouse
constexpr int kSkillFinger = 2;  // the other thumb, on the skill button
constexpr const char* kSkillButton = "Canvas/GameUIPanel/SkillButton/Button";
// A charged skill that found no good moment in this long is used anyway.
constexpr float kSkillPatience = 20.0f;
constexpr float kFleeFrom = 6.0f;
// A person needs a moment to notice a hitman coming into view before turning away.
constexpr float kReactionTime = 0.5f;
// A disguised hitman passes for a survivor until it is this close.
constexpr float kSeeThroughDisguise = 2.5f;
// The hunter heads for where a survivor left the cone for this long before patrolling again.
constexpr float kRememberSurvivor = 2.5f;
constexpr float kCureReach = 12.0f;
constexpr float kCureSafe = 9.0f;

float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void BotPilot::Reset() {
    // A held finger is lifted by the next Drive, inside a frame, so the joystick sees it.
    sinceProgress_ = 0;
    longestStuck_ = 0;
    unstickTimer_ = 0;
    goalTimer_ = 0;
    fleeing_ = false;
    sawHitmanFor_ = 0;
    lastSeenTimer_ = 0;
    patrolTarget_.reset();
    chasing_ = false;
    skillButton_.reset();
    skillReadyFor_ = 0;
}

bool BotPilot::SeesHitman(const HitmanComp& hitman, float distance) {
    // What the screen shows: an invisible hitman is not there, a disguised one looks like a
    // survivor until it is close.
    const bool invisible = hitman.skinId == 4 && hitman.inSkillEffect;
    const bool disguised = hitman.inClone && distance > kSeeThroughDisguise;
    return distance < kFleeFrom && hitman.hitmanState != HitmanState::PREPARE && !invisible &&
           !disguised;
}

void BotPilot::Drive(Engine::World& world) {
    dt_ = world.time().deltaTime > 0 ? world.time().deltaTime : 1.0f / 60;
    GamePlayComp* game = GamePlayComp::Instance();
    if (!game || game->gameState != GamePlayComp::STATE::HUNTER || game->isGameEnd) {
        if (pressed_)
            Finger(false, {});
        sinceProgress_ = 0;
        return;
    }
    Engine::GameObject* seat = nullptr;
    if (game->selfIsHitman)
        seat = game->hitmanComp ? &game->hitmanComp->gameObject() : nullptr;
    else if (!game->survivorComps.empty())
        seat = &game->survivorComps[0]->gameObject();
    if (!seat)
        return;
    const Vector3 pos = seat->transform().position();

    Vector3 direction(0, 0, 0);
    bool move = Think(world, *game, direction);

    // Stuck watch: pressing without getting anywhere for 1.5 s earns a short push elsewhere.
    if (move && Flat(pos, lastProgressPos_) < 0.5f) {
        sinceProgress_ += dt_;
        longestStuck_ = std::max(longestStuck_, sinceProgress_);
        if (sinceProgress_ > 1.5f && unstickTimer_ <= 0) {
            const float a = Engine::Random::value() * 6.2831853f;
            unstickDir_ = Vector3(std::sin(a), 0, std::cos(a));
            unstickTimer_ = 0.6f;
            goalTimer_ = 0;
        }
    } else {
        lastProgressPos_ = pos;
        sinceProgress_ = 0;
    }
    if (unstickTimer_ > 0) {
        unstickTimer_ -= dt_;
        direction = unstickDir_;
        move = true;
    }
    Finger(move, direction);
    UseSkill(*game);
}

void BotPilot::UseSkill(GamePlayComp& game) {
    // The button as the screen shows it: active, tappable and on its charged face.
    if (!skillButton_)
        skillButton_ = Engine::GameObject::Find(kSkillButton);
    Engine::GameObject* go = skillButton_.get();
    const auto* button = go ? go->GetComponent<Engine::UI::Button>() : nullptr;
    const Engine::Transform* full = go ? go->transform().Find("Full") : nullptr;
    const bool ready = go && go->activeInHierarchy() && button && button->IsInteractable() &&
                       full && full->gameObject().activeSelf();
    if (!ready) {
        skillReadyFor_ = 0;
        return;
    }
    skillReadyFor_ += dt_;
    if (skillReadyFor_ < kReactionTime || (!SkillSuits(game) && skillReadyFor_ < kSkillPatience))
        return;
    if (const Engine::UI::RectTransform* rect = Engine::UI::RectOf(*go)) {
        Engine::UI::UiBot::ClickAt(rect->ScreenCenterTopLeft(), kSkillFinger);
        skillReadyFor_ = 0;
    }
}

bool BotPilot::SkillSuits(const GamePlayComp& game) const {
    if (game.selfIsHitman) {
        const int skin = game.hitmanComp ? game.hitmanComp->skinId : 0;
        switch (skin) {
            case 2:  // blink onto a survivor still out of reach
                return chasing_ && chaseDistance_ > 3.0f;
            case 3:  // disguise while looking for someone to surprise
            case 6:  // the radar finds the survivors the cone does not show
                return !chasing_;
            default:  // invisibility and sprint close in on the one in sight
                return chasing_;
        }
    }
    const SurvivorComp* self = game.survivorComps.empty() ? nullptr : game.survivorComps[0];
    switch (self ? self->skinId : 0) {
        case 2:  // shrink and sprint: away, to the open gate or to a far box
            return fleeing_ || game.doorOpen == 1 || goalDistance_ > 8.0f;
        case 5:  // heal when hurt and out of danger
            return !fleeing_ && self->curHP < self->maxHP * 0.7f;
        case 6:  // the box radar helps while boxes are left
            return game.doorOpen == 0;
        default:
            return true;
    }
}

bool BotPilot::Think(Engine::World& world, GamePlayComp& game, Vector3& direction) {
    Vector3 goal;
    Vector3 from;
    if (game.selfIsHitman) {
        if (!game.hitmanComp || game.hitmanComp->hitmanState != HitmanState::MOVE)
            return false;
        from = game.hitmanComp->transform().position();
        if (!ThinkHitman(world, game, goal))
            return false;
    } else {
        SurvivorComp* self = game.survivorComps.empty() ? nullptr : game.survivorComps[0];
        if (!self || self->survivorState != SurvivorState::MOVE)
            return false;
        from = self->transform().position();
        if (!ThinkSurvivor(world, game, *self, goal))
            return false;
    }
    goalDistance_ = Flat(from, goal);
    return Steer(world, from, goal, direction);
}

bool BotPilot::ThinkSurvivor(Engine::World& world, GamePlayComp& game, SurvivorComp& self,
                             Vector3& goal) {
    const Vector3 pos = self.transform().position();
    const HitmanComp* hitman = game.hitmanComp;
    const float hitmanDist =
        hitman ? Flat(pos, hitman->transform().position()) : std::numeric_limits<float>::infinity();

    // A hitman in sight and close: keep away from it (the gates, once open, still win).
    if (hitman && SeesHitman(*hitman, hitmanDist))
        sawHitmanFor_ += dt_;
    else
        sawHitmanFor_ = 0;
    if (sawHitmanFor_ >= kReactionTime && game.doorOpen == 0) {
        goalTimer_ -= dt_;
        if (!fleeing_ || goalTimer_ <= 0) {
            goal_ = FleePoint(world, pos, hitman->transform().position());
            goalTimer_ = 0.8f;
            fleeing_ = true;
        }
        goal = goal_;
        return true;
    }
    fleeing_ = false;

    // Gates open: the nearest exit.
    if (game.doorOpen == 1 && game.gameScene) {
        exits_.clear();
        game.gameScene->GetComponentsInChildren(exits_);
        float best = std::numeric_limits<float>::infinity();
        for (ExitComp* e : exits_) {
            Engine::Transform* t = e->transform().Find("GameEnd");
            const Vector3 p = t ? t->position() : e->transform().position();
            const float d = Flat(pos, p);
            if (d < best) {
                best = d;
                goal = p;
            }
        }
        if (best < std::numeric_limits<float>::infinity())
            return true;
    }

    // A fallen team-mate nearby, with the hitman well away: touching it starts the cure.
    if (hitmanDist > kCureSafe) {
        for (std::size_t i = 1; i < game.survivorComps.size(); ++i) {
            SurvivorComp* s = game.survivorComps[i];
            if (s && s->survivorState == SurvivorState::DEAD && !s->whoCureMeSurvivorComp &&
                Flat(pos, s->transform().position()) < kCureReach) {
                goal = s->transform().position();
                return true;
            }
        }
    }

    // Otherwise the nearest box not yet opened.
    float best = std::numeric_limits<float>::infinity();
    for (BoxTriggerComp* box : game.boxTriggerComps) {
        if (!box || box->isOpen || !box->gameObject().activeInHierarchy())
            continue;
        const float d = Flat(pos, box->transform().position());
        if (d < best) {
            best = d;
            goal = box->transform().position();
        }
    }
    if (best < std::numeric_limits<float>::infinity())
        return true;

    // Nothing left to open: wait by a gate.
    if (!game.doorComps.empty() && game.doorComps[0]) {
        goal = game.doorComps[0]->transform().position();
        return Flat(pos, goal) > 2.0f;
    }
    return false;
}

bool BotPilot::ThinkHitman(Engine::World&, GamePlayComp& game, Vector3& goal) {
    const HitmanComp& self = *game.hitmanComp;
    const Vector3 pos = self.transform().position();
    // The nearest survivor on its feet that the cone shows: chase it down. The hunter sees
    // survivors only while the cone reveals them, as the player does.
    float best = std::numeric_limits<float>::infinity();
    bool chase = false;
    for (SurvivorComp* s : game.survivorComps) {
        if (!s || !s->modelIsShow)
            continue;
        const SurvivorState st = s->survivorState;
        if (st != SurvivorState::MOVE && st != SurvivorState::START_CURE &&
            st != SurvivorState::GUN_FIRE)
            continue;
        const float d = Flat(pos, s->transform().position());
        if (d < best) {
            best = d;
            goal = s->transform().position();
            chase = true;
        }
    }
    chasing_ = chase;
    chaseDistance_ = chase ? best : 0;
    if (chase) {
        patrolTarget_.reset();
        lastSeen_ = goal;
        lastSeenTimer_ = kRememberSurvivor;
        return true;
    }
    // Lost from the cone: on to where it was last seen.
    if (lastSeenTimer_ > 0) {
        lastSeenTimer_ -= dt_;
        if (Flat(pos, lastSeen_) > 1.0f) {
            goal = lastSeen_;
            return true;
        }
        lastSeenTimer_ = 0;
    }
    // Patrol: a box not yet opened or a gate, another one on arrival or after a while.
    goalTimer_ -= dt_;
    Engine::GameObject* target = patrolTarget_.get();
    if (!target || goalTimer_ <= 0 || Flat(pos, target->transform().position()) < 2.0f) {
        scratch_.clear();
        for (BoxTriggerComp* box : game.boxTriggerComps)
            if (box && !box->isOpen && box->gameObject().activeInHierarchy())
                scratch_.push_back(&box->gameObject());
        for (DoorComp* door : game.doorComps)
            if (door)
                scratch_.push_back(&door->gameObject());
        if (scratch_.empty())
            return false;
        target = scratch_[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(scratch_.size())))];
        patrolTarget_ = target;
        goalTimer_ = 10.0f;
    }
    goal = target->transform().position();
    return true;
}

bool BotPilot::Steer(Engine::World& world, const Vector3& from, const Vector3& goal,
                     Vector3& direction) {
    if (Flat(from, goal) < 0.3f)
        return false;
    Vector3 toward = goal;
    if (auto* nav = world.FindSystem<Engine::NavigationSystem>();
        nav && nav->CalculatePath(from, goal, path_) && path_.corners.size() >= 2) {
        for (const Vector3& c : path_.corners)
            if (Flat(from, c) > 0.35f) {
                toward = c;
                break;
            }
    }
    direction = Vec3::Normalized(Vec3::Flat(toward - from));
    return Vec3::SqrMagnitude(direction) > 0.5f;
}

Vector3 BotPilot::FleePoint(Engine::World& world, const Vector3& from, const Vector3& threat) {
    // Of eight reachable points 6 m around, the one farthest from the hitman for the walk.
    auto* nav = world.FindSystem<Engine::NavigationSystem>();
    Vector3 best = from + Vec3::Normalized(Vec3::Flat(from - threat)) * 6.0f;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int k = 0; k < 8; ++k) {
        const float a = 0.7853982f * static_cast<float>(k);
        Vector3 p = from + Vector3(std::sin(a), 0, std::cos(a)) * 6.0f;
        if (nav) {
            if (!nav->CalculatePath(from, p, path_) || path_.corners.empty())
                continue;
            p = path_.corners.back();
        }
        const float walk = nav ? path_.Length() : 6.0f;
        const float score = Flat(p, threat) - 0.3f * walk;
        if (score > bestScore) {
            bestScore = score;
            best = p;
        }
    }
    return best;
}

void BotPilot::Finger(bool down, const Vector3& direction) {
    JoyBtn* joy = JoyBtn::Instance();
    Engine::Input& input = Engine::Input::Instance();
    if (!joy || !joy->isActiveAndEnabled()) {
        pressed_ = false;
        return;
    }
    if (!down) {
        if (pressed_)
            input.PushPointer({kFinger, Engine::PointerPhase::Up, base_});
        pressed_ = false;
        return;
    }
    if (!pressed_) {
        Engine::UI::RectTransform* area = Engine::UI::RectOf(joy->gameObject());
        if (!area)
            return;
        base_ = area->ScreenCenterTopLeft();
        Engine::UI::RectTransform* bg = joy->background() ? joy->background() : area;
        Engine::Vector3 corners[4];
        bg->GetWorldCorners(corners);
        radiusPixels_ = std::max(4.0f, 0.5f * std::fabs(corners[2].x - corners[0].x));
        input.PushPointer({kFinger, Engine::PointerPhase::Down, base_});
        pressed_ = true;
    }
    // Screen right is world +x and screen up world +z; pointer y grows downwards.
    const Engine::Vector2 offset(direction.x, -direction.z);
    input.PushPointer(
        {kFinger, Engine::PointerPhase::Move, base_ + offset * (0.8f * radiusPixels_)});
}

}  // namespace Tovu::Autoplay
