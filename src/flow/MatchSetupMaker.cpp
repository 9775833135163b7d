#include "flow/MatchSetupMaker.h"

#include <charconv>
#include <string_view>

#include "ai/AIMan.h"
#include "config/ConfigMan.h"
#include "db/GameDataMan.h"

namespace Tovu {

namespace {

// The leading integer of a roster value, else `fallback`.
int LeadingInt(std::string_view text, int fallback) {
    int v = fallback;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : fallback;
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
        setup.mapName = setup.levelRow->MapName;

    const DB::GameDataMan& data = DB::GameDataMan::Instance();
    setup.survivorTrial =
        data.survivorTry.heroId != 0 && data.survivorTry.heroId == params.survivorId;
    setup.hitmanTrial = data.hitManTry.heroId != 0 && data.hitManTry.heroId == params.hitmanId;

    AIMan& roster = AIMan::Instance();
    roster.InitLevelAI(level);
    setup.botHitmanSkin = LeadingInt(roster.aiHitmanSkin, 1);
    setup.botHitmanLevel = LeadingInt(roster.aiHitmanLevel, 1);
    setup.botHitmanRows = roster.hitManEntityRows;
    const int survivors =
        setup.tutorial.survivors > 0 ? setup.tutorial.survivors : roster.survivorCount + 1;
    for (int i = 1; i < survivors; ++i)
        setup.botSurvivors.push_back(roster.RandomSurvivorAIInfo());
    return setup;
}

}  // namespace Tovu
