#pragma once
#include <string>
#include <vector>

#include "config/ConfigMan.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

// The claimed stamp of a ladder item: its icon lands from three times its size.
// Template field: "icon" (object).
class GetMask : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> icon;
    void Show();
    void Hide();
    void Load(Engine::FieldReader& fields) override;
};

// One rank of the ladder: its badge and name, what its box holds, and whether the box is
// still locked, waiting to be opened, or opened.
// Template fields: "getPoint", "rankIcon", "rankLevel", "rewardBg" (objects with Images),
// "rankName" (object with a Text), "rewardSlots" (objects, each with an "Icon" Image and a
// "Count" Text: coins, diamonds, character), "selfButton", "getMask", "availableBg",
// "lockIcon", "current" (objects), "getSp", "unGetSp" (sprites).
class RewardItem : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> getPoint, rankIcon, rankLevel, rewardBg;
    Engine::Ref<Engine::UI::Text> rankName;
    std::vector<Engine::Ref<Engine::GameObject>> rewardSlots;
    Engine::Ref<Engine::UI::Button> selfButton;
    Engine::Ref<GetMask> getMask;
    Engine::Ref<Engine::GameObject> availableBg, lockIcon, current;
    Engine::UI::SpritePtr getSp, unGetSp;
    int rankId = 0;

    void Init(const Config::Rank::Row& row);
    // Opens this rank's box when it waits; nothing otherwise.
    void OnBtnClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

private:
    void ShowState();
};

// The full-screen rank road: one item per rank of the table, the line that fills up to the
// player's place, earned boxes to open, and the tutorial's highlight on the first box.
// Template fields: "rewardItem" (the item's template path), "rewardItemContent", "content"
// (the scrolled object, sized to the ladder), "scrollRect" (object with the ScrollRect),
// "guideMask3", "guideMask4" (objects), "maskButton", "backButton" (objects with Buttons),
// "progress" (the ladder line), "fill" (object with the line's fill Image), "stepHeight".
class RankRewardPanel : public MyViewBase {
public:
    std::string rewardItem = "UI/UIItem/RewardItem";
    Engine::Ref<Engine::GameObject> rewardItemContent, content, guideMask3, guideMask4, progress;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Engine::UI::Button> maskButton, backButton;
    Engine::Ref<Engine::UI::Image> fill;
    float stepHeight = 212;

    RankRewardPanel() { m_showAmTime = 200; }

    void OnEnter(const Payload& param) override;
    void OnBtnBackClick();
    void ShowBackStep();
    // The ladder's items, in table order.
    const std::vector<Engine::Ref<RewardItem>>& items() const { return items_; }
    RewardItem* ItemOf(int rankId) const;

    void Load(Engine::FieldReader& fields) override;

protected:
    void InitView() override;

private:
    void BuildLadder();
    Engine::Sequence TutorialStep();
    Engine::Sequence Centre(int rankId);
    void Grow(Engine::GameObject& mask, std::function<void()> done);
    std::vector<Engine::Ref<RewardItem>> items_;
};

}  // namespace Tovu::UI
