/*
 * Pairs the component classes of the match screens with string names in the one shared component
 * registry. A single function does this in a flat run of Register calls, each taking the class as
 * template argument and its name as text. No call uses the result of another, so a new component
 * needs just its header above and one more line.
 */
#include "ui/match/MatchUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/match/CharacterStatus.h"
#include "ui/match/CountDown.h"
#include "ui/match/GameGuide.h"
#include "ui/match/GameRadarHitman.h"
#include "ui/match/GameRadarSurvivor.h"
#include "ui/match/GameUIPanel.h"
#include "ui/match/GesturePulse.h"
#include "ui/match/GuideMesage.h"
#include "ui/match/KeyItem.h"
#include "ui/match/KeyStatus.h"
#include "ui/match/LosePanel.h"
#include "ui/match/MatchingPanel.h"
#include "ui/match/OpenBoxPanel.h"
#include "ui/match/PauseMenu.h"
#include "ui/match/ReadyCountDown.h"
#include "ui/match/RevivePanel.h"
#include "ui/match/SkillCharge.h"
#include "ui/match/TimeEndAnim.h"
#include "ui/match/WarningEdge.h"
#include "ui/match/WinPanel.h"

namespace Tovu::UI {

void RegisterMatchUiComponents() {
    Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
    // Each string is spelled exactly as its class, unusual spellings such as GuideMesage included.
    // Renaming a class means changing both sides of its line, or the two no longer agree.
    r.Register<GameUIPanel>("GameUIPanel");
    r.Register<CountDown>("CountDown");
    r.Register<ReadyCountDown>("ReadyCountDown");
    r.Register<TimeEndAnim>("TimeEndAnim");
    r.Register<KeyStatus>("KeyStatus");
    r.Register<KeyItem>("KeyItem");
    r.Register<CharacterStatus>("CharacterStatus");
    r.Register<WarningEdge>("WarningEdge");
    r.Register<OpenBoxPanel>("OpenBoxPanel");
    r.Register<GuideMesage>("GuideMesage");
    r.Register<GameGuide>("GameGuide");
    r.Register<GesturePulse>("GesturePulse");
    r.Register<SkillCharge>("SkillCharge");
    r.Register<GameRadarSurvivor>("GameRadarSurvivor");
    r.Register<GameRadarHitman>("GameRadarHitman");
    r.Register<PauseMenu>("PauseMenu");
    r.Register<MatchingPanel>("MatchingPanel");
    // InfoItem, TextMatching and MatchingIcon are declared in MatchingPanel.h beside the panel, so
    // they have no include of their own.
    r.Register<InfoItem>("InfoItem");
    r.Register<TextMatching>("TextMatching");
    r.Register<MatchingIcon>("MatchingIcon");
    r.Register<WinPanel>("WinPanel");
    r.Register<LosePanel>("LosePanel");
    r.Register<RevivePanel>("RevivePanel");
}

}  // namespace Tovu::UI
