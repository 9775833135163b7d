#pragma once
#include <string>
#include <vector>

#include "config/ConfigMan.h"

namespace Tovu::Config {

// Checks what the game relies on in the balance tables: every table loads cleanly, numbers
// parse where a reader parses them, every referenced id exists, every character has levels 1
// to 5 and every entity set both gate rows. Problems name table, line, column and cause.
class TableValidator {
public:
    explicit TableValidator(ConfigMan& tables) : tables_(tables) {}

    std::vector<TableProblem> Run();

    // "Level:12:Hitman: AIGroup id \"99\" does not exist"
    static std::string Format(const TableProblem& p);

private:
    ConfigMan& tables_;
};

}  // namespace Tovu::Config
