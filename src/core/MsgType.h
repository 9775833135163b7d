#pragma once
#include <cstdint>
#include <string_view>

namespace Tovu {

// Every message of the bus, with a fixed value; the payload each carries is noted beside it.
enum class MsgType : std::int32_t {
    None = 0,                     // never sent; held by recycled registration records
    OnMoneyChanged = 1,           // empty
    OnSelectCharacter = 2,        // [int hero id]
    OnSetMatchingPlayerInfo = 3,  // [string name, int rank, int identity, bool isPlayer]
    OnGameStart = 4,              // empty
    SetPlayerStatus = 5,          // [int survivor index, int status]
    GetKey = 6,                   // [position of the box, bool opened by the player]
    GetKeyComplete = 7,           // empty
    OnWarning = 8,                // empty
    OnClearWarning = 9,           // empty
    OnGameLose = 10,              // [int skin id, bool isSurvivor]
    OnGameWin = 11,               // [bool isSurvivor, int count]
    OnShowOpenBox = 12,           // [int percent] or a null element
    StartCountDown = 13,          // empty
    OnGetCharacter = 14,          // [int hero id]
    OnGetTaskExp = 15,            // [position of the claim button]
    OnGameOver = 16,              // empty
    OnGameReady = 17,             // empty
    OnCountDownOver = 18,         // empty
    OnGameRestart = 19,           // empty
    OnMoneyPanelOpen = 20,        // empty
    OnMoneyPanelStop = 21,        // empty
    RefreshRank = 22,             // empty
    RefreshLevelUpHint = 23,      // empty
    OnSkillInit = 24,             // [bool isSurvivor, int hero id]
    OnRevive = 25,                // empty
    OnDeath = 26,                 // empty
    OnSkillTrigger = 27,          // empty
    OnSkillEnd = 28,              // empty
    StopCountDown = 29,           // empty
    StartRadarSurvivor = 30,      // empty
    StopRadarSurvivor = 31,       // empty
    StartRadarHitman = 32,        // empty
    StopRadarHitman = 33,         // empty
    GuideStep = 34,               // [int step]
    GuideClose = 35,              // empty
    ShowGuideGesture = 36,        // empty
    HideGuideGesture = 37,        // empty
    OpenShopPanel = 38,           // empty
    RefreshTaskHint = 39,         // empty
    OnSign = 40,                  // empty
    RefreshTaskPointer = 41,      // never sent
    GetCoinAnim = 42,             // [position of the claim button, int amount]
    GetDiamondAnim = 43,          // [position of the claim button, int amount]
    OnGetTryCharacter = 44,       // empty
    OnTriggerStartGame = 45,      // [bool showTryPanel]
};

inline constexpr std::size_t kMsgTypeCount = 46;

// The member's name, for logs ("?" outside the enumeration).
std::string_view MsgTypeName(MsgType type);

}  // namespace Tovu
