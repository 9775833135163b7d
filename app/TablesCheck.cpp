#include "app/TablesCheck.h"

#include "config/ConfigMan.h"
#include "config/TableValidator.h"
#include "engine/core/Log.h"

namespace TovuApp {

int RunTablesCheck(Tovu::Config::ConfigMan& tables, std::FILE* out) {
    using namespace Tovu::Config;
    // Every problem is printed below; the load log would only say each twice.
    Engine::Log::SetConsoleEnabled(false);
    std::vector<TableProblem> problems = TableValidator(tables).Run();
    const std::vector<TableProblem>& tutorial = tables.TutorialScript().problems();
    problems.insert(problems.end(), tutorial.begin(), tutorial.end());
    Engine::Log::SetConsoleEnabled(true);
    for (const TableProblem& p : problems)
        std::fprintf(out, "%s\n", TableValidator::Format(p).c_str());
    if (!problems.empty()) {
        std::fprintf(out, "tables check: %zu problem%s\n", problems.size(),
                     problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::size_t rows = 0;
    [&]<class... T>(TableList<T...>) { ((rows += tables.Data<T>().NumRows()), ...); }(AllTables{});
    std::fprintf(out, "tables check: %zu tables, %zu rows, no problems\n", kAllTableNames.size(),
                 rows);
    return 0;
}

}  // namespace TovuApp
