/*
 * Shows and sells the two upgrade tracks of one character, and draws the badge and the bobbing
 * marker for upgrades within reach. Init stores the character's id and refreshes both tracks. A
 * tap goes through OnBtnUpgradeClick to DB::Shop, and OnTrackChanged then reads both tracks anew
 * and sends RefreshLevelUpHint. The widgets keep one figure of their own, the price from the last
 * refresh, which is compared with the coins before a purchase.
 */
#include "ui/home/StatusPanels.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "core/MsgDispatcher.h"
#include "db/GameDataMan.h"
#include "db/Shop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/home/HomeUi.h"
#include "ui/home/ShopUi.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Data;
using HomeUi::ShowSprite;
namespace Tweens = Engine::Tweens;
using DB::Shop::Track;

namespace {
// Must agree with the indexes given to LoadTrack, where 0 is speed on both sides and 1 is the
// track that differs.
Track TrackOf(int i) {
    return i == 0 ? Track::Speed : Track::Second;
}
}  // namespace

// --- StatusBar ----------------------------------------------------------------------------

void StatusBar::Load(Engine::FieldReader& f) {
    ReadCompList(f, "innerBars", innerBars);
    ReadSprite(f, "upgradeSp", upgradeSp);
    ReadSprite(f, "unUpgradeSp", unUpgradeSp);
}

void StatusBar::setLevel(int curLevel) {
    shownLevel_ = curLevel;
    // With `curLevel` 3, segments 0, 1 and 2 get the upgraded sprite and the rest the other one.
    for (std::size_t i = 0; i < innerBars.size(); ++i)
        ShowSprite(innerBars[i].get(), static_cast<int>(i) < curLevel ? upgradeSp : unUpgradeSp);
}

// --- StatusPanel --------------------------------------------------------------------------

void StatusPanel::LoadTrack(Engine::FieldReader& f, int i, const char* bar, const char* value,
                            const char* cost, const char* button, const char* maxLevel,
                            const char* affordable) {
    TrackWidgets& t = tracks_[i];
    ReadComp(f, bar, t.bar);
    ReadComp(f, value, t.value);
    ReadComp(f, cost, t.cost);
    ReadComp(f, button, t.upgradeButton);
    ReadObj(f, maxLevel, t.maxLevel);
    ReadObj(f, affordable, t.affordable);
}

void StatusPanelSupervisor::Load(Engine::FieldReader& f) {
    LoadTrack(f, 0, "speedStatus", "speedLevel", "speedCost", "speedUpgradeButton", "speedMaxLevel",
              "availableSpeedUpgrade");
    LoadTrack(f, 1, "scopeStatus", "scopeLevel", "scopeCost", "scopeUpgradeButton", "scopeMaxLevel",
              "availableScopeUpgrade");
}

void StatusPanelSurvivor::Load(Engine::FieldReader& f) {
    LoadTrack(f, 0, "speedStatus", "speedLevel", "speedCost", "speedUpgradeButton", "speedMaxLevel",
              "upgradeHintSpeed");
    LoadTrack(f, 1, "healStatus", "healLevel", "healCost", "healUpgradeButton", "healMaxLevel",
              "upgradeHintHeal");
}

void StatusPanel::Awake() {
    // `i` is captured by value, so each button keeps its own track number after the loop has
    // ended.
    for (int i = 0; i < 2; ++i)
        Listen(tracks_[i].upgradeButton, [this, i] { OnBtnUpgradeClick(i); });
}

void StatusPanel::Init(int id) {
    heroId = id;
    Refresh(0);
    Refresh(1);
}

void StatusPanel::Refresh(int i) {
    TrackWidgets& w = tracks_[i];
    const DB::GameDataMan& data = Data();
    const DB::Shop::Hero hero{survivor_, heroId};
    // The inner TrackOf is this file's index conversion, the outer one reads the track. If there
    // is no such track, the widgets keep what they showed.
    auto info = DB::Shop::TrackOf(data, hero, TrackOf(i));
    if (!info)
        return;
    if (w.bar)
        w.bar->setLevel(info->level);
    // The second track's format is known only at run time, as the subclass passes it in, so fmt
    // needs the runtime wrapper. It must hold a placeholder that suits the value.
    if (w.value)
        w.value->SetText(i == 0 ? fmt::format("移动速度：{}", info->value)
                                : fmt::format(fmt::runtime(secondFormat_), info->value));
    const bool top = info->level >= DB::Shop::kMaxLevel;
    if (!top) {
        // A row without a sound price shows no price and sells nothing (logged by the model).
        const int price = info->nextPrice.value_or(0);
        if (w.cost)
            w.cost->SetText(info->nextPrice ? std::to_string(price) : "—");
        SetActive(w.affordable, info->nextPrice && data.coin >= price);
        w.upgradeCost = price;
    } else {
        SetActive(w.affordable, false);
        w.upgradeCost = 0;
    }
    if (w.upgradeButton) {
        w.upgradeButton->gameObject().SetActive(!top);
        // Without a price `upgradeCost` is 0, which the coin test in OnBtnUpgradeClick would let
        // through, so the button itself is disabled. At the top level the button is hidden anyway.
        w.upgradeButton->interactable = top || info->nextPrice.has_value();
    }
    SetActive(w.maxLevel, top);
}

// `i` must be 0 or 1, since 1 - i is used to reach the other track. The message goes out after
// both tracks are up to date.
void StatusPanel::OnTrackChanged(int i) {
    Refresh(i);
    // The balance fell: the other track's marker may be out of reach now.
    Refresh(1 - i);
    MsgDispatcher::Send(MsgType::RefreshLevelUpHint);
}

void StatusPanel::OnBtnUpgradeClick(int i) {
    DB::GameDataMan& data = Data();
    // With 50 coins and a price of 80 the offer opens and the model is not asked; 80 coins are
    // enough. A negative balance is turned away even when the price is 0.
    if (data.coin < tracks_[i].upgradeCost || data.coin < 0) {
        ShopUi::OpenNotEnoughMoney(true);
        return;
    }
    // The model pays, applies, counts the upgrade task, stores it all at once and sends
    // OnMoneyChanged.
    const auto result = DB::Shop::TryUpgrade(data, {survivor_, heroId}, TrackOf(i));
    // The model decides for itself, so it can still answer NotEnough after the test above. The
    // return value is not needed: the tracks are refreshed after success and refusal alike.
    ShopUi::Answer(result, true);
    OnTrackChanged(i);
}

// --- AvailableUpgradeHint -----------------------------------------------------------------

void AvailableUpgradeHint::Load(Engine::FieldReader& f) {
    ReadComp(f, "hintNumber", hintNumber);
}

void AvailableUpgradeHint::SetNumber() {
    const int count = DB::Shop::AffordableUpgradeCount(Data());
    if (count == 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    if (hintNumber)
        hintNumber->SetText(std::to_string(count));
}

// --- UpgradeHintAnim ----------------------------------------------------------------------

void UpgradeHintAnim::Awake() {
    // Takes the resting place once, before OnEnable starts to move the marker.
    if (const auto* rect = Engine::UI::RectOf(gameObject()))
        pos = {rect->anchoredPosition().x, rect->anchoredPosition().y, 0};
}

void UpgradeHintAnim::OnEnable() {
    Tweens::Kill(gameObject());
    Engine::UI::RectTransform* rect = Engine::UI::RectOf(gameObject());
    if (!rect)
        return;
    // A marker disabled in mid-swing would otherwise start again from an offset position.
    rect->SetAnchoredPosition({pos.x, pos.y});
    // A punch of 3 units upward with two swings that die out, once a second, forever.
    Engine::Ref<Engine::UI::RectTransform> ref(rect);
    const Engine::Vector3 rest = pos;
    Tweens::FloatFromTo(
        0, 1,
        [ref, rest](float t) {
            if (ref) {
                // Two full sine waves, fading linearly. At t = 0.125 the sine is 1 and the fade
                // 0.875, so the marker is 2.625 units up; at t = 1 the offset is 0, so the next
                // round starts without a jump.
                const float swing = std::sin(t * 2 * 2 * std::numbers::pi_v<float>) * (1 - t);
                ref->SetAnchoredPosition({rest.x, rest.y + 3 * swing});
            }
        },
        1.0f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1)
        .SetTarget(gameObject());
}

}  // namespace Tovu::UI
