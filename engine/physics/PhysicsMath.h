#pragma once
// Ground-plane helpers shared by the physics and navigation code (no Box2D types here).
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Engine::PhysicsDetail {

// Yaw in radians of a rotation: positive turns +z towards +x.
inline float YawOf(const Quaternion& q) {
    Vector3 f = q * Vec3::forward;
    if (f.x * f.x + f.z * f.z > 1e-8f)
        return std::atan2(f.x, f.z);
    Vector3 r = q * Vec3::right;  // looking straight up or down: the right axis still has a yaw
    return std::atan2(-r.z, r.x);
}

// A collider's shape as it lies on the ground now.
struct GroundShape {
    Collider::Shape::Kind kind = Collider::Shape::Kind::Box;
    Vector2 center{0, 0};  // world (x, z)
    float yaw = 0;         // radians
    Vector2 half{0.5f, 0.5f};
    float radius = 0.5f;
};

inline constexpr float kMinExtent = 0.005f;  // Box2D refuses degenerate shapes

inline GroundShape ComputeGroundShape(const Collider& c) {
    const Transform& t = c.transform();
    Collider::Shape s = c.shape();
    Vector3 wc = t.TransformPoint(c.center);
    Vector3 sc = t.lossyScale();
    GroundShape g;
    g.kind = s.kind;
    g.center = Vector2(wc.x, wc.z);
    g.yaw = YawOf(t.rotation());
    g.half = Vector2(std::max(kMinExtent, std::fabs(s.size.x * sc.x) * 0.5f),
                     std::max(kMinExtent, std::fabs(s.size.z * sc.z) * 0.5f));
    g.radius =
        std::max(kMinExtent, std::fabs(s.radius) * std::max(std::fabs(sc.x), std::fabs(sc.z)));
    return g;
}

}  // namespace Engine::PhysicsDetail
