#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"

namespace Engine::UI {

void ScrollRect::Load(FieldReader& f) {
    f.ReadRef("content", [this](GameObject* go) { content = go; });
    f.ReadRef("viewport", [this](GameObject* go) { viewport = go; });
    f.Read("horizontal", horizontal);
    f.Read("vertical", vertical);
    f.Read("inertia", inertia);
    f.Read("decelerationRate", decelerationRate);
    f.Read("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::ContentRect() const {
    GameObject* c = content.get();
    return c ? RectOf(*c) : nullptr;
}

RectTransform* ScrollRect::ViewRect() const {
    GameObject* v = viewport.get();
    return RectOf(v ? *v : gameObject());
}

void ScrollRect::Limits(Vector2& lo, Vector2& hi) const {
    // Offsets are worked out in the viewport's units, where the content is laid out.
    RectTransform* c = ContentRect();
    RectTransform* v = ViewRect();
    lo = hi = {0, 0};
    if (!c || !v)
        return;
    // The rectangles first: asking for one lays it out, which places the content.
    UiRect cr = c->rect();
    UiRect vr = v->rect();
    Vector2 pos(c->transform().localPosition());
    Vector2 cMin = pos + cr.min(), cMax = pos + cr.max();
    for (int a = 0; a < 2; ++a) {
        float contentSize = cMax[a] - cMin[a], viewSize = vr.size()[a];
        if (contentSize <= viewSize) {
            // Smaller content rests against the start: the left, or the top.
            float target = a == 0 ? vr.min()[a] - cMin[a] : vr.max()[a] - cMax[a];
            lo[a] = hi[a] = target;
        } else {
            lo[a] = vr.max()[a] - cMax[a];  // moving this far brings the far edge in
            hi[a] = vr.min()[a] - cMin[a];
        }
    }
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = ContentRect();
    if (!c)
        return;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    Vector2 lo, hi;
    Limits(lo, hi);
    Vector2 applied(Mathf::Clamp(delta.x, lo.x, hi.x), Mathf::Clamp(delta.y, lo.y, hi.y));
    if (!horizontal)
        applied.x = 0;
    if (!vertical)
        applied.y = 0;
    if (applied == Vector2(0, 0))
        return;
    c->SetAnchoredPosition(c->anchoredPosition() + applied);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    velocity = {0, 0};
    // From where the finger went down, so the content follows it exactly.
    lastDrag_ = e.pressPosition;
    // Screen pixels to content units: the viewport's world scale.
    if (RectTransform* v = ViewRect()) {
        Vector2 a, b;
        if (v->ScreenToLocal({0, 0}, a) && v->ScreenToLocal({1, 0}, b))
            unitsPerPixel_ = glm::length(b - a);
    }
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Vector2 d = (e.position - lastDrag_) * unitsPerPixel_;
    lastDrag_ = e.position;
    MoveContent(d);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0)
        velocity = glm::mix(velocity, d / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    velocity = {0, 0};
    // Wheel away from the user moves the view up the content, as browsers do.
    Vector2 d = vertical ? Vector2(0, -e.scrollDelta) : Vector2(-e.scrollDelta, 0);
    MoveContent(d * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !inertia)
        return;
    float dt = Time::unscaledDeltaTime();
    if (glm::length(velocity) < 1.0f || dt <= 0) {
        velocity = {0, 0};
        return;
    }
    velocity *= std::pow(decelerationRate, dt);
    MoveContent(velocity * dt);
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!ContentRect())
        return {0, 0};
    Vector2 lo, hi;
    Limits(lo, hi);
    // lo..hi is how far the content can still move; x counts from the left end (nothing
    // left to reveal on the right of hi == 0), y from the bottom (lo == 0 at the top).
    float rx = hi.x - lo.x, ry = hi.y - lo.y;
    float x = rx > 0.001f ? hi.x / rx : 0.0f;
    float y = ry > 0.001f ? 1.0f + lo.y / ry : 1.0f;
    return {Mathf::Clamp01(x), Mathf::Clamp01(y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Vector2 lo, hi;
    Limits(lo, hi);
    float rx = hi.x - lo.x, ry = hi.y - lo.y;
    Vector2 delta(hi.x - Mathf::Clamp01(p.x) * rx, lo.y - (Mathf::Clamp01(p.y) - 1.0f) * ry);
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;
    MoveContent(delta);
    horizontal = h;
    vertical = v;
}

}  // namespace Engine::UI
