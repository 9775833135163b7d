/*
 * Answers a refused spend with the not-enough-money view and ties a video button to the state of
 * its advert placement.
 */
#include "ui/home/ShopUi.h"

#include <string>

#include "services/ADManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/ViewTypes.h"

namespace Tovu::UI::ShopUi {

void OpenNotEnoughMoney(bool isCoin) {
    const std::string name(Name(InnerViewType::NotEnoughMoneyPanel));
    if (UIManager::Instance().HasTemplate(name))
        UIManager::Instance().ShowView(name, Payload{isCoin});
}

// Only NotEnough opens the view; any other result except Done just returns false.
bool Answer(DB::Shop::SpendResult result, bool isCoin) {
    if (result == DB::Shop::SpendResult::NotEnough)
        OpenNotEnoughMoney(isCoin);
    return result == DB::Shop::SpendResult::Done;
}

void WhenAdReady(std::string_view placement, Engine::UI::Button* button,
                 std::function<void()> ready) {
    AD::ADManager* ads = AD::ADManager::Instance();
    // Without an ad manager the status counts as error: the button is disabled and `ready` is not
    // run.
    const AD::ADSTATUS status = ads ? ads->GetADStatus(placement) : AD::ADSTATUS::error;
    if (button)
        button->interactable = status == AD::ADSTATUS::available;
    if (status == AD::ADSTATUS::available) {
        ready();
        return;
    }
    if (!ads)
        return;
    Engine::Ref<Engine::UI::Button> b(button);
    auto loaded = [b, ready = std::move(ready)] {
        if (Engine::UI::Button* btn = b.get())
            btn->interactable = true;
        ready();
    };
    // A video already loading just gets the callback, while any other state starts a load. Either
    // way the callback enables the button before running `ready`.
    if (status == AD::ADSTATUS::loading)
        ads->AddLoadedCallback(placement, loaded);
    else
        ads->LoadRewardVideo(placement, loaded);
}

}  // namespace Tovu::UI::ShopUi
