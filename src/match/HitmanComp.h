#pragma once
#include <bitset>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/sequence/Sequence.h"
#include "engine/nav/NavMeshAgent.h"
#include "match/CharacterComp.h"
#include "match/CharacterLooks.h"

namespace Engine {
class NavMeshAgent;
class Animator;
class Rigidbody;
class Collider;
class GameObject;
}  // namespace Engine

namespace Tovu {

class GamePlayComp;
class MoveComp;
class SurvivorComp;
class HitmanCircleComp;
class IHitmanAI;
class Skill;
class HitmanSkill;

enum class HitmanState : int {
    PREPARE = 0,      // just transformed, waiting
    MOVE = 1,         // hunting
    ATTACK = 2,       // attack in progress
    BE_GUN_FIRE = 3,  // stunned by the gun
    WIN = 4,          // won
};

// The match's one hitman, driven by the player through MoveComp or by its bot: the view cone of
// 2·angle + 1 rays drawn as a mesh on the ground, attacks, kills and the all-down win, the gun
// stun, items, and the skills of characters 2 to 6.
class HitmanComp : public CharacterComp {
public:
    // Cone colours on the material's "_Emission" (8-bit RGBA).
    static constexpr Engine::Color kNormalColor{64 / 255.0f, 255 / 255.0f, 73 / 255.0f,
                                                128 / 255.0f};
    static constexpr Engine::Color kFindColor{238 / 255.0f, 37 / 255.0f, 45 / 255.0f, 128 / 255.0f};

    HitmanComp();
    ~HitmanComp() override;

    int radiusLevel = 1;
    float killDis = 1.5f;
    float viewRadius = 0;
    int angle = 60;
    float attackValue = 0;
    float preAttackTime = 0;
    float attackDistance = 0;
    float attackInterval = 0;
    Engine::GameObject* scanGo = nullptr;
    std::vector<std::uint32_t> scanIndexs;
    Looks::DynamicMesh scanMesh;  // drawn by the renderer on "Scan"
    float scanRadius = 8;
    std::vector<Engine::Vector3> scanVector3s;
    std::vector<Engine::Vector2> scanUVs;
    HitmanState hitmanState = HitmanState::PREPARE;
    int killNum = 0;
    float rigidybodyTimer = 0;
    Engine::Animator* cloneAnimControl = nullptr;
    bool inClone = false;
    Engine::GameObject* sp_target = nullptr;
    bool inShowJump = false;
    HitmanCircleComp* hitmanCircleComp = nullptr;

    // The bot driving this hitman (null for the player's, or before the AI module is there).
    IHitmanAI* hitmanAIComp = nullptr;

    void Init(GamePlayComp& gamePlayComp);
    void InitProperty(int skinId, int speedLevel, int radiusLevel);
    void IsAI(bool ai);
    void ShowCircleS(bool show);
    bool IsMoveEnd() const;
    void PlayAnim(std::string_view name);
    void CheckAndDealSurvivorDead();
    void HitmanEnd();
    // Fires or ends this hitman's skill (see skill()).
    void TriggerSkill();
    void ClearSkill();
    Skill& skill() const override;
    // Blinks to `target`: gone from here, back there half a second later.
    void BlinkTo(Engine::Vector3 target);
    void OnSkillReady();
    void OnEffectEnd();
    void BeGunFire();
    void ShowJumpPoint();
    bool CanJump();
    void ChangeToNormal();
    void ChangeToFindSurvivor();

    // Restarts the bot's calm behaviour, when there is a bot.
    void ReturnAIToB1();
    // Shows or hides the cone object.
    void ShowScan(bool show);
    // A ray of the last cone touched a survivor.
    bool SawSurvivorLastFrame() const { return sawSurvivor_; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroy() override;

    // The root of the level, where effects left behind are placed.
    Engine::Transform* LevelRoot() const;
    // Shows or hides the model.
    void SetModelVisible(bool visible);
    // The survivor look hitman 3 wears while disguised.
    Engine::Ref<Engine::GameObject> clone;

private:
    void BuildScanMesh();
    // One frame of the cone: rays, mesh, reveal and attack. Allocation-free.
    void RunScan();
    void Attack(SurvivorComp& survivor);

    Engine::Sequence AttackSequence();
    Engine::Sequence GunStunSequence();
    Engine::Sequence BananaSequence();
    Engine::Sequence BlinkSequence(Engine::Vector3 target);

    // The cone's rays can only meet a survivor through its body collider; the cone looks the
    // survivor up by that collider.
    struct ScanTarget {
        const Engine::Collider* body = nullptr;
        SurvivorComp* survivor = nullptr;
    };
    static constexpr int kMaxRays = 2 * 360 + 1;
    // The mesh is rebuilt only while it is on screen.
    bool ConeIsDrawn() const;
    // Marks in scanRays_ the rays that can reach a survivor's body; false when none can.
    bool FindScanTargets(const Engine::Vector3& origin, float firstRayDeg, int rays);
    SurvivorComp* SurvivorHit(const Engine::Collider& c) const;

    bool sawSurvivor_ = false;
    std::vector<SurvivorComp*> touched_;   // reserved once; cleared every cone frame
    std::vector<ScanTarget> scanTargets_;  // reserved once; refilled every cone frame
    std::bitset<kMaxRays> scanRays_;
    Engine::Ref<Engine::GameObject> dizzyEffect_;
    Engine::NavMeshPath jumpPath_;  // reused by CanJump
    std::unique_ptr<HitmanSkill> skill_;
};

}  // namespace Tovu
