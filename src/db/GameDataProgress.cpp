// How the player gets on: matches counted, rank stars, the tutorial stage, daily tasks,
// achievements and the daily sign-in.
#include "db/GameDataMan.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "config/ConfigMan.h"
#include "core/GameClock.h"
#include "core/MsgDispatcher.h"
#include "core/Saturate.h"
#include "core/TimeInvoke.h"
#include "db/DatabaseManager.h"
#include "db/GameDataParts.h"
#include "db/SaveSanitizer.h"
#include "engine/core/Log.h"

namespace Tovu::DB {

using namespace GameDataParts;

// With 0 wins this asks for level 1 and with 3 wins for level 4, while WonTutorial() then asks for
// level 3. GameEnd() raises gameWin on a win, and from then on this names the next stage.
const Config::TutorialStage& GameDataMan::CurrentTutorial() const {
    return config_.TutorialFor(SaturatingAdd(gameWin, 1));
}

const Config::TutorialStage& GameDataMan::WonTutorial() const {
    return config_.TutorialFor(gameWin);
}

void GameDataMan::GameStart() {
    startGameCount = AddToCount(startGameCount, 1);
    Atomically([&] { P().SetValue(PropertiesHelper::KeyStartGameCount, startGameCount); });
}

// Books a finished match in memory first and stores it once at the end. Any step added here
// belongs before SaveAll(), or its change waits for some later save.
void GameDataMan::GameEnd(bool win, bool isHitman, int key, int kill, int rescueCount) {
    gameCount = AddToCount(gameCount, 1);
    keyNum = AddToCount(keyNum, key);
    killNum = AddToCount(killNum, kill);
    rescue = AddToCount(rescue, rescueCount);
    CountMatch(win, isHitman, key);
    int& side = isHitman ? (win ? hitmanWin : hitmanLose) : (win ? survivorWin : survivorLose);
    side = AddToCount(side, 1);
    if (win) {
        gameWin = AddToCount(gameWin, 1);
        AddRankStar();
    }
    SaveAll();
    // SaveAll() does not throw on a storage failure; the mark it leaves is the only sign of one.
    if (unsaved_)
        Engine::Log::Error(
            "The result of this match ({} as the {}) is not stored yet: it is kept "
            "and stored with the next save",
            win ? "won" : "lost", isHitman ? "hitman" : "survivor");
}

void GameDataMan::AddRankStar() {
    const auto* row = config_.Data<Config::Rank>().Find_id(std::to_string(rankId));
    if (!row) {
        Engine::Log::Warning("No Rank row with id {}; the win adds no star", rankId);
        return;
    }
    int count = Cell(row->Count, "Rank", "Count");
    rankStar += 1;
    // The top rank has nothing above it, so stars stop at its Count and no box is added.
    if (rankId >= maxRankId) {
        rankStar = std::min(rankStar, count);
        return;
    }
    // At or past the count: a rank whose Count was lowered since still promotes.
    if (rankStar >= count) {
        // With Count 3, the third star moves rank 4 to rank 5 with 0 stars and puts 5 in rankBoxs:
        // the box belongs to the rank reached, not to the one left. Stars beyond the count are not
        // carried over.
        rankId += 1;
        rankStar = 0;
        rankBoxs.push_back(rankId);
    }
}

// Builds today's record from the tables alone: one entry per row whose index is an integer,
// nothing counted or claimed, no experience and no box opened.
GameDataMan::DailyTaskInfo GameDataMan::FreshDailyTaskInfo(Config::ConfigMan& config) {
    DailyTaskInfo r;
    auto& events = config.Data<Config::DailyMissionEvent>();
    for (int index : Indices(events, &Config::DailyMissionEvent::Row::index, "index"))
        r.dailyTaskInfos.emplace_back(index, 0, 0);
    r.dayStr = CurDayStr();
    r.dailyXP = 0;
    auto& rewards = config.Data<Config::DailyMissonReward>();
    for (int index : Indices(rewards, &Config::DailyMissonReward::Row::Index, "Index"))
        r.dailyTaskRewards.emplace_back(index, false);
    return r;
}

GameDataMan::AchievementTaskInfo GameDataMan::FreshAchievementTaskInfo(Config::ConfigMan& config) {
    AchievementTaskInfo r;
    auto& rows = config.Data<Config::Achievement>();
    for (int index : Indices(rows, &Config::Achievement::Row::index, "index"))
        r.achievementTaskInfos.emplace_back(index, 0, 0);
    return r;
}

// Fits the stored records to the tables as they are now, then builds the maps from event kind to
// task indices that UpdateTasks() reads. Init() calls it inside a transaction, so its saves join
// that one.
void GameDataMan::InitTask() {
    auto& events = config_.Data<Config::DailyMissionEvent>();
    auto& rewards = config_.Data<Config::DailyMissonReward>();
    auto& achievements = config_.Data<Config::Achievement>();
    std::vector<int> eventRows = Indices(events, &Config::DailyMissionEvent::Row::index, "index");
    std::vector<int> rewardRows = Indices(rewards, &Config::DailyMissonReward::Row::Index, "Index");
    std::vector<int> achieveRows = Indices(achievements, &Config::Achievement::Row::index, "index");
    PropertiesHelper& p = P();

    std::optional<DailyTaskInfo> daily;
    if (auto text = p.GetValue(PropertiesHelper::KeyDailyTaskInfo)) {
        std::string error;
        daily = Records::ParseDailyTaskInfo(*text, &error);
        if (!daily)
            Engine::Log::Warning(
                "Saved value of \"{}\" is not a daily task record ({}): \"{}\"; "
                "starting today's tasks afresh",
                PropertiesHelper::KeyDailyTaskInfo, error, *text);
    }
    if (daily) {
        // The copy keeps the day and the experience; only the two lists are rebuilt. With rows 1,
        // 2, 3 and stored entries 1, 2, 5, entries 1 and 2 keep their counts, 5 is dropped and 3
        // starts at 0.
        DailyTaskInfo matched = *daily;
        matched.dailyTaskInfos =
            MatchRows(daily->dailyTaskInfos, eventRows, [](int i) { return TaskInfo(i, 0, 0); });
        matched.dailyTaskRewards = MatchRows(daily->dailyTaskRewards, rewardRows,
                                             [](int i) { return DailyTaskReward(i, false); });
        dailyTaskInfo = std::move(matched);
        if (dailyTaskInfo != *daily) {
            Engine::Log::Warning(
                "Saved \"{}\" did not match the task tables; entries added or "
                "dropped to fit",
                PropertiesHelper::KeyDailyTaskInfo);
            SaveDailyTaskInfo();
        }
        ResetDailyTaskInfo();
    } else {
        dailyTaskInfo = FreshDailyTaskInfo(config_);
        SaveDailyTaskInfo();
    }

    std::optional<AchievementTaskInfo> achieve;
    if (auto text = p.GetValue(PropertiesHelper::KeyAchievementTaskInfo)) {
        std::string error;
        achieve = Records::ParseAchievementTaskInfo(*text, &error);
        if (!achieve)
            Engine::Log::Warning(
                "Saved value of \"{}\" is not an achievement record ({}): "
                "\"{}\"; starting achievements afresh",
                PropertiesHelper::KeyAchievementTaskInfo, error, *text);
    }
    if (achieve) {
        achievementTaskInfo.achievementTaskInfos = MatchRows(
            achieve->achievementTaskInfos, achieveRows, [](int i) { return TaskInfo(i, 0, 0); });
        if (achievementTaskInfo != *achieve) {
            Engine::Log::Warning(
                "Saved \"{}\" did not match the Achievement table; entries "
                "added or dropped to fit",
                PropertiesHelper::KeyAchievementTaskInfo);
            SaveAchievementTaskInfo();
        }
    } else {
        achievementTaskInfo = FreshAchievementTaskInfo(config_);
        SaveAchievementTaskInfo();
    }

    // Emptied first because rows are appended: filling the maps twice would list an index twice,
    // and each event would then count double.
    dailyMissionType.clear();
    achieveMissionType.clear();
    for (const auto& row : events.GetRowList()) {
        auto index = Num(row.index);
        auto type = Num(row.DataType);
        // A row without an integer kind is left out of the map: its task still exists, but no
        // event moves it.
        if (index && type)
            dailyMissionType[*type].push_back(*index);
    }
    for (const auto& row : achievements.GetRowList()) {
        auto index = Num(row.index);
        auto type = Num(row.DataType);
        if (index && type)
            achieveMissionType[*type].push_back(*index);
    }
}

void GameDataMan::ResetDailyTaskInfo() {
    if (dailyTaskInfo.dayStr == CurDayStr())
        return;
    dailyTaskInfo = FreshDailyTaskInfo(config_);
    SaveDailyTaskInfo();
}

// The pointer leads into the vector, so it is good only until dailyTaskInfo is replaced, as
// ResetDailyTaskInfo() does on a new day. Null when no entry has that index.
const GameDataMan::TaskInfo* GameDataMan::FindDailyTask(int index) const {
    for (const TaskInfo& t : dailyTaskInfo.dailyTaskInfos)
        if (t.index == index)
            return &t;
    return nullptr;
}

const GameDataMan::TaskInfo* GameDataMan::FindAchievement(int index) const {
    for (const TaskInfo& t : achievementTaskInfo.achievementTaskInfos)
        if (t.index == index)
            return &t;
    return nullptr;
}

GameDataMan::TaskInfo* GameDataMan::FindDailyTask(int index) {
    return const_cast<TaskInfo*>(std::as_const(*this).FindDailyTask(index));
}

GameDataMan::TaskInfo* GameDataMan::FindAchievement(int index) {
    return const_cast<TaskInfo*>(std::as_const(*this).FindAchievement(index));
}

// Applies `update` to each daily task and each achievement listed under the kind; a kind in
// neither map does nothing. It changes memory only, so the caller has to save both records.
template <class F>
void GameDataMan::UpdateTasks(int dataType, F&& update) {
    if (auto it = dailyMissionType.find(dataType); it != dailyMissionType.end())
        for (int index : it->second)
            if (TaskInfo* t = FindDailyTask(index))
                update(*t);
    if (auto it = achieveMissionType.find(dataType); it != achieveMissionType.end())
        for (int index : it->second)
            if (TaskInfo* t = FindAchievement(index))
                update(*t);
}

// Counting goes on past the target and after a claim, which achievements need: their next tier
// reads the same running count.
void GameDataMan::AddTaskCount(int dataType, int amount) {
    UpdateTasks(dataType, [amount](TaskInfo& t) { t.count = AddToCount(t.count, amount); });
}

// Keeps the best value so far: 3 keys in one match followed by 2 in the next leaves 3.
void GameDataMan::RaiseTaskCount(int dataType, int value) {
    UpdateTasks(dataType, [value](TaskInfo& t) { t.count = std::max(t.count, value); });
}

void GameDataMan::SetTaskCount(int dataType, int value) {
    UpdateTasks(dataType, [value](TaskInfo& t) { t.count = value; });
}

// A lost match as the hitman adds 1 to MatchFinished and HitmanMatch and sets WinStreak to 0.
// Storing the result is left to GameEnd().
void GameDataMan::CountMatch(bool win, bool isHitman, int key) {
    AddTaskCount(TaskEvent::MatchFinished);
    if (!isHitman) {
        if (win)
            AddTaskCount(TaskEvent::SurvivorWin);
        RaiseTaskCount(TaskEvent::KeysInOneMatch, key);
        AddTaskCount(TaskEvent::SurvivorMatch);
        AddTaskCount(TaskEvent::SurvivorMatchAlso);
    } else {
        AddTaskCount(TaskEvent::HitmanMatch);
        if (win)
            AddTaskCount(TaskEvent::HitmanWin);
    }
    if (win) {
        AddTaskCount(TaskEvent::MatchWon);
        // The streak is shared by both sides: a win as the hitman continues one begun as a
        // survivor.
        AddTaskCount(TaskEvent::WinStreak);
    } else {
        SetTaskCount(TaskEvent::WinStreak, 0);
    }
}

void GameDataMan::CountUpgradeBought() {
    AddTaskCount(TaskEvent::UpgradeBought);
    Atomically([&] {
        SaveDailyTaskInfo();
        SaveAchievementTaskInfo();
    });
}

void GameDataMan::CountVideoRequested() {
    AddTaskCount(TaskEvent::VideoRequested);
    Atomically([&] {
        SaveDailyTaskInfo();
        SaveAchievementTaskInfo();
    });
}

int GameDataMan::AddAdUnlockProgress(int survivorId) {
    // A survivor seen for the first time gets an entry of 0 from operator[], so the first advert
    // returns 1. The whole map is stored as one value.
    int& count = adUnlockProgressDic[survivorId];
    count = AddToCount(count, 1);
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeyAdUnlockProgress, Records::ToJson(adUnlockProgressDic));
    });
    return count;
}

// Counts anew from the two maps, so calling it repeatedly does no harm: 2 hitmen and 3 survivors
// set 5 each time. Full level means 5 in both levels; 5 and 4 does not count.
void GameDataMan::CountOwnedCharacters() {
    int owned = static_cast<int>(hitmanDic.size() + survivorDic.size());
    int full = 0;
    for (const HeroLevelMap* dic : {&hitmanDic, &survivorDic})
        for (const auto& [id, levels] : *dic)
            if (levels.level1 == 5 && levels.level2 == 5)
                ++full;
    SetTaskCount(TaskEvent::CharactersOwned, owned);
    SetTaskCount(TaskEvent::CharactersAtFullLevel, full);
}

bool GameDataMan::ClaimDailyTask(int index, const Engine::Vector3& buttonPosition) {
    const auto* row = config_.Data<Config::DailyMissionEvent>().Find_index(std::to_string(index));
    TaskInfo* t = FindDailyTask(index);
    if (!row || !t || t->get != 0 ||
        t->count < Cell(row->Condition, "DailyMissionEvent", "Condition"))
        return false;
    dailyTaskInfo.dailyXP =
        AddToCount(dailyTaskInfo.dailyXP, Cell(row->AddXP, "DailyMissionEvent", "AddXP"));
    MsgDispatcher::Send(MsgType::OnGetTaskExp, Payload{buttonPosition});
    t->get = 1;
    SaveDailyTaskInfo();
    MsgDispatcher::Send(MsgType::RefreshTaskHint);
    return true;
}

bool GameDataMan::IsDailyBoxAvailable(int box) const {
    // Every 20 experience open one more box: 45 / 20 is 2, so boxes 0 and 1 are available and box
    // 2 is not.
    return box >= 0 && box < static_cast<int>(dailyTaskInfo.dailyTaskRewards.size()) &&
           box < dailyTaskInfo.dailyXP / 20;
}

std::optional<RewardPaid> GameDataMan::OpenDailyBox(int box) {
    if (!IsDailyBoxAvailable(box) || dailyTaskInfo.dailyTaskRewards[box].get)
        return std::nullopt;
    // Boxes count from 0 but the table's Index from 1, so box 0 pays row 1.
    const auto* row = config_.Data<Config::DailyMissonReward>().Find_Index(std::to_string(box + 1));
    if (!row) {
        Engine::Log::Warning("No DailyMissonReward row with Index {}", box + 1);
        return std::nullopt;
    }
    // Marked only once its row is found, so a box without a row stays closed and can be opened
    // later.
    dailyTaskInfo.dailyTaskRewards[box].get = true;
    RewardPaid paid;
    int coins = Cell(row->RewardCoins, "DailyMissonReward", "RewardCoins");
    // A row pays one currency: diamonds are read only when RewardCoins is 0.
    if (coins != 0) {
        coin = AddToCount(coin, coins);
        paid = {1, coins};
    } else {
        int diamonds = Cell(row->RewardDiamond, "DailyMissonReward", "RewardDiamond");
        diamond = AddToCount(diamond, diamonds);
        paid = {2, diamonds};
    }
    // The opened box and what it paid land together.
    Atomically([&] {
        SaveDailyTaskInfo();
        SaveMoney();
    });
    return paid;
}

int GameDataMan::AchievementTarget(int index) const {
    const auto* row = config_.Data<Config::Achievement>().Find_index(std::to_string(index));
    const TaskInfo* t = FindAchievement(index);
    if (!row || !t)
        return 0;
    int base = Cell(row->BaseAdd, "Achievement", "BaseAdd");
    int per = Cell(row->PerAdd, "Achievement", "PerAdd");
    int total = Cell(row->TotalCount, "Achievement", "TotalCount");
    // The target grows with each claim: BaseAdd 10 and PerAdd 5 ask for 10, then 15, then 20. With
    // TotalCount 4 the tier stops at 3, so the target goes no higher than 25. A TotalCount of 0 or
    // less sets no limit.
    int tier = (total > 0 && t->get >= total - 1) ? total - 1 : t->get;
    return SaturatingAdd(base, SaturatingMul(tier, per));
}

bool GameDataMan::IsAchievementFinished(int index) const {
    const auto* row = config_.Data<Config::Achievement>().Find_index(std::to_string(index));
    const TaskInfo* t = FindAchievement(index);
    if (!row || !t)
        return false;
    int total = Cell(row->TotalCount, "Achievement", "TotalCount");
    return total > 0 && t->get >= total - 1;
}

std::optional<RewardPaid> GameDataMan::ClaimAchievement(int index) {
    const auto* row = config_.Data<Config::Achievement>().Find_index(std::to_string(index));
    TaskInfo* t = FindAchievement(index);
    // The count is not lowered by a claim, so a player far ahead can claim several tiers in a row.
    if (!row || !t || IsAchievementFinished(index) || t->count < AchievementTarget(index))
        return std::nullopt;
    int amount = Cell(row->RewardCount, "Achievement", "RewardCount");
    RewardPaid paid;
    // The table numbers its currencies the other way round from RewardPaid: type 2 is coins, paid
    // as kind 1, and type 1 is diamonds, paid as kind 2.
    if (row->RewardType == "2") {
        coin = AddToCount(coin, amount);
        paid = {1, amount};
    } else if (row->RewardType == "1") {
        diamond = AddToCount(diamond, amount);
        paid = {2, amount};
    }
    t->get = AddToCount(t->get, 1);
    Atomically([&] {
        SaveMoney();
        SaveAchievementTaskInfo();
    });
    MsgDispatcher::Send(MsgType::RefreshTaskHint);
    return paid;
}

std::optional<SignResult> GameDataMan::Sign(bool doubled) {
    if (!CanSign())
        return std::nullopt;
    SignResult result;
    // After 6 sign-ins 6 % 7 + 1 gives day 7, and after 7 the cycle is back at day 1. It has to be
    // read before signCount is raised below.
    result.day = SignDayOffered();
    const auto* row = config_.Data<Config::DailySign>().Find_Day(std::to_string(result.day));
    if (!row) {
        Engine::Log::Warning("No DailySign row for day {}; nothing to sign for", result.day);
        return std::nullopt;
    }
    int times = doubled ? 2 : 1;
    int coins = SaturatingMul(Cell(row->Reward_Coins, "DailySign", "Reward_Coins"), times);
    int diamonds = SaturatingMul(Cell(row->Reward_Diamond, "DailySign", "Reward_Diamond"), times);
    int character = Cell(row->Reward_Character, "DailySign", "Reward_Character");
    coin = AddToCount(coin, coins);
    diamond = AddToCount(diamond, diamonds);
    if (coins != 0)
        result.rewards.push_back({1, coins});
    if (diamonds != 0)
        result.rewards.push_back({2, diamonds});
    if (character != 0) {
        // False means the character is already owned, and 300 diamonds are paid in its place, 600
        // when doubled. Codes above 1000 are hitmen: 1003 is hitman 3, while 3 is survivor 3.
        if (GrantCharacter(character)) {
            result.newCharacter = character;
            result.rewards.push_back({3, character});
        } else {
            diamond = AddToCount(diamond, 300 * times);
            result.rewards.push_back({2, 300 * times});
        }
    }
    signCount = AddToCount(signCount, 1);
    signDay = CurDayStr();
    // What the day paid is stored with the sign-in itself, so neither is lost without the other.
    if (result.newCharacter)
        CountOwnedCharacters();  // the collection tasks move as the character arrives
    Atomically([&] {
        SaveMoney();
        if (result.newCharacter) {
            SaveCharacterDic();
            SaveDailyTaskInfo();
            SaveAchievementTaskInfo();
        }
        SaveSign();
    });
    // Sent last, when CanSign() already answers false and the new totals are in place.
    MsgDispatcher::Send(MsgType::OnSign);
    return result;
}

}  // namespace Tovu::DB
