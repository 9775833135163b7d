#pragma once
#include "db/GenericDao.h"

namespace Tovu::DB {

// Table heroLevels: one row per owned character with its two upgrade levels.
class HeroLevelDAO : public GenericDao<HeroLevelEntity> {
public:
    static HeroLevelDAO& Instance();
    static void Forget();
    // The table's creation statement, also the shape a stored file must have.
    static const char* const kCreateTableSql;

    std::string GetTableName() const override { return "heroLevels"; }
    DbParams GetValues(const HeroLevelEntity& t) const override;
    std::string GetCreateTableSql() const override;
    UpdateValues CreateUpdateValue(const HeroLevelEntity& t) const override;
    HeroLevelEntity CreateEntityFromRow(const DataRow& row) const override;

    // The stored row of that character, or a new unsaved one at levels 0 and 0.
    HeroLevelEntity GetLevelEntity(int heroId, int type);

private:
    HeroLevelDAO();
};

}  // namespace Tovu::DB
