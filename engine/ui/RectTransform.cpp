/*
 * Places UI elements inside their parents and maps points between an element and the screen.
 * ApplyLayout turns anchors, pivot and sizeDelta into rect_ and a Transform position, and
 * remembers the parent rectangle and the position it wrote. SetAnchoredPosition and SetSize reuse
 * that parent rectangle between layouts, and the next layout compares against the written position
 * to spot moves made from outside. Corner and mapping queries ask the UiSystem for a layout first,
 * so the matrix they read is up to date.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

RectTransform* RectOf(const GameObject& go) {
    const auto& comps = go.components();
    // Name pointers are unique within one program: a cheap test before the full lookup.
    if (!comps.empty() && typeid(*comps.front()).name() == typeid(RectTransform).name())
        return static_cast<RectTransform*>(comps.front().get());
    return go.GetComponent<RectTransform>();
}

void RectTransform::Load(FieldReader& f) {
    bool stretch = false;
    // Stretch overwrites the anchors, size and position, so it comes first and the other fields
    // can adjust it. The offsets come last because they are worked out from the pivot, size and
    // position read before them.
    if (f.Read("stretch", stretch) && stretch)
        SetStretch();
    f.Read("anchorMin", anchorMin);
    f.Read("anchorMax", anchorMax);
    f.Read("pivot", pivot);
    f.Read("sizeDelta", sizeDelta);
    Vector2 v;
    if (f.Read("anchoredPosition", v))
        anchoredPosition_ = v;
    if (f.Read("offsetMin", v))
        SetOffsetMin(v);
    if (f.Read("offsetMax", v))
        SetOffsetMax(v);
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition_ = p;
    if (laidOut_)
        WriteLocalPosition();
}

// Moves the lower left edges and leaves the upper right ones where they are. With pivot 0.5, size
// 100 and position 0, going from -50 to -30 gives d = 20, size 80 and position 10, so the far edge
// stays at 50. The Transform follows at the next layout.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition_ += d * (Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition_ += d * pivot;
}

void RectTransform::SetStretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition_ = {0, 0};
}

// Uses the parent size of the last layout: anchors 0 to 1 in a parent 400 wide need a sizeDelta of
// -100 for a width of 300. rect_ is updated at once, and the pivot does not move.
void RectTransform::SetSize(Vector2 size) {
    Vector2 anchorSpan = (anchorMax - anchorMin) * parent_.size();
    sizeDelta = size - anchorSpan;
    rect_.width = size.x;
    rect_.height = size.y;
    rect_.x = -pivot.x * size.x;
    rect_.y = -pivot.y * size.y;
}

// The pivot fraction also picks the reference point between the anchors: for a parent spanning
// -200 to 200, anchors 0 and 1 and pivot 0.25 give -100, to which the anchored position is added.
Vector2 RectTransform::PivotPosition(const UiRect& parent) const {
    Vector2 aMin = parent.min() + anchorMin * parent.size();
    Vector2 aMax = parent.min() + anchorMax * parent.size();
    return aMin + (aMax - aMin) * pivot + anchoredPosition_;
}

void RectTransform::WriteLocalPosition() {
    Vector2 p = PivotPosition(parent_);
    const Vector3& cur = transform().localPosition();
    if (cur.x != p.x || cur.y != p.y)
        transform().SetLocalPosition({p.x, p.y, cur.z});
    // Recorded even when the Transform already stood there, since the next ApplyLayout measures
    // outside moves from this value.
    written_ = p;
    hasWritten_ = true;
}

void RectTransform::ApplyLayout(const UiRect& parent) {
    // Someone moved the Transform since the last layout (code or a tween): keep that move.
    const Vector3& cur = transform().localPosition();
    // If layout wrote x 10 and a tween moved it to 15, the anchored position grows by 5. This has
    // to happen before WriteLocalPosition, which would otherwise undo the move.
    if (hasWritten_ && (cur.x != written_.x || cur.y != written_.y))
        anchoredPosition_ += Vector2(cur.x, cur.y) - written_;
    // Before the first layout a position (a template's "position") offsets the element.
    if (!hasWritten_ && (cur.x != 0 || cur.y != 0))
        anchoredPosition_ += Vector2(cur.x, cur.y);
    parent_ = parent;
    Vector2 size = (anchorMax - anchorMin) * parent.size() + sizeDelta;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    laidOut_ = true;
    WriteLocalPosition();
}

const UiParts& RectTransform::parts() const {
    const auto& comps = gameObject().components();
    // The component count and the last component's address serve as the key for the cached lookup.
    // The first component of each kind wins.
    const void* last = comps.empty() ? nullptr : comps.back().get();
    if (comps.size() == partsCount_ && last == partsLast_)
        return parts_;
    parts_ = {};
    for (auto& c : comps) {
        Component* p = c.get();
        if (!parts_.graphic)
            parts_.graphic = dynamic_cast<Graphic*>(p);
        if (!parts_.group)
            parts_.group = dynamic_cast<CanvasGroup*>(p);
        if (!parts_.mask)
            parts_.mask = dynamic_cast<RectMask*>(p);
        if (!parts_.grid)
            parts_.grid = dynamic_cast<GridLayoutGroup*>(p);
        if (!parts_.safeArea)
            parts_.safeArea = dynamic_cast<SafeArea*>(p);
    }
    partsCount_ = comps.size();
    partsLast_ = last;
    return parts_;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? RectOf(p->gameObject()) : nullptr;
}

void RectTransform::EnsureLaidOut() const {
    // The system is looked up until found, then kept. Without one, rect_ stays as it was last set.
    if (!ui_)
        ui_ = gameObject().world().FindSystem<UiSystem>();
    if (ui_)
        ui_->EnsureLaidOut(*this);
}

void RectTransform::GetWorldCorners(Vector3 (&out)[4]) const {
    // Layout can move the Transform, so it runs before the matrix is read.
    EnsureLaidOut();
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Vector2 c[4] = {rect_.min(),
                          {rect_.x, rect_.y + rect_.height},
                          rect_.max(),
                          {rect_.x + rect_.width, rect_.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vector3(m * Vector4(c[i].x, c[i].y, 0, 1));
}

Vector2 RectTransform::LocalToWorld(Vector2 local) const {
    EnsureLaidOut();
    Vector4 w = transform().localToWorldMatrix() * Vector4(local.x, local.y, 0, 1);
    return {w.x, w.y};
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    EnsureLaidOut();
    // The canvas plane is z = 0 in world space; UI elements are flat in their own plane.
    const Matrix4x4& m = transform().localToWorldMatrix();
    // Solve m * (lx, ly, 0, 1) = (sx, sy, *, 1) for lx, ly using the x/y rows.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    // With scale 2 and an origin at (100, 50), det is 4 and screen point (120, 60) maps to (10,
    // 5). A determinant near zero means the element is flattened on screen; local is then left
    // untouched.
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-9f)
        return false;
    float rx = screen.x - m[3][0], ry = screen.y - m[3][1];
    local = {(d * rx - b * ry) / det, (-c * rx + a * ry) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect_.Contains(local);  // laid out by the mapping
}

Vector2 RectTransform::ScreenCenterTopLeft() const {
    Vector2 w = LocalToWorld(rect().center());
    return {w.x, static_cast<float>(Screen::height()) - w.y};
}

}  // namespace Engine::UI
