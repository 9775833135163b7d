/*
 * Turns one Level row into the bots of a match and serves the table rows their AI reads later.
 * LoadAIConfig touches the tables and builds the column index that RandomEntitySet draws through,
 * and InitLevelAI rebuilds the roster. RandomSurvivorAIInfo then walks the filled survivor slots
 * in rotation, so InitLevelAI has to run before it for each match. A bad reference in a table is
 * logged with its place and costs that slot or its entity rows, not the whole roster.
 */
#include "ai/AIMan.h"

#include "ai/AITableValue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Tovu {

using namespace Config;

AIMan& AIMan::Instance() {
    static AIMan instance(ConfigMan::Instance());
    return instance;
}

// Only a reference is kept, so the ConfigMan must outlive this roster.
AIMan::AIMan(ConfigMan& config) : config_(config) {}

void AIMan::LoadAIConfig() {
    config_.Data<Level>();
    config_.Data<AIGroup>();
    config_.Data<AIEntity>();
    config_.Data<AIProperty>();
    config_.Data<AIHitmanBehavior1>();
    config_.Data<AIHitmanBehavior2>();
    config_.Data<AISurvivorBehavior1>();
    config_.Data<AISurvivorBehavior2>();
    aiGroupRowFieldsDic.clear();
    for (std::size_t k = 0; k < AIGroup::kColumns.size(); ++k)
        aiGroupRowFieldsDic.emplace(std::string(AIGroup::kColumns[k]), static_cast<int>(k));
}

const AIGroup::Row* AIMan::FindGroup(std::string_view id, const Level::Row& level,
                                     std::string_view column) {
    const AIGroup::Row* group = config_.Data<AIGroup>().Find_id(id);
    if (!group)
        Engine::Log::Error("CSV/Level: level {}, column {}: AIGroup \"{}\" does not exist",
                           level.level, column, id);
    return group;
}

AIEntityRowList AIMan::RandomEntitySet(const AIGroup::Row& group) {
    if (aiGroupRowFieldsDic.empty())
        LoadAIConfig();
    // Range leaves out its upper bound, so k is 1 to 5; drawing 3 looks up "Entity3" and reads
    // that cell through kMembers, which must keep the order of kColumns.
    const int k = Engine::Random::Range(1, 6);
    const std::string column = "Entity" + std::to_string(k);
    auto field = aiGroupRowFieldsDic.find(column);
    const std::string& name = group.*AIGroup::kMembers[static_cast<std::size_t>(field->second)];
    AIEntityRowList rows = config_.Data<AIEntity>().FindAll_group(name);
    // An empty set is still returned, so the slot counts as filled although its bot will match no
    // entity row.
    if (rows.empty())
        Engine::Log::Error("CSV/AIGroup: id {}, column {}: AIEntity group \"{}\" has no rows",
                           group.id, column, name);
    return rows;
}

// "0" asks for a random skin and other text passes through unchanged; with 6 rows the draw is
// Range(1, 7), giving "1" to "6".
std::string AIMan::RandomSkin(const std::string& model, std::size_t rowCount) {
    if (model != "0")
        return model;
    return std::to_string(Engine::Random::Range(1, static_cast<int>(rowCount) + 1));
}

void AIMan::InitLevelAI(int lv) {
    const Level::Row* row = config_.LevelRow(lv);

    // Cleared before the null check so that no survivor slot or entity row of the previous match
    // stays behind. The three survivor lists and survivorCount must stay in step, since one index
    // reads them all.
    aiSurvivorLevelArr.clear();
    aiEntityRows.clear();
    aiSurvivorSkinArr.clear();
    survivorCount = 0;
    hitManEntityRows.clear();
    if (!row) {
        Engine::Log::Error("CSV/Level: the table has no rows; match {} gets no bots", lv);
        aiEntityRandIdx = 0;
        return;
    }

    if (const AIGroup::Row* hitman = FindGroup(row->Hitman, *row, "Hitman")) {
        aiHitmanLevel = hitman->Level;
        hitManEntityRows = RandomEntitySet(*hitman);
    }
    aiHitmanSkin = RandomSkin(row->HitmanModel, config_.Data<HitmanInfo>().NumRows());

    const std::string Level::Row::*slots[4] = {&Level::Row::AI1, &Level::Row::AI2, &Level::Row::AI3,
                                               &Level::Row::AI4};
    const std::string Level::Row::*models[4] = {
        &Level::Row::SurvivorModel1, &Level::Row::SurvivorModel2, &Level::Row::SurvivorModel3,
        &Level::Row::SurvivorModel4};
    const std::size_t survivorRows = config_.Data<SurvivorInfo>().NumRows();
    for (int n = 0; n < 4; ++n) {
        const std::string column = "AI" + std::to_string(n + 1);
        const std::string& slot = row->*slots[n];
        // Zero or a negative number means no bot here; text that is no number is logged, reads as
        // 0 and has the same result.
        if (AITable::Int(slot, "Level", row->level, column) <= 0)
            continue;
        const AIGroup::Row* group = FindGroup(slot, *row, column);
        if (!group)
            continue;  // reported; the slot stays empty rather than holding no behaviour
        aiSurvivorLevelArr.push_back(group->Level);
        aiEntityRows.push_back(RandomEntitySet(*group));
        aiSurvivorSkinArr.push_back(RandomSkin(row->*models[n], survivorRows));
        ++survivorCount;
    }
    aiEntityRandIdx = Engine::Random::Range(0, survivorCount);
}

// The index moves before it is used: with 3 slots and a start of 2, calls give slots 0, 1, 2 and
// then 0 again, so asking for more bots than slots repeats them. The early return also avoids a
// modulo by zero.
SurvivorAIInfo AIMan::RandomSurvivorAIInfo() {
    if (survivorCount <= 0) {
        Engine::Log::Error("AIMan: a bot survivor was asked for but the level has no AI slot");
        return SurvivorAIInfo{"1", "1", {}};
    }
    ++aiEntityRandIdx;
    const auto i = static_cast<std::size_t>(aiEntityRandIdx % survivorCount);
    return SurvivorAIInfo{aiSurvivorSkinArr[i], aiSurvivorLevelArr[i], aiEntityRows[i]};
}

// Compares as text, so a cell must hold exactly "1" to match 1; "01" would not.
const AIEntity::Row* AIMan::AIEntityRow(const AIEntityRowList& entityRows, int DoorOpen,
                                        int Chased) {
    const std::string door = std::to_string(DoorOpen);
    const std::string chased = std::to_string(Chased);
    for (const AIEntity::Row* r : entityRows)
        if (r->DoorOpen == door && r->Chased == chased)
            return r;
    return nullptr;
}

const AIProperty::Row* AIMan::GetAIPropertyByID(std::string_view id) {
    return config_.Data<AIProperty>().Find_id(id);
}
const AIHitmanBehavior1::Row* AIMan::GetAIHitmanBehavior1ByID(std::string_view id) {
    return config_.Data<AIHitmanBehavior1>().Find_id(id);
}
const AIHitmanBehavior2::Row* AIMan::GetAIHitmanBehavior2ByID(std::string_view id) {
    return config_.Data<AIHitmanBehavior2>().Find_id(id);
}
const AISurvivorBehavior1::Row* AIMan::GetAISurvivorBehavior1ByID(std::string_view id) {
    return config_.Data<AISurvivorBehavior1>().Find_id(id);
}
const AISurvivorBehavior2::Row* AIMan::GetAISurvivorBehavior2ByID(std::string_view id) {
    return config_.Data<AISurvivorBehavior2>().Find_id(id);
}

}  // namespace Tovu
