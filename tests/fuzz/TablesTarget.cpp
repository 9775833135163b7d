/*
 * Splits one fuzz input at its first line feed into a table name and CSV text, and reports each
 * broken rule through Fail. The CSV text goes through the parser checks whatever the name is. If
 * the name is a known table, the validator then runs with the input in that table's place and
 * cached resource text for the others. PhysicalLines supplies the upper bound for the parser's
 * record lines and for the lines the validator names.
 */
#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>

#include "FuzzTargets.h"
#include "config/ConfigMan.h"
#include "config/CsvParser2.h"
#include "config/TableValidator.h"
#include "engine/core/Resources.h"

namespace TovuFuzz {
namespace {

using Tovu::Config::CsvGrid;
using Tovu::Config::CsvParser2;

// The grid written back in the dialect: every field quoted, quotes doubled, one line a record.
std::string Write(const CsvGrid& grid) {
    // With every field quoted, commas and line breaks inside a field need no case of their own.
    // The fields a and b"c come out as "a","b""c" and a line feed.
    std::string out;
    for (const auto& record : grid) {
        for (std::size_t k = 0; k < record.size(); ++k) {
            if (k)
                out += ',';
            out += '"';
            for (char ch : record[k]) {
                if (ch == '"')
                    out += '"';
                out += ch;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

// Physical lines as the parser counts them: a break is LF, CR or CR LF.
int PhysicalLines(std::string_view text) {
    // Counts breaks first, then adds a last line that has no break. Empty text gives 0, "a" and
    // "a\n" give 1, and "a\r\nb" gives 2.
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++lines;
            // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    const bool open = !text.empty() && text.back() != '\n' && text.back() != '\r';
    return lines + (open ? 1 : 0);
}

void CheckParse(std::string_view csv) {
    std::vector<int> lines;
    const CsvGrid grid = CsvParser2::Parse(csv, lines);
    if (lines.size() != grid.size())
        Fail(fmt::format("{} records but {} record lines", grid.size(), lines.size()));
    const int physical = PhysicalLines(csv);
    // Start lines are 1-based and must rise strictly, as two records cannot begin on one line.
    // Testing r first keeps lines[r - 1] in range.
    for (std::size_t r = 0; r < lines.size(); ++r)
        if (lines[r] < 1 || lines[r] > physical || (r && lines[r] <= lines[r - 1]))
            Fail(fmt::format("record {} starts on line {} of {} (previous {})", r, lines[r],
                             physical, r ? lines[r - 1] : 0));
    // A field never holds a bare CR or LF (the parser only ever adds the pair), so writing the
    // grid back in the dialect and parsing that must give the same grid.
    if (CsvParser2::Parse(Write(grid)) != grid)
        Fail("the grid written back as CSV parses to another grid");
}

std::optional<std::string> Shipped(std::string_view name, std::string* error) {
    // Lives across inputs, so each table is loaded once per process. A failed load is kept too, as
    // nullopt.
    static std::map<std::string, std::optional<std::string>, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache
                 .emplace(std::string(name),
                          Engine::Resources::LoadText("CSV/" + std::string(name), error))
                 .first;
    return it->second;
}

bool IsTable(std::string_view name) {
    for (std::string_view t : Tovu::Config::kAllTableNames)
        if (t == name)
            return true;
    return false;
}

}  // namespace

int Tables(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = Text(data, size);
    const std::size_t eol = input.find('\n');
    // Without a line feed, eol is npos: the whole input is the name and the CSV text is empty.
    const std::string_view name = input.substr(0, eol);
    const std::string_view csv = eol == std::string_view::npos ? "" : input.substr(eol + 1);
    CheckParse(csv);
    if (!IsTable(name))
        return 0;

    Tovu::Config::ConfigMan tables(
        [&](std::string_view table, std::string* error) -> std::optional<std::string> {
            if (table == name)
                return std::string(csv);
            return Shipped(table, error);
        });
    std::map<std::string, int, std::less<>> lines;
    for (std::string_view t : Tovu::Config::kAllTableNames) {
        std::string error;
        auto text = t == name ? std::optional<std::string>(csv) : Shipped(t, &error);
        lines[std::string(t)] = text ? PhysicalLines(*text) : 0;
    }
    for (const auto& p : Tovu::Config::TableValidator(tables).Run()) {
        const std::string text = Tovu::Config::TableValidator::Format(p);
        auto it = lines.find(p.resource);
        if (it == lines.end())
            Fail("a problem names no table: " + text);
        if (p.line < 0 || p.line > it->second)
            Fail(fmt::format("a problem names line {} of a table of {} lines: {}", p.line,
                             it->second, text));
        if (p.message.empty())
            Fail("a problem without a message: " + text);
    }
    return 0;
}

}  // namespace TovuFuzz
