#pragma once
#include <string>
#include <vector>

#include "config/tables/AIEntity.h"

namespace Tovu {

// The identity the AI roster hands one AI survivor: its character, the level of both of its
// upgrade tracks and the entity rows that tune its behaviour. Owned by the survivor.
struct SurvivorAIInfo {
    std::string skinId = "1";
    std::string level = "1";
    std::vector<const Config::AIEntityRow*> entityRows;
};

// What the match asks of the bot roster of a level (AIMan implements it). Without a roster the
// match has no bots: the player's survivor plays alone and the hitman side falls to the player.
class IAIRoster {
public:
    virtual ~IAIRoster() = default;
    virtual int survivorCount() const = 0;
    // The identity of the next AI survivor, in the roster's rotation.
    virtual SurvivorAIInfo RandomSurvivorAIInfo() = 0;
    virtual std::string aiHitmanSkin() const = 0;
    virtual std::string aiHitmanLevel() const = 0;
};

// The behaviour machine of one bot (SurvivorAIComp, HitmanAIComp). Characters and the match
// controller restart it through this when an intro, an attack or a stun is over; it lives on the
// character's object, so GetComponent<IBotBrain>() finds it.
class IBotBrain {
public:
    virtual ~IBotBrain() = default;
    virtual void ChangeToB1State() = 0;
};

// Where a finished match is reported (the progress model, GameDataMan, implements it): counters,
// rank stars and tasks are updated and saved there.
class IMatchResultSink {
public:
    virtual ~IMatchResultSink() = default;
    virtual void GameEnd(bool win, bool isHitman, int key, int kill, int rescue) = 0;
};

// The singletons above install themselves here when they are created and remove themselves when
// they go; the match reads them through these accessors and copes with their absence.
namespace MatchHooks {
void SetAIRoster(IAIRoster* roster);
IAIRoster* AIRoster();
void SetResultSink(IMatchResultSink* sink);
IMatchResultSink* ResultSink();
}  // namespace MatchHooks

}  // namespace Tovu
