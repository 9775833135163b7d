// The result views (InnerView/WinPanel, LosePanel, RevivePanel): one card each under a title
// ribbon in the view's colour.
#include "tools/uigen/UiKit.h"

#include <string>

namespace Ui {
namespace {

const std::string kGem = "#6FE3FF";

// The title ribbon with its two edge pieces.
List Head(const std::string& title, const std::string& color) {
    const ImgOpts ribbon{.sprite = kButton, .border = {20, 20, 20, 20}};
    return {
        Node("LeftEdge", {Rt({120, 40}, {-250, 400}), Img(color, ribbon)}),
        Node("RightEdge", {Rt({120, 40}, {250, 400}), Img(color, ribbon)}),
        Node("Title", {Rt({420, 120}, {0, 400}), Img(color, ribbon)}),
        Node("TitleText", {Rt({420, 120}, {0, 404}), Txt(title, 72, kWhite, {.outline = kNavy})})};
}

// The reward line of one side: what was done and the gems it earned.
Json SideBlock(const std::string& name, const std::string& line) {
    return Node(name, {Rt({560, 150}, {0, -90})},
                {Node("Line", {Rt({560, 60}, {0, 40}), Txt(line, 36, kWhite)}),
                 Node("Gem", {Rt({56, 56}, {-60, -30}), Img(kGem, {.sprite = kCircle})}),
                 Node("Diamond", {Rt({200, 60}, {80, -30}),
                                  Txt("0", 44, kGem, {.align = "MiddleLeft", .outline = kNavy})})});
}

List Concat(List a, const List& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void WriteWin(const std::filesystem::path& ui) {
    List stars;
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        stars.push_back(
            Node("Star" + std::to_string(i + 1),
                 {Rt(middle ? Json{128, 128} : Json{96, 96}, {(i - 1) * 120, middle ? 310 : 290}),
                  Img(kWhite, {.sprite = "UI/BaseView/Sprites/star"})}));
    }
    const List body = {
        Node("UiRoot", {Rt({600, 120}, {0, 170})},
             {Node("RankIcon", {Rt({100, 100}, {-200, 0})}),
              Node("RankLevel", {Rt({80, 30}, {-200, -50})}),
              Node("RankBonus", {Rt({380, 60}, {60, 0}), Txt("段位加成:0%", 36, kSoft)})}),
        Node("CoinRoot", {Rt({560, 100}, {0, 50})},
             {Node("Coin", {Rt({64, 64}, {-60, 0}), Img(kGold, {.sprite = kCircle})}),
              Node("Count", {Rt({240, 80}, {100, 0}),
                             Txt("0", 56, kGold, {.align = "MiddleLeft", .outline = kNavy})})}),
        SideBlock("SurvivorRoot", "获得钥匙数:0"),
        SideBlock("SupervisorRoot", "击杀人数:0"),
        Button("SonGuideBtn", "领取奖励", kGreen, {420, 110}, {0, -330}, {.textSize = 42}),
        Button("SingleBtn", "直接领取", kBlue, {260, 110}, {-160, -330}),
        Node("RewardBtn", {Rt({300, 110}, {150, -330})},
             {Button("DoubleBtn", "看视频 双倍", kOrange, {300, 110}, {0, 0})}),
        Button("DoubleGetBtn", "双倍领取", kOrange, {420, 110}, {0, -330},
               {.textSize = 42, .active = false})};
    Json win = Node("WinPanel",
                    {Stretch(),
                     Img(kDim, {.ray = true}),
                     {{"type", "WinPanel"},
                      {"panelRoot", "PanelRoot"},
                      {"uiRoot", "PanelRoot/UiRoot"},
                      {"title", "PanelRoot/Title"},
                      {"titleText", "PanelRoot/TitleText"},
                      {"rewardBtn", "PanelRoot/RewardBtn"},
                      {"coinRoot", "PanelRoot/CoinRoot"},
                      {"rightEdge", "PanelRoot/RightEdge"},
                      {"leftEdge", "PanelRoot/LeftEdge"},
                      {"star1", "PanelRoot/Star1"},
                      {"star2", "PanelRoot/Star2"},
                      {"star3", "PanelRoot/Star3"},
                      {"survivorRoot", "PanelRoot/SurvivorRoot"},
                      {"supervisorRoot", "PanelRoot/SupervisorRoot"},
                      {"rankIcon", "PanelRoot/UiRoot/RankIcon"},
                      {"rankLevel", "PanelRoot/UiRoot/RankLevel"},
                      {"textCoinCount", "PanelRoot/CoinRoot/Count"},
                      {"textSurvivorDiamond", "PanelRoot/SurvivorRoot/Diamond"},
                      {"textSupervisorDiamond", "PanelRoot/SupervisorRoot/Diamond"},
                      {"survivorGetKeyText", "PanelRoot/SurvivorRoot/Line"},
                      {"supervisorKillText", "PanelRoot/SupervisorRoot/Line"},
                      {"rankBonus", "PanelRoot/UiRoot/RankBonus"},
                      {"sonGuideButton", "PanelRoot/SonGuideBtn"},
                      {"doubleRewardBtn", "PanelRoot/RewardBtn/DoubleBtn"},
                      {"singleRewardBtn", "PanelRoot/SingleBtn"},
                      {"doubleGetBtn", "PanelRoot/DoubleGetBtn"}}},
                    {Card("PanelRoot", {660, 960}, {0, 0}, kCard,
                          Concat(Concat(Head("胜 利", kGold), stars), body))});
    Save(ui, "InnerView/WinPanel.json", win);
}

void WriteLose(const std::filesystem::path& ui) {
    Json lose = Node(
        "LosePanel",
        {Stretch(),
         Img(kDim, {.ray = true}),
         {{"type", "LosePanel"},
          {"panelRoot", "PanelRoot"},
          {"uiRoot", "PanelRoot/UiRoot"},
          {"title", "PanelRoot/Title"},
          {"titleText", "PanelRoot/TitleText"},
          {"animRoot", "PanelRoot/AnimRoot"},
          {"modPos", "PanelRoot/AnimRoot/ModPos"},
          {"rightEdge", "PanelRoot/RightEdge"},
          {"leftEdge", "PanelRoot/LeftEdge"},
          {"sweat", "PanelRoot/AnimRoot/Sweat"},
          {"restartBtn", "PanelRoot/UiRoot/RestartBtn"},
          {"endButton", "PanelRoot/UiRoot/EndButton"},
          {"platform", "PanelRoot/AnimRoot/Platform"},
          {"survivorPlatform", kCircle},
          {"HitmanPlatform", kCircle}}},
        {Card(
            "PanelRoot", {660, 960}, {0, 0}, kCard,
            Concat(Head("失 败", "#7A7F99"),
                   {Node("AnimRoot", {Rt({560, 460}, {0, 70})},
                         {Node("Platform",
                               {Rt({300, 90}, {0, -150}), Img(kCardLight, {.sprite = kCircle})}),
                          Node("ModPos", {Rt({10, 10}, {0, -120})}),
                          Node("Sweat", {Rt({70, 90}, {150, 120}), Img(kGem, {.sprite = kCircle})}),
                          Node("Hint",
                               {Rt({560, 80}, {0, -230}), Txt("别灰心，再试一次！", 38, kSoft)})}),
                    Node("UiRoot", {Rt({600, 260}, {0, -300})},
                         {Button("RestartBtn", "再来一局", kGreen, {420, 110}, {0, 50},
                                 {.textSize = 42}),
                          Button("EndButton", "返回主页", kBlue, {420, 100}, {0, -75})})}))});
    Save(ui, "InnerView/LosePanel.json", lose);
}

void WriteRevive(const std::filesystem::path& ui) {
    Json revive = Node(
        "RevivePanel",
        {Stretch(),
         Img(kDim, {.ray = true}),
         {{"type", "RevivePanel"},
          {"title", "PanelRoot/Title"},
          {"countDownFill", "PanelRoot/AnimRoot/Fill"},
          {"textNumber", "PanelRoot/AnimRoot/Number"},
          {"animRoot", "PanelRoot/AnimRoot"},
          {"panelRoot", "PanelRoot"},
          {"rightEdge", "PanelRoot/RightEdge"},
          {"leftEdge", "PanelRoot/LeftEdge"},
          {"mark", "PanelRoot/Mark"},
          {"titleText", "PanelRoot/TitleText"},
          {"giveupBtn", "PanelRoot/GiveupBtn"},
          {"reviveBtn", "PanelRoot/ReviveBtn"}}},
        {Card(
            "PanelRoot", {640, 820}, {0, 0}, kCard,
            Concat(Head("复 活", kOrange),
                   {Node("AnimRoot", {Rt({300, 300}, {0, 110})},
                         {Node("Back", {Stretch(), Img(kNavy, {.sprite = kCircle})}),
                          Node("Fill", {Stretch(), Img(kOrange, {.sprite = kRing,
                                                                 .fill = 1,
                                                                 .fillMethod = "Radial360"})}),
                          Node("Number", {Stretch(), Txt("15", 110, kWhite, {.outline = kNavy})})}),
                    Node("Mark", {Rt({70, 70}, {170, 230}), Img(kGold, {.sprite = kCircle})}),
                    Button("ReviveBtn", "看视频复活", kOrange, {420, 110}, {0, -170},
                           {.textSize = 42}),
                    Button("GiveupBtn", "放弃", kBlue, {300, 96}, {0, -300})}))});
    Save(ui, "InnerView/RevivePanel.json", revive);
}

void Write(const std::filesystem::path& ui) {
    WriteWin(ui);
    WriteLose(ui);
    WriteRevive(ui);
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Results", &Write);

}  // namespace
}  // namespace Ui
