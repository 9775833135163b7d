/*
 * Moves agents over the Detour mesh and keeps their transforms in step with it. Each agent owns a
 * path corridor whose first polygon is the one it stands on. NavAgentOps joins the system's mesh
 * and query with one agent and does the work for both the system's updates and the agent's own
 * operations. UpdateAgent repairs the corridor after mesh changes, follows outside moves, walks,
 * then publishes the path and writes the transform; Separate uses the velocities this leaves to
 * push overlapping walkers apart. Change stamps, the mesh serial and the tile revision tell an
 * agent what has changed since it last looked.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/nav/NavInternal.h"

namespace Engine {

using namespace NavDetail;

namespace {

// Beyond this an outside move of the transform is a jump: the agent is placed anew instead of
// sliding there over the mesh.
constexpr float kSlideLimit = 2.0f;
// Under the distance at which Detour counts a corner as reached (1 cm).
constexpr float kCornerSlack = 0.005f;

void ToDt(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

// Zero for a path of no corners or one, as the sum starts at the second.
float NavMeshPath::Length() const {
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        len += Vec3::Distance(corners[i - 1], corners[i]);
    return len;
}

NavMeshAgent::NavMeshAgent() : impl_(std::make_unique<Impl>()) {
    // The corridor's polygon buffer is allocated once here, and kMaxPath must match the limit
    // PlanTo searches with.
    impl_->corridor.init(kMaxPath);
    // One more than the corners looked ahead, because RefreshPath puts the agent's own position
    // first. With this room, refreshing the path does not reallocate.
    path_.corners.reserve(kMaxCorners + 1);
}

// The system holds raw pointers to its agents, so one destroyed while still registered has to be
// taken off the list. FindSystem is tested for null because the system may already be gone.
NavMeshAgent::~NavMeshAgent() {
    if (!registered_)
        return;
    if (auto* nav = gameObject().world().FindSystem<NavigationSystem>())
        nav->Unregister(*this);
}

void NavMeshAgent::Load(FieldReader& fields) {
    fields.Read("speed", speed);
    fields.Read("radius", radius);
    fields.Read("height", height);
    fields.Read("stoppingDistance", stoppingDistance);
    fields.Read("baseOffset", baseOffset);
    fields.Read("angularSpeed", angularSpeed);
    fields.Read("updateRotation", updateRotation);
    fields.Read("isStopped", isStopped);
    fields.Read("avoidOthers", avoidOthers);
    // Only speed is corrected on loading. A negative radius or stopping distance is kept as read
    // and counted as 0 where it is used.
    if (speed < 0) {
        fields.Error("speed", "must not be negative; using 0");
        speed = 0;
    }
}

void NavMeshAgent::OnEnable() {
    gameObject().world().GetSystem<NavigationSystem>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (auto* nav = gameObject().world().FindSystem<NavigationSystem>())
        nav->Unregister(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
    return registered_ && impl_->onMesh;
}

Vector3 NavMeshAgent::nextPosition() const {
    // impl_->pos is the point on the mesh surface; baseOffset lifts it to where the object's
    // origin belongs. Off the mesh the transform is the only position there is.
    return isOnNavMesh() ? impl_->pos + Vector3(0, baseOffset, 0) : transform().position();
}

// ---------------------------------------------------------------- system side

struct NavAgentOps {
    // References only: an ops object is made for a single call and owns nothing.
    NavigationSystem::Impl& m;
    NavMeshAgent& agent;
    NavMeshAgent::Impl& a;

    // Puts the agent on the mesh point nearest `p`.
    bool Place(const Vector3& p, const Vector3& extents) {
        float c[3], ext[3], nearest[3];
        ToDt(p, c);
        ToDt(extents, ext);
        dtPolyRef ref = 0;
        // Cleared first, so each failure below leaves the agent marked as off the mesh.
        a.onMesh = false;
        // Detour reports success with a zero reference when no polygon lies within the extents, so
        // both are tested.
        if (!m.query ||
            dtStatusFailed(m.query->findNearestPoly(c, ext, &m.filter, &ref, nearest)) || !ref)
            return false;
        // Shrinks the corridor to the polygon underfoot. A planned path is lost here, and a caller
        // that wants to keep going has to plan again.
        a.corridor.reset(ref, nearest);
        a.pos = FromDt(nearest);
        a.onMesh = true;
        a.meshSerial = m.meshSerial;
        a.tileRevision = m.tileRevision;
        return true;
    }

    // Catches up with a mesh made anew or tiles rebuilt since the agent last looked, so that
    // its corridor starts on a polygon that still exists; false when it is off the mesh.
    bool EnsurePlaced(const Vector3& extents) {
        if (a.onMesh && a.meshSerial != m.meshSerial)
            a.onMesh = false;
        // baseOffset is taken off because the transform holds the lifted position, while the
        // search needs the point on the ground.
        if (!a.onMesh)
            return Place(agent.transform().position() - Vector3(0, agent.baseOffset, 0), extents);
        // Only the polygon underfoot is checked. When it is still valid, the agent's tileRevision
        // stays old on purpose of the next UpdateAgent, which then checks the rest of the
        // corridor.
        if (a.tileRevision != m.tileRevision &&
            !m.query->isValidPolyRef(a.corridor.getFirstPoly(), &m.filter))
            return Place(a.pos, extents);
        return true;
    }

    // Plans the corridor from where the agent stands to `target` (projected onto the mesh).
    bool PlanTo(const Vector3& target, const Vector3& extents, NavMeshPathStatus& status,
                Vector3& end) {
        // On failure the corridor, status and end stay as they were. Setting hasPath_ and
        // destination_ is left to the callers, which handle failure differently.
        if (!a.onMesh || !m.query)
            return false;
        float t[3], ext[3], endPt[3], start[3];
        ToDt(target, t);
        ToDt(extents, ext);
        ToDt(a.pos, start);
        dtPolyRef endRef = 0;
        if (dtStatusFailed(m.query->findNearestPoly(t, ext, &m.filter, &endRef, endPt)) || !endRef)
            return false;
        int n = 0;
        dtStatus st = m.query->findPath(a.corridor.getFirstPoly(), endRef, start, endPt, &m.filter,
                                        m.polys, &n, kMaxPath);
        if (dtStatusFailed(st) || n == 0)
            return false;
        // When the target cannot be reached, findPath still succeeds with a path to the nearest
        // polygon it found, so the last polygon differs from endRef. The end point is then moved
        // onto that last polygon, since the corridor's target must lie in it.
        bool partial = m.polys[n - 1] != endRef;
        if (partial)
            m.query->closestPointOnPoly(m.polys[n - 1], endPt, endPt, nullptr);
        a.corridor.setCorridor(endPt, m.polys, n);
        status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        end = FromDt(endPt);
        return true;
    }

    // Refills the corner arrays in Impl from the corridor's current position. Earlier corners are
    // stale once the corridor has moved, and only the first n entries, n being the result, are
    // valid.
    int Corners() {
        return a.corridor.findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, kMaxCorners,
                                      m.query, &m.filter);
    }

    // Measured on the ground plane from the agent through the first n corners: from (0, 0, 0) by
    // way of (3, 0, 0) to (3, 0, 4) it gives 7. It reads the arrays filled by the last Corners
    // call.
    float AlongCorners(int n) const {
        float len = 0;
        Vector3 prev = a.pos;
        for (int i = 0; i < n; ++i) {
            Vector3 c = FromDt(&a.cornerVerts[i * 3]);
            len += Dist2D(prev, c);
            prev = c;
        }
        return len;
    }

    // destinationKnown stays set, so RefreshPath goes on reporting the straight distance to the
    // destination after arrival.
    void Arrive() {
        agent.hasPath_ = false;
        float p[3];
        ToDt(a.pos, p);
        a.corridor.reset(a.corridor.getFirstPoly(), p);
    }

    // Walks the corridor for `budget` metres, corner by corner, stopping at the stopping
    // distance from the end.
    void Advance(float budget) {
        // One frame can pass several corners: with a budget of 0.5 and the next corner 0.3 away,
        // 0.2 is left for the stretch after it. The limit of 8 rounds bounds the work, and what is
        // left of the budget then is dropped.
        for (int iter = 0; iter < 8 && budget > 1e-6f; ++iter) {
            int n = Corners();
            if (n == 0) {
                Arrive();
                return;
            }
            // On a long path the corner buffer can fill before the end is reached. The last corner
            // then lacks this flag and the distance to the end is unknown.
            bool endVisible = (a.cornerFlags[n - 1] & DT_STRAIGHTPATH_END) != 0;
            float step = budget;
            if (endVisible) {
                float rem = AlongCorners(n) - std::max(0.0f, agent.stoppingDistance);
                if (rem <= 1e-4f) {
                    Arrive();
                    return;
                }
                // Keeps the agent from overrunning its stopping distance: with 0.53 to go, a
                // stopping distance of 0.5 and a budget of 0.07, it steps only 0.03.
                step = std::min(step, rem);
            }
            Vector3 target = FromDt(&a.cornerVerts[0]);
            float d = Dist2D(a.pos, target);
            // Guards the division by d below.
            if (d < 1e-6f)
                break;
            // Never past the corner, as the way bends there. When the corner is within reach, s is
            // d itself, so the exact comparison further down is reliable.
            float s = std::min(step, d);
            Vector3 next = a.pos + (target - a.pos) * (s / d);
            float np[3];
            ToDt(next, np);
            a.corridor.movePosition(np, m.query, &m.filter);
            Vector3 got = FromDt(a.corridor.getPos());
            float moved = Dist2D(a.pos, got);
            if (moved < s * 0.5f && s == d && d > kCornerSlack) {
                // A corner can be a vertex several polygons share (where tiles meet) that
                // Detour's move cannot land on exactly: stop a hair short of it instead, near
                // enough for the corner to count as passed.
                next = a.pos + (target - a.pos) * ((d - kCornerSlack) / d);
                ToDt(next, np);
                a.corridor.movePosition(np, m.query, &m.filter);
                got = FromDt(a.corridor.getPos());
                moved = Dist2D(a.pos, got);
            }
            a.pos = got;
            // The intended step is charged even when the mesh allowed less, so a blocked agent
            // cannot spend the same budget twice.
            budget -= s;
            if (moved < s * 0.5f)
                break;  // something in the way; try again next frame
        }
        // Checks again after the last step, so an agent that has just come within its stopping
        // distance arrives in this frame. UpdateAgent relies on that to report a velocity of zero
        // at once.
        int n = Corners();
        if (n == 0 || ((a.cornerFlags[n - 1] & DT_STRAIGHTPATH_END) &&
                       AlongCorners(n) <= std::max(0.0f, agent.stoppingDistance) + 1e-4f))
            Arrive();
    }

    void RefreshPath() {
        NavMeshPath& p = agent.path_;
        p.corners.clear();
        if (!agent.hasPath_ || !a.onMesh) {
            // Without a path, the remaining distance is a straight line to a known destination,
            // otherwise infinite.
            p.status = NavMeshPathStatus::PathInvalid;
            agent.remaining_ =
                a.destinationKnown && a.onMesh ? Dist2D(a.pos, agent.destination_) : INFINITY;
            return;
        }
        int n = Corners();
        p.status = agent.status_;
        p.corners.push_back(a.pos);
        for (int i = 0; i < n; ++i)
            p.corners.push_back(FromDt(&a.cornerVerts[i * 3]));
        bool endVisible = n > 0 && (a.cornerFlags[n - 1] & DT_STRAIGHTPATH_END);
        // Infinity stands for unknown while the end is not among the corners found, so a long path
        // is not mistaken for one nearly done.
        agent.remaining_ = endVisible ? AlongCorners(n) : INFINITY;
    }

    // Places the object where the agent is and turns it towards `heading` (when moving).
    void WriteTransform(const Vector3& heading, float dt) {
        Transform& t = agent.transform();
        Vector3 want = a.pos + Vector3(0, agent.baseOffset, 0);
        // The threshold is on the squared distance, so it means 0.00001 units. Skipping smaller
        // writes leaves the transform of a standing agent alone. Height is compared too, which
        // brings a vertically displaced object back to the mesh.
        if (Vec3::SqrMagnitude(t.position() - want) > 1e-10f)
            t.SetPosition(want);
        // Callers that only shift the agent pass a dt of 0 and so leave its rotation alone.
        if (agent.updateRotation && dt > 0) {
            Vector3 dir = Vec3::Flat(heading);
            if (Vec3::SqrMagnitude(dir) > 1e-6f) {
                Quaternion goal = Quat::LookRotation(Vec3::Normalized(dir));
                Quaternion now = t.rotation();
                Quaternion q = Quat::RotateTowards(now, goal, agent.angularSpeed * dt);
                if (Quat::Angle(now, q) > 1e-4f)
                    t.SetRotation(q);
            }
        }
        // Taken after the writes above, so a different stamp in the next UpdateAgent means that
        // something else moved the transform.
        a.stamp = t.changeStamp();
    }
};

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.registered_)
        return;
    // The mesh has to exist before UpdateAgent below tries to place the agent.
    EnsureMesh();
    agents_.push_back(&agent);
    agent.registered_ = true;
    agent.hasPath_ = false;
    agent.velocity_ = Vec3::zero;
    auto& a = *agent.impl_;
    a.onMesh = false;
    // A dt of 0 places the agent and writes its transform without walking.
    UpdateAgent(agent, 0);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    if (!agent.registered_)
        return;
    std::erase(agents_, &agent);
    agent.registered_ = false;
    agent.hasPath_ = false;
    agent.velocity_ = Vec3::zero;
    agent.impl_->onMesh = false;
    agent.path_.corners.clear();
    agent.path_.status = NavMeshPathStatus::PathInvalid;
}

void NavigationSystem::UpdateAgent(NavMeshAgent& agent, float dt) {
    Impl& m = *impl_;
    NavMeshAgent::Impl& a = *agent.impl_;
    NavAgentOps ops{m, agent, a};
    Transform& t = agent.transform();
    const Vector3 ext = queryExtents;
    // Plans anew to the stored destination, or gives the path up. status and end are written only
    // when PlanTo succeeds, and are read only then.
    auto replan = [&] {
        NavMeshPathStatus status;
        Vector3 end;
        if (agent.hasPath_ && ops.PlanTo(agent.destination_, ext, status, end)) {
            agent.status_ = status;
            agent.destination_ = end;
        } else {
            agent.hasPath_ = false;
        }
    };

    if (!m.query) {
        a.onMesh = false;
        agent.velocity_ = Vec3::zero;
        // hasPath_ is not cleared here, so an agent with a path plans to its old destination once
        // it can be placed again.
        ops.RefreshPath();
        return;
    }
    Vector3 here = t.position() - Vector3(0, agent.baseOffset, 0);
    if (a.onMesh && a.meshSerial != m.meshSerial)
        a.onMesh = false;
    if (!a.onMesh) {
        if (!ops.Place(here, ext)) {
            agent.velocity_ = Vec3::zero;
            ops.RefreshPath();
            return;
        }
        replan();
        // Also keeps the test for outside moves below from taking the gap between the transform
        // and its nearest mesh point for a push.
        a.stamp = t.changeStamp();  // the placed position is written below
    } else if (a.tileRevision != m.tileRevision) {
        // Recorded before the checks, so each rebuild is examined once.
        a.tileRevision = m.tileRevision;
        // If the polygon underfoot is gone, the agent is placed again from its last mesh position.
        // If only a later one is gone, the position holds and a new plan is enough.
        if (!m.query->isValidPolyRef(a.corridor.getFirstPoly(), &m.filter)) {
            ops.Place(a.pos, ext);
            replan();
        } else if (agent.hasPath_ && !a.corridor.isValid(kMaxPath, m.query, &m.filter)) {
            replan();
        }
    }
    if (a.onMesh && t.changeStamp() != a.stamp && Dist2D(here, a.pos) > 1e-4f) {
        // Moved from outside (a tween, a push of its body): follow over the mesh.
        if (Dist2D(here, a.pos) <= kSlideLimit) {
            float p[3];
            ToDt(here, p);
            a.corridor.movePosition(p, m.query, &m.filter);
            a.pos = FromDt(a.corridor.getPos());
            // movePosition adds the polygons it crosses to the corridor. Without a path to follow
            // they would pile up as a trail, so the corridor is cut back to the current one.
            if (!agent.hasPath_)
                a.corridor.reset(a.corridor.getFirstPoly(), a.corridor.getPos());
        } else if (ops.Place(here, ext)) {
            replan();
        }
    }
    if (!a.onMesh) {
        agent.velocity_ = Vec3::zero;
        ops.RefreshPath();
        return;
    }

    Vector3 before = a.pos;
    bool walking = agent.hasPath_ && !agent.isStopped && agent.speed > 0 && dt > 0;
    if (walking)
        ops.Advance(agent.speed * dt);
    // An agent that arrived this frame stands still now.
    agent.velocity_ = walking && agent.hasPath_ ? (a.pos - before) / dt : Vec3::zero;
    // Taken from the distance really covered, so the object still turns along its final step even
    // though the velocity is already zero.
    Vector3 heading = walking ? a.pos - before : Vec3::zero;
    ops.RefreshPath();
    ops.WriteTransform(heading, dt);
}

void NavigationSystem::Separate(float dt) {
    // Written as a negation so that a NaN dt is turned away as well.
    if (!(dt > 0) || !impl_->query)
        return;
    Impl& m = *impl_;
    // Decides who gets pushed. Agents that stand, or do not avoid others, stay put but still count
    // as obstacles, because the inner loop asks only whether the other is on the mesh.
    auto walking = [](const NavMeshAgent& a) {
        return a.impl_->onMesh && a.hasPath_ && !a.isStopped && a.speed > 0 && a.avoidOthers;
    };
    // Agents are moved one after another, so later ones already see the new positions of earlier
    // ones.
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& me = *agents_[i];
        if (!walking(me))
            continue;
        NavMeshAgent::Impl& a = *me.impl_;
        Vector3 push(0, 0, 0);
        for (size_t j = 0; j < agents_.size(); ++j) {
            if (j == i || !agents_[j]->impl_->onMesh)
                continue;
            const NavMeshAgent& other = *agents_[j];
            Vector3 away = Vec3::Flat(a.pos - other.impl_->pos);
            float d = Vec3::Magnitude(away);
            // With radii of 0.5 each and a distance of 0.8 the overlap is 0.2: two walkers move
            // 0.1 each, while one facing a standing agent moves the full 0.2.
            float minD = std::max(0.0f, me.radius) + std::max(0.0f, other.radius);
            if (d >= minD)
                continue;
            // Two walkers share the overlap; a walker facing one that stands takes all of it.
            float share = walking(other) ? 0.5f : 1.0f;
            // At the same spot there is no direction to part in. The index order gives the two
            // opposite sides, so they do not move off together.
            Vector3 n = d > 1e-4f ? away / d : (i < j ? Vec3::right : Vec3::left);
            Vector3 heading = Vec3::Flat(me.velocity_);
            if (Vec3::SqrMagnitude(heading) > 1e-6f && glm::dot(heading, n) < 0) {
                // The other is ahead: lean to the right of the way we walk, so that two agents
                // meeting head on pass each other instead of pushing.
                Vector3 h = Vec3::Normalized(heading);
                // Walking along +z with the other straight ahead, n is (0, 0, -1) and the
                // right-hand side is (1, 0, 0). The sum (0.75, 0, -1) normalises to (0.6, 0,
                // -0.8).
                n = Vec3::Normalized(n + 0.75f * Vector3(h.z, 0, -h.x));
            }
            push += n * ((minD - d) * share);
        }
        float len = Vec3::Magnitude(push);
        if (len < 1e-5f)
            continue;
        float cap = me.speed * dt;  // never faster than it walks
        if (len > cap)
            push *= cap / len;
        // Never pushed back by more than half a step: where a wall leaves no room to step
        // aside, a walker squeezes past the one in its way at half speed instead of standing
        // against it for good.
        Vector3 heading = Vec3::Flat(me.velocity_);
        if (Vec3::SqrMagnitude(heading) > 1e-6f) {
            Vector3 h = Vec3::Normalized(heading);
            float back = glm::dot(push, h);
            // With a cap of 0.06 the limit is -0.03. A push of -0.05 along the heading gets 0.02
            // added forwards, and its sideways part is untouched.
            float limit = -0.5f * cap;
            if (back < limit)
                push += h * (limit - back);
        }
        float p[3] = {a.pos.x + push.x, a.pos.y, a.pos.z + push.z};
        // Moving through the corridor keeps the agent on the mesh and its path in place, so no new
        // plan is needed.
        a.corridor.movePosition(p, m.query, &m.filter);
        a.pos = FromDt(a.corridor.getPos());
        NavAgentOps ops{m, me, a};
        ops.RefreshPath();
        ops.WriteTransform(Vec3::zero, 0);
    }
}

// ---------------------------------------------------------------- agent operations

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!registered_)
        return false;
    auto& nav = gameObject().world().GetSystem<NavigationSystem>();
    nav.EnsureMesh();
    NavAgentOps ops{nav.impl(), *this, *impl_};
    NavMeshPathStatus status;
    Vector3 end;
    // The order matters: the query is checked before EnsurePlaced, which may use it, and PlanTo
    // needs an agent that stands on a valid polygon.
    if (!nav.impl().query || !ops.EnsurePlaced(nav.queryExtents) ||
        !ops.PlanTo(target, nav.queryExtents, status, end)) {
        hasPath_ = false;
        impl_->destinationKnown = false;
        // Keeps the target as asked, but with destinationKnown false no distance to it is
        // reported.
        destination_ = target;
        status_ = NavMeshPathStatus::PathInvalid;
        ops.RefreshPath();
        return false;
    }
    hasPath_ = true;
    impl_->destinationKnown = true;
    // The end of the planned path, projected onto the mesh, so it can differ from the target
    // passed in.
    destination_ = end;
    status_ = status;
    ops.RefreshPath();
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    impl_->destinationKnown = false;
    velocity_ = Vec3::zero;
    // Trims the corridor to the current polygon without moving the agent.
    if (impl_->onMesh)
        impl_->corridor.reset(impl_->corridor.getFirstPoly(), impl_->corridor.getPos());
    path_.corners.clear();
    path_.status = NavMeshPathStatus::PathInvalid;
    remaining_ = INFINITY;
}

void NavMeshAgent::Move(const Vector3& delta) {
    if (!registered_ || !impl_->onMesh)
        return;
    auto& nav = gameObject().world().GetSystem<NavigationSystem>();
    NavigationSystem::Impl& m = nav.impl();
    if (!m.query)
        return;
    NavAgentOps ops{m, *this, *impl_};
    if (!ops.EnsurePlaced(nav.queryExtents))
        return;
    float p[3];
    // The delta is only a wish: movePosition slides along the mesh and stops at its edges, so the
    // agent may end up short of it.
    ToDt(impl_->pos + delta, p);
    impl_->corridor.movePosition(p, m.query, &m.filter);
    impl_->pos = FromDt(impl_->corridor.getPos());
    if (!hasPath_)
        impl_->corridor.reset(impl_->corridor.getFirstPoly(), impl_->corridor.getPos());
    ops.RefreshPath();
    // Records the new stamp as well, so the next update does not see this move as one from
    // outside.
    ops.WriteTransform(Vec3::zero, 0);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    // Cleared before the checks, so a failed call does not leave an earlier result behind. The
    // agent's own corridor and path are not touched.
    path.ClearCorners();
    if (!registered_ || !impl_->onMesh)
        return false;
    auto& nav = gameObject().world().GetSystem<NavigationSystem>();
    return nav.CalculatePath(impl_->pos, target, path);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!registered_)
        return false;
    auto& nav = gameObject().world().GetSystem<NavigationSystem>();
    nav.EnsureMesh();
    NavAgentOps ops{nav.impl(), *this, *impl_};
    // The path is dropped before placing, so it is gone even when the warp fails.
    hasPath_ = false;
    impl_->destinationKnown = false;
    velocity_ = Vec3::zero;
    // Lands on the nearest mesh point within the query extents, which may be beside the position
    // asked for. On failure the transform is not written and the agent is off the mesh until a
    // later update can place it.
    if (!ops.Place(position - Vector3(0, baseOffset, 0), nav.queryExtents)) {
        ops.RefreshPath();
        return false;
    }
    ops.RefreshPath();
    ops.WriteTransform(Vec3::zero, 0);
    return true;
}

}  // namespace Engine
