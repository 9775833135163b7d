/*
 * Colliders join the world's PhysicsSystem in Awake, attach and detach as they are enabled and
 * disabled, and unregister on destruction. Subclasses load their own fields after the shared ones
 * and describe themselves through shape(). Footprint turns the ground shape computed from a
 * collider into a world-space outline, which Bounds can reduce to a rectangle.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMath.h"

namespace Engine {

GroundRect GroundPolygon::Bounds() const {
    // With no points the rectangle stays inverted, so Overlaps is false against it.
    GroundRect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < count; ++i) {
        r.minX = std::min(r.minX, points[i].x);
        r.maxX = std::max(r.maxX, points[i].x);
        r.minZ = std::min(r.minZ, points[i].y);
        r.maxZ = std::max(r.maxZ, points[i].y);
    }
    return r;
}

Collider::~Collider() {
    // A collider whose slot_ is still -1 returns before touching its object or world.
    if (slot_ < 0)
        return;
    if (auto* p = gameObject().world().FindSystem<PhysicsSystem>())
        p->Unregister(*this);
}

void Collider::Load(FieldReader& fields) {
    fields.Read("isTrigger", isTrigger);
    fields.Read("center", center);
}

void Collider::Awake() {
    gameObject().world().GetSystem<PhysicsSystem>().Register(*this);
}

void Collider::OnEnable() {
    gameObject().world().GetSystem<PhysicsSystem>().Attach(*this);
}

void Collider::OnDisable() {
    if (auto* p = gameObject().world().FindSystem<PhysicsSystem>())
        p->Detach(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    auto* p = gameObject().world().FindSystem<PhysicsSystem>();
    return p ? p->AttachedBody(*this) : nullptr;
}

GroundPolygon Collider::Footprint() const {
    PhysicsDetail::GroundShape g = PhysicsDetail::ComputeGroundShape(*this);
    GroundPolygon poly;
    float c = std::cos(g.yaw), s = std::sin(g.yaw);
    // Local x maps to world (cos, -sin) and local z to (sin, cos) under a yaw.
    auto place = [&](float lx, float lz) {
        // At a yaw of 90 degrees c is 0 and s is 1, so local (1, 0) lands one unit toward negative
        // z.
        return Vector2(g.center.x + lx * c + lz * s, g.center.y - lx * s + lz * c);
    };
    if (g.kind == Shape::Kind::Box) {
        poly.count = 4;
        poly.points[0] = place(-g.half.x, -g.half.y);
        poly.points[1] = place(g.half.x, -g.half.y);
        poly.points[2] = place(g.half.x, g.half.y);
        poly.points[3] = place(-g.half.x, g.half.y);
    } else {
        const int n = GroundPolygon::kMaxPoints;
        // Dividing by the cosine makes the edges, not the corners, touch the circle: radius 0.5
        // puts corners at about 0.518.
        float r = g.radius / std::cos(Mathf::PI / n);
        poly.count = n;
        for (int i = 0; i < n; ++i) {
            float a = 2 * Mathf::PI * i / n;
            poly.points[i] = Vector2(g.center.x + r * std::cos(a), g.center.y + r * std::sin(a));
        }
    }
    return poly;
}

void BoxCollider::Load(FieldReader& fields) {
    Collider::Load(fields);
    fields.Read("size", size);
}

Collider::Shape BoxCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    // radius keeps its default, so comparing two box shapes depends on size alone.
    s.size = size;
    return s;
}

void CircleCollider::Load(FieldReader& fields) {
    Collider::Load(fields);
    fields.Read("radius", radius);
}

Collider::Shape CircleCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.radius = radius;
    return s;
}

void CapsuleCollider::Load(FieldReader& fields) {
    // shape() is inherited from the circle, so height never reaches it.
    CircleCollider::Load(fields);
    fields.Read("height", height);
}

}  // namespace Engine
