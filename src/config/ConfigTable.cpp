/*
 * Turns CSV text into table rows and reports what is wrong with it. LoadRows lets CsvParser2 split
 * the text, checks quoting, encoding and header, then passes usable records to the addRow
 * callback, which in ConfigTable::Load moves the fields into row members. Most faults are only
 * reported and loading goes on; an empty table or a short row yields no row.
 */
#include "config/ConfigTable.h"

#include <optional>

#include <fmt/format.h>

#include "config/CsvParser2.h"
#include "engine/core/Log.h"

namespace Tovu::Config::Detail {
namespace {

// The offset of the first byte of `text` that does not belong to well-formed UTF-8 (no overlong
// forms, no surrogates, nothing above U+10FFFF), or nothing when all of it is.
std::optional<std::size_t> InvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // C0 and C1 are left out because they could only start overlong forms of ASCII. They
            // fall to the last branch, as does a continuation byte with no lead byte before it.
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // The second byte alone decides these cases: after E0 a value below A0 would be
            // overlong, and after ED one above 9F would be a surrogate.
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // Likewise, F0 needs at least 90 to avoid an overlong form, and F4 at most 8F to stay
            // within U+10FFFF.
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        // The length test comes first so that a sequence cut off at the end of the text is not
        // read past. E2 82 with nothing after it needs 3 bytes, has 2, and is reported at the E2.
        if (i + length > n || s[i + 1] < low || s[i + 1] > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF)
                return i;
        i += length;
    }
    return std::nullopt;
}

}  // namespace

void LoadRows(std::string_view csv, std::string_view resource,
              std::span<const std::string_view> columns,
              const std::function<void(std::vector<std::string>&, int line)>& addRow,
              std::vector<TableProblem>& problems) {
    auto report = [&](int line, std::string column, std::string message) {
        // Log before the moves below, which empty the message.
        Engine::Log::Error("{}:{}: {}", resource, line, message);
        problems.push_back({std::string(resource), line, std::move(column), std::move(message)});
    };
    std::vector<int> lines;
    OpenQuote open;
    CsvGrid grid = CsvParser2::Parse(csv, lines, &open);
    if (grid.empty()) {
        report(0, {}, "the table is empty: no header row");
        return;
    }
    auto columnName = [&](std::size_t k) {
        return k < columns.size() ? std::string(columns[k]) : std::string();
    };
    if (open.line > 0)
        report(open.line, columnName(open.field),
               "a quoted field opens here and is never closed: the rest of the file was read "
               "into it");
    // Runs over the header and also over rows that are dropped later. It must come before addRow,
    // which may move the strings out of the grid. Byte and field numbers in the message count from
    // 1.
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t k = 0; k < grid[r].size(); ++k)
            if (auto at = InvalidUtf8(grid[r][k]))
                report(lines[r], columnName(k),
                       fmt::format("invalid UTF-8 at byte {} of field {}", *at + 1, k + 1));
    const CsvRecord& header = grid.front();
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k >= header.size()) {
            report(lines[0], std::string(columns[k]),
                   fmt::format("header has {} columns, the table needs {} (\"{}\" is missing)",
                               header.size(), columns.size(), columns[k]));
            // One report is enough for a short header, since the columns after this one are
            // missing as well.
            break;
        }
        if (header[k] != columns[k])
            report(lines[0], std::string(columns[k]),
                   fmt::format("header column {} is \"{}\", expected \"{}\"", k + 1, header[k],
                               columns[k]));
    }
    for (std::size_t k = columns.size(); k < header.size(); ++k)
        report(lines[0], header[k],
               fmt::format("header has {} columns, the table has {}: column {} (\"{}\") is "
                           "never read",
                           header.size(), columns.size(), k + 1, header[k]));
    for (std::size_t r = 1; r < grid.size(); ++r) {
        CsvRecord& fields = grid[r];
        if (fields.size() < columns.size()) {
            report(lines[r], {},
                   fields.empty() ? std::string("blank line where a row was expected")
                                  : fmt::format("row has {} fields, the table has {} columns",
                                                fields.size(), columns.size()));
            // Short rows must not reach addRow: the callback in ConfigTable::Load takes one field
            // per member without checking the count.
            continue;
        }
        // The row still loads; its extra fields are dropped.
        if (fields.size() > columns.size())
            report(lines[r], {},
                   fmt::format("row has {} fields, the table has {} columns: a stray comma?",
                               fields.size(), columns.size()));
        addRow(fields, lines[r]);
    }
}

}  // namespace Tovu::Config::Detail
