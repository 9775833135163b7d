#pragma once
#include <array>
#include <cmath>
#include <string>

#include "ai/AIMan.h"
#include "ai/AITableValue.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"

// Reading and drawing shared by the survivor and hitman AI.
namespace Tovu::AIRows {

struct Property {
    float viewRadius = 0;
    float enemy1 = 0;
    float target1 = 0;
    float enemy2 = 0;
    float target2 = 0;
};

// The AIProperty row named by the entity row; false (reported) when it does not exist.
bool ReadProperty(const Config::AIEntity::Row& row, Property& out);

// The eleven B1 weights (Wander, Idle1 .. Idle10) of a behaviour-1 row, and their sum.
template <class B1Row>
void ReadBehaviour1(const B1Row& b, std::string_view table, std::array<int, 11>& weights,
                    int& total) {
    const std::string B1Row::*cols[11] = {
        &B1Row::Wander, &B1Row::Idle1, &B1Row::Idle2, &B1Row::Idle3, &B1Row::Idle4, &B1Row::Idle5,
        &B1Row::Idle6,  &B1Row::Idle7, &B1Row::Idle8, &B1Row::Idle9, &B1Row::Idle10};
    static constexpr const char* kNames[11] = {"Wander", "Idle1", "Idle2", "Idle3",
                                               "Idle4",  "Idle5", "Idle6", "Idle7",
                                               "Idle8",  "Idle9", "Idle10"};
    total = 0;
    for (std::size_t k = 0; k < 11; ++k) {
        weights[k] = AITable::Int(b.*cols[k], table, b.id, kNames[k]);
        total += weights[k];
    }
}

// r uniform in 0 .. total - 1 (0 when the total is 0); the first entry whose running sum
// reaches r wins, entry k giving state k + 1; WANDER (1) when the list ends first.
int PickB1State(const std::array<int, 11>& weights, int total);

// A random point near `pos` the agent can reach: max(3, viewRadius·u) away in a random heading
// at height 0, kept when a path ends within 1 of it; else a spawn point within the view radius;
// else the point anyway.
template <class BornPos>
Engine::Vector3 FindTarget(const Engine::Vector3& pos, float viewRadius,
                           Engine::NavMeshAgent* agent, Engine::NavMeshPath& scratch,
                           BornPos&& randomBornPos) {
    const float radius = std::max(3.0f, viewRadius * Engine::Random::value());
    const float heading = Engine::Random::value() * 360.0f * 0.017453292f;
    const Engine::Vector3 point(pos.x + radius * std::sin(heading), 0,
                                pos.z + radius * std::cos(heading));
    if (agent && agent->isActiveAndEnabled() && agent->CalculatePath(point, scratch) &&
        !scratch.corners.empty() && Engine::Vec3::Distance(scratch.corners.back(), point) <= 1.0f)
        return point;
    const Engine::Vector3 p = randomBornPos(pos, viewRadius);
    if (p != Engine::Vector3(0, 0, 0))
        return p;
    return point;
}

}  // namespace Tovu::AIRows

namespace Tovu::AIRows {

// Watches an agent that has somewhere to go but does not get anywhere (a corridor cut by a
// tile rebuilt under it, a path dropped on a corner). The behaviour machine asks it each frame;
// it says when to plan the same destination again and when to give the state up.
class StuckWatch {
public:
    enum class Verdict { Fine, Replan, GiveUp };
    Verdict Check(const Engine::NavMeshAgent* agent, const Engine::Vector3& pos, float delta) {
        const bool wants =
            agent && agent->isActiveAndEnabled() && agent->hasPath() && !agent->isStopped;
        // Agents walk at 3 m/s or more: staying within a metre means it is not getting anywhere.
        if (!wants || Engine::Vec3::Distance(pos, anchor_) > 1.0f) {
            anchor_ = pos;
            still_ = 0;
            replanned_ = false;
            return Verdict::Fine;
        }
        still_ += delta;
        if (still_ > 4.0f) {
            still_ = 0;
            replanned_ = false;
            return Verdict::GiveUp;
        }
        if (still_ > 2.0f && !replanned_) {
            replanned_ = true;
            return Verdict::Replan;
        }
        return Verdict::Fine;
    }
    // Acts on the verdict: plans the same destination again, or clears the path and re-seats
    // the agent on the mesh (its corridor may have been cut from under it). True means the
    // caller gives its state up.
    bool Apply(Engine::NavMeshAgent* agent, const Engine::Vector3& pos, float delta) {
        switch (Check(agent, pos, delta)) {
            case Verdict::Replan:
                agent->SetDestination(agent->destination());
                return false;
            case Verdict::GiveUp:
                agent->ResetPath();
                agent->Warp(pos);
                return true;
            default:
                return false;
        }
    }

private:
    Engine::Vector3 anchor_{0, 0, 0};
    float still_ = 0;
    bool replanned_ = false;
};

}  // namespace Tovu::AIRows
