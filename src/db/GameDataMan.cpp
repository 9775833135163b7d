// The model's life and its records: creation, loading and repair, and the saves, each of them
// one transaction.
#include "db/GameDataMan.h"

#include <algorithm>
#include <functional>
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

namespace {

std::unique_ptr<GameDataMan> _instance;
// Not owned. It is read only when a model is created, and the object it points to must outlive
// that model, whose destructor still calls into it.
Config::ConfigMan* gConfig = nullptr;

// Seconds between retries of a save that failed.
constexpr double kSaveRetrySeconds = 5;

}  // namespace

GameDataMan& GameDataMan::Instance() {
    if (!_instance) {
        _instance.reset(new GameDataMan(gConfig ? *gConfig : Config::ConfigMan::Instance()));
        try {
            _instance->Init();
        } catch (...) {
            // Drops the half-loaded model before the error goes on, so that nothing can save its
            // partial fields over the file and the next call starts a new load.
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

// The config asks for the win count through this callback, so it reads gameWin live instead of
// holding a copy. The lambda keeps a bare this pointer, which is why the destructor has to take it
// back.
GameDataMan::GameDataMan(Config::ConfigMan& config) : config_(config) {
    config_.SetWinCountSource([this] { return gameWin; });
}

// Each pending timer holds a callback with this object's address, so all three are cancelled
// before the object goes. The timer service may be absent by then, hence the null check.
GameDataMan::~GameDataMan() {
    CancelTrialTimer(Side::Hitman);
    CancelTrialTimer(Side::Survivor);
    if (saveRetryTimer_ != -1)
        if (TimeInvoke* t = TimeInvoke::InstanceOrNull())
            t->DeleteTimeTask(saveRetryTimer_);
    config_.SetWinCountSource({});
}

// `save` should only write fields that are already set, never change them: after an earlier
// failure WriteAll() runs in its place and `save` itself is not called.
void GameDataMan::Atomically(const std::function<void()>& save) {
    DatabaseManager& db = DatabaseManager::Instance();
    // An error thrown inside a nested save is not caught at this level. It has to reach the
    // outermost call, so that the whole transaction fails instead of keeping a part.
    if (db.Database().TransactionDepth() > 0) {
        db.RunInTransaction(save);  // part of a larger save, which reports
        return;
    }
    try {
        // After a failure the whole model goes, so nothing that failed before is left out.
        if (unsaved_)
            db.RunInTransaction([&] { WriteAll(); });
        else
            db.RunInTransaction(save);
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

// At most one retry waits at a time, so a run of failing saves does not pile up timers.
void GameDataMan::ArmSaveRetry() {
    if (saveRetryTimer_ != -1)
        return;
    TimeInvoke* timers = TimeInvoke::InstanceOrNull();
    if (!timers)
        return;  // no frames run: the next save or the one at quit stores it
    saveRetryTimer_ = timers->AddTimeTask(
        [this] {
            // Cleared before the save, because a retry that fails again calls ArmSaveRetry(),
            // which would return early on a stale id and end the chain of retries.
            saveRetryTimer_ = -1;
            SaveUnsaved();
        },
        kSaveRetrySeconds, EPETimeUnit::Second, 1);
}

void GameDataMan::SaveUnsaved() {
    if (unsaved_)
        SaveAll();
}

void GameDataMan::SaveTogether(const std::function<void()>& saves) {
    Atomically(saves);
}

std::string GameDataMan::CurDayStr() {
    return GameClock::DayString();
}

void GameDataMan::Init() {
    // Must be known before Load(), because RepairRank() checks the stored rank against it. It
    // stays 0 when the table has no row with a positive integer id.
    maxRankId = 0;
    for (int id : Indices(config_.Data<Config::Rank>(), &Config::Rank::Row::id, "id"))
        maxRankId = std::max(maxRankId, id);
    // A first run writes its starting rows together, so a kill cannot leave half of them. A
    // failure here is not caught: a model loaded in part must never be saved over the file.
    DatabaseManager::Instance().RunInTransaction([&] {
        // With this transaction open, the saves made by Load() and InitTask() count as nested, so
        // their storage errors are not caught in Atomically() but reach Instance().
        Load();
        InitTask();
    });
    InitCharacterSelectCount();
}

void GameDataMan::Load() {
    SanitizeSave(config_);
    // Each key is paired with the field it fills. A missing value becomes 0, which replaces the
    // field's own default: rankId starts as 1 but reads as 0 on a first run, and the checks below
    // rely on that 0.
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
    // These are rewritten only at the end, since the steps in between may replace the 0. A
    // curHitmanId of "abc" reads as 0, becomes 1, and 1 is what gets stored.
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
    adUnlockProgressDic.clear();
    if (auto text = p.GetValue(PropertiesHelper::KeyAdUnlockProgress)) {
        std::string error;
        if (auto progress = Records::ParseAdUnlockProgress(*text, &error))
            adUnlockProgressDic = std::move(*progress);
        else
            Engine::Log::Warning(
                "Saved value of \"{}\" is not advert progress ({}): \"{}\"; "
                "starting it afresh",
                PropertiesHelper::KeyAdUnlockProgress, error, *text);
    }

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
    // Rank 0 means that none is stored. Stars and boxes are reset with it, since they mean nothing
    // without a rank.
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
    // A rank above the table keeps as much as it can: with a top rank of 20 whose Count is 5, a
    // stored rank 25 with 7 stars becomes rank 20 with 5. Any other rank without a row goes back
    // to rank 1 with 0 stars.
    if (!ranks.Find_id(std::to_string(rankId))) {
        int stored = rankId;
        if (rankId > maxRankId) {
            rankId = maxRankId;
            const auto* top = ranks.Find_id(std::to_string(maxRankId));
            rankStar = std::clamp(rankStar, 0, top ? Cell(top->Count, "Rank", "Count") : 0);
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

// The boxes left and the money they paid go together: stored apart, a kill in between could pay a
// box twice or not at all.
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
        // Joins the transaction already open, so the levels and the money are stored or fail as
        // one.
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

// Has no transaction of its own and relies on the caller's. The Save calls at its end see that
// transaction and join it, so they cannot start another WriteAll() even while unsaved_ is set.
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
    // Stored along with saveDayStr, because InitCharacterSelectCount() uses the count only when
    // the day beside it is today.
    p.SetValue(PropertiesHelper::KeyCharacterSelectCount, freeCharacterSelectCount);
    p.SetValue(PropertiesHelper::KeySaveDay, std::optional<std::string>(saveDayStr));
    SaveDailyTaskInfo();
    SaveAchievementTaskInfo();
    SaveTryInfo();
}

void GameDataMan::StoreTryRecords() {
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeyTryHitman, Records::ToJson(hitManTry));
        P().SetValue(PropertiesHelper::KeyTrySurvivor, Records::ToJson(survivorTry));
    });
}

// Timers restart from the recorded start time, so saving often does not lengthen a trial: started
// at 1000 and saved at 1600, it has 1000 + 1800 - 1600 = 1200 seconds left.
void GameDataMan::SaveTryInfo() {
    StoreTryRecords();
    std::int64_t now = GameClock::UnixSeconds();
    for (Side side : {Side::Hitman, Side::Survivor}) {
        // ArmTrial() overwrites the timer id, so an old timer left running could no longer be
        // cancelled and would end a newer trial early.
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
        // Started at 1000 and loaded at 2801, a trial has -1 seconds left and is dropped in memory
        // only. At exactly 0 it is still armed, and its timer ends it through EndTrial(), which
        // also stores the end.
        if (TrialLeft(record->getTime, now) < 0 || record->heroId == 0) {
            Trial(side) = HeroTryInfo();
            continue;
        }
        Trial(side) = *record;
        ArmTrial(side, TrialLeft(record->getTime, now));
    }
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

// signCount picks the next day of the cycle and signDay blocks a second sign-in today; one stored
// without the other would repeat or skip a reward.
void GameDataMan::SaveSign() {
    Atomically([&] {
        P().SetValue(PropertiesHelper::KeySignCount, signCount);
        P().SetValue(PropertiesHelper::KeySignDay, std::optional<std::string>(signDay));
    });
}

}  // namespace Tovu::DB
