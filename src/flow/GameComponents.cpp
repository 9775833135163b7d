/*
 * Ties the component names used in scene and template files to their C++ classes, then installs
 * two hooks that are not registrations. Framework, match and home UI types are registered by
 * functions of their own; the others are listed here one by one.
 */
#include "flow/GameComponents.h"

#include "ai/AIHooks.h"
#include "core/TimeInvoke.h"
#include "db/GameDataMan.h"
#include "effects/MaterialsManager.h"
#include "engine/core/ComponentRegistry.h"
#include "flow/GameMan.h"
#include "match/BoxTriggerComp.h"
#include "match/BridgeComp.h"
#include "match/CameraTopDown.h"
#include "match/DoorComp.h"
#include "match/ExitComp.h"
#include "match/FootComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanComp.h"
#include "match/JoyBtn.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/SpeedUpComp.h"
#include "match/SurvivorComp.h"
#include "match/SurvivorMod.h"
#include "match/ZhuanZhuanComp.h"
#include "services/ADManager.h"
#include "services/AnayticsManager.h"
#include "services/OfflineAdService.h"
#include "services/SoundManager.h"
#include "ui/framework/UIComponents.h"
#include "ui/home/HomeUiComponents.h"
#include "ui/match/MatchUiComponents.h"

namespace Tovu {

// GameMan is itself in the list, so this has to run before the main scene that brings it up is
// loaded. The advert listener at the end captures nothing and asks for GameDataMan at each
// request, so setting it up here does not touch the progress model.
void RegisterGameComponents() {
    [[maybe_unused]] Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
    r.Register<TimeInvoke>("TimeInvoke");
    r.Register<AnayticsManager>("AnayticsManager");
    UI::RegisterFrameworkComponents();
    UI::RegisterMatchUiComponents();
    UI::RegisterHomeUiComponents();
    // Level props and the tuning sheet.
    r.Register<GamePlayComp>("GamePlayComp");
    // The string is the name data files use, separate from the C++ class name. A class can be
    // renamed freely, but a changed string no longer matches files that still carry the old one.
    r.Register<Parameters>("Parameters");
    r.Register<BoxTriggerComp>("BoxTriggerComp");
    r.Register<DoorComp>("DoorComp");
    r.Register<ExitComp>("ExitComp");
    r.Register<BridgeComp>("BridgeComp");
    r.Register<ZhuanZhuanComp>("ZhuanZhuanComp");
    r.Register<SurvivorMod>("SurvivorMod");
    r.Register<MaterialsManager>("MaterialsManager");
    r.Register<SoundManager>("SoundManager");
    r.Register<SoundObject>("SoundObject");
    // Scene flow.
    r.Register<GameMan>("GameMan");
    // Rewarded adverts.
    r.Register<AD::ADManager>("ADManager");
    // The AD and UI namespaces are not part of the registered name.
    r.Register<AD::AdvertView>("AdvertView");
    // Characters, movement and camera.
    r.Register<SurvivorComp>("SurvivorComp");
    r.Register<HitmanComp>("HitmanComp");
    r.Register<HitmanCircleComp>("HitmanCircleComp");
    r.Register<MoveComp>("MoveComp");
    r.Register<JoyBtn>("JoyBtn");
    r.Register<CameraTopDown>("CameraTopDown");
    r.Register<FootComp>("FootComp");
    r.Register<SpeedUpComp>("SpeedUpComp");
    // The bots' behaviour machines, added to characters when they become bots.
    InstallAIHooks();
    // Asking for an advert counts for the "watch an advert" tasks, watched to the end or not.
    AD::ADManager::SetRequestListener([] { DB::GameDataMan::Instance().CountVideoRequested(); });
}

}  // namespace Tovu
