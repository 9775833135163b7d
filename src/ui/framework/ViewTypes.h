#pragma once
#include <array>
#include <string_view>

namespace Tovu::UI {

// Full-screen panels, managed as a stack. Each member's name is its class and its template.
enum class PanelType { MainPanel, GameUIPanel, MatchingPanel, RankRewardPanel, GuideHelp };
inline constexpr std::array<std::string_view, 5> kPanelTypeNames = {
    "MainPanel", "GameUIPanel", "MatchingPanel", "RankRewardPanel", "GuideHelp"};

// Pop-ups shown and hidden over the current panel, never stacked.
enum class InnerViewType {
    CharacterGetPanel,
    CharacterTryPanel,
    FreeCoinPanel,
    LosePanel,
    RevivePanel,
    RewardGetPanel,
    SignPanel,
    TaskPanel,
    NotEnoughMoneyPanel,
    WinPanel,
};
inline constexpr std::array<std::string_view, 10> kInnerViewTypeNames = {
    "CharacterGetPanel", "CharacterTryPanel", "FreeCoinPanel", "LosePanel",           "RevivePanel",
    "RewardGetPanel",    "SignPanel",         "TaskPanel",     "NotEnoughMoneyPanel", "WinPanel"};

inline constexpr std::string_view Name(PanelType t) {
    return kPanelTypeNames[static_cast<int>(t)];
}
inline constexpr std::string_view Name(InnerViewType t) {
    return kInnerViewTypeNames[static_cast<int>(t)];
}

}  // namespace Tovu::UI
