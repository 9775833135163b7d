// What the player owns and may use: characters granted, trials and their timers, the free side
// choices of the day.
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

void GameDataMan::InitCharacterSelectCount() {
    if (saveDayStr == CurDayStr()) {
        freeCharacterSelectCount = P().GetIntValue(PropertiesHelper::KeyCharacterSelectCount);
    } else {
        freeCharacterSelectCount = kFreeSideChoicesPerDay;
        saveDayStr = CurDayStr();
    }
    Engine::Log::Debug("Free side choices left today: {}", freeCharacterSelectCount);
}

void GameDataMan::StartTrial(bool isHitman, int heroId) {
    Trial(isHitman ? Side::Hitman : Side::Survivor) = HeroTryInfo(heroId, GameClock::UnixSeconds());
    MsgDispatcher::Send(MsgType::OnGetTryCharacter);
    SaveTryInfo();
}

int GameDataMan::TrialSecondsLeft(bool isHitman) const {
    const HeroTryInfo& t = isHitman ? hitManTry : survivorTry;
    if (t.heroId == 0)
        return 0;
    std::int64_t left = TrialLeft(t.getTime, GameClock::UnixSeconds());
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, kTrialSeconds));
}

void GameDataMan::ClearTrial(bool isHitman) {
    const Side side = isHitman ? Side::Hitman : Side::Survivor;
    CancelTrialTimer(side);
    Trial(side) = HeroTryInfo();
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

bool GameDataMan::GrantCharacter(int code) {
    HeroLevelMap& dic = code > 1000 ? hitmanDic : survivorDic;
    int id = code > 1000 ? code - 1000 : code;
    if (dic.count(id))
        return false;
    dic[id] = HeroLevelInfo(1, 1);
    return true;
}

}  // namespace Tovu::DB
