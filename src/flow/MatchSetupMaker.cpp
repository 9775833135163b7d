/*
 * Turns the player's parameters and a level number into a complete match setup. Values come from
 * the config tables first, then the saved trials, then the AI roster, which is shared and is
 * changed by the call.
 */
#include "flow/MatchSetupMaker.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ai/AIMan.h"
#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "engine/core/Log.h"

namespace Tovu {

namespace {

// The leading integer of a roster value, else `fallback`.
int LeadingInt(std::string_view text, int fallback) {
    int v = fallback;
    // Trailing text is ignored, so "12abc" gives 12, while "abc", an empty string or an
    // overflowing number gives the fallback.
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : fallback;
}

// The leading number of a Level cell, else `fallback` (the tables check names a bad cell).
float LeadingFloat(const std::string& text, float fallback) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof leaves `end` at the start when it converts nothing, which tells a bad cell from a
    // real 0.
    return end != text.c_str() ? v : fallback;
}

void ReadLevelRow(const Config::Level::Row& row, MatchSetup& setup) {
    setup.mapName = row.MapName;
    setup.hitmanRate = LeadingFloat(row.HitmanRate, 0);
    setup.bananaWeight = LeadingFloat(row.Banana, 0);
    setup.shoesWeight = LeadingFloat(row.Shoes, 0);
    const std::string& s = row.ColorIdx;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), setup.colorIdx);
    // The whole cell must be a number: "2a" has already stored 2 in colorIdx, so the reset below
    // is needed.
    if (ec != std::errc{} || end != s.data() + s.size()) {
        Engine::Log::Error("Level row {}: ColorIdx \"{}\" is not an integer; scheme 0 used",
                           row.level, s);
        setup.colorIdx = 0;
    }
}

}  // namespace

MatchSetup MakeMatchSetup(const MatchParams& params, int level) {
    MatchSetup setup;
    setup.level = level;
    setup.params = params;
    Config::ConfigMan& config = Config::ConfigMan::Instance();
    setup.levelRow = config.LevelRow(level);
    setup.tutorial = config.TutorialFor(level);
    if (setup.levelRow)
        ReadLevelRow(*setup.levelRow, setup);

    const DB::GameDataMan& data = DB::GameDataMan::Instance();
    // A heroId of 0 means no trial, so it never matches, even if the parameter is 0 too.
    setup.survivorTrial =
        data.survivorTry.heroId != 0 && data.survivorTry.heroId == params.survivorId;
    setup.hitmanTrial = data.hitManTry.heroId != 0 && data.hitManTry.heroId == params.hitmanId;

    AIMan& roster = AIMan::Instance();
    // Must come before the roster's fields are read and bots are drawn below.
    roster.InitLevelAI(level);
    setup.botHitmanSkin = LeadingInt(roster.aiHitmanSkin, 1);
    setup.botHitmanLevel = LeadingInt(roster.aiHitmanLevel, 1);
    setup.botHitmanRows = roster.hitManEntityRows;
    // The total includes one survivor who is not drawn here, hence the loop from 1: a tutorial
    // total of 3 draws 2 bots, and without one survivorCount bots are drawn.
    const int survivors =
        setup.tutorial.survivors > 0 ? setup.tutorial.survivors : roster.survivorCount + 1;
    for (int i = 1; i < survivors; ++i)
        setup.botSurvivors.push_back(roster.RandomSurvivorAIInfo());
    return setup;
}

}  // namespace Tovu
