/*
 * Registers the game's component classes with the engine's component registry, pairing each with a
 * string name. One call covers them: the framework and match UI classes are added by their own
 * functions, and the level, sound, scene-flow and advert classes are registered here directly.
 */
#include "core/GameComponents.h"

#include "core/GameMan.h"
#include "core/MaterialsManager.h"
#include "core/TimeInvoke.h"
#include "engine/core/ComponentRegistry.h"
#include "match/BridgeComp.h"
#include "match/DoorComp.h"
#include "match/ExitComp.h"
#include "match/Parameters.h"
#include "match/SurvivorMod.h"
#include "match/ZhuanZhuanComp.h"
#include "services/ADManager.h"
#include "services/AnayticsManager.h"
#include "services/OfflineAdService.h"
#include "services/SoundManager.h"
#include "ui/framework/UIComponents.h"
#include "ui/match/MatchUiComponents.h"

namespace Tovu {

void RegisterGameComponents() {
    [[maybe_unused]] Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
    r.Register<TimeInvoke>("TimeInvoke");
    r.Register<AnayticsManager>("AnayticsManager");
    UI::RegisterFrameworkComponents();
    UI::RegisterMatchUiComponents();
    // Level props and the tuning sheet.
    r.Register<Parameters>("Parameters");
    r.Register<DoorComp>("DoorComp");
    r.Register<ExitComp>("ExitComp");
    r.Register<BridgeComp>("BridgeComp");
    r.Register<ZhuanZhuanComp>("ZhuanZhuanComp");
    r.Register<SurvivorMod>("SurvivorMod");
    r.Register<SoundManager>("SoundManager");
    r.Register<SoundObject>("SoundObject");
    // Scene flow.
    r.Register<GameMan>("GameMan");
    r.Register<MaterialsManager>("MaterialsManager");
    // Rewarded adverts.
    r.Register<AD::ADManager>("ADManager");
    // The registered names leave out the AD namespace, so they share one flat set of names with
    // the classes above.
    r.Register<AD::AdvertView>("AdvertView");
}

}  // namespace Tovu
