/*
 * Places the UI tree, records what can be hit and turns pointer input into calls on widget
 * handlers. A full layout walks each root canvas from the top down and fills entries_ in drawing
 * order; Raycast reads that list backwards to find the front-most hit. Dispatch keeps one
 * PointerState per pointer, so the objects chosen at the press also get the later moves and the
 * release. Layout work is shared through frame stamps: laidOutFrame_ for the whole UI and
 * layoutFrame_ for one element. While laying_ is set, requests for a layout return at once, which
 * stops the walk from starting itself again.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask.h"

namespace Engine::UI {

namespace {
// Gives the gamepad cursor its own PointerState, apart from pointers with other ids.
constexpr int kGamepadPointerId = 99;
constexpr float kCursorSpeed = 900.0f;  // pixels per second at full stick

// The nearest object at or above `go` with a live handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    // Starts at the object itself and climbs, so a press on a label inside a button finds the
    // button. Disabled handlers are passed over and the search goes on upwards.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                return &t->gameObject();
    return nullptr;
}

// Calls `fn` on every live handler of kind I on the object; false when there was none.
template <class I, class F>
bool Each(const Ref<GameObject>& target, F&& fn) {
    GameObject* go = target.get();
    if (!go)
        return false;
    bool any = false;
    const auto& comps = go->components();
    // The index and the size are checked again on each turn, so the loop copes with a handler that
    // adds components to this object.
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->isActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(comps[i].get())) {
                any = true;
                fn(*h);
            }
    return any;
}

// A clip that is not enabled means no limit, so the other one wins whole. Otherwise the overlap is
// kept: {0, 0, 100, 100} with {60, 40, 100, 100} gives {60, 40, 40, 60}.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    if (!a.enabled())
        return b;
    if (!b.enabled())
        return a;
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    // An empty intersection still clips everything: keep a tiny rectangle off to the side.
    if (x1 <= x0 || y1 <= y0)
        return {x0, y0, 0.0001f, 0.0001f};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool InClip(const ClipRect& c, Vector2 topLeft) {
    return !c.enabled() || (topLeft.x >= c.x && topLeft.y >= c.y && topLeft.x <= c.x + c.width &&
                            topLeft.y <= c.y + c.height);
}

// Draws a white disc with a dark rim four pixels wide. For size 32 the radius is 16: pixels more
// than 12 from the centre are black, and alpha falls to zero over the last pixel before 16, which
// smooths the edge. Full alpha is 216, from 255 * 0.85.
std::shared_ptr<Bitmap> DiscBitmap(int size) {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = size;
    b->rgba.assign(static_cast<size_t>(size * size * 4), 255);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = Mathf::Clamp01(r - d);
            float ring = d > r - 4 ? 0.0f : 1.0f;  // dark rim so it shows on light panels
            auto* p = &b->rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 * ring);
            p[3] = static_cast<std::uint8_t>(255 * a * 0.85f);
        }
    return b;
}
}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    // Room for 32 levels, so EnsureLaidOut does not allocate for trees up to that depth.
    chain_.reserve(32);
}
UiSystem::~UiSystem() = default;

// Registering twice has no effect. The list holds plain pointers and owns nothing, so a canvas
// must be unregistered before it goes away; the same holds for joysticks.
void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}
void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}
void UiSystem::Register(Joystick& j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), &j) == joysticks_.end())
        joysticks_.push_back(&j);
}
void UiSystem::Unregister(Joystick& j) {
    std::erase(joysticks_, &j);
}

// Scales with the display, so the finger travel stays alike: 10 pixels at scale 1, 20 at scale 2.
float UiSystem::dragThreshold() const {
    return 10.0f * Screen::dpiScale();
}

// Flips y between the top-left origin of input and the bottom-left origin of the layout: on a
// screen 1080 high, y 100 becomes 980.
Vector2 UiSystem::ToWorld(Vector2 p) const {
    return {p.x, static_cast<float>(Screen::height()) - p.y};
}

void UiSystem::LayoutNow() {
    Layout(false);
}

const DrawList2D& UiSystem::BuildDrawList() {
    Layout(true);
    return list_;
}

bool UiSystem::Renders() const {
    const RenderSystem* rs = world_.FindSystem<RenderSystem>();
    return rs && rs->hasGraphics();
}

// At most one full layout per frame comes from here. Changes made later in the same frame are not
// seen by hit tests until LayoutNow, BuildDrawList or OnRender lays out again.
void UiSystem::EnsureFullLayout() {
    if (!laying_ && laidOutFrame_ != world_.time().frameCount)
        Layout(false);
}

void UiSystem::EnsureLaidOut(const RectTransform& asked) {
    const std::int64_t frame = world_.time().frameCount;
    // The laying_ test also protects chain_, which is a shared member that a nested call would
    // overwrite.
    if (laying_ || laidOutFrame_ == frame || asked.layoutFrame_ == frame)
        return;
    // The element and those above it up to its canvas, laid out from the top as a full layout
    // would: each inside its parent, after the parent's grid has arranged it.
    chain_.clear();
    Canvas* canvas = nullptr;
    for (Transform* t = &asked.transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        RectTransform* rt = RectOf(go);
        if (!rt || !go.activeSelf() || go.isDestroyed())
            return;  // not shown, or not under a canvas: nothing places it
        chain_.push_back(rt);
        // Only the top of the tree must carry a live canvas. All these checks come before laying_
        // is set and before any stamp is written, so giving up here changes no layout and a later
        // call tries again.
        if (!t->parent()) {
            canvas = go.GetComponent<Canvas>();
            if (!canvas || !canvas->isActiveAndEnabled())
                return;
        }
    }
    laying_ = true;
    const UiRect* parent = nullptr;
    // The chain was gathered from the element upwards, so it is read in reverse to place parents
    // first.
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        RectTransform& rt = **it;
        // An ancestor already placed this frame is not placed again, but its rectangle still
        // serves as the parent for the next one down.
        if (rt.layoutFrame_ != frame) {
            const UiParts& parts = rt.parts();
            // Only the root has no parent rectangle; it takes its size from the screen instead.
            if (!parent) {
                canvas->FitToScreen();
            } else {
                if (parts.safeArea && parts.safeArea->enabled())
                    parts.safeArea->Apply();
                rt.ApplyLayout(*parent);
            }
            if (GridLayoutGroup* l = parts.grid; l && l->enabled())
                l->Arrange();
            rt.layoutFrame_ = frame;
        }
        parent = &rt.rect_;
    }
    laying_ = false;
}

void UiSystem::Layout(bool draw) {
    laying_ = true;
    // Set before the walk because LayoutNode copies it into each element as its stamp.
    laidOutFrame_ = world_.time().frameCount;
    ++layoutCount_;
    entries_.clear();
    if (draw)
        list_.Clear();
    // Insertion sort: stable, in place, and the list is short and nearly always sorted.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder;
             --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    // Lower sorting orders go first, so later canvases are drawn over them and come first in
    // Raycast's backward search. A canvas with a parent is skipped here, since the walk from its
    // root reaches it.
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || c->transform().parent())
            continue;
        c->FitToScreen();
        UiDrawContext ctx;
        ctx.list = &list_;
        ctx.scale = c->scaleFactor();
        ctx.screenHeight = static_cast<float>(Screen::height());
        LayoutNode(c->gameObject(), {}, ctx, false, draw, true);
    }
    // Added after all canvases, so the cursor lies on top. It has no entry in entries_, so it
    // cannot block the hit test beneath it. The sprite is made once, on first use.
    if (draw && cursorVisible_) {
        if (!cursorSprite_)
            cursorSprite_ = Sprites::FromBitmap("GamepadCursor", DiscBitmap(32));
        float r = 16 * Screen::dpiScale();
        Vector2 c = cursor_;
        const Vector2 corners[4] = {
            {c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list_.AddQuad(corners, uvs, Color::White(), cursorSprite_->texture.get());
    }
    laying_ = false;
}

// Visits an element before its children and siblings in order, which makes the order of entries_
// match the drawing order. The context is passed by value, so alpha and clip set here reach the
// subtree but not the siblings.
void UiSystem::LayoutNode(GameObject& go, const UiRect& parent, UiDrawContext ctx, bool blocked,
                          bool draw, bool root) {
    RectTransform* rt = RectOf(go);
    if (!rt)
        return;  // not a UI element (a model shown by a model view, say)
    const UiParts& parts = rt->parts();
    if (!root) {
        if (parts.safeArea && parts.safeArea->enabled())
            parts.safeArea->Apply();
        rt->ApplyLayout(parent);
    }
    rt->layoutFrame_ = laidOutFrame_;
    // Alpha multiplies down the tree: a group at 0.5 inside another at 0.5 draws at 0.25. Once
    // blocked is set, no group further down can clear it.
    if (CanvasGroup* g = parts.group; g && g->enabled()) {
        ctx.alpha *= Mathf::Clamp01(g->alpha);
        blocked = blocked || !g->interactable || !g->blocksRaycasts;
    }
    if (RectMask* m = parts.mask; m && m->enabled())
        ctx.clip = Intersect(ctx.clip, m->ScreenClip());
    // Runs before the children are visited, because their ApplyLayout depends on what the grid has
    // arranged.
    if (GridLayoutGroup* l = parts.grid; l && l->enabled())
        l->Arrange();
    Graphic* graphic = parts.graphic && parts.graphic->enabled() ? parts.graphic : nullptr;
    // The entry is added even at zero alpha or without drawing, so an invisible graphic can still
    // take hits. A disabled graphic gives no entry, but its children are still visited.
    if (graphic) {
        entries_.push_back({graphic, ctx.clip, blocked});
        if (draw && ctx.alpha > 0)
            graphic->Populate(ctx);
    }
    const UiRect& mine = rt->rect();
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        if (cg.activeSelf() && !cg.isDestroyed())
            LayoutNode(cg, mine, ctx, blocked, draw, false);
    }
}

// Skipped entries let the search go on, so a blocked or clipped graphic does not shield what lies
// behind it. Clips are compared in top-left pixels, while the element's own test needs the flipped
// point.
Graphic* UiSystem::Raycast(Vector2 topLeft) {
    EnsureFullLayout();
    Vector2 world = ToWorld(topLeft);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (it->blocked || !g->raycastTarget || !InClip(it->clip, topLeft))
            continue;
        Vector2 local;
        if (g->rectTransform().ScreenToLocal(world, local) && g->HitLocal(local))
            return g;
    }
    return nullptr;
}

UiSystem::PointerState& UiSystem::StateFor(int id) {
    for (auto& s : pointers_)
        if (s.id == id)
            return s;
    // A slot whose pointer is not down can be taken and is reset whole, so no handlers or
    // positions carry over from its former pointer.
    for (auto& s : pointers_)
        if (!s.down) {
            s = PointerState{};
            s.id = id;
            return s;
        }
    pointers_[0] = PointerState{};  // more fingers than slots: the oldest slot is reused
    pointers_[0].id = id;
    return pointers_[0];
}

// A press picks the handlers, moves may turn it into a drag, and a release or cancel ends it. The
// down, click and drag handlers are searched for separately: a press on a button in a scroll view
// can give the button the click and the scroll view the drag.
void UiSystem::Dispatch(const PointerEvent& e) {
    PointerState& s = StateFor(e.pointerId);
    Vector2 pos = ToWorld(e.position);
    PointerEventData& d = s.data;
    d.pointerId = e.pointerId;
    // Has to be taken before the position is overwritten. A press sets it back to zero, since the
    // earlier position belongs to no stroke.
    d.delta = pos - d.position;
    d.position = pos;
    switch (e.phase) {
        case PointerPhase::Down: {
            Graphic* hit = Raycast(e.position);
            GameObject* go = hit ? &hit->gameObject() : nullptr;
            s.down = true;
            d.delta = {0, 0};
            d.pressPosition = pos;
            d.dragging = false;
            d.eligibleForClick = true;
            s.downHandler = FindHandler<IPointerDownHandler>(go);
            s.clickHandler = FindHandler<IPointerClickHandler>(go);
            s.dragHandler = FindHandler<IDragHandler>(go);
            Each<IPointerDownHandler>(s.downHandler,
                                      [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            bool immediate = false;
            // One handler asking for it is enough. Begin and first drag are then sent within the
            // press itself, without waiting for the threshold.
            Each<IDragHandler>(s.dragHandler, [&](IDragHandler& h) {
                immediate = immediate || h.DragsImmediately();
            });
            if (immediate) {
                d.dragging = true;
                Each<IDragHandler>(s.dragHandler, [&](IDragHandler& h) { h.OnBeginDrag(d); });
                Each<IDragHandler>(s.dragHandler, [&](IDragHandler& h) { h.OnDrag(d); });
            }
            break;
        }
        case PointerPhase::Move: {
            if (!s.down || !s.dragHandler)
                break;
            // Measured from the press, not from the last move, so slow drags add up. With a
            // threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
            // starts the drag.
            if (!d.dragging && glm::length(pos - d.pressPosition) >= dragThreshold()) {
                d.dragging = true;
                // A drag taken by another widget (a scroll view under a button) ends the press.
                if (s.clickHandler.get() != s.dragHandler.get())
                    d.eligibleForClick = false;
                if (s.downHandler.get() != s.dragHandler.get()) {
                    Each<IPointerUpHandler>(s.downHandler,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                    // Cleared so that the release does not send this object a second OnPointerUp.
                    s.downHandler = nullptr;
                }
                Each<IDragHandler>(s.dragHandler, [&](IDragHandler& h) { h.OnBeginDrag(d); });
            }
            // Also runs for the move that started the drag, so OnBeginDrag is followed at once by
            // OnDrag.
            if (d.dragging)
                Each<IDragHandler>(s.dragHandler, [&](IDragHandler& h) { h.OnDrag(d); });
            break;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            if (!s.down)
                break;
            s.down = false;
            Each<IPointerUpHandler>(s.downHandler, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // A click needs the release to land on the same click object as the press, so sliding
            // off a button before letting go cancels it. The Cancel phase never clicks.
            if (e.phase == PointerPhase::Up && d.eligibleForClick && s.clickHandler) {
                Graphic* hit = Raycast(e.position);
                GameObject* under =
                    FindHandler<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr);
                if (under == s.clickHandler.get())
                    Each<IPointerClickHandler>(
                        s.clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            }
            // Sent after any click, while d.dragging is still true for the handler to read.
            if (d.dragging)
                Each<IDragHandler>(s.dragHandler, [&](IDragHandler& h) { h.OnEndDrag(d); });
            d.dragging = false;
            s.downHandler = s.clickHandler = s.dragHandler = nullptr;
            // Frees the slot, so the next event with this pointer id starts from a fresh state.
            s.id = -1;
            break;
        }
    }
}

void UiSystem::HandleWheel() {
    Input& in = Input::Instance();
    if (in.wheel() == 0)
        return;
    Graphic* hit = Raycast(in.mousePosition());
    Ref<GameObject> target = FindHandler<IScrollHandler>(hit ? &hit->gameObject() : nullptr);
    // Wheel events use their own data, leaving the pointer slots and any press in progress
    // untouched.
    PointerEventData d;
    d.position = ToWorld(in.mousePosition());
    d.scrollDelta = in.wheel();
    Each<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
}

void UiSystem::UpdateGamepadCursor(float dt) {
    Input& in = Input::Instance();
    if (!in.gamepadConnected()) {
        cursorVisible_ = false;
        return;
    }
    Vector2 stick(in.GetAxis(GamepadAxis::RightX), in.GetAxis(GamepadAxis::RightY));
    // Stick travel up to 0.2 is ignored, so a stick at rest does not drift. When first shown, the
    // cursor starts at the screen centre; at full stick, scale 1 and 1/60 s it moves 15 pixels.
    if (glm::length(stick) > 0.2f) {
        if (!cursorVisible_)
            cursor_ = {Screen::width() * 0.5f, Screen::height() * 0.5f};
        cursorVisible_ = true;
        cursor_ += stick * kCursorSpeed * Screen::dpiScale() * dt;
        cursor_ = glm::clamp(cursor_, Vector2(0), Vector2(Screen::width(), Screen::height()));
        // Uses the button state of the previous frame, so a move made in the frame of release is
        // sent before the Up.
        if (cursorButton_)
            Dispatch({kGamepadPointerId, PointerPhase::Move, cursor_});
    }
    bool button = in.GetButton(GamepadButton::South);
    if (cursorVisible_ && button != cursorButton_)
        Dispatch({kGamepadPointerId, button ? PointerPhase::Down : PointerPhase::Up, cursor_});
    // Stored even while the cursor is hidden: a button already held when the cursor appears sends
    // no Down, and has to be released and pressed again.
    cursorButton_ = button;
}

void UiSystem::OnEarlyUpdate(float dt) {
    Input& in = Input::Instance();
    // By index and by value: a handler may push further events (a bot clicking on).
    for (size_t i = 0; i < in.pointerEvents().size(); ++i) {
        PointerEvent e = in.pointerEvents()[i];
        Dispatch(e);
    }
    HandleWheel();
    UpdateGamepadCursor(dt);
    for (size_t i = 0; i < joysticks_.size(); ++i)
        joysticks_[i]->PollDirectionalInput();
}

void UiSystem::OnRender() {
    if (!Renders())
        return;
    Layout(true);
    // The renderer draws the list after the scene; headless there may be none.
    if (!overlayRegistered_)
        if (RenderSystem* rs = world_.FindSystem<RenderSystem>()) {
            // Done once for this system; later frames only refill list_.
            rs->AddOverlay(list_, 0);
            overlayRegistered_ = true;
        }
}

}  // namespace Engine::UI
