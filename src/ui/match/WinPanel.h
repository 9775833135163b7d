#pragma once
#include "core/BusComponent.h"
#include "core/Payload.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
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
        survivorGetKeyText, survivorRescueText, supervisorKillText, rankBonus;
    // The player's character in its win pose on the platform of its side.
    Engine::Ref<Engine::UI::ModelView> heroView;
    Engine::Ref<Engine::UI::Image> heroPlatform;
    Engine::UI::SpritePtr survivorPlatform, hitmanPlatform;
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
    // Enter or the gamepad's South button takes the claim on offer.
    void Update() override;

protected:
    void OnBeforeDestroy() override {}

private:
    void EnableDouble();
    void ShowHero(bool isSurvivor);
    void Claim(int coins, int diamonds, const char* how);
    bool isSurvivor_ = true;
    // A claim pays once: the view stays clickable while it shrinks away.
    bool claimed_ = false;
    float shownAt_ = 0;
};

}  // namespace Tovu::UI
