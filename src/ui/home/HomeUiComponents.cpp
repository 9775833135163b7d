/*
 * Fills the component registry with the home screen's component classes, each under a string equal
 * to its C++ class name. The single function fetches the shared registry and makes one typed
 * Register call per class, so the pairing of name and type sits in one list. It keeps no state of
 * its own: the registry holds the result, and anything that looks one of these components up by
 * name needs this call to have run first.
 */
#include "ui/home/HomeUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/home/AccountRewardItem.h"
#include "ui/home/CurrencyPanels.h"
#include "ui/home/GuideHelp.h"
#include "ui/home/HomePage.h"
#include "ui/home/HomeWidgets.h"
#include "ui/home/MainPanel.h"
#include "ui/home/PageParts.h"
#include "ui/home/RankPanel.h"
#include "ui/home/RankRewardPanel.h"
#include "ui/home/ShopPage.h"
#include "ui/home/StatusPanels.h"
#include "ui/home/TrialViews.h"
#include "ui/home/UnlockPanels.h"

namespace Tovu::UI {

// A component class needs both its header among the includes and its own line here, because the
// type goes in as a template argument and the name as a separate string. The compiler does not
// compare the two, so renaming a class means checking its string by hand.
void RegisterHomeUiComponents() {
    Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
    r.Register<MainPanel>("MainPanel");
    r.Register<HomePage>("HomePage");
    r.Register<ShopPage>("ShopPage");
    r.Register<PageScroll>("PageScroll");
    r.Register<PageContent>("PageContent");
    r.Register<BottomToggle>("BottomToggle");
    r.Register<RoleRoot>("RoleRoot");
    r.Register<DrugMod>("DrugMod");
    r.Register<SettingPanel>("SettingPanel");
    r.Register<AccountRewardItem>("AccountRewardItem");
    r.Register<RankPanel>("RankPanel");
    r.Register<RankUnlockPanel>("RankUnlockPanel");
    r.Register<RankRewardPanel>("RankRewardPanel");
    r.Register<RewardItem>("RewardItem");
    r.Register<GetMask>("GetMask");
    r.Register<GuideHelp>("GuideHelp");
    r.Register<TopToggle>("TopToggle");
    r.Register<CharacterShow>("CharacterShow");
    r.Register<StatusBar>("StatusBar");
    r.Register<StatusPanelSurvivor>("StatusPanelSurvivor");
    r.Register<StatusPanelSupervisor>("StatusPanelSupervisor");
    r.Register<AvailableUpgradeHint>("AvailableUpgradeHint");
    r.Register<UpgradeHintAnim>("UpgradeHintAnim");
    r.Register<DiamondBuyPanel>("DiamondBuyPanel");
    r.Register<ADBuyPanel>("ADBuyPanel");
    r.Register<SignUnlockPanel>("SignUnlockPanel");
    r.Register<FreeCoinPanel>("FreeCoinPanel");
    r.Register<NotEnoughMoneyPanel>("NotEnoughMoneyPanel");
    r.Register<FreeDiamondButton>("FreeDiamondButton");
    r.Register<RewardGetPanel>("RewardGetPanel");
    r.Register<CharacterTryButton>("CharacterTryButton");
    r.Register<CharacterTryPanel>("CharacterTryPanel");
    r.Register<CharacterGetPanel>("CharacterGetPanel");
    r.Register<TryCountDown>("TryCountDown");
}

}  // namespace Tovu::UI
