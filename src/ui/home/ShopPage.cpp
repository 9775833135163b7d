/*
 * Runs the character shop page: the toggle picks a side, a card list is rebuilt for that side, and
 * one character fills the model view, the texts and the panel below them. A change of side has a
 * fixed order: ShowSide sets `_isSurvivor`, OnModChanged shows that side's stored selection, and
 * OnChangeToggle then builds the cards, reading the flag set first. A tapped card sends its id
 * alone, and OnCharacterSelect pairs an id with the side shown. Selections and ownership are read
 * from the game data and DB::Shop, so the page keeps no copy of them.
 */
#include "ui/home/ShopPage.h"

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "db/GameDataMan.h"
#include "db/Shop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIResourcesTool.h"
#include "ui/home/HomeUi.h"
#include "ui/home/RankPanel.h"
#include "ui/home/StatusPanels.h"
#include "ui/home/UnlockPanels.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using HomeUi::Data;
using HomeUi::ShowSprite;
namespace Tweens = Engine::Tweens;

namespace {

// Table text keeps line breaks as the two characters backslash and n.
std::string WithLineBreaks(const std::string& text) {
    // The four characters `a\nb`, as stored in the table, come out as three: a, a line break, b.
    // The result is never longer than the input, so one reserve is enough. A backslash at the very
    // end is copied as it is, because the bound is tested before the next character is read.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Steps over the n as well, which would otherwise be copied after the line break.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void SetText(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
    if (text)
        text->SetText(value);
}

}  // namespace

// --- TopToggle ----------------------------------------------------------------------------

void TopToggle::Load(Engine::FieldReader& f) {
    ReadObj(f, "selectMask", selectMask);
    ReadComp(f, "survivorButton", survivorButton);
    ReadComp(f, "supervisorButton", supervisorButton);
}

// Moves the mask half its width to the left (-1) or right (1) of its anchor: a width of 200 gives
// x = -100 or 100. It starts from the present position, so a slide turned round halfway goes back
// from there without a jump, and y keeps its value.
void TopToggle::Slide(float direction) {
    if (!selectMask)
        return;
    Engine::UI::RectTransform* rect = Engine::UI::RectOf(*selectMask);
    if (!rect)
        return;
    Engine::Ref<Engine::UI::RectTransform> ref(rect);
    const Engine::Vector2 from = rect->anchoredPosition();
    const float to = direction * rect->sizeDelta.x * 0.5f;
    // Ends a slide still running on the mask; otherwise two tweens would write its position in the
    // same frames.
    Tweens::Kill(*selectMask);
    Tweens::FloatFromTo(
        from.x, to,
        [ref, y = from.y](float x) {
            if (ref)
                ref->SetAnchoredPosition({x, y});
        },
        0.25f)
        .SetTarget(*selectMask);
}

// Does nothing when the side is already chosen, so it can be called twice for one tap, as the shop
// page does. `isSurvivor` starts out false, which lets the first call from ShopPage::Init move the
// mask.
void TopToggle::OnBtnSurvivorClick() {
    if (isSurvivor)
        return;
    isSurvivor = true;
    Slide(-1);
}

void TopToggle::OnBtnSupervisorClick() {
    if (!isSurvivor)
        return;
    isSurvivor = false;
    Slide(1);
}

// --- CharacterShow ------------------------------------------------------------------------

void CharacterShow::Load(Engine::FieldReader& f) {
    ReadComp(f, "characterImage", characterImage);
    ReadObj(f, "selectEdge", selectEdge);
    ReadObj(f, "unlockMask", unlockMask);
    ReadObj(f, "levelupHint", levelupHint);
    ReadComp(f, "button", button);
}

void CharacterShow::Awake() {
    if (!button)
        button = gameObject().GetComponent<Engine::UI::Button>();
    Listen(button, [this] { OnClick(); });
}

// Sets everything a card shows except the upgrade marker, which ShopPage::RefreshUpgradeHint sets
// later from `index`. The id must therefore be stored here before that runs.
void CharacterShow::Init(int id, bool unlocked, bool isSelect, bool survivor) {
    ShowSprite(characterImage.get(), UIResourcesTool::GetModSprite(id, survivor));
    index = id;
    isUnlock = unlocked;
    isSurvivor = survivor;
    SetActive(unlockMask, !unlocked);
    SetActive(selectEdge, isSelect);
}

void CharacterShow::OnClick() {
    MsgDispatcher::Send(MsgType::OnSelectCharacter, Payload{index});
}

// --- ShopPage -----------------------------------------------------------------------------

void ShopPage::Load(Engine::FieldReader& f) {
    ReadComp(f, "modPos", modPos);
    ReadComp(f, "topToggle", topToggle);
    ReadComp(f, "survivorStatus", survivorStatus);
    ReadComp(f, "supervisorStatus", supervisorStatus);
    // This key begins with capitals, unlike the member it fills. The keys must match the template,
    // not the member names.
    ReadComp(f, "ADBuyPanel", adBuyPanel);
    ReadComp(f, "diamondBuyPanel", diamondBuyPanel);
    ReadComp(f, "rankUnlockPanel", rankUnlockPanel);
    ReadComp(f, "signUnlockPanel", signUnlockPanel);
    ReadComp(f, "skillInfo", skillInfo);
    ReadComp(f, "characterInfo", characterInfo);
    ReadComp(f, "commonStatusText", commonStatusText);
    ReadComp(f, "characterName", characterName);
    ReadObj(f, "characterSelectContent", characterSelectContent);
    // A path and not a reference: cards are created from it in OnChangeToggle.
    f.Read("characterSelectItem", characterSelectItem);
    ReadComp(f, "platfrom", platfrom);
    ReadSprite(f, "survivorPlatfrom", survivorPlatfrom);
    ReadSprite(f, "HitmanPlatfrom", HitmanPlatfrom);
}

// One tap moves the toggle and then changes the page. The toggle is tested again inside the
// listeners because they run later, when it may be gone.
void ShopPage::Awake() {
    if (topToggle) {
        Listen(topToggle->survivorButton, [this] {
            if (topToggle)
                topToggle->OnBtnSurvivorClick();
            OnBtnSurvivorClick();
        });
        Listen(topToggle->supervisorButton, [this] {
            if (topToggle)
                topToggle->OnBtnSupervisorClick();
            OnBtnSupervisorClick();
        });
    }
}

// Sets the side directly instead of calling OnBtnSurvivorClick, which returns early when survivors
// are already shown. Opening the page has to refill the model, texts and cards even then.
void ShopPage::Init() {
    if (topToggle)
        topToggle->OnBtnSurvivorClick();
    ShowSide(true);
    OnModChanged(Payload{Data().curSurvivorId, true});
    OnChangeToggle();
    RefreshUpgradeHint();
}

// Changes just the flag and the platform picture. The caller must follow with OnModChanged and
// OnChangeToggle, or the page keeps the other side's character and cards.
void ShopPage::ShowSide(bool survivor) {
    _isSurvivor = survivor;
    if (platfrom)
        ShowSprite(platfrom.get(), survivor ? survivorPlatfrom : HitmanPlatfrom);
}

void ShopPage::OnBtnSurvivorClick() {
    // The switch follows however the side was chosen (the home page's side buttons too).
    if (topToggle)
        topToggle->OnBtnSurvivorClick();
    // Compares the page's own flag, not the toggle's: the toggle has already been switched by now
    // and would always report the new side.
    if (_isSurvivor)
        return;
    ShowSide(true);
    OnModChanged(Payload{Data().curSurvivorId, true});
    OnChangeToggle();
}

void ShopPage::OnBtnSupervisorClick() {
    if (topToggle)
        topToggle->OnBtnSupervisorClick();
    if (!_isSurvivor)
        return;
    ShowSide(false);
    OnModChanged(Payload{Data().curHitmanId, false});
    OnChangeToggle();
}

// Clears all six panels, so that OnModChanged can then bring up the one that fits without knowing
// which was open before.
void ShopPage::HideAcquisition() {
    SetActive(adBuyPanel, false);
    SetActive(diamondBuyPanel, false);
    SetActive(rankUnlockPanel, false);
    SetActive(signUnlockPanel, false);
    SetActive(survivorStatus, false);
    SetActive(supervisorStatus, false);
}

// Expects [id, isSurvivor]; a payload of another shape changes nothing. The steps are the model,
// the table texts, then either the upgrade panel of an owned character or the panel for its way of
// being obtained. Showing an owned character also makes it the stored selection of its side.
void ShopPage::OnModChanged(const Payload& param) {
    int id = 0;
    bool isSurvivor = true;
    if (!TryUnpack(param, "参数错误：", id, isSurvivor))
        return;
    shownId_ = id;
    // The same model stays on its turntable (and where the player turned it).
    if (modPos && (!modPos->model() || modelId_ != id || modelSurvivor_ != isSurvivor)) {
        Engine::GameObject* model = UIResourcesTool::GetMod(id, isSurvivor);
        modPos->SetModel(model);
        // Remembers 0 when no model was found, so the id is not taken for one that is on show.
        modelId_ = model ? id : 0;
        modelSurvivor_ = isSurvivor;
    }

    DB::GameDataMan& data = Data();
    auto& config = data.config();
    const std::string key = std::to_string(id);
    std::string obtain;
    if (isSurvivor) {
        const auto* row = config.Data<Config::SurvivorInfo>().Find_Id(key);
        if (!row) {
            Engine::Log::Error("CSV/SurvivorInfo: no row with Id {}", id);
            return;
        }
        SetText(commonStatusText, "血量：" + row->Health);
        SetText(skillInfo, WithLineBreaks(row->Des_Skill));
        SetText(characterInfo, WithLineBreaks(row->Des));
        SetText(characterName, row->NameCN);
        // Copied out because `row` ends with this block, while the choice of panel comes after it.
        obtain = row->ObtainType;
    } else {
        const auto* row = config.Data<Config::HitmanInfo>().Find_Id(key);
        if (!row) {
            Engine::Log::Error("CSV/HitmanInfo: no row with Id {}", id);
            return;
        }
        SetText(commonStatusText, "攻击力：" + row->AttackValue);
        SetText(skillInfo, WithLineBreaks(row->Des_Skill));
        SetText(characterInfo, WithLineBreaks(row->Des));
        SetText(characterName, row->NameCN);
        obtain = row->ObtainType;
    }
    HideAcquisition();

    const DB::Shop::Hero hero{isSurvivor, id};
    // The status panel is filled before it is activated, so it does not appear with the numbers of
    // the previous character.
    if (DB::Shop::Owns(data, hero)) {
        if (isSurvivor && survivorStatus) {
            survivorStatus->Init(id);
            survivorStatus->gameObject().SetActive(true);
        } else if (!isSurvivor && supervisorStatus) {
            supervisorStatus->Init(id);
            supervisorStatus->gameObject().SetActive(true);
        }
        // Stored only when it changes: opening the shop writes nothing.
        int& current = isSurvivor ? data.curSurvivorId : data.curHitmanId;
        // `current` refers to the field in the game data, so the assignment itself changes the
        // selection and the save that follows sees the new id.
        if (current != id) {
            current = id;
            data.SaveCurSelectCharacter();
        }
        return;
    }
    // Reached just for a character that is not owned. The table's ObtainType picks the panel, for
    // example "cost" the diamond panel; an unknown word is logged and all six panels stay hidden.
    if (obtain == "ad") {
        if (adBuyPanel)
            adBuyPanel->Show(id, isSurvivor);
    } else if (obtain == "cost") {
        if (diamondBuyPanel)
            diamondBuyPanel->Show(id, isSurvivor);
    } else if (obtain == "rank") {
        if (rankUnlockPanel)
            rankUnlockPanel->Show(id, isSurvivor);
    } else if (obtain == "sign") {
        if (signUnlockPanel)
            signUnlockPanel->Init(id, isSurvivor);
    } else {
        Engine::Log::Error("类型不存在:{}", obtain);
    }
}

// Removes the old cards and adds one for each table row of the side shown whose Id is a number.
// The references are dropped first, so later passes over `characterItem` do not meet cards that
// are being destroyed. Without a content object the list simply stays empty.
void ShopPage::OnChangeToggle() {
    characterItem.clear();
    if (!characterSelectContent)
        return;
    Engine::Transform& content = characterSelectContent->transform();
    // A copy, so the loop does not depend on the transform's own list while the children are
    // switched off and destroyed.
    const std::vector<Engine::Transform*> old = content.children();
    for (Engine::Transform* child : old) {
        // Out of the layout now; gone at the end of the frame.
        child->gameObject().SetActive(false);
        Engine::Destroy(child->gameObject());
    }
    DB::GameDataMan& data = Data();
    auto& config = data.config();
    // The edge goes to the stored selection. If the player had tapped a character not owned, a
    // rebuild moves the edge back from it.
    const int current = _isSurvivor ? data.curSurvivorId : data.curHitmanId;
    auto add = [&](const std::string& idText) {
        // A row whose Id is not a number gets no card, and the rows after it are still added.
        auto id = DB::PropertiesHelper::ParseInt(idText);
        if (!id)
            return;
        Engine::GameObject* go = Engine::Instantiate(characterSelectItem, &content);
        CharacterShow* card = go ? go->GetComponent<CharacterShow>() : nullptr;
        if (!card) {
            Engine::Log::Error("{} holds no CharacterShow", characterSelectItem);
            return;
        }
        card->Init(*id, DB::Shop::Owns(data, {_isSurvivor, *id}), *id == current, _isSurvivor);
        characterItem.emplace_back(card);
    };
    if (_isSurvivor)
        for (const auto& row : config.Data<Config::SurvivorInfo>().GetRowList())
            add(row.Id);
    else
        for (const auto& row : config.Data<Config::HitmanInfo>().GetRowList())
            add(row.Id);
    RefreshUpgradeHint();
}

// Pairs each card's id with `_isSurvivor`, so the list and the flag must belong to the same side.
// OnChangeToggle calls it last, once the new cards have their ids.
void ShopPage::RefreshUpgradeHint() {
    const DB::GameDataMan& data = Data();
    for (const auto& card : characterItem)
        if (card)
            SetActive(card->levelupHint,
                      DB::Shop::HasAffordableUpgrade(data, {_isSurvivor, card->index}));
}

// The edge moves to the tapped card whether it is owned or not. SelectCharacter runs before
// OnModChanged, so the page is drawn from the state that the selection leaves behind, and its
// result tells the caller whether the character was owned.
bool ShopPage::OnCharacterSelect(int id) {
    for (const auto& card : characterItem)
        if (card)
            SetActive(card->selectEdge, card->index == id);
    DB::GameDataMan& data = Data();
    const bool owned = DB::Shop::SelectCharacter(data, {_isSurvivor, id});
    OnModChanged(Payload{id, _isSurvivor});
    return owned;
}

}  // namespace Tovu::UI
