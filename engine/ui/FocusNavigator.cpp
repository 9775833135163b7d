/*
 * Moves a keyboard focus between widgets, presses the focused one and draws a ring around it.
 * Update turns keys into MoveFocus, PressFocused or PressEscape, and these act only on widgets
 * that pass Reaches, a raycast at the widget's centre. Update merely records whether the ring
 * should be seen; LateUpdate creates it when first needed and places it. Focus and ring are held
 * in Ref members and tested before use.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

namespace {

// A rounded frame, white for tinting, nine-sliced by the ring.
std::shared_ptr<Bitmap> FrameBitmap() {
    // The radius of 16 equals the slice border passed in PlaceRing, so the curved corners stay
    // inside the corner slices and are not stretched.
    constexpr int kSize = 48;
    constexpr float kRadius = 16, kWidth = 5;
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = kSize;
    b->rgba.assign(static_cast<size_t>(kSize * kSize * 4), 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance to a rounded square's edge, negative inside.
            const float px = std::fabs(x + 0.5f - kSize * 0.5f) - (kSize * 0.5f - kRadius - 1);
            const float py = std::fabs(y + 0.5f - kSize * 0.5f) - (kSize * 0.5f - kRadius - 1);
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
            const float d = outside + std::min(std::max(px, py), 0.0f) - kRadius;
            // The first factor fades the outer edge around d = 0, the second the inner edge around
            // d = -5. On a middle row, pixel 0 has d = 0.5 and is clear, pixels 1 to 5 are opaque,
            // and pixel 6 has d = -5.5 and is clear again.
            const float a = Mathf::Clamp01(0.5f - d) * Mathf::Clamp01(0.5f + d + kWidth);
            b->rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(255 * a);
        }
    return b;
}

// The point is in screen pixels with y down, the form Reaches hands to Raycast; an object without
// a RectTransform counts as the top left corner.
Vector2 CentreOf(const Selectable& s) {
    const RectTransform* rt = RectOf(s.gameObject());
    return rt ? rt->ScreenCenterTopLeft() : Vector2(0, 0);
}

// Returns the nearest object, from go upwards, with an active component that implements I, or
// null. A hit on a label inside a button therefore leads to the button.
template <class I>
GameObject* HandlerAbove(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                return &t->gameObject();
    return nullptr;
}

// A toggle that is off turns on. One that is on turns off, unless its group forbids having none
// on, in which case it is set on again. Other kinds of Selectable do nothing.
void Press(Selectable& s) {
    if (auto* b = dynamic_cast<Button*>(&s))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(&s))
        t->SetIsOn(!t->isOn() || (t->group() && !t->group()->allowSwitchOff));
}

}  // namespace

void FocusNavigator::Load(FieldReader& f) {
    f.Read("ringColor", ringColor);
    f.Read("ringWidth", ringWidth);
}

bool FocusNavigator::Reaches(const Selectable& widget) {
    if (!widget.IsInteractable() || !widget.gameObject().activeInHierarchy())
        return false;
    UiSystem* ui = gameObject().world().FindSystem<UiSystem>();
    if (!ui)
        return false;
    // What a tap at its centre would press.
    Graphic* hit = ui->Raycast(CentreOf(widget));
    // The nearest click handler must sit on the widget's own object. If something else covers the
    // centre, the search ends at another object or at null, and the widget is out of reach.
    return hit && HandlerAbove<IPointerClickHandler>(&hit->gameObject()) == &widget.gameObject();
}

std::vector<Selectable*> FocusNavigator::Reachable() {
    std::vector<Selectable*> all;
    std::vector<Selectable*> found;
    for (Transform* child : transform().children()) {
        found.clear();
        child->gameObject().GetComponentsInChildren(found);
        for (Selectable* s : found)
            if (Reaches(*s))
                all.push_back(s);
    }
    // Reading order: rows from the top, then from the left.
    std::stable_sort(all.begin(), all.end(), [](Selectable* a, Selectable* b) {
        const Vector2 pa = CentreOf(*a), pb = CentreOf(*b);
        if (std::fabs(pa.y - pb.y) > 8)
            return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return all;
}

bool FocusNavigator::JoystickShown() const {
    std::vector<Joystick*> sticks;
    gameObject().GetComponentsInChildren(sticks);
    return std::any_of(sticks.begin(), sticks.end(),
                       [](const Joystick* j) { return j->isActiveAndEnabled(); });
}

// The list is rebuilt on every call, so a focus that was hidden, covered or destroyed since the
// last move is not found in it and the focus restarts at the first widget.
void FocusNavigator::MoveFocus(Move move) {
    const std::vector<Selectable*> widgets = Reachable();
    if (widgets.empty()) {
        focused_ = nullptr;
        return;
    }
    Selectable* current = focused_.get();
    auto at = std::find(widgets.begin(), widgets.end(), current);
    if (at == widgets.end()) {
        focused_ = widgets.front();
        return;
    }
    if (move == Move::Next) {
        // Tab wraps from the last widget to the first.
        focused_ = ++at == widgets.end() ? widgets.front() : *at;
        return;
    }
    // The nearest widget in the direction, straight lines weighing more than diagonals.
    const Vector2 from = CentreOf(*current);
    // Up is negative y because CentreOf counts y from the top.
    const Vector2 dir = move == Move::Up     ? Vector2(0, -1)
                        : move == Move::Down ? Vector2(0, 1)
                        : move == Move::Left ? Vector2(-1, 0)
                                             : Vector2(1, 0);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : widgets) {
        if (s == current)
            continue;
        const Vector2 d = CentreOf(*s) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        // Leaves out widgets that are behind, level with or at most one pixel ahead of the current
        // one.
        if (along <= 1)
            continue;
        // The cross product gives the sideways distance. Moving right, a widget at offset (100, 0)
        // scores 100 and one at (60, 40) scores 60 + 80 = 140, so the straight one wins although
        // it is farther along.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // With nothing in that direction the focus stays where it is.
    if (best)
        focused_ = best;
}

bool FocusNavigator::PressFocused() {
    Selectable* s = focused_.get();
    // Checked again at the press, since a pop-up may have covered the widget after it took the
    // focus.
    if (!s || !Reaches(*s))
        return false;
    Press(*s);
    return true;
}

// Marks are tried from the last found to the first, and one that cannot be reached is passed over,
// so the next one below gets its turn. At most one is pressed.
bool FocusNavigator::PressEscape() {
    std::vector<EscapeButton*> marks;
    gameObject().GetComponentsInChildren(marks);
    // Drawn last is on top.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if (auto* s = (*it)->gameObject().GetComponent<Selectable>(); s && Reaches(*s)) {
            Press(*s);
            return true;
        }
    return false;
}

void FocusNavigator::Update() {
    Input& in = Input::Instance();
    // Comes before the keys, so a key pressed in the same frame as a touch can show the ring
    // again.
    if (!in.pointerEvents().empty())
        ShowRing(false);
    const bool arrows = !JoystickShown();
    bool moved = true;
    if (in.GetKeyDown(Key::Tab))
        MoveFocus(Move::Next);
    else if (arrows && in.GetKeyDown(Key::Up))
        MoveFocus(Move::Up);
    else if (arrows && in.GetKeyDown(Key::Down))
        MoveFocus(Move::Down);
    else if (arrows && in.GetKeyDown(Key::Left))
        MoveFocus(Move::Left);
    else if (arrows && in.GetKeyDown(Key::Right))
        MoveFocus(Move::Right);
    else
        moved = false;
    // MoveFocus clears the focus when no widget is reachable, and the ring then goes too.
    if (moved)
        ShowRing(focused_.get() != nullptr);
    // Enter works even while the ring is hidden, but Space needs a visible ring. The ring appears
    // only if the press succeeded.
    if ((in.GetKeyDown(Key::Enter) || (ringShown_ && in.GetKeyDown(Key::Space))) && PressFocused())
        ShowRing(true);
    if (in.GetKeyDown(Key::Escape) || in.GetButtonDown(GamepadButton::East))
        PressEscape();
}

// Showing only sets the flag, because the ring object may not exist yet; PlaceRing activates it.
void FocusNavigator::ShowRing(bool shown) {
    ringShown_ = shown;
    if (!shown && ring_)
        ring_->SetActive(false);
}

void FocusNavigator::LateUpdate() {
    PlaceRing();
}

void FocusNavigator::PlaceRing() {
    Selectable* s = focused_.get();
    if (!ringShown_ || !s || !s->gameObject().activeInHierarchy()) {
        if (ring_)
            ring_->SetActive(false);
        return;
    }
    if (!ring_) {
        // Built once and shared by all navigators.
        static const SpritePtr frame =
            Sprites::FromBitmap("FocusRing", FrameBitmap(), {16, 16, 16, 16});
        GameObject& go = gameObject().world().CreateObject("FocusRing", &transform());
        go.AddComponent<RectTransform>();
        Image& image = go.AddComponent<Image>();
        image.sprite = frame;
        image.type = Image::Type::Sliced;
        // The ring lies over the focused widget. If it took raycasts, Reaches could hit it instead
        // of the widget.
        image.raycastTarget = false;
        ring_ = &go;
    }
    GameObject& ring = *ring_;
    ring.SetActive(true);
    // Last among the siblings, it draws over the other children; the check avoids reordering when
    // it is already there.
    if (ring.transform().GetSiblingIndex() != static_cast<int>(transform().children().size()) - 1)
        ring.transform().SetAsLastSibling();
    if (auto* image = ring.GetComponent<Image>())
        image->color = ringColor;
    const RectTransform* target = RectOf(s->gameObject());
    RectTransform* rt = RectOf(ring);
    const Vector3 scale = transform().localScale();
    // Corners are divided by this scale below, so a zero would give no usable position.
    if (!target || !rt || scale.x == 0 || scale.y == 0)
        return;
    Vector3 c[4];
    target->GetWorldCorners(c);
    const Vector3 origin = transform().position();
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& p : c) {
        // With the origin at (540, 960) and scale 1.5, a corner at (690, 1110) becomes (100, 100).
        const Vector2 local((p.x - origin.x) / scale.x, (p.y - origin.y) / scale.y);
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // With all anchors on one point, sizeDelta is the full size. A 200 x 80 widget and ringWidth 6
    // give 212 x 92.
    rt->sizeDelta = hi - lo + Vector2(2 * ringWidth);
    rt->SetAnchoredPosition((lo + hi) * 0.5f);
}

}  // namespace Engine::UI
