#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Tovu {

class GamePlayComp;
class SurvivorComp;
class BoxTriggerComp;
class DoorComp;

// A character on the hitman radar: its character id and its transform, read live.
struct IdPos {
    int skinId = 0;
    Engine::Transform* pos = nullptr;
};

// What bots, radars and skills ask of a running match, answered from its cast and props.
// Every search starts at a random candidate and visits each once in turn; the first that
// qualifies is the answer.
class MatchQueries {
public:
    explicit MatchQueries(const GamePlayComp& match) : m_(match) {}

    // `position` and `viewRadius` are the asking bot's; "within" is strictly closer than the
    // view radius.
    bool SFindHitman(const Engine::Vector3& position, float viewRadius) const;
    bool SFindDoor(const Engine::Vector3& position, float viewRadius, DoorComp*& door) const;
    bool SFindBoxTrigger(const Engine::Vector3& position, float viewRadius,
                         BoxTriggerComp*& box) const;
    bool SFindDeadSurvivor(const Engine::Vector3& position, float viewRadius,
                           SurvivorComp*& survivor) const;
    bool HFindSurvivor(const Engine::Vector3& position, float viewRadius,
                       SurvivorComp*& survivor) const;
    bool HFindDoor(const Engine::Vector3& position, float viewRadius, DoorComp*& door) const;
    bool HFindBoxTrigger(const Engine::Vector3& position, float viewRadius,
                         BoxTriggerComp*& box) const;
    // A spawn point closer than `radius` to `curPos`, else the zero vector.
    Engine::Vector3 RandomBornPos(const Engine::Vector3& curPos, float radius) const;
    // Any survivor, drawn uniformly; null when there is none.
    SurvivorComp* RandomSurvivor() const;

    // Radar maps; `out` is cleared and refilled (the radars keep one list and reuse it).
    void BoxTriggerMap(std::vector<Engine::Transform*>& out) const;
    void SurvivorMap(std::vector<IdPos>& out) const;

private:
    const GamePlayComp& m_;
};

}  // namespace Tovu
