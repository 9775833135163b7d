/*
 * Turns a message type into its printable name by using the enum value as an index into a fixed
 * table, with a fallback for values outside it.
 */
#include "core/MsgType.h"

#include <array>

namespace Tovu {

std::string_view MsgTypeName(MsgType type) {
    // Position is the enum value, so entries must keep the enum's order: value 5 gives
    // "SetPlayerStatus". A name left out would shift the later ones down and leave an empty view
    // at the end.
    static constexpr std::array<std::string_view, kMsgTypeCount> names = {
        "None",
        "OnMoneyChanged",
        "OnSelectCharacter",
        "OnSetMatchingPlayerInfo",
        "OnGameStart",
        "SetPlayerStatus",
        "GetKey",
        "GetKeyComplete",
        "OnWarning",
        "OnClearWarning",
        "OnGameLose",
        "OnGameWin",
        "OnShowOpenBox",
        "StartCountDown",
        "OnGetCharacter",
        "OnGetTaskExp",
        "OnGameOver",
        "OnGameReady",
        "OnCountDownOver",
        "OnGameRestart",
        "OnMoneyPanelOpen",
        "OnMoneyPanelStop",
        "RefreshRank",
        "RefreshLevelUpHint",
        "OnSkillInit",
        "OnRevive",
        "OnDeath",
        "OnSkillTrigger",
        "OnSkillEnd",
        "StopCountDown",
        "StartRadarSurvivor",
        "StopRadarSurvivor",
        "StartRadarHitman",
        "StopRadarHitman",
        "GuideStep",
        "GuideClose",
        "ShowGuideGesture",
        "HideGuideGesture",
        "OpenShopPanel",
        "RefreshTaskHint",
        "OnSign",
        "RefreshTaskPointer",
        "GetCoinAnim",
        "GetDiamondAnim",
        "OnGetTryCharacter",
        "OnTriggerStartGame",
    };
    // A negative value becomes a very large unsigned one, so the single upper-bound test rejects
    // it too.
    auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : std::string_view("?");
}

}  // namespace Tovu
