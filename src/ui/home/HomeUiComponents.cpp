#include "ui/home/HomeUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/home/AccountRewardItem.h"
#include "ui/home/GuideHelp.h"
#include "ui/home/HomePage.h"
#include "ui/home/HomeWidgets.h"
#include "ui/home/MainPanel.h"
#include "ui/home/PageParts.h"
#include "ui/home/RankPanel.h"
#include "ui/home/RankRewardPanel.h"
#include "ui/home/ShopPage.h"

namespace Tovu::UI {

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
}

}  // namespace Tovu::UI
