#pragma once
#include <functional>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tovu {

class GamePlayComp;
class SurvivorComp;
class HitmanComp;

// The behaviour machine of a bot survivor (SurvivorAIComp of the AI module). The character adds
// one in IsAI(true) and drives it only through these calls.
class ISurvivorAI {
public:
    virtual ~ISurvivorAI() = default;
    virtual void Init(GamePlayComp& gamePlayComp, SurvivorComp& survivorComp) = 0;
    virtual void AttachAI() = 0;
    // Back to calm behaviour after a fall, a shot, a cure.
    virtual void ChangeToB1State() = 0;
    // Its senses, read for the debug disc and the match queries.
    virtual float viewRadius() const = 0;
};

// The behaviour machine of a bot hitman (HitmanAIComp of the AI module).
class IHitmanAI {
public:
    virtual ~IHitmanAI() = default;
    virtual void Init(GamePlayComp& gamePlayComp, HitmanComp& hitmanComp) = 0;
    virtual void AttachAI() = 0;
    // Back to calm behaviour after the intro, an attack, a fall, a stun or a blink.
    virtual void ChangeToB1State() = 0;
    virtual float viewRadius() const = 0;
};

// The world-space hit-point bar over a survivor (HpBar of the UI item pools).
class IHpBar {
public:
    virtual ~IHpBar() = default;
    // A negative amount heals.
    virtual void LoseHp(float hurt) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// Modules that build on the characters install their parts here at start-up: the AI module adds
// its bot components, the UI item pools hand out hit-point bars. Without them a bot has no brain
// (the character still runs its own rules) and a survivor has no bar.
namespace CharacterHooks {
// Adds the AI component to the character's object and returns it.
using SurvivorAIFactory = std::function<ISurvivorAI*(Engine::GameObject& character)>;
using HitmanAIFactory = std::function<IHitmanAI*(Engine::GameObject& character)>;
// A bar that follows `holder`, filled to `hp`.
using HpBarFactory = std::function<IHpBar*(Engine::Transform& holder, float hp)>;

void SetSurvivorAIFactory(SurvivorAIFactory factory);
void SetHitmanAIFactory(HitmanAIFactory factory);
void SetHpBarFactory(HpBarFactory factory);
ISurvivorAI* AddSurvivorAI(Engine::GameObject& character);
IHitmanAI* AddHitmanAI(Engine::GameObject& character);
IHpBar* GetPlayerHpBar(Engine::Transform& holder, float hp);

// Debug builds show the bots' view-radius discs ("Cylinder").
void SetDebugViews(bool on);
bool DebugViews();
}  // namespace CharacterHooks

}  // namespace Tovu
