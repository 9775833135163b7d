#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/ConfigTable.h"

namespace Tovu::Config {
class ConfigMan;
}

namespace TovuApp {
// Loads every table and the tutorial script and validates them; the load log is kept quiet
// meanwhile, as every problem it would report comes back here.
std::vector<Tovu::Config::TableProblem> FindTableProblems(Tovu::Config::ConfigMan& tables);
// Each problem as table:line:column: message on a line of its own (the first `limit` of them),
// then how many there are.
std::string FormatTableProblems(const std::vector<Tovu::Config::TableProblem>& problems,
                                std::size_t limit = SIZE_MAX);

// `tovu tables check`: prints the problems to `out` and returns 1, or prints one summary line
// and returns 0.
int RunTablesCheck(Tovu::Config::ConfigMan& tables, std::FILE* out);
}  // namespace TovuApp
