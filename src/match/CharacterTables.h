#pragma once
#include <string_view>

namespace Tovu::CharacterTables {

// A table cell as a number; a cell that is not one is logged with its table, row id and column,
// and reads as `fallback`.
float Float(std::string_view text, std::string_view table, std::string_view id,
            std::string_view column, float fallback);
int Int(std::string_view text, std::string_view table, std::string_view id, std::string_view column,
        int fallback);

}  // namespace Tovu::CharacterTables
