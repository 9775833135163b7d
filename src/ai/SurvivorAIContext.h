#pragma once
#include <string_view>
#include <vector>

#include "ai/BotAIComp.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Tovu {

class SurvivorAIComp;

// Values of the match and character states the survivor AI compares with.
namespace AIStates {
inline constexpr int kGameHunter = 3;  // GamePlayComp::STATE::HUNTER
inline constexpr int kSurvivorMove = 1;
inline constexpr int kSurvivorBeAttack = 2;
inline constexpr int kSurvivorDead = 3;
inline constexpr int kSurvivorGameEnd = 4;
inline constexpr int kSurvivorInCure = 5;
inline constexpr int kSurvivorStartCure = 6;
inline constexpr int kHitmanMove = 1;
}  // namespace AIStates

// Everything the survivor AI reads from and asks of its match and its own character: the
// match controller's state and queries, the box it opens, the survivor operations it steers
// with. The match binds it to GamePlayComp and SurvivorComp. Boxes, gates and survivors are
// named by their objects.
class SurvivorAIContext : public BotContext {
public:
    // The match.
    virtual float H3Rate() const = 0;
    virtual bool HasHitman() const = 0;
    virtual Engine::Vector3 HitmanPosition() const = 0;
    virtual float HitmanScanRadius() const = 0;
    virtual bool HitmanInClone() const = 0;
    virtual bool SFindHitman(const SurvivorAIComp& ai) = 0;
    virtual Engine::GameObject* SFindDoor(const SurvivorAIComp& ai) = 0;
    virtual Engine::GameObject* SFindBoxTrigger(const SurvivorAIComp& ai) = 0;
    virtual Engine::GameObject* SFindDeadSurvivor(const SurvivorAIComp& ai) = 0;
    virtual void PlayOpenAnim(Engine::GameObject& box) = 0;

    // The bot's own survivor.
    virtual int SurvivorState() const = 0;
    virtual void SetSurvivorState(int state) = 0;
    virtual void LeaveCure() = 0;
    virtual void AddOwnKey() = 0;

    // A fallen team-mate.
    virtual bool HasCurer(Engine::GameObject& fallen) const = 0;
    // Own StartCure with the fallen one.
    virtual void StartCure(Engine::GameObject& fallen) = 0;
    // The fallen one's StartBeCure with this bot's survivor.
    virtual void StartBeCure(Engine::GameObject& fallen) = 0;
};

}  // namespace Tovu
