#pragma once
#include <string_view>

// The analytics contract: event and page names exactly as whoever reads the analytics expects.
namespace Tovu::Analytics {

// Pages (AnayticsManager::basePage / curPage).
inline constexpr std::string_view kHomePage = "HomePage";
inline constexpr std::string_view kHeroStorePage = "HeroStorePage";
inline constexpr std::string_view kMatchingPage = "MatchingfPage";
inline constexpr std::string_view kInGamingPage = "InGamingPage";
inline constexpr std::string_view kRankPage = "RankPage";
inline constexpr std::string_view kGameWinPage = "GameWinPage";
inline constexpr std::string_view kGameFailPage = "GameFailPage";
inline constexpr std::string_view kDailySignDialog = "DailySignDialog";
inline constexpr std::string_view kAchievementDialog = "AchievementDialog";

inline constexpr std::string_view kQuit = "Quit";

// Base loop.
inline constexpr std::string_view kClickStartGame = "BasePlay-ClickStartGame";
inline constexpr std::string_view kMatching = "BasePlay-Matching";
inline constexpr std::string_view kReady = "BasePlay-Ready";
inline constexpr std::string_view kStart = "BasePlay-Start";
inline constexpr std::string_view kHitmanWin = "BasePlay-HitmanWin";
inline constexpr std::string_view kHitmanFail = "BasePlay-HitmanFail";
inline constexpr std::string_view kSurvivorFail = "BasePlay-SurvivorFail";
inline constexpr std::string_view kSurvivorWinShowPage = "BasePlay-SurvivorWin-ShowPage";
inline constexpr std::string_view kHitmanWinShowPage = "BasePlay-HitmanWin-ShowPage";
inline constexpr std::string_view kSurvivorFailShowPage = "BasePlay-SurvivorFail-ShowPage";
inline constexpr std::string_view kHitmanFailShowPage = "BasePlay-HitmanFail-ShowPage";
inline constexpr std::string_view kSurvivorWinGetReward = "BasePlay-SurvivorWin-GetReward";
inline constexpr std::string_view kHitmanWinGetReward = "BasePlay-HitmanWin-GetReward";
// The spaces are part of the name.
inline constexpr std::string_view kGetNewCharacter = "BasePlay - GetNewCharacter";

// Values and map keys of the base loop.
inline constexpr std::string_view kReasonAllDead = "alldead";
inline constexpr std::string_view kReasonTimeUp = "timeup";
inline constexpr std::string_view kRewardSingle = "single";
inline constexpr std::string_view kRewardDouble = "double";
inline constexpr std::string_view kIdentitySurvivor = "Survivor";
inline constexpr std::string_view kIdentityHitman = "Hitman";

// Tutorial (first four matches).
inline constexpr std::string_view kL1Ready = "Tutorial-Level1-Ready";
inline constexpr std::string_view kL1Start = "Tutorial-Level1-Start";
inline constexpr std::string_view kL1GetKey = "Tutorial-Level1-GetKey";
inline constexpr std::string_view kL1OpenDoor = "Tutorial-Level1-OpenDoor";
inline constexpr std::string_view kL1Escape = "Tutorial-Level1-Escape";
inline constexpr std::string_view kL1WinPage = "Tutorial-Level1-WinPage";
inline constexpr std::string_view kL1GetReward = "Tutorial-Level1-GetReward";
inline constexpr std::string_view kL2ShowTutorialImage = "Tutorial-Level2-ShowTutorialImage";
inline constexpr std::string_view kL2Start = "Tutorial-Level2-Start";
inline constexpr std::string_view kL2GetKey = "Tutorial-Level2-GetKey";
inline constexpr std::string_view kL2Climb = "Tutorial-Level2-Climb";
inline constexpr std::string_view kL2OpenDoor = "Tutorial-Level2-OpenDoor";
inline constexpr std::string_view kL2Escape = "Tutorial-Level2-Escape";
inline constexpr std::string_view kL2WinPage = "Tutorial-Level2-WinPage";
inline constexpr std::string_view kL2GetReward = "Tutorial-Level2-GetReward";
inline constexpr std::string_view kL2BackHomePage = "Tutorial-Level2-BackHomePage";
inline constexpr std::string_view kL3ShowTutorialImage = "Tutorial-Level3-ShowTutorialImage";
inline constexpr std::string_view kL3Start = "Tutorial-Level3-Start";
inline constexpr std::string_view kL3KillSurvivor = "Tutorial-Level3-KillSurvivor";
inline constexpr std::string_view kL3WinPage = "Tutorial-Level3-WinPage";
inline constexpr std::string_view kL3FailPage = "Tutorial-Level3-FailPage";
inline constexpr std::string_view kL3Retry = "Tutorial-Level3-Retry";
inline constexpr std::string_view kL3ClickStartGame = "Tutorial-Level3-ClickStartGame";
inline constexpr std::string_view kL3BackHomePage = "Tutorial-Level3-BackHomePage";
inline constexpr std::string_view kL3ClickRankButton = "Tutorial-Level3-ClickRankButton";
inline constexpr std::string_view kL3ShowRankPage = "Tutorial-Level3-ShowRankPage";
inline constexpr std::string_view kL3ClickReward = "Tutorial-Level3-ClickReward";
inline constexpr std::string_view kL3BackHomeFromRank = "Tutorial-Level3-BackHomeFromRank";
inline constexpr std::string_view kL4ClickStartGame = "Tutorial-Level4-ClickStartGame";

}  // namespace Tovu::Analytics
