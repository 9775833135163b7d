#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/sequence/Sequence.h"
#include "match/CharacterComp.h"

namespace Engine {
class NavMeshAgent;
class Animator;
class Rigidbody;
class CapsuleCollider;
class Collider;
class GameObject;
class Tween;
}  // namespace Engine

namespace Tovu {

class GamePlayComp;
class MoveComp;
class ISurvivorAI;
class IHpBar;
class Skill;
class SurvivorSkill;
struct SurvivorAIInfo;

enum class SurvivorState : int {
    MOVE = 1,        // free to act
    BEATTACK = 2,    // being hit
    DEAD = 3,        // down; can be cured
    GAME_END = 4,    // escaped through an exit
    IN_CURE = 5,     // down and being cured
    START_CURE = 6,  // curing a fellow survivor
    GUN_FIRE = 7,    // firing the gun skill
};

// One survivor, driven by the player through MoveComp or by its bot through the operations
// below: stats and hit points, being hit, going down and being cured, boxes and keys, climbing,
// items, escape, the model fades while the player hunts, and the skills of characters 2 to 6.
class SurvivorComp : public CharacterComp {
public:
    SurvivorComp();
    ~SurvivorComp() override;

    int cureLevel = 1;
    float cureTime = 1;  // seconds this survivor takes to cure a fellow from 0 to full
    float curHP = 0;
    float maxHP = 0;
    Engine::Ref<Engine::GameObject> sp_cure;
    Engine::Ref<Engine::GameObject> self_sp_cure;
    std::unique_ptr<SurvivorAIInfo> survivorAIInfo;
    SurvivorState survivorState = SurvivorState::MOVE;
    IHpBar* hpBar = nullptr;
    int idx = 1;
    int ownKey = 0;
    Engine::Ref<SurvivorComp> beCureSurvivorComp;
    Engine::Ref<SurvivorComp> whoCureMeSurvivorComp;
    bool modelIsShow = true;
    float addHPSpeed = 0;
    bool hasTriggerSkill4 = false;
    Engine::CapsuleCollider* capsuleCollider = nullptr;
    bool skill3CanFire = false;
    int jumpCount = 0;

    // The bot driving this survivor (null for the player's, or before the AI module is there).
    ISurvivorAI* survivorAIComp = nullptr;

    // Stats from the roster entry: skin id and one level for both tracks (decimal text).
    void InitProperty(const SurvivorAIInfo& info);
    void InitProperty(int skinId, int speedLevel, int cureLevel);
    void IsAI(bool ai);
    bool IsMoveEnd() const;
    void PlayAnim(std::string_view name);
    void StartCure(SurvivorComp& other);
    void StartBeCure(SurvivorComp& curer);
    void LeaveCure();
    void BeLeaveCure(SurvivorComp& curer);
    void AttackByHitman(float damage);
    void ShowModel(bool show);
    // Fires or ends this survivor's skill (see skill()).
    void TriggerSkill();
    void ClearSkill();
    Skill& skill() const override;
    // Fires the armed gun when the hitman is in its line of fire.
    void TryFireGun();
    // The scale the survivor started with.
    const Engine::Vector3& baseScale() const { return baseScale_; }

    // Controlled by the player (not a bot).
    bool IsPlayer() const;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDestroy() override;

private:
    void ReturnAIToB1();
    void SendStatus(int status) const;
    void CompleteCure();
    void UpdateContacts(GamePlayComp& gp);
    static float ScaleXZ(const Engine::Transform& t);
    bool Touches(const SurvivorComp& other, const Engine::Vector3& me, float myRadius) const;
    void OnContactBegin(SurvivorComp& other);
    void OnContactEnd(SurvivorComp& other);
    void Climb(Engine::Transform& threshold);
    void ReachExit(Engine::GameObject& exitTrigger);

    Engine::Sequence BeAttackSequence(float damage);
    Engine::Sequence BananaSequence();
    Engine::Sequence GunSequence();
    void StepFade(float dt);

    struct Fade {
        bool active = false;
        bool show = true;
        float from = 1, to = 1, elapsed = 0, duration = 0;
    };
    Fade fade_;
    float alpha_ = 1;  // opacity of the model's materials
    Engine::Ref<Engine::GameObject> damageEffect_;
    Engine::Ref<Engine::GameObject> dieEffect_;
    Engine::Vector3 baseScale_{1, 1, 1};
    std::vector<Engine::Ref<SurvivorComp>> touching_;  // fellow survivors in contact
    std::unique_ptr<SurvivorSkill> skill_;
};

}  // namespace Tovu
