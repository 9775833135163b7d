#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "ui/framework/MyViewBase.h"

namespace Tovu::UI {

// The help screen of the home page: one page for each side, switched by two tabs; closing it
// goes back to the home screen. The page last shown is shown again next time.
// Template fields: "survivorRoot", "HitmanRoot" (the pages), "survivorTab", "hitmanTab"
// (objects whose "Selected" child marks the tab shown), "survivorButton", "hitmanButton",
// "closeButton" (objects with Buttons).
class GuideHelp : public MyViewBase {
public:
    Engine::Ref<Engine::GameObject> survivorRoot, HitmanRoot, survivorTab, hitmanTab;
    Engine::Ref<Engine::UI::Button> survivorButton, hitmanButton, closeButton;

    void OnbtnSurvivorClick();
    void OnbtnHitmanClick();
    void OnBtnCloseClick();

    void Load(Engine::FieldReader& fields) override;

protected:
    void InitView() override;

private:
    void ShowPage(bool survivor);
};

}  // namespace Tovu::UI
