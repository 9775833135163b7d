/*
 * Switches the help screen between the survivor and the hitman page and closes it. InitView wires
 * the buttons; both tab clicks end in ShowPage, so pages and tab marks change together, and
 * closing pops the view.
 */
#include "ui/home/GuideHelp.h"

#include "engine/core/GameObject.h"
#include "ui/framework/UIManager.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

void GuideHelp::Load(Engine::FieldReader& f) {
    ReadObj(f, "survivorRoot", survivorRoot);
    ReadObj(f, "HitmanRoot", HitmanRoot);
    ReadObj(f, "survivorTab", survivorTab);
    ReadObj(f, "hitmanTab", hitmanTab);
    ReadComp(f, "survivorButton", survivorButton);
    ReadComp(f, "hitmanButton", hitmanButton);
    ReadComp(f, "closeButton", closeButton);
}

void GuideHelp::InitView() {
    if (survivorButton)
        survivorButton->onClick.AddListener([this] { OnbtnSurvivorClick(); });
    if (hitmanButton)
        hitmanButton->onClick.AddListener([this] { OnbtnHitmanClick(); });
    if (closeButton)
        closeButton->onClick.AddListener([this] { OnBtnCloseClick(); });
}

void GuideHelp::ShowPage(bool survivor) {
    SetActive(survivorRoot, survivor);
    SetActive(HitmanRoot, !survivor);
    // The list pairs each tab with whether it is the one shown: ShowPage(false) turns the survivor
    // mark off and the hitman mark on. A tab with no "Selected" child is passed over.
    for (auto [tab, on] : {std::pair{survivorTab.get(), survivor}, {hitmanTab.get(), !survivor}})
        if (tab)
            if (Engine::Transform* mark = tab->transform().Find("Selected"))
                mark->gameObject().SetActive(on);
}

void GuideHelp::OnbtnSurvivorClick() {
    ShowPage(true);
}

void GuideHelp::OnbtnHitmanClick() {
    ShowPage(false);
}

void GuideHelp::OnBtnCloseClick() {
    UIManager::Instance().PopView();
}

}  // namespace Tovu::UI
