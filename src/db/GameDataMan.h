#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/Tutorial.h"
#include "db/ProgressRecords.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Math.h"

namespace Tovu::Config {
class ConfigMan;
}

namespace Tovu::DB {

// Event kinds of tasks and achievements (their DataType column).
namespace TaskEvent {
inline constexpr int MatchFinished = 1;
inline constexpr int UpgradeBought = 2;
inline constexpr int SurvivorWin = 3;
inline constexpr int KeysInOneMatch = 4;
inline constexpr int SurvivorMatch = 5;
inline constexpr int HitmanMatch = 6;
inline constexpr int MatchWon = 7;
inline constexpr int WinStreak = 8;
inline constexpr int VideoRequested = 9;
inline constexpr int CharactersOwned = 10;
inline constexpr int CharactersAtFullLevel = 11;
inline constexpr int HitmanWin = 12;
inline constexpr int SurvivorMatchAlso = 13;
}  // namespace TaskEvent

// What a claim or sign-in paid, for the reward panel: kind 1 coins, 2 diamonds, 3 a character
// (amount is then its character code).
struct RewardPaid {
    int kind = 0;
    int amount = 0;
    bool operator==(const RewardPaid&) const = default;
};

struct SignResult {
    int day = 0;  // day of the cycle that was signed, 1 to 7
    std::vector<RewardPaid> rewards;
    // The character code granted as a new character (0 when none); the caller reports it to
    // analytics as "BasePlay - GetNewCharacter".
    int newCharacter = 0;
};

// The in-memory model of the player's progress, loaded from and saved to games.db. Home
// panels change its fields directly and call the save operations; every save that writes more
// than one value runs as one transaction, so a kill or crash leaves the old or the new state.
class GameDataMan {
public:
    using HeroLevelInfo = DB::HeroLevelInfo;
    using HeroTryInfo = DB::HeroTryInfo;
    using TaskInfo = DB::TaskInfo;
    using DailyTaskReward = DB::DailyTaskReward;
    using DailyTaskInfo = DB::DailyTaskInfo;
    using AchievementTaskInfo = DB::AchievementTaskInfo;

    static constexpr int kTrialSeconds = 1800;
    static constexpr int kFreeSideChoicesPerDay = 6;

    // Created on first use, then Init() runs (calls during Init see the same object).
    static GameDataMan& Instance();
    static GameDataMan* InstanceOrNull();
    // Drops the model (and its trial timers); the next Instance() loads again.
    static void Forget();
    // The tables the model reads; null (the default) means ConfigMan::Instance(). Takes effect
    // for the next model created.
    static void UseConfig(Config::ConfigMan* config);

    ~GameDataMan();
    GameDataMan(const GameDataMan&) = delete;
    GameDataMan& operator=(const GameDataMan&) = delete;

    std::map<int, std::vector<int>> dailyMissionType;
    std::map<int, std::vector<int>> achieveMissionType;
    int startGameCount = 0;
    int gameCount = 0;
    int gameWin = 0;
    int hitmanWin = 0;
    int hitmanLose = 0;
    int survivorWin = 0;
    int survivorLose = 0;
    int keyNum = 0;
    int killNum = 0;
    int rescue = 0;
    int rankId = 1;
    int rankStar = 0;
    std::vector<int> rankBoxs;
    HeroLevelMap hitmanDic;
    HeroLevelMap survivorDic;
    std::map<int, int> adUnlockProgressDic;
    int freeCharacterSelectCount = kFreeSideChoicesPerDay;
    std::string saveDayStr;
    int curHitmanId = 1;
    int curSurvivorId = 1;
    int coin = 0;
    int diamond = 0;
    int signCount = 0;
    std::string signDay;
    HeroTryInfo survivorTry;
    HeroTryInfo hitManTry;
    int survivorTryTimer = -1;
    int hitManTryTimer = -1;
    DailyTaskInfo dailyTaskInfo;
    AchievementTaskInfo achievementTaskInfo;

    void Init();
    void Load();
    void GameStart();
    void GameEnd(bool win, bool isHitman, int key, int kill, int rescue);
    void AddRankStar();
    void SaveRankReward();
    void SaveMoney();
    void SaveCharcterLevel();
    void SaveCharacterDic();
    void SaveCurSelectCharacter();
    void SaveAll();
    // A save that failed (the disk, a lock held by another program) leaves the model as it is
    // and marks it unsaved: the next save, a retry a few seconds later and the one at quit store
    // all of it.
    bool HasUnsavedProgress() const { return unsaved_; }
    // Stores everything when a save has failed since the last one that worked; at quit.
    void SaveUnsaved();
    // Runs several of the saves above as one transaction (all stored, or none), with the failure
    // handling of a single save: nothing reaches the caller.
    void SaveTogether(const std::function<void()>& saves);
    void InitCharacterSelectCount();
    static std::string CurDayStr();
    int MaxRankId() const { return maxRankId; }
    // The tables this model reads.
    Config::ConfigMan& config() const { return config_; }

    // What the tutorial does in the player's next match (during a match: this one, until its
    // result is booked). The home screen and the match views ask this, not the win count.
    const Config::TutorialStage& CurrentTutorial() const;
    // The stage of the level the player has won last, which a claim after a win reads.
    const Config::TutorialStage& WonTutorial() const;

    // Trials.
    void StartTrial(bool isHitman, int heroId);
    void SaveTryInfo();
    void LoadTryInfo();
    // Seconds left of the side's trial (0 when none).
    int TrialSecondsLeft(bool isHitman) const;
    // Ends the side's trial (its timer too) without a message or a store: the caller stores it
    // together with what ended it.
    void ClearTrial(bool isHitman);

    // Tasks, achievements and sign-in.
    void InitTask();
    void ResetDailyTaskInfo();
    void SaveDailyTaskInfo();
    void SaveAchievementTaskInfo();
    void SaveSign();
    static DailyTaskInfo FreshDailyTaskInfo(Config::ConfigMan& config);
    static AchievementTaskInfo FreshAchievementTaskInfo(Config::ConfigMan& config);

    // Counting one event into every daily task and achievement of that kind.
    void AddTaskCount(int dataType, int amount = 1);
    void RaiseTaskCount(int dataType, int value);
    void SetTaskCount(int dataType, int value);
    // An upgrade level bought: counted and saved at once.
    void CountUpgradeBought();
    // A rewarded video requested: counted and saved at once, so quitting before the next match
    // does not lose it.
    void CountVideoRequested();
    // One more advert watched towards unlocking a survivor; stored at once. Returns the count.
    int AddAdUnlockProgress(int survivorId);
    // Characters owned and at full level, counted when the main panel opens.
    void CountOwnedCharacters();

    TaskInfo* FindDailyTask(int index);
    TaskInfo* FindAchievement(int index);
    const TaskInfo* FindDailyTask(int index) const;
    const TaskInfo* FindAchievement(int index) const;
    // Claims the daily task with that index when it has reached its condition and is not
    // claimed: its experience is added, it is saved, OnGetTaskExp (with the button position) and
    // RefreshTaskHint are sent. False when nothing was claimed.
    bool ClaimDailyTask(int index, const Engine::Vector3& buttonPosition);
    bool IsDailyBoxAvailable(int box) const;
    // Opens experience box `box` (0 to 4) when available and unopened; what it paid.
    std::optional<RewardPaid> OpenDailyBox(int box);
    // The current tier target of an achievement and whether its tiers are used up.
    int AchievementTarget(int index) const;
    bool IsAchievementFinished(int index) const;
    std::optional<RewardPaid> ClaimAchievement(int index);

    bool CanSign() const { return signDay != CurDayStr(); }
    // The day of the cycle a sign-in now would take, 1 to 7.
    int SignDayOffered() const { return signCount % 7 + 1; }
    // Signs in for today (doubled after a rewarded video); nothing when already signed today.
    std::optional<SignResult> Sign(bool doubled);

private:
    friend struct GameDataManAccess;  // the save benchmark
    explicit GameDataMan(Config::ConfigMan& config);

    enum class Side { Hitman, Survivor };
    // Runs `save` as one transaction. Only the outermost save of a nest reports a storage
    // failure (logged, the model kept as unsaved, a retry armed); it never reaches the caller.
    void Atomically(const std::function<void()>& save);
    void ArmSaveRetry();
    void WriteAll();
    void ReadIntegers();
    void RepairRank();
    void ArmTrial(Side side, std::int64_t secondsLeft);
    void CancelTrialTimer(Side side);
    void EndTrial(Side side);
    void StoreTryRecords();
    HeroTryInfo& Trial(Side side) { return side == Side::Hitman ? hitManTry : survivorTry; }
    int& TrialTimer(Side side) { return side == Side::Hitman ? hitManTryTimer : survivorTryTimer; }
    void CountMatch(bool win, bool isHitman, int key);
    template <class F>
    void UpdateTasks(int dataType, F&& update);
    bool GrantCharacter(int code);

    Config::ConfigMan& config_;
    int maxRankId = 0;
    bool unsaved_ = false;
    int saveRetryTimer_ = -1;
};

}  // namespace Tovu::DB
