/*
 * Directs a match from the loaded level to its result. GameSceneStart stores the setup and enters
 * PREPARE, which finds the level's parts and creates the survivors; ReadyEnd then starts the
 * sequence that picks the hitman and opens the hunt. ChangeGameState is the hub that runs the work
 * of each state, and the longer steps are sequences that wait between actions. The character
 * lists, the camera and the player's input are shared by all of them, so much of the order here
 * keeps those pointers and indices valid while a survivor is swapped for the hitman.
 */
#include "match/GamePlayComp.h"

#include <algorithm>
#include <charconv>

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "match/BoxTriggerComp.h"
#include "match/CameraTopDown.h"
#include "match/DoorComp.h"
#include "match/ExitComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanComp.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/Skill.h"
#include "match/SurvivorComp.h"
#include "match/TemplateFields.h"
#include "match/TutorialMoments.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"
#include "services/SoundManager.h"

namespace Tovu {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

GamePlayComp* GamePlayComp::_instance = nullptr;

namespace {

int ParseInt(std::string_view text, int fallback) {
    int v = fallback;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Trailing text is accepted, so "3x" gives 3; text that does not start with a number, or is
    // empty, gives the fallback.
    return r.ec == std::errc() ? v : fallback;
}

// Depth-first search by object name below `t` (inactive objects too).
Transform* FindDeep(Transform& t, std::string_view name) {
    // Each child is tested before its own subtree and the first match wins. `t` itself is not
    // tested.
    for (Transform* c : t.children()) {
        if (c->gameObject().name() == name)
            return c;
        if (Transform* d = FindDeep(*c, name))
            return d;
    }
    return nullptr;
}

// Rings and effects hang under a character's model when it has one.
Transform& ModelOf(GameObject& character) {
    if (Transform* m = character.transform().Find("Model"))
        return *m;
    return character.transform();
}

void ReportEvent(std::string_view name, int level, std::string_view reason) {
    AnayticsManager::Instacce().Event(
        name, AnalyticsValues{{"level", std::to_string(level)}, {"reason", std::string(reason)}});
}

void ReportLevelEnd(int level, bool fail) {
    AnayticsManager::Instacce().LevelEnd(level, fail);
}

}  // namespace

void GamePlayComp::Load(Engine::FieldReader& f) {
    cageTemplate = LoadTemplateField(f, "cageTemplate");
    survivorTemplates = LoadTemplateList(f, "survivorTemplates");
    hitmanTemplates = LoadTemplateList(f, "hitmanTemplates");
    sp_cure = LoadTemplateField(f, "sp_cure");
    sp_die = LoadTemplateField(f, "sp_die");
    sp_dizziness = LoadTemplateField(f, "sp_dizziness");
    sp_damage = LoadTemplateField(f, "sp_damage");
    sp_gunShotStar = LoadTemplateField(f, "sp_gunShotStar");
    sp_openDoor = LoadTemplateField(f, "sp_openDoor");
    sp_triggerBox = LoadTemplateField(f, "sp_triggerBox");
    sp_change = LoadTemplateField(f, "sp_change");
    sp_flash = LoadTemplateField(f, "sp_flash");
    sp_xiaochou = LoadTemplateField(f, "sp_xiaochou");
    gameCameraTemplate = LoadTemplateField(f, "gameCameraTemplate");
    hitmanCircle = LoadTemplateField(f, "hitmanCircle");
    survivorCircle1 = LoadTemplateField(f, "survivorCircle1");
    survivorCircle2 = LoadTemplateField(f, "survivorCircle2");
    pools.Load(f);
    items.Load(f);
}

void GamePlayComp::Awake() {
    _instance = this;
    pools.Init(transform());
}

void GamePlayComp::FillEffectPools() {
    // Templates not listed here get their pool at the first TakeEffect.
    pools.Fill({sp_damage, sp_die, sp_dizziness, sp_triggerBox, sp_cure});
}

void GamePlayComp::OnDestroy() {
    // A newer controller may already have registered itself, and the end of an older one must not
    // clear it.
    if (_instance == this)
        _instance = nullptr;
}

void GamePlayComp::GuideMoment(std::string_view moment) const {
    // A step of 0 means the tutorial has nothing for this moment, so no message goes out.
    if (const int step = setup.tutorial.GuideStep(moment))
        MsgDispatcher::Send(MsgType::GuideStep, Payload{step});
}

// ---------------------------------------------------------------------------------------------
// Match flow

void GamePlayComp::GameSceneStart(std::string_view levelName, const MatchSetup& matchSetup) {
    const Parameters& p = Parameters::Get();
    // ChangeGameState ignores a change to the current state, so the state is reset first; a match
    // started while still in PREPARE would otherwise not be prepared again.
    gameState = STATE::NONE;
    setup = matchSetup;
    startType = setup.params.startType;
    sceneName = std::string(levelName);
    isGameEnd = false;
    items.Reset(p, setup.bananaWeight, setup.shoesWeight);
    ChangeGameState(STATE::PREPARE);
}

void GamePlayComp::ChangeGameState(STATE state, const GameStateArgs& data) {
    if (state == gameState)
        return;
    // Read before the results run, so the report carries the number of wins as it stood when the
    // change began.
    const int gameWin = setup.wins();
    switch (state) {
        case STATE::NONE:
            break;
        case STATE::PREPARE:
            Prepare();
            break;
        case STATE::HITMAN_CHANGE:
            StartSequence(HitmanChangeSequence());
            break;
        case STATE::HUNTER:
            isGameStart = true;
            break;
        case STATE::DOOR_OPEN:
            EnterDoorOpen();
            break;
        case STATE::HITMAN_WIN:
            StartSequence(results.HitmanWin(data.count));
            ReportLevelEnd(gameWin, false);
            break;
        case STATE::SURVIVOR_WIN:
            StartSequence(
                results.SurvivorWin(data.count, Engine::Ref<SurvivorComp>(data.survivor)));
            ReportLevelEnd(gameWin, false);
            break;
        case STATE::HITMAN_LOSE:
            StartSequence(results.HitmanLose(Engine::Ref<SurvivorComp>(data.survivor)));
            ReportLevelEnd(gameWin, true);
            break;
        case STATE::SURVIVOR_LOSE:
            results.SurvivorLose(data.count);
            ReportLevelEnd(gameWin, true);
            break;
    }
    // Assigned after the switch, so the work above still sees the old state. A nested state change
    // made directly in a case would be overwritten here.
    gameState = state;
}

void GamePlayComp::ReadyEnd() {
    ChangeGameState(STATE::HITMAN_CHANGE);
}

void GamePlayComp::BoxOpenAllDoor() {
    // A bot may find the fourth key after the match was decided; the result stands.
    if (isGameEnd)
        return;
    ChangeGameState(STATE::DOOR_OPEN);
}

void GamePlayComp::TimeEnd() {
    if (isGameEnd)
        return;
    // Set before the state changes: from here on skills, item ticks and a late opening of the
    // doors are refused.
    isGameEnd = true;
    if (hitmanComp)
        hitmanComp->HitmanEnd();
    const int gameWin = setup.wins();
    if (selfIsHitman) {
        // `count` has no fixed meaning: it carries the kills for a hitman's win and the skin id
        // for a survivor's loss below.
        ChangeGameState(STATE::HITMAN_WIN, {hitmanComp ? hitmanComp->killNum : 0, nullptr});
        ReportEvent(Analytics::kHitmanWin, gameWin, "timeup");
    } else {
        int skin = survivorComps.empty() ? setup.params.survivorId : survivorComps[0]->skinId;
        ChangeGameState(STATE::SURVIVOR_LOSE, {skin, nullptr});
        ReportEvent(Analytics::kSurvivorFail, gameWin, "timeup");
    }
}

bool GamePlayComp::CheckAllSurvivorDead() const {
    // A survivor being cured counts as out, like a dead one. With no survivors left the loop finds
    // nobody and the answer is true.
    for (const SurvivorComp* s : survivorComps)
        if (s->survivorState != SurvivorState::DEAD && s->survivorState != SurvivorState::IN_CURE)
            return false;
    return true;
}

PlayerFigures GamePlayComp::Figures() const {
    PlayerFigures f;
    f.isSurvivor = !selfIsHitman;
    f.rescues = rescue;
    if (selfIsHitman) {
        f.skinId = hitmanComp ? hitmanComp->skinId : setup.params.hitmanId;
        f.kills = hitmanComp ? hitmanComp->killNum : 0;
    } else {
        // Index 0 is the player's survivor only while IsPlayer confirms it; otherwise the skin
        // comes from the setup and the keys read 0.
        const SurvivorComp* own =
            !survivorComps.empty() && survivorComps[0]->IsPlayer() ? survivorComps[0] : nullptr;
        f.skinId = own ? own->skinId : setup.params.survivorId;
        f.keys = own ? own->ownKey : 0;
    }
    return f;
}

void GamePlayComp::ShowGuideArrow(bool show) {
    GameObject* player = nullptr;
    if (selfIsHitman && hitmanComp)
        player = &hitmanComp->gameObject();
    else if (!selfIsHitman && !survivorComps.empty())
        player = &survivorComps[0]->gameObject();
    if (!player)
        return;
    // The arrow may sit at any depth of the character, and a character without one is left as it
    // is.
    if (Transform* arrow = FindDeep(player->transform(), "GuideArrow"))
        arrow->gameObject().SetActive(show);
}

// Builds the match from the level's objects. The order matters: the camera rig and the spawn
// points must be there before CreateSurvivors, which uses both, and the camera can be placed only
// once the player's survivor exists.
void GamePlayComp::Prepare() {
    doorOpen = 0;
    rescue = 0;

    // The level's root holds everything the match looks up by name.
    gameScene = GameObject::Find("GameScene");
    if (!gameScene) {
        Engine::Log::Error("GamePlayComp: level \"{}\" has no object \"GameScene\"", sceneName);
        return;
    }
    Transform& root = gameScene->transform();
    FillEffectPools();

    doorComps.clear();
    boxTriggerComps.clear();
    gameScene->GetComponentsInChildren(doorComps, true);
    gameScene->GetComponentsInChildren(boxTriggerComps, true);

    // Four keys on consecutive boxes from a random start (fewer boxes: some get one twice).
    if (!boxTriggerComps.empty()) {
        const int n = static_cast<int>(boxTriggerComps.size());
        const int start = Engine::Random::Range(0, n);
        // With 6 boxes and start 4 the keys go to boxes 4, 5, 0 and 1; with 3 boxes and start 1 to
        // 1, 2, 0 and 1 again.
        for (int i = 0; i < 4; ++i)
            boxTriggerComps[static_cast<std::size_t>((start + i) % n)]->SetHasKey(true);
    }
    for (BoxTriggerComp* box : boxTriggerComps)
        box->Init(*this);

    gameCameraGo = gameCameraTemplate ? Engine::Instantiate(*gameCameraTemplate, &root) : nullptr;
    cameraTopDown =
        gameCameraGo ? gameCameraGo->GetComponentInChildren<CameraTopDown>(true) : nullptr;
    if (!cameraTopDown)
        Engine::Log::Error("GamePlayComp: the camera rig has no CameraTopDown");

    bornPoints.clear();
    if (Transform* born = root.Find("Scene/BornPoints")) {
        // The points are kept as transforms, which still give their positions after the group is
        // switched off.
        for (Transform* c : born->children())
            bornPoints.push_back(c);
        born->gameObject().SetActive(false);
    }
    items.TakePoints(root.Find("Scene/ItemPoints"));

    CreateSurvivors();

    if (Transform* boxes = root.Find("Scene/AllBoxes")) {
        allBoxesGo = &boxes->gameObject();
        // Hidden until HuntOpening switches the boxes on.
        allBoxesGo->SetActive(false);
    }

    // Puts the camera on the player at once, so the glides of the intro start from there.
    if (cameraTopDown && !survivorComps.empty())
        cameraTopDown->transform().SetPosition(
            cameraTopDown->CameraTransfromTo(survivorComps[0]->transform()));
    if (moveComp)
        moveComp->isStopMove = true;

    std::vector<ExitComp*> exits;
    gameScene->GetComponentsInChildren(exits, true);
    // Hidden until EnterDoorOpen switches the exits on.
    for (ExitComp* e : exits)
        e->gameObject().SetActive(false);
}

// Creates the player's survivor first and then one per bot entry. Later code relies on this order,
// taking index 0 as the player.
void GamePlayComp::CreateSurvivors() {
    survivorComps.clear();
    const int count = 1 + static_cast<int>(setup.botSurvivors.size());
    if (bornPoints.empty()) {
        Engine::Log::Error("GamePlayComp: level \"{}\" has no spawn points", sceneName);
        return;
    }
    if (survivorTemplates.empty()) {
        Engine::Log::Error("GamePlayComp: no survivor templates are set");
        return;
    }
    const int points = static_cast<int>(bornPoints.size());
    const int start = Engine::Random::Range(0, points);
    for (int i = 0; i < count; ++i) {
        const SurvivorAIInfo* info = nullptr;
        int id = setup.params.survivorId;
        if (i > 0) {
            info = &setup.botSurvivors[static_cast<std::size_t>(i - 1)];
            // Bot skins come as text, and one that does not parse becomes character 1.
            id = ParseInt(info->skinId, 1);
        }
        // Wraps round the spawn points: with 5 points and start 3, four characters take 3, 4, 0
        // and 1. If there are more characters than points, some share a point. The tutorial can
        // ask for a fixed order from point 0.
        const int slot = (setup.tutorial.spawnsInOrder ? i : start + i) % points;
        // Character ids count from 1 and templates from 0; an id outside the list is logged and
        // uses the first template.
        int tmplIndex = id - 1;
        if (tmplIndex < 0 || tmplIndex >= static_cast<int>(survivorTemplates.size()) ||
            !survivorTemplates[static_cast<std::size_t>(tmplIndex)]) {
            Engine::Log::Error("GamePlayComp: no survivor template for character {}", id);
            tmplIndex = 0;
        }
        const Transform& point = *bornPoints[static_cast<std::size_t>(slot)];
        GameObject* go =
            Engine::Instantiate(*survivorTemplates[static_cast<std::size_t>(tmplIndex)],
                                &gameScene->transform(), point.position(), point.rotation());
        if (!go)
            continue;
        SurvivorComp* s = go->GetComponent<SurvivorComp>();
        if (!s)
            s = &go->AddComponent<SurvivorComp>();
        survivorComps.push_back(s);

        // The player's survivor and the bots get different rings.
        if (const Engine::Template* ring = i == 0 ? survivorCircle2 : survivorCircle1)
            if (GameObject* r = Engine::Instantiate(*ring, &ModelOf(*go))) {
                r->transform().SetLocalPosition({0, 0.05f, 0});
                r->transform().SetLocalScale({2, 2, 2});
            }

        if (info) {
            s->InitProperty(*info);
        } else {
            // Only the player's character gets input and the camera.
            moveComp = &go->AddComponent<MoveComp>();
            if (cameraTopDown)
                cameraTopDown->Init(*go, *this);
            s->InitProperty(setup.params.survivorId, setup.params.survivorLevel1,
                            setup.params.survivorLevel2);
            s->PlayAnim("Run");
            // Follows InitProperty, so the input starts with moveBaseSpeed as it stands after that
            // call.
            moveComp->Init(s, nullptr, s->moveBaseSpeed);
        }
    }
}

// Runs once the roles are settled, because both the visibility and the control of the survivors
// depend on selfIsHitman.
void GamePlayComp::InitSurvivors() {
    for (std::size_t i = 0; i < survivorComps.size(); ++i) {
        SurvivorComp* s = survivorComps[i];
        // Renumbered here because removing the survivor that became the hitman shifts those behind
        // it.
        s->idx = static_cast<int>(i);
        s->gamePlayComp = this;
        s->ShowModel(!selfIsHitman);
        // Index 0 is steered by the player only when the player is not the hitman; if the player
        // hunts, every survivor is a bot.
        s->IsAI(i != 0 || selfIsHitman);
    }
}

// Replaces one survivor by a hitman on the same spot. Index 0 makes the player the hitman, and a
// higher index makes a bot the hitman. An index outside the list changes nothing.
void GamePlayComp::ChangeToHitman(int survivorIndex, int templateIndex) {
    if (survivorIndex < 0 || survivorIndex >= static_cast<int>(survivorComps.size()))
        return;
    if (templateIndex < 0 || templateIndex >= static_cast<int>(hitmanTemplates.size()) ||
        !hitmanTemplates[static_cast<std::size_t>(templateIndex)]) {
        Engine::Log::Error("GamePlayComp: no hitman template at index {}", templateIndex);
        // An unusable index falls back to the first template; without that one there is no change
        // and the survivor stays.
        templateIndex = 0;
        if (hitmanTemplates.empty() || !hitmanTemplates[0])
            return;
    }
    SurvivorComp* s = survivorComps[static_cast<std::size_t>(survivorIndex)];
    GameObject* go = Engine::Instantiate(*hitmanTemplates[static_cast<std::size_t>(templateIndex)],
                                         &gameScene->transform(), s->transform().position(),
                                         s->transform().rotation());
    if (!go)
        return;
    // Only the position is kept from the survivor; its rotation is replaced by a half turn.
    go->transform().SetLocalEulerAngles({0, 180, 0});
    HitmanComp* h = go->GetComponent<HitmanComp>();
    if (!h)
        h = &go->AddComponent<HitmanComp>();
    hitmanComp = h;
    h->Init(*this);

    if (hitmanCircle)
        if (GameObject* ring = Engine::Instantiate(*hitmanCircle, &ModelOf(*go))) {
            ring->transform().SetLocalPosition({0, 0.05f, 0});
            ring->transform().SetLocalScale({2, 2, 2});
            h->hitmanCircleComp = ring->GetComponentInChildren<HitmanCircleComp>(true);
        }

    if (survivorIndex != 0) {
        selfIsHitman = false;
        h->InitProperty(setup.botHitmanSkin, setup.botHitmanLevel, setup.botHitmanLevel);
        h->IsAI(true);
    } else {
        selfIsHitman = true;
        // The player's input moves to the hitman before the old survivor is destroyed, or moveComp
        // would still point at a component of the destroyed object.
        moveComp = &go->AddComponent<MoveComp>();
        if (cameraTopDown)
            cameraTopDown->Init(*go, *this);
        h->InitProperty(setup.params.hitmanId, setup.params.hitmanLevel1,
                        setup.params.hitmanLevel2);
        h->IsAI(false);
        moveComp->Init(nullptr, h, h->moveBaseSpeed);
    }

    // Taken out of the list before it is destroyed, so that InitSurvivors and later loops don't
    // reach it.
    survivorComps.erase(survivorComps.begin() + survivorIndex);
    Engine::Destroy(s->gameObject());
    InitSurvivors();
}

// Chooses who hunts, plays the change and opens the hunt. There are three ways through: no hitman
// at all, the player as hitman, or a bot as hitman shown by a camera trip.
Engine::Sequence GamePlayComp::HitmanChangeSequence() {
    // The wait lets ChangeGameState finish storing HITMAN_CHANGE; a move to HUNTER made before
    // that would be overwritten.
    co_await Engine::Wait(0.1);
    const int count = static_cast<int>(survivorComps.size());
    bool noHitman = !setup.tutorial.hitman;
    if (!noHitman && count == 0) {
        Engine::Log::Error("GamePlayComp: no survivor to turn into the hitman");
        noHitman = true;
    }

    int randIdx = 0;
    int templateIndex = 1;
    if (!noHitman) {
        const int aiSkin = setup.botHitmanSkin;
        // Start type 2 makes the player hunt and 0 draws for it; any other value leaves the hunt
        // to a bot. With a hitmanRate of 0.3, a draw of 0.2 picks the player and 0.7 a bot.
        bool playerHunts = startType == 2;
        if (startType == 0) {
            playerHunts = Engine::Random::value() < setup.hitmanRate;
        }
        if (playerHunts) {
            randIdx = 0;
            templateIndex = setup.params.hitmanId - 1;
        } else if (count < 2) {
            // A bot hitman needs a bot survivor to turn; the roster gave none.
            Engine::Log::Error("GamePlayComp: level {} has no bot survivor to become the hitman",
                               setup.level);
            noHitman = true;
        } else {
            // Starts at 1 to leave out the player, and `count` itself is excluded: with 5
            // survivors the result is 1 to 4.
            randIdx = Engine::Random::Range(1, count);
            templateIndex = aiSkin - 1;
        }
    }

    if (noHitman) {
        // Without a hitman the survivors still need their roles set up, which ChangeToHitman would
        // otherwise have done.
        selfIsHitman = false;
        InitSurvivors();
        ChangeGameState(STATE::HUNTER);
        if (moveComp)
            moveComp->isStopMove = false;
        HuntOpening();
        co_return;
    }

    // Both camera targets are worked out now, because ChangeToHitman removes the chosen survivor
    // from the list and the index would then mean someone else.
    const Vector3 dest =
        CameraTarget(survivorComps[static_cast<std::size_t>(randIdx)]->transform());
    const Vector3 dest1 = CameraTarget(survivorComps[0]->transform());
    selfIsHitman = randIdx == 0;
    bool isSurvivor = true;
    int id = setup.params.survivorId;
    // Held as a Ref because the effect may be gone by the end of a wait; each use after a wait
    // tests it.
    Engine::Ref<GameObject> effect;

    if (randIdx == 0) {
        // The camera is already on the player, so the change happens at once and takes 1.5 s.
        ChangeToHitman(0, templateIndex);
        if (!hitmanComp)
            co_return;
        effect = SpawnChangeEffect();
        hitmanComp->PlayAnim("Change");
        if (moveComp)
            moveComp->isStopMove = true;
        ShowGuideArrow(true);
        co_await Engine::Wait(1.5);
        if (hitmanComp)
            hitmanComp->hitmanState = HitmanState::MOVE;
        if (effect)
            Engine::Destroy(*effect);
        isSurvivor = false;
        id = setup.params.hitmanId;
    } else {
        // The bot's change takes 5 s in all: 1.5 to glide there, 2 for the change and 1.5 to glide
        // back.
        GlideCamera(dest, 1.5f);
        co_await Engine::Wait(1.5);
        ChangeToHitman(randIdx, templateIndex);
        if (!hitmanComp)
            co_return;
        effect = SpawnChangeEffect();
        hitmanComp->PlayAnim("Change");
        // Held in PREPARE until the camera is back on the player, then set to MOVE with its AI
        // returned to calm behaviour.
        hitmanComp->hitmanState = HitmanState::PREPARE;
        co_await Engine::Wait(2.0);
        if (effect)
            Engine::Destroy(*effect);
        GlideCamera(dest1, 1.5f);
        ShowGuideArrow(true);
        co_await Engine::Wait(1.5);
        if (hitmanComp) {
            hitmanComp->hitmanState = HitmanState::MOVE;
            if (!selfIsHitman)
                hitmanComp->ReturnAIToB1();
        }
    }

    ChangeGameState(STATE::HUNTER);
    if (moveComp)
        moveComp->isStopMove = false;
    if (hitmanComp)
        hitmanComp->PlayAnim("Run");
    // The flag and the id belong together: the survivor's id with true, or the hitman's id with
    // false when the player hunts.
    MsgDispatcher::Send(MsgType::OnSkillInit, Payload{isSurvivor, id});
    HuntOpening();
}

// The common last step of the intro, with or without a hitman. It needs selfIsHitman to be final,
// since that picks the music and the character whose arrow shows.
void GamePlayComp::HuntOpening() {
    if (allBoxesGo)
        allBoxesGo->SetActive(true);
    MsgDispatcher::Send(MsgType::ShowGuideGesture);
    GuideMoment("huntStarts");
    ShowGuideArrow(true);
    SoundManager::PlayMusic(selfIsHitman ? AudioTypes::AT_HitmanBG : AudioTypes::AT_SurvivorBG);
}

Engine::Ref<GameObject> GamePlayComp::SpawnChangeEffect() {
    if (!sp_change || !hitmanComp)
        return {};
    GameObject* fx = Engine::Instantiate(
        *sp_change, &transform(), hitmanComp->transform().position(), Engine::Quat::Identity());
    if (fx)
        fx->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    return Engine::Ref<GameObject>(fx);
}

void GamePlayComp::EnterDoorOpen() {
    doorOpen = 1;
    if (moveComp)
        moveComp->isStopMove = true;
    if (!doorComps.empty())
        StartSequence(DoorSequence());
    if (gameScene) {
        std::vector<ExitComp*> exits;
        gameScene->GetComponentsInChildren(exits, true);
        // The exits show at once, while the door cut-scene is still running.
        for (ExitComp* e : exits)
            e->gameObject().SetActive(true);
    }
    SendTutorialEvent(setup.tutorial, "gatesOpen");
}

// Shows one random door while all of them open, then brings the camera back and resumes the hunt.
// The player's input was frozen by EnterDoorOpen and is freed near the end.
Engine::Sequence GamePlayComp::DoorSequence() {
    // Only a bot hitman needs stopping here; a hunting player is already held by the frozen input.
    if (!selfIsHitman && hitmanComp)
        hitmanComp->StopMove(true);
    DoorComp* door = doorComps[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(doorComps.size())))];
    const Vector3 from = cameraTopDown ? cameraTopDown->transform().position() : Vector3(0);
    const Vector3 target = CameraTarget(door->transform());
    // The glide takes 0.1875 s per unit of distance, at most 1.5 s: 4 units take 0.75 s, and 8 or
    // more take the full 1.5 s.
    const float useTime = std::min(1.5f, Engine::Vec3::Distance(from, target) * 0.125f * 1.5f);
    GlideCamera(target, useTime);
    co_await Engine::Wait(useTime);

    for (DoorComp* d : doorComps)
        d->OpenDoor();
    // As long as the tween in OpenDoor, so the camera stays until the leaves are down.
    co_await Engine::Wait(1.5);

    GlideCamera(from, useTime);
    co_await Engine::Wait(useTime);

    // A result decided during the cut-scene keeps its state and the player's input frozen.
    if (isGameEnd)
        co_return;
    if (gameState != STATE::HUNTER) {
        // The same two values ChangeGameState sets for HUNTER. Afterwards doorOpen, and not
        // gameState, still records that the gates were opened.
        isGameStart = true;
        gameState = STATE::HUNTER;
    }
    if (moveComp)
        moveComp->isStopMove = false;
    if (selfIsHitman) {
        if (hitmanComp)
            hitmanComp->PlayAnim("Run");
    } else {
        if (hitmanComp) {
            hitmanComp->StopMove(false);
            hitmanComp->ReturnAIToB1();
        }
        if (!survivorComps.empty())
            survivorComps[0]->PlayAnim("Run");
    }
    GuideMoment("gatesOpen");
}

// ---------------------------------------------------------------------------------------------
// Camera direction of the cut-scenes

Vector3 GamePlayComp::CameraTarget(const Transform& t) const {
    // Without a camera the object's own position stands in, so the sequences can still work out
    // their timing.
    return cameraTopDown ? cameraTopDown->CameraTransfromTo(t) : t.position();
}

void GamePlayComp::GlideCamera(const Vector3& to, float seconds) {
    if (!cameraTopDown)
        return;
    Transform& rig = cameraTopDown->transform();
    Engine::Tweens::Kill(rig.gameObject());
    // A time of 0 places the rig at once; DoorSequence passes it when the camera is already at its
    // target.
    if (seconds <= 0) {
        rig.SetPosition(to);
        return;
    }
    Engine::Tweens::Move(rig, to, seconds);
}

void GamePlayComp::SetCameraAngle(float pitch) {
    if (cameraTopDown)
        cameraTopDown->transform().SetLocalEulerAngles({pitch, 0, 0});
}

void GamePlayComp::Update() {
    // Items run from the first HUNTER state until the result, and also during the door cut-scene,
    // as isGameStart stays set.
    if (!isGameStart || isGameEnd)
        return;
    items.Tick(Engine::Time::deltaTime(), Parameters::Get(),
               gameScene ? &gameScene->transform() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Skill forwarding

Skill* GamePlayComp::PlayerSkill() const {
    if (selfIsHitman)
        return hitmanComp ? &hitmanComp->skill() : nullptr;
    // The player's survivor is index 0; with no character to ask the answer is null, which
    // OnTriggerSkill ignores.
    return survivorComps.empty() || !survivorComps[0] ? nullptr : &survivorComps[0]->skill();
}

void GamePlayComp::OnTriggerSkill() {
    if (isGameEnd)
        return;
    if (Skill* skill = PlayerSkill())
        skill->Use();
}

void GamePlayComp::HitmanShowJumpPoint() {
    if (hitmanComp)
        hitmanComp->ShowJumpPoint();
}

void GamePlayComp::OnSkillReady() {
    // Passed on only when the player is the hitman; with a bot hitman the call does nothing, and
    // OnEffectEnd follows the same rule.
    if (selfIsHitman && hitmanComp)
        hitmanComp->OnSkillReady();
}

void GamePlayComp::OnEffectEnd() {
    if (selfIsHitman && hitmanComp)
        hitmanComp->OnEffectEnd();
}

}  // namespace Tovu
