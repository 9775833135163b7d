#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/Tutorial.h"
#include "config/tables/AllTables.h"

namespace Tovu::Config {

// The registry of balance tables: each table is loaded from "CSV/<Name>" the first time it is
// asked for and kept for the rest of the process.
class ConfigMan {
public:
    // Hands back the text of a table by name ("Level"), or nothing with `error` filled.
    using TextSource =
        std::function<std::optional<std::string>(std::string_view name, std::string* error)>;

    // The game's registry, reading from the engine's resources.
    static ConfigMan& Instance();

    // A registry of its own, for the table check and tests; `source` defaults to the resources.
    explicit ConfigMan(TextSource source = {});

    // Start-up preload of the eight tables the AI roster needs, in its order.
    void LoadAllConfig();

    template <class T>
    T& Data() {
        auto it = configsDic.find(T::kName);
        if (it == configsDic.end())
            return LoadConfig<T>(std::string(T::kName));
        return static_cast<T&>(*it->second);
    }

    template <class T>
    T& LoadConfig(const std::string& configName) {
        auto table = std::make_unique<T>();
        T& ref = *table;
        LoadInto(ref, configName);
        configsDic[configName] = std::move(table);
        return ref;
    }

    // The level rule, the one place it is written: the Level row of match `level`, else the
    // last row (a player past the table keeps playing its last level); null only when the table
    // has no rows at all.
    const Level::Row* LevelRow(int level);
    // The Level row of the player's next match (wins + 1).
    const Level::Row* GetCurLevelInfo() { return LevelRow(WinCount() + 1); }
    // The tutorial script ("data/Tutorial.json"), read the first time it is asked for.
    const Tutorial& TutorialScript();
    // What the tutorial does in match `level`; the plain stage past the tutorial.
    const TutorialStage& TutorialFor(int level) { return TutorialScript().ForLevel(level); }
    // The tutorial stage of the player's next match (during a match: this one, until its
    // result is booked).
    const TutorialStage& GetCurTutorial() { return TutorialFor(WinCount() + 1); }
    // Where the win count comes from; the progress model installs itself here.
    void SetWinCountSource(std::function<int()> source) { winCount_ = std::move(source); }
    void SetWinCount(int wins) {
        winCount_ = [wins] { return wins; };
    }
    int WinCount() const { return winCount_ ? winCount_() : 0; }

    // Problems met while loading `name`: missing resource, short rows, header mismatch.
    const std::vector<TableProblem>& LoadProblems(std::string_view name) const;
    bool IsCached(std::string_view name) const { return configsDic.count(name) != 0; }

private:
    void LoadInto(IConfigLoad& table, const std::string& configName);

    TextSource source_;
    std::function<int()> winCount_;
    std::map<std::string, std::unique_ptr<IConfigLoad>, std::less<>> configsDic;
    std::map<std::string, std::vector<TableProblem>, std::less<>> missing_;
    std::optional<Tutorial> tutorial_;
};

}  // namespace Tovu::Config
