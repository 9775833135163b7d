#pragma once
#include "core/BusComponent.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"
#include "ui/home/HomeGuide.h"

namespace Tovu::UI {

class RankPanel;
class RoleRoot;

// The home page: the selected survivor and hitman as turnable models, the side the player pins
// for the next match, the start button, and the ways to the rank road, help, sign-in and
// tasks with their markers. In the tutorial it dims everything but the one button to press.
// Template fields: "modPos1", "modPos2" (objects with ModelViews), "startButton", "helpButton",
// "signButton", "taskButton", "rankButton" (objects with Buttons), "rankPanel",
// "survivorShowRoot", "hitManShowRoot", "guideMask1", "guideMask2", "guideGesture",
// "guideText", "taskPointer", "taskHintRoot", "signHint1", "signHint2", "countDownSurvivor",
// "countDownHitman" (objects), "taskHint", "taskPorgress" (objects with Texts).
class HomePage : public BusComponent {
public:
    Engine::Ref<Engine::UI::ModelView> modPos1, modPos2;
    Engine::Ref<Engine::UI::Button> startButton, helpButton, signButton, taskButton, rankButton;
    Engine::Ref<RankPanel> rankPanel;
    Engine::Ref<RoleRoot> survivorShowRoot, hitManShowRoot;
    Engine::Ref<Engine::GameObject> guideMask1, guideMask2, guideGesture, guideText, taskPointer,
        taskHintRoot, signHint1, signHint2, countDownSurvivor, countDownHitman;
    Engine::Ref<Engine::UI::Text> taskHint, taskPorgress;

    // The side pinned for the next match: 0 none (the level draws it), 1 survivor, 2 hitman.
    int curSelectCharacter = 0;
    Engine::Ref<Engine::Tween> btnSeq;

    void Init(bool setRank);
    void OnModChanged();
    void RefreshTaskHint();
    void RefreshSignHint();
    void OnClickGameStart(bool showTryPanel);
    void OnSurvivorSelected();
    void OnHitmanSelected();
    void OnSurvivorVideoWatched();
    void OnHitmanVideoWatched();
    void OnBtnRankClick();
    void ShowHelp();
    void OnBtnClickSign();
    void OnBtnTaskClick();
    void StopButtonAnim();
    void PlayButtonAnim();

    // The tutorial step shown since the last Init.
    HomeGuideStep guideStep() const { return guideStep_; }
    // The tutorial's mask has closed around its button, which can now be pressed.
    bool guideReady() const { return guideReady_; }

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}

private:
    // An object lifted out of its place to be drawn over a tutorial mask, and where it goes back.
    struct Lifted {
        Engine::Ref<Engine::GameObject> object;
        Engine::Ref<Engine::GameObject> parent;
        int siblingIndex = 0;
    };
    void ShowGuide(Engine::GameObject& mask, Engine::GameObject& target, Lifted& lifted);
    void PutBack(Lifted& lifted);
    void PinSide(int side);
    void SelectSide(int side);
    void ShowSideBlocks();
    void RefreshEntryButtons();

    HomeGuideStep guideStep_ = HomeGuideStep::None;
    bool guideReady_ = false;
    Lifted startLifted_, rankLifted_;
    int shownSurvivor_ = 0, shownHitman_ = 0;
};

}  // namespace Tovu::UI
