/*
 * Builds the match parameters from the player's saved data, settling the hitman and the survivor
 * independently, so one can be on trial while the other uses its stored levels.
 */
#include "match/MatchSetup.h"

#include "db/GameDataMan.h"

namespace Tovu {

MatchParams MatchParams::FromSelection(int startType) {
    const DB::GameDataMan& data = DB::GameDataMan::Instance();
    MatchParams p;
    p.startType = startType;
    const auto levels = [](const DB::HeroLevelMap& owned, int id) {
        // Looks the id up without adding it; a character with no entry plays at levels 1 and 1.
        auto it = owned.find(id);
        return it == owned.end() ? DB::HeroLevelInfo(1, 1) : it->second;
    };
    // A heroId of 0 means no trial is running for this side.
    if (data.hitManTry.heroId != 0) {
        p.hitmanId = data.hitManTry.heroId;
        p.hitmanLevel1 = p.hitmanLevel2 = 5;
    } else {
        const DB::HeroLevelInfo l = levels(data.hitmanDic, data.curHitmanId);
        p.hitmanId = data.curHitmanId;
        p.hitmanLevel1 = l.level1;
        p.hitmanLevel2 = l.level2;
    }
    if (data.survivorTry.heroId != 0) {
        p.survivorId = data.survivorTry.heroId;
        p.survivorLevel1 = p.survivorLevel2 = 5;
    } else {
        const DB::HeroLevelInfo l = levels(data.survivorDic, data.curSurvivorId);
        p.survivorId = data.curSurvivorId;
        p.survivorLevel1 = l.level1;
        p.survivorLevel2 = l.level2;
    }
    return p;
}

}  // namespace Tovu
