#pragma once
#include <string>
#include <vector>

#include "config/Tutorial.h"

namespace Tovu {

namespace Config {
struct AIEntityRow;
struct LevelRow;
}  // namespace Config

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

// One bot's entity set: the AIEntity rows of one group, in file order. The rows belong to the
// config table, which lives for the whole process.
using AIEntityRowList = std::vector<const Config::AIEntityRow*>;

// The identity handed to one AI survivor when the match creates it; owned by that survivor.
struct SurvivorAIInfo {
    std::string skinId = "1";  // SurvivorInfo id, decimal text
    std::string level = "1";   // upgrade level for both of the survivor's tracks
    AIEntityRowList entityRows;
};

// Everything one match is played from, decided once by the scene flow when the match is asked
// for and handed down to the match controller, which passes it on to characters and bots.
struct MatchSetup {
    int level = 1;                               // the match number: wins before it + 1
    const Config::LevelRow* levelRow = nullptr;  // its Level row (null: the table is empty)
    std::string mapName;                         // the level scene, levelRow's MapName
    int colorIdx = 0;        // its colour scheme (negative: one drawn at random)
    float hitmanRate = 0;    // the chance the player hunts when the side is left to chance
    float bananaWeight = 0;  // the relative weights of the two pickup items
    float shoesWeight = 0;
    MatchParams params;                        // the side asked for, the player's characters
    bool survivorTrial = false;                // the player's survivor is on trial
    bool hitmanTrial = false;                  // the player's hitman is on trial
    std::vector<SurvivorAIInfo> botSurvivors;  // in the order the match creates them
    int botHitmanSkin = 1;                     // the bot hitman's HitmanInfo id
    int botHitmanLevel = 1;                    // its level on both tracks
    AIEntityRowList botHitmanRows;             // its entity set
    Config::TutorialStage tutorial;            // what the tutorial does in this level

    // The player's wins before this match, as the analytics report them.
    int wins() const { return level - 1; }
    // Survivors once the hunt begins: everyone spawned, less the one who turns into the hitman.
    int survivorCount() const {
        return 1 + static_cast<int>(botSurvivors.size()) - (tutorial.hitman ? 1 : 0);
    }
};

}  // namespace Tovu
