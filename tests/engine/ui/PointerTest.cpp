#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBot.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// Snaps pages after a drag, beside the scroll view on the same object.
class DragProbe : public Component, public IDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    int begins = 0, drags = 0, ends = 0;
};

Button& MakeButton(Image& img, int& clicks) {
    auto& b = img.gameObject().AddComponent<Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
}
}  // namespace

TEST_F(UiTest, TheTopMostInteractableElementTakesTheHit) {
    int lowClicks = 0, highClicks = 0;
    auto& low = ImageElement("Low", {300, 300});
    MakeButton(low, lowClicks);
    auto& popup = Element("Popup", {0, 0});
    popup.SetStretch();
    auto& high = ImageElement("High", {100, 100}, {0, 0}, &popup.gameObject());
    MakeButton(high, highClicks);
    auto& label = ImageElement("Label", {60, 60}, {0, 0}, &high.gameObject());
    label.raycastTarget = false;  // decoration does not take hits

    ui().LayoutNow();
    EXPECT_EQ(ui().Raycast({360, 640}), &high);
    EXPECT_EQ(ui().Raycast({360 + 100, 640}), &low);  // outside the small one
    EXPECT_EQ(ui().Raycast({10, 10}), nullptr);

    ASSERT_TRUE(UiBot::ClickAndStep(world, "Canvas/Low"));  // its centre is under "High"
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // A group that is not interactable lets hits through to what lies below.
    auto& group = popup.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    ui().LayoutNow();
    EXPECT_EQ(ui().Raycast({360, 640}), &low);
    ASSERT_TRUE(UiBot::ClickAndStep(world, "Canvas/Popup/High"));
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);

    group.interactable = true;
    group.blocksRaycasts = false;
    ui().LayoutNow();
    EXPECT_EQ(ui().Raycast({360, 640}), &low);

    // Hidden objects take nothing.
    group.blocksRaycasts = true;
    popup.gameObject().SetActive(false);
    EXPECT_FALSE(UiBot::ClickAndStep(world, "Canvas/Popup/High"));
    EXPECT_EQ(ui().Raycast({360, 640}), &low);
}

TEST_F(UiTest, ButtonClicksOnlyWhenPressedAndReleasedOverItWhileInteractable) {
    int clicks = 0;
    auto& img = ImageElement("Btn", {200, 100});
    auto& b = MakeButton(img, clicks);
    b.pressed.color = {0.5f, 0.5f, 0.5f, 1};
    auto& in = Input::Instance();

    in.PushPointer({0, PointerPhase::Down, {360, 640}});
    UiBot::Step(world);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(img.tint, b.pressed.color);
    in.PushPointer({0, PointerPhase::Move, {600, 640}});
    in.PushPointer({0, PointerPhase::Up, {600, 640}});  // released away from it
    UiBot::Step(world);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(img.tint, b.normal.color);

    EXPECT_TRUE(UiBot::ClickAndStep(world, "Canvas/Btn"));
    EXPECT_EQ(clicks, 1);

    b.interactable = false;
    EXPECT_TRUE(UiBot::ClickAndStep(world, "Canvas/Btn"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img.tint, b.disabled.color);
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    auto& groupGo = Element("Tabs", {600, 100}).gameObject();
    auto& group = groupGo.AddComponent<ToggleGroup>();
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        auto& img =
            ImageElement("Tab" + std::to_string(i), {100, 100}, {-200.0f + i * 200, 0}, &groupGo);
        t[i] = &img.gameObject().AddComponent<Toggle>();
        t[i]->graphic = &ImageElement("Check", {20, 20}, {}, &img.gameObject()).gameObject();
        t[i]->SetGroup(&group);
    }
    t[0]->SetIsOn(true);
    int changes = 0;
    t[1]->onValueChanged.AddListener([&](bool on) { changes += on ? 1 : 0; });
    ASSERT_TRUE(UiBot::ClickAndStep(world, "Canvas/Tabs/Tab1"));
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_FALSE(t[0]->graphic->activeSelf());
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(UiBot::ClickAndStep(world, "Canvas/Tabs/Tab1"));  // stays on
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(group.ActiveToggle(), t[1]);
}

TEST_F(UiTest, ScrollViewDragsWithinItsContentAndTakesTheDragFromAButton) {
    auto& view = ImageElement("View", {400, 400});
    view.gameObject().AddComponent<RectMask>();
    auto& content = Element("Content", {400, 1000}, {}, &view.gameObject());
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 1000};
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = &content.gameObject();
    scroll.inertia = false;
    auto& probe = view.gameObject().AddComponent<DragProbe>();
    auto& back = ImageElement("Back", {0, 0}, {}, &content.gameObject());
    back.rectTransform().SetStretch();
    int clicks = 0;
    auto& item = ImageElement("Item", {200, 100}, {0, -100}, &content.gameObject());
    item.rectTransform().anchorMin = item.rectTransform().anchorMax = {0.5f, 1};
    MakeButton(item, clicks);
    UiBot::Step(world);
    EXPECT_NEAR(scroll.normalizedPosition().y, 1, 1e-4f);

    // Dragging up from the button scrolls the content up by the same distance; no click.
    Vector2 at;
    ASSERT_TRUE(UiBot::ScreenPointOf(world, "Canvas/View/Content/Item", at));
    UiBot::Drag(world, at, at + Vector2(0, -150));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.anchoredPosition().y, 150, 1e-3f);
    // Every drag handler on the object hears the drag.
    EXPECT_EQ(probe.begins, 1);
    EXPECT_EQ(probe.ends, 1);
    EXPECT_GE(probe.drags, 4);

    // Never past the bottom: 1000 of content in a 400 view moves at most 600.
    UiBot::Drag(world, {360, 700}, {360, 100}, 3);
    UiBot::Drag(world, {360, 700}, {360, 100}, 3);
    EXPECT_NEAR(content.anchoredPosition().y, 600, 1e-3f);
    EXPECT_NEAR(scroll.normalizedPosition().y, 0, 1e-4f);

    // The wheel scrolls back towards the top.
    Input::Instance().PushPointer({0, PointerPhase::Move, {360, 640}});
    Input::Instance().AddWheel(2);
    UiBot::Step(world);
    EXPECT_NEAR(content.anchoredPosition().y, 600 - 2 * scroll.scrollSensitivity, 1e-3f);

    // Clipping: the part of the content outside the view is neither drawn nor hit.
    scroll.SetNormalizedPosition({0, 1});
    UiBot::Step(world);
    EXPECT_EQ(ui().Raycast({360, 640 + 150}), &back);
    EXPECT_EQ(ui().Raycast({360, 640 + 250}), nullptr);  // below the view the content goes on
    const auto& list = ui().BuildDrawList();
    ASSERT_FALSE(list.commands.empty());
    EXPECT_TRUE(list.commands.back().clip.enabled());
    EXPECT_NEAR(list.commands.back().clip.y, 440, 1e-3f);
    EXPECT_NEAR(list.commands.back().clip.height, 400, 1e-3f);
}

// A ladder filled and scrolled in the same frame, before anything has laid it out: the
// position set is the position the next frame shows.
TEST_F(UiTest, AScrollPositionSetBeforeTheLayoutHolds) {
    auto& view = ImageElement("View", {400, 400});
    auto& content = Element("Content", {0, 400}, {}, &view.gameObject());
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = &content.gameObject();
    scroll.inertia = false;
    UiBot::Step(world);
    content.sizeDelta = {0, 1400};
    content.SetAnchoredPosition({0, 0});
    view.rectTransform().SetAnchoredPosition({0, 100});
    scroll.SetNormalizedPosition({0, 0.5f});
    UiBot::Step(world);
    EXPECT_NEAR(content.anchoredPosition().y, 500, 1e-3f);
    EXPECT_NEAR(scroll.normalizedPosition().y, 0.5f, 1e-4f);
}
