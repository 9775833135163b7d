#pragma once
#include <string>
#include <string_view>

namespace Tovu::AITable {

// Reads a table cell as a number. A cell that is not a number is reported in the engine log
// with the table, row and column it came from, and reads as `fallback`.
int Int(std::string_view text, std::string_view table, std::string_view rowId,
        std::string_view column, int fallback = 0);
float Float(std::string_view text, std::string_view table, std::string_view rowId,
            std::string_view column, float fallback = 0);

}  // namespace Tovu::AITable
