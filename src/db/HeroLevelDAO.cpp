/*
 * Stores character levels in the heroLevels table through one lazily created DAO. Constructing it
 * creates the table if needed, and the inherited insert, update and lookup methods then work
 * through the mappings given here. Column order in the CREATE TABLE text and in GetValues must
 * stay the same, because inserts are positional.
 */
#include "db/HeroLevelDAO.h"

#include <memory>

namespace Tovu::DB {
namespace {
std::unique_ptr<HeroLevelDAO> _instance;
}  // namespace

HeroLevelDAO& HeroLevelDAO::Instance() {
    if (!_instance)
        _instance.reset(new HeroLevelDAO());
    return *_instance;
}

// Destroys the DAO, so references obtained from Instance() earlier dangle. The next Instance()
// call builds a new one and runs the table creation again.
void HeroLevelDAO::Forget() {
    _instance.reset();
}

HeroLevelDAO::HeroLevelDAO() : GenericDao("HeroLevelDAO") {
    CreateTables();
}

DbParams HeroLevelDAO::GetValues(const HeroLevelEntity& t) const {
    return {t.Id, t.Type, t.HeroId, t.Level1, t.Level2};
}

const char* const HeroLevelDAO::kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS `heroLevels` (`id` INTEGER NOT NULL PRIMARY KEY, "
    "`type` INTEGER NOT NULL DEFAULT 1, `heroId` INTEGER NOT NULL, "
    "`level1` INTEGER NOT NULL DEFAULT 0, `level2` INTEGER NOT NULL DEFAULT 0)";

std::string HeroLevelDAO::GetCreateTableSql() const {
    return kCreateTableSql;
}

HeroLevelDAO::UpdateValues HeroLevelDAO::CreateUpdateValue(const HeroLevelEntity& t) const {
    // The id is left out because UpdateEntity uses it to find the row.
    return {{"type", t.Type}, {"heroId", t.HeroId}, {"level1", t.Level1}, {"level2", t.Level2}};
}

HeroLevelEntity HeroLevelDAO::CreateEntityFromRow(const DataRow& row) const {
    // The id is recomputed from type and heroId rather than read.
    return HeroLevelEntity(row.GetInt("type").value_or(0), row.GetInt("heroId").value_or(0),
                           row.GetInt("level1").value_or(0), row.GetInt("level2").value_or(0));
}

// Takes heroId first, while the HeroLevelEntity constructor takes type first. When no row is found
// nothing is inserted; the caller has to save the returned entity.
HeroLevelEntity HeroLevelDAO::GetLevelEntity(int heroId, int type) {
    if (auto found = CreateEntityFromSql("select * from heroLevels where heroId = ? and type = ?",
                                         {heroId, type}))
        return *found;
    return HeroLevelEntity(type, heroId, 0, 0);
}

}  // namespace Tovu::DB
