#pragma once
#include "match/MatchSetup.h"

namespace Tovu {

// Decides match `level` for the player's `params`: its Level row and map, its tutorial stage,
// the trials in play and the bot line-up, for which it prepares the AI roster (AIMan.InitLevelAI
// draws the bots' groups, entity sets and skins). Called once per match, when the match is asked
// for.
MatchSetup MakeMatchSetup(const MatchParams& params, int level);

}  // namespace Tovu
