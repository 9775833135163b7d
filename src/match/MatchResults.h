#pragma once
#include "engine/core/Object.h"
#include "engine/core/sequence/Sequence.h"

namespace Tovu {

class GamePlayComp;
class SurvivorComp;

// The four ways a match ends, as the controller plays them out: the winner or loser shown in a
// short cut-scene, then the result sent on the bus (OnGameWin, OnGameLose) and booked with the
// progress model. The sequences run on the controller.
class MatchResults {
public:
    explicit MatchResults(GamePlayComp& match) : m_(match) {}

    // The player's hitman downed everyone or outlasted the clock: `kills` downed.
    Engine::Sequence HitmanWin(int kills);
    // `survivor` escaped; `keys` is what the win view counts.
    Engine::Sequence SurvivorWin(int keys, Engine::Ref<SurvivorComp> survivor);
    // A survivor escaped the player's hitman.
    Engine::Sequence HitmanLose(Engine::Ref<SurvivorComp> survivor);
    // The player's survivor fell or the clock ran out; `characterId` is shown failing.
    void SurvivorLose(int characterId);

private:
    void FreezePlayer();
    // The camera glides to the hitman's or the survivor's close-up.
    void ShowHitman(float seconds);
    void ShowSurvivor(const SurvivorComp& survivor, float seconds);
    // The hitman stamps in anger and the cage falls over it (4 s).
    Engine::Sequence HitmanCaught();
    void DropCage();

    GamePlayComp& m_;
};

}  // namespace Tovu
