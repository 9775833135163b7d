/*
 * Connects the level that pushed the match HUD with the small components that draw it. OnEnter
 * wraps the payload's callbacks, resets the HUD through ShowFresh and registers the message
 * handlers; from then on a handler passes its values to a component, a callback or a result view.
 * OnExit undoes this, in particular the registrations and a stopped game time. Pause and Resume
 * share paused_ and scaleBeforePause_, and the reset, the exit and the result views all go through
 * Resume.
 */
#include "ui/match/GameUIPanel.h"

#include <fmt/format.h>

#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "match/TutorialMoments.h"
#include "services/AnayticsManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/ViewTypes.h"
#include "ui/match/KeyItem.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

namespace {

int Wins() {
    return DB::GameDataMan::Instance().gameWin;
}

const Config::TutorialStage& Tutorial() {
    return DB::GameDataMan::Instance().CurrentTutorial();
}

AnayticsManager& Analytics() {
    return AnayticsManager::Instacce();
}

}  // namespace

// The second text asks for three more keys after the first, which agrees with KeyStatus calling
// back at the fourth key. Steps outside 1 to 4 give null, and HGuideStep then leaves the current
// message alone.
const char* GameUIPanel::GuideStepText(int step) {
    switch (step) {
        case 1:
            return "寻找宝箱，收集钥匙";
        case 2:
            return "再收集3把钥匙，即可开启大门";
        case 3:
            return "从大门逃脱，取得胜利";
        case 4:
            return "小心，不要被杀手抓到！";
        default:
            return nullptr;
    }
}

// Keeps the screen's proportions and fixes one side. Tall screens get width 720: 1080x2400 becomes
// 720x1600. Below a height to width ratio of 1.5 the height is fixed at 1280 instead: 1536x2048
// has ratio 1.33 and becomes 960x1280. A screen without a size falls back to 720x1280.
Engine::Vector2 GameUIPanel::ReferenceSize(int w, int h) {
    if (w <= 0 || h <= 0)
        return {720, 1280};
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (fh / fw < 1.5f)
        return {fw * 1280.0f / fh, 1280.0f};
    return {720.0f, fh * 720.0f / fw};
}

// The strings are keys in the stored fields, so their spelling has to follow the data and not the
// dictionary.
void GameUIPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "countDown", countDown);
    ReadComp(f, "characterStatus", characterStatus);
    ReadComp(f, "keyStatus", keyStatus);
    ReadComp(f, "warningEdge", warningEdge);
    ReadComp(f, "skillButton", skillButton);
    ReadComp(f, "openBoxPanel", openBoxPanel);
    ReadObj(f, "keyItem", keyItem);
    ReadComp(f, "readyCountDown", readyCountDown);
    ReadComp(f, "gameRadarSurvivor", gameRadarSurvivor);
    ReadComp(f, "gameRadarHitman", gameRadarHitman);
    ReadComp(f, "guideMesage", guideMesage);
    ReadObj(f, "gudieGesture", gudieGesture);
    ReadComp(f, "survivorGuide", survivorGuide);
    ReadComp(f, "hitmanGuide", hitmanGuide);
    ReadComp(f, "pauseMenu", pauseMenu);
    ReadComp(f, "pauseBtn", pauseBtn);
}

void GameUIPanel::Awake() {
    MyViewBase::Awake();
    Listen(pauseBtn, [this] { Pause(); });
    // The menu resumes through the same method as the keys, so the flag and the time scale are
    // restored together.
    if (pauseMenu)
        pauseMenu->onResume = [this] { Resume(); };
}

void GameUIPanel::Update() {
    const Engine::Input& in = Engine::Input::Instance();
    const bool toggle = in.GetKeyDown(Engine::Key::Escape) || in.GetKeyDown(Engine::Key::Back) ||
                        in.GetButtonDown(Engine::GamepadButton::Start);
    // Losing focus can only pause, while the keys toggle. Pause checks for itself whether it is
    // allowed, so no test is needed here.
    if (toggle)
        paused_ ? Resume() : Pause();
    else if (in.focusLost())
        Pause();
}

// Another view on top of the HUD also refuses the pause, as does a pause already in force.
bool GameUIPanel::CanPause() const {
    return !paused_ && !resultShown_ && gameObject().activeInHierarchy() &&
           UIManager::Instance().topView() == this;
}

void GameUIPanel::Pause() {
    if (!CanPause())
        return;
    paused_ = true;
    // Must be read before the scale is set to 0. The guard above matters here too: a second Pause
    // would store 0, and Resume would then leave the game stopped.
    scaleBeforePause_ = Engine::Time::timeScale();
    Engine::Time::SetTimeScale(0);
    if (pauseMenu)
        pauseMenu->Open();
    Engine::Log::Info("match paused");
}

// Does nothing unless paused, so callers may use it without asking first and cannot overwrite the
// time scale with an old value.
void GameUIPanel::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    Engine::Time::SetTimeScale(scaleBeforePause_);
    if (pauseMenu)
        pauseMenu->Close();
    Engine::Log::Info("match resumed");
}

void GameUIPanel::SetSurvivorCount(int count) {
    if (characterStatus)
        characterStatus->SetSurvivorCount(count);
}

void GameUIPanel::CloseRadars() {
    if (gameRadarSurvivor)
        gameRadarSurvivor->OnClose();
    if (gameRadarHitman)
        gameRadarHitman->OnClose();
}

void GameUIPanel::TearDownSkill() {
    // The recharge and the effect timer call the match controller when they end; they must
    // not outlive the level.
    if (skillButton)
        skillButton->Shutdown();
    CloseRadars();
}

// Shown as at the start of a match: clocks and status reset, skill, guides and radars hidden.
void GameUIPanel::ShowFresh() {
    gameObject().SetActive(true);
    if (readyCountDown)
        readyCountDown->Init();
    if (countDown)
        countDown->Init();
    if (characterStatus)
        characterStatus->Init();
    TearDownSkill();
    SetActive(guideMesage, false);
    SetActive(gudieGesture, false);
    Resume();
    // Hidden directly as well, since Resume does not touch the menu when the match was not paused.
    SetActive(pauseMenu, false);
    resultShown_ = false;
}

void GameUIPanel::OnEnter(const Payload& param) {
    // Dropped first, so that a callback of the previous match cannot be called if the new payload
    // turns out to be malformed.
    onReadyOver = nullptr;
    onCountDownOver = nullptr;
    onGameOver = nullptr;
    onRestart = nullptr;
    const Engine::Vector2 ref = ReferenceSize(Engine::Screen::width(), Engine::Screen::height());
    fixedWidth = ref.x;
    fixedHeight = ref.y;

    std::function<void()> allKeys;
    // The lambdas hold their own copies of the callbacks, so they do not depend on param after
    // OnEnter returns. The positions 0 to 4 are the contract with whoever pushes this view.
    const bool ok = GuardPayload("回调初始化错误", [&] {
        const PayloadCallback& ready = param.GetCallback(0);
        const PayloadCallback& timeEnd = param.GetCallback(1);
        const PayloadCallback& keys = param.GetCallback(2);
        const PayloadCallback& over = param.GetCallback(3);
        const PayloadCallback& restart = param.GetCallback(4);
        onReadyOver = [ready] { ready(Payload::Empty()); };
        onCountDownOver = [timeEnd] { timeEnd(Payload::Empty()); };
        allKeys = [keys] { keys(Payload::Empty()); };
        onGameOver = [over] { over(Payload::Empty()); };
        onRestart = [restart](int a, int b, int c, int d, int e, int f, int g) {
            restart(Payload{a, b, c, d, e, f, g});
        };
    });
    // A bad payload leaves the panel with no callbacks at all instead of a partial set; the places
    // that call them test for null.
    if (!ok) {
        onReadyOver = nullptr;
        onCountDownOver = nullptr;
        onGameOver = nullptr;
        onRestart = nullptr;
        allKeys = nullptr;
    }
    if (keyStatus)
        keyStatus->Init(allKeys);
    if (skillButton)
        skillButton->skillUses = 0;  // a level without skills still reports this match's uses

    // This starts the count-in, whose OnGameReady comes only at the end of a tween sequence, after
    // the handlers below have been registered.
    ShowFresh();
    if (Engine::Transform* p = transform().parent())
        canvas = p->gameObject().GetComponent<Engine::UI::RectTransform>();

    // Each type registered here must also stand in the list in OnExit; a new handler needs an
    // entry in both.
    RegisterMsg<&GameUIPanel::HSetPlayerStatus>(MsgType::SetPlayerStatus);
    RegisterMsg<&GameUIPanel::HGetKey>(MsgType::GetKey);
    RegisterMsg<&GameUIPanel::HGetKeyComplete>(MsgType::GetKeyComplete);
    RegisterMsg<&GameUIPanel::HOnWarning>(MsgType::OnWarning);
    RegisterMsg<&GameUIPanel::HOnClearWarning>(MsgType::OnClearWarning);
    RegisterMsg<&GameUIPanel::HOnGameLose>(MsgType::OnGameLose);
    RegisterMsg<&GameUIPanel::HOnGameWin>(MsgType::OnGameWin);
    RegisterMsg<&GameUIPanel::HOnShowOpenBox>(MsgType::OnShowOpenBox);
    RegisterMsg<&GameUIPanel::HStartCountDown>(MsgType::StartCountDown);
    RegisterMsg<&GameUIPanel::HOnGameOver>(MsgType::OnGameOver);
    RegisterMsg<&GameUIPanel::HStopCountDown>(MsgType::StopCountDown);
    RegisterMsg<&GameUIPanel::HOnCountDownOver>(MsgType::OnCountDownOver);
    RegisterMsg<&GameUIPanel::HOnGameReady>(MsgType::OnGameReady);
    RegisterMsg<&GameUIPanel::HOnGameRestart>(MsgType::OnGameRestart);
    RegisterMsg<&GameUIPanel::HOnSkillInit>(MsgType::OnSkillInit);
    RegisterMsg<&GameUIPanel::HStartRadarSurvivor>(MsgType::StartRadarSurvivor);
    RegisterMsg<&GameUIPanel::HStopRadarSurvivor>(MsgType::StopRadarSurvivor);
    RegisterMsg<&GameUIPanel::HStartRadarHitman>(MsgType::StartRadarHitman);
    RegisterMsg<&GameUIPanel::HStopRadarHitman>(MsgType::StopRadarHitman);
    RegisterMsg<&GameUIPanel::HGuideStep>(MsgType::GuideStep);
    RegisterMsg<&GameUIPanel::HGuideClose>(MsgType::GuideClose);
    RegisterMsg<&GameUIPanel::HShowGuideGesture>(MsgType::ShowGuideGesture);
    RegisterMsg<&GameUIPanel::HHideGuideGesture>(MsgType::HideGuideGesture);

    // Only "survivor" and "hitman" select a guide. Closing it sends StartCountDown, which starts
    // the clock and calls onReadyOver in place of OnGameReady.
    const std::string& picture = Tutorial().guidePicture;
    if (GameGuide* guide = picture == "survivor" ? survivorGuide.get()
                           : picture == "hitman" ? hitmanGuide.get()
                                                 : nullptr)
        guide->Show();
    SendTutorialEvent(Tutorial(), "hudOpens");
    Analytics().basePage = "InGamingPage";
    Analytics().curPage = "InGamingPage";
}

// Stops the skill and the radars first, then restores time, and only then lets the base class
// leave and removes the handlers.
void GameUIPanel::OnExit() {
    TearDownSkill();
    Resume();  // the next panel must not inherit a stopped game time
    MyViewBase::OnExit();
    for (MsgType t : {MsgType::SetPlayerStatus,   MsgType::GetKey,
                      MsgType::GetKeyComplete,    MsgType::OnWarning,
                      MsgType::OnClearWarning,    MsgType::OnGameLose,
                      MsgType::OnGameWin,         MsgType::OnShowOpenBox,
                      MsgType::StartCountDown,    MsgType::OnGameOver,
                      MsgType::StopCountDown,     MsgType::OnCountDownOver,
                      MsgType::OnGameReady,       MsgType::OnGameRestart,
                      MsgType::OnSkillInit,       MsgType::StartRadarSurvivor,
                      MsgType::StopRadarSurvivor, MsgType::StartRadarHitman,
                      MsgType::StopRadarHitman,   MsgType::GuideStep,
                      MsgType::GuideClose,        MsgType::ShowGuideGesture,
                      MsgType::HideGuideGesture})
        UnRegisterMsg(t);
}

// Goes back to the starting look without a new payload. The KeyStatus::Init without arguments
// empties the key bar but keeps the callback that OnEnter gave it.
void GameUIPanel::OnResume() {
    ShowFresh();
    if (keyStatus)
        keyStatus->Init();
}

// Flies a copy of the key template from the key's place in the world to the next empty slot. The
// key is counted only when GetKeyComplete arrives, so each way out of this method either sends
// that message or starts a KeyItem that will.
void GameUIPanel::KeyAnim(const Engine::Vector3& keyWorld, bool isSelf) {
    if (!isSelf || !keyItem || !keyStatus) {
        SendMsg(MsgType::GetKeyComplete);
        return;
    }
    // At least 1, because both sizes are divisors below.
    const float sw = static_cast<float>(std::max(1, Engine::Screen::width()));
    const float sh = static_cast<float>(std::max(1, Engine::Screen::height()));
    // The middle of the screen serves as the start when there is no main camera.
    Engine::Vector3 screen{sw * 0.5f, sh * 0.5f, 0};
    if (Engine::Camera* cam = Engine::Camera::main())
        screen = cam->WorldToScreenPoint(keyWorld);
    float x = screen.x * fixedWidth / sw;
    // Screen pixels become reference units: on a 1080x2400 screen with a 720x1600 reference, y =
    // 1200 gives 1200 * 1600 / 2400 = 800.
    const float y = screen.y * fixedHeight / sh;
    x += (x - sw * 0.5f) * 60 / sw * 0.5f;
    Engine::GameObject* go = Engine::Instantiate(*keyItem, &transform());
    KeyItem* item = go ? go->GetComponent<KeyItem>() : nullptr;
    Engine::GameObject* slot = keyStatus->CurKeyIcon();
    // Without a KeyItem on the copy or a slot to fly to, the copy is removed and the key counts at
    // once.
    if (!item || !slot) {
        if (go)
            Engine::Destroy(*go);
        SendMsg(MsgType::GetKeyComplete);
        return;
    }
    // The two points use different spaces: the start is an anchored position in reference units,
    // the end is the slot's transform position.
    item->Init({x, y, 0}, slot->transform().position(), transform());
    Engine::Log::Debug("key flies from ({}, {})", x, y);
}

// The skill is stopped before onGameOver runs, because its timers call the match controller and
// the callback may take the level away. The view is popped last.
void GameUIPanel::OnGameOver() {
    if (characterStatus)
        characterStatus->Init();
    if (keyStatus)
        keyStatus->Init();
    TearDownSkill();
    if (onGameOver)
        onGameOver();
    UIManager::Instance().PopView();
}

// TimeEndAnim sends the message behind this at the end of its animation, so the callback runs a
// little after the clock has run out.
void GameUIPanel::OnCountDownOver() {
    SendTutorialEvent(Tutorial(), "countInEnds");
    if (onCountDownOver)
        onCountDownOver();
}

void GameUIPanel::OnGameReady() {
    if (!Tutorial().guidePicture.empty())
        return;  // this tutorial match starts when its guide picture closes
    // Read before onReadyOver runs, so the event reports the wins as they stood when the count-in
    // ended.
    const int wins = Wins();
    if (countDown)
        countDown->StartCountDown();
    if (onReadyOver)
        onReadyOver();
    Analytics().Event("BasePlay-Ready", std::to_string(wins));
}

void GameUIPanel::OnGameRestart() {
    Replay(MatchParams::FromSelection(0));
    UIManager::Instance().PopView();
}

// The seven numbers travel by position through onRestart into the payload, so their order here
// must stay the one the restart callback reads.
void GameUIPanel::Replay(const MatchParams& p) {
    TearDownSkill();
    if (onRestart)
        onRestart(p.startType, p.hitmanId, p.hitmanLevel1, p.hitmanLevel2, p.survivorId,
                  p.survivorLevel1, p.survivorLevel2);
}

void GameUIPanel::HSetPlayerStatus(const Payload& p) {
    int index = 0, status = 0;
    if (TryUnpack(p, "参数错误", index, status) && characterStatus)
        characterStatus->SetStatus(index, status);
}

void GameUIPanel::HGetKey(const Payload& p) {
    // A malformed key message is the sender's fault: logged, then handed back to it.
    try {
        // The payload holds the key's world position and whether the player's own character took
        // it; for others KeyAnim skips the flight.
        KeyAnim(p.GetPosition(0), p.GetBool(1));
        Engine::Log::Debug("KeyAnim");
    } catch (const PayloadError& e) {
        Engine::Log::Error("参数错误：{}", e.what());
        throw;
    }
}

void GameUIPanel::HGetKeyComplete(const Payload&) {
    if (keyStatus)
        keyStatus->GetKey();
    Engine::Log::Debug("getkey");
}

void GameUIPanel::HOnWarning(const Payload&) {
    if (warningEdge)
        warningEdge->Show();
}

void GameUIPanel::HOnClearWarning(const Payload&) {
    if (warningEdge)
        warningEdge->Hide();
}

// Resume comes first so that the result view does not open with the game time stopped. Setting
// resultShown_ then makes CanPause refuse until ShowFresh clears it. The payload goes on to the
// view unchanged.
void GameUIPanel::HOnGameLose(const Payload& p) {
    Resume();
    resultShown_ = true;
    UIManager::Instance().ShowView(std::string(Name(InnerViewType::LosePanel)), p);
}

void GameUIPanel::HOnGameWin(const Payload& p) {
    Resume();
    resultShown_ = true;
    UIManager::Instance().ShowView(std::string(Name(InnerViewType::WinPanel)), p);
}

void GameUIPanel::HOnShowOpenBox(const Payload& p) {
    if (!openBoxPanel)
        return;
    // A message without a number means a box not yet worked on, so the panel opens at 0%.
    if (p.empty() || p.IsNull(0)) {
        openBoxPanel->Show(0);
        return;
    }
    int percent = 0;
    if (TryUnpack(p, "参数错误:", percent))
        openBoxPanel->Show(percent);
}

void GameUIPanel::HStartCountDown(const Payload&) {
    if (countDown)
        countDown->StartCountDown();
    if (onReadyOver)
        onReadyOver();
}

void GameUIPanel::HOnGameOver(const Payload&) {
    OnGameOver();
}

void GameUIPanel::HStopCountDown(const Payload&) {
    if (countDown)
        countDown->StopCountDown();
}

void GameUIPanel::HOnCountDownOver(const Payload&) {
    OnCountDownOver();
}

void GameUIPanel::HOnGameReady(const Payload&) {
    OnGameReady();
}

void GameUIPanel::HOnGameRestart(const Payload&) {
    OnGameRestart();
}

void GameUIPanel::HOnSkillInit(const Payload& p) {
    bool isSurvivor = true;
    int heroId = 0;
    if (TryUnpack(p, "参数错误", isSurvivor, heroId) && skillButton)
        skillButton->Init(isSurvivor, heroId);
}

// Init also activates the radar's object, which OnClose had switched off.
void GameUIPanel::HStartRadarSurvivor(const Payload&) {
    if (gameRadarSurvivor)
        gameRadarSurvivor->Init();
}

void GameUIPanel::HStopRadarSurvivor(const Payload&) {
    if (gameRadarSurvivor)
        gameRadarSurvivor->OnClose();
}

void GameUIPanel::HStartRadarHitman(const Payload&) {
    if (gameRadarHitman)
        gameRadarHitman->Init();
}

void GameUIPanel::HStopRadarHitman(const Payload&) {
    if (gameRadarHitman)
        gameRadarHitman->OnClose();
}

void GameUIPanel::HGuideStep(const Payload& p) {
    int step = 0;
    if (!TryUnpack(p, "参数错误", step))
        return;
    // Unknown steps give null text, which must not reach Show, since it takes a std::string.
    if (const char* text = GuideStepText(step); text && guideMesage)
        guideMesage->Show(text, false);
}

void GameUIPanel::HGuideClose(const Payload&) {
    if (guideMesage)
        guideMesage->Hide();
}

void GameUIPanel::HShowGuideGesture(const Payload&) {
    SetActive(gudieGesture, true);
}

void GameUIPanel::HHideGuideGesture(const Payload&) {
    SetActive(gudieGesture, false);
}

}  // namespace Tovu::UI
