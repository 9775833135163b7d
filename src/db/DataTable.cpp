/*
 * Holds query results as rows of typed values and converts them on request. The getters all read
 * through operator[], so an absent column and a stored NULL look the same to callers. A value that
 * cannot be converted yields nullopt instead of an exception.
 */
#include "db/DataTable.h"

#include <cmath>
#include <stdexcept>

namespace Tovu::DB {

const DbValue& DataRow::operator[](std::string_view column) const {
    // One shared NULL with static lifetime, so a reference can be returned even for a missing
    // column.
    static const DbValue kNull;
    auto it = values_.find(column);
    return it == values_.end() ? kNull : it->second;
}

void DataRow::Set(std::string column, DbValue value) {
    values_.insert_or_assign(std::move(column), std::move(value));
}

bool DataRow::IsNull(std::string_view column) const {
    return std::holds_alternative<std::monostate>((*this)[column]);
}

std::optional<std::int64_t> DataRow::GetInt64(std::string_view column) const {
    const DbValue& v = (*this)[column];
    if (auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    if (auto* l = std::get_if<std::int64_t>(&v))
        return *l;
    // 2^63 itself is the first double past the range.
    if (auto* d = std::get_if<double>(&v)) {
        // Converting NaN, an infinity or an out-of-range double to an integer is undefined, so
        // those are turned away first; 2.9 becomes 2.
        if (std::isfinite(*d) && *d >= -0x1p63 && *d < 0x1p63)
            return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<std::int32_t> DataRow::GetInt(std::string_view column) const {
    auto v = GetInt64(column);
    // 3000000000 fits GetInt64 but gives nothing here, rather than a wrapped negative number.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::string> DataRow::GetString(std::string_view column) const {
    const DbValue& v = (*this)[column];
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    if (auto* i = std::get_if<std::int32_t>(&v))
        return std::to_string(*i);
    if (auto* l = std::get_if<std::int64_t>(&v))
        return std::to_string(*l);
    if (auto* d = std::get_if<double>(&v))
        return std::to_string(*d);
    if (auto* b = std::get_if<std::vector<std::uint8_t>>(&v))
        return std::string(b->begin(), b->end());
    return std::nullopt;
}

void DataTable::AddRow(std::vector<DbValue> values) {
    if (values.size() != Columns.size())
        throw std::out_of_range("The number of values in the row must match the number of column");
    DataRow row;
    // When two columns share a name the later value overwrites the earlier one, so the row then
    // holds fewer entries than Columns.
    for (std::size_t i = 0; i < values.size(); ++i)
        row.Set(Columns[i], std::move(values[i]));
    Rows.push_back(std::move(row));
}

}  // namespace Tovu::DB
