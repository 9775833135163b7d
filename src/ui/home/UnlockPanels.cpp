/*
 * Fills three shop panels with a character's price or unlock progress and turns them on. Each is
 * opened with an id and a side; the diamond panel also keeps the pair, because its buy click
 * arrives later without arguments. The ad and sign-in panels take the needed count from the config
 * tables and draw it through one shared helper, which copes with a count of 0 from a bad cell.
 */
#include "ui/home/UnlockPanels.h"

#include <algorithm>

#include <fmt/format.h>

#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"
#include "db/Shop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/home/HomeUi.h"
#include "ui/home/ShopUi.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Data;

namespace {

// The character's UnlockCost as a count of at least 1 (a bar is divided by it); 0 and logged
// when the cell is not one.
int UnlockCount(int id, bool isSurvivor) {
    auto& config = Data().config();
    const std::string key = std::to_string(id);
    const std::string* cell = nullptr;
    // Survivors and hitmen live in separate tables, so the side chooses the table; an id with no
    // row leaves cell null and ends in the error below.
    if (isSurvivor) {
        if (const auto* row = config.Data<Config::SurvivorInfo>().Find_Id(key))
            cell = &row->UnlockCost;
    } else if (const auto* row = config.Data<Config::HitmanInfo>().Find_Id(key)) {
        cell = &row->UnlockCost;
    }
    auto n = cell ? DB::PropertiesHelper::ParseInt(*cell) : std::nullopt;
    if (!n || *n < 1) {
        Engine::Log::Error("CSV/{}: row {}, column UnlockCost: \"{}\" is not a count of at least 1",
                           isSurvivor ? "SurvivorInfo" : "HitmanInfo", id, cell ? *cell : "");
        return 0;
    }
    return *n;
}

// The done count is clamped to 0..needed, so extra progress never overfills the bar: 7 of 5 shows
// "5/5" and a full bar, 2 of 5 gives 0.4. With needed at 0 the division is skipped and the result
// is an empty bar with "0/0".
void ShowProgress(Engine::UI::Image* fill, Engine::UI::Text* text, int done, int needed) {
    const int shown = std::clamp(done, 0, std::max(needed, 0));
    if (fill)
        fill->SetFillAmount(needed > 0 ? static_cast<float>(shown) / needed : 0.0f);
    if (text)
        text->SetText(fmt::format("{}/{}", shown, needed));
}

}  // namespace

// --- DiamondBuyPanel ----------------------------------------------------------------------

void DiamondBuyPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "textDiamondCost", textDiamondCost);
    ReadComp(f, "freeDianmonCount", freeDianmonCount);
    ReadComp(f, "buyButton", buyButton);
}

void DiamondBuyPanel::Awake() {
    Listen(buyButton, [this] { OnBtnDiamondBuyClick(); });
}

void DiamondBuyPanel::Show(int id, bool isSurvivor) {
    _id = id;
    _isSurvivor = isSurvivor;
    gameObject().SetActive(true);
    // A character without a price shows a dash and cannot be bought: the button stops being
    // interactable and the stored cost falls to 0. Each Show sets the button again, so one
    // unpriced character does not block the next.
    auto price = DB::Shop::DiamondPrice(Data(), {isSurvivor, id});
    _diamondCost = price.value_or(0);
    if (textDiamondCost)
        textDiamondCost->SetText(price ? std::to_string(*price) : "—");
    if (buyButton)
        buyButton->interactable = price.has_value();
    if (freeDianmonCount)
        freeDianmonCount->SetText("×" + std::to_string(_freeDianmonCount));
}

void DiamondBuyPanel::OnBtnDiamondBuyClick() {
    // The model checks, pays, grants, stores both together and sends OnMoneyChanged and
    // OnGetCharacter; a short balance opens the diamond offer.
    ShopUi::Answer(DB::Shop::BuyWithDiamonds(Data(), {_isSurvivor, _id}), false);
}

// --- ADBuyPanel ---------------------------------------------------------------------------

void ADBuyPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "fill", fill);
    ReadComp(f, "progress", progress);
    ReadComp(f, "diamondReward", diamondReward);
}

void ADBuyPanel::Show(int id, bool isSurvivor) {
    // Only survivors have their ad progress read and drawn; for a hitman the panel is just turned
    // on and its texts keep what they held.
    if (isSurvivor) {
        curAdCount = DB::Shop::AdUnlockProgress(Data(), id);
        ShowProgress(fill.get(), progress.get(), curAdCount, UnlockCount(id, true));
        if (diamondReward)
            diamondReward->SetText("×50");
    }
    gameObject().SetActive(true);
}

// --- SignUnlockPanel ----------------------------------------------------------------------

void SignUnlockPanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "signDay", signDay);
    ReadComp(f, "progressText", progressText);
    ReadComp(f, "progressFill", progressFill);
}

void SignUnlockPanel::Init(int id, bool isSurvivor) {
    gameObject().SetActive(true);
    // The same number feeds the day label and the bar, so the two cannot disagree.
    const int needed = UnlockCount(id, isSurvivor);
    if (signDay)
        signDay->SetText(std::to_string(needed));
    ShowProgress(progressFill.get(), progressText.get(), Data().signCount, needed);
}

}  // namespace Tovu::UI
