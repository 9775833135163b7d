/*
 * Turns a camera's settings into matrices and converts points between world, viewport and screen.
 * pixelRect clamps rect to the target and scales it to pixels; the aspect, the projection and the
 * point conversions build on it. Nothing is cached, so a new rect or target size counts from the
 * next call. OnEnable and OnDisable register the camera with the world's render system, which
 * main() asks for the current one.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void Camera::Load(FieldReader& f) {
    f.Read("fieldOfView", fieldOfView);
    f.Read("nearClipPlane", nearClipPlane);
    f.Read("farClipPlane", farClipPlane);
    f.Read("backgroundColor", backgroundColor);
    f.Read("depth", depth);
    f.Read("cullingMask", cullingMask);
    std::string flags;
    if (f.Read("clearFlags", flags)) {
        if (flags == "Color") {
            clearFlags = ClearFlags::Color;
        } else if (flags == "Depth") {
            clearFlags = ClearFlags::Depth;
        } else if (flags == "Nothing") {
            clearFlags = ClearFlags::Nothing;
        } else {
            f.Error("clearFlags", "\"" + flags + "\" is not Color, Depth or Nothing");
        }
    }
    Vector4 r;
    if (f.Read("rect", r))
        rect = {r.x, r.y, r.z, r.w};
    if (fieldOfView <= 0.1f || fieldOfView >= 179.0f) {
        f.Error("fieldOfView", "must lie between 0.1 and 179 degrees");
        fieldOfView = 60;
    }
    // The planes are replaced as a pair, so a default cannot clash with the other loaded value.
    if (nearClipPlane <= 0 || farClipPlane <= nearClipPlane) {
        f.Error("nearClipPlane", "needs 0 < nearClipPlane < farClipPlane");
        nearClipPlane = 0.3f;
        farClipPlane = 1000;
    }
}

void Camera::OnEnable() {
    gameObject().world().GetSystem<RenderSystem>().Register(*this);
}

void Camera::OnDisable() {
    if (auto* rs = gameObject().world().FindSystem<RenderSystem>())
        rs->Unregister(*this);
}

Vector2 Camera::targetSize() const {
    if (targetTexture && targetTexture->width > 0 && targetTexture->height > 0)
        return {static_cast<float>(targetTexture->width),
                static_cast<float>(targetTexture->height)};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

ViewRect Camera::pixelRect() const {
    Vector2 size = targetSize();
    // The edges are clamped, not the size, so a rect partly outside keeps its visible part: x =
    // -0.25 with width 0.5 on a 720-pixel target gives x = 0 and width 180.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x,
            std::max(0.0f, y1 - y0) * size.y};
}

float Camera::aspect() const {
    ViewRect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

void Camera::SetScreenRectTopLeft(float x, float y, float width, float height) {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Turns y over: on a 1280-pixel-high screen, y = 100 with height 200 gives (1280 - 100 - 200)
    // / 1280 = 0.766.
    rect = {x / sw, (sh - y - height) / sh, width / sw, height / sh};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Matrix4x4 world = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Matrix4x4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane,
                                 farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // For a point level with the camera w is 0, so a tiny divisor replaces it. The z returned is
    // the view-space distance, not the clip depth.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    ViewRect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    ViewRect p = pixelRect();
    float nx = p.width > 0 ? (screen.x - p.x) / p.width * 2 - 1 : 0;
    float ny = p.height > 0 ? (screen.y - p.y) / p.height * 2 - 1 : 0;
    // Undoes the projection by similar triangles: at distance z half the view's height is tan(fov
    // / 2) * z. With 60 degrees and z = 10, the top edge (ny = 1) lies 5.77 units above the axis.
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 local{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // The distance of 1 is arbitrary: another positive one gives the same direction once
    // normalised.
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    Vector3 origin = transform().position();
    return {origin, Vec3::Normalized(far - origin)};
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w)
        return nullptr;
    RenderSystem* rs = w->FindSystem<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

}  // namespace Engine
