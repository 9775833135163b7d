#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::DB {

// Progress towards one daily task or achievement. `get`: a daily task's 0 (not claimed) or 1
// (claimed); an achievement's number of tiers claimed.
struct TaskInfo {
    int index = 0;
    int count = 0;
    int get = 0;
    TaskInfo() = default;
    TaskInfo(int index_, int count_, int get_) : index(index_), count(count_), get(get_) {}
    bool operator==(const TaskInfo&) const = default;
};

// One of the five daily experience boxes.
struct DailyTaskReward {
    int index = 0;
    bool get = false;
    DailyTaskReward() = default;
    DailyTaskReward(int index_, bool get_) : index(index_), get(get_) {}
    bool operator==(const DailyTaskReward&) const = default;
};

struct DailyTaskInfo {
    std::vector<TaskInfo> dailyTaskInfos;
    std::string dayStr;
    int dailyXP = 0;
    std::vector<DailyTaskReward> dailyTaskRewards;
    bool operator==(const DailyTaskInfo&) const = default;
};

struct AchievementTaskInfo {
    std::vector<TaskInfo> achievementTaskInfos;
    bool operator==(const AchievementTaskInfo&) const = default;
};

// A character lent for a trial; heroId 0 means none.
struct HeroTryInfo {
    int heroId = 0;
    std::int64_t getTime = 0;  // start, in whole seconds since 1970-01-01 00:00 UTC
    HeroTryInfo() = default;
    HeroTryInfo(int id, std::int64_t time) : heroId(id), getTime(time) {}
    bool operator==(const HeroTryInfo&) const = default;
};

// The stored JSON of each record: members in declaration order, written compactly. Parsing
// gives nothing, with `error` filled, for text that is not such a record; unknown members are
// ignored.
namespace Records {
std::string ToJson(const DailyTaskInfo& r);
std::string ToJson(const AchievementTaskInfo& r);
std::string ToJson(const HeroTryInfo& r);
std::optional<DailyTaskInfo> ParseDailyTaskInfo(std::string_view text, std::string* error);
std::optional<AchievementTaskInfo> ParseAchievementTaskInfo(std::string_view text,
                                                            std::string* error);
std::optional<HeroTryInfo> ParseHeroTryInfo(std::string_view text, std::string* error);
// Survivor id -> adverts watched towards unlocking it, as {"3": 2, ...}.
std::string ToJson(const std::map<int, int>& adUnlockProgress);
std::optional<std::map<int, int>> ParseAdUnlockProgress(std::string_view text, std::string* error);
}  // namespace Records

}  // namespace Tovu::DB
