#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tovu::DB {

// One column value of a result row: NULL, an integer, a double, text or a blob. An integer that
// fits 32 bits is held as one; a larger one keeps all 64 bits rather than its low half.
using DbValue = std::variant<std::monostate, std::int32_t, double, std::string,
                             std::vector<std::uint8_t>, std::int64_t>;

// A value bound to one statement parameter. Values always travel this way, never inside the
// statement text.
class DbParam {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

    DbParam() = default;
    DbParam(std::nullptr_t) {}
    DbParam(std::int32_t v) : value_(std::int64_t{v}) {}
    DbParam(std::int64_t v) : value_(v) {}
    DbParam(double v) : value_(v) {}
    DbParam(float v) : value_(double{v}) {}
    DbParam(std::string v) : value_(std::move(v)) {}
    DbParam(std::string_view v) : value_(std::string(v)) {}
    DbParam(const char* v) : value_(std::string(v)) {}
    DbParam(const std::optional<std::int32_t>& v) {
        if (v)
            value_ = std::int64_t{*v};
    }
    DbParam(const std::optional<std::string>& v) {
        if (v)
            value_ = *v;
    }

    const Storage& value() const { return value_; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

private:
    Storage value_;
};

using DbParams = std::vector<DbParam>;

// One result row, by column name. A column the row does not have reads as NULL.
class DataRow {
public:
    const DbValue& operator[](std::string_view column) const;
    void Set(std::string column, DbValue value);

    bool IsNull(std::string_view column) const;
    // The column as an integer (a REAL is truncated); nothing for NULL, text, a blob or a value
    // beyond 32 bits.
    std::optional<std::int32_t> GetInt(std::string_view column) const;
    // The same in 64 bits.
    std::optional<std::int64_t> GetInt64(std::string_view column) const;
    // The column as text; nothing for NULL.
    std::optional<std::string> GetString(std::string_view column) const;

    std::size_t size() const { return values_.size(); }

private:
    std::map<std::string, DbValue, std::less<>> values_;
};

// All rows of one query, with the column names in result order.
class DataTable {
public:
    std::vector<std::string> Columns;
    std::vector<DataRow> Rows;

    DataRow& operator[](std::size_t n) { return Rows.at(n); }
    const DataRow& operator[](std::size_t n) const { return Rows.at(n); }

    // Appends a row of values in column order; throws std::out_of_range when the count is off.
    void AddRow(std::vector<DbValue> values);
};

}  // namespace Tovu::DB
