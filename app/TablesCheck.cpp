/*
 * Gathers the problems of the config tables and the tutorial script into one list and renders it
 * as text. RunTablesCheck and the start-up check share both functions, so they judge the tables
 * alike.
 */
#include "app/TablesCheck.h"

#include <fmt/format.h>

#include "config/ConfigMan.h"
#include "config/TableValidator.h"
#include "engine/core/Log.h"

namespace TovuApp {

std::vector<Tovu::Config::TableProblem> FindTableProblems(Tovu::Config::ConfigMan& tables) {
    Engine::Log::SetConsoleEnabled(false);
    std::vector<Tovu::Config::TableProblem> problems = Tovu::Config::TableValidator(tables).Run();
    // The script's problems are kept apart from the validator's, so they are appended after them.
    const std::vector<Tovu::Config::TableProblem>& tutorial = tables.TutorialScript().problems();
    problems.insert(problems.end(), tutorial.begin(), tutorial.end());
    Engine::Log::SetConsoleEnabled(true);
    return problems;
}

std::string FormatTableProblems(const std::vector<Tovu::Config::TableProblem>& problems,
                                std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < problems.size() && i < limit; ++i)
        out += Tovu::Config::TableValidator::Format(problems[i]) + "\n";
    // The total below still counts the problems left out: 15 with a limit of 12 gives 12 lines,
    // "..." and "15 problems".
    if (problems.size() > limit)
        out += "...\n";
    out += fmt::format("tables check: {} problem{}\n", problems.size(),
                       problems.size() == 1 ? "" : "s");
    return out;
}

int RunTablesCheck(Tovu::Config::ConfigMan& tables, std::FILE* out) {
    using namespace Tovu::Config;
    std::vector<TableProblem> problems = FindTableProblems(tables);
    if (!problems.empty()) {
        std::fputs(FormatTableProblems(problems).c_str(), out);
        return 1;
    }
    std::size_t rows = 0;
    // AllTables{} is passed only for its type: T... is deduced from it, and the fold adds up the
    // rows of each table.
    [&]<class... T>(TableList<T...>) { ((rows += tables.Data<T>().NumRows()), ...); }(AllTables{});
    std::fprintf(out, "tables check: %zu tables, %zu rows, no problems\n", kAllTableNames.size(),
                 rows);
    return 0;
}

}  // namespace TovuApp
