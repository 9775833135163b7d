#pragma once
// The shop's parts of the home screen template (BaseView/MainPanel), built by Shop.cpp.
#include "tools/uigen/UiKit.h"

namespace Ui {

// The shop page: side switch, the shown character, its tracks or how to obtain it, the cards.
Json ShopPageNode();
// The count of affordable upgrades over the shop tab.
Json UpgradeBadgeNode();
// The floating trial offer.
Json TryButtonNode();

}  // namespace Ui
