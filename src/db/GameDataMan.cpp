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
#include "db/SaveSanitizer.h"
#include "engine/core/Log.h"

namespace Tovu::DB {
namespace {

std::unique_ptr<GameDataMan> _instance;
Config::ConfigMan* gConfig = nullptr;

PropertiesHelper& P() {
    return PropertiesHelper::Instance();
}

// Seconds between retries of a save that failed.
constexpr double kSaveRetrySeconds = 5;

std::optional<int> Num(const std::string& text) {
    return PropertiesHelper::ParseInt(text);
}

// A table cell read as an integer; a bad cell is reported and read as 0.
int Cell(const std::string& text, std::string_view table, std::string_view column) {
    if (auto v = Num(text))
        return *v;
    Engine::Log::Warning("CSV/{}: column {} holds \"{}\", not an integer; using 0", table, column,
                         text);
    return 0;
}

template <class Table>
std::vector<int> Indices(Table& table, std::string Table::Row::*column, std::string_view name) {
    std::vector<int> out;
    for (const auto& row : table.GetRowList()) {
        if (auto v = Num(row.*column))
            out.push_back(*v);
        else
            Engine::Log::Warning("CSV/{}: {} \"{}\" is not an integer; row skipped", Table::kName,
                                 name, row.*column);
    }
    return out;
}

// The stored entries matched to the table's rows, in table order: entries for rows that are
// gone are dropped, rows without an entry get a fresh one.
template <class Entry, class Fresh>
std::vector<Entry> MatchRows(const std::vector<Entry>& stored, const std::vector<int>& rows,
                             Fresh fresh) {
    std::vector<Entry> out;
    out.reserve(rows.size());
    for (int index : rows) {
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const Entry& e) { return e.index == index; });
        out.push_back(it != stored.end() ? *it : fresh(index));
    }
    return out;
}

// Seconds left at `now` of a trial started at `getTime`; a stored start may be any number.
std::int64_t TrialLeft(std::int64_t getTime, std::int64_t now) {
    return SaturatingAdd(SaturatingAdd(getTime, std::int64_t{GameDataMan::kTrialSeconds}), -now);
}

}  // namespace

GameDataMan& GameDataMan::Instance() {
    if (!_instance) {
        _instance.reset(new GameDataMan(gConfig ? *gConfig : Config::ConfigMan::Instance()));
        try {
            _instance->Init();
        } catch (...) {
            _instance.reset();
            throw;
        }
    }
    return *_instance;
}

GameDataMan* GameDataMan::InstanceOrNull() {
    return _instance.get();
}

void GameDataMan::Forget() {
    _instance.reset();
}

void GameDataMan::UseConfig(Config::ConfigMan* config) {
    gConfig = config;
}

GameDataMan::GameDataMan(Config::ConfigMan& config) : config_(config) {
    config_.SetWinCountSource([this] { return gameWin; });
}

GameDataMan::~GameDataMan() {
    CancelTrialTimer(Side::Hitman);
    CancelTrialTimer(Side::Survivor);
    if (saveRetryTimer_ != -1)
        if (TimeInvoke* t = TimeInvoke::InstanceOrNull())
            t->DeleteTimeTask(saveRetryTimer_);
    config_.SetWinCountSource({});
}

template <class F>
void GameDataMan::Atomically(F&& save) {
    DatabaseManager& db = DatabaseManager::Instance();
    if (db.Database().TransactionDepth() > 0) {
        db.RunInTransaction(std::forward<F>(save));  // part of a larger save, which reports
        return;
    }
    try {
        // After a failure the whole model goes, so nothing that failed before is left out.
        if (unsaved_)
            db.RunInTransaction([&] { WriteAll(); });
        else
            db.RunInTransaction(std::forward<F>(save));
        if (unsaved_)
            Engine::Log::Info("The progress that could not be saved before is stored now");
        unsaved_ = false;
    } catch (const SqliteException& e) {
        unsaved_ = true;
        Engine::Log::Error(
            "Could not save the progress: {}. Nothing is lost yet: the game keeps it (GameCount "
            "{}, GameWin {}, Coin {}, Diamond {}) and stores all of it with the next save, in {} "
            "s, or at quit",
            e.what(), gameCount, gameWin, coin, diamond, kSaveRetrySeconds);
        ArmSaveRetry();
    }
}

void GameDataMan::ArmSaveRetry() {
    if (saveRetryTimer_ != -1)
        return;
    TimeInvoke* timers = TimeInvoke::InstanceOrNull();
    if (!timers)
        return;  // no frames run: the next save or the one at quit stores it
    saveRetryTimer_ = timers->AddTimeTask(
        [this] {
            saveRetryTimer_ = -1;
            SaveUnsaved();
        },
        kSaveRetrySeconds, EPETimeUnit::Second, 1);
}

void GameDataMan::SaveUnsaved() {
    if (unsaved_)
        SaveAll();
}

const Config::TutorialStage& GameDataMan::CurrentTutorial() const {
    return config_.TutorialFor(SaturatingAdd(gameWin, 1));
}

const Config::TutorialStage& GameDataMan::WonTutorial() const {
    return config_.TutorialFor(gameWin);
}

std::string GameDataMan::CurDayStr() {
    return GameClock::DayString();
}

void GameDataMan::Init() {
    maxRankId = 0;
    for (int id : Indices(config_.Data<Config::Rank>(), &Config::Rank::Row::id, "id"))
        maxRankId = std::max(maxRankId, id);
    // A first run writes its starting rows together, so a kill cannot leave half of them. A
    // failure here is not caught: a model loaded in part must never be saved over the file.
    DatabaseManager::Instance().RunInTransaction([&] {
        Load();
        InitTask();
    });
    InitCharacterSelectCount();
}

void GameDataMan::Load() {
    SanitizeSave(config_);
    const std::pair<const char*, int*> integers[] = {
        {PropertiesHelper::KeyStartGameCount, &startGameCount},
        {PropertiesHelper::KeyGameCount, &gameCount},
        {PropertiesHelper::KeyGameWin, &gameWin},
        {PropertiesHelper::KeyHitmanWin, &hitmanWin},
        {PropertiesHelper::KeyHitmanLose, &hitmanLose},
        {PropertiesHelper::KeySurvivorWin, &survivorWin},
        {PropertiesHelper::KeySurvivorLose, &survivorLose},
        {PropertiesHelper::KeyKeyNum, &keyNum},
        {PropertiesHelper::KeyKillNum, &killNum},
        {PropertiesHelper::KeyRescue, &rescue},
        {PropertiesHelper::KeyCurHitmanId, &curHitmanId},
        {PropertiesHelper::KeyCurSurvivorId, &curSurvivorId},
        {PropertiesHelper::KeyCoin, &coin},
        {PropertiesHelper::KeyDiamond, &diamond},
        {PropertiesHelper::KeyRankId, &rankId},
        {PropertiesHelper::KeyRankStar, &rankStar},
        {PropertiesHelper::KeySignCount, &signCount},
    };
    PropertiesHelper& p = P();
    std::vector<std::pair<const char*, int*>> malformed;
    for (auto [key, field] : integers) {
        IntProperty v = p.ReadIntValue(key);
        *field = v.value.value_or(0);
        if (v.malformed)
            malformed.emplace_back(key, field);
    }
    bool boxesMalformed = false;
    rankBoxs = p.GetRankBoxes(&boxesMalformed);
    saveDayStr = p.GetValue(PropertiesHelper::KeySaveDay).value_or("");

    if (curSurvivorId == 0) {
        curSurvivorId = 1;
        p.SetValue(PropertiesHelper::KeyCurSurvivorId, curSurvivorId);
    }
    if (curHitmanId == 0) {
        curHitmanId = 1;
        p.SetValue(PropertiesHelper::KeyCurHitmanId, curHitmanId);
    }
    hitmanDic = p.GetHitmanDic();
    if (hitmanDic.empty()) {
        hitmanDic[1] = HeroLevelInfo(1, 1);
        p.SetHitmanDic(hitmanDic);
    }
    survivorDic = p.GetSurvivorDic();
    if (survivorDic.empty()) {
        survivorDic[1] = HeroLevelInfo(1, 1);
        p.SetSurvivorDic(survivorDic);
    }
    if (rankId == 0) {
        rankId = 1;
        rankStar = 0;
        rankBoxs.clear();
        p.SetValue(PropertiesHelper::KeyRankId, rankId);
        p.SetValue(PropertiesHelper::KeyRankStar, rankStar);
        p.SetRankBoxes(rankBoxs);
        boxesMalformed = false;
    } else {
        RepairRank();
    }
    if (boxesMalformed)
        p.SetRankBoxes(rankBoxs);
    signDay = p.GetValue(PropertiesHelper::KeySignDay).value_or("");
    LoadTryInfo();
    // Values that did not parse were read as missing; store what the model now holds so the
    // record is sound again.
    for (auto [key, field] : malformed)
        p.SetValue(key, *field);
}

void GameDataMan::RepairRank() {
    if (maxRankId <= 0)
        return;  // no Rank table to check against; keep what is stored
    auto& ranks = config_.Data<Config::Rank>();
    PropertiesHelper& p = P();
    if (!ranks.Find_id(std::to_string(rankId))) {
        int stored = rankId;
        if (rankId > maxRankId) {
            rankId = maxRankId;
            const auto* top = ranks.Find_id(std::to_string(maxRankId));
            rankStar = std::min(rankStar, top ? Cell(top->Count, "Rank", "Count") : 0);
        } else {
            rankId = 1;
            rankStar = 0;
        }
        Engine::Log::Warning(
            "Saved value of \"{}\" is {}, which the Rank table does not hold; "
            "using rank {} with {} stars",
            PropertiesHelper::KeyRankId, stored, rankId, rankStar);
        p.SetValue(PropertiesHelper::KeyRankId, rankId);
        p.SetValue(PropertiesHelper::KeyRankStar, rankStar);
    }
    std::vector<int> kept;
    for (int box : rankBoxs) {
        if (ranks.Find_id(std::to_string(box)))
            kept.push_back(box);
        else
            Engine::Log::Warning(
                "Saved value of \"{}\" names rank {}, which the Rank table does "
                "not hold; dropping that box",
                PropertiesHelper::KeyRankBoxes, box);
    }
    if (kept.size() != rankBoxs.size()) {
        rankBoxs = std::move(kept);
        p.SetRankBoxes(rankBoxs);
    }
}

void GameDataMan::GameStart() {
    startGameCount = AddToCount(startGameCount, 1);
    Atomically([&] { P().SetValue(PropertiesHelper::KeyStartGameCount, startGameCount); });
}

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
    if (rankId >= maxRankId) {
        rankStar = std::min(rankStar, count);
        return;
    }
    // At or past the count: a rank whose Count was lowered since still promotes.
    if (rankStar >= count) {
        rankId += 1;
        rankStar = 0;
        rankBoxs.push_back(rankId);
    }
}

void GameDataMan::SaveRankReward() {
    Atomically([&] {
        P().SetRankBoxes(rankBoxs);
        P().SetValue(PropertiesHelper::KeyCoin, coin);
        P().SetValue(PropertiesHelper::KeyDiamond, diamond);
    });
}

void GameDataMan::SaveMoney() {
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeyCoin, coin);
        P().SetValue(PropertiesHelper::KeyDiamond, diamond);
    });
}

void GameDataMan::SaveCharcterLevel() {
    Atomically([&] {
        P().SetHitmanDic(hitmanDic);
        P().SetSurvivorDic(survivorDic);
        SaveMoney();
    });
}

void GameDataMan::SaveCharacterDic() {
    Atomically([&] {
        P().SetHitmanDic(hitmanDic);
        P().SetSurvivorDic(survivorDic);
        P().SetValue(PropertiesHelper::KeyCurHitmanId, curHitmanId);
        P().SetValue(PropertiesHelper::KeyCurSurvivorId, curSurvivorId);
    });
}

void GameDataMan::SaveCurSelectCharacter() {
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeyCurHitmanId, curHitmanId);
        P().SetValue(PropertiesHelper::KeyCurSurvivorId, curSurvivorId);
    });
}

void GameDataMan::SaveAll() {
    Atomically([&] { WriteAll(); });
}

void GameDataMan::WriteAll() {
    PropertiesHelper& p = P();
    p.SetValue(PropertiesHelper::KeyStartGameCount, startGameCount);
    p.SetValue(PropertiesHelper::KeyGameCount, gameCount);
    p.SetValue(PropertiesHelper::KeyGameWin, gameWin);
    p.SetValue(PropertiesHelper::KeyHitmanWin, hitmanWin);
    p.SetValue(PropertiesHelper::KeyHitmanLose, hitmanLose);
    p.SetValue(PropertiesHelper::KeySurvivorWin, survivorWin);
    p.SetValue(PropertiesHelper::KeySurvivorLose, survivorLose);
    p.SetValue(PropertiesHelper::KeyKeyNum, keyNum);
    p.SetValue(PropertiesHelper::KeyKillNum, killNum);
    p.SetValue(PropertiesHelper::KeyRescue, rescue);
    p.SetValue(PropertiesHelper::KeyCurHitmanId, curHitmanId);
    p.SetValue(PropertiesHelper::KeyCurSurvivorId, curSurvivorId);
    p.SetValue(PropertiesHelper::KeyCoin, coin);
    p.SetValue(PropertiesHelper::KeyDiamond, diamond);
    p.SetValue(PropertiesHelper::KeyRankId, rankId);
    p.SetValue(PropertiesHelper::KeyRankStar, rankStar);
    p.SetRankBoxes(rankBoxs);
    p.SetHitmanDic(hitmanDic);
    p.SetSurvivorDic(survivorDic);
    p.SetValue(PropertiesHelper::KeySignCount, signCount);
    p.SetValue(PropertiesHelper::KeySignDay, std::optional<std::string>(signDay));
    p.SetValue(PropertiesHelper::KeyCharacterSelectCount, freeCharacterSelectCount);
    p.SetValue(PropertiesHelper::KeySaveDay, std::optional<std::string>(saveDayStr));
    SaveDailyTaskInfo();
    SaveAchievementTaskInfo();
    SaveTryInfo();
}

void GameDataMan::InitCharacterSelectCount() {
    if (saveDayStr == CurDayStr()) {
        freeCharacterSelectCount = P().GetIntValue(PropertiesHelper::KeyCharacterSelectCount);
    } else {
        freeCharacterSelectCount = kFreeSideChoicesPerDay;
        saveDayStr = CurDayStr();
    }
    Engine::Log::Info("Free side choices left today: {}", freeCharacterSelectCount);
}

// ---- Trials ----

void GameDataMan::StartTrial(bool isHitman, int heroId) {
    Trial(isHitman ? Side::Hitman : Side::Survivor) = HeroTryInfo(heroId, GameClock::UnixSeconds());
    MsgDispatcher::Send(MsgType::OnGetTryCharacter);
    SaveTryInfo();
}

void GameDataMan::StoreTryRecords() {
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeyTryHitman, Records::ToJson(hitManTry));
        P().SetValue(PropertiesHelper::KeyTrySurvivor, Records::ToJson(survivorTry));
    });
}

void GameDataMan::SaveTryInfo() {
    StoreTryRecords();
    std::int64_t now = GameClock::UnixSeconds();
    for (Side side : {Side::Hitman, Side::Survivor}) {
        CancelTrialTimer(side);
        if (Trial(side).heroId != 0)
            ArmTrial(side, TrialLeft(Trial(side).getTime, now));
    }
}

void GameDataMan::LoadTryInfo() {
    std::int64_t now = GameClock::UnixSeconds();
    for (Side side : {Side::Hitman, Side::Survivor}) {
        const char* key = side == Side::Hitman ? PropertiesHelper::KeyTryHitman
                                               : PropertiesHelper::KeyTrySurvivor;
        auto text = P().GetValue(key);
        if (!text || text->empty())
            continue;
        std::string error;
        auto record = Records::ParseHeroTryInfo(*text, &error);
        if (!record) {
            Engine::Log::Warning(
                "Saved value of \"{}\" is not a trial record ({}): \"{}\"; no trial", key, error,
                *text);
            Trial(side) = HeroTryInfo();
            P().SetValue(key, Records::ToJson(Trial(side)));
            continue;
        }
        if (TrialLeft(record->getTime, now) < 0 || record->heroId == 0) {
            Trial(side) = HeroTryInfo();
            continue;
        }
        Trial(side) = *record;
        ArmTrial(side, TrialLeft(record->getTime, now));
    }
}

int GameDataMan::TrialSecondsLeft(bool isHitman) const {
    const HeroTryInfo& t = isHitman ? hitManTry : survivorTry;
    if (t.heroId == 0)
        return 0;
    std::int64_t left = TrialLeft(t.getTime, GameClock::UnixSeconds());
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, kTrialSeconds));
}

void GameDataMan::ArmTrial(Side side, std::int64_t secondsLeft) {
    // A start time ahead of the clock (the clock was set back) never lends for more than 30 min.
    secondsLeft = std::clamp<std::int64_t>(secondsLeft, 0, kTrialSeconds);
    TrialTimer(side) = TimeInvoke::Instance().AddTimeTask(
        [this, side] { EndTrial(side); }, static_cast<double>(secondsLeft), EPETimeUnit::Second, 1);
}

void GameDataMan::CancelTrialTimer(Side side) {
    int& timer = TrialTimer(side);
    if (timer == -1)
        return;
    if (TimeInvoke* t = TimeInvoke::InstanceOrNull())
        t->DeleteTimeTask(timer);
    timer = -1;
}

void GameDataMan::EndTrial(Side side) {
    TrialTimer(side) = -1;
    Trial(side) = HeroTryInfo();
    MsgDispatcher::Send(MsgType::OnGetTryCharacter);
    // Stored at once, whichever way the trial was armed, so the record never outlives it; the
    // other side's timer is left as it runs.
    StoreTryRecords();
}

// ---- Tasks, achievements and sign-in ----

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

    dailyMissionType.clear();
    achieveMissionType.clear();
    for (const auto& row : events.GetRowList()) {
        auto index = Num(row.index);
        auto type = Num(row.DataType);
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

void GameDataMan::SaveDailyTaskInfo() {
    Atomically(
        [&] { P().SetValue(PropertiesHelper::KeyDailyTaskInfo, Records::ToJson(dailyTaskInfo)); });
}

void GameDataMan::SaveAchievementTaskInfo() {
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeyAchievementTaskInfo,
                     Records::ToJson(achievementTaskInfo));
    });
}

void GameDataMan::SaveSign() {
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeySignCount, signCount);
        P().SetValue(PropertiesHelper::KeySignDay, std::optional<std::string>(signDay));
    });
}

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

void GameDataMan::AddTaskCount(int dataType, int amount) {
    UpdateTasks(dataType, [amount](TaskInfo& t) { t.count = AddToCount(t.count, amount); });
}

void GameDataMan::RaiseTaskCount(int dataType, int value) {
    UpdateTasks(dataType, [value](TaskInfo& t) { t.count = std::max(t.count, value); });
}

void GameDataMan::SetTaskCount(int dataType, int value) {
    UpdateTasks(dataType, [value](TaskInfo& t) { t.count = value; });
}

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
    return box >= 0 && box < static_cast<int>(dailyTaskInfo.dailyTaskRewards.size()) &&
           box < dailyTaskInfo.dailyXP / 20;
}

std::optional<RewardPaid> GameDataMan::OpenDailyBox(int box) {
    if (!IsDailyBoxAvailable(box) || dailyTaskInfo.dailyTaskRewards[box].get)
        return std::nullopt;
    const auto* row = config_.Data<Config::DailyMissonReward>().Find_Index(std::to_string(box + 1));
    if (!row) {
        Engine::Log::Warning("No DailyMissonReward row with Index {}", box + 1);
        return std::nullopt;
    }
    dailyTaskInfo.dailyTaskRewards[box].get = true;
    RewardPaid paid;
    int coins = Cell(row->RewardCoins, "DailyMissonReward", "RewardCoins");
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
    if (!row || !t || IsAchievementFinished(index) || t->count < AchievementTarget(index))
        return std::nullopt;
    int amount = Cell(row->RewardCount, "Achievement", "RewardCount");
    RewardPaid paid;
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

bool GameDataMan::GrantCharacter(int code) {
    HeroLevelMap& dic = code > 1000 ? hitmanDic : survivorDic;
    int id = code > 1000 ? code - 1000 : code;
    if (dic.count(id))
        return false;
    dic[id] = HeroLevelInfo(1, 1);
    return true;
}

std::optional<SignResult> GameDataMan::Sign(bool doubled) {
    if (!CanSign())
        return std::nullopt;
    SignResult result;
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
    Atomically([&] {
        SaveMoney();
        if (result.newCharacter)
            SaveCharacterDic();
        SaveSign();
    });
    MsgDispatcher::Send(MsgType::OnSign);
    return result;
}

}  // namespace Tovu::DB
