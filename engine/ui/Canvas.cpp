/*
 * Fits UI roots to the screen and tells whether the groups above an object let it react. Each
 * Awake finds or adds the rectangle that FitToScreen and Apply later dereference, so it has to run
 * before them. FitToScreen derives the reference size first and the scale from it; ScreenToCanvas
 * then divides by that stored scale, so its result fits the screen of the last fit.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

Vector2 Canvas::ReferenceSize(int screenWidth, int screenHeight) {
    float w = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
    float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    // A 1080 x 1920 screen has ratio 1.78 and gets 720 x 1280 with scale 1.5; 1920 x 1080 has 0.56
    // and gets about 2276 x 1280 with scale 0.84.
    if (h / w < 1.5f)
        return {w * kRefHeight / h, kRefHeight};
    return {kRefWidth, h * kRefWidth / w};
}

void Canvas::Load(FieldReader& f) {
    f.Read("sortingOrder", sortingOrder);
}

void Canvas::Awake() {
    rect_ = RectOf(gameObject());
    if (!rect_)
        rect_ = &gameObject().AddComponent<RectTransform>();
    FitToScreen();
}

void Canvas::OnEnable() {
    gameObject().world().GetSystem<UiSystem>().Register(*this);
}
void Canvas::OnDisable() {
    if (auto* s = gameObject().world().FindSystem<UiSystem>())
        s->Unregister(*this);
}

void Canvas::FitToScreen() {
    int w = Screen::width(), h = Screen::height();
    reference_ = ReferenceSize(w, h);
    scale_ = static_cast<float>(w) / reference_.x;
    rect_->anchorMin = rect_->anchorMax = rect_->pivot = {0.5f, 0.5f};
    rect_->sizeDelta = reference_;
    rect_->SetRootRect({-reference_.x * 0.5f, -reference_.y * 0.5f, reference_.x, reference_.y});
    Transform& t = transform();
    Vector3 pos(w * 0.5f, h * 0.5f, 0);
    Vector3 scale(scale_, scale_, scale_);
    if (t.parent())
        return;  // a nested canvas follows its parent
    // Both values are compared first, so a repeated fit on an unchanged screen does not write to
    // the transform.
    if (t.localPosition() != pos)
        t.SetLocalPosition(pos);
    if (t.localScale() != scale)
        t.SetLocalScale(scale);
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    return {p.x / scale_, (static_cast<float>(Screen::height()) - p.y) / scale_};
}

void SafeArea::Awake() {
    rect_ = RectOf(gameObject());
    if (!rect_)
        rect_ = &gameObject().AddComponent<RectTransform>();
}

void SafeArea::Apply() {
    Screen::Rect s = Screen::safeArea();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The safe area counts y from the top; anchors count from the bottom.
    Vector2 mn(s.x / w, (h - s.y - s.height) / h);
    Vector2 mx((s.x + s.width) / w, (h - s.y) / h);
    // With a height of 2000 and a safe area from y 100, 1800 high, the anchors run from 0.05 to
    // 0.95. The zero sizeDelta then makes the rectangle match them exactly.
    rect_->anchorMin = glm::clamp(mn, Vector2(0), Vector2(1));
    rect_->anchorMax = glm::clamp(mx, Vector2(0), Vector2(1));
    rect_->sizeDelta = {0, 0};
    rect_->SetAnchoredPosition({0, 0});
}

void CanvasGroup::Load(FieldReader& f) {
    f.Read("alpha", alpha);
    f.Read("interactable", interactable);
    f.Read("blocksRaycasts", blocksRaycasts);
}

// Climbs from the object itself to the root. One enabled group that is off decides, and a group
// nearer the object cannot turn interaction back on.
bool GroupsAllowInteraction(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const RectTransform* rt = RectOf(t->gameObject());
        const CanvasGroup* g = rt ? rt->parts().group : nullptr;
        if (g && g->enabled() && !g->interactable)
            return false;
    }
    return true;
}

}  // namespace Engine::UI
