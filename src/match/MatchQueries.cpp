/*
 * Answers proximity searches and radar listings straight from the match's current lists, keeping
 * no state of its own. The searches share CyclicFind and differ in the test they pass it; most
 * combine a state check with Within. A search reports success by its return value and leaves its
 * out pointer null on failure. The radar maps instead walk the lists in order and hand out
 * pointers to transforms, not copies of positions.
 */
#include "match/MatchQueries.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "match/BoxTriggerComp.h"
#include "match/DoorComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/SurvivorComp.h"

namespace Tovu {

using Engine::Transform;
using Engine::Vector3;

namespace {
// Visits the candidates once each in cyclic order from a random start; the first that
// qualifies wins.
template <class T, class Pred>
T* CyclicFind(const std::vector<T*>& list, Pred qualifies) {
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    // The start is random but the pick is not uniform. If only entries 2 and 3 of four qualify,
    // starts 0, 1 and 2 all give entry 2, and only start 3 gives entry 3.
    const int start = Engine::Random::Range(0, n);
    for (int k = 0; k < n; ++k) {
        // The modulo wraps the walk: n = 4 and start = 3 visit 3, 0, 1, 2. Null entries are
        // skipped.
        T* c = list[static_cast<std::size_t>((start + k) % n)];
        if (c && qualifies(*c))
            return c;
    }
    return nullptr;
}

bool Within(const Vector3& a, const Transform& b, float radius) {
    return Engine::Vec3::Distance(a, b.position()) < radius;
}
}  // namespace

bool MatchQueries::SFindHitman(const Vector3& position, float viewRadius) const {
    return m_.hitmanComp && Within(position, m_.hitmanComp->transform(), viewRadius);
}

bool MatchQueries::SFindDoor(const Vector3& position, float viewRadius, DoorComp*& door) const {
    door = CyclicFind(m_.doorComps, [&](const DoorComp& d) {
        return Within(position, d.transform(), viewRadius);
    });
    return door != nullptr;
}

bool MatchQueries::SFindBoxTrigger(const Vector3& position, float viewRadius,
                                   BoxTriggerComp*& box) const {
    // Cleared up front because the next return leaves before the search would set it.
    box = nullptr;
    if (!m_.allBoxesGo || !m_.allBoxesGo->activeSelf())
        return false;
    box = CyclicFind(m_.boxTriggerComps, [&](const BoxTriggerComp& b) {
        return !b.isOpen && Within(position, b.transform(), viewRadius);
    });
    return box != nullptr;
}

bool MatchQueries::SFindDeadSurvivor(const Vector3& position, float viewRadius,
                                     SurvivorComp*& survivor) const {
    survivor = CyclicFind(m_.survivorComps, [&](const SurvivorComp& s) {
        // A fallen survivor who already has someone curing them is passed over, so a second helper
        // is not sent to the same one.
        return s.survivorState == SurvivorState::DEAD && !s.whoCureMeSurvivorComp &&
               Within(position, s.transform(), viewRadius);
    });
    return survivor != nullptr;
}

bool MatchQueries::HFindSurvivor(const Vector3& position, float viewRadius,
                                 SurvivorComp*& survivor) const {
    survivor = CyclicFind(m_.survivorComps, [&](const SurvivorComp& s) {
        return s.survivorState == SurvivorState::MOVE &&
               Within(position, s.transform(), viewRadius);
    });
    return survivor != nullptr;
}

bool MatchQueries::HFindDoor(const Vector3& position, float viewRadius, DoorComp*& door) const {
    return SFindDoor(position, viewRadius, door);
}

bool MatchQueries::HFindBoxTrigger(const Vector3& position, float viewRadius,
                                   BoxTriggerComp*& box) const {
    return SFindBoxTrigger(position, viewRadius, box);
}

Vector3 MatchQueries::RandomBornPos(const Vector3& curPos, float radius) const {
    const Transform* t =
        CyclicFind(m_.bornPoints, [&](const Transform& p) { return Within(curPos, p, radius); });
    // The zero vector stands for no match, and a caller cannot tell it from a spawn point lying at
    // the origin.
    return t ? t->position() : Vector3(0, 0, 0);
}

void MatchQueries::BoxTriggerMap(std::vector<Transform*>& out) const {
    out.clear();
    // Survivor 0 comes first whatever its state, and the unopened boxes follow. With no survivors,
    // the first entry is already a box.
    if (!m_.survivorComps.empty())
        out.push_back(&m_.survivorComps[0]->transform());
    for (BoxTriggerComp* b : m_.boxTriggerComps)
        if (!b->isOpen)
            out.push_back(&b->transform());
}

void MatchQueries::SurvivorMap(std::vector<IdPos>& out) const {
    out.clear();
    if (m_.hitmanComp)
        out.push_back({m_.hitmanComp->skinId, &m_.hitmanComp->transform()});
    // Only DEAD is left out, so survivors in the other states, such as START_CURE, still show.
    for (SurvivorComp* s : m_.survivorComps)
        if (s->survivorState != SurvivorState::DEAD)
            out.push_back({s->skinId, &s->transform()});
}

SurvivorComp* MatchQueries::RandomSurvivor() const {
    // The draw below needs at least one entry, as its result is used directly as an index.
    if (m_.survivorComps.empty())
        return nullptr;
    return m_.survivorComps[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(m_.survivorComps.size())))];
}

}  // namespace Tovu
