#pragma once
#include <functional>
#include <string_view>

#include "db/Shop.h"
#include "engine/ui/Button.h"

// What the shop's and the currency views share: the answer to a refused spend and the advert
// readiness steps of a video button.
namespace Tovu::UI::ShopUi {

// The not-enough-money offer for that currency.
void OpenNotEnoughMoney(bool isCoin);
// A refused spend asks for more of the currency it was short of; true when it was done.
bool Answer(DB::Shop::SpendResult result, bool isCoin);

// The advert readiness protocol of a button: usable now and `ready` runs when the placement's
// video is available; otherwise the button is unusable until the video has loaded, and then
// `ready` runs. `ready` must hold only weak references.
void WhenAdReady(std::string_view placement, Engine::UI::Button* button,
                 std::function<void()> ready);

}  // namespace Tovu::UI::ShopUi
