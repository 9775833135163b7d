#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine::UI {

class RectTransform;

// The root of a UI tree (the game's is the object named "Canvas"). It scales a layout made for
// a reference size to the screen: on a screen of height / width below 1.5 the reference is
// (width * 1280 / height) x 1280, otherwise 720 x (height * 720 / width), so the reference
// keeps the screen's shape and one canvas unit is screen width / reference width pixels.
// World space of the UI is screen pixels with y up from the bottom left, the convention of
// camera screen points.
class Canvas : public Component {
public:
    static constexpr float kRefWidth = 720.0f;
    static constexpr float kRefHeight = 1280.0f;
    static Vector2 ReferenceSize(int screenWidth, int screenHeight);

    void Load(FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Canvases draw in ascending order; pointer events try the highest first.
    int sortingOrder = 0;

    Vector2 referenceSize() const { return reference_; }
    float scaleFactor() const { return scale_; }
    RectTransform& rectTransform() const { return *rect_; }

    // Fits the root to the current screen; run by the UI system before each layout.
    void FitToScreen();
    // A top-left-origin screen point in canvas units (origin bottom left, y up).
    Vector2 ScreenToCanvas(Vector2 topLeftPixels) const;

private:
    RectTransform* rect_ = nullptr;
    Vector2 reference_{kRefWidth, kRefHeight};
    float scale_ = 1;
};

// Keeps its rectangle inside the screen's safe area (notches, rounded corners). Put it on a
// full-screen child of the canvas and the panels under it.
class SafeArea : public Component {
public:
    void Awake() override;
    // Run by the UI system before the layout.
    void Apply();

private:
    RectTransform* rect_ = nullptr;
};

}  // namespace Engine::UI
