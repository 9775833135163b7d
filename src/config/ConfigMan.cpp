/*
 * Loads balance tables on first use and keeps them for later calls. Data looks in configsDic and
 * on a miss goes through LoadConfig to LoadInto, which gets the text from source_ and lets the
 * table parse it. Faults don't stop the game: they are logged and kept for LoadProblems.
 */
#include "config/ConfigMan.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Tovu::Config {

ConfigMan& ConfigMan::Instance() {
    static ConfigMan instance;
    return instance;
}

// The default source adds the "CSV/" folder itself, so any source is called with the bare table
// name.
ConfigMan::ConfigMan(TextSource source) : source_(std::move(source)) {
    if (!source_)
        source_ = [](std::string_view name, std::string* error) {
            return Engine::Resources::LoadText("CSV/" + std::string(name), error);
        };
}

void ConfigMan::LoadAllConfig() {
    Data<Level>();
    Data<AIGroup>();
    Data<AIEntity>();
    Data<AIProperty>();
    Data<AIHitmanBehavior1>();
    Data<AIHitmanBehavior2>();
    Data<AISurvivorBehavior1>();
    Data<AISurvivorBehavior2>();
}

// LoadConfig caches the table whatever happens here, so Data doesn't ask the source again for a
// missing one.
void ConfigMan::LoadInto(IConfigLoad& table, const std::string& configName) {
    const std::string resource = "CSV/" + configName;
    std::string error;
    std::optional<std::string> text = source_(configName, &error);
    if (!text) {
        // The table stays empty (every lookup finds nothing) and the fault is on record for
        // the table check.
        std::string message = "table resource is missing" + (error.empty() ? "" : ": " + error);
        Engine::Log::Error("{}:0: {}", resource, message);
        missing_[configName] = {TableProblem{resource, 0, {}, message}};
        return;
    }
    table.Load(*text, resource);
}

const std::vector<TableProblem>& ConfigMan::LoadProblems(std::string_view name) const {
    static const std::vector<TableProblem> none;
    // Must come before configsDic: a missing table is cached there too, but with an empty problem
    // list.
    if (auto m = missing_.find(name); m != missing_.end())
        return m->second;
    if (auto t = configsDic.find(name); t != configsDic.end())
        return t->second->problems();
    return none;
}

const Level::Row* ConfigMan::LevelRow(int level) {
    const Level& table = Data<Level>();
    // Keys are compared as text. With rows 1 to 30, level 31 gets row 30, and so does level 0.
    if (const Level::Row* row = table.Find_level(std::to_string(level)))
        return row;
    return table.NumRows() ? table.GetAt(table.NumRows() - 1) : nullptr;
}

const Tutorial& ConfigMan::TutorialScript() {
    if (!tutorial_) {
        const std::string resource = "data/Tutorial.json";
        std::string error;
        // Read straight from the engine's resources, not through source_.
        std::optional<std::string> text = Engine::Resources::LoadText(resource, &error);
        // Without its script every level is a plain match; the fault is on record.
        tutorial_ = text ? Tutorial::Parse(*text, resource) : Tutorial::Missing(resource, error);
        for (const TableProblem& p : tutorial_->problems())
            Engine::Log::Error("{}:{}:{}: {}", p.resource, p.line, p.column, p.message);
    }
    return *tutorial_;
}

}  // namespace Tovu::Config
