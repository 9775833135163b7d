#pragma once
#include <cstdio>

namespace Tovu::Config {
class ConfigMan;
}

namespace TovuApp {
// `tovu tables check`: loads every table and the tutorial script and validates them; prints
// each problem as table:line:column: message to `out` and returns 1, or prints one summary
// line and returns 0.
int RunTablesCheck(Tovu::Config::ConfigMan& tables, std::FILE* out);
}  // namespace TovuApp
