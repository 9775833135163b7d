#pragma once
#include "core/BusComponent.h"
#include "core/Payload.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

// The win view: the reward (coins with the rank bonus, diamonds), a single claim or, after a
// rewarded video, a doubled claim.
class WinPanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::GameObject> panelRoot, uiRoot, title, titleText, rewardBtn, coinRoot,
        rightEdge, leftEdge, star1, star2, star3, survivorRoot, supervisorRoot;
    Engine::Ref<Engine::UI::Image> rankIcon, rankLevel;
    Engine::Ref<Engine::UI::Text> textCoinCount, textSurvivorDiamond, textSupervisorDiamond,
        survivorGetKeyText, supervisorKillText, rankBonus;
    Engine::Ref<Engine::UI::Button> sonGuideButton, doubleRewardBtn, singleRewardBtn, doubleGetBtn;

    int diamondCount = 0;
    int coinCount = 0;
    float coinBonus = 1;
    Engine::Ref<Engine::Tween> sequence, btnSequence;

    // The reward of a win with `count` keys or kills at rank coin bonus `bonus`.
    static int Coins(float bonus, int count);
    static int Diamonds(int count) { return count * 10; }

    void Show(const Payload& param) override;
    void Hide() override;
    void OnBtnClickSigle();
    void OnBtnClickWatchVideo();
    void OnVideoWatched();
    void OnBtnClickDoubleGet();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}

private:
    void EnableDouble();
    void Claim(int coins, int diamonds, const char* how);
    bool isSurvivor_ = true;
};

// The lose view: the player's character in its fail pose, restart or the way home.
class LosePanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::GameObject> panelRoot, uiRoot, title, titleText, animRoot, modPos,
        rightEdge, leftEdge, sweat;
    Engine::Ref<Engine::UI::Button> restartBtn, endButton;
    Engine::Ref<Engine::UI::Image> platform;
    Engine::UI::SpritePtr survivorPlatform, HitmanPlatform;
    Engine::Ref<Engine::Tween> sequence, seqBtn;

    void Show(const Payload& param) override;
    void Hide() override;
    void OnBtnRestartClick();
    void OnBtnBackHomeClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}
};

// A result view with a 15-second countdown; no flow opens it yet, and its revive button only
// stops the countdown.
class RevivePanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::UI::Image> title, countDownFill;
    Engine::Ref<Engine::UI::Text> textNumber;
    Engine::Ref<Engine::GameObject> animRoot, panelRoot, rightEdge, leftEdge, mark, titleText;
    Engine::Ref<Engine::UI::Button> giveupBtn, reviveBtn;
    int countDownTime = 15;
    float secTimer = 0;
    bool isCountDown = false;
    Engine::Ref<Engine::Tween> sequence;

    void Show(const Payload& param) override;
    void Hide() override;
    void StartCountDown();
    void OnBtnClickGiveup();
    void OnBtnClickRevive();
    void OnVideoWatched();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;

protected:
    void OnBeforeDestroy() override {}
};

}  // namespace Tovu::UI
