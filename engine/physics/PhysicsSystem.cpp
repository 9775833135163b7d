/*
 * Simulates collisions on the ground plane with Box2D and turns overlaps with triggers into enter
 * and exit callbacks. Components register here and hold a slot number into the record vectors,
 * while a serial that is not reused tells apart successive users of one slot. OnPhysics drives
 * each frame: collider and body changes flow from the transforms into Box2D, the world steps,
 * dynamic motion flows back, then touching pairs are compared with those of the previous frame.
 * Change stamps keep the two directions from echoing each other. Ray casts and obstacle queries
 * read the fixtures as they stand after the last of these updates.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMath.h"

namespace Engine {

using PhysicsDetail::GroundShape;

namespace {

// Box2D's (x, y) is the world's (x, z). A world yaw turns +z towards +x, which is clockwise in
// Box2D's frame, so a Box2D angle is minus the yaw.
b2Vec2 ToB2(const Vector2& v) {
    // No axis swap is needed here: a ground Vector2 already carries world z in its y member.
    return b2Vec2(v.x, v.y);
}

// An absolute tolerance, used for lengths and angles alike. Angles are not wrapped, so -3.14 and
// 3.14 count as far apart although they point almost the same way.
bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f;
}
bool Near(const b2Vec2& a, const b2Vec2& b) {
    return Near(a.x, b.x) && Near(a.y, b.y);
}

// A shape placed in its body's frame, compared to decide whether a fixture must be rebuilt.
struct LocalShape {
    Collider::Shape::Kind kind = Collider::Shape::Kind::Box;
    b2Vec2 center{0, 0};
    float angle = 0;
    b2Vec2 half{0, 0};
    float radius = 0;
    // Local placement is recomputed from world coordinates, so an exact comparison would take
    // rounding noise for a change and rebuild fixtures for nothing.
    bool Same(const LocalShape& o) const {
        return kind == o.kind && Near(center, o.center) && Near(angle, o.angle) &&
               Near(half, o.half) && Near(radius, o.radius);
    }
};

// Two overlapping colliders, at least one of them a trigger. The serials are the identity; the
// slots only speed up the lookup and take no part in comparisons, since a slot can be reused by
// another collider.
struct TriggerPair {
    std::uint32_t serialA, serialB;  // serialA < serialB
    int slotA, slotB;
    // Serials grow in order of registration, so sorting by them gives a delivery order that does
    // not depend on how Box2D happens to report overlaps.
    bool operator<(const TriggerPair& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool operator==(const TriggerPair& o) const {
        return serialA == o.serialA && serialB == o.serialB;
    }
};

struct Delivery {
    TriggerPair pair;
    bool enter;
};

}  // namespace

struct PhysicsSystem::Impl {
    // One slot per registered collider. A null `collider` marks a free slot, and a null `fixture`
    // a collider that is registered but currently detached.
    struct ColliderRec {
        Collider* collider = nullptr;
        std::uint32_t serial = 0;
        b2Fixture* fixture = nullptr;
        b2Body* ownBody = nullptr;  // static body of an unattached collider
        int bodySlot = -1;          // rigidbody it moves with
        std::uint32_t stamp = 0;
        // The collider's own shape when the fixture was built, unscaled; `local` holds the scaled
        // result in the body's frame. Either one differing can call for a rebuild.
        Collider::Shape shape;
        LocalShape local;
        bool obstacle = false;
        std::uint64_t groundStamp = 0;  // obstacleRevision when it last appeared or moved
    };
    // One slot per rigidbody that has a Box2D body; a null `rb` marks a free slot.
    struct BodyRec {
        Rigidbody* rb = nullptr;
        b2Body* body = nullptr;
        std::uint32_t stamp = 0;
        // The pose on which the transform and the body last agreed. WriteBack measures motion from
        // here.
        b2Vec2 syncPos{0, 0};
        float syncAngle = 0;
        // The mass last applied, kept so that SyncBodies notices when the component's field is
        // written directly.
        float mass = 0;
    };

    explicit Impl(World& w) : world(w), b2(b2Vec2(0, 0)) {
        b2.SetAllowSleeping(false);  // few bodies; a sleeping body would miss teleports
        colliders.reserve(512);
        bodies.reserve(64);
        pairs.reserve(256);
        previousPairs.reserve(256);
        deliveries.reserve(256);
    }

    World& world;
    b2World b2;
    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    // Starts at 1, so the 0 of a cleared record matches no registered collider.
    std::uint32_t nextSerial = 1;
    std::uint64_t obstacleRevision = 1;
    std::vector<TriggerPair> pairs, previousPairs;
    std::vector<Delivery> deliveries;

    // User data holds the slot plus one, so slot 0 is stored as 1 and a fixture without user data
    // would give -1.
    static int SlotOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer) - 1; }

    // The nearest enabled Rigidbody on the collider's object or above it. One that is enabled
    // but has not been reached by activation yet (listed after the collider) gets its body now,
    // so the collider never passes through a static life.
    int FindBodySlot(const Collider& c) {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) {
                // Attaching can grow `bodies` and rebuild other colliders' fixtures, so a BodyRec
                // reference taken before a call to FindBodySlot must not be used after it.
                if (rb->slot_ < 0 && rb->isActiveAndEnabled())
                    AttachBody(*rb);
                if (rb->slot_ >= 0)
                    return rb->slot_;
            }
        return -1;
    }
    void AttachBody(Rigidbody& rb);

    // Height, pitch and roll are dropped. An object at (4, 9, 2) facing +x has a yaw of 90 degrees
    // and becomes position (4, 2) with angle -pi/2.
    static b2Transform GroundTransform(const Transform& t) {
        Vector3 p = t.position();
        return b2Transform(b2Vec2(p.x, p.z), b2Rot(-PhysicsDetail::YawOf(t.rotation())));
    }

    // Needs r.bodySlot to be set already, as it decides the frame of the result.
    LocalShape ComputeLocal(const ColliderRec& r) const {
        GroundShape g = PhysicsDetail::ComputeGroundShape(*r.collider);
        LocalShape l;
        l.kind = g.kind;
        l.half = b2Vec2(g.half.x, g.half.y);
        l.radius = g.radius;
        b2Vec2 c = ToB2(g.center);
        float angle = -g.yaw;
        if (r.bodySlot >= 0) {
            // In the frame of the rigidbody's transform (the body follows that transform).
            b2Transform xf = GroundTransform(bodies[r.bodySlot].rb->transform());
            // The inverse transform: with the rigidbody at (10, 5) and no yaw, a shape centred on
            // (11, 5) gets the local centre (1, 0). It stays (1, 0) while both move together.
            l.center = b2MulT(xf, c);
            l.angle = angle - xf.q.GetAngle();
        } else {
            // A static collider's own body sits at the shape's centre.
            l.center = c;
            l.angle = angle;
        }
        return l;
    }

    // Expects r.fixture to be null. FindBodySlot may attach a rigidbody, whose ReattachUnder then
    // skips this record instead of building a second fixture for it.
    void CreateFixture(ColliderRec& r, int slot) {
        r.shape = r.collider->shape();
        r.bodySlot = FindBodySlot(*r.collider);
        r.local = ComputeLocal(r);
        r.stamp = r.collider->transform().changeStamp();
        b2Body* body;
        b2Vec2 offset(0, 0);
        float angle = 0;
        if (r.bodySlot >= 0) {
            body = bodies[r.bodySlot].body;
            offset = r.local.center;
            angle = r.local.angle;
        } else {
            // The static body is made on first need and outlives the fixture, so disabling and
            // enabling a collider reuses it. Unregister destroys it.
            if (!r.ownBody) {
                b2BodyDef def;
                def.type = b2_staticBody;
                r.ownBody = b2.CreateBody(&def);
            }
            // With the body at the shape's centre the fixture needs no offset, and a later move is
            // a mere SetTransform in SyncColliders.
            r.ownBody->SetTransform(r.local.center, r.local.angle);
            body = r.ownBody;
        }
        b2FixtureDef fd;
        // Density only sets the proportions between shapes, their centre of mass and inertia;
        // ApplyMass scales the total to the rigidbody's mass.
        fd.density = 1;
        fd.friction = 0;  // characters slide along walls
        fd.restitution = 0;
        fd.isSensor = r.collider->isTrigger;
        fd.userData.pointer = static_cast<uintptr_t>(slot + 1);
        b2PolygonShape box;
        b2CircleShape circle;
        if (r.local.kind == Collider::Shape::Kind::Box) {
            box.SetAsBox(r.local.half.x, r.local.half.y, offset, angle);
            fd.shape = &box;
        } else {
            circle.m_p = offset;
            circle.m_radius = r.local.radius;
            fd.shape = &circle;
        }
        // Box2D clones the shape, so the local box and circle may go out of scope. Adding a
        // fixture with density also recomputes the body's mass, which is why ApplyMass follows.
        r.fixture = body->CreateFixture(&fd);
        if (r.bodySlot >= 0)
            ApplyMass(bodies[r.bodySlot]);
        // Colliders that move with a rigidbody are not obstacles, nor are triggers.
        r.obstacle = r.bodySlot < 0 && !r.collider->isTrigger;
        if (r.obstacle)
            r.groundStamp = ++obstacleRevision;
    }

    // Does nothing without a fixture. The record, its serial and its static body stay, so the
    // collider can be attached again.
    void DestroyFixture(ColliderRec& r) {
        if (!r.fixture)
            return;
        b2Body* body = r.fixture->GetBody();
        body->DestroyFixture(r.fixture);
        r.fixture = nullptr;
        // Box2D recomputed the mass from the remaining fixtures. This must come before bodySlot is
        // cleared, as the slot is needed to find the body.
        if (r.bodySlot >= 0)
            ApplyMass(bodies[r.bodySlot]);
        r.bodySlot = -1;
        // A vanished obstacle leaves no stamp to compare, so the revision alone tells readers that
        // something has gone.
        if (r.obstacle)
            ++obstacleRevision;
        r.obstacle = false;
    }

    // Gives the body exactly the rigidbody's mass while keeping the distribution its shapes imply.
    // A 1 by 2 box has mass 2 at density 1; for a rigidbody mass of 10, k is 5 and the inertia is
    // multiplied by 5 as well.
    void ApplyMass(BodyRec& b) {
        // Recorded for kinematic bodies too, or SyncBodies would see a difference every frame.
        // Turning dynamic applies it through ApplySettings.
        b.mass = b.rb->mass;
        if (b.body->GetType() != b2_dynamicBody)
            return;
        b.body->ResetMassData();
        b2MassData md;
        b.body->GetMassData(&md);
        if (md.mass > 0) {
            float k = b.rb->mass / md.mass;
            md.mass = b.rb->mass;
            md.I *= k;
        } else {
            md.mass = b.rb->mass;
            // Half of m times r squared with r = 0.5, so a mass of 10 gives 1.25. It serves bodies
            // with no shapes to derive an inertia from.
            md.I = b.rb->mass * 0.5f * 0.25f;  // a half-metre disc
            md.center = b2Vec2(0, 0);
        }
        b.body->SetMassData(&md);
    }

    void ApplySettings(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        b2BodyType type = rb.isKinematic() ? b2_kinematicBody : b2_dynamicBody;
        if (b.body->GetType() != type) {
            b.body->SetType(type);
            // Box2D moves kinematic bodies by their velocity, so one left over from dynamic life
            // would carry the body away from its transform.
            if (type == b2_kinematicBody) {
                b.body->SetLinearVelocity(b2Vec2(0, 0));
                b.body->SetAngularVelocity(0);
            }
        }
        b.body->SetFixedRotation(rb.freezeRotation());
        b.body->SetLinearDamping(std::max(0.0f, rb.drag));
        b.body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
        // Comes last because changing the type or the fixed rotation makes Box2D recompute the
        // mass from the fixtures.
        ApplyMass(b);
    }

    // Re-seats every attached collider under `root` (after a rigidbody came or went).
    void ReattachUnder(const Transform& root) {
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& r = colliders[i];
            if (!r.collider || !r.fixture)
                continue;
            const Transform& t = r.collider->transform();
            if (&t != &root && !t.IsChildOf(root))
                continue;
            // Equal slot numbers are not enough, as the fixture must also sit on the body that
            // holds the slot now.
            if (FindBodySlot(*r.collider) == r.bodySlot && r.bodySlot >= 0 &&
                bodies[r.bodySlot].body == r.fixture->GetBody())
                continue;
            DestroyFixture(r);
            CreateFixture(r, static_cast<int>(i));
        }
    }

    // Works from cheap to costly: stamp, shape and trigger flag first, then the owning rigidbody,
    // then the local placement, and only then a move or a rebuild. It can run before SyncBodies
    // because local placement is taken from the rigidbody's transform, not from its Box2D body.
    void SyncColliders() {
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& r = colliders[i];
            if (!r.collider || !r.fixture)
                continue;
            const Transform& t = r.collider->transform();
            Collider::Shape shape = r.collider->shape();
            bool sensorChanged = r.fixture->IsSensor() != r.collider->isTrigger;
            if (t.changeStamp() == r.stamp && shape == r.shape && !sensorChanged)
                continue;
            // Stored before the exits below, so one change of the transform is examined once.
            r.stamp = t.changeStamp();
            if (FindBodySlot(*r.collider) != r.bodySlot) {
                // Re-parented under another rigidbody (or away from one).
                DestroyFixture(r);
                CreateFixture(r, static_cast<int>(i));
                continue;
            }
            LocalShape l = ComputeLocal(r);
            // The usual case for a collider that travels with its rigidbody: the stamp is new, but
            // the local placement is the same.
            if (l.Same(r.local) && shape == r.shape && !sensorChanged)
                continue;
            // An unattached collider with the same geometry keeps its fixture, since its own body
            // can simply be moved. An attached one has its offset built into the shape and must be
            // rebuilt.
            bool onlyMoved = r.bodySlot < 0 && shape == r.shape && !sensorChanged &&
                             l.kind == r.local.kind && Near(l.half, r.local.half) &&
                             Near(l.radius, r.local.radius);
            if (onlyMoved) {
                r.local = l;
                r.ownBody->SetTransform(l.center, l.angle);
                if (r.obstacle)
                    r.groundStamp = ++obstacleRevision;
            } else {
                DestroyFixture(r);
                CreateFixture(r, static_cast<int>(i));
            }
        }
    }

    // Mass and damping are read from the component each frame, so plain writes to those fields
    // take effect. A mass of zero or less is not picked up here.
    void SyncBodies() {
        for (BodyRec& b : bodies) {
            if (!b.rb)
                continue;
            if (b.mass != b.rb->mass && b.rb->mass > 0)
                ApplyMass(b);
            b.body->SetLinearDamping(std::max(0.0f, b.rb->drag));
            b.body->SetAngularDamping(std::max(0.0f, b.rb->angularDrag));
            const Transform& t = b.rb->transform();
            // WriteBack stores the stamp after its own writes, so a different one means the
            // transform changed from elsewhere.
            if (t.changeStamp() == b.stamp)
                continue;
            b.stamp = t.changeStamp();
            b2Transform xf = GroundTransform(t);
            float angle = xf.q.GetAngle();
            // The change did not matter on the ground, a new height for instance. The body keeps
            // its exact pose instead of a rounded copy.
            if (Near(xf.p, b.body->GetPosition()) && Near(angle, b.body->GetAngle())) {
                b.syncPos = b.body->GetPosition();
                b.syncAngle = b.body->GetAngle();
                continue;
            }
            // A teleport: Box2D leaves the velocity as it was.
            b.body->SetTransform(xf.p, angle);
            b.syncPos = xf.p;
            b.syncAngle = angle;
        }
    }

    void WriteBack() {
        for (BodyRec& b : bodies) {
            if (!b.rb || b.body->GetType() != b2_dynamicBody)
                continue;
            b2Vec2 p = b.body->GetPosition();
            float angle = b.body->GetAngle();
            bool moved = !Near(p, b.syncPos);
            bool turned = !b.rb->freezeRotation() && !Near(angle, b.syncAngle);
            // The synced pose is left alone here, so slow drift adds up over the frames and is
            // written once it passes the tolerance.
            if (!moved && !turned)
                continue;
            Transform& t = b.rb->transform();
            if (moved) {
                Vector3 cur = t.position();
                // Height is not simulated, so the transform keeps its own.
                t.SetPosition(Vector3(p.x, cur.y, p.y));
            }
            if (turned) {
                // Only the change is applied, about the world's up axis, which preserves pitch and
                // roll. A body angle going from 0 to -pi/2 turns the object by +90 degrees.
                float yawDegrees = -(angle - b.syncAngle) * Mathf::Rad2Deg;
                t.SetRotation(Quat::AngleAxis(yawDegrees, Vec3::up) * t.rotation());
            }
            // Must be read after the writes above, or the next SyncBodies would take them for a
            // move by code.
            b.stamp = t.changeStamp();
            b.syncPos = p;
            b.syncAngle = angle;
        }
    }

    // Collects the pairs for one fixture, `self`. Returning true keeps the query going, so
    // rejected candidates do not end it.
    struct OverlapQuery final : b2QueryCallback {
        Impl* impl = nullptr;
        b2Fixture* self = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            // Shapes of one rigidbody do not trigger each other; this also drops `self`, which its
            // own box finds.
            if (other->GetBody() == self->GetBody())
                return true;
            if (!self->IsSensor() && !other->IsSensor())
                return true;
            // The query compares bounding boxes only, so the real shapes are tested here. Child
            // index 0 is enough, since boxes and circles have a single child.
            if (!b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0,
                               self->GetBody()->GetTransform(), other->GetBody()->GetTransform()))
                return true;
            int a = SlotOf(self), b = SlotOf(other);
            std::uint32_t sa = impl->colliders[a].serial, sb = impl->colliders[b].serial;
            // The slots are swapped along with the serials, so each slot still belongs to its
            // serial.
            if (sa > sb) {
                std::swap(sa, sb);
                std::swap(a, b);
            }
            impl->pairs.push_back({sa, sb, a, b});
            return true;
        }
    };

    // Triggers need a rigidbody on one side, so every touching pair is found from the bodies.
    void FindTriggerPairs() {
        pairs.clear();
        OverlapQuery q;
        q.impl = this;
        for (BodyRec& b : bodies) {
            if (!b.rb)
                continue;
            for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
                q.self = f;
                b2.QueryAABB(&q, f->GetAABB(0));
            }
        }
        // Two touching rigidbodies find the same pair from both sides. Sorting puts the duplicates
        // next to each other for `unique`, and DeliverTriggers relies on the order too.
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    }

    // Null once the collider was unregistered, even if the slot has a new user, because the serial
    // then differs. A detached collider is still found, which lets its exits be delivered.
    Collider* Live(int slot, std::uint32_t serial) const {
        if (slot < 0 || slot >= static_cast<int>(colliders.size()))
            return nullptr;
        const ColliderRec& r = colliders[slot];
        return r.serial == serial ? r.collider : nullptr;
    }

    void DeliverTriggers() {
        deliveries.clear();
        // Both lists are sorted: a merge finds what ended and what began.
        size_t i = 0, j = 0;
        while (i < previousPairs.size() || j < pairs.size()) {
            // With (1,4) and (2,3) before and (2,3) and (2,5) now, (1,4) becomes an exit, (2,3)
            // advances both lists and reports nothing, and (2,5) becomes an enter.
            if (j == pairs.size() || (i < previousPairs.size() && previousPairs[i] < pairs[j])) {
                deliveries.push_back({previousPairs[i++], false});
            } else if (i == previousPairs.size() || pairs[j] < previousPairs[i]) {
                deliveries.push_back({pairs[j++], true});
            } else {
                ++i;
                ++j;
            }
        }
        // Done before any callback runs. Swapping also keeps the storage of both lists for the
        // next frame.
        previousPairs.swap(pairs);
        // Ends first, then beginnings (two passes: a stable partition would allocate).
        for (int pass = 0; pass < 2; ++pass)
            for (size_t k = 0; k < deliveries.size(); ++k)
                if (deliveries[k].enter == (pass == 1))
                    Deliver(deliveries[k]);
    }

    // Both sides are told about each other, the collider registered first being told first.
    void Deliver(const Delivery& d) {
        Send(d.enter, d.pair.slotA, d.pair.serialA, d.pair.slotB, d.pair.serialB);
        Send(d.enter, d.pair.slotB, d.pair.serialB, d.pair.slotA, d.pair.serialA);
    }

    // To the collider's object and, when the collider sits below its rigidbody, to the body's
    // object too, where character components usually live. Lookups are repeated after every
    // callback, as a callback may disable or destroy colliders.
    void Send(bool enter, int selfSlot, std::uint32_t selfSerial, int otherSlot,
              std::uint32_t otherSerial) {
        for (int target = 0; target < 2; ++target) {
            Collider* self = Live(selfSlot, selfSerial);
            Collider* other = Live(otherSlot, otherSerial);
            if (!self || !other)
                return;
            GameObject* go = &self->gameObject();
            if (target == 1) {
                int b = colliders[selfSlot].bodySlot;
                // A body on the collider's own object was served in the first round and would
                // otherwise hear of the contact twice.
                if (b < 0 || !bodies[b].rb || &bodies[b].rb->gameObject() == go)
                    return;
                go = &bodies[b].rb->gameObject();
            }
            if (enter)
                go->SendTriggerEnter(*other);
            else
                go->SendTriggerExit(*other);
        }
    }
};

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system (never in a normal teardown) must not call back.
    for (auto& r : impl_->colliders)
        if (r.collider)
            r.collider->slot_ = -1;
    for (auto& b : impl_->bodies)
        if (b.rb)
            b.rb->slot_ = -1;
}

// The order matters: transforms go in before the step, motion comes out after it, and pairs are
// sought in the final poses. With a dt of zero nothing moves, but changes made by code are still
// synced and can still begin or end trigger contacts.
void PhysicsSystem::OnPhysics(float dt) {
    Impl& m = *impl_;
    m.SyncColliders();
    m.SyncBodies();
    if (dt > 0) {
        m.b2.Step(dt, velocityIterations, positionIterations);
        m.WriteBack();
    }
    m.FindTriggerPairs();
    m.DeliverTriggers();
}

// Reserves a slot and a serial but creates no fixture; Attach does that. Registering twice is
// harmless. Growing `colliders` invalidates references to its records.
void PhysicsSystem::Register(Collider& c) {
    if (c.slot_ >= 0)
        return;
    Impl& m = *impl_;
    int slot;
    if (!m.freeColliders.empty()) {
        slot = m.freeColliders.back();
        m.freeColliders.pop_back();
    } else {
        slot = static_cast<int>(m.colliders.size());
        m.colliders.emplace_back();
    }
    auto& r = m.colliders[slot];
    r = Impl::ColliderRec{};
    r.collider = &c;
    r.serial = m.nextSerial++;
    c.slot_ = slot;
    c.serial_ = r.serial;
}

// The fixture goes first, so that the rigidbody's mass or the obstacle revision is updated while
// the record is intact. Clearing the record also drops the serial, and pending trigger events for
// it find nothing.
void PhysicsSystem::Unregister(Collider& c) {
    if (c.slot_ < 0)
        return;
    Impl& m = *impl_;
    auto& r = m.colliders[c.slot_];
    m.DestroyFixture(r);
    if (r.ownBody)
        m.b2.DestroyBody(r.ownBody);
    r = Impl::ColliderRec{};
    m.freeColliders.push_back(c.slot_);
    c.slot_ = -1;
}

void PhysicsSystem::Attach(Collider& c) {
    if (c.slot_ < 0)
        Register(c);
    auto& r = impl_->colliders[c.slot_];
    if (r.fixture)
        return;
    impl_->CreateFixture(r, c.slot_);
}

// Keeps slot and serial, so contacts that end this way are still reported at the next OnPhysics.
void PhysicsSystem::Detach(Collider& c) {
    if (c.slot_ < 0)
        return;
    impl_->DestroyFixture(impl_->colliders[c.slot_]);
}

// Null for a static collider and also for a detached one, whose body slot was cleared.
Rigidbody* PhysicsSystem::AttachedBody(const Collider& c) const {
    if (c.slot_ < 0)
        return nullptr;
    int b = impl_->colliders[c.slot_].bodySlot;
    return b >= 0 ? impl_->bodies[b].rb : nullptr;
}

// Creates the body at the transform's present pose, then moves the colliders below it onto the new
// body.
void PhysicsSystem::Impl::AttachBody(Rigidbody& rb) {
    if (rb.slot_ >= 0)
        return;
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    auto& b = bodies[slot];
    b = BodyRec{};
    b.rb = &rb;
    b2BodyDef def;
    def.type = rb.isKinematic() ? b2_kinematicBody : b2_dynamicBody;
    b2Transform xf = GroundTransform(rb.transform());
    def.position = xf.p;
    def.angle = xf.q.GetAngle();
    b.body = b2.CreateBody(&def);
    b.stamp = rb.transform().changeStamp();
    b.syncPos = xf.p;
    b.syncAngle = def.angle;
    // Must be set before ReattachUnder: FindBodySlot would otherwise find an enabled rigidbody
    // without a slot and attach it again, without end.
    rb.slot_ = slot;
    ApplySettings(b);
    // May attach further rigidbodies and so grow `bodies`; `b` is not to be used after this.
    ReattachUnder(rb.transform());
}

void PhysicsSystem::Attach(Rigidbody& rb) {
    impl_->AttachBody(rb);
}

void PhysicsSystem::Detach(Rigidbody& rb) {
    if (rb.slot_ < 0)
        return;
    Impl& m = *impl_;
    int slot = rb.slot_;
    auto& b = m.bodies[slot];
    std::vector<int> orphans;
    for (size_t i = 0; i < m.colliders.size(); ++i) {
        auto& r = m.colliders[i];
        if (r.collider && r.fixture && r.bodySlot == slot) {
            // Box2D destroys a body's fixtures with it, so the pointers are dropped now instead of
            // being passed to DestroyFixture.
            r.fixture = nullptr;  // goes with the body
            r.bodySlot = -1;
            orphans.push_back(static_cast<int>(i));
        }
    }
    m.b2.DestroyBody(b.body);
    b = Impl::BodyRec{};
    m.freeBodies.push_back(slot);
    // Cleared before the orphans get new fixtures, so FindBodySlot cannot return the freed slot.
    rb.slot_ = -1;
    // Only the component went: its colliders become static or join a rigidbody further up.
    // When the whole object goes inactive they follow it and need nothing.
    if (!rb.gameObject().activeInHierarchy() || rb.gameObject().isDestroyed())
        return;
    for (int i : orphans) {
        auto& r = m.colliders[i];
        if (r.collider && !r.fixture && r.collider->isActiveAndEnabled())
            m.CreateFixture(r, i);
    }
}

void PhysicsSystem::ApplySettings(Rigidbody& rb) {
    if (rb.slot_ >= 0)
        impl_->ApplySettings(impl_->bodies[rb.slot_]);
}

// Zero for a kinematic or detached rigidbody. The vertical part is always zero.
Vector3 PhysicsSystem::GetVelocity(const Rigidbody& rb) const {
    if (rb.slot_ < 0 || rb.isKinematic())
        return Vec3::zero;
    b2Vec2 v = impl_->bodies[rb.slot_].body->GetLinearVelocity();
    return Vector3(v.x, 0, v.y);
}

void PhysicsSystem::SetVelocity(Rigidbody& rb, const Vector3& v) {
    if (rb.slot_ < 0 || rb.isKinematic())
        return;
    impl_->bodies[rb.slot_].body->SetLinearVelocity(b2Vec2(v.x, v.z));
}

float PhysicsSystem::GetSpin(const Rigidbody& rb) const {
    if (rb.slot_ < 0 || rb.isKinematic())
        return 0;
    // The sign flips for the same reason as that of angles: positive spin turns +z towards +x.
    return -impl_->bodies[rb.slot_].body->GetAngularVelocity();
}

void PhysicsSystem::SetSpin(Rigidbody& rb, float radiansPerSecond) {
    if (rb.slot_ < 0 || rb.isKinematic())
        return;
    impl_->bodies[rb.slot_].body->SetAngularVelocity(-radiansPerSecond);
}

// Has no effect on a kinematic or detached rigidbody, and the vertical part of the force is
// ignored.
void PhysicsSystem::AddForce(Rigidbody& rb, const Vector3& force, ForceMode mode) {
    if (rb.slot_ < 0 || rb.isKinematic())
        return;
    b2Body* body = impl_->bodies[rb.slot_].body;
    b2Vec2 f(force.x, force.z);
    switch (mode) {
        case ForceMode::Force:
            // Acts during the next step, divided by the mass.
            body->ApplyForceToCenter(f, true);
            break;
        case ForceMode::Impulse:
            // Changes the velocity at once by impulse over mass: 10 on a mass of 5 adds 2.
            body->ApplyLinearImpulseToCenter(f, true);
            break;
        case ForceMode::VelocityChange:
            // Added to the velocity as it is, whatever the mass.
            body->SetLinearVelocity(body->GetLinearVelocity() + f);
            break;
    }
}

namespace {
// Box2D reports hits in no particular order. Returning the fraction cuts the ray there, so a later
// report can only be nearer and the last one kept is the nearest; returning -1 skips a fixture
// without cutting.
struct NearestRay final : b2RayCastCallback {
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (f->IsSensor())
            return -1;  // triggers are invisible to rays
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;
    }
};
}  // namespace

// Sees colliders as last synced, so a transform moved since then counts from the next OnPhysics.
// `hit` is left untouched on a miss.
bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            RaycastHit& hit) const {
    Vector2 d(direction.x, direction.z);
    float len = glm::length(d);
    // Written as negations so that NaN fails too. A vertical ray has no ground direction and hits
    // nothing.
    if (!(len > 1e-6f) || !(maxDistance > 0))
        return false;
    d /= len;
    // Keeps the end point finite when the caller passes an infinite distance.
    float reach = std::min(maxDistance, 1.0e5f);
    b2Vec2 p1(origin.x, origin.z);
    b2Vec2 p2 = p1 + reach * b2Vec2(d.x, d.y);
    NearestRay cb;
    impl_->b2.RayCast(&cb, p1, p2);
    if (!cb.fixture)
        return false;
    int slot = Impl::SlotOf(cb.fixture);
    hit.collider = impl_->colliders[slot].collider;
    hit.distance = cb.fraction * reach;
    // Height gained per unit of ground distance. A direction of (3, 3, 4) has ground length 5 and
    // slope 0.6, so a hit 10 away on the ground lies 6 above the origin.
    float dy = len > 0 ? direction.y / len : 0;
    hit.point = Vector3(cb.point.x, origin.y + dy * hit.distance, cb.point.y);
    hit.normal = Vector3(cb.normal.x, 0, cb.normal.y);
    return true;
}

bool PhysicsSystem::RayBounds(const Collider& c, GroundRect& out) const {
    if (c.slot_ < 0)
        return false;
    const b2Fixture* f = impl_->colliders[c.slot_].fixture;
    if (!f || f->IsSensor())
        return false;
    b2AABB box;
    // Computed from the shape itself, as the box kept for the broad phase is enlarged. A rotated
    // shape gets the upright box around it.
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    out = {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
    return true;
}

// Listed in slot order, which follows neither age nor id once slots have been reused.
void PhysicsSystem::CollectObstacles(std::vector<GroundObstacle>& out) const {
    for (const auto& r : impl_->colliders)
        if (r.collider && r.fixture && r.obstacle)
            out.push_back({r.collider, r.serial, r.groundStamp});
}

std::uint64_t PhysicsSystem::obstacleRevision() const {
    return impl_->obstacleRevision;
}

namespace Physics {
// Looks up the current world on each call, so nothing is cached when worlds change.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) {
    return World::Current().GetSystem<PhysicsSystem>().Raycast(origin, direction, maxDistance, hit);
}
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit);
}
}  // namespace Physics

}  // namespace Engine

// Box2D 2.4 times every step and island solve for a profile that nothing here reads, and the
// packaged library has no switch to stop it: these stand in for its timer, so a step makes no
// clock calls. The library reaches its timer through the dynamic linker, so the program's own
// definitions are the ones it calls.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}
