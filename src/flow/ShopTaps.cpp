/*
 * Works out the next button to press in the shop, one step per call. No plan is kept between
 * calls: the purchase is chosen again from the saved data and compared with what the screen shows,
 * so each call moves one step closer through page, side, character and buy button. The only state
 * carried over is the caller's purchase count.
 */
#include "flow/ShopTaps.h"

#include <cmath>
#include <optional>

#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"
#include "db/Shop.h"
#include "engine/core/GameObject.h"
#include "ui/home/CurrencyPanels.h"
#include "ui/home/MainPanel.h"
#include "ui/home/PageParts.h"
#include "ui/home/ShopPage.h"
#include "ui/home/StatusPanels.h"
#include "ui/home/UnlockPanels.h"

namespace Tovu::Autoplay {
namespace {

using DB::Shop::Hero;
using DB::Shop::Track;

struct Purchase {
    Hero hero;
    std::optional<Track> track;  // none: the character itself, for diamonds
};

// Null stands for a button that is missing, hidden by itself or a parent, or not interactable, so
// callers need a single check.
const Engine::GameObject* Usable(const Engine::UI::Button* b) {
    return b && b->gameObject().activeInHierarchy() && b->IsInteractable() ? &b->gameObject()
                                                                           : nullptr;
}

// Upgrades go before new characters. With 100 coins and prices of 120, 80 and 60, the 60 one wins;
// on equal prices the strict comparison keeps the first found, survivor before hitman and Speed
// before Second.
std::optional<Purchase> Cheapest(const DB::GameDataMan& data) {
    std::optional<Purchase> best;
    int bestPrice = 0;
    for (bool survivor : {true, false}) {
        const Hero hero{survivor, survivor ? data.curSurvivorId : data.curHitmanId};
        for (Track track : {Track::Speed, Track::Second}) {
            // No price means this track cannot be bought, so it is passed over.
            auto price = DB::Shop::UpgradePrice(data, hero, track);
            if (price && data.coin >= *price && (!best || *price < bestPrice)) {
                best = Purchase{hero, track};
                bestPrice = *price;
            }
        }
    }
    if (best)
        return best;
    auto& config = data.config();
    for (bool survivor : {true, false}) {
        // Gives a purchase only for an id that parses, is not owned yet and has a diamond price
        // the balance covers. The first such row in table order is taken, without comparing
        // prices, and survivors are searched before hitmen.
        auto consider = [&](const std::string& idText) -> std::optional<Purchase> {
            auto id = DB::PropertiesHelper::ParseInt(idText);
            if (!id || DB::Shop::Owns(data, {survivor, *id}))
                return std::nullopt;
            auto price = DB::Shop::DiamondPrice(data, {survivor, *id});
            if (price && data.diamond >= *price)
                return Purchase{{survivor, *id}, std::nullopt};
            return std::nullopt;
        };
        if (survivor) {
            for (const auto& row : config.Data<Config::SurvivorInfo>().GetRowList())
                if (auto p = consider(row.Id))
                    return p;
        } else {
            for (const auto& row : config.Data<Config::HitmanInfo>().GetRowList())
                if (auto p = consider(row.Id))
                    return p;
        }
    }
    return std::nullopt;
}

// Looks the tab up by its own index rather than its place in the group; null if there is no such
// tab or it cannot be pressed.
const Engine::GameObject* Tab(UI::MainPanel& main, int index) {
    for (const auto& tab : main.bottomToggleGroup)
        if (tab && tab->index == index)
            return Usable(tab->gameObject().GetComponent<Engine::UI::Button>());
    return nullptr;
}

}  // namespace

// The tap is cleared first, so returning true without setting it tells the caller to wait and ask
// again.
bool NextShopTap(UI::MainPanel& main, int& bought, const Engine::GameObject*& tap) {
    tap = nullptr;
    UI::ShopPage* shop = main.shopPage.get();
    UI::PageScroll* pages = main.pageScroll.get();
    if (!shop || !pages)
        return false;
    // An offer a refused spend opened is given up.
    for (const char* offer : {"Canvas/NotEnoughMoneyPanel", "Canvas/FreeCoinPanel"})
        if (Engine::GameObject* go = Engine::GameObject::Find(offer))
            if (auto* panel = go->GetComponent<UI::FreeCoinPanel>()) {
                // Shopping goes on even if this button is not usable yet; the null tap then makes
                // the caller wait.
                tap = Usable(panel->giveupBtn.get());
                return true;
            }
    // Taps wait for the pages to settle.
    if (std::abs(pages->position() - pages->targethorizontal) > 0.01f)
        return true;

    const DB::GameDataMan& data = DB::GameDataMan::Instance();
    // Reaching the limit gives the same empty result as having nothing affordable, so both take
    // the way home below.
    const std::optional<Purchase> next =
        bought < kBuysPerVisit ? Cheapest(data) : std::optional<Purchase>();
    if (!next) {
        // Page 0 is home and page 1 the shop. The visit ends only after home shows, unless the
        // home tab cannot be pressed.
        if (pages->currentIndex == 0)
            return false;
        tap = Tab(main, 0);
        return tap != nullptr;
    }
    // A widget that is not there or not usable ends the shopping: the match comes first.
    if (pages->currentIndex != 1)
        tap = Tab(main, 1);
    else if (UI::TopToggle* toggle = shop->topToggle.get();
             toggle && shop->_isSurvivor != next->hero.isSurvivor)
        tap = Usable(next->hero.isSurvivor ? toggle->survivorButton.get()
                                           : toggle->supervisorButton.get());
    else if (shop->shownId() != next->hero.id) {
        // A card's index holds the character id. If no card matches, the tap stays null and
        // shopping ends.
        for (const auto& card : shop->characterItem)
            if (card && card->index == next->hero.id)
                tap = Usable(card->button.get());
    } else if (!next->track) {
        tap = shop->diamondBuyPanel ? Usable(shop->diamondBuyPanel->buyButton.get()) : nullptr;
        // Counted when the tap is handed out, not when the purchase succeeds, so a refused spend
        // also uses up one of the visit's purchases.
        bought += tap ? 1 : 0;
    } else {
        // The two panels have different types, so both are cast to their base to fit one
        // conditional expression.
        UI::StatusPanel* status = next->hero.isSurvivor
                                      ? static_cast<UI::StatusPanel*>(shop->survivorStatus.get())
                                      : static_cast<UI::StatusPanel*>(shop->supervisorStatus.get());
        if (status)
            tap = Usable(status->track(*next->track == Track::Speed ? 0 : 1).upgradeButton.get());
        bought += tap ? 1 : 0;
    }
    return tap != nullptr;
}

}  // namespace Tovu::Autoplay
