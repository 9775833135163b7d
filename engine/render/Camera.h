#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace Engine {

// A rectangle with its origin at the bottom left, as screen points are.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
};

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera placed by its object's transform (scale is ignored); it looks along the
// object's forward (+z) with its up along the object's up.
//
// Screen points, as WorldToScreenPoint returns them, are in pixels of the camera's target (the
// screen, or its target texture) with x to the right from the left edge, y UP from the BOTTOM
// edge, and z the distance in world units in front of the camera along its forward axis
// (negative behind it, where x and y are mirrored and mean nothing). Pointer events count y
// down from the top: y_pointer = Screen::height() - y.
//
// Scene and template files:
//   { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//     "clearFlags": "Color" | "Depth" | "Nothing", "backgroundColor": "#RRGGBB",
//     "rect": [x, y, width, height], "depth": 0, "cullingMask": 4294967295 }
class Camera : public Component {
public:
    enum class ClearFlags : std::uint8_t { Color, Depth, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Color;
    Color backgroundColor{0.47f, 0.71f, 0.86f, 1.0f};
    // The part of the target it draws into, in 0..1 of the target's size, from the bottom left.
    // A UI model view sets it (or a target texture) to show a model inside a rectangle.
    ViewRect rect;
    // Cameras draw in ascending depth; the UI overlay comes after every camera.
    float depth = 0;
    // Objects whose layer bit is clear here are not drawn by this camera.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // When set, the camera draws into this texture (of the bitmap's width and height) instead
    // of the screen; put the same bitmap in a DrawList2D to show the picture in the UI. Its
    // pixels stay on the GPU (rgba is not filled in).
    std::shared_ptr<Bitmap> targetTexture;

    void Load(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // Size in pixels of what it draws into: the screen or the target texture.
    Vector2 targetSize() const;
    // rect in pixels of the target (bottom-left origin).
    ViewRect pixelRect() const;
    float aspect() const;
    // Sets rect from a rectangle of screen pixels given with a top-left origin (as the UI lays
    // out), for model views drawn straight onto the screen.
    void SetScreenRectTopLeft(float x, float y, float width, float height);

    // World to camera space: x right, y up, z forward (distance in front).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space (OpenGL depth range).
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The viewport point: x, y in 0..1 of the camera's rect from its bottom left, z distance.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The world point at distance z in front of the camera under screen pixel (x, y).
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the camera through screen pixel (x, y) (bottom-left origin).
    Ray ScreenPointToRay(const Vector2& screen) const;

    // The live main camera of the current world (RenderSystem::mainCamera): of the enabled
    // cameras tagged "MainCamera" the one enabled last, else the enabled screen camera of lowest
    // depth; null when there is none.
    static Camera* main();
};

}  // namespace Engine
