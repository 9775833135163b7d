#pragma once
// Reading helpers shared by the files of GameDataMan (records, economy, progress).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Saturate.h"
#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Log.h"

namespace Tovu::DB::GameDataParts {

inline PropertiesHelper& P() {
    return PropertiesHelper::Instance();
}

inline std::optional<int> Num(const std::string& text) {
    return PropertiesHelper::ParseInt(text);
}

// A table cell read as an integer; a bad cell is reported and read as 0.
inline int Cell(const std::string& text, std::string_view table, std::string_view column) {
    if (auto v = Num(text))
        return *v;
    Engine::Log::Warning("CSV/{}: column {} holds \"{}\", not an integer; using 0", table, column,
                         text);
    return 0;
}

template <class Table>
std::vector<int> Indices(Table& table, std::string Table::Row::*column, std::string_view name) {
    std::vector<int> out;
    for (const auto& row : table.GetRowList()) {
        if (auto v = Num(row.*column))
            out.push_back(*v);
        else
            Engine::Log::Warning("CSV/{}: {} \"{}\" is not an integer; row skipped", Table::kName,
                                 name, row.*column);
    }
    return out;
}

// The stored entries matched to the table's rows, in table order: entries for rows that are
// gone are dropped, rows without an entry get a fresh one.
template <class Entry, class Fresh>
std::vector<Entry> MatchRows(const std::vector<Entry>& stored, const std::vector<int>& rows,
                             Fresh fresh) {
    std::vector<Entry> out;
    out.reserve(rows.size());
    for (int index : rows) {
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const Entry& e) { return e.index == index; });
        out.push_back(it != stored.end() ? *it : fresh(index));
    }
    return out;
}

// Seconds left at `now` of a trial started at `getTime`; a stored start may be any number.
inline std::int64_t TrialLeft(std::int64_t getTime, std::int64_t now) {
    return SaturatingAdd(SaturatingAdd(getTime, std::int64_t{GameDataMan::kTrialSeconds}), -now);
}

}  // namespace Tovu::DB::GameDataParts
