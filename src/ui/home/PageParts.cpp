/*
 * Drives the paged home screen: tabs that recolour with the selection, a horizontal scroll that
 * settles on a page, and a grid whose cell follows the safe area. SelectPage and the end of a drag
 * both just set currentIndex and targethorizontal, and Update then moves the scroll there over the
 * next frames. A drag suspends that glide, and its end reports the resulting page to the main
 * panel.
 */
#include "ui/home/PageParts.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "ui/home/MainPanel.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

// --- BottomToggle -------------------------------------------------------------------------

void BottomToggle::Load(Engine::FieldReader& f) {
    f.Read("selectColor", selectColor);
    f.Read("unSelectColor", unSelectColor);
    ReadObj(f, "selectBg", selectBg);
    ReadComp(f, "outLine", outLine);
    f.Read("index", index);
}

void BottomToggle::onSelect() {
    selected_ = true;
    if (outLine)
        outLine->outlineColor = selectColor;
    SetActive(selectBg, true);
}

void BottomToggle::onCancle() {
    selected_ = false;
    if (outLine)
        outLine->outlineColor = unSelectColor;
    SetActive(selectBg, false);
}

// --- PageScroll ---------------------------------------------------------------------------

void PageScroll::Load(Engine::FieldReader& f) {
    f.ReadRef("mainPanel", [this](Engine::GameObject* go) {
        mainPanel = go ? go->GetComponent<MainPanel>() : nullptr;
    });
    f.Read("page", page);
    f.Read("smooting", smooting);
}

void PageScroll::Awake() {
    rect = gameObject().GetComponent<Engine::UI::ScrollRect>();
}

float PageScroll::position() const {
    return rect ? rect->normalizedPosition().x : 0;
}

void PageScroll::SelectPage(int index) {
    if (index < 0 || index >= static_cast<int>(page.size()))
        return;
    currentIndex = index;
    targethorizontal = page[static_cast<std::size_t>(index)];
}

void PageScroll::JumpTo(int index) {
    SelectPage(index);
    // SelectPage leaves currentIndex alone for an index out of range, so this comparison also
    // keeps a bad index from moving the scroll.
    if (rect && index == currentIndex)
        rect->SetNormalizedPosition({targethorizontal, rect->normalizedPosition().y});
}

void PageScroll::Update() {
    if (isDrag || !rect)
        return;
    const float x = position();
    if (x == targethorizontal)
        return;
    // A whole page in 1 / smooting seconds.
    const float step = smooting * Engine::Time::deltaTime();
    const float d = targethorizontal - x;
    // The last step lands exactly on the target, which lets the equality test above end the glide.
    // With smooting 4 and a 0.02 s frame the step is 0.08, so from 0.95 towards 1 the scroll goes
    // straight to 1.
    const float next = std::fabs(d) <= step ? targethorizontal : x + std::copysign(step, d);
    rect->SetNormalizedPosition({next, rect->normalizedPosition().y});
}

void PageScroll::OnBeginDrag(Engine::UI::PointerEventData&) {
    isDrag = true;
}

void PageScroll::OnEndDrag(Engine::UI::PointerEventData&) {
    isDrag = false;
    if (page.empty())
        return;
    // The sign tells which way the scroll left its page, and there is no minimum distance. With
    // pages 0 and 1, letting go of page 0 at 0.1 gives -0.1 and selects page 1. Past either end
    // the index stays, and Update glides back.
    const float d = page[static_cast<std::size_t>(currentIndex)] - position();
    const int last = static_cast<int>(page.size()) - 1;
    if (d < 0 && currentIndex < last)
        ++currentIndex;
    else if (d > 0 && currentIndex > 0)
        --currentIndex;
    targethorizontal = page[static_cast<std::size_t>(currentIndex)];
    if (mainPanel)
        mainPanel->OnPageShown(currentIndex);
}

// --- PageContent --------------------------------------------------------------------------

Engine::Vector2 PageContent::CellSize(float screenWidth, float screenHeight, float safeWidth,
                                      float safeHeight) {
    // Both values are divisors below, so an empty safe area gets a fixed cell.
    if (safeWidth <= 0 || safeHeight <= 0)
        return {720, 1280};
    // A tall screen fixes the width at 720, a squarer one the height at 1280. A 1080 x 1920 screen
    // with a 1080 x 1800 safe area gives 720 x 1200; a 1536 x 2048 screen, all of it safe, gives
    // 960 x 1280.
    if (screenHeight / screenWidth >= 1.5f)
        return {720, 720 / safeWidth * safeHeight};
    return {1280 / safeHeight * safeWidth, 1280};
}

void PageContent::Awake() {
    grid = gameObject().GetComponent<Engine::UI::GridLayoutGroup>();
    Fit();
}

void PageContent::Update() {
    Fit();
}

void PageContent::Fit() {
    const Engine::Screen::Rect safe = Engine::Screen::safeArea();
    const Engine::Vector2 key(safe.width, safe.height);
    // Update calls this each frame, so the cell is written again only when the safe area's size
    // changes. fittedTo_ starts at -1, which lets the first real size through.
    if (!grid || key == fittedTo_)
        return;
    fittedTo_ = key;
    grid->cellSize =
        CellSize(static_cast<float>(Engine::Screen::width()),
                 static_cast<float>(Engine::Screen::height()), safe.width, safe.height);
}

}  // namespace Tovu::UI
