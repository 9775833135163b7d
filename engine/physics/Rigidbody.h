#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsSystem;

enum class ForceMode { Force, Impulse, VelocityChange };

// A moving body in the ground plane. Dynamic bodies are pushed by forces and collisions and
// write their motion back to the transform; kinematic bodies ignore forces, collisions and
// velocity and go exactly where their transform (or a navigation agent) puts them. Either kind
// follows its transform whenever something else moves it. Velocities are world vectors whose y
// is ignored; angular velocity is a spin about the up axis in radians per second (y), positive
// turning +z towards +x like a positive yaw.
//
// Scene fields: "isKinematic", "mass" (kg, default 1), "drag", "angularDrag",
// "freezeRotation".
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Zero velocity and zero spin: stops any drift at once.
    void ZeroVelocity();
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    void Load(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system() const;
    int slot_ = -1;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
};

}  // namespace Engine
