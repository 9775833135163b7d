#pragma once
#include <functional>

#include "core/Payload.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "match/MatchSetup.h"
#include "ui/framework/MyViewBase.h"
#include "ui/match/CharacterStatus.h"
#include "ui/match/CountDown.h"
#include "ui/match/GameGuide.h"
#include "ui/match/GameRadarHitman.h"
#include "ui/match/GameRadarSurvivor.h"
#include "ui/match/GuideMesage.h"
#include "ui/match/KeyStatus.h"
#include "ui/match/OpenBoxPanel.h"
#include "ui/match/PauseMenu.h"
#include "ui/match/ReadyCountDown.h"
#include "ui/match/SkillCharge.h"
#include "ui/match/WarningEdge.h"

namespace Tovu::UI {

// The match HUD: count-in, clock, key bar, survivor status, skill button and radars, tutorial
// hints and the result views. Pushed by the level loader with five callbacks (ready end, time end,
// all keys, game over, restart) and from then on driven by bus messages.
class GameUIPanel : public MyViewBase {
public:
    Engine::Ref<CountDown> countDown;
    Engine::Ref<CharacterStatus> characterStatus;
    Engine::Ref<KeyStatus> keyStatus;
    Engine::Ref<WarningEdge> warningEdge;
    Engine::Ref<SkillCharge> skillButton;
    Engine::Ref<OpenBoxPanel> openBoxPanel;
    Engine::Ref<Engine::GameObject> keyItem;  // the flying key's template (an inactive child)
    Engine::Ref<ReadyCountDown> readyCountDown;
    Engine::Ref<GameRadarSurvivor> gameRadarSurvivor;
    Engine::Ref<GameRadarHitman> gameRadarHitman;
    Engine::Ref<GuideMesage> guideMesage;
    Engine::Ref<Engine::GameObject> gudieGesture;
    Engine::Ref<GameGuide> survivorGuide, hitmanGuide;
    Engine::Ref<PauseMenu> pauseMenu;
    Engine::Ref<Engine::UI::Button> pauseBtn;

    Engine::Ref<Engine::UI::RectTransform> canvas;
    std::function<void()> onReadyOver, onCountDownOver, onGameOver;
    std::function<void(int, int, int, int, int, int, int)> onRestart;
    float fixedWidth = 720, fixedHeight = 1280;

    static constexpr int kHandlerCount = 23;
    // The guide text of a tutorial step (1 to 4), or null.
    static const char* GuideStepText(int step);
    // The UI reference size for a screen.
    static Engine::Vector2 ReferenceSize(int screenWidth, int screenHeight);

    void OnEnter(const Payload& param) override;
    void OnExit() override;
    void OnResume() override;
    void KeyAnim(const Engine::Vector3& keyWorld, bool isSelf);
    void OnGameOver();
    void OnCountDownOver();
    void OnGameReady();
    void OnGameRestart();
    // Unloads this match and loads the next one with `params`, through the restart callback.
    void Replay(const MatchParams& params);
    // How many survivors the match has, so the status row shows one face for each.
    void SetSurvivorCount(int count);

    // Pausing stops the game time (clock, characters, bots, count-in) until Resume; it is
    // refused once a result view is up. Esc, Back, a gamepad's Start and the HUD button toggle
    // it, and losing the window focus pauses.
    void Pause();
    void Resume();
    bool paused() const { return paused_; }

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;

private:
    bool CanPause() const;
    void CloseRadars();
    // Stops the skill button and the radars before the level goes away.
    void TearDownSkill();
    void ShowFresh();
    void HSetPlayerStatus(const Payload& p);
    void HGetKey(const Payload& p);
    void HGetKeyComplete(const Payload& p);
    void HOnWarning(const Payload& p);
    void HOnClearWarning(const Payload& p);
    void HOnGameLose(const Payload& p);
    void HOnGameWin(const Payload& p);
    void HOnShowOpenBox(const Payload& p);
    void HStartCountDown(const Payload& p);
    void HOnGameOver(const Payload& p);
    void HStopCountDown(const Payload& p);
    void HOnCountDownOver(const Payload& p);
    void HOnGameReady(const Payload& p);
    void HOnGameRestart(const Payload& p);
    void HOnSkillInit(const Payload& p);
    void HStartRadarSurvivor(const Payload& p);
    void HStopRadarSurvivor(const Payload& p);
    void HStartRadarHitman(const Payload& p);
    void HStopRadarHitman(const Payload& p);
    void HGuideStep(const Payload& p);
    void HGuideClose(const Payload& p);
    void HShowGuideGesture(const Payload& p);
    void HHideGuideGesture(const Payload& p);

    bool paused_ = false;
    bool resultShown_ = false;
    float scaleBeforePause_ = 1;
};

}  // namespace Tovu::UI
