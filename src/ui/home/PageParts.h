#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

class MainPanel;

// One bottom tab of the main panel: its label's outline colour and its highlight follow the
// selection; `index` is the page it shows.
// Template fields: "selectColor", "unSelectColor", "selectBg" (object), "outLine" (object with
// the label Text), "index".
class BottomToggle : public Engine::Component {
public:
    Engine::Color selectColor{1, 0.79f, 0.24f, 1};
    Engine::Color unSelectColor{0.11f, 0.13f, 0.25f, 1};
    Engine::Ref<Engine::GameObject> selectBg;
    Engine::Ref<Engine::UI::Text> outLine;
    int index = 0;

    void onSelect();
    void onCancle();
    bool selected() const { return selected_; }

    void Load(Engine::FieldReader& fields) override;

private:
    bool selected_ = false;
};

// The two pages of the main panel side by side in a horizontal scroll view: a swipe snaps to
// the next or the previous page, and the scroll glides to the page chosen.
// Template fields (on the object with the ScrollRect): "mainPanel" (object), "page" (the
// horizontal scroll position of each page), "smooting".
class PageScroll : public Engine::Component, public Engine::UI::IDragHandler {
public:
    Engine::Ref<Engine::UI::ScrollRect> rect;
    std::vector<float> page{0, 1};
    float smooting = 4;
    Engine::Ref<MainPanel> mainPanel;
    float targethorizontal = 0;
    bool isDrag = false;
    int currentIndex = 0;

    // Glides to page `index`; out of range is ignored.
    void SelectPage(int index);
    // Shows page `index` at once (a tutorial step that must be on the home page).
    void JumpTo(int index);
    float position() const;

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;
    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData&) override {}
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
};

// The grid that holds the pages: one cell is one screen of the canvas's safe area.
class PageContent : public Engine::Component {
public:
    Engine::Ref<Engine::UI::GridLayoutGroup> grid;

    void Awake() override;
    void Update() override;
    // The cell size for a safe area of `safeWidth` x `safeHeight` pixels on a screen of
    // `screenWidth` x `screenHeight`.
    static Engine::Vector2 CellSize(float screenWidth, float screenHeight, float safeWidth,
                                    float safeHeight);

private:
    void Fit();
    Engine::Vector2 fittedTo_{-1, -1};
};

}  // namespace Tovu::UI
