/*
 * Fills the key bar one slot at a time and calls back when the fourth key arrives. curKeys is both
 * the count and the index of the next slot, so GetKey fills before it increments, and CurKeyIcon
 * reads the same value.
 */
#include "ui/match/KeyStatus.h"

#include <algorithm>
#include <string>

#include "db/GameDataMan.h"
#include "engine/core/GameObject.h"
#include "match/TutorialMoments.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

namespace Tweens = Engine::Tweens;

namespace {

const Config::TutorialStage& Tutorial() {
    return DB::GameDataMan::Instance().CurrentTutorial();
}

}  // namespace

void KeyStatus::Load(Engine::FieldReader& f) {
    ReadCompList(f, "keyFill", keyFill);
}

void KeyStatus::Init(std::function<void()> onAllKeyGet) {
    onAllKeyGetCallBack = std::move(onAllKeyGet);
    Init();
}

void KeyStatus::Init() {
    for (auto& img : keyFill) {
        if (img) {
            Tweens::Kill(*img);
            img->SetFillAmount(0);
        }
    }
    curKeys = 0;
}

void KeyStatus::GetKey() {
    // A fifth key neither fills nor counts, so the callback runs once per Init, though the event
    // below is still sent, with 4.
    if (curKeys <= 3) {
        if (curKeys < static_cast<int>(keyFill.size()) &&
            keyFill[static_cast<std::size_t>(curKeys)])
            UIAnimTool::FillTo(*keyFill[static_cast<std::size_t>(curKeys)], 1, 0.3f);
        ++curKeys;
        if (curKeys == 4 && onAllKeyGetCallBack)
            onAllKeyGetCallBack();
    }
    SendTutorialEvent(Tutorial(), "keyReachesBar", std::to_string(curKeys));
}

Engine::GameObject* KeyStatus::CurKeyIcon() const {
    if (keyFill.empty())
        return nullptr;
    // With four slots and curKeys at 4, the index stays at 3.
    const std::size_t i =
        std::min<std::size_t>(static_cast<std::size_t>(curKeys), keyFill.size() - 1);
    return keyFill[i] ? &keyFill[i]->gameObject() : nullptr;
}

}  // namespace Tovu::UI
