/*
 * Drives the row of survivor icons: how many show, where they sit and which status sprite each one
 * has. Setting the survivor count runs Init, which resets the sprites and the fall counter and
 * packs the shown icons against the end of the row. SetStatus then changes one icon at a time and
 * reports falls to the tutorial when its stage asks for them.
 */
#include "ui/match/CharacterStatus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/GameDataMan.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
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
        // An empty path still takes a place as a null sprite, because the position in this list is
        // the status number.
        for (const std::string& p : paths)
            statSp.push_back(p.empty() ? nullptr : Engine::UI::Sprites::Load(p));
    }
}

void CharacterStatus::Init() {
    killCount = 0;
    // The places are read once, before the loop below moves any icon; reading them again on a
    // later Init would take shifted positions for the template's. A missing icon stores {0, 0} to
    // keep the indices aligned.
    if (slots_.empty())
        for (auto& icon : statusIcons) {
            auto* rt =
                icon ? icon->gameObject().GetComponent<Engine::UI::RectTransform>() : nullptr;
            slots_.push_back(rt ? rt->anchoredPosition() : Engine::Vector2{0, 0});
        }
    const int n = static_cast<int>(statusIcons.size());
    // With 4 icons and 2 survivors, icons 0 and 1 show and move to places 2 and 3. A count outside
    // the row is cut to fit it.
    const int shown = std::clamp(survivorCount, 0, n);
    for (int i = 0; i < n; ++i) {
        auto& icon = statusIcons[static_cast<std::size_t>(i)];
        if (!icon)
            continue;
        if (!statSp.empty())
            icon->sprite = statSp[0];
        icon->gameObject().SetActive(i < shown);
        // A smaller match fills the last places, so the row keeps its edge.
        if (i < shown)
            if (auto* rt = icon->gameObject().GetComponent<Engine::UI::RectTransform>())
                rt->SetAnchoredPosition(slots_[static_cast<std::size_t>(n - shown + i)]);
    }
}

void CharacterStatus::SetSurvivorCount(int count) {
    if (count < 0 || count > static_cast<int>(statusIcons.size()))
        Engine::Log::Warning("CharacterStatus: {} survivors, but {} status icons", count,
                             statusIcons.size());
    // The count is stored as given even after the warning; Init limits it when it lays out the
    // icons.
    survivorCount = count;
    Init();
}

int CharacterStatus::shownIcons() const {
    return static_cast<int>(std::count_if(statusIcons.begin(), statusIcons.end(), [](auto& i) {
        return i && i->gameObject().activeSelf();
    }));
}

void CharacterStatus::SetStatus(int index, int status) {
    // Both indices are checked before any use, so a bad call is logged and changes neither an icon
    // nor the fall counter.
    if (index < 0 || index >= static_cast<int>(statusIcons.size()) || status < 0 ||
        status >= static_cast<int>(statSp.size())) {
        Engine::Log::Error("参数错误：status {} for survivor {} is out of range", status, index);
        return;
    }
    if (auto& icon = statusIcons[static_cast<std::size_t>(index)])
        icon->sprite = statSp[static_cast<std::size_t>(status)];
    // The tutorial counts the falls it reports.
    if (status == 3 && !Tutorial().Event("survivorFalls").empty()) {
        // The event carries the running total, "1" for the first fall and "2" for the second,
        // counted from the last Init.
        ++killCount;
        SendTutorialEvent(Tutorial(), "survivorFalls", std::to_string(killCount));
    }
}

}  // namespace Tovu::UI
