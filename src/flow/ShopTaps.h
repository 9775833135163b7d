#pragma once

namespace Engine {
class GameObject;
}

namespace Tovu::UI {
class MainPanel;
}

namespace Tovu::Autoplay {

// The autoplay pilot between matches spends like a thrifty player, through the shop's own
// buttons: the cheapest upgrade of a selected character the coins cover, else a character
// sold for diamonds the diamonds cover, one tap at a time, at most kBuysPerVisit purchases
// between two matches, then back to the home page. True while shopping goes on, with the
// widget to tap next in `tap` (null: wait a little); false once there is nothing (more) to buy
// and the home page shows. `bought` counts the purchase taps of this visit.
inline constexpr int kBuysPerVisit = 4;
bool NextShopTap(UI::MainPanel& main, int& bought, const Engine::GameObject*& tap);

}  // namespace Tovu::Autoplay
