/*
 * Forwards a body's motion and settings to the world's physics system, looking the system up on
 * each call instead of holding a pointer. slot_ is the gate: below 0 the velocity setters and
 * AddForce do nothing and the velocity getters return zero. The kinematic and freeze flags are
 * stored here either way, so they can be set before the body is enabled.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace Engine {

Rigidbody::~Rigidbody() {
    if (slot_ < 0)
        return;
    if (auto* p = gameObject().world().FindSystem<PhysicsSystem>())
        p->Detach(*this);
}

PhysicsSystem* Rigidbody::system() const {
    return slot_ >= 0 ? gameObject().world().FindSystem<PhysicsSystem>() : nullptr;
}

void Rigidbody::Load(FieldReader& fields) {
    fields.Read("isKinematic", kinematic_);
    fields.Read("mass", mass);
    fields.Read("drag", drag);
    fields.Read("angularDrag", angularDrag);
    fields.Read("freezeRotation", freezeRotation_);
    // Zero counts as invalid too: a scene mass of 0 or -2 is reported and becomes 1.
    if (mass <= 0) {
        fields.Error("mass", "must be above 0; using 1");
        mass = 1;
    }
}

void Rigidbody::OnEnable() {
    gameObject().world().GetSystem<PhysicsSystem>().Attach(*this);
}

void Rigidbody::OnDisable() {
    if (auto* p = system())
        p->Detach(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // An unchanged value returns early, so ApplySettings runs on real changes only.
    if (kinematic_ == kinematic)
        return;
    kinematic_ = kinematic;
    if (auto* p = system())
        p->ApplySettings(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze)
        return;
    freezeRotation_ = freeze;
    if (auto* p = system())
        p->ApplySettings(*this);
}

Vector3 Rigidbody::velocity() const {
    auto* p = system();
    return p ? p->GetVelocity(*this) : Vec3::zero;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (auto* p = system())
        p->SetVelocity(*this, v);
}

Vector3 Rigidbody::angularVelocity() const {
    auto* p = system();
    return Vector3(0, p ? p->GetSpin(*this) : 0.0f, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    // x and z are dropped here, which is why angularVelocity() returns 0 for both.
    if (auto* p = system())
        p->SetSpin(*this, w.y);
}

void Rigidbody::ZeroVelocity() {
    if (auto* p = system()) {
        p->SetVelocity(*this, Vec3::zero);
        p->SetSpin(*this, 0);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (auto* p = system())
        p->AddForce(*this, force, mode);
}

}  // namespace Engine
