/*
 * Turns the tutorial script's JSON text into stages that the rest of the game looks up by level.
 * Parse walks the "levels" array and has StageReader fill one TutorialStage per entry, starting
 * from the defaults. Whatever does not fit goes onto the tutorial's own problem list instead of
 * stopping the read. Lookups never fail: an unlisted level gets a shared plain stage, and an
 * unlisted moment gives 0 or an empty event.
 */
#include "config/Tutorial.h"

#include <algorithm>
#include <array>
#include <climits>

#include <fmt/format.h>

#include "engine/core/Json.h"

namespace Tovu::Config {

namespace {

using Engine::Json;

// The moments the game reports to the script; a moment the code does not know is a typo.
constexpr std::array kGuideMoments = {"firstTouch", "firstKey", "gatesOpen", "huntStarts"};
// A moment absent here can never have an event: Moments reports it and stores nothing, so Event
// returns empty for it. "gatesOpen" stands in both lists, so that moment can bring a guide step
// and an event.
constexpr std::array kEventMoments = {
    "hudOpens",        "countInEnds",    "keyReachesBar", "gatesOpen",  "escape",
    "climb",           "survivorFalls",  "winPage",       "failPage",   "retry",
    "claimReward",     "homeStartGuide", "homeRankGuide", "rankButton", "rankPageGuide",
    "rankGuideReward", "rankBack",       "startButton"};

// Maps a JSON key to the bool it sets, so Read handles all switches in one branch. The size must
// equal the number of rows: a spare row would hold a null name, which Read would compare with a
// string.
constexpr std::array<std::pair<const char*, bool TutorialStage::*>, 10> kFlags = {{
    {"homeAtLaunch", &TutorialStage::homeAtLaunch},
    {"matchAtLaunch", &TutorialStage::matchAtLaunch},
    {"hitman", &TutorialStage::hitman},
    {"hitmanAttacks", &TutorialStage::hitmanAttacks},
    {"spawnsInOrder", &TutorialStage::spawnsInOrder},
    {"boxArrows", &TutorialStage::boxArrows},
    {"beginnerMatching", &TutorialStage::beginnerMatching},
    {"tutorialClaim", &TutorialStage::tutorialClaim},
    {"claimStartsNext", &TutorialStage::claimStartsNext},
    {"loseWayHome", &TutorialStage::loseWayHome},
}};

template <std::size_t N>
bool Known(const std::array<const char*, N>& names, std::string_view name) {
    // The string_view on one side makes this compare characters, not pointers.
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <std::size_t N>
std::string NameList(const std::array<const char*, N>& names) {
    return fmt::format("{}", fmt::join(names, ", "));
}

// Collects problems while filling stages. It holds a view and a reference, so the resource name
// and the problem list must outlive it.
class StageReader {
public:
    StageReader(std::string_view resource, std::vector<TableProblem>& problems)
        : resource_(resource), problems_(problems) {}

    void Problem(const std::string& where, const std::string& message) {
        // JSON values carry no table line here, so the line is 0 and the path, such as
        // "levels[2].survivors", tells the place.
        problems_.push_back({std::string(resource_), 0, where, message});
    }

    // Writes `out` only on success, so a rejected value leaves the field's default in place. The
    // type is tested before the value is read, and the range is checked as long long before
    // narrowing: 4294967297 is refused rather than cut down to 1.
    bool Int(const Json& v, const std::string& where, int low, int high, int& out) {
        if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high) {
            // INT_MAX as `high` means no upper limit, so the message names only the lower one.
            Problem(where, high == INT_MAX
                               ? fmt::format("expected a whole number from {}", low)
                               : fmt::format("expected a whole number from {} to {}", low, high));
            return false;
        }
        out = v.get<int>();
        return true;
    }

    // One stage object; false when it cannot be used at all.
    bool Read(const Json& e, const std::string& at, TutorialStage& s) {
        if (!e.is_object()) {
            Problem(at, "expected an object");
            return false;
        }
        for (const auto& [key, v] : e.items()) {
            const std::string where = at + "." + key;
            auto flag = std::find_if(kFlags.begin(), kFlags.end(),
                                     [&](const auto& f) { return key == f.first; });
            if (flag != kFlags.end()) {
                if (v.is_boolean())
                    s.*(flag->second) = v.get<bool>();
                else
                    Problem(where, "expected true or false");
            } else if (key == "level") {
                Int(v, where, 1, INT_MAX, s.level);
            } else if (key == "survivors") {
                Int(v, where, 1, 5, s.survivors);
            } else if (key == "guidePicture") {
                if (v.is_string() && (v == "" || v == "survivor" || v == "hitman"))
                    s.guidePicture = v.get<std::string>();
                else
                    Problem(where, "expected \"survivor\", \"hitman\" or \"\"");
            } else if (key == "homeGuide") {
                if (v.is_string() && (v == "" || v == "start" || v == "rankBox"))
                    s.homeGuide = v.get<std::string>();
                else
                    Problem(where, "expected \"start\", \"rankBox\" or \"\"");
            } else if (key == "guideSteps") {
                Moments(v, where, kGuideMoments, [&](const std::string& m, const Json& step) {
                    int n = 0;
                    // Steps start at 1 because GuideStep returns 0 for "none".
                    if (Int(step, where + "." + m, 1, INT_MAX, n))
                        s.guideSteps[m] = n;
                });
            } else if (key == "events") {
                Moments(v, where, kEventMoments, [&](const std::string& m, const Json& name) {
                    // An empty name is refused because Event uses empty for "none".
                    if (name.is_string() && !name.get<std::string>().empty())
                        s.events[m] = name.get<std::string>();
                    else
                        Problem(where + "." + m, "expected an event name");
                });
            } else {
                Problem(where, "unknown key");
            }
        }
        // Checked after the loop, since "level" may come anywhere among the keys. A level that Int
        // rejected is still 0 and drops the stage too; problems found in its other keys stay on
        // record.
        if (s.level <= 0) {
            Problem(at + ".level", "missing: every stage names its level");
            return false;
        }
        return true;
    }

private:
    // Calls `take` for each known moment and reports the others with the list of valid names.
    // `take` checks the value itself, so one bad moment does not cost the rest.
    template <std::size_t N, class Take>
    void Moments(const Json& v, const std::string& where, const std::array<const char*, N>& known,
                 Take take) {
        if (!v.is_object()) {
            Problem(where, "expected an object of moments");
            return;
        }
        for (const auto& [moment, value] : v.items()) {
            if (Known(known, moment))
                take(moment, value);
            else
                Problem(where + "." + moment, "unknown moment (known: " + NameList(known) + ")");
        }
    }

    std::string_view resource_;
    std::vector<TableProblem>& problems_;
};

}  // namespace

int TutorialStage::GuideStep(std::string_view moment) const {
    auto it = guideSteps.find(moment);
    return it == guideSteps.end() ? 0 : it->second;
}

// The view points into this stage's map, so it must not outlive the stage.
std::string_view TutorialStage::Event(std::string_view moment) const {
    auto it = events.find(moment);
    return it == events.end() ? std::string_view() : std::string_view(it->second);
}

Tutorial Tutorial::Parse(std::string_view text, std::string_view resource) {
    Tutorial t;
    StageReader reader(resource, t.problems_);
    std::string error;
    std::optional<Json> root = Engine::ParseJson(text, &error);
    if (!root) {
        reader.Problem("", "not JSON: " + error);
        return t;
    }
    if (!root->is_object() || !root->contains("levels") || !(*root)["levels"].is_array()) {
        reader.Problem("levels", "expected an array of level stages");
        return t;
    }
    const Json& levels = (*root)["levels"];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string at = fmt::format("levels[{}]", i);
        TutorialStage s;
        if (!reader.Read(levels[i], at, s))
            continue;
        // Stored stages have a level of at least 1 and the plain stage has 0, so nonzero means the
        // level is taken. The first entry wins: of two stages for level 3, the second is reported
        // and skipped.
        if (t.ForLevel(s.level).level != 0) {
            reader.Problem(at + ".level", fmt::format("level {} has a stage already", s.level));
            continue;
        }
        t.stages_.push_back(std::move(s));
    }
    // Stray top-level keys are reported, but the stages already read are kept.
    for (const auto& [key, v] : root->items())
        if (key != "levels")
            reader.Problem(key, "unknown key");
    return t;
}

Tutorial Tutorial::Missing(std::string_view resource, std::string_view error) {
    Tutorial t;
    t.problems_.push_back({std::string(resource), 0, "",
                           "the tutorial script is missing" +
                               (error.empty() ? std::string() : ": " + std::string(error))});
    return t;
}

// Parse keeps levels unique, so at most one stage matches. The reference points into this Tutorial
// or to the static plain stage, which all instances share.
const TutorialStage& Tutorial::ForLevel(int level) const {
    static const TutorialStage plain;
    auto it = std::find_if(stages_.begin(), stages_.end(),
                           [level](const TutorialStage& s) { return s.level == level; });
    return it == stages_.end() ? plain : *it;
}

}  // namespace Tovu::Config
