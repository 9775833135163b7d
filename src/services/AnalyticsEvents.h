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

// The tutorial's events ("Tutorial-Level1-Ready", ...) are named per level and moment by the
// tutorial script, assets/data/Tutorial.json.

}  // namespace Tovu::Analytics
