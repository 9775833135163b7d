#pragma once
#include <vector>

#include "core/Payload.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

class AccountRewardItem;
class AvailableUpgradeHint;
class CharacterTryButton;
class BottomToggle;
class HomePage;
class PageScroll;
class SettingPanel;
class ShopPage;

// The home panel between matches: the home page and the shop side by side, switched by the
// bottom tabs or a swipe, the coin and diamond counters with their free-currency buttons, and
// the flight of the rewards when the player comes back from a won match.
// Template fields: "bottomToggleGroup" (the tabs' objects, in tab order), "pageScroll",
// "homePage", "shopPage", "settingPanel", "starTemplate", "coinTemplate", "diamondTemplate"
// (objects with those components), "diamondCount", "coinCount" (objects with Texts),
// "diamondIcon", "coinIcon", "starIcon" (objects), "freeCoinButton", "freeDiamondButton"
// (objects with Buttons), "numberHint", "characterTryButton" (objects with those components).
class MainPanel : public MyViewBase {
public:
    std::vector<Engine::Ref<BottomToggle>> bottomToggleGroup;
    Engine::Ref<PageScroll> pageScroll;
    Engine::Ref<Engine::UI::Text> diamondCount, coinCount;
    Engine::Ref<Engine::GameObject> diamondIcon, coinIcon, starIcon;
    Engine::Ref<AccountRewardItem> starTemplate, coinTemplate, diamondTemplate;
    Engine::Ref<HomePage> homePage;
    Engine::Ref<ShopPage> shopPage;
    Engine::Ref<SettingPanel> settingPanel;
    Engine::Ref<Engine::UI::Button> freeCoinButton, freeDiamondButton;
    Engine::Ref<AvailableUpgradeHint> numberHint;
    Engine::Ref<CharacterTryButton> characterTryButton;
    bool isFirstIn = true;

    static constexpr int kHandlerCount = 14;
    static constexpr int kFlyingIcons = 15;

    void OnEnter(const Payload& param) override;
    void OnExit() override;
    void OnResume() override;

    void OnPageSelect(BottomToggle& toggle);
    // A swipe settled on page `index`: the tabs and the page names follow.
    void OnPageShown(int index);
    void OnBtnClickFreeCoin();
    void OnBtnClickFreeDiamond();
    void OnBtnChangeSurvivorClick();
    void OnBtnChangeHitmanClick();
    void RefreshMoney();
    void CountFullLevelCharacter();
    void CountUnlockCharacter();
    void AccountRewardAnim(int rewardCoin, int rewardDiamond);
    void CoinAnim(const Engine::Vector3& startPos, int rewardCoin);
    void DiamondAnim(const Engine::Vector3& startPos, int rewardDiamond);

    // The reward flight after a won match is still playing.
    bool rewardFlightPlaying() const { return flights_ > 0; }

    void Load(Engine::FieldReader& fields) override;

protected:
    void InitView() override;

private:
    void RegisterHandlers();
    void ShowTab(int index);
    void SelectTabOnly(int index);
    Engine::Vector3 StartButtonPosition() const;
    void CurrencyAnim(const Engine::Vector3& startPos, int amount, bool coins);
    Engine::Sequence RewardFlight(int rewardCoin, int rewardDiamond);
    Engine::Sequence LaunchIcons(Engine::Ref<AccountRewardItem> prototype, Engine::Vector3 from,
                                 Engine::Ref<Engine::GameObject> to);
    void OpenCurrencyOffer(bool isCoin);

    int flights_ = 0;
};

}  // namespace Tovu::UI
