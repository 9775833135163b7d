#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/sequence/Sequence.h"
#include "match/EffectPools.h"
#include "match/ItemSpawner.h"
#include "match/MatchQueries.h"
#include "match/MatchResults.h"
#include "match/MatchSetup.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tovu {

class Skill;
class SurvivorComp;
class HitmanComp;
class MoveComp;
class CameraTopDown;
class BoxTriggerComp;
class DoorComp;

// What a match state change carries: the kills or keys of a result and the survivor it concerns.
struct GameStateArgs {
    int count = 0;
    SurvivorComp* survivor = nullptr;
};

// What the player did in this match, for the result views: keys found and survivors cured as
// a survivor, survivors downed as the hitman, and the character played.
struct PlayerFigures {
    bool isSurvivor = true;
    int skinId = 1;
    int keys = 0;
    int kills = 0;
    int rescues = 0;
};

// The match controller of a level scene: its state machine, the cast (survivors, the one who
// turns into the hitman), the gates and the endings (MatchResults), and the match's services:
// items (ItemSpawner), effect pools (EffectPools), what bots and radars ask (MatchQueries) and
// the skill button's forwarding. One instance, registered when it is created.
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
    const Engine::Template* sp_cure = nullptr;
    const Engine::Template* sp_die = nullptr;
    const Engine::Template* sp_dizziness = nullptr;
    const Engine::Template* sp_damage = nullptr;
    const Engine::Template* sp_gunShotStar = nullptr;
    const Engine::Template* sp_openDoor = nullptr;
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
    MoveComp* moveComp = nullptr;
    std::vector<BoxTriggerComp*> boxTriggerComps;
    std::vector<DoorComp*> doorComps;
    CameraTopDown* cameraTopDown = nullptr;
    Engine::GameObject* gameScene = nullptr;
    Engine::GameObject* allBoxesGo = nullptr;
    bool isGameStart = false;
    bool isGameEnd = false;
    std::string sceneName;
    STATE gameState = STATE::NONE;
    int startType = 0;
    const Engine::Template* hitmanCircle = nullptr;
    const Engine::Template* survivorCircle1 = nullptr;
    const Engine::Template* survivorCircle2 = nullptr;
    int rescue = 0;

    // What this match is played from (level, map, the player's side and characters, bots).
    MatchSetup setup;

    // The match's services, each over this controller's cast and scene data.
    ItemSpawner items;
    EffectPools pools;
    MatchQueries queries{*this};
    // Makes the match's effects ahead, so the hunt builds no objects (when the level loads).
    void FillEffectPools();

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

    // Camera direction of the cut-scenes: the rig glides to `to` (at once for no time).
    Engine::Vector3 CameraTarget(const Engine::Transform& t) const;
    void GlideCamera(const Engine::Vector3& to, float seconds);
    void SetCameraAngle(float pitch);

    // Shows the tutorial's guide step for `moment` (see the tutorial script), if the level has
    // one.
    void GuideMoment(std::string_view moment) const;

    // The skill button's way in: the skill of the character the player plays (null before the
    // characters are set up) and the forwarding calls.
    Skill* PlayerSkill() const;
    void OnTriggerSkill();
    void HitmanShowJumpPoint();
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

    Engine::Sequence HitmanChangeSequence();
    Engine::Sequence DoorSequence();

    MatchResults results{*this};
    static GamePlayComp* _instance;
};

}  // namespace Tovu
