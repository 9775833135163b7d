/*
 * Loads an entity row's property values and draws a calm state by weight for the bot machines.
 */
#include "ai/AIRows.h"

#include "engine/core/Log.h"

namespace Tovu::AIRows {

// Writes to out only once the row is found, so on false the caller's values are untouched.
bool ReadProperty(const Config::AIEntity::Row& row, Property& out) {
    const Config::AIProperty::Row* p = AIMan::Instance().GetAIPropertyByID(row.Property);
    if (!p) {
        Engine::Log::Error("CSV/AIEntity: id {}, column Property: AIProperty \"{}\" does not exist",
                           row.id, row.Property);
        return false;
    }
    out.viewRadius = AITable::Float(p->viewRadius, "AIProperty", p->id, "viewRadius");
    out.enemy1 = AITable::Float(p->enemy1, "AIProperty", p->id, "enemy1");
    out.target1 = AITable::Float(p->target1, "AIProperty", p->id, "target1");
    out.enemy2 = AITable::Float(p->enemy2, "AIProperty", p->id, "enemy2");
    out.target2 = AITable::Float(p->target2, "AIProperty", p->id, "target2");
    return true;
}

// With weights 2, 0, 3 and then zeros the total is 5: r from 0 to 2 gives state 1, while 3 or 4
// passes the second entry (sum still 2) and gives state 3.
int PickB1State(const std::array<int, 11>& weights, int total) {
    const int r = total > 0 ? Engine::Random::Range(0, total) : 0;
    int sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k];
        if (sum >= r)
            return static_cast<int>(k) + 1;
    }
    return 1;
}

}  // namespace Tovu::AIRows
