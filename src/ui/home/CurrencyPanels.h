#pragma once
#include "core/BusComponent.h"
#include "core/Payload.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

// The advert offer of free coins (500) or diamonds (50): watch, then collect. Closing before
// collecting grants nothing. Payload: [isCoin].
// Template fields: "panelRoot", "uiRoot", "title", "titleText", "rightEdge", "leftEdge"
// (objects), "videoRewardBtn", "rewardGetBtn", "giveupBtn" (objects with Buttons),
// "textRewardCount" (object with a Text), "rewardIcon", "title" (objects with Images),
// "diamondTitle", "coinTitle", "diamondIcon", "coinIcon" (sprites).
class FreeCoinPanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::GameObject> panelRoot, uiRoot, titleText, rightEdge, leftEdge;
    Engine::Ref<Engine::UI::Image> title, rewardIcon;
    Engine::Ref<Engine::UI::Button> videoRewardBtn, rewardGetBtn, giveupBtn;
    Engine::Ref<Engine::UI::Text> textRewardCount;
    Engine::UI::SpritePtr diamondTitle, coinTitle, diamondIcon, coinIcon;
    Engine::Ref<Engine::Tween> sequence, btnSequence;
    int rewardCount = 0;
    bool isCoin = true;

    static constexpr int kCoins = 500;
    static constexpr int kDiamonds = 50;

    void Show(const Payload& param) override;
    void Hide() override;
    void WatchVideo();
    void OnVideoWatched();
    void OnBtnRewardGetClick();
    void OnBtnCloseClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}
    // The view's name on the panel stack.
    virtual const char* ViewName() const;
    // Whether the opening starts by growing the whole panel.
    virtual bool GrowsPanel() const { return true; }
};

// The same offer when the player is short of a currency; its opening skips the panel's growth.
class NotEnoughMoneyPanel : public FreeCoinPanel {
public:
    void Hide() override;

protected:
    const char* ViewName() const override;
    bool GrowsPanel() const override { return false; }
};

// The small button that gives 50 diamonds for a video.
// Template fields: "button" (object with a Button; the node's own by default).
class FreeDiamondButton : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> button;
    static constexpr int kDiamonds = 50;

    void ClickBtn();
    void OnVideoWatched();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
};

// What a claim paid: one or two gains. Payload: [kind, value] or [kind A, value A, kind B,
// value B]; kind 1 coins, 2 diamonds, 3 a character (value its character code).
// Template fields: "rewardIcon", "rewardIcon1", "rewardIcon2" (objects with Images),
// "rewardCount", "rewardCount1", "rewardCount2" (objects with Texts), "doubleRoot",
// "singleRoot", "UIRoot" (objects), "closeBtn" (object with a Button), "coinIcon",
// "diamondIcon" (sprites).
class RewardGetPanel : public BusComponent, public BaseInnerView {
public:
    Engine::Ref<Engine::UI::Image> rewardIcon, rewardIcon1, rewardIcon2;
    Engine::Ref<Engine::UI::Text> rewardCount, rewardCount1, rewardCount2;
    Engine::Ref<Engine::GameObject> doubleRoot, singleRoot, UIRoot;
    Engine::Ref<Engine::UI::Button> closeBtn;
    Engine::UI::SpritePtr coinIcon, diamondIcon;

    void Show(const Payload& param) override;
    void Hide() override;
    void OnBtnClickClose();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}

private:
    void Fill(Engine::UI::Image* icon, Engine::UI::Text* count, const PayloadValue& kind,
              const PayloadValue& value);
};

}  // namespace Tovu::UI
