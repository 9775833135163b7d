#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/sequence/Sequence.h"
#include "match/MatchSetup.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Tovu {

class SurvivorComp;
class HitmanComp;
class MoveComp;
class CameraTopDown;
class BoxTriggerComp;
class DoorComp;

// A character on the hitman radar: its character id and its transform, read live.
struct IdPos {
    int skinId = 0;
    Engine::Transform* pos = nullptr;
};

// What a match state change carries: the kills or keys of a result and the survivor it concerns.
struct GameStateArgs {
    int count = 0;
    SurvivorComp* survivor = nullptr;
};

// The match controller of a level scene: state machine, cast, doors, result sequences, and the
// shared services of the match (items, AI queries, radar maps, effect pools, skill forwarding).
// One instance, registered when it is created.
// What the player did in this match, for the result views: keys found and survivors cured as
// a survivor, survivors downed as the hitman, and the character played.
struct PlayerFigures {
    bool isSurvivor = true;
    int skinId = 1;
    int keys = 0;
    int kills = 0;
    int rescues = 0;
};

class GamePlayComp : public Engine::Component {
public:
    enum class STATE : int {
        NONE = 0,
        PREPARE = 1,
        HITMAN_CHANGE = 2,
        HUNTER = 3,
        DOOR_OPEN = 4,
        HITMAN_WIN = 5,
        SURVIVOR_WIN = 6,
        HITMAN_LOSE = 7,
        SURVIVOR_LOSE = 8,
    };

    static GamePlayComp* Instance() { return _instance; }

    // Scene data: templates and effects (resource paths in the scene file).
    const Engine::Template* cageTemplate = nullptr;
    std::vector<const Engine::Template*> survivorTemplates;
    std::vector<const Engine::Template*> hitmanTemplates;
    const Engine::Template* footTemplate = nullptr;
    std::vector<Engine::Color> footColors;
    std::vector<std::string> footTextures;  // texture resource paths
    const Engine::Template* sp_cure = nullptr;
    const Engine::Template* sp_die = nullptr;
    const Engine::Template* sp_dizziness = nullptr;
    const Engine::Template* sp_damage = nullptr;
    const Engine::Template* sp_gunShotStar = nullptr;
    const Engine::Template* sp_openDoor = nullptr;
    const Engine::Template* sp_speedUp = nullptr;
    const Engine::Template* sp_triggerBox = nullptr;
    const Engine::Template* sp_change = nullptr;
    const Engine::Template* sp_flash = nullptr;
    const Engine::Template* sp_xiaochou = nullptr;
    const Engine::Template* gameCameraTemplate = nullptr;

    // Match state.
    Engine::GameObject* gameCameraGo = nullptr;
    HitmanComp* hitmanComp = nullptr;
    int doorOpen = 0;
    std::vector<SurvivorComp*> survivorComps;
    bool selfIsHitman = false;
    std::vector<Engine::Transform*> bornPoints;
    std::vector<Engine::Transform*> randomItemPoints;
    MoveComp* moveComp = nullptr;
    std::vector<BoxTriggerComp*> boxTriggerComps;
    std::vector<DoorComp*> doorComps;
    CameraTopDown* cameraTopDown = nullptr;
    Engine::GameObject* gameScene = nullptr;
    Engine::GameObject* allBoxesGo = nullptr;
    bool isGameStart = false;
    bool isGameEnd = false;
    std::string sceneName;
    std::vector<Engine::GameObject*> footPool;
    std::vector<Engine::GameObject*> speedUpPool;
    STATE gameState = STATE::NONE;
    int startType = 0;
    const Engine::Template* hitmanCircle = nullptr;
    const Engine::Template* survivorCircle1 = nullptr;
    const Engine::Template* survivorCircle2 = nullptr;
    const Engine::Template* bananaTemplate = nullptr;
    const Engine::Template* shoesTemplate = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> itemList;
    float startRandomItemTimer = 15;
    bool hasFirstGen = false;
    float delayGenItemTimer = 5;
    bool inDelayGen = false;
    int itemPosRandIdx = 0;
    int rescue = 0;

    // What this match is played from (level, map, the player's side and characters, bots).
    MatchSetup setup;

    // Match flow.
    void GameSceneStart(std::string_view levelName, const MatchSetup& matchSetup);
    void ChangeGameState(STATE state, const GameStateArgs& data = GameStateArgs{});
    void ReadyEnd();
    void TimeEnd();
    void BoxOpenAllDoor();
    bool CheckAllSurvivorDead() const;
    PlayerFigures Figures() const;
    void ShowGuideArrow(bool show);
    void ChangeToHitman(int survivorIndex, int templateIndex);
    void InitSurvivors();

    // Items.
    void GenItem();
    // Takes a picked-up item off the list; false when it was not listed.
    bool RemoveItem(const Engine::GameObject& item);

    // Queries for the AI: `position` and `viewRadius` are the asking bot's. "Within" is strictly
    // closer than the view radius.
    bool SFindHitman(const Engine::Vector3& position, float viewRadius) const;
    bool SFindDoor(const Engine::Vector3& position, float viewRadius, DoorComp*& door) const;
    bool SFindBoxTrigger(const Engine::Vector3& position, float viewRadius,
                         BoxTriggerComp*& box) const;
    bool SFindDeadSurvivor(const Engine::Vector3& position, float viewRadius,
                           SurvivorComp*& survivor) const;
    bool HFindSurvivor(const Engine::Vector3& position, float viewRadius,
                       SurvivorComp*& survivor) const;
    bool HFindDoor(const Engine::Vector3& position, float viewRadius, DoorComp*& door) const;
    bool HFindBoxTrigger(const Engine::Vector3& position, float viewRadius,
                         BoxTriggerComp*& box) const;
    // A spawn point closer than `radius` to `curPos`, else the zero vector.
    Engine::Vector3 RandomBornPos(const Engine::Vector3& curPos, float radius) const;

    // Every effect the match spawns comes from a pool filled when the match loads, so the hunt
    // builds no objects. TakeEffect hands one out active under `parent` (local origin, scale
    // 1, its particles restarted); ReturnEffect takes it back and clears the reference.
    void FillEffectPools();
    Engine::GameObject* TakeEffect(const Engine::Template* effect, Engine::Transform& parent);
    void ReturnEffect(const Engine::Template* effect, Engine::Ref<Engine::GameObject>& go);

    // Pools of footprints and speed trails.
    void ShowFoot(const Engine::Transform& trans, int characterId);
    void RecoverFoot(Engine::GameObject& foot);
    void ShowSpeedUp(const Engine::Transform& trans);
    void RecoverSpeedUp(Engine::GameObject& speedUp);

    // Radar maps; `out` is cleared and refilled (the radars keep one list and reuse it).
    void BoxTriggerMap(std::vector<Engine::Transform*>& out) const;
    void SurvivorMap(std::vector<IdPos>& out) const;

    // Shows the tutorial's guide step for `moment` (see the tutorial script), if the level has
    // one.
    void GuideMoment(std::string_view moment) const;

    // Skill forwarding from the skill button.
    void OnTriggerSkill();
    SurvivorComp* RandomSurvivor() const;
    void HitmanShowJumpPoint();
    bool HitmanCanJump() const;
    void OnSkillReady();
    void OnEffectEnd();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Prepare();
    void CreateSurvivors();
    void HuntOpening();
    void EnterDoorOpen();
    Engine::Ref<Engine::GameObject> SpawnChangeEffect();
    Engine::Vector3 CameraTarget(const Engine::Transform& t) const;
    void GlideCamera(const Engine::Vector3& to, float seconds);
    void SetCameraAngle(float pitch);
    void FreezePlayer();
    void DropCage();
    void SurvivorLose(int characterId);

    Engine::Sequence HitmanChangeSequence();
    Engine::Sequence DoorSequence();
    Engine::Sequence HitmanWinSequence(int kills);
    Engine::Sequence SurvivorWinSequence(int keys, Engine::Ref<SurvivorComp> survivor);
    Engine::Sequence HitmanLoseSequence(Engine::Ref<SurvivorComp> survivor);

    struct EffectPool {
        const Engine::Template* effect = nullptr;
        std::vector<Engine::GameObject*> free;
    };
    EffectPool* PoolOf(const Engine::Template* effect);
    void RestartParticles(Engine::GameObject& go);

    std::vector<EffectPool> effectPools_;
    std::vector<Engine::ParticleSystem*> particleScratch_;
    static GamePlayComp* _instance;
};

}  // namespace Tovu
