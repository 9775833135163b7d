#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigTable.h"

namespace Tovu::Config {

// What the tutorial does in one level of the ladder, as the tutorial script ("data/Tutorial")
// describes it. A level the script does not name is a plain match: every field keeps its
// default. Code asks a stage; it never compares win counts.
struct TutorialStage {
    int level = 0;  // the level this stage belongs to; 0 for a plain match

    // Launch, for a player whose next match is this level.
    bool homeAtLaunch = true;    // the home screen is shown
    bool matchAtLaunch = false;  // the match starts by itself (over the home screen, if shown)

    // The match.
    int survivors = 0;              // survivors, the player's included; 0: the AI slots + 1
    bool hitman = true;             // a survivor turns into the hitman
    bool hitmanAttacks = true;      // false: the hitman sees survivors but cannot strike
    bool spawnsInOrder = false;     // survivors take the spawn points in order from the first
    bool boxArrows = false;         // every box shows its arrow
    bool beginnerMatching = false;  // the matching screen's beginner layout
    // The HUD's picture guide shown instead of the count-in, whose closing starts the clock:
    // "survivor", "hitman" or empty for none.
    std::string guidePicture;

    // The home screen before this level: "start" points at the start button; "rankBox" points
    // at the rank button while a rank box waits (and on the rank road at the first box and the
    // way back), then at the start button while no match has been lost. Empty for none.
    std::string homeGuide;

    // The result views. The claim fields are read after this level was won.
    bool tutorialClaim = false;    // the win view offers only the tutorial claim button
    bool claimStartsNext = false;  // claiming goes straight into the next match, not home
    bool loseWayHome = true;       // the lose view offers the way home

    // Moments of the level ("firstTouch", "hudOpens", ...) and what they bring: the guide
    // message step the HUD shows, the analytics event sent.
    std::map<std::string, int, std::less<>> guideSteps;
    std::map<std::string, std::string, std::less<>> events;

    // The guide step of `moment`, 0 for none.
    int GuideStep(std::string_view moment) const;
    // The analytics event of `moment`, empty for none.
    std::string_view Event(std::string_view moment) const;
};

// The tutorial script: one stage per tutorial level, from a JSON file (see assets/data/README).
class Tutorial {
public:
    // Reads the script from its JSON text; `resource` names it in the problems. A broken entry
    // is reported and left at its default, the rest is kept.
    static Tutorial Parse(std::string_view text, std::string_view resource);
    // No script could be read: no tutorial, and the problem on record.
    static Tutorial Missing(std::string_view resource, std::string_view error);

    // The stage of `level`, the plain-match stage when the script names none.
    const TutorialStage& ForLevel(int level) const;
    const std::vector<TutorialStage>& stages() const { return stages_; }
    const std::vector<TableProblem>& problems() const { return problems_; }

private:
    std::vector<TutorialStage> stages_;
    std::vector<TableProblem> problems_;
};

}  // namespace Tovu::Config
