/*
 * Builds the SQL for one table and turns result rows into objects, leaving table name, columns and
 * row mapping to virtual methods of the concrete class. Reads pass through ExecuteSimpleQuery and
 * then CreateEntityFromRow; writes collect bound values from GetValues or CreateUpdateValue and
 * end in ExecuteUpdate. Both of those hand over to the shared DatabaseManager, so the DAO itself
 * keeps only a type name for log text and a cached query. A concrete constructor has to call
 * CreateTables before the other methods can count on the table being there.
 */
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/DatabaseManager.h"
#include "db/Entity.h"
#include "engine/core/Log.h"

namespace Tovu::DB {

// Data access for one table of entities of type T. Table and column names are the fixed
// identifiers of the concrete DAO; every value goes to SQLite as a bound parameter.
template <class T>
class GenericDao {
public:
    using UpdateValues = std::vector<std::pair<std::string, DbParam>>;

    virtual ~GenericDao() = default;
    GenericDao(const GenericDao&) = delete;
    GenericDao& operator=(const GenericDao&) = delete;

    // Inserts t; takes the id SQLite gave it when the table counts its ids.
    virtual void CreateEntity(T& t) {
        auto [sql, values] = CreateInsertStatement(t);
        ExecuteUpdate(sql, values);
        if (auto table = ExecuteSimpleQuery(GetCounterQuery(), {GetTableName()});
            table && !table->Rows.empty()) {
            // SQLite keeps a row in sqlite_sequence only for AUTOINCREMENT tables. For another
            // table, such as heroLevels, the result is empty and t.Id stays as the caller set it.
            if (auto seq = table->Rows[0].GetInt("seq"))
                t.Id = *seq;
        }
    }

    // An id alone does not decide: an entity whose id is set but has no stored row is inserted
    // under that id. The lookup costs one extra select per call.
    virtual void CreateOrUpdate(T& t) {
        if (t.Id && FindByPrimaryKey(*t.Id))
            UpdateEntity(t);
        else
            CreateEntity(t);
    }

    // The list is const, so ids given by SQLite are not written back; use CreateEntity where the
    // new id is needed.
    virtual void CreateManyEntities(const std::vector<T>& list) {
        for (const T& t : list) {
            auto [sql, values] = CreateInsertStatement(t);
            ExecuteUpdate(sql, values);
        }
    }

    virtual std::optional<T> FindByPrimaryKey(int id) {
        auto table = ExecuteSimpleQuery(
            "select * from " + GetTableName() + " where " + GetPrimaryKeyName() + " = ?", {id});
        if (!table || table->Rows.empty())
            return std::nullopt;
        if (table->Rows.size() > 1)
            Engine::Log::Warning("Many entities of type {} for key: {}", typeName_, id);
        return CreateEntityFromRow(table->Rows[0]);
    }

    // Rewrites all columns named by CreateUpdateValue, not just changed ones. For heroLevels the
    // text becomes "UPDATE heroLevels SET type = ?, heroId = ?, level1 = ?, level2 = ? WHERE id =
    // ?".
    virtual void UpdateEntity(const T& t) {
        std::string sql = "UPDATE " + GetTableName() + " SET ";
        DbParams values;
        bool first = true;
        for (auto& [column, value] : CreateUpdateValue(t)) {
            sql += (first ? "" : ", ") + column + " = ?";
            values.push_back(value);
            first = false;
        }
        sql += " WHERE " + GetPrimaryKeyName() + " = ?";
        // The key must be added last, because its placeholder comes after those of the SET list
        // and parameters are matched by position.
        values.emplace_back(t.Id);
        ExecuteUpdate(sql, values);
    }

    virtual void DeleteEntity(const T& t) { DeleteEntity(t.Id); }
    virtual void DeleteEntity(std::optional<int> id) {
        ExecuteUpdate("delete from " + GetTableName() + " where " + GetPrimaryKeyName() + " = ?",
                      {id});
    }

    virtual std::string GetPrimaryKeyName() const { return "id"; }
    virtual std::string GetTableName() const = 0;
    virtual DbParams GetValues(const T& t) const = 0;
    virtual std::string GetCreateTableSql() const = 0;
    virtual std::vector<std::string> GetCreateIndexesSql() const { return {}; }
    virtual UpdateValues CreateUpdateValue(const T& t) const = 0;
    virtual T CreateEntityFromRow(const DataRow& row) const = 0;

    // A failed query and an empty table both give an empty vector here.
    std::vector<T> FindAll() {
        return CreateEntitiesFromManyRows("select * from " + GetTableName(), {})
            .value_or(std::vector<T>{});
    }

    // Returns 0 for an empty table and also when the query gives no result, so 0 alone does not
    // prove that the table is empty.
    int CountAll() {
        auto table = ExecuteSimpleQuery("select count(*) as cnt from " + GetTableName(), {});
        if (!table || table->Rows.empty())
            return 0;
        return table->Rows[0].GetInt("cnt").value_or(0);
    }

    // Deleting the rows does not reset sqlite_sequence, so an AUTOINCREMENT table goes on counting
    // from its old ids.
    void RemoveAll() { ExecuteUpdate("delete from " + GetTableName(), {}); }

    const std::string& GetCounterQuery() {
        if (_counterQuery.empty())
            _counterQuery = "select seq from sqlite_sequence where name = ?";
        return _counterQuery;
    }

    // The statement names no columns, so GetValues must return one value per column in the order
    // of the CREATE TABLE text. Five values give "values (?, ?, ?, ?, ?)".
    std::pair<std::string, DbParams> CreateInsertStatement(const T& t) const {
        DbParams values = GetValues(t);
        std::string sql = "insert into " + GetTableName() + " values (";
        for (std::size_t i = 0; i < values.size(); ++i)
            sql += i ? ", ?" : "?";
        sql += ")";
        return {std::move(sql), std::move(values)};
    }

    std::optional<DataTable> ExecuteSimpleQuery(const std::string& sql,
                                                const DbParams& parameters) {
        return DatabaseManager::Instance().ExecuteQuery(sql, parameters);
    }
    void ExecuteUpdate(const std::string& sql, const DbParams& parameters) {
        DatabaseManager::Instance().ExecuteUpdate(sql, parameters);
    }

    // Uses the first row and ignores further ones. The SQL must select the columns that
    // CreateEntityFromRow reads.
    std::optional<T> CreateEntityFromSql(const std::string& sql, const DbParams& parameters) {
        auto table = ExecuteSimpleQuery(sql, parameters);
        if (!table || table->Rows.empty())
            return std::nullopt;
        return CreateEntityFromRow(table->Rows[0]);
    }

    // Gives nullopt rather than an empty vector when no row matches, so a returned vector holds at
    // least one entity.
    std::optional<std::vector<T>> CreateEntitiesFromManyRows(const std::string& sql,
                                                             const DbParams& parameters) {
        auto table = ExecuteSimpleQuery(sql, parameters);
        if (!table || table->Rows.empty())
            return std::nullopt;
        std::vector<T> out;
        out.reserve(table->Rows.size());
        for (const DataRow& row : table->Rows)
            out.push_back(CreateEntityFromRow(row));
        return out;
    }

protected:
    explicit GenericDao(std::string typeName) : typeName_(std::move(typeName)) {}

    // Run by the concrete constructor (the virtual names are not reachable from this one).
    void CreateTables() {
        // The table has to exist before its indexes. This runs each time a concrete DAO is
        // constructed, so the statements must tolerate a table that is already there, hence IF NOT
        // EXISTS in them.
        ExecuteUpdate(GetCreateTableSql(), {});
        for (const std::string& sql : GetCreateIndexesSql())
            ExecuteUpdate(sql, {});
    }

private:
    std::string _counterQuery;
    std::string typeName_;
};

}  // namespace Tovu::DB
