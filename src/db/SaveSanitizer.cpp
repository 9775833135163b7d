/*
 * Checks the stored save against fixed limits and the config tables, and writes back what lies
 * outside. Run loads all properties into one snapshot, then handles plain counters, selected
 * characters, rank stars, trials, character level rows and the two JSON task records in turn. Each
 * check skips values it cannot read as numbers or records, leaving them for the model. Every
 * correction is logged, counted and written straight to the database, so the model has to be
 * loaded after this has run.
 */
#include "db/SaveSanitizer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/ConfigMan.h"
#include "core/Saturate.h"
#include "db/DatabaseManager.h"
#include "db/Entity.h"
#include "db/ProgressRecords.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Log.h"

namespace Tovu::DB {
namespace {

using Json = nlohmann::ordered_json;
using P = PropertiesHelper;

// The decimal integer in `text`, held to 64 bits; nothing when the text is no integer at all.
std::optional<std::int64_t> WideInt(std::string_view text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The end check comes before the range check: from_chars consumes all digits of a number that
    // is too large, so "99999999999999999999" passes here and is held to the 64-bit maximum, while
    // "12a" is no number.
    if (text.empty() || ptr != end)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                   : std::numeric_limits<std::int64_t>::max();
    if (ec != std::errc())
        return std::nullopt;
    return v;
}

// A JSON integer held to 64 bits (the parser keeps numbers above INT64_MAX unsigned).
std::optional<std::int64_t> JsonInt(const Json& v) {
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values
    // and reading a huge one as signed would turn it negative.
    if (v.is_number_unsigned())
        return static_cast<std::int64_t>(std::min<std::uint64_t>(
            v.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    return std::nullopt;
}

// Both ends are included.
struct Range {
    std::int64_t lo;
    std::int64_t hi;
};

constexpr Range kCount{0, kCountCap};

// The largest integer in `column` over `rows`; nothing when none parses.
template <class Rows, class Member>
std::optional<std::int64_t> Largest(const Rows& rows, Member column) {
    // Starts from nothing rather than 0, so that a column without a single number can be told
    // apart from one whose largest number is 0.
    std::optional<std::int64_t> top;
    for (const auto* row : rows)
        if (auto v = WideInt(row->*column))
            top = std::max(top.value_or(*v), *v);
    return top;
}

// Holds the state of one pass: the tables, the snapshot of stored texts and the running count of
// corrections. The snapshot is not updated by the writes, which works because each property key is
// corrected by one check only.
class Sanitizer {
public:
    explicit Sanitizer(Config::ConfigMan& tables) : t_(tables), p_(P::Instance()) {}

    int Run() {
        // Every stored value in one read; mended ones are written back one by one.
        if (auto rows =
                DatabaseManager::Instance().ExecuteQuery("select pkey, pvalue from properties")) {
            // A NULL value is kept as an entry without text, and Text then gives the same answer
            // for it as for a missing key.
            for (const DataRow& row : rows->Rows)
                if (auto key = row.GetString("pkey"))
                    stored_.emplace(*key, row.GetString("pvalue"));
        }
        for (const char* key :
             {P::KeyStartGameCount, P::KeyGameCount, P::KeyGameWin, P::KeyHitmanWin,
              P::KeyHitmanLose, P::KeySurvivorWin, P::KeySurvivorLose, P::KeyKeyNum, P::KeyKillNum,
              P::KeyRescue, P::KeyCoin, P::KeyDiamond, P::KeySignCount, P::KeyCharacterSelectCount})
            Integer(key, kCount);
        Selected<Config::HitmanInfo>(P::KeyCurHitmanId);
        Selected<Config::SurvivorInfo>(P::KeyCurSurvivorId);
        RankStar();
        Trial<Config::HitmanInfo>(P::KeyTryHitman);
        Trial<Config::SurvivorInfo>(P::KeyTrySurvivor);
        HeroLevels();
        DailyTasks();
        Achievements();
        return mended_;
    }

private:
    // The stored text of `key`; nothing when the key has no row or its value is NULL.
    std::optional<std::string> Text(const char* key) const {
        // The map's transparent comparison lets the C string be looked up without building a
        // std::string.
        auto it = stored_.find(key);
        return it == stored_.end() ? std::nullopt : it->second;
    }

    void Mended(std::string_view what, std::string_view stored, std::string_view why,
                std::string_view used) {
        // Counts as well as logs, so a caller must use it once per corrected value for the result
        // of Run to be right.
        ++mended_;
        Engine::Log::Warning("Saved {} is {}, {}; using {}", what, stored, why, used);
    }
    void Clamped(std::string_view what, std::string_view stored, Range r, std::int64_t used) {
        Mended(what, stored, fmt::format("outside {} to {}", r.lo, r.hi), std::to_string(used));
    }

    // The stored integer of `key`, when it is one.
    std::optional<std::int64_t> Stored(const char* key, std::string* text = nullptr) {
        // `text` receives the stored text even when it is no integer; it stays untouched when
        // there is no text at all.
        auto value = Text(key);
        if (!value)
            return std::nullopt;
        if (text)
            *text = *value;
        return WideInt(*value);
    }

    void Integer(const char* key, Range r) {
        std::string text;
        auto v = Stored(key, &text);
        // A missing or unreadable value is left alone, and so is one within the range, which
        // avoids needless writes and warnings.
        if (!v || (*v >= r.lo && *v <= r.hi))
            return;
        const std::int64_t used = std::clamp(*v, r.lo, r.hi);
        Clamped(fmt::format("value of \"{}\"", key), text, r, used);
        // The cast relies on the range fitting an int; the callers build their ranges from 0 up to
        // at most kCountCap.
        p_.SetValue(key, static_cast<int>(used));
    }

    template <class Info>
    bool Knows(std::int64_t id) {
        // Ids are matched as text, so a table Id has to be written in plain decimal form: "7" is
        // found for 7, "07" is not.
        return t_.Data<Info>().Find_Id(std::to_string(id)) != nullptr;
    }
    template <class Info>
    bool CanCheck() {
        // Without this test an empty table would make every character look unknown, and HeroRow
        // would delete all their rows.
        return t_.Data<Info>().NumRows() > 0;
    }

    // A selected character the table does not hold goes back to character 1; 0 means never
    // stored, which the model fills in itself.
    template <class Info>
    void Selected(const char* key) {
        std::string text;
        auto id = Stored(key, &text);
        if (!id || *id == 0 || !CanCheck<Info>() || Knows<Info>(*id))
            return;
        Mended(fmt::format("value of \"{}\"", key), text,
               fmt::format("which the {} table does not hold", Info::kName), "1");
        p_.SetValue(key, 1);
    }

    void RankStar() {
        // The star limit depends on the stored rank. With a Count of 5, 9 stars become 5 and -1
        // becomes 0.
        auto rankId = Stored(P::KeyRankId);
        if (!rankId)
            return;
        const auto* rank = t_.Data<Config::Rank>().Find_id(std::to_string(*rankId));
        // Both a rank without a row and a Count that is no number end up as nothing here, and the
        // stars then stay as stored.
        auto count = rank ? WideInt(rank->Count) : std::nullopt;
        // Without its row the model repairs the rank and its stars together.
        if (count && *count >= 0)
            Integer(P::KeyRankStar, Range{0, std::min<std::int64_t>(*count, kCountCap)});
    }

    template <class Info>
    void Trial(const char* key) {
        auto text = Text(key);
        // Absent and empty texts hold no trial, so there is nothing to check.
        if (!text || text->empty() || !CanCheck<Info>())
            return;
        std::string error;
        auto record = Records::ParseHeroTryInfo(*text, &error);
        if (!record || record->heroId == 0 || Knows<Info>(record->heroId))
            return;  // a record that does not parse is replaced by the model with a warning
        // A default record takes the place of the unknown trial, so the key keeps a text that the
        // record format defines.
        const std::string none = Records::ToJson(HeroTryInfo());
        Mended(fmt::format("value of \"{}\"", key), *text,
               fmt::format("a trial of character {}, which the {} table does not hold",
                           record->heroId, Info::kName),
               none);
        p_.SetValue(key, none);
    }

    // `Info` is the table that decides whether the character exists, and `Levels` the one that
    // gives its highest level. HeroLevels picks the matching pair from the row's type.
    template <class Info, class Levels>
    void HeroRow(const DataRow& row) {
        auto id = row.GetInt64("id");
        auto heroId = row.GetInt64("heroId");
        // Without the row id nothing could be updated or deleted precisely, and a NULL heroId
        // cannot be looked up.
        if (!id || !heroId || !CanCheck<Info>())
            return;
        const char* side = std::is_same_v<Info, Config::HitmanInfo> ? "hitman" : "survivor";
        DatabaseManager& db = DatabaseManager::Instance();
        if (!Knows<Info>(*heroId)) {
            // Counted by hand instead of through Mended, because the row is dropped and there is
            // no replacement value to name.
            ++mended_;
            Engine::Log::Warning(
                "Saved heroLevels row {} is {} {}, which the {} table does not hold; dropping "
                "that row",
                *id, side, *heroId, Info::kName);
            db.ExecuteUpdate("delete from heroLevels where id = ?", {*id});
            return;
        }
        // The highest level comes from all level rows of this character, so it may differ between
        // characters.
        auto top =
            Largest(t_.Data<Levels>().FindAll_Id(std::to_string(*heroId)), &Levels::Row::Level);
        // With no usable top level there is no range to clamp to, since the lower end is 1.
        if (!top || *top < 1)
            return;
        const Range r{1, std::min<std::int64_t>(*top, kCountCap)};
        // Each column is checked and written separately. With a top level of 5, a row with levels
        // 0 and 9 becomes 1 and 5 and counts as two corrections.
        for (const char* column : {"level1", "level2"}) {
            auto level = row.GetInt64(column);
            if (!level || (*level >= r.lo && *level <= r.hi))
                continue;
            const std::int64_t used = std::clamp(*level, r.lo, r.hi);
            Clamped(fmt::format("{} of {} {} (heroLevels row {})", column, side, *heroId, *id),
                    std::to_string(*level), r, used);
            // Only the column name is formatted into the statement, and it comes from the fixed
            // list above; the values are bound as parameters.
            db.ExecuteUpdate(fmt::format("update heroLevels set {} = ? where id = ?", column),
                             {used, *id});
        }
    }

    void HeroLevels() {
        auto rows = DatabaseManager::Instance().ExecuteQuery(
            "select id, type, heroId, level1, level2 from heroLevels");
        if (!rows)
            return;
        for (const DataRow& row : rows->Rows) {
            // A NULL or unknown type matches neither branch, and the row stays as it is.
            auto type = row.GetInt64("type");
            if (type == HeroLevelEntity::TypeHitman)
                HeroRow<Config::HitmanInfo, Config::HitmanLevel>(row);
            else if (type == HeroLevelEntity::TypeSurvivor)
                HeroRow<Config::SurvivorInfo, Config::SurvivorLevel>(row);
        }
    }

    // Holds an integer member of a stored record to `r`; true when it was changed.
    bool Member(Json& object, const char* member, Range r, std::string_view what) {
        if (!object.is_object() || !object.contains(member))
            return false;
        // A reference into the record: assigning to it below changes the JSON that the caller
        // writes back.
        Json& v = object[member];
        auto n = JsonInt(v);
        if (!n || (*n >= r.lo && *n <= r.hi))
            return false;
        const std::int64_t used = std::clamp(*n, r.lo, r.hi);
        // Logged before the assignment, while the member still holds the stored number.
        Clamped(what, v.dump(), r, used);
        v = used;
        return true;
    }

    // The record stored under `key` as JSON, when it is an object; the model deals with the rest.
    std::optional<Json> Record(const char* key) {
        auto text = Text(key);
        if (!text)
            return std::nullopt;
        // The last argument turns exceptions off, so broken text gives a discarded value that is
        // tested next.
        Json j = Json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return std::nullopt;
        return j;
    }

    static std::string EntryName(const char* key, const Json& entry, const char* member) {
        // An entry without an index is still named in the log, as "?".
        std::string index = entry.contains("index") ? entry["index"].dump() : "?";
        return fmt::format("value of \"{}\" (entry {}, {})", key, index, member);
    }

    void DailyTasks() {
        auto j = Record(P::KeyDailyTaskInfo);
        if (!j)
            return;
        // The member is corrected only in the parsed copy; the record is written once at the end,
        // however many members changed.
        bool changed = Member(*j, "dailyXP", kCount, "value of \"DailyTaskInfo\" (dailyXP)");
        if (auto it = j->find("dailyTaskInfos"); it != j->end() && it->is_array())
            for (Json& e : *it) {
                // The |= operator evaluates its right side each time, so an earlier change does
                // not stop the later members from being checked.
                changed |= Member(e, "count", kCount, EntryName(P::KeyDailyTaskInfo, e, "count"));
                changed |= Member(e, "get", {0, 1}, EntryName(P::KeyDailyTaskInfo, e, "get"));
            }
        if (changed)
            p_.SetValue(P::KeyDailyTaskInfo, j->dump());
    }

    // The claimed stages an achievement can have: TotalCount - 1, or for an unlimited one every
    // stage whose target (BaseAdd + stage × PerAdd) a count within the cap can reach.
    std::optional<std::int64_t> MaxStages(const Json& entry) {
        auto index = entry.contains("index") ? JsonInt(entry["index"]) : std::nullopt;
        const auto* row =
            index ? t_.Data<Config::Achievement>().Find_index(std::to_string(*index)) : nullptr;
        if (!row)
            return std::nullopt;
        auto total = WideInt(row->TotalCount);
        auto base = WideInt(row->BaseAdd);
        auto per = WideInt(row->PerAdd);
        if (!total || !base || !per)
            return std::nullopt;
        // A TotalCount of 5 allows 0 to 4 claimed stages.
        if (*total > 0)
            return *total - 1;
        // The targets do not grow here, so the formula below would divide by zero or by a negative
        // number; only the general cap applies.
        if (*per <= 0)
            return kCountCap;
        // Were the cap 100, a base of 10 and a step of 5 would give 90 / 5 + 1 = 19: stages 0 to
        // 18, the last with target 100. Clamping the base keeps the difference between 0 and the
        // cap.
        return (kCountCap - std::clamp<std::int64_t>(*base, 0, kCountCap)) / *per + 1;
    }

    void Achievements() {
        auto j = Record(P::KeyAchievementTaskInfo);
        if (!j)
            return;
        bool changed = false;
        if (auto it = j->find("achievementTaskInfos"); it != j->end() && it->is_array())
            for (Json& e : *it) {
                changed |=
                    Member(e, "count", kCount, EntryName(P::KeyAchievementTaskInfo, e, "count"));
                auto stages = MaxStages(e);
                // An achievement whose table row is missing or unreadable still gets the general
                // cap.
                changed |= Member(e, "get", {0, stages.value_or(kCountCap)},
                                  EntryName(P::KeyAchievementTaskInfo, e, "get"));
            }
        if (changed)
            p_.SetValue(P::KeyAchievementTaskInfo, j->dump());
    }

    Config::ConfigMan& t_;
    PropertiesHelper& p_;
    // Filled once by Run, before any check looks at it.
    std::map<std::string, std::optional<std::string>, std::less<>> stored_;
    int mended_ = 0;
};

}  // namespace

int SanitizeSave(Config::ConfigMan& tables) {
    return Sanitizer(tables).Run();
}

}  // namespace Tovu::DB
