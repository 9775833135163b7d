/*
 * Checks the balance tables cell by cell and against one another, and returns the faults as a list
 * of TableProblem. TableValidator::Run builds a Checker, which loads the tables through ConfigMan,
 * copies over the problems found while loading, then runs a check for levels, AI, characters,
 * ranks and tasks. The small helpers such as Int, Float and Asset add their own reports to the
 * shared list, so one run gathers many faults instead of stopping at the first. Checks that build
 * on a cell's value are guarded by the helper's result where a bad cell would mislead them.
 */
#include "config/TableValidator.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/core/Resources.h"

namespace Tovu::Config {
namespace {

// The whole cell must be digits with an optional minus sign. from_chars skips no blanks and takes
// no plus sign, so " 5", "+5", "5a" and an empty cell all fail.
bool ParseInt(const std::string& s, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Whole digits, but more than even 64 bits hold.
bool TooLong(const std::string& s) {
    // On overflow from_chars still runs to the end of the digits, which tells a number that is too
    // long from one with stray text after it.
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc::result_out_of_range && end == s.data() + s.size();
}

// The game reads every integer cell as a 32-bit int.
constexpr long long kIntMin = INT32_MIN;
// Also passed as the upper limit where a cell has no tighter one; Int words its message to suit.
constexpr long long kIntMax = INT32_MAX;

// from_chars accepts "inf" and "nan", so the finite test is needed to turn them away.
bool ParseFloat(const std::string& s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

// Points at one string column of a table's row. T can't be deduced through it, so the helpers take
// T from their table argument.
template <class T>
using Member = std::string T::Row::*;

// Upper limit for AIGroup's Level and the number of level rows a character needs.
constexpr int kUpgradeLevels = 5;
// Codes above this belong to hitmen: 1002 is hitman 2, while 1000 itself still counts as a
// survivor id.
constexpr int kHitmanCodeBase = 1000;
constexpr int kDataTypes = 13;  // event kinds the task model counts

class Checker {
public:
    // Both are kept as references, so the registry and the list must outlive the checker.
    Checker(ConfigMan& tables, std::vector<TableProblem>& out) : t_(tables), out_(out) {}

    template <class T>
    void Report(const T& table, const typename T::Row* row, std::string_view column,
                std::string message) {
        out_.push_back({std::string(T::kName), row ? table.LineOf(*row) : 0, std::string(column),
                        std::move(message)});
    }

    // An integer in [min, max]; reports and returns false otherwise.
    template <class T>
    bool Int(const T& table, const typename T::Row& row, Member<T> member, std::string_view column,
             long long min, long long max, long long* value = nullptr) {
        long long v = 0;
        const std::string& text = row.*member;
        const bool parsed = ParseInt(text, v);
        // The order of the tests picks the message. "abc" is not a whole number, "3000000000" is
        // one but doesn't fit 32 bits, and "7" fits but fails a range of 1 to 5. A number too long
        // even for 64 bits skips this report and gets the 32-bit one.
        if (!parsed && !TooLong(text)) {
            Report(table, &row, column, fmt::format("\"{}\" is not a whole number", text));
            return false;
        }
        if (!parsed || v < kIntMin || v > kIntMax) {
            Report(table, &row, column,
                   fmt::format("{} does not fit the 32-bit integer the game reads", text));
            return false;
        }
        if (v < min || v > max) {
            Report(table, &row, column,
                   max == kIntMax ? fmt::format("{} is below {}", v, min)
                                  : fmt::format("{} is outside {} to {}", v, min, max));
            return false;
        }
        // Written on success only, so callers start their variable at 0 and a bad cell leaves it
        // there.
        if (value)
            *value = v;
        return true;
    }

    // `what` (a sum or product of cells, worked out in 64 bits) must fit the game's 32-bit int.
    template <class T>
    void Fits(const T& table, const typename T::Row& row, std::string_view column, long long value,
              std::string_view what) {
        if (value < kIntMin || value > kIntMax)
            Report(table, &row, column,
                   fmt::format("{} comes to {}, which does not fit the game's 32-bit integer", what,
                               value));
    }

    // A file the row names under the asset folder: `folder` + name, with one of `extensions`.
    template <class T>
    void Asset(const T& table, const typename T::Row& row, Member<T> member,
               std::string_view column, std::string_view kind, std::string_view folder,
               std::initializer_list<std::string_view> extensions) {
        // The folder and the name are joined as they are, so the folder must end in a slash. When
        // nothing resolves, the report names the first extension as an example.
        const std::string& name = row.*member;
        if (name.empty()) {
            Report(table, &row, column, fmt::format("no {} is named", kind));
            return;
        }
        const std::string path = std::string(folder) + name;
        if (!Engine::Resources::Resolve(path, extensions))
            Report(table, &row, column,
                   fmt::format("{} \"{}\" does not exist (no {}{} in the assets)", kind, name, path,
                               *extensions.begin()));
    }

    template <class T>
    bool Float(const T& table, const typename T::Row& row, Member<T> member,
               std::string_view column, double min, double max, bool minExclusive = false) {
        // The limits are inclusive, except that minExclusive rules out the lower one, for values
        // that must be above 0. The parsed value is not handed back.
        double v = 0;
        const std::string& text = row.*member;
        if (!ParseFloat(text, v)) {
            Report(table, &row, column, fmt::format("\"{}\" is not a number", text));
            return false;
        }
        if (v < min || v > max || (minExclusive && v == min)) {
            Report(table, &row, column,
                   fmt::format("{} is outside {}{} to {}", text, minExclusive ? "above " : "", min,
                               max));
            return false;
        }
        return true;
    }

    // Each key once: Find_ would never reach a second row with the same key.
    template <class T>
    void UniqueKeys(const T& table, Member<T> member, std::string_view column) {
        // Keys are compared as text, just as FindBy compares them, so "1" and "01" count as two
        // keys.
        std::set<std::string> seen;
        for (const auto& row : table.GetRowList())
            if (!seen.insert(row.*member).second)
                Report(table, &row, column,
                       fmt::format("key \"{}\" appears again; only its first row is ever used",
                                   row.*member));
    }

    // Ids 1..N in file order: characters are also template indices, ranks a ladder.
    template <class T>
    void Sequential(const T& table, Member<T> member, std::string_view column) {
        long long expected = 1;
        for (const auto& row : table.GetRowList()) {
            long long v = 0;
            // Stops at the first fault, because one missing id would make the rows after it look
            // wrong too. For 1, 2, 4, 5 the only report is 4 where 3 was expected.
            if (!Int(table, row, member, column, 1, kIntMax, &v))
                return;
            if (v != expected) {
                Report(table, &row, column,
                       fmt::format("id {} where {} was expected: ids run 1, 2, 3 ... in order", v,
                                   expected));
                return;
            }
            ++expected;
        }
    }

    template <class T>
    void NotEmpty(const T& table) {
        if (table.NumRows() == 0)
            Report(table, nullptr, "", "the table has no rows");
    }

    // A character code: 0 none, up to 1000 a survivor id, above 1000 a hitman id + 1000.
    template <class T>
    void CharacterCode(const T& table, const typename T::Row& row, Member<T> member,
                       std::string_view column) {
        // Code 3 is looked up as SurvivorInfo id "3" and code 1003 as HitmanInfo id "3". A cell
        // that is no valid number has been reported by Int, so it ends here as well.
        long long code = 0;
        if (!Int(table, row, member, column, 0, kIntMax, &code) || code == 0)
            return;
        bool ok =
            code <= kHitmanCodeBase
                ? t_.Data<SurvivorInfo>().Find_Id(std::to_string(code)) != nullptr
                : t_.Data<HitmanInfo>().Find_Id(std::to_string(code - kHitmanCodeBase)) != nullptr;
        if (!ok)
            Report(table, &row, column,
                   fmt::format("character code {} names no {} row", code,
                               code <= kHitmanCodeBase ? "SurvivorInfo" : "HitmanInfo"));
    }

    void Run();

private:
    void CheckLevel();
    void CheckAI();
    void CheckEntitySet(const AIGroup::Row& group, std::string_view column, bool hitman);
    template <class Info, class Levels>
    void CheckCharacters(bool hitman);
    void CheckRank();
    void CheckTasks();

    ConfigMan& t_;
    std::vector<TableProblem>& out_;
    // Entity sets already checked, keyed by group id, column and side. Several levels can use one
    // group, and without this its faults would be reported once for each use.
    std::set<std::pair<std::string, bool>> checkedSets_;
};

void Checker::Run() {
    // Unpacks the type list and asks for every table in it, which loads them. It must come first,
    // since LoadProblems has nothing to tell about a table not yet loaded.
    [&]<class... T>(TableList<T...>) { (t_.Data<T>(), ...); }(AllTables{});
    for (std::string_view name : kAllTableNames)
        for (const TableProblem& p : t_.LoadProblems(name)) {
            // Works on a copy because the registry's list is read-only. The resource is cut down
            // to the bare table name so that these entries look like the ones from Report.
            TableProblem q = p;
            q.resource = std::string(name);
            out_.push_back(std::move(q));
        }
    CheckLevel();
    CheckAI();
    // The template arguments and the flag must agree: the flag decides whether the code gets the
    // hitman offset.
    CheckCharacters<SurvivorInfo, SurvivorLevel>(false);
    CheckCharacters<HitmanInfo, HitmanLevel>(true);
    CheckRank();
    CheckTasks();
}

void Checker::CheckLevel() {
    const Level& level = t_.Data<Level>();
    const AIGroup& groups = t_.Data<AIGroup>();
    NotEmpty(level);
    Sequential(level, &Level::Row::level, "level");
    // An empty table is left out because NotEmpty has reported it already.
    if (level.NumRows() > 0 && level.NumRows() < 2)
        Report(level, nullptr, "level", "rows 1 and 2 (the tutorials) are both needed");
    std::pair<std::string Level::Row::*, const char*> slots[] = {{&Level::Row::AI1, "AI1"},
                                                                 {&Level::Row::AI2, "AI2"},
                                                                 {&Level::Row::AI3, "AI3"},
                                                                 {&Level::Row::AI4, "AI4"}};
    std::pair<std::string Level::Row::*, const char*> skins[] = {
        {&Level::Row::SurvivorModel1, "SurvivorModel1"},
        {&Level::Row::SurvivorModel2, "SurvivorModel2"},
        {&Level::Row::SurvivorModel3, "SurvivorModel3"},
        {&Level::Row::SurvivorModel4, "SurvivorModel4"}};
    // Ids run from 1 to the number of rows, as Sequential demands, so the row count is also the
    // highest id a model column may name.
    const auto survivors = static_cast<long long>(t_.Data<SurvivorInfo>().NumRows());
    const auto hitmen = static_cast<long long>(t_.Data<HitmanInfo>().NumRows());
    for (const auto& row : level.GetRowList()) {
        // A level's Hitman cell names an AIGroup, whose columns Entity1 to Entity5 each name a set
        // of AIEntity rows. The flag sends CheckEntitySet to the hitman behaviour tables.
        if (const AIGroup::Row* g = groups.Find_id(row.Hitman))
            for (int k = 1; k <= 5; ++k)
                CheckEntitySet(*g, fmt::format("Entity{}", k), true);
        else
            Report(level, &row, "Hitman",
                   fmt::format("AIGroup id \"{}\" does not exist", row.Hitman));
        int filled = 0;
        for (auto [member, name] : slots) {
            long long v = 0;
            // Zero or a negative number means an empty slot and is no fault.
            if (!Int(level, row, member, name, kIntMin, kIntMax, &v) || v <= 0)
                continue;
            // Counted before the group is looked up, so an unknown id gives one report and not a
            // second one about empty slots.
            ++filled;
            if (const AIGroup::Row* g = groups.Find_id(row.*member))
                for (int k = 1; k <= 5; ++k)
                    CheckEntitySet(*g, fmt::format("Entity{}", k), false);
            else
                Report(level, &row, name,
                       fmt::format("AIGroup id \"{}\" does not exist", row.*member));
        }
        // From the second match on, survivors besides the player need a bot slot.
        if (filled == 0 && row.level != "1")
            Report(level, &row, "AI1", "no AI survivor slot is filled (AI1 to AI4 are all 0)");
        Float(level, row, &Level::Row::HitmanRate, "HitmanRate", 0, 1);
        Int(level, row, &Level::Row::HitmanModel, "HitmanModel", 0, hitmen);
        for (auto [member, name] : skins)
            Int(level, row, member, name, 0, survivors);
        // Both cells must have passed before std::stod reads them again, because it throws on text
        // that is no number.
        bool banana = Float(level, row, &Level::Row::Banana, "Banana", 0, 1e9);
        bool shoes = Float(level, row, &Level::Row::Shoes, "Shoes", 0, 1e9);
        if (banana && shoes && std::stod(row.Banana) + std::stod(row.Shoes) <= 0)
            Report(level, &row, "Shoes", "Banana and Shoes are both 0: no item can be drawn");
        // The full int range is allowed, so this only asks for a whole number that fits 32 bits.
        Int(level, row, &Level::Row::ColorIdx, "ColorIdx", kIntMin, kIntMax);
        Asset(level, row, &Level::Row::MapName, "MapName", "level scene", "scenes/", {".json"});
    }
}

void Checker::CheckEntitySet(const AIGroup::Row& group, std::string_view column, bool hitman) {
    const AIGroup& groups = t_.Data<AIGroup>();
    const std::string* set = AIGroup::Cell(group, column);
    // A null cell means the column name is unknown. The side is part of the key because the same
    // set is checked against different behaviour tables for hitmen and survivors.
    if (!set || !checkedSets_.insert({group.id + "/" + std::string(column), hitman}).second)
        return;
    const AIEntity& entities = t_.Data<AIEntity>();
    auto rows = entities.FindAll_group(*set);
    if (rows.empty()) {
        Report(groups, &group, column, fmt::format("AIEntity group \"{}\" does not exist", *set));
        return;
    }
    // A set needs a row with Chased "0" for both door states. If its rows have DoorOpen and Chased
    // as 0/0, 0/1 and 1/1, door "1" is reported, since its one row has Chased "1". The report
    // points at the set's first row.
    for (const char* door : {"0", "1"}) {
        bool found = false;
        for (const AIEntity::Row* r : rows)
            if (r->DoorOpen == door && r->Chased == "0")
                found = true;
        if (!found)
            Report(entities, rows.front(), "DoorOpen",
                   fmt::format("entity set \"{}\" has no row with DoorOpen \"{}\" and Chased \"0\"",
                               *set, door));
    }
    for (const AIEntity::Row* r : rows) {
        // Behavior1 and Behavior2 are ids into separate tables, and each side has its own pair, so
        // the same id can exist for one side and be missing for the other.
        bool b1 = hitman ? t_.Data<AIHitmanBehavior1>().Find_id(r->Behavior1) != nullptr
                         : t_.Data<AISurvivorBehavior1>().Find_id(r->Behavior1) != nullptr;
        bool b2 = hitman ? t_.Data<AIHitmanBehavior2>().Find_id(r->Behavior2) != nullptr
                         : t_.Data<AISurvivorBehavior2>().Find_id(r->Behavior2) != nullptr;
        const char* side = hitman ? "AIHitman" : "AISurvivor";
        if (!b1)
            Report(entities, r, "Behavior1",
                   fmt::format("{}Behavior1 id \"{}\" does not exist (set \"{}\" of AIGroup {})",
                               side, r->Behavior1, *set, group.id));
        if (!b2)
            Report(entities, r, "Behavior2",
                   fmt::format("{}Behavior2 id \"{}\" does not exist (set \"{}\" of AIGroup {})",
                               side, r->Behavior2, *set, group.id));
    }
}

void Checker::CheckAI() {
    const AIGroup& groups = t_.Data<AIGroup>();
    const AIEntity& entities = t_.Data<AIEntity>();
    const AIProperty& props = t_.Data<AIProperty>();
    // AIEntity gets no such check: its rows are fetched as whole groups through FindAll_group, so
    // a repeated group value is normal there.
    UniqueKeys(groups, &AIGroup::Row::id, "id");
    UniqueKeys(props, &AIProperty::Row::id, "id");
    UniqueKeys(t_.Data<AIHitmanBehavior1>(), &AIHitmanBehavior1::Row::id, "id");
    UniqueKeys(t_.Data<AIHitmanBehavior2>(), &AIHitmanBehavior2::Row::id, "id");
    UniqueKeys(t_.Data<AISurvivorBehavior1>(), &AISurvivorBehavior1::Row::id, "id");
    UniqueKeys(t_.Data<AISurvivorBehavior2>(), &AISurvivorBehavior2::Row::id, "id");
    for (const auto& g : groups.GetRowList())
        Int(groups, g, &AIGroup::Row::Level, "Level", 1, kUpgradeLevels);
    for (const auto& e : entities.GetRowList()) {
        // Looked at for every entity row, including those in sets that no level reaches; the
        // behaviour ids are checked only through CheckEntitySet.
        if (!props.Find_id(e.Property))
            Report(entities, &e, "Property",
                   fmt::format("AIProperty id \"{}\" does not exist", e.Property));
        if (e.DoorOpen != "0" && e.DoorOpen != "1")
            Report(entities, &e, "DoorOpen", fmt::format("\"{}\" is not 0 or 1", e.DoorOpen));
        if (e.Chased != "0" && e.Chased != "1")
            Report(entities, &e, "Chased", fmt::format("\"{}\" is not 0 or 1", e.Chased));
    }
    for (const auto& p : props.GetRowList()) {
        // The view radius must be above 0, while the four values below may be 0.
        Float(props, p, &AIProperty::Row::viewRadius, "viewRadius", 0, 1000, true);
        Float(props, p, &AIProperty::Row::enemy1, "enemy1", 0, 1000);
        Float(props, p, &AIProperty::Row::target1, "target1", 0, 1000);
        Float(props, p, &AIProperty::Row::enemy2, "enemy2", 0, 1000);
        Float(props, p, &AIProperty::Row::target2, "target2", 0, 1000);
    }
    // The AI draws a state by its weight out of the row's sum, added up in an int.
    auto weights1 = [&](const auto& table) {
        using T = std::decay_t<decltype(table)>;
        for (const auto& row : table.GetRowList()) {
            long long sum = 0;
            // Starts at 1 to leave the first column out of the weights. A bad cell is reported by
            // Int and adds nothing to the sum.
            for (std::size_t k = 1; k < T::kColumns.size(); ++k) {
                long long w = 0;
                if (Int(table, row, T::kMembers[k], T::kColumns[k], 0, kIntMax, &w))
                    sum += w;
            }
            // Weights can pass one by one and still overflow together: two of 2000000000 make
            // 4000000000, above the 32-bit limit of 2147483647. The report is pinned to the first
            // weight column.
            Fits(table, row, T::kColumns[1], sum, "the sum of the row's weights");
        }
    };
    weights1(t_.Data<AIHitmanBehavior1>());
    weights1(t_.Data<AISurvivorBehavior1>());
    weights1(t_.Data<AIHitmanBehavior2>());
    // Handled apart from the other three because its columns are mixed: indices 1 to 5 hold whole
    // numbers and go into the sum, while those after 5 are checked as decimals and stay out of it.
    const AISurvivorBehavior2& sb2 = t_.Data<AISurvivorBehavior2>();
    for (const auto& row : sb2.GetRowList()) {
        long long sum = 0;
        for (std::size_t k = 1; k < AISurvivorBehavior2::kColumns.size(); ++k) {
            auto member = AISurvivorBehavior2::kMembers[k];
            auto column = AISurvivorBehavior2::kColumns[k];
            long long w = 0;
            if (k > 5)
                Float(sb2, row, member, column, 0, 1e9);
            else if (Int(sb2, row, member, column, 0, kIntMax, &w))
                sum += w;
        }
        Fits(sb2, row, AISurvivorBehavior2::kColumns[1], sum,
             "the sum of the row's integer weights");
    }
}

template <class Info, class Levels>
void Checker::CheckCharacters(bool hitman) {
    const Info& info = t_.Data<Info>();
    const Levels& levels = t_.Data<Levels>();
    NotEmpty(info);
    Sequential(info, &Info::Row::Id, "Id");
    for (const auto& c : info.GetRowList()) {
        long long cost = 0;
        // UnlockCost has two meanings: for ObtainType "rank" it is a Rank id. The result is kept
        // so that a bad cell isn't also reported as an unknown rank.
        bool costOk = Int(info, c, &Info::Row::UnlockCost, "UnlockCost", 0, kIntMax, &cost);
        long long code = 0;
        ParseInt(c.Id, code);
        // Puts the id into the form the reward columns use: hitman 2 becomes 1002, survivor 2
        // stays 2.
        if (hitman)
            code += kHitmanCodeBase;
        if (c.ObtainType == "rank") {
            // The link has to hold both ways. If hitman 2 has ObtainType "rank" and UnlockCost 4,
            // Rank row "4" must exist and its RewardCharacter must read "1002".
            const Rank::Row* r = costOk ? t_.Data<Rank>().Find_id(c.UnlockCost) : nullptr;
            if (costOk && !r)
                Report(info, &c, "UnlockCost",
                       fmt::format("Rank id \"{}\" does not exist", c.UnlockCost));
            else if (r && r->RewardCharacter != std::to_string(code))
                Report(info, &c, "UnlockCost",
                       fmt::format("Rank {} does not grant this character (RewardCharacter {})",
                                   c.UnlockCost, r->RewardCharacter));
        } else if (c.ObtainType == "sign") {
            // One day with this code is enough, whichever day it is.
            if (t_.Data<DailySign>().Find_Reward_Character(std::to_string(code)) == nullptr)
                Report(info, &c, "ObtainType",
                       fmt::format("no DailySign day grants character code {}", code));
        } else if (c.ObtainType != "ad" && c.ObtainType != "cost") {
            Report(info, &c, "ObtainType",
                   fmt::format("\"{}\" is not one of ad, cost, rank, sign", c.ObtainType));
        }
        // Dropped at compile time for hitmen, so HitmanInfo's row needs no Health member for this
        // template to build.
        if constexpr (!std::is_same_v<Info, HitmanInfo>)
            Int(info, c, &Info::Row::Health, "Health", 1, kIntMax);
        if (c.NameEN.empty())
            Report(info, &c, "NameEN", "skill button images need a name");
        Asset(info, c, &Info::Row::Model, "Model", "showcase model", "UI/UIMod/", {".json"});
        auto rows = levels.FindAll_Id(c.Id);
        // Exactly one row per level is wanted, in any order. Rows for levels 1, 2, 2, 4 and 5 give
        // two reports: level 2 has 2 rows and level 3 has 0.
        for (int lv = 1; lv <= kUpgradeLevels; ++lv) {
            int count = 0;
            for (const auto* r : rows)
                if (r->Level == std::to_string(lv))
                    ++count;
            if (count != 1)
                Report(info, &c, "Id",
                       fmt::format("{} has {} rows for level {}; each of levels 1 to {} needs one",
                                   Levels::kName, count, lv, kUpgradeLevels));
        }
    }
    // The other direction: the loop above starts from the characters and never sees a level row
    // whose Id matches none of them.
    for (const auto& r : levels.GetRowList()) {
        if (!info.Find_Id(r.Id))
            Report(levels, &r, "Id",
                   fmt::format("character id \"{}\" names no {} row", r.Id, Info::kName));
        Int(levels, r, &Levels::Row::Level, "Level", 1, kUpgradeLevels);
        Float(levels, r, &Levels::Row::MoveSpeed, "MoveSpeed", 0, 100, true);
        Int(levels, r, &Levels::Row::SpeedCost, "SpeedCost", 0, kIntMax);
        // The two level tables have different columns, and the branch not taken isn't compiled for
        // the other type, so each may name columns its counterpart lacks.
        if constexpr (std::is_same_v<Levels, HitmanLevel>) {
            Int(levels, r, &Levels::Row::Angle, "Angle", 1, 360);
            Float(levels, r, &Levels::Row::Radius, "Radius", 0, 1000, true);
            Float(levels, r, &Levels::Row::AttackValue, "AttackValue", 0, 1e6);
            Float(levels, r, &Levels::Row::PreAttackTime, "PreAttackTime", 0, 100);
            Float(levels, r, &Levels::Row::AttackDistance, "AttackDistance", 0, 100);
            Float(levels, r, &Levels::Row::AttackInterval, "AttackInterval", 0, 100);
            Int(levels, r, &Levels::Row::RadiusCost, "RadiusCost", 0, kIntMax);
        } else {
            Float(levels, r, &Levels::Row::CureTime, "CureTime", 0, 1000, true);
            Int(levels, r, &Levels::Row::CureTimeCost, "CureTimeCost", 0, kIntMax);
        }
    }
}

void Checker::CheckRank() {
    const Rank& rank = t_.Data<Rank>();
    NotEmpty(rank);
    // Characters refer to ranks by id through UnlockCost, so a gap here can also show up as a
    // missing Rank id in CheckCharacters.
    Sequential(rank, &Rank::Row::id, "id");
    for (const auto& r : rank.GetRowList()) {
        Int(rank, r, &Rank::Row::Count, "Count", 1, kIntMax);
        Float(rank, r, &Rank::Row::RewardMulCoins, "RewardMulCoins", 0, 100);
        Int(rank, r, &Rank::Row::RewardDiamond, "RewardDiamond", 0, kIntMax);
        Int(rank, r, &Rank::Row::RewardCoins, "RewardCoins", 0, kIntMax);
        // Checks that the code names a real character. Whether that character names this rank in
        // return is checked from its own side, in CheckCharacters.
        CharacterCode(rank, r, &Rank::Row::RewardCharacter, "RewardCharacter");
        for (auto [member, name] :
             {std::pair{&Rank::Row::Image, "Image"}, std::pair{&Rank::Row::ImageHome, "ImageHome"},
              std::pair{&Rank::Row::LevelImg, "LevelImg"}})
            Asset(rank, r, member, name, "badge image", "UI/RankSprite/", {".png"});
    }
}

void Checker::CheckTasks() {
    const DailySign& sign = t_.Data<DailySign>();
    // Looks for missing days only. Repeated days are caught by UniqueKeys and days outside 1 to 7
    // by Int below.
    for (int day = 1; day <= 7; ++day)
        if (!sign.Find_Day(std::to_string(day)))
            Report(sign, nullptr, "Day", fmt::format("sign-in day {} has no row", day));
    UniqueKeys(sign, &DailySign::Row::Day, "Day");
    for (const auto& r : sign.GetRowList()) {
        Int(sign, r, &DailySign::Row::Day, "Day", 1, 7);
        // A rewarded video doubles the day's reward.
        long long coins = 0, diamonds = 0;
        // The sum is worked out only for a valid cell. 1500000000 coins pass on their own, but
        // doubled they come to 3000000000 and are reported.
        if (Int(sign, r, &DailySign::Row::Reward_Coins, "Reward_Coins", 0, kIntMax, &coins))
            Fits(sign, r, "Reward_Coins", coins * 2, "Reward_Coins doubled");
        if (Int(sign, r, &DailySign::Row::Reward_Diamond, "Reward_Diamond", 0, kIntMax, &diamonds))
            Fits(sign, r, "Reward_Diamond", diamonds * 2, "Reward_Diamond doubled");
        CharacterCode(sign, r, &DailySign::Row::Reward_Character, "Reward_Character");
    }

    const DailyMissionEvent& daily = t_.Data<DailyMissionEvent>();
    NotEmpty(daily);
    UniqueKeys(daily, &DailyMissionEvent::Row::index, "index");
    for (const auto& r : daily.GetRowList()) {
        // Any 32-bit number will do as an index, gaps included, since it only has to be unique.
        Int(daily, r, &DailyMissionEvent::Row::index, "index", kIntMin, kIntMax);
        Int(daily, r, &DailyMissionEvent::Row::AddXP, "AddXP", 0, kIntMax);
        Int(daily, r, &DailyMissionEvent::Row::Condition, "Condition", 1, kIntMax);
        Int(daily, r, &DailyMissionEvent::Row::DataType, "DataType", 1, kDataTypes);
        // Compared letter for letter, so a different spelling or case is reported.
        if (r.Action != "CloseDialog" && r.Action != "GoToHeroShop" && r.Action != "GotoMatch")
            Report(daily, &r, "Action",
                   fmt::format("\"{}\" is not CloseDialog, GoToHeroShop or GotoMatch", r.Action));
    }

    const DailyMissonReward& boxes = t_.Data<DailyMissonReward>();
    // The five boxes must exist, but rows with other Index values draw no report.
    for (int box = 1; box <= 5; ++box)
        if (!boxes.Find_Index(std::to_string(box)))
            Report(boxes, nullptr, "Index", fmt::format("daily reward box {} has no row", box));
    UniqueKeys(boxes, &DailyMissonReward::Row::Index, "Index");
    for (const auto& r : boxes.GetRowList()) {
        // Both start at 0 and stay there when Int turns a cell down, so a bad cell next to a 0 is
        // also reported as a box that pays nothing.
        long long coins = 0, diamonds = 0;
        Int(boxes, r, &DailyMissonReward::Row::RewardCoins, "RewardCoins", 0, kIntMax, &coins);
        Int(boxes, r, &DailyMissonReward::Row::RewardDiamond, "RewardDiamond", 0, kIntMax,
            &diamonds);
        if (coins == 0 && diamonds == 0)
            Report(boxes, &r, "RewardDiamond", "the box pays nothing");
    }

    const Achievement& ach = t_.Data<Achievement>();
    NotEmpty(ach);
    UniqueKeys(ach, &Achievement::Row::index, "index");
    for (const auto& r : ach.GetRowList()) {
        Int(ach, r, &Achievement::Row::index, "index", kIntMin, kIntMax);
        long long base = 0, per = 0, total = 0;
        bool ok = Int(ach, r, &Achievement::Row::BaseAdd, "BaseAdd", 1, kIntMax, &base);
        // &= still calls Int when ok is already false, so each bad cell gets its own report; &&
        // would skip the later ones.
        ok &= Int(ach, r, &Achievement::Row::PerAdd, "PerAdd", 0, kIntMax, &per);
        Int(ach, r, &Achievement::Row::RewardCount, "RewardCount", 0, kIntMax);
        // Zero or negative totals are let through, and the target check below then doesn't apply.
        // With BaseAdd 10, PerAdd 5 and TotalCount 4 the last target is 10 + 3 × 5 = 25.
        ok &= Int(ach, r, &Achievement::Row::TotalCount, "TotalCount", kIntMin, kIntMax, &total);
        // The target of the last stage, BaseAdd + (TotalCount - 1) × PerAdd (at most 2^62).
        if (ok && total > 0)
            Fits(ach, r, "PerAdd", base + (total - 1) * per,
                 "the last stage's target, BaseAdd + (TotalCount - 1) × PerAdd");
        Int(ach, r, &Achievement::Row::DataType, "DataType", 1, kDataTypes);
        if (r.RewardType != "1" && r.RewardType != "2")
            Report(ach, &r, "RewardType", fmt::format("\"{}\" is not 1 or 2", r.RewardType));
        // The placeholder is searched for as literal text, so {} or {1} alone won't do.
        if (r.Des.find("{0}") == std::string::npos)
            Report(ach, &r, "Des", "the description has no {0} for the stage's count");
    }
}

}  // namespace

// A fresh Checker starts with no sets marked as checked, so a second run reports them again. The
// tables themselves stay cached in the registry and are not read anew. An empty list means that no
// check found a fault.
std::vector<TableProblem> TableValidator::Run() {
    std::vector<TableProblem> out;
    Checker(tables_, out).Run();
    return out;
}

std::string TableValidator::Format(const TableProblem& p) {
    return fmt::format("{}:{}:{}: {}", p.resource, p.line, p.column, p.message);
}

}  // namespace Tovu::Config
