#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "config/ConfigMan.h"
#include "core/GameClock.h"
#include "core/TimeInvoke.h"
#include "db/DatabaseManager.h"
#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using Tovu::DB::DatabaseManager;
using Tovu::DB::DbParam;
using Tovu::DB::GameDataMan;

namespace TovuFuzz {
namespace {

// A heroLevels field as it reads: an integer, else a real, else text (a damaged save can hold
// any of them in any column).
DbParam Field(std::string_view text) {
    std::int64_t i = 0;
    const char* end = text.data() + text.size();
    if (auto [p, ec] = std::from_chars(text.data(), end, i); ec == std::errc() && p == end)
        return DbParam(i);
    double d = 0;
    if (auto [p, ec] = std::from_chars(text.data(), end, d); ec == std::errc() && p == end)
        return DbParam(d);
    return DbParam(text);
}

// Stores the input's values in the fresh database as a damaged or hand-edited save would hold
// them. A row the schema itself refuses (a NULL type, say) cannot be in a save and is skipped.
void Store(std::string_view input) {
    Tovu::DB::PropertiesHelper::Instance();  // creates both tables
    DatabaseManager& db = DatabaseManager::Instance();
    while (!input.empty()) {
        const std::size_t eol = input.find('\n');
        std::string_view line = input.substr(0, eol);
        input.remove_prefix(eol == std::string_view::npos ? input.size() : eol + 1);
        const std::size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        try {
            if (key == "hero" && eq != std::string_view::npos) {
                std::vector<DbParam> fields;
                std::string_view rest = line.substr(eq + 1);
                for (int k = 0; k < 4; ++k) {
                    const std::size_t comma = rest.find(',');
                    fields.push_back(Field(rest.substr(0, comma)));
                    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
                }
                db.ExecuteUpdate(
                    "insert or replace into heroLevels (id, type, heroId, level1, level2) "
                    "values (?1 * 1000 + ?2, ?1, ?2, ?3, ?4)",
                    fields);
            } else {
                std::optional<std::string> value;
                if (eq != std::string_view::npos)
                    value = std::string(line.substr(eq + 1));
                db.ExecuteUpdate("insert or replace into properties (pkey, pvalue) values (?, ?)",
                                 {key, value});
            }
        } catch (const Tovu::DB::SqliteException&) {
        }
    }
}

template <class Map>
std::string Entries(const Map& map) {
    std::string out;
    for (const auto& [id, l] : map)
        out += fmt::format(" {}:{}/{}", id, l.level1, l.level2);
    return out;
}

// Everything the model keeps across runs, as text, so a difference can be shown.
std::string Describe(const GameDataMan& m) {
    std::string out = fmt::format(
        "counts {} {} {} {} {} {} {} {} {} {}\nselected {} {}\nmoney {} {}\nrank {} {} boxes",
        m.startGameCount, m.gameCount, m.gameWin, m.hitmanWin, m.hitmanLose, m.survivorWin,
        m.survivorLose, m.keyNum, m.killNum, m.rescue, m.curHitmanId, m.curSurvivorId, m.coin,
        m.diamond, m.rankId, m.rankStar);
    for (int box : m.rankBoxs)
        out += fmt::format(" {}", box);
    out += "\nhitmen" + Entries(m.hitmanDic) + "\nsurvivors" + Entries(m.survivorDic);
    out += fmt::format("\nsign {} \"{}\"\nfree choices {} \"{}\"\ntrials {}@{} {}@{}", m.signCount,
                       m.signDay, m.freeCharacterSelectCount, m.saveDayStr, m.hitManTry.heroId,
                       m.hitManTry.getTime, m.survivorTry.heroId, m.survivorTry.getTime);
    out += "\ndaily " + Tovu::DB::Records::ToJson(m.dailyTaskInfo);
    out += "\nachievements " + Tovu::DB::Records::ToJson(m.achievementTaskInfo);
    return out;
}

// What a player does with a loaded save: every claim, the boxes, a sign-in and two matches.
void Play(GameDataMan& m, Engine::World& world) {
    m.CountOwnedCharacters();
    for (const auto& task : std::vector(m.dailyTaskInfo.dailyTaskInfos))
        m.ClaimDailyTask(task.index, {0, 0, 0});
    for (int box = -1; box <= 5; ++box)
        m.OpenDailyBox(box);
    for (const auto& task : std::vector(m.achievementTaskInfo.achievementTaskInfos)) {
        m.AchievementTarget(task.index);
        m.ClaimAchievement(task.index);
    }
    m.Sign(true);
    m.TrialSecondsLeft(true);
    m.TrialSecondsLeft(false);
    m.GameStart();
    m.GameEnd(true, false, 4, 0, 1);
    m.GameStart();
    m.GameEnd(false, true, 0, 3, 0);
    m.CountUpgradeBought();
    m.CountVideoRequested();
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f);
    m.SaveAll();
}

// The player data folder, the clock and the model for one input; all put back after.
class SaveRun {
public:
    SaveRun() : savedData_(Engine::Application::persistentDataPath()) {
        const fs::path& dir = ScratchDir("save");
        fs::remove_all(dir);
        Engine::Application::SetPersistentDataPath(dir);
        DatabaseManager::Reopen();
        // A fixed moment, 10:00 on 2026/03/07, so stored days and trial times can match it.
        Tovu::GameClock::Set(Tovu::GameClock::LocalMidnight(2026, 3, 7) + std::chrono::hours(10));
        GameDataMan::UseConfig(&config_);
        world_.CreateObject("TimeInvoke").AddComponent<Tovu::TimeInvoke>();
    }
    ~SaveRun() {
        DatabaseManager::Reopen();
        GameDataMan::UseConfig(nullptr);
        Tovu::GameClock::UseSystemClock();
        Engine::Application::SetPersistentDataPath(savedData_);
    }
    SaveRun(const SaveRun&) = delete;
    SaveRun& operator=(const SaveRun&) = delete;

    Engine::World& world() { return world_; }

private:
    fs::path savedData_;
    Engine::World world_;
    Tovu::Config::ConfigMan config_;
};

}  // namespace

int Save(const std::uint8_t* data, std::size_t size) {
    SaveRun run;
    Store(Text(data, size));
    DatabaseManager::Reopen();
    GameDataMan& model = GameDataMan::Instance();
    Play(model, run.world());
    const std::string saved = Describe(model);
    // The next run of the game.
    DatabaseManager::Reopen();
    const std::string loaded = Describe(GameDataMan::Instance());
    if (loaded != saved)
        Fail("the save does not read back as it was saved\nsaved:\n" + saved + "\nread back:\n" +
             loaded);
    return 0;
}

}  // namespace TovuFuzz
