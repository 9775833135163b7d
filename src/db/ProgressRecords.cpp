/*
 * Converts progress records to compact JSON text and back. Writing fills an ordered JSON object
 * member by member and dumps it. Parsing runs inside Guard: ParseObject checks the outer shape,
 * then small typed readers fetch each member and throw Bad at the first mismatch, which Guard
 * turns into an empty result plus a reason. A record is therefore returned whole or not at all.
 */
#include "db/ProgressRecords.h"

#include <nlohmann/json.hpp>

namespace Tovu::DB::Records {
namespace {

using Ordered = nlohmann::ordered_json;
using nlohmann::json;

// Reasons are thrown as text and turned into the caller's `error`.
struct Bad {
    std::string why;
};

// The result refers into `object`, which must outlive it. That is why the parsers keep the parsed
// document in a local variable while they loop over its arrays.
const json& Member(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end())
        throw Bad{std::string("missing member \"") + name + "\""};
    return *it;
}

// An integer member within [min, max]. A number above INT64_MAX is held unsigned by the parser
// and must not be read back as a negative one.
std::int64_t Ranged(const json& object, const char* name, std::int64_t min, std::int64_t max,
                    const char* what) {
    const json& v = Member(object, name);
    // The parser holds non-negative integers as unsigned and negative ones as signed. With a
    // 32-bit range, 3000000000 takes the unsigned branch and fails against 2147483647, while -5
    // takes the signed branch and passes. The unsigned branch does not test min, so min must not
    // be above 0. A number written as 1.0 is a float and is refused.
    bool ok =
        v.is_number_integer() &&
        (v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max);
    if (!ok)
        throw Bad{std::string("member \"") + name + "\" is not " + what};
    return v.get<std::int64_t>();
}

int Int(const json& object, const char* name) {
    // The cast cannot lose anything, since Ranged has already thrown for values outside 32 bits.
    return static_cast<int>(Ranged(object, name, INT32_MIN, INT32_MAX, "a 32-bit integer"));
}

std::int64_t Int64(const json& object, const char* name) {
    return Ranged(object, name, INT64_MIN, INT64_MAX, "a 64-bit integer");
}

const json& Array(const json& object, const char* name) {
    const json& v = Member(object, name);
    if (!v.is_array())
        throw Bad{std::string("member \"") + name + "\" is not an array"};
    return v;
}

json ParseObject(std::string_view text) {
    // With exceptions switched off, a syntax error gives a discarded value, which must be tested
    // before the type so that the two reasons stay distinct.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded())
        throw Bad{"not valid JSON"};
    if (!j.is_object())
        throw Bad{"not a JSON object"};
    return j;
}

TaskInfo ParseTask(const json& e) {
    if (!e.is_object())
        throw Bad{"a task entry is not an object"};
    return TaskInfo(Int(e, "index"), Int(e, "count"), Int(e, "get"));
}

Ordered TasksJson(const std::vector<TaskInfo>& list) {
    // Starting from an explicit array makes an empty list come out as [] and not null, which Array
    // would refuse when reading it back.
    Ordered a = Ordered::array();
    for (const TaskInfo& t : list) {
        Ordered e = Ordered::object();
        e["index"] = t.index;
        e["count"] = t.count;
        e["get"] = t.get;
        a.push_back(std::move(e));
    }
    return a;
}

template <class F>
auto Guard(std::string* error, F&& parse) -> std::optional<decltype(parse())> {
    // Bad does not derive from std::exception, so it needs its own handler; the second one covers
    // what the JSON library or the containers throw. `error` may be null, and is left untouched on
    // success.
    try {
        return parse();
    } catch (const Bad& b) {
        if (error)
            *error = b.why;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
    }
    return std::nullopt;
}

}  // namespace

std::string ToJson(const DailyTaskInfo& r) {
    // Ordered keeps members in the order they are assigned, whereas plain json would sort them by
    // name. Moving an assignment changes the stored text, though parsing looks members up by name
    // and is unaffected.
    Ordered j = Ordered::object();
    j["dailyTaskInfos"] = TasksJson(r.dailyTaskInfos);
    j["dayStr"] = r.dayStr;
    j["dailyXP"] = r.dailyXP;
    Ordered rewards = Ordered::array();
    for (const DailyTaskReward& d : r.dailyTaskRewards) {
        Ordered e = Ordered::object();
        e["index"] = d.index;
        e["get"] = d.get;
        rewards.push_back(std::move(e));
    }
    j["dailyTaskRewards"] = std::move(rewards);
    // dump() throws when a string is not valid UTF-8, so dayStr has to be. No Guard surrounds the
    // writers, so the exception would reach the caller.
    return j.dump();
}

std::string ToJson(const AchievementTaskInfo& r) {
    Ordered j = Ordered::object();
    j["achievementTaskInfos"] = TasksJson(r.achievementTaskInfos);
    return j.dump();
}

std::string ToJson(const HeroTryInfo& r) {
    Ordered j = Ordered::object();
    // A record with heroId 3 and getTime 100 is written as {"heroId":3,"getTime":100}.
    j["heroId"] = r.heroId;
    j["getTime"] = r.getTime;
    return j.dump();
}

std::optional<DailyTaskInfo> ParseDailyTaskInfo(std::string_view text, std::string* error) {
    return Guard(error, [&] {
        json j = ParseObject(text);
        DailyTaskInfo r;
        for (const json& e : Array(j, "dailyTaskInfos"))
            r.dailyTaskInfos.push_back(ParseTask(e));
        const json& day = Member(j, "dayStr");
        // Only the type is checked; the text of dayStr is taken as it stands, even when empty.
        if (!day.is_string())
            throw Bad{"member \"dayStr\" is not a string"};
        r.dayStr = day.get<std::string>();
        r.dailyXP = Int(j, "dailyXP");
        for (const json& e : Array(j, "dailyTaskRewards")) {
            if (!e.is_object())
                throw Bad{"a reward entry is not an object"};
            const json& get = Member(e, "get");
            // Here `get` must be true or false, unlike the integer `get` of a task entry; 0 or 1
            // fails the whole record.
            if (!get.is_boolean())
                throw Bad{"member \"get\" of a reward entry is not a boolean"};
            r.dailyTaskRewards.emplace_back(Int(e, "index"), get.get<bool>());
        }
        return r;
    });
}

std::optional<AchievementTaskInfo> ParseAchievementTaskInfo(std::string_view text,
                                                            std::string* error) {
    return Guard(error, [&] {
        json j = ParseObject(text);
        AchievementTaskInfo r;
        for (const json& e : Array(j, "achievementTaskInfos"))
            r.achievementTaskInfos.push_back(ParseTask(e));
        return r;
    });
}

std::optional<HeroTryInfo> ParseHeroTryInfo(std::string_view text, std::string* error) {
    return Guard(error, [&] {
        json j = ParseObject(text);
        // getTime is read as 64 bits because seconds past 2147483647 would be refused by Int.
        return HeroTryInfo(Int(j, "heroId"), Int64(j, "getTime"));
    });
}

}  // namespace Tovu::DB::Records
