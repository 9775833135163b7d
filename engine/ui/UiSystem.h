#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"

namespace Engine::UI {

class Canvas;
class Joystick;
class RectTransform;

// Runs the UI of a world: before Update it turns this frame's pointer events (mouse, fingers,
// the gamepad cursor) into widget events, hit-testing on a fresh layout; after LateUpdate, when
// something renders, it lays out again and builds the draw list the renderer puts over the
// scene. Where nothing renders (headless) there is no draw list and layout is lazy: a hit test
// lays out every canvas, and a rectangle asked of an element lays out that element and those
// above it, each at most once a frame. Nothing here needs a GL context, so headless runs lay
// out, hit-test and click exactly as windowed ones.
class UiSystem final : public System {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    int order() const override { return SystemOrder::UiInput; }
    void OnEarlyUpdate(float dt) override;
    void OnRender() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(Joystick& joystick);
    void Unregister(Joystick& joystick);

    // Lays out every canvas now (tests and tools that read positions before a frame).
    void LayoutNow();
    // Lays out and rebuilds the draw list now.
    const DrawList2D& BuildDrawList();
    const DrawList2D& drawList() const { return list_; }

    // The top-most graphic that takes pointer hits at a top-left-origin screen point, as this
    // frame's layout places them; null when none.
    Graphic* Raycast(Vector2 topLeftPixels);
    // Lays out an element whose rectangle is asked for, unless this frame's layout already has
    // (RectTransform calls it).
    void EnsureLaidOut(const RectTransform& rt);
    // Full layouts run so far (tests and benchmarks).
    int layoutCount() const { return layoutCount_; }

    // Pixels a pressed pointer must travel before a drag starts.
    float dragThreshold() const;
    // Where the gamepad cursor is (top-left pixels) and whether it is shown.
    Vector2 gamepadCursor() const { return cursor_; }
    bool gamepadCursorVisible() const { return cursorVisible_; }

private:
    struct Entry {
        Graphic* graphic;
        ClipRect clip;
        bool blocked;
    };
    struct PointerState {
        int id = -1;
        bool down = false;
        PointerEventData data;
        // The objects that took the press, the click and the drag: every handler on one object
        // hears the event, as a scroll view and a page snapper on the same object both need.
        Ref<GameObject> downHandler, clickHandler, dragHandler;
    };

    void Layout(bool draw);
    void EnsureFullLayout();
    bool Renders() const;
    void LayoutNode(GameObject& go, const UiRect& parent, UiDrawContext ctx, bool blocked,
                    bool draw, bool root);
    void Dispatch(const PointerEvent& e);
    void HandleWheel();
    void UpdateGamepadCursor(float dt);
    PointerState& StateFor(int pointerId);
    Vector2 ToWorld(Vector2 topLeft) const;

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Joystick*> joysticks_;
    std::vector<Entry> entries_;
    DrawList2D list_;
    std::array<PointerState, 8> pointers_{};
    Vector2 cursor_{0, 0};
    bool cursorVisible_ = false;
    bool cursorButton_ = false;
    SpritePtr cursorSprite_;
    bool overlayRegistered_ = false;
    bool laying_ = false;
    std::int64_t laidOutFrame_ = -1;
    int layoutCount_ = 0;
    std::vector<RectTransform*> chain_;
};

}  // namespace Engine::UI
