#pragma once
#include "core/BusComponent.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// The character shop, the main panel's second page. This page holds the operations the main
// panel calls on it; the character list, the status panels and the acquisition panels come
// with the shop itself, until then the page shows a card saying so.
// Template fields: "sideText" (object with a Text naming the side shown).
class ShopPage : public BusComponent {
public:
    Engine::Ref<Engine::UI::Text> sideText;
    bool _isSurvivor = true;

    // The main panel opens: survivors are shown.
    void Init();
    void OnBtnSurvivorClick();
    void OnBtnSupervisorClick();
    // Rebuilds the list of the side shown.
    void OnChangeToggle();
    void RefreshUpgradeHint();
    // A character of the side shown was chosen: an owned one becomes that side's selection (and
    // ends that side's trial) and true is returned; one not owned leaves the selection.
    bool OnCharacterSelect(int id);

    void Load(Engine::FieldReader& fields) override;

protected:
    void OnBeforeDestroy() override {}

private:
    void ShowSide(bool survivor);
};

}  // namespace Tovu::UI
