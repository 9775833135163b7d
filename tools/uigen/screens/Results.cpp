// The result views (InnerView/WinPanel, LosePanel, RevivePanel): one card each under a title
// ribbon in the view's colour, the player's character on its platform, what he did as figure
// rows, what he earns as reward rows with their coin and diamond icons, and the buttons.
#include "tools/uigen/UiKit.h"

#include <string>

namespace Ui {
namespace {

// Builds the three result layouts from shared pieces and saves each as its own JSON file. The
// helpers return either a single node or a List of siblings, and Concat joins such lists into the
// children of one PanelRoot card; their order matters, since later siblings are drawn over earlier
// ones. Every view then lists its nodes by path for its component, so the names given in the
// helpers (Title, LeftEdge, Hero, DiamondRow, Text) are part of those paths. Texts and figures set
// here are starting values, such as 0 or 15.
const std::string kGem = "#6FE3FF";
const std::string kSprites = "UI/BaseView/Sprites/";
const std::string kWell = "#1B2140B3";

// The rank badges show at their sprites' own size; the win view wears them smaller.
Json Shrunk(Json node, double scale) {
    // Scales width and height and leaves depth at 1. The rectangle and position stay as given, so
    // a 100 wide icon at 0.55 shows 55 wide around the same point.
    node["scale"] = {scale, scale, 1};
    return node;
}

// Takes the first list by value and appends to that copy, so neither argument is changed. Items of
// a stay ahead of those of b, which puts b on top when drawn.
List Concat(List a, const List& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The title ribbon with its two edge pieces.
List Head(const std::string& title, const std::string& color) {
    // One set of options serves all three ribbon pieces, so the edges and the middle keep the same
    // sprite and slicing.
    const ImgOpts ribbon{.sprite = kButton, .border = {20, 20, 20, 20}};
    // The edges reach in to x 190 on either side, while the title reaches out to 210; listed
    // first, they tuck 20 under it. TitleText is a sibling of Title, not its child, and the views
    // reference the two separately. The ribbon's top is at 460, inside the 960 tall cards but 30
    // above the edge of the 860 tall revive card.
    return {
        Node("LeftEdge", {Rt({120, 40}, {-250, 400}), Img(color, ribbon)}),
        Node("RightEdge", {Rt({120, 40}, {250, 400}), Img(color, ribbon)}),
        Node("Title", {Rt({420, 120}, {0, 400}), Img(color, ribbon)}),
        Node("TitleText", {Rt({420, 120}, {0, 404}), Txt(title, 72, kWhite, {.outline = kNavy})})};
}

// The player's character filmed on a stage of its own, standing on its platform.
List Hero(const Json& at, const Json& size) {
    // Both at and size must be arrays holding two numbers, since they are read by index and
    // converted to double.
    const double x = at[0].get<double>(), y = at[1].get<double>();
    const double h = size[1].get<double>();
    // The platform is centred 30 above the bottom edge of the model's rectangle, so the feet stand
    // on it and not at its rim. For the win view, at y 110 and height 320, that gives 110 - 160 +
    // 30 = -20. Platform comes first so that the character is drawn in front of it.
    return {Node("Platform", {Rt({260, 84}, {x, y - h / 2 + 30}),
                              Img(kWhite, {.sprite = kSprites + "platform_survivor"})}),
            Node("Hero", {Rt(size, at),
                          {{"type", "ModelView"},
                           {"cameraOffset", {0, 1.3, -4.2}},
                           {"lookAtHeight", 0.75},
                           {"fieldOfView", 30}}})};
}

// An icon and a line of text beside it: a figure (what was done) or a reward (what it pays).
Json Row(const std::string& name, const std::string& icon, const std::string& text, const Json& at,
         int size = 36, const std::string& color = kWhite) {
    // icon is a bare file name under kSprites, unlike a button's icon option, which takes the
    // whole path. The icon fills x -150 to -94 and the text starts at -84, a gap of 10. Views
    // reach the parts as <name>/Icon and <name>/Text.
    return Node(
        name, {Rt({300, 64}, at)},
        {Node("Icon", {Rt({56, 56}, {-122, 0}), Img(kWhite, {.sprite = kSprites + icon})}),
         Node("Text", {Rt({236, 64}, {34, 0}),
                       Txt(text, size, color, {.align = "MiddleLeft", .outline = kNavy})})});
}

// The reward well: a darker band titled "奖励".
Json RewardWell(double y) {
    // In the win view it is centred at y -160 and so spans -265 to -55, which holds both the coin
    // row at -120 and the diamond row at -200. Those rows are not its children, so moving the well
    // means moving them too.
    return Node(
        "RewardWell",
        {Rt({580, 210}, {0, y}), Img(kWell, {.sprite = kPanel, .border = {24, 24, 24, 24}})},
        {Node("Caption", {Rt({200, 40}, {0, 82}), Txt("奖励", 30, kSoft)})});
}

// One side's block of the win view: its figure rows beside the hero, its diamond row in the
// reward well. The block covers the card, so its rows sit in card coordinates.
Json SideBlock(const std::string& name, const List& figures) {
    // Both sides get their DiamondRow at the same place, so only one block can be shown at a time
    // without overlap. The block's size must stay that of the card, with the same centre, or the
    // row coordinates would no longer be card coordinates.
    return Node(name, {Rt({660, 960})},
                Concat(figures, {Row("DiamondRow", "diamond", "0", {0, -200}, 48, kGem)}));
}

// Assembles the card from the ribbon, the stars and the body, in that drawing order, and gives the
// component both sides' blocks and both platform sprites, so one layout serves either side.
void WriteWin(const std::filesystem::path& ui) {
    List stars;
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        // i runs from 0 to 2 but the names from Star1 to Star3, matching the star1 to star3
        // fields. The stars stand at x -110, 0 and 110, the middle one larger and 15 higher. Json
        // is spelled out in the size because a bare braced list cannot be an operand of the
        // conditional operator.
        stars.push_back(
            Node("Star" + std::to_string(i + 1),
                 {Rt(middle ? Json{96, 96} : Json{72, 72}, {(i - 1) * 110, middle ? 300 : 285}),
                  Img(kWhite, {.sprite = kSprites + "star"})}));
    }
    // The buttons share the strip at y -370 in three overlapping sets: SonGuideBtn alone,
    // SingleBtn beside RewardBtn, and DoubleGetBtn alone, which starts inactive. SingleBtn ends at
    // x -25 and RewardBtn starts at -5, so that pair fits side by side, but either wide button
    // would cover part of both. CoinRoot has the measurements of a Row, but is written out because
    // its text node is called Count, the name textCoinCount points to. RankIcon and RankLevel
    // carry no sprite here.
    const List body = Concat(
        Hero({-160, 110}, {260, 320}),
        {Node("UiRoot", {Rt({300, 110}, {150, 200})},
              {Shrunk(Node("RankIcon", {Rt({100, 100}, {-100, 8}), Img(kWhite)}), 0.55),
               Shrunk(Node("RankLevel", {Rt({80, 30}, {-100, -50}), Img(kWhite)}), 0.8),
               Node("RankBonus", {Rt({200, 60}, {50, 0}),
                                  Txt("段位加成:0%", 30, kSoft, {.align = "MiddleLeft"})})}),
         RewardWell(-160),
         Node("CoinRoot", {Rt({300, 64}, {0, -120})},
              {Node("Icon", {Rt({56, 56}, {-122, 0}), Img(kWhite, {.sprite = kSprites + "coin"})}),
               Node("Count", {Rt({236, 64}, {34, 0}),
                              Txt("0", 48, kGold, {.align = "MiddleLeft", .outline = kNavy})})}),
         SideBlock("SurvivorRoot", {Row("Keys", "figure_key", "获得钥匙数:0", {150, 100}),
                                    Row("Rescues", "figure_rescue", "救援次数:0", {150, 20})}),
         SideBlock("SupervisorRoot", {Row("Kills", "figure_kill", "击杀人数:0", {150, 60})}),
         Button("SonGuideBtn", "领取奖励", kGreen, {420, 110}, {0, -370}, {.textSize = 42}),
         Button("SingleBtn", "直接领取", kBlue, {260, 110}, {-155, -370}),
         Node("RewardBtn", {Rt({300, 110}, {145, -370})},
              {Button("DoubleBtn", "双倍奖励", kOrange, {300, 110}, {0, 0},
                      {.icon = kSprites + "video"})}),
         Button("DoubleGetBtn", "双倍领取", kOrange, {420, 110}, {0, -370},
                {.textSize = 42, .active = false})});
    // RewardBtn is a wrapper around DoubleBtn, and each has its own field, so the holder and the
    // button inside it can be handled separately. The diamond and figure paths end in /Text
    // because Row names its text node so.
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
                      {"textSurvivorDiamond", "PanelRoot/SurvivorRoot/DiamondRow/Text"},
                      {"textSupervisorDiamond", "PanelRoot/SupervisorRoot/DiamondRow/Text"},
                      {"survivorGetKeyText", "PanelRoot/SurvivorRoot/Keys/Text"},
                      {"survivorRescueText", "PanelRoot/SurvivorRoot/Rescues/Text"},
                      {"supervisorKillText", "PanelRoot/SupervisorRoot/Kills/Text"},
                      {"rankBonus", "PanelRoot/UiRoot/RankBonus"},
                      {"heroView", "PanelRoot/Hero"},
                      {"heroPlatform", "PanelRoot/Platform"},
                      {"survivorPlatform", kSprites + "platform_survivor"},
                      {"hitmanPlatform", kSprites + "platform_hitman"},
                      {"sonGuideButton", "PanelRoot/SonGuideBtn"},
                      {"doubleRewardBtn", "PanelRoot/RewardBtn/DoubleBtn"},
                      {"singleRewardBtn", "PanelRoot/SingleBtn"},
                      {"doubleGetBtn", "PanelRoot/DoubleGetBtn"}}},
                    {Card("PanelRoot", {660, 960}, {0, 0}, kCard,
                          Concat(Concat(Head("胜 利", kGold), stars), body))});
    Save(ui, "InnerView/WinPanel.json", win);
}

// Where the win view has a block for each side, this one has a single Figure row and a single
// platform. The component gets the row's icon and text along with the key and kill sprites and
// both platform sprites, so the same nodes can serve either side; what is set here is the
// survivor's version.
void WriteLose(const std::filesystem::path& ui) {
    // Model, platform, sweat drop and figure all sit under AnimRoot, and the buttons under UiRoot,
    // so either group moves as one. Their positions are relative to those parents: RestartBtn at
    // 45 inside UiRoot at -330 lands at -285 on the card. The key HitmanPlatform has a capital H
    // here and a small one in the win view, and JSON keys are case-sensitive, so the two spellings
    // are not interchangeable.
    Json lose =
        Node("LosePanel",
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
               {"figureText", "PanelRoot/AnimRoot/Figure/Text"},
               {"figureIcon", "PanelRoot/AnimRoot/Figure/Icon"},
               {"keySprite", kSprites + "figure_key"},
               {"killSprite", kSprites + "figure_kill"},
               {"survivorPlatform", kSprites + "platform_survivor"},
               {"HitmanPlatform", kSprites + "platform_hitman"}}},
             {Card("PanelRoot", {660, 960}, {0, 0}, kCard,
                   Concat(Head("失 败", "#7A7F99"),
                          {Node("AnimRoot", {Rt({660, 560}, {0, 50})},
                                {Node("Platform",
                                      {Rt({260, 84}, {0, -90}),
                                       Img(kWhite, {.sprite = kSprites + "platform_survivor"})}),
                                 Node("ModPos", {Rt({300, 340}, {0, 40}),
                                                 {{"type", "ModelView"},
                                                  {"cameraOffset", {0, 1.3, -4.2}},
                                                  {"lookAtHeight", 0.6},
                                                  {"fieldOfView", 30}}}),
                                 Node("Sweat", {Rt({48, 66}, {110, 170}),
                                                Img(kWhite, {.sprite = kSprites + "sweat"})}),
                                 Row("Figure", "figure_key", "获得钥匙数:0", {0, -170}),
                                 Node("Hint", {Rt({560, 60}, {0, -235}),
                                               Txt("别灰心，再试一次！", 36, kSoft)})}),
                           Node("UiRoot", {Rt({600, 260}, {0, -330})},
                                {Button("RestartBtn", "再来一局", kGreen, {420, 110}, {0, 45},
                                        {.textSize = 42}),
                                 Button("EndButton", "返回主页", kBlue, {420, 96}, {0, -75})})}))});
    Save(ui, "InnerView/LosePanel.json", lose);
}

// Back, Fill and Number all stretch over the same 300 by 300 AnimRoot, so the order decides what
// is seen: the dark disc, the ring over it, then the number on top. The ring starts full (fill 1)
// and radial, beside a starting text of 15; countDownFill and textNumber give the component both,
// and they have to be kept in step. The card is 100 shorter than in the other two views.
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
            "PanelRoot", {640, 860}, {0, 0}, kCard,
            Concat(
                Head("复 活", kOrange),
                {Node("AnimRoot", {Rt({300, 300}, {0, 140})},
                      {Node("Back", {Stretch(), Img(kNavy, {.sprite = kCircle})}),
                       Node("Fill", {Stretch(), Img(kOrange, {.sprite = kSprites + "countdown_ring",
                                                              .fill = 1,
                                                              .fillMethod = "Radial360"})}),
                       Node("Number", {Stretch(), Txt("15", 110, kWhite, {.outline = kNavy})})}),
                 Node("Mark",
                      {Rt({84, 84}, {150, 270}), Img(kWhite, {.sprite = kSprites + "mark"})}),
                 Node("Hint", {Rt({560, 100}, {0, -60}),
                               Txt("看一段视频，原地复活继续比赛", 34, kSoft, {.wrap = true})}),
                 Button("ReviveBtn", "看视频复活", kOrange, {420, 110}, {0, -190},
                        {.textSize = 42, .icon = kSprites + "video"}),
                 Button("GiveupBtn", "放弃", kBlue, {300, 96}, {0, -320})}))});
    Save(ui, "InnerView/RevivePanel.json", revive);
}

// The three writers share no state and each saves its own file, so their order does not affect the
// layouts.
void Write(const std::filesystem::path& ui) {
    WriteWin(ui);
    WriteLose(ui);
    WriteRevive(ui);
}

// The step is added when this constant is initialised, before any code here has built a layout;
// Write itself runs only when called through the pointer handed over.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Results", &Write);

}  // namespace
}  // namespace Ui
