/*
 * Keeps text settings as key and value rows in the properties table, behind one lazily created
 * DAO. Lookups go by pkey, while updates go through the inherited UpdateEntity and need the
 * numeric id, so the row is loaded first. A value may be NULL, which is a different state from a
 * missing row, and the methods differ in whether they show that difference.
 */
#include "db/PropertiesDAO.h"

#include <memory>

namespace Tovu::DB {
namespace {
std::unique_ptr<PropertiesDAO> _instance;
}  // namespace

PropertiesDAO& PropertiesDAO::Instance() {
    if (!_instance)
        _instance.reset(new PropertiesDAO());
    return *_instance;
}

// References from earlier Instance() calls are invalid after this; the next call constructs the
// DAO anew.
void PropertiesDAO::Forget() {
    _instance.reset();
}

PropertiesDAO::PropertiesDAO() : GenericDao("PropertiesDAO") {
    CreateTables();
}

DbParams PropertiesDAO::GetValues(const PropertyEntity& t) const {
    return {t.Id, t.Key, t.Value};
}

// AUTOINCREMENT makes SQLite record the last id in sqlite_sequence, where CreateEntity looks for
// it. The UNIQUE pkey allows one row per key, so the lookups below need only the first row.
const char* const PropertiesDAO::kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS 'properties' ('id' INTEGER NOT NULL PRIMARY KEY "
    "AUTOINCREMENT UNIQUE, 'pkey' TEXT NOT NULL UNIQUE, 'pvalue' TEXT)";

std::string PropertiesDAO::GetCreateTableSql() const {
    return kCreateTableSql;
}

PropertiesDAO::UpdateValues PropertiesDAO::CreateUpdateValue(const PropertyEntity& t) const {
    return {{"pkey", t.Key}, {"pvalue", t.Value}};
}

PropertyEntity PropertiesDAO::CreateEntityFromRow(const DataRow& row) const {
    PropertyEntity e;
    e.Id = row.GetInt("id");
    e.Key = row.GetString("pkey").value_or("");
    // Stays an optional so that a NULL pvalue is not confused with an empty string.
    e.Value = row.GetString("pvalue");
    return e;
}

// True also for a key whose value is NULL, a case in which FindValueByKey returns nullopt.
bool PropertiesDAO::KeyExists(std::string_view key) {
    auto table = ExecuteSimpleQuery("select pvalue from properties where pkey = ?", {key});
    return table && !table->Rows.empty();
}

std::optional<std::string> PropertiesDAO::FindValueByKey(std::string_view key) {
    auto table = ExecuteSimpleQuery("select pvalue from properties where pkey = ?", {key});
    if (!table || table->Rows.empty())
        return std::nullopt;
    return table->Rows[0].GetString("pvalue");
}

// Not a pure read: a missing key is stored with the default before the default is returned. A key
// already stored with NULL gives nullopt, not the default.
std::optional<std::string> PropertiesDAO::FindValueByKey(
    std::string_view key, const std::optional<std::string>& defaultValue) {
    auto table = ExecuteSimpleQuery("select pvalue from properties where pkey = ?", {key});
    if (table && !table->Rows.empty())
        return table->Rows[0].GetString("pvalue");
    PropertyEntity e;
    e.Key = std::string(key);
    e.Value = defaultValue;
    CreateEntity(e);
    return defaultValue;
}

void PropertiesDAO::UpdateOrCreateValueByKey(std::string_view key,
                                             const std::optional<std::string>& value) {
    // Selects all columns because UpdateEntity finds the row by the id loaded here. Passing
    // nullopt as the value keeps the row and stores no value in it.
    auto table = ExecuteSimpleQuery("select * from properties where pkey = ?", {key});
    if (table && !table->Rows.empty()) {
        PropertyEntity e = CreateEntityFromRow(table->Rows[0]);
        e.Value = value;
        UpdateEntity(e);
        return;
    }
    PropertyEntity e;
    e.Key = std::string(key);
    e.Value = value;
    CreateEntity(e);
}

void PropertiesDAO::DeleteByKey(std::string_view key) {
    ExecuteSimpleQuery("delete from properties where pkey = ?", {key});
}

// Calls the object returned by Database() directly instead of the inherited ExecuteUpdate. A key
// without a row leaves the table unchanged.
void PropertiesDAO::RemoveKey(std::string_view key) {
    DatabaseManager::Instance().Database().ExecuteUpdate("delete from properties where pkey = ?",
                                                         {key});
}

}  // namespace Tovu::DB
