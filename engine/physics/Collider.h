#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Rigidbody;
class PhysicsSystem;

// An axis-aligned rectangle on the ground plane (world x and z).
struct GroundRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool Overlaps(const GroundRect& o) const {
        return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ;
    }
};

// The outline of a collider on the ground: a convex polygon in world (x, z), counter-clockwise
// seen from above. Circles come out as a circumscribed 12-gon.
struct GroundPolygon {
    static constexpr int kMaxPoints = 12;
    Vector2 points[kMaxPoints];
    int count = 0;
    GroundRect Bounds() const;
};

// A collision shape. Physics runs in the ground plane: only the object's x and z, its yaw and
// its x/z scale count; height is ignored. A collider moves with the nearest enabled Rigidbody on
// its object or an ancestor; without one it is static (walls, props) and follows its transform
// when something moves it. A trigger never blocks anything and is invisible to ray casts; it
// reports OnTriggerEnter/OnTriggerExit when it meets another collider and at least one of the
// two has a Rigidbody. Floors carry no collider: on the ground plane a collider is a wall, and
// the walkable floor is a NavMeshSurface.
//
// Scene fields: "isTrigger" (bool), "center" ([x, y, z], local).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{0, 0, 0};

    // The enabled Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The collider's outline on the ground as placed now.
    GroundPolygon Footprint() const;

    void Load(FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shape description in the collider's own space, read by the physics system each frame so
    // that changed fields take effect without a call.
    struct Shape {
        enum class Kind { Box, Circle } kind = Kind::Box;
        Vector3 size{1, 1, 1};  // box
        float radius = 0.5f;    // circle
        bool operator==(const Shape&) const = default;
    };
    virtual Shape shape() const = 0;

private:
    friend class PhysicsSystem;
    int slot_ = -1;
    std::uint32_t serial_ = 0;
};

// A box; "size" is its full extent [x, y, z] before scaling (y unused).
class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    void Load(FieldReader& fields) override;
    Shape shape() const override;
};

// A circle of "radius" on the ground, scaled by the larger of the x and z scales.
class CircleCollider : public Collider {
public:
    float radius = 0.5f;
    void Load(FieldReader& fields) override;
    Shape shape() const override;
};

// A character capsule standing upright: on the ground plane it is the circle of its radius.
// "height" is kept for the renderer and tools.
class CapsuleCollider : public CircleCollider {
public:
    float height = 2.0f;
    void Load(FieldReader& fields) override;
};

}  // namespace Engine
