#include "ui/match/CharacterStatus.h"

#include <string>
#include <vector>

#include "db/GameDataMan.h"
#include "engine/core/Log.h"
#include "match/TutorialMoments.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

namespace {

const Config::TutorialStage& Tutorial() {
    return DB::GameDataMan::Instance().CurrentTutorial();
}

}  // namespace

void CharacterStatus::Load(Engine::FieldReader& f) {
    ReadCompList(f, "statusIcons", statusIcons);
    std::vector<std::string> paths;
    if (f.Read("statSp", paths)) {
        statSp.clear();
        for (const std::string& p : paths)
            statSp.push_back(p.empty() ? nullptr : Engine::UI::Sprites::Load(p));
    }
}

void CharacterStatus::Init() {
    killCount = 0;
    for (auto& icon : statusIcons)
        if (icon && !statSp.empty())
            icon->sprite = statSp[0];
}

void CharacterStatus::SetStatus(int index, int status) {
    if (index < 0 || index >= static_cast<int>(statusIcons.size()) || status < 0 ||
        status >= static_cast<int>(statSp.size())) {
        Engine::Log::Error("参数错误：status {} for survivor {} is out of range", status, index);
        return;
    }
    if (auto& icon = statusIcons[static_cast<std::size_t>(index)])
        icon->sprite = statSp[static_cast<std::size_t>(status)];
    // The tutorial counts the falls it reports.
    if (status == 3 && !Tutorial().Event("survivorFalls").empty()) {
        ++killCount;
        SendTutorialEvent(Tutorial(), "survivorFalls", std::to_string(killCount));
    }
}

}  // namespace Tovu::UI
