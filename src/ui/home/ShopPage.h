#pragma once
#include <string>
#include <vector>

#include "core/BusComponent.h"
#include "core/Payload.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

class ADBuyPanel;
class DiamondBuyPanel;
class RankUnlockPanel;
class SignUnlockPanel;
class StatusPanelSupervisor;
class StatusPanelSurvivor;

// The shop's survivor/hitman switch: a highlight that slides under the side shown.
// Template fields: "selectMask" (object), "survivorButton", "supervisorButton" (objects with
// Buttons; the shop page listens to them).
class TopToggle : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> selectMask;
    Engine::Ref<Engine::UI::Button> survivorButton, supervisorButton;
    bool isSurvivor = false;

    void OnBtnSurvivorClick();
    void OnBtnSupervisorClick();

    void Load(Engine::FieldReader& fields) override;

private:
    void Slide(float direction);
};

// One character card of the shop list: portrait, lock, selection edge and the marker that an
// upgrade is affordable. Tapping it sends OnSelectCharacter with its id.
// Template fields: "characterImage" (object with an Image), "selectEdge", "unlockMask",
// "levelupHint" (objects), "button" (object with a Button; the card's own by default).
class CharacterShow : public BusComponent {
public:
    Engine::Ref<Engine::UI::Image> characterImage;
    Engine::Ref<Engine::GameObject> selectEdge, unlockMask, levelupHint;
    Engine::Ref<Engine::UI::Button> button;
    int index = 0;
    bool isSurvivor = true;
    bool isUnlock = false;

    void Init(int id, bool unlocked, bool isSelect, bool survivor);
    void OnClick();

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}
};

// The character shop, the main panel's second page: every character of one side as a card,
// the chosen one as a turnable model with its texts, and either its two upgrade tracks (owned)
// or how to obtain it.
// Template fields: "modPos" (object with a ModelView), "topToggle", "survivorStatus",
// "supervisorStatus", "ADBuyPanel", "diamondBuyPanel", "rankUnlockPanel", "signUnlockPanel"
// (objects with those components), "skillInfo", "characterInfo", "commonStatusText",
// "characterName" (objects with Texts), "characterSelectContent" (object), "characterSelectItem"
// (template path of a card), "platfrom" (object with an Image), "survivorPlatfrom",
// "HitmanPlatfrom" (sprites).
class ShopPage : public BusComponent {
public:
    Engine::Ref<Engine::UI::ModelView> modPos;
    Engine::Ref<TopToggle> topToggle;
    Engine::Ref<StatusPanelSurvivor> survivorStatus;
    Engine::Ref<StatusPanelSupervisor> supervisorStatus;
    Engine::Ref<ADBuyPanel> adBuyPanel;
    Engine::Ref<DiamondBuyPanel> diamondBuyPanel;
    Engine::Ref<RankUnlockPanel> rankUnlockPanel;
    Engine::Ref<SignUnlockPanel> signUnlockPanel;
    Engine::Ref<Engine::UI::Text> skillInfo, characterInfo, commonStatusText, characterName;
    Engine::Ref<Engine::GameObject> characterSelectContent;
    std::string characterSelectItem = "UI/UIItem/CharacterShow";
    bool _isSurvivor = true;
    std::vector<Engine::Ref<CharacterShow>> characterItem;
    Engine::Ref<Engine::UI::Image> platfrom;
    Engine::UI::SpritePtr survivorPlatfrom, HitmanPlatfrom;

    // The main panel opens: survivors are shown, the selected one in front.
    void Init();
    // Shows one character: param is [id, isSurvivor].
    void OnModChanged(const Payload& param);
    void OnBtnSurvivorClick();
    void OnBtnSupervisorClick();
    // Rebuilds the list of the side shown.
    void OnChangeToggle();
    void RefreshUpgradeHint();
    // A card of the side shown was tapped: an owned character becomes that side's selection (and
    // ends that side's trial) and true is returned; one not owned leaves the selection.
    bool OnCharacterSelect(int id);

    // The character shown now.
    int shownId() const { return shownId_; }

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;

protected:
    void OnBeforeDestroy() override {}

private:
    void ShowSide(bool survivor);
    void HideAcquisition();
    int shownId_ = 0;
    int modelId_ = 0;
    bool modelSurvivor_ = true;
};

}  // namespace Tovu::UI
