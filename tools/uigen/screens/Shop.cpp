// The character shop: its page in the home screen, the character card (UIItem/CharacterShow),
// and the currency and character pop-ups (InnerView/FreeCoinPanel, NotEnoughMoneyPanel,
// RewardGetPanel, CharacterTryPanel, CharacterGetPanel).
#include "tools/uigen/screens/ShopScreen.h"

#include <string>

namespace Ui {
namespace {

// Both prefixes end in a slash because callers join them to a bare sprite name with plain
// concatenation. Dropping the slash would silently change every path built from them.
const std::string kHome = "UI/Home/";
const std::string kShop = "UI/Shop/";
// Slice margins used in this file with the kPanel sprite. Nodes drawn with kButton pass 20 on each
// side instead, so the two are not interchangeable.
const Json kBorder = {24, 24, 24, 24};

// Sprite("coin") yields "UI/Home/coin". Nothing checks that such a sprite exists, so a mistyped
// name goes straight into the output.
std::string Sprite(const std::string& name) {
    return kHome + name;
}

// A text node.
Json Text(const std::string& name, const Json& size, const Json& pos, const std::string& text,
          int fontSize, const std::string& color, const TxtOpts& o = {}) {
    return Node(name, {Rt(size, pos), Txt(text, fontSize, color, o)});
}

// Builds a button from a rectangle, an image and the shared pressed and disabled tints. The image
// is used exactly as given, so callers set .ray = true on it themselves. It has no parameter for
// Node's last argument, which is why TryButtonNode spells out its own Button component.
Json Pressable(const std::string& name, const Json& size, const Json& pos, const Json& image,
               const List& children = {}, const List& extra = {}) {
    List components = {Rt(size, pos),
                       image,
                       {{"type", "Button"},
                        {"pressed", {{"color", "#D0D0D0"}}},
                        {"disabled", {{"color", "#8088A0"}}}}};
    // Extra components go after the rectangle, image and Button, so a script such as
    // FreeDiamondButton ends up on the same node as the Button rather than on a child.
    components.insert(components.end(), extra.begin(), extra.end());
    return Node(name, components, children);
}

// The bobbing red marker that a level can be bought.
Json UpgradeMarker(const std::string& name, const Json& pos) {
    return Node(name,
                {Rt({30, 30}, pos),
                 Img(kWhite, {.sprite = Sprite("red_dot")}),
                 {{"type", "UpgradeHintAnim"}}},
                {}, false);
}

// A progress bar with its fill and its count.
Json ProgressBar(const Json& pos) {
    // The names Bar, Fill and Progress are part of the contract: AdBuy and SignUnlock bind to
    // "Bar/Fill" and "Bar/Progress". The fill starts at 0. The count is 40 high and centred at
    // -34, so its top is at -14, just under the bar's lower edge at -13.
    return Node(
        "Bar",
        {Rt({300, 26}, pos), Img(kNavy, {.sprite = "UI/Common/bar", .border = {7, 7, 7, 7}})},
        {Node("Fill", {Stretch(), Img(kGold, {.sprite = "UI/Common/bar", .fill = 0})}),
         Text("Progress", {300, 40}, {0, -34}, "0/0", 28, kSoft)});
}

// The ×50 free-diamond button of the acquisition panels.
Json FreeDiamondButtonNode(const Json& pos) {
    // The node name and its Count child are bound by path as "FreeDiamondBtn/Count" in both
    // DiamondBuy and AdBuy, so renaming either one means changing both panels.
    return Pressable(
        "FreeDiamondBtn", {170, 64}, pos,
        Img(kBlue, {.sprite = kButton, .border = {20, 20, 20, 20}, .ray = true}),
        {Node("Icon", {Rt({48, 48}, {-46, 0}), Img(kWhite, {.sprite = Sprite("diamond")})}),
         Text("Count", {90, 50}, {24, 0}, "×50", 30, kWhite, {.outline = kNavy})},
        {{{"type", "FreeDiamondButton"}}});
}

// One track row of a status panel: the figure, the five-level bar, the upgrade button with its
// price and marker, and the top-level stamp.
Json TrackRow(const std::string& name, const std::string& figure, int y) {
    // The segment nodes and the list of their names are filled in the same loop, which keeps
    // innerBars in step with the children of Bar and in left-to-right order.
    List segments;
    Json bars = Json::array();
    // Centres fall at -88, -44, 0, 44 and 88. At 40 wide, that leaves gaps of 4 and spans -108 to
    // 108, inside the 220-wide bar. Adding a segment needs a new start offset and a wider bar.
    for (int i = 0; i < 5; ++i) {
        const std::string seg = "S" + std::to_string(i);
        segments.push_back(Node(
            seg, {Rt({40, 22}, {-88 + i * 44, 0}), Img(kWhite, {.sprite = kShop + "seg_off"})}));
        bars.push_back(seg);
    }
    // UpgradeBtn and MaxLevel share the same size and position, so one is meant to stand in for
    // the other. The row's child names are fixed because StatusPanelNode addresses them as
    // "Speed/..." and "Second/...", whatever the row displays.
    return Node(
        name, {Rt({640, 100}, {0, y})},
        {Text("Value", {260, 44}, {-180, 20}, figure, 30, kWhite, {.align = "MiddleLeft"}),
         Node("Bar",
              {Rt({220, 30}, {-200, -22}),
               {{"type", "StatusBar"},
                {"innerBars", bars},
                {"upgradeSp", kShop + "seg_on"},
                {"unUpgradeSp", kShop + "seg_off"}}},
              segments),
         Pressable("UpgradeBtn", {220, 76}, {190, 0},
                   Img(kGreen, {.sprite = kButton, .border = {20, 20, 20, 20}, .ray = true}),
                   {Text("Caption", {110, 40}, {-44, 0}, "升级", 32, kWhite, {.outline = kNavy}),
                    Node("Coin", {Rt({34, 34}, {22, 0}), Img(kWhite, {.sprite = Sprite("coin")})}),
                    Text("Cost", {80, 40}, {72, 0}, "0", 28, kWhite, {.outline = kNavy}),
                    UpgradeMarker("Affordable", {104, 32})}),
         Node("MaxLevel",
              {Rt({220, 76}, {190, 0}),
               Img(kCardLight, {.sprite = kButton, .border = {20, 20, 20, 20}})},
              {Label("已满级", 32, kGold)}, false)});
}

// Both sides share one layout and differ in component type, captions and field names. The second
// track's keys are made by prefixing: "heal" gives healStatus, healLevel and healCost, while
// "scope" gives scopeStatus and so on. The node paths stay "Second/..." for both, so only the keys
// vary.
Json StatusPanelNode(bool survivor) {
    const std::string second = survivor ? "heal" : "scope";
    // The marker fields do not follow the prefix pattern of the other keys, so each side's names
    // are written out in full.
    const std::string affordSpeed = survivor ? "upgradeHintSpeed" : "availableSpeedUpgrade";
    const std::string affordSecond = survivor ? "upgradeHintHeal" : "availableScopeUpgrade";
    // Rows are 100 high at 55 and -60, covering 5 to 105 and -110 to -10, which fits the 250-high
    // card's range of -125 to 125. The card starts inactive at the same place and size as the
    // acquisition cards, so only one of them should be active at a time.
    return Card(survivor ? "SurvivorStatus" : "SupervisorStatus", {660, 250}, {0, -160}, kCard,
                {TrackRow("Speed", "移动速度：0", 55),
                 TrackRow("Second", survivor ? "治疗速度：0秒" : "侦察范围：0", -60)},
                {.extra = {{{"type", survivor ? "StatusPanelSurvivor" : "StatusPanelSupervisor"},
                            {"speedStatus", "Speed/Bar"},
                            {second + "Status", "Second/Bar"},
                            {"speedLevel", "Speed/Value"},
                            {second + "Level", "Second/Value"},
                            {"speedCost", "Speed/UpgradeBtn/Cost"},
                            {second + "Cost", "Second/UpgradeBtn/Cost"},
                            {"speedUpgradeButton", "Speed/UpgradeBtn"},
                            {second + "UpgradeButton", "Second/UpgradeBtn"},
                            {"speedMaxLevel", "Speed/MaxLevel"},
                            {second + "MaxLevel", "Second/MaxLevel"},
                            {affordSpeed, "Speed/UpgradeBtn/Affordable"},
                            {affordSecond, "Second/UpgradeBtn/Affordable"}}},
                 .active = false});
}

// Wraps one way of obtaining a character in a card that matches the status panels in size and
// position. The component sits on the card itself, so its paths are relative to the card. The
// heading covers 55 to 105 in height, and children have to stay below that.
Json AcquisitionCard(const std::string& name, const std::string& heading, const List& children,
                     const Json& component) {
    List all = {Text("Heading", {600, 50}, {0, 80}, heading, 34, kGold, {.outline = kNavy})};
    all.insert(all.end(), children.begin(), children.end());
    return Card(name, {660, 250}, {0, -160}, kCard, all, {.extra = {component}, .active = false});
}

// The card names DiamondBuy, AdBuy, RankUnlock and SignUnlock are the paths ShopPageNode binds to.
// Renaming a card here breaks that link unless the page's component is changed too.
List AcquisitionPanels() {
    return {
        AcquisitionCard(
            "DiamondBuy", "钻石购买",
            {Node("Diamond", {Rt({56, 56}, {-60, 10}), Img(kWhite, {.sprite = Sprite("diamond")})}),
             Text("Cost", {140, 56}, {30, 10}, "0", 44, kWhite, {.outline = kNavy}),
             Button("BuyBtn", "购买", kOrange, {220, 76}, {-130, -74}),
             FreeDiamondButtonNode({160, -74})},
            {{"type", "DiamondBuyPanel"},
             {"textDiamondCost", "Cost"},
             {"freeDianmonCount", "FreeDiamondBtn/Count"},
             {"buyButton", "BuyBtn"}}),
        AcquisitionCard("AdBuy", "观看视频解锁",
                        {ProgressBar({-120, 10}), FreeDiamondButtonNode({200, 10})},
                        {{"type", "ADBuyPanel"},
                         {"fill", "Bar/Fill"},
                         {"progress", "Bar/Progress"},
                         {"diamondReward", "FreeDiamondBtn/Count"}}),
        AcquisitionCard(
            "RankUnlock", "达到段位解锁",
            {Node("RankIcon",
                  {Rt({110, 110}, {-120, -20}), Img(kWhite, {.sprite = "UI/RankSprite/rank_1"})}),
             Node("RankLevel", {Rt({90, 30}, {-120, -84}),
                                Img(kWhite, {.sprite = "UI/RankSprite/rank_level_3"})}),
             Text("RankName", {260, 56}, {100, -20}, "", 40, kWhite, {.outline = kNavy})},
            {{"type", "RankUnlockPanel"},
             {"rankIcon", "RankIcon"},
             {"rankLevel", "RankLevel"},
             {"rankName", "RankName"}}),
        AcquisitionCard(
            "SignUnlock", "累计签到解锁",
            {Text("Days", {200, 60}, {-200, 0}, "0", 48, kGold, {.outline = kNavy}),
             Text("DaysLabel", {120, 40}, {-200, -50}, "天", 28, kSoft), ProgressBar({110, 10})},
            {{"type", "SignUnlockPanel"},
             {"signDay", "Days"},
             {"progressFill", "Bar/Fill"},
             {"progressText", "Bar/Progress"}})};
}

Json TopToggleNode() {
    // The tint's alpha is 01 out of FF, so a side looks empty and the gold mask shows behind its
    // caption, while the image still gives the button its 300 by 80 area.
    auto side = [](const std::string& name, const std::string& text, int x) {
        return Pressable(name, {300, 80}, {x, 0}, Img("#00000001", {.ray = true}),
                         {Label(text, 38, kWhite)});
    };
    // Two 300-wide sides at -150 and 150 span -300 to 300, leaving 10 at each end of the 620-wide
    // strip. SelectMask starts at x 150, over SupervisorBtn. It is listed before the sides so that
    // it lies behind their captions.
    return Node("TopToggle",
                {Rt({620, 92}, {0, 470}),
                 Img(kNavy, {.sprite = kPanel, .border = kBorder}),
                 {{"type", "TopToggle"},
                  {"selectMask", "SelectMask"},
                  {"survivorButton", "SurvivorBtn"},
                  {"supervisorButton", "SupervisorBtn"}}},
                {Node("SelectMask", {Rt({300, 80}, {150, 0}),
                                     Img(kGold, {.sprite = kButton, .border = {20, 20, 20, 20}})}),
                 side("SurvivorBtn", "求生者", -150), side("SupervisorBtn", "监管者", 150)});
}

}  // namespace

Json ShopPageNode() {
    // Child order matters where nodes overlap: the pedestal precedes the model view, whose lower
    // part covers it. The two status panels and the four acquisition cards all occupy the same
    // spot, from -285 to -35 in height, ending 20 above the character list.
    List children = {
        TopToggleNode(),
        Text("Name", {300, 60}, {-170, 380}, "", 44, kGold, {.outline = kNavy}),
        Node("Pedestal", {Rt({300, 96}, {-170, -14}), Img(kWhite, {.sprite = Sprite("pedestal")})}),
        Node("ModelView", {Rt({320, 420}, {-170, 150}),
                           {{"type", "ModelView"},
                            {"rotateSpeed", 0.6},
                            {"modelRotation", {0, 180, 0}},
                            {"cameraOffset", {0, 1.6, -5.0}},
                            {"lookAtHeight", 1.15},
                            {"fieldOfView", 30}}}),
        Card("Info", {330, 420}, {170, 170}, kCard,
             {Text("Common", {290, 44}, {0, 170}, "", 32, kGold, {.align = "MiddleLeft"}),
              Text("SkillTitle", {290, 36}, {0, 120}, "技能", 28, kSoft, {.align = "MiddleLeft"}),
              Text("Skill", {290, 120}, {0, 46}, "", 26, kWhite,
                   {.align = "UpperLeft", .wrap = true}),
              Text("InfoTitle", {290, 36}, {0, -34}, "简介", 28, kSoft, {.align = "MiddleLeft"}),
              Text("Des", {290, 140}, {0, -116}, "", 26, kWhite,
                   {.align = "UpperLeft", .wrap = true})}),
        StatusPanelNode(true),
        StatusPanelNode(false)};
    // The page's component finds these cards by name, so their order in the list does not affect
    // the bindings.
    for (const Json& panel : AcquisitionPanels())
        children.push_back(panel);
    // Content is left empty here; the page's component receives it together with the card template
    // to put in it. The cell size equals the root size of CharacterCard, so change both together.
    // Six cards need 6 * 104 + 5 * 8 = 664, which fits the 672 width; a seventh would not.
    children.push_back(
        Node("List",
             {Rt({700, 150}, {0, -380}), Img("#141A36E6", {.sprite = kPanel, .border = kBorder})},
             {Node("Content", {Rt({672, 132}),
                               {{"type", "GridLayoutGroup"},
                                {"cellSize", {104, 128}},
                                {"spacing", {8, 0}},
                                {"constraint", "FixedRowCount"},
                                {"constraintCount", 1},
                                {"childAlignment", "MiddleCenter"}}})}));
    // Values here are of two kinds. Most are node paths relative to the page, while those
    // beginning with "UI/" are resource paths. "UI/UIItem/CharacterShow" refers to the template
    // that Write saves as UIItem/CharacterShow.json, so the two names must change together.
    return Node("ShopPage",
                {Rt({720, 1280}),
                 {{"type", "ShopPage"},
                  {"modPos", "ModelView"},
                  {"topToggle", "TopToggle"},
                  {"survivorStatus", "SurvivorStatus"},
                  {"supervisorStatus", "SupervisorStatus"},
                  {"ADBuyPanel", "AdBuy"},
                  {"diamondBuyPanel", "DiamondBuy"},
                  {"rankUnlockPanel", "RankUnlock"},
                  {"signUnlockPanel", "SignUnlock"},
                  {"skillInfo", "Info/Skill"},
                  {"characterInfo", "Info/Des"},
                  {"commonStatusText", "Info/Common"},
                  {"characterName", "Name"},
                  {"characterSelectContent", "List/Content"},
                  {"characterSelectItem", "UI/UIItem/CharacterShow"},
                  {"platfrom", "Pedestal"},
                  {"survivorPlatfrom", Sprite("pedestal")},
                  {"HitmanPlatfrom", Sprite("pedestal")}}},
                children);
}

// The position is relative to whatever parent the caller attaches the node to. The component reads
// its number field from the Count child, so that name has to stay.
Json UpgradeBadgeNode() {
    return Node("NumberHint",
                {Rt({40, 40}, {250, 28}),
                 Img(kRed, {.sprite = kCircle}),
                 {{"type", "AvailableUpgradeHint"}, {"hintNumber", "Count"}}},
                {Text("Count", {40, 40}, {0, 0}, "0", 26, kWhite)}, false);
}

// The ring image is 120 across and the portrait 96, which leaves a 12-wide band where the radial
// fill shows. The fill starts full at 1, and the component holds both Fill and Icon so that it can
// change them.
Json TryButtonNode() {
    return Node(
        "CharacterTryButton",
        {Rt({120, 120}, {-290, 180}),
         Img(kNavy, {.sprite = kCircle, .ray = true}),
         {{"type", "Button"},
          {"pressed", {{"color", "#D0D0D0"}}},
          {"disabled", {{"color", "#8088A0"}}}},
         {{"type", "CharacterTryButton"}, {"bgFill", "Fill"}, {"characterIcon", "Icon"}}},
        {Node("Fill", {Rt({120, 120}),
                       Img(kGold, {.sprite = kRing, .fill = 1, .fillMethod = "Radial360"})}),
         Node("Icon", {Rt({96, 96}), Img(kWhite, {.sprite = "UI/CharacterIcon/Survivor_2"})}),
         Node("Caption",
              {Rt({120, 40}, {0, -70}),
               Img(kOrange, {.sprite = kButton, .border = {20, 20, 20, 20}})},
              {Label("免费试用", 26)})},
        false);
}

namespace {

// Later children lie over earlier ones: the edge is behind the background, and the lock covers the
// portrait. SelectEdge is 6 larger than Bg on each side, which makes it a visible frame. It also
// reaches 4 past the 104 by 128 cell, half of the list's 8 spacing, so it does not run into a
// neighbouring cell.
Json CharacterCard() {
    return Node(
        "CharacterShow",
        {Rt({104, 128}),
         Img("#00000001", {.ray = true}),
         {{"type", "Button"}, {"pressed", {{"color", "#D0D0D0"}}}},
         {{"type", "CharacterShow"},
          {"characterImage", "Portrait"},
          {"selectEdge", "SelectEdge"},
          {"unlockMask", "Lock"},
          {"levelupHint", "LevelUp"}}},
        {Node("SelectEdge", {Rt({112, 136}), Img(kGold, {.sprite = kPanel, .border = kBorder})}, {},
              false),
         Node("Bg", {Rt({100, 124}), Img(kCardLight, {.sprite = kPanel, .border = kBorder})}),
         [] {
             // The portrait keeps the 180 by 220 rectangle that CharacterPopup also uses and is
             // sized by scale alone. At 0.52 it shows as about 94 by 114, inside the 100 by 124
             // background.
             Json n = Node("Portrait", {Rt({180, 220}), Img(kWhite)});
             n["scale"] = {0.52, 0.52, 0.52};
             return n;
         }(),
         Node("Lock", {Rt({100, 124}), Img("#0E1226B0", {.sprite = kPanel, .border = kBorder})},
              {Node("Icon", {Rt({48, 48}, {0, -30}), Img(kWhite, {.sprite = Sprite("lock")})})},
              false),
         UpgradeMarker("LevelUp", {40, 52})});
}

// The frame every pop-up shares: a dimmed screen, the panel, its title ribbon and edges.
Json Popup(const std::string& type, const std::string& title, const Json& size, List content,
           const Json& fields) {
    // Works on a copy of the caller's fields, then adds the shared ones. A caller's key with one
    // of these names would be overwritten. The type serves as both the component type and the root
    // node's name.
    Json component = fields;
    component["type"] = type;
    component["panelRoot"] = "Panel";
    component["uiRoot"] = "Panel/UIRoot";
    component["titleText"] = "Panel/Title";
    component["rightEdge"] = "Panel/RightEdge";
    component["leftEdge"] = "Panel/LeftEdge";
    // Title and edges are placed from the panel's height: 620 puts the title at 310, on the top
    // border, and the edges at 220. The size must therefore be an array of two numbers, or the
    // conversion throws.
    const double h = size[1].get<double>();
    // UIRoot has the same size as the panel, so callers place their content in panel coordinates.
    // Because the content hangs there, the paths in their fields must begin with "Panel/UIRoot/".
    return Node(
        type, {Stretch(), Img(kDim, {.ray = true}), component},
        {Card(
            "Panel", size, {0, 0}, kCard,
            {Node("LeftEdge", {Rt({40, 160}, {-size[0].get<double>() / 2, h / 2 - 90}),
                               Img(kGold, {.sprite = kButton, .border = {20, 20, 20, 20}})}),
             Node("RightEdge", {Rt({40, 160}, {size[0].get<double>() / 2, h / 2 - 90}),
                                Img(kGold, {.sprite = kButton, .border = {20, 20, 20, 20}})}),
             Node("Title", {Rt({420, 96}, {0, h / 2}), Img(kWhite, {.sprite = Sprite("title_on")})},
                  {Label(title, 44)}),
             Node("UIRoot", {Rt(size)}, std::move(content))})},
        false);
}

// Shared by the free-coin and the not-enough-money pop-ups, which differ only in type, title and
// hint. VideoBtn and GetBtn occupy the same rectangle, and GetBtn starts inactive so the two do
// not overlap on screen. Coin and diamond sprites are both supplied, so one template can present
// either currency.
Json MoneyOffer(const std::string& type, const std::string& title, const std::string& hint) {
    return Popup(
        type, title, {560, 620},
        {Text("Hint", {480, 50}, {0, 190}, hint, 30, kSoft),
         Node("TitleIcon", {Rt({96, 96}, {0, 100}), Img(kWhite, {.sprite = Sprite("coin")})}),
         Node("RewardIcon", {Rt({64, 64}, {-70, 0}), Img(kWhite, {.sprite = Sprite("coin")})}),
         Text("Count", {200, 70}, {40, 0}, "500", 56, kGold, {.outline = kNavy}),
         Button("VideoBtn", "看视频领取", kGreen, {320, 96}, {0, -130}),
         Button("GetBtn", "领取", kOrange, {320, 96}, {0, -130}, {.active = false}),
         Button("GiveupBtn", "放弃", kCardLight, {200, 70}, {0, -236}, {.textSize = 30})},
        {{"title", "Panel/UIRoot/TitleIcon"},
         {"rewardIcon", "Panel/UIRoot/RewardIcon"},
         {"textRewardCount", "Panel/UIRoot/Count"},
         {"videoRewardBtn", "Panel/UIRoot/VideoBtn"},
         {"rewardGetBtn", "Panel/UIRoot/GetBtn"},
         {"giveupBtn", "Panel/UIRoot/GiveupBtn"},
         {"coinTitle", Sprite("coin")},
         {"diamondTitle", Sprite("diamond")},
         {"coinIcon", Sprite("coin")},
         {"diamondIcon", Sprite("diamond")}});
}

// Built without Popup because its component uses other field names, such as UIRoot for the panel
// itself, and it has no side edges. One reward uses Single and two use Double, each with its own
// icon and count bindings.
Json RewardPopup() {
    // Each slot is 200 wide, so the pair at -120 and 120 covers -220 to -20 and 20 to 220, inside
    // the 520-wide panel with a gap of 40 between them. The child names Icon and Count are what
    // the component's paths end in.
    auto slot = [](const std::string& name, int x) {
        return Node(name, {Rt({200, 200}, {x, 20})},
                    {Node("Icon", {Rt({96, 96}, {0, 30}), Img(kWhite, {.sprite = Sprite("coin")})}),
                     Text("Count", {200, 56}, {0, -54}, "", 40, kGold, {.outline = kNavy})});
    };
    return Node(
        "RewardGetPanel",
        {Stretch(),
         Img(kDim, {.ray = true}),
         {{"type", "RewardGetPanel"},
          {"UIRoot", "Panel"},
          {"singleRoot", "Panel/Single"},
          {"doubleRoot", "Panel/Double"},
          {"rewardIcon", "Panel/Single/Slot/Icon"},
          {"rewardCount", "Panel/Single/Slot/Count"},
          {"rewardIcon1", "Panel/Double/Slot1/Icon"},
          {"rewardCount1", "Panel/Double/Slot1/Count"},
          {"rewardIcon2", "Panel/Double/Slot2/Icon"},
          {"rewardCount2", "Panel/Double/Slot2/Count"},
          {"closeBtn", "Panel/CloseBtn"},
          {"coinIcon", Sprite("coin")},
          {"diamondIcon", Sprite("diamond")}}},
        {Card("Panel", {520, 460}, {0, 0}, kCard,
              {Node("Title", {Rt({420, 96}, {0, 230}), Img(kWhite, {.sprite = Sprite("title_on")})},
                    {Label("恭喜获得", 44)}),
               Node("Single", {Stretch()}, {slot("Slot", 0)}),
               Node("Double", {Stretch()}, {slot("Slot1", -120), slot("Slot2", 120)}, false),
               Button("CloseBtn", "确定", kOrange, {260, 90}, {0, -160})})},
        false);
}

// The trial flag changes the buttons and where the close button lives. A trial has a video button
// inside the panel and its CloseBtn directly under the root; the other form has only a CloseBtn
// inside the panel.
Json CharacterPopup(const std::string& type, const std::string& title, bool trial) {
    List content = {[] {
                        // Uses the same rectangle as the card's portrait, enlarged by scale: 1.2
                        // gives 216 by 264.
                        Json n = Node("CharacterImg", {Rt({180, 220}, {0, 60}), Img(kWhite)});
                        n["scale"] = {1.2, 1.2, 1.2};
                        return n;
                    }(),
                    Text("Name", {480, 60}, {0, -110}, "", 40, kGold, {.outline = kNavy})};
    // The closeBtn path has to match where the button is added further down: at the root for a
    // trial, under Panel/UIRoot otherwise. Moving the button without changing this path leaves the
    // field pointing at nothing.
    Json fields = {{"characterImg", "Panel/UIRoot/CharacterImg"},
                   {"characterName", "Panel/UIRoot/Name"},
                   {"closeBtn", trial ? "CloseBtn" : "Panel/UIRoot/CloseBtn"}};
    if (trial) {
        content.push_back(Button("VideoBtn", "看视频试用", kGreen, {320, 96}, {0, -210}));
        // This field is set only for a trial, since the other form has no VideoBtn to point to.
        fields["videoRewardBtn"] = "Panel/UIRoot/VideoBtn";
    } else {
        content.push_back(Button("CloseBtn", "确定", kOrange, {260, 90}, {0, -230}));
    }
    // Popup puts the content inside the panel, so a button that belongs beside the panel can only
    // be added to the finished node. The panel ends at -380, and the trial's close button, 84 high
    // at -470, begins at -428, which leaves 48 between them.
    Json popup = Popup(type, title, {560, 760}, content, fields);
    // The offer stands between the player and the match: its way out works from the first
    // frame, outside the panel that grows in.
    if (trial)
        popup["children"].push_back(
            Button("CloseBtn", "直接开始", kCardLight, {260, 84}, {0, -470}, {.textSize = 34}));
    return popup;
}

// Saves the card template and the pop-ups as separate files under the given folder. Each file name
// matches its root node's name. The shop page, the badge and the trial button are not saved here;
// they are returned to the code that assembles the home screen.
void Write(const std::filesystem::path& ui) {
    Save(ui, "UIItem/CharacterShow.json", CharacterCard());
    Save(ui, "InnerView/FreeCoinPanel.json",
         MoneyOffer("FreeCoinPanel", "免费领取", "观看视频即可领取"));
    Save(ui, "InnerView/NotEnoughMoneyPanel.json",
         MoneyOffer("NotEnoughMoneyPanel", "余额不足", "看视频领取，继续升级"));
    Save(ui, "InnerView/RewardGetPanel.json", RewardPopup());
    Save(ui, "InnerView/CharacterTryPanel.json",
         CharacterPopup("CharacterTryPanel", "限时试用", true));
    Save(ui, "InnerView/CharacterGetPanel.json",
         CharacterPopup("CharacterGetPanel", "获得新角色", false));
}

// The constant exists only so that its initialiser runs at program start and registers Write under
// the name "Shop". Nothing reads the value, hence the attribute against an unused warning.
// Removing the line would drop the step without a compile error.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Shop", &Write);

}  // namespace
}  // namespace Ui
