#pragma once

namespace Tovu {

// The seven match parameters of the scene flow, in their fixed order: the side the player asks
// for and the player's character on each side with its two upgrade levels.
struct MatchParams {
    int startType = 0;  // 0 side by chance, 1 the player is a survivor, 2 the player is the hitman
    int hitmanId = 1;
    int hitmanLevel1 = 1;
    int hitmanLevel2 = 1;
    int survivorId = 1;
    int survivorLevel1 = 1;
    int survivorLevel2 = 1;

    // The characters a match started from the home screen takes with side `startType`: a
    // running trial at levels 5 and 5, else the selected character at its stored levels.
    static MatchParams FromSelection(int startType);
};

}  // namespace Tovu
