#include "config/ConfigTable.h"

#include <fmt/format.h>

#include "config/CsvParser2.h"
#include "engine/core/Log.h"

namespace Tovu::Config::Detail {

void LoadRows(std::string_view csv, std::string_view resource,
              std::span<const std::string_view> columns,
              const std::function<void(std::vector<std::string>&, int line)>& addRow,
              std::vector<TableProblem>& problems) {
    auto report = [&](int line, std::string column, std::string message) {
        Engine::Log::Error("{}:{}: {}", resource, line, message);
        problems.push_back({std::string(resource), line, std::move(column), std::move(message)});
    };
    std::vector<int> lines;
    CsvGrid grid = CsvParser2::Parse(csv, lines);
    if (grid.empty()) {
        report(0, {}, "the table is empty: no header row");
        return;
    }
    const CsvRecord& header = grid.front();
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k >= header.size()) {
            report(lines[0], std::string(columns[k]),
                   fmt::format("header has {} columns, the table needs {} (\"{}\" is missing)",
                               header.size(), columns.size(), columns[k]));
            break;
        }
        if (header[k] != columns[k])
            report(lines[0], std::string(columns[k]),
                   fmt::format("header column {} is \"{}\", expected \"{}\"", k + 1, header[k],
                               columns[k]));
    }
    for (std::size_t r = 1; r < grid.size(); ++r) {
        CsvRecord& fields = grid[r];
        if (fields.size() < columns.size()) {
            report(lines[r], {},
                   fields.empty() ? std::string("blank line where a row was expected")
                                  : fmt::format("row has {} fields, the table has {} columns",
                                                fields.size(), columns.size()));
            continue;
        }
        addRow(fields, lines[r]);
    }
}

}  // namespace Tovu::Config::Detail
