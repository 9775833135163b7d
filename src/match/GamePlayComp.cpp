#include "match/GamePlayComp.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "match/BoxTriggerComp.h"
#include "match/CameraTopDown.h"
#include "match/DoorComp.h"
#include "match/ExitComp.h"
#include "match/FootComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanComp.h"
#include "match/MatchHooks.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/SpeedUpComp.h"
#include "match/SurvivorComp.h"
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
    return r.ec == std::errc() ? v : fallback;
}

float ParseFloat(const std::string& text, float fallback) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    return end != text.c_str() ? v : fallback;
}

// Depth-first search by object name below `t` (inactive objects too).
Transform* FindDeep(Transform& t, std::string_view name) {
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

const Engine::Template* LoadTemplateField(Engine::FieldReader& f, std::string_view key) {
    std::string path;
    if (!f.Read(key, path) || path.empty())
        return nullptr;
    std::string error;
    const Engine::Template* t = Engine::Resources::LoadTemplate(path, &error);
    if (!t)
        f.Error(key, error.empty() ? "template \"" + path + "\" cannot be loaded" : error);
    return t;
}

std::vector<const Engine::Template*> LoadTemplateList(Engine::FieldReader& f,
                                                      std::string_view key) {
    std::vector<const Engine::Template*> out;
    std::vector<std::string> paths;
    if (!f.Read(key, paths))
        return out;
    for (const std::string& path : paths) {
        std::string error;
        const Engine::Template* t = Engine::Resources::LoadTemplate(path, &error);
        if (!t)
            f.Error(key, error.empty() ? "template \"" + path + "\" cannot be loaded" : error);
        out.push_back(t);
    }
    return out;
}

void ReportEvent(std::string_view name, int level, std::string_view reason) {
    AnayticsManager::Instacce().Event(
        name, AnalyticsValues{{"level", std::to_string(level)}, {"reason", std::string(reason)}});
}

void ReportLevelEnd(int level, bool fail) {
    AnayticsManager::Instacce().LevelEnd(level, fail);
}

void ReportGameEnd(bool win, bool isHitman, int key, int kill, int rescue) {
    if (IMatchResultSink* sink = MatchHooks::ResultSink())
        sink->GameEnd(win, isHitman, key, kill, rescue);
    else
        Engine::Log::Warning("match result ({} as {}) has no progress model to go to",
                             win ? "won" : "lost", isHitman ? "hitman" : "survivor");
}

}  // namespace

void GamePlayComp::Load(Engine::FieldReader& f) {
    cageTemplate = LoadTemplateField(f, "cageTemplate");
    survivorTemplates = LoadTemplateList(f, "survivorTemplates");
    hitmanTemplates = LoadTemplateList(f, "hitmanTemplates");
    footTemplate = LoadTemplateField(f, "footTemplate");
    f.Read("footColors", footColors);
    f.Read("footTextures", footTextures);
    sp_cure = LoadTemplateField(f, "sp_cure");
    sp_die = LoadTemplateField(f, "sp_die");
    sp_dizziness = LoadTemplateField(f, "sp_dizziness");
    sp_damage = LoadTemplateField(f, "sp_damage");
    sp_gunShotStar = LoadTemplateField(f, "sp_gunShotStar");
    sp_openDoor = LoadTemplateField(f, "sp_openDoor");
    sp_speedUp = LoadTemplateField(f, "sp_speedUp");
    sp_triggerBox = LoadTemplateField(f, "sp_triggerBox");
    sp_change = LoadTemplateField(f, "sp_change");
    sp_flash = LoadTemplateField(f, "sp_flash");
    sp_xiaochou = LoadTemplateField(f, "sp_xiaochou");
    gameCameraTemplate = LoadTemplateField(f, "gameCameraTemplate");
    hitmanCircle = LoadTemplateField(f, "hitmanCircle");
    survivorCircle1 = LoadTemplateField(f, "survivorCircle1");
    survivorCircle2 = LoadTemplateField(f, "survivorCircle2");
    bananaTemplate = LoadTemplateField(f, "bananaTemplate");
    shoesTemplate = LoadTemplateField(f, "shoesTemplate");
}

void GamePlayComp::Awake() {
    _instance = this;
    // Lists reach their working size in the first seconds and stay there.
    itemList.reserve(32);
    effectPools_.reserve(16);
}

void GamePlayComp::OnDestroy() {
    if (_instance == this)
        _instance = nullptr;
}

void GamePlayComp::GuideMoment(std::string_view moment) const {
    if (const int step = setup.tutorial.GuideStep(moment))
        MsgDispatcher::Send(MsgType::GuideStep, Payload{step});
}

// ---------------------------------------------------------------------------------------------
// Match flow

void GamePlayComp::GameSceneStart(std::string_view levelName, const MatchSetup& matchSetup) {
    const Parameters& p = Parameters::Get();
    gameState = STATE::NONE;
    setup = matchSetup;
    startType = setup.params.startType;
    sceneName = std::string(levelName);
    isGameEnd = false;
    itemList.clear();
    hasFirstGen = false;
    inDelayGen = false;
    startRandomItemTimer = p.startItemRandomTime;
    delayGenItemTimer = p.randomItemTime;
    ChangeGameState(STATE::PREPARE);
}

void GamePlayComp::ChangeGameState(STATE state, const GameStateArgs& data) {
    if (state == gameState)
        return;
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
            StartSequence(HitmanWinSequence(data.count));
            ReportLevelEnd(gameWin, false);
            break;
        case STATE::SURVIVOR_WIN:
            StartSequence(
                SurvivorWinSequence(data.count, Engine::Ref<SurvivorComp>(data.survivor)));
            ReportLevelEnd(gameWin, false);
            break;
        case STATE::HITMAN_LOSE:
            StartSequence(HitmanLoseSequence(Engine::Ref<SurvivorComp>(data.survivor)));
            ReportLevelEnd(gameWin, true);
            break;
        case STATE::SURVIVOR_LOSE:
            SurvivorLose(data.count);
            ReportLevelEnd(gameWin, true);
            break;
    }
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
    isGameEnd = true;
    if (hitmanComp)
        hitmanComp->HitmanEnd();
    const int gameWin = setup.wins();
    if (selfIsHitman) {
        ChangeGameState(STATE::HITMAN_WIN, {hitmanComp ? hitmanComp->killNum : 0, nullptr});
        ReportEvent(Analytics::kHitmanWin, gameWin, "timeup");
    } else {
        int skin = survivorComps.empty() ? setup.params.survivorId : survivorComps[0]->skinId;
        ChangeGameState(STATE::SURVIVOR_LOSE, {skin, nullptr});
        ReportEvent(Analytics::kSurvivorFail, gameWin, "timeup");
    }
}

bool GamePlayComp::CheckAllSurvivorDead() const {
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
    if (Transform* arrow = FindDeep(player->transform(), "GuideArrow"))
        arrow->gameObject().SetActive(show);
}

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
        for (Transform* c : born->children())
            bornPoints.push_back(c);
        born->gameObject().SetActive(false);
    }
    randomItemPoints.clear();
    if (Transform* items = root.Find("Scene/ItemPoints")) {
        for (Transform* c : items->children())
            randomItemPoints.push_back(c);
        items->gameObject().SetActive(false);
        itemPosRandIdx = Engine::Random::Range(0, static_cast<int>(randomItemPoints.size()));
    } else {
        itemPosRandIdx = 0;
    }

    CreateSurvivors();

    if (Transform* boxes = root.Find("Scene/AllBoxes")) {
        allBoxesGo = &boxes->gameObject();
        allBoxesGo->SetActive(false);
    }

    if (cameraTopDown && !survivorComps.empty())
        cameraTopDown->transform().SetPosition(
            cameraTopDown->CameraTransfromTo(survivorComps[0]->transform()));
    if (moveComp)
        moveComp->isStopMove = true;

    std::vector<ExitComp*> exits;
    gameScene->GetComponentsInChildren(exits, true);
    for (ExitComp* e : exits)
        e->gameObject().SetActive(false);
}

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
            id = ParseInt(info->skinId, 1);
        }
        const int slot = (setup.tutorial.spawnsInOrder ? i : start + i) % points;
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

        if (const Engine::Template* ring = i == 0 ? survivorCircle2 : survivorCircle1)
            if (GameObject* r = Engine::Instantiate(*ring, &ModelOf(*go))) {
                r->transform().SetLocalPosition({0, 0.05f, 0});
                r->transform().SetLocalScale({2, 2, 2});
            }

        if (info) {
            s->InitProperty(*info);
        } else {
            moveComp = &go->AddComponent<MoveComp>();
            if (cameraTopDown)
                cameraTopDown->Init(*go, *this);
            s->InitProperty(setup.params.survivorId, setup.params.survivorLevel1,
                            setup.params.survivorLevel2);
            s->PlayAnim("Run");
            moveComp->Init(s, nullptr, s->moveBaseSpeed);
        }
    }
}

void GamePlayComp::InitSurvivors() {
    for (std::size_t i = 0; i < survivorComps.size(); ++i) {
        SurvivorComp* s = survivorComps[i];
        s->idx = static_cast<int>(i);
        s->gamePlayComp = this;
        s->ShowModel(!selfIsHitman);
        s->IsAI(i != 0 || selfIsHitman);
    }
}

void GamePlayComp::ChangeToHitman(int survivorIndex, int templateIndex) {
    if (survivorIndex < 0 || survivorIndex >= static_cast<int>(survivorComps.size()))
        return;
    if (templateIndex < 0 || templateIndex >= static_cast<int>(hitmanTemplates.size()) ||
        !hitmanTemplates[static_cast<std::size_t>(templateIndex)]) {
        Engine::Log::Error("GamePlayComp: no hitman template at index {}", templateIndex);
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
        moveComp = &go->AddComponent<MoveComp>();
        if (cameraTopDown)
            cameraTopDown->Init(*go, *this);
        h->InitProperty(setup.params.hitmanId, setup.params.hitmanLevel1,
                        setup.params.hitmanLevel2);
        h->IsAI(false);
        moveComp->Init(nullptr, h, h->moveBaseSpeed);
    }

    survivorComps.erase(survivorComps.begin() + survivorIndex);
    Engine::Destroy(s->gameObject());
    InitSurvivors();
}

Engine::Sequence GamePlayComp::HitmanChangeSequence() {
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
        bool playerHunts = startType == 2;
        if (startType == 0) {
            const Config::Level::Row* level = setup.levelRow;
            const float rate = level ? ParseFloat(level->HitmanRate, 0) : 0;
            playerHunts = Engine::Random::value() < rate;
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
            randIdx = Engine::Random::Range(1, count);
            templateIndex = aiSkin - 1;
        }
    }

    if (noHitman) {
        selfIsHitman = false;
        InitSurvivors();
        ChangeGameState(STATE::HUNTER);
        if (moveComp)
            moveComp->isStopMove = false;
        HuntOpening();
        co_return;
    }

    const Vector3 dest =
        CameraTarget(survivorComps[static_cast<std::size_t>(randIdx)]->transform());
    const Vector3 dest1 = CameraTarget(survivorComps[0]->transform());
    selfIsHitman = randIdx == 0;
    bool isSurvivor = true;
    int id = setup.params.survivorId;
    Engine::Ref<GameObject> effect;

    if (randIdx == 0) {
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
        GlideCamera(dest, 1.5f);
        co_await Engine::Wait(1.5);
        ChangeToHitman(randIdx, templateIndex);
        if (!hitmanComp)
            co_return;
        effect = SpawnChangeEffect();
        hitmanComp->PlayAnim("Change");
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
    MsgDispatcher::Send(MsgType::OnSkillInit, Payload{isSurvivor, id});
    HuntOpening();
}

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
        for (ExitComp* e : exits)
            e->gameObject().SetActive(true);
    }
    SendTutorialEvent(setup.tutorial, "gatesOpen");
}

Engine::Sequence GamePlayComp::DoorSequence() {
    if (!selfIsHitman && hitmanComp)
        hitmanComp->StopMove(true);
    DoorComp* door = doorComps[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(doorComps.size())))];
    const Vector3 from = cameraTopDown ? cameraTopDown->transform().position() : Vector3(0);
    const Vector3 target = CameraTarget(door->transform());
    const float useTime = std::min(1.5f, Engine::Vec3::Distance(from, target) * 0.125f * 1.5f);
    GlideCamera(target, useTime);
    co_await Engine::Wait(useTime);

    for (DoorComp* d : doorComps)
        d->OpenDoor();
    co_await Engine::Wait(1.5);

    GlideCamera(from, useTime);
    co_await Engine::Wait(useTime);

    // A result decided during the cut-scene keeps its state and the player's input frozen.
    if (isGameEnd)
        co_return;
    if (gameState != STATE::HUNTER) {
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
// Results

Vector3 GamePlayComp::CameraTarget(const Transform& t) const {
    return cameraTopDown ? cameraTopDown->CameraTransfromTo(t) : t.position();
}

void GamePlayComp::GlideCamera(const Vector3& to, float seconds) {
    if (!cameraTopDown)
        return;
    Transform& rig = cameraTopDown->transform();
    Engine::Tweens::Kill(rig.gameObject());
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

void GamePlayComp::FreezePlayer() {
    if (moveComp)
        moveComp->isStopMove = true;
}

void GamePlayComp::DropCage() {
    if (!cageTemplate || !hitmanComp || !gameScene)
        return;
    const Vector3 at = hitmanComp->transform().position();
    GameObject* cage = Engine::Instantiate(*cageTemplate, &gameScene->transform(),
                                           at + Vector3(0, 3, 0), Engine::Quat::Identity());
    if (cage)
        Engine::Tweens::Move(cage->transform(), at, 0.5f);
}

Engine::Sequence GamePlayComp::HitmanWinSequence(int kills) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    if (hitmanComp) {
        hitmanComp->PlayAnim("ShowOff");
        hitmanComp->StopMove(true);
        hitmanComp->transform().SetLocalEulerAngles({0, 180, 0});
        FreezePlayer();
        SetCameraAngle(40);
        if (cameraTopDown)
            GlideCamera(cameraTopDown->CameraWinLoseTransfromTo(hitmanComp->transform()), 0.5f);
    }
    co_await Engine::Wait(2.5);
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Win_Hitman);
    MsgDispatcher::Send(MsgType::OnGameWin, Payload{false, kills});
    ReportGameEnd(true, true, 0, kills, rescue);
}

Engine::Sequence GamePlayComp::SurvivorWinSequence(int keys, Engine::Ref<SurvivorComp> survivor) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    SendTutorialEvent(setup.tutorial, "escape");
    if (hitmanComp) {
        hitmanComp->HitmanEnd();
        hitmanComp->transform().SetLocalEulerAngles({0, 180, 0});
        SetCameraAngle(40);
        if (cameraTopDown)
            GlideCamera(cameraTopDown->CameraWinLoseTransfromTo(hitmanComp->transform()), 1.5f);
        co_await Engine::Wait(1.5);
        if (hitmanComp)
            hitmanComp->PlayAnim("FailAngry");
        co_await Engine::Wait(1.5);
        DropCage();
        co_await Engine::Wait(1.0);
        if (survivor) {
            survivor->transform().SetLocalEulerAngles({0, 120, 0});
            SetCameraAngle(26);
            if (cameraTopDown)
                GlideCamera(cameraTopDown->SurvivorCameraTransfromTo(survivor->transform()), 1.0f);
        }
        co_await Engine::Wait(3.5);
    }
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Win_Survivor);
    MsgDispatcher::Send(MsgType::OnGameWin, Payload{true, keys});
    ReportGameEnd(true, false, keys, 0, rescue);
}

Engine::Sequence GamePlayComp::HitmanLoseSequence(Engine::Ref<SurvivorComp> survivor) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    if (survivor) {
        if (hitmanComp)
            hitmanComp->HitmanEnd();
        SetCameraAngle(26);
        if (cameraTopDown)
            GlideCamera(cameraTopDown->SurvivorCameraTransfromTo(survivor->transform()), 1.5f);
        co_await Engine::Wait(3.0);
        if (hitmanComp) {
            if (cameraTopDown)
                GlideCamera(cameraTopDown->CameraWinLoseTransfromTo(hitmanComp->transform()), 1.5f);
            hitmanComp->transform().SetLocalEulerAngles({0, 180, 0});
        }
        co_await Engine::Wait(1.5);
        if (hitmanComp)
            hitmanComp->PlayAnim("FailAngry");
        co_await Engine::Wait(1.5);
        DropCage();
        co_await Engine::Wait(1.0);
    }
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Fail_Hitman);
    const int skin = hitmanComp ? hitmanComp->skinId : setup.params.hitmanId;
    const int kills = hitmanComp ? hitmanComp->killNum : 0;
    MsgDispatcher::Send(MsgType::OnGameLose, Payload{skin, false});
    ReportGameEnd(false, true, 0, kills, rescue);
}

void GamePlayComp::SurvivorLose(int characterId) {
    MsgDispatcher::Send(MsgType::StopCountDown);
    if (hitmanComp)
        hitmanComp->StopMove(true);
    FreezePlayer();
    SoundManager::PauseMusic();
    SoundManager::PlaySound(AudioTypes::AT_Fail_Survivor);
    MsgDispatcher::Send(MsgType::OnGameLose, Payload{characterId, true});
    // The keys the player's survivor found still count towards the lifetime total.
    const int keys = !selfIsHitman && !survivorComps.empty() ? survivorComps[0]->ownKey : 0;
    ReportGameEnd(false, false, keys, 0, rescue);
}

// ---------------------------------------------------------------------------------------------
// Items

void GamePlayComp::Update() {
    if (!isGameStart || isGameEnd)
        return;
    const Parameters& p = Parameters::Get();
    const float dt = Engine::Time::deltaTime();
    if (!hasFirstGen) {
        startRandomItemTimer -= dt;
        if (startRandomItemTimer < 0) {
            hasFirstGen = true;
            const float r = Engine::Random::Range(p.minItem, p.maxItem + 1);
            for (int spawned = 0; static_cast<float>(spawned) < r; ++spawned)
                GenItem();
        }
        return;
    }
    std::erase_if(itemList, [](const Engine::Ref<GameObject>& item) { return !item; });
    const float n = static_cast<float>(itemList.size());
    if (inDelayGen && n >= p.maxItem)
        inDelayGen = false;
    if (n < p.minItem)
        inDelayGen = true;
    if (inDelayGen) {
        delayGenItemTimer -= dt;
        if (delayGenItemTimer < 0) {
            delayGenItemTimer = p.randomItemTime;
            GenItem();
        }
    }
}

void GamePlayComp::GenItem() {
    if (randomItemPoints.empty() || !gameScene)
        return;
    float banana = 0;
    float shoes = 0;
    if (const Config::Level::Row* level = setup.levelRow) {
        banana = ParseFloat(level->Banana, 0);
        shoes = ParseFloat(level->Shoes, 0);
    }
    const float x = Engine::Random::Range(0.0f, banana + shoes);
    const bool isBanana = banana > x;
    const Engine::Template* tmpl = isBanana ? bananaTemplate : shoesTemplate;
    const Transform& point =
        *randomItemPoints[static_cast<std::size_t>(itemPosRandIdx) % randomItemPoints.size()];
    ++itemPosRandIdx;
    if (!tmpl) {
        Engine::Log::Error("GamePlayComp: no {} template is set", isBanana ? "banana" : "shoes");
        return;
    }
    GameObject* item =
        Engine::Instantiate(*tmpl, &gameScene->transform(), point.position(), point.rotation());
    if (!item)
        return;
    item->SetName(isBanana ? "banana" : "shoes");
    itemList.emplace_back(item);
}

bool GamePlayComp::RemoveItem(const GameObject& item) {
    auto it = std::find_if(itemList.begin(), itemList.end(),
                           [&item](const Engine::Ref<GameObject>& r) { return r.get() == &item; });
    if (it == itemList.end())
        return false;
    itemList.erase(it);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Queries for the AI

namespace {
// Visits the candidates once each in cyclic order from a random start; the first that
// qualifies wins.
template <class T, class Pred>
T* CyclicFind(const std::vector<T*>& list, Pred qualifies) {
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    const int start = Engine::Random::Range(0, n);
    for (int k = 0; k < n; ++k) {
        T* c = list[static_cast<std::size_t>((start + k) % n)];
        if (c && qualifies(*c))
            return c;
    }
    return nullptr;
}

bool Within(const Vector3& a, const Transform& b, float radius) {
    return Engine::Vec3::Distance(a, b.position()) < radius;
}
}  // namespace

bool GamePlayComp::SFindHitman(const Vector3& position, float viewRadius) const {
    return hitmanComp && Within(position, hitmanComp->transform(), viewRadius);
}

bool GamePlayComp::SFindDoor(const Vector3& position, float viewRadius, DoorComp*& door) const {
    door = CyclicFind(
        doorComps, [&](const DoorComp& d) { return Within(position, d.transform(), viewRadius); });
    return door != nullptr;
}

bool GamePlayComp::SFindBoxTrigger(const Vector3& position, float viewRadius,
                                   BoxTriggerComp*& box) const {
    box = nullptr;
    if (!allBoxesGo || !allBoxesGo->activeSelf())
        return false;
    box = CyclicFind(boxTriggerComps, [&](const BoxTriggerComp& b) {
        return !b.isOpen && Within(position, b.transform(), viewRadius);
    });
    return box != nullptr;
}

bool GamePlayComp::SFindDeadSurvivor(const Vector3& position, float viewRadius,
                                     SurvivorComp*& survivor) const {
    survivor = CyclicFind(survivorComps, [&](const SurvivorComp& s) {
        return s.survivorState == SurvivorState::DEAD && !s.whoCureMeSurvivorComp &&
               Within(position, s.transform(), viewRadius);
    });
    return survivor != nullptr;
}

bool GamePlayComp::HFindSurvivor(const Vector3& position, float viewRadius,
                                 SurvivorComp*& survivor) const {
    survivor = CyclicFind(survivorComps, [&](const SurvivorComp& s) {
        return s.survivorState == SurvivorState::MOVE &&
               Within(position, s.transform(), viewRadius);
    });
    return survivor != nullptr;
}

bool GamePlayComp::HFindDoor(const Vector3& position, float viewRadius, DoorComp*& door) const {
    return SFindDoor(position, viewRadius, door);
}

bool GamePlayComp::HFindBoxTrigger(const Vector3& position, float viewRadius,
                                   BoxTriggerComp*& box) const {
    return SFindBoxTrigger(position, viewRadius, box);
}

Vector3 GamePlayComp::RandomBornPos(const Vector3& curPos, float radius) const {
    const Transform* t =
        CyclicFind(bornPoints, [&](const Transform& p) { return Within(curPos, p, radius); });
    return t ? t->position() : Vector3(0, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Pools

namespace {

// An object of a pool kept under `parent`, active: the last one handed back, or a new one.
GameObject* TakePooled(std::vector<GameObject*>& pool, const Engine::Template* tmpl,
                       Transform& parent) {
    GameObject* go = nullptr;
    if (!pool.empty()) {
        go = pool.back();
        pool.pop_back();
    } else if (tmpl) {
        go = Engine::Instantiate(*tmpl, &parent);
    }
    if (!go)
        return nullptr;
    go->transform().SetParent(&parent);
    go->SetActive(true);
    return go;
}

// Pooled objects stay under the controller (inactive), so they go with the level scene.
void ReturnPooled(std::vector<GameObject*>& pool, GameObject& go) {
    go.SetActive(false);
    if (std::find(pool.begin(), pool.end(), &go) == pool.end())
        pool.push_back(&go);
}

// Made ahead, inactive under the controller.
void FillPool(std::vector<GameObject*>& pool, const Engine::Template* tmpl, Transform& home,
              std::size_t count) {
    pool.reserve(std::max(pool.capacity(), 2 * count));
    while (tmpl && pool.size() < count) {
        GameObject* go = Engine::Instantiate(*tmpl, &home);
        if (!go)
            return;
        go->SetActive(false);
        pool.push_back(go);
    }
}

}  // namespace

void GamePlayComp::FillEffectPools() {
    // As many as a busy match has alive at once: the footprints of five walkers, the trails of
    // the fast ones, one hit, fall or cure per survivor.
    FillPool(footPool, footTemplate, transform(), 48);
    FillPool(speedUpPool, sp_speedUp, transform(), 12);
    for (const Engine::Template* effect :
         {sp_damage, sp_die, sp_dizziness, sp_triggerBox, sp_cure}) {
        if (EffectPool* pool = PoolOf(effect))
            FillPool(pool->free, effect, transform(), 4);
    }
    particleScratch_.reserve(16);
}

GamePlayComp::EffectPool* GamePlayComp::PoolOf(const Engine::Template* effect) {
    if (!effect)
        return nullptr;
    for (EffectPool& p : effectPools_)
        if (p.effect == effect)
            return &p;
    effectPools_.push_back({effect, {}});
    return &effectPools_.back();
}

void GamePlayComp::RestartParticles(GameObject& go) {
    particleScratch_.clear();
    go.GetComponentsInChildren(particleScratch_, true);
    for (Engine::ParticleSystem* p : particleScratch_)
        p->Play();
}

GameObject* GamePlayComp::TakeEffect(const Engine::Template* effect, Transform& parent) {
    EffectPool* pool = PoolOf(effect);
    if (!pool)
        return nullptr;
    GameObject* go = TakePooled(pool->free, effect, parent);
    if (!go)
        return nullptr;
    go->transform().SetLocalPosition(Vector3(0));
    go->transform().SetLocalRotation(Engine::Quat::Identity());
    go->transform().SetLocalScale(Vector3(1));
    RestartParticles(*go);
    return go;
}

void GamePlayComp::ReturnEffect(const Engine::Template* effect, Engine::Ref<GameObject>& go) {
    EffectPool* pool = PoolOf(effect);
    if (go && !go->isDestroyed()) {
        if (pool) {
            go->transform().SetParent(&transform(), false);
            ReturnPooled(pool->free, *go);
        } else {
            Engine::Destroy(*go);
        }
    }
    go.reset();
}

void GamePlayComp::ShowFoot(const Transform& trans, int characterId) {
    GameObject* foot = TakePooled(footPool, footTemplate, transform());
    if (!foot)
        return;
    const Vector3 p = trans.position();
    const Vector3 e = trans.eulerAngles();
    foot->transform().SetPositionAndRotation({p.x, 0.15f, p.z}, Engine::Quat::Euler(90, e.y, e.z));
    if (auto* fc = foot->GetComponent<FootComp>()) {
        const int i = std::max(0, characterId - 1);
        const Engine::Color color =
            footColors.empty() ? Engine::Color::White()
                               : footColors[std::min<std::size_t>(i, footColors.size() - 1)];
        const std::string_view texture =
            footTextures.empty() ? std::string_view()
                                 : footTextures[std::min<std::size_t>(i, footTextures.size() - 1)];
        fc->ChangeColor(color, texture);
    }
}

void GamePlayComp::RecoverFoot(GameObject& foot) {
    ReturnPooled(footPool, foot);
}

void GamePlayComp::ShowSpeedUp(const Transform& trans) {
    GameObject* fx = TakePooled(speedUpPool, sp_speedUp, transform());
    if (!fx)
        return;
    fx->transform().SetPositionAndRotation(trans.position() + Vector3(0, 0.15f, 0),
                                           Engine::Quat::Identity());
    if (auto* s = fx->GetComponent<SpeedUpComp>())
        s->DelayRecover();
    RestartParticles(*fx);
}

void GamePlayComp::RecoverSpeedUp(GameObject& speedUp) {
    ReturnPooled(speedUpPool, speedUp);
}

// ---------------------------------------------------------------------------------------------
// Radar maps and skill forwarding

void GamePlayComp::BoxTriggerMap(std::vector<Transform*>& out) const {
    out.clear();
    if (!survivorComps.empty())
        out.push_back(&survivorComps[0]->transform());
    for (BoxTriggerComp* b : boxTriggerComps)
        if (!b->isOpen)
            out.push_back(&b->transform());
}

void GamePlayComp::SurvivorMap(std::vector<IdPos>& out) const {
    out.clear();
    if (hitmanComp)
        out.push_back({hitmanComp->skinId, &hitmanComp->transform()});
    for (SurvivorComp* s : survivorComps)
        if (s->survivorState != SurvivorState::DEAD)
            out.push_back({s->skinId, &s->transform()});
}

void GamePlayComp::OnTriggerSkill() {
    if (isGameEnd)
        return;
    if (selfIsHitman) {
        if (hitmanComp)
            hitmanComp->TriggerSkill();
    } else if (!survivorComps.empty()) {
        survivorComps[0]->TriggerSkill();
    }
}

SurvivorComp* GamePlayComp::RandomSurvivor() const {
    if (survivorComps.empty())
        return nullptr;
    return survivorComps[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(survivorComps.size())))];
}

void GamePlayComp::HitmanShowJumpPoint() {
    if (hitmanComp)
        hitmanComp->ShowJumpPoint();
}

bool GamePlayComp::HitmanCanJump() const {
    return hitmanComp && hitmanComp->CanJump();
}

void GamePlayComp::OnSkillReady() {
    if (selfIsHitman && hitmanComp)
        hitmanComp->OnSkillReady();
}

void GamePlayComp::OnEffectEnd() {
    if (selfIsHitman && hitmanComp)
        hitmanComp->OnEffectEnd();
}

}  // namespace Tovu
