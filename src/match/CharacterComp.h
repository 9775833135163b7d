#pragma once
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Template;
class Transform;
}  // namespace Engine

namespace Tovu {

class GamePlayComp;
class MoveComp;
class Skill;

// What a survivor and the hitman have in common: the parts of the character object, the skin and
// its speed, who steers it (the player through MoveComp or a bot through the agent), the skill
// timers a bot fires by, and the speed shoes.
class CharacterComp : public Engine::Component {
public:
    bool isAI = false;
    Engine::NavMeshAgent* navMeshAgent = nullptr;
    Engine::Rigidbody* rigidBody = nullptr;
    Engine::Animator* animator = nullptr;
    GamePlayComp* gamePlayComp = nullptr;
    MoveComp* moveComp = nullptr;
    int skinId = 1;
    int speedLevel = 1;
    float moveBaseSpeed = 0;
    float addMoveSpeed = 0;
    std::string stateName;
    Engine::Vector3 lastPos{0, 0, 0};
    Engine::GameObject* cylinder = nullptr;  // the bot's view-radius disc (debug builds)
    bool needFillTimer = false;
    float skillFillTimer = std::numeric_limits<float>::max();
    bool inSkillEffect = false;
    float skillEffectTimer = std::numeric_limits<float>::max();
    bool inShoesAddSpeed = false;
    float shoesAddSpeedTimer = 6;

    // The character's skill, made from its skin id.
    virtual Skill& skill() const = 0;
    // The controller this character reports to (its own, else the match's).
    GamePlayComp* Controller() const;
    // Agent speed (moveBaseSpeed + addMoveSpeed) × AIMoveSpeed, copied to the player's input.
    void UpdateSpeed();
    // Stops or resumes the agent (nothing while it is disabled).
    void StopMove(bool stop);
    // The "Model" child (null without one).
    Engine::GameObject* model() const { return model_; }

    // One of the controller's effects (`&GamePlayComp::sp_cure`, ...) from the match's pools,
    // under `parent` at its origin; null without a controller.
    using EffectField = const Engine::Template* GamePlayComp::*;
    Engine::GameObject* TakeEffect(EffectField effect, Engine::Transform& parent) const;
    // Hands `ref` back to the pool of `effect` (destroys it without a controller) and clears it.
    void ReturnEffect(EffectField effect, Engine::Ref<Engine::GameObject>& ref) const;

    void Awake() override;

protected:
    // Freezes or frees the player's joystick input; bots have none.
    void SetInputFrozen(bool frozen);
    // Clears what the physics pushed into the body.
    void ZeroDrift();
    // Picked-up shoes: faster for shoesAddSpeedTime seconds (picking more only restarts the time).
    void PickShoes();
    void StepShoes(float dt);

    Engine::GameObject* model_ = nullptr;
};

}  // namespace Tovu
