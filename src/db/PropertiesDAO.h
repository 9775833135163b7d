#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "db/GenericDao.h"

namespace Tovu::DB {

// Table properties: the key/value store of saved scalars, lists and records.
class PropertiesDAO : public GenericDao<PropertyEntity> {
public:
    static PropertiesDAO& Instance();
    static void Forget();
    // The table's creation statement, also the shape a stored file must have.
    static const char* const kCreateTableSql;

    std::string GetTableName() const override { return "properties"; }
    DbParams GetValues(const PropertyEntity& t) const override;
    std::string GetCreateTableSql() const override;
    UpdateValues CreateUpdateValue(const PropertyEntity& t) const override;
    PropertyEntity CreateEntityFromRow(const DataRow& row) const override;

    bool KeyExists(std::string_view key);
    // The stored value; nothing when the key has no row or its value is NULL.
    std::optional<std::string> FindValueByKey(std::string_view key);
    // As above, but a key without row is stored with `defaultValue`, which is returned.
    std::optional<std::string> FindValueByKey(std::string_view key,
                                              const std::optional<std::string>& defaultValue);
    // Updates the key's row in place (keeping its id) or inserts one.
    void UpdateOrCreateValueByKey(std::string_view key, const std::optional<std::string>& value);
    void DeleteByKey(std::string_view key);
    void RemoveKey(std::string_view key);

private:
    PropertiesDAO();
};

}  // namespace Tovu::DB
