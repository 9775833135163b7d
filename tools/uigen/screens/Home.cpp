// The home screen (BaseView/MainPanel): the home page and the shop page side by side in a
// horizontal scroll, the coin and diamond bar with the settings on top, the two tabs below,
// the tutorial masks and the templates of the flying reward icons.
#include "tools/uigen/UiKit.h"
#include "tools/uigen/screens/ShopScreen.h"

#include <string>

namespace Ui {
namespace {

const std::string kHome = "UI/Home/";
const std::string kBackdrop = "#243072";
const std::string kBar = "#141A36E6";
const std::string kGem = "#6FE3FF";

// Takes the bare name, so "coin" gives "UI/Home/coin". Sprites from other folders, such as
// "UI/RankSprite/rank_1", are passed to Img as full paths instead.
std::string Sprite(const std::string& name) {
    return kHome + name;
}

// A pill with a currency icon, its count and the button that offers more.
Json CurrencyBar(const std::string& name, const std::string& icon, const std::string& button,
                 int x) {
    // Anchored to the top centre of TopBar: `x` counts from the middle and -58 puts the pill's
    // centre 58 below the edge. The icon spans -132 to -68 while the pill ends at -115, so it
    // hangs over the left end by 17. The node names matter, because MainPanel reaches them as
    // "TopBar/Coin/Count" or "TopBar/Coin/FreeCoinBtn".
    return Node(name,
                {Rt({230, 64}, {x, -58}, {0.5, 1}),
                 Img(kBar, {.sprite = kPanel, .border = {24, 24, 24, 24}})},
                {Node("Icon", {Rt({64, 64}, {-100, 2}), Img(kWhite, {.sprite = Sprite(icon)})}),
                 Node("Count", {Rt({120, 56}, {-6, 0}),
                                Txt("0", 36, kWhite, {.align = "MiddleCenter", .outline = kNavy})}),
                 Node(button, {Rt({52, 52}, {92, 0}),
                               Img(kWhite, {.sprite = Sprite("plus"), .ray = true}),
                               {{"type", "Button"},
                                {"pressed", {{"color", "#D0D0D0"}}},
                                {"disabled", {{"color", "#8088A0"}}}}})});
}

// The drop-down starts hidden by position, not by being inactive. List has its pivot at its bottom
// edge and is anchored to the top edge of ListMask, so it rests entirely above the mask and is
// clipped. Both are 240 high, so moving List down by 240 brings it exactly into view; change the
// two heights together.
Json Settings() {
    const List list = {
        Node("MusicBtn", {Rt({80, 80}, {0, 50}),
                          Img(kWhite, {.sprite = Sprite("music_on"), .ray = true}),
                          {{"type", "Button"}, {"pressed", {{"color", "#D0D0D0"}}}}}),
        Node("VoiceBtn", {Rt({80, 80}, {0, -50}),
                          Img(kWhite, {.sprite = Sprite("sound_on"), .ray = true}),
                          {{"type", "Button"}, {"pressed", {{"color", "#D0D0D0"}}}}})};
    // The object fields are paths from Setting, while the four on and off sprites begin with "UI/"
    // and so stay asset paths when Save resolves the strings. The mask's top edge is at -50 and
    // the gear ends at -38, which leaves 12 between the gear and the opened list.
    return Node(
        "Setting",
        {Rt({96, 96}, {300, -58}, {0.5, 1}),
         {{"type", "SettingPanel"},
          {"list", "ListMask/List"},
          {"button", "Gear/Arrow"},
          {"settingButton", "Gear"},
          {"musicButton", "ListMask/List/MusicBtn"},
          {"voiceButton", "ListMask/List/VoiceBtn"},
          {"musicOn", Sprite("music_on")},
          {"musicOff", Sprite("music_off")},
          {"voiceOn", Sprite("sound_on")},
          {"voiceOff", Sprite("sound_off")}}},
        {Node("ListMask",
              {Rt({110, 240}, {0, -50}, {0.5, 0.5}, {.pivot = {0.5, 1}}), {{"type", "RectMask"}}},
              {Node("List",
                    {Rt({110, 240}, {0, 0}, {0.5, 1}, {.pivot = {0.5, 0}}),
                     Img(kBar, {.sprite = kPanel, .border = {24, 24, 24, 24}, .ray = true})},
                    list)}),
         Node("Gear",
              {Rt({76, 76}, {0, 0}),
               Img(kBar, {.sprite = kCircle, .ray = true}),
               {{"type", "Button"}, {"pressed", {{"color", "#D0D0D0"}}}}},
              {Node("Icon", {Rt({52, 52}, {0, 4}), Img(kSoft, {.sprite = Sprite("gear")})}),
               Node("Arrow",
                    {Rt({26, 26}, {0, -26}), Img(kGold, {.sprite = Sprite("chevron")})})})});
}

// One tab of the bottom bar.
Json Tab(const std::string& name, const std::string& label, int index, int x) {
    // The nearly transparent image is there to catch presses over the whole 300 by 96 area, not to
    // be seen. `index` follows the order of bottomToggleGroup in MainPanel and of the pages in
    // Content: 0 is the home page, 1 the shop. Tab 0 starts with its gold plate shown, matching
    // the page that is in view first.
    return Node(
        name,
        {Rt({300, 96}, {x, 64}, {0.5, 0}),
         Img("#00000001", {.ray = true}),
         {{"type", "Button"}},
         {{"type", "BottomToggle"},
          {"selectColor", {0.11, 0.13, 0.25, 1}},
          {"unSelectColor", {0.11, 0.13, 0.25, 0}},
          {"selectBg", "SelectBg"},
          {"outLine", "Label"},
          {"index", index}}},
        {Node("SelectBg", {Stretch(), Img(kGold, {.sprite = kButton, .border = {20, 20, 20, 20}})},
              {}, index == 0),
         Node("Label", {Stretch(), Txt(label, 40, kWhite, {.outline = kNavy})})});
}

// A dimmed screen with a round hole around the button the tutorial asks for. The hole's
// sprite and four wide bands around it cover everything else and take every press.
Json GuideMask(const std::string& name, int hole, const std::string& tip, int tipY,
               const Json& gesture) {
    const ImgOpts dark{.ray = true};
    // The bands begin exactly where the hole sprite ends. For a hole of 560, half is 280: Top is
    // centred at 1780 and covers 280 to 3280, and the side bands are 560 high, so they meet Top
    // and Bottom at 280 and -280. The colour is translucent, so overlapping bands would show as
    // darker strips and gaps as bright lines. An even `hole` keeps the halves exact.
    const int half = hole / 2;
    // GesturePoint has a rect transform and no image, so it only marks a position, given by
    // `gesture` relative to the centre of the hole.
    List children = {
        Node("Hole", {Rt({hole, hole}), Img(kDim, {.sprite = Sprite("guide_hole"), .ray = true})}),
        Node("Top", {Rt({6000, 3000}, {0, half + 1500}), Img(kDim, dark)}),
        Node("Bottom", {Rt({6000, 3000}, {0, -half - 1500}), Img(kDim, dark)}),
        Node("Left", {Rt({3000, hole}, {-half - 1500, 0}), Img(kDim, dark)}),
        Node("Right", {Rt({3000, hole}, {half + 1500, 0}), Img(kDim, dark)}),
        Node("GesturePoint", {Rt({10, 10}, gesture)})};
    // An empty tip adds no Tip node at all. HomePage names "/GuideMask1/Tip" as its guideText, so
    // the first mask has to be built with a text.
    if (!tip.empty())
        children.push_back(Node(
            "Tip", {Rt({620, 80}, {0, tipY}), Txt(tip, 44, kGold, {.outline = kNavy})}, {}, false));
    return Node(name, {Rt({hole, hole})}, children, false);
}

// A node drawn at `scale` (native-size sprites that should show smaller).
Json ScaledNode(Json node, double scale) {
    // `node` is taken by value, so the caller's copy keeps its scale. All three axes get the same
    // factor: the 96 wide reward icon at 0.55 shows about 53 wide.
    node["scale"] = {scale, scale, scale};
    return node;
}

// The rank badge of the home page.
Json RankBadge() {
    const Json panelImg = Img(kCard, {.sprite = kPanel, .border = {24, 24, 24, 24}});
    // LightEdge is a child and is therefore drawn over the panel's own image. Face covers its
    // middle again, leaving a gold rim of (356 - 332) / 2 = 12 on each side when LightEdge is
    // switched on. Every later child has to follow Face or it would be hidden behind it.
    // AvailableMask comes before Box at the same spot for a similar reason: its glow belongs
    // behind the chest.
    return Node(
        "RankPanel",
        {Rt({340, 230}, {-170, 392}),
         Img(kCard, {.sprite = kPanel, .border = {24, 24, 24, 24}, .ray = true}),
         {{"type", "Button"}, {"pressed", {{"color", "#D0D0D0"}}}},
         {{"type", "RankPanel"},
          {"fill", "Bar/Fill"},
          {"box", "Box"},
          {"rankIcon", "RankIcon"},
          {"rankLevel", "RankLevel"},
          {"rewardIcon", "Reward/Icon"},
          {"LightEdge", "LightEdge"},
          {"availableMask", "AvailableMask"},
          {"progressText", "Progress"},
          {"rankName", "RankName"},
          {"boxOpen", Sprite("box_open")},
          {"boxClose", Sprite("box_close")}}},
        {Node("LightEdge",
              {Rt({356, 246}), Img(kGold, {.sprite = kPanel, .border = {24, 24, 24, 24}})}, {},
              false),
         Node("Face", {Rt({332, 222}), panelImg}),
         Node("RankIcon",
              {Rt({128, 128}, {-96, 38}), Img(kWhite, {.sprite = "UI/RankSprite/rank_1"})}),
         Node("RankLevel",
              {Rt({96, 32}, {-96, -40}), Img(kWhite, {.sprite = "UI/RankSprite/rank_level_3"})}),
         Node("RankName",
              {Rt({190, 48}, {64, 76}), Txt("青铜 III", 36, kGold, {.outline = kNavy})}),
         Node("Bar",
              {Rt({180, 22}, {64, 34}),
               Img(kNavy, {.sprite = "UI/Common/bar", .border = {7, 7, 7, 7}})},
              {Node("Fill", {Stretch(), Img(kGold, {.sprite = "UI/Common/bar", .fill = 0})})}),
         Node("Progress", {Rt({180, 36}, {64, 2}), Txt("0/3", 28, kSoft)}),
         Node("NextBar",
              {Rt({316, 54}, {0, -82}), Img(kNavy, {.sprite = kPanel, .border = {24, 24, 24, 24}})},
              {Node("Label", {Rt({150, 40}, {-70, 0}), Txt("下一段位奖励", 24, kSoft)})}),
         Node("AvailableMask", {Rt({120, 120}, {60, -82}), Img(kGold, {.sprite = Sprite("glow")})},
              {}, false),
         Node("Box", {Rt({60, 60}, {60, -82}), Img(kWhite, {.sprite = Sprite("box_close")})}),
         ScaledNode(
             Node("Reward", {Rt({96, 96}, {122, -82})},
                  {Node("Icon", {Rt({96, 96}), Img(kWhite, {.sprite = "UI/RankSprite/_1"})})}),
             0.55)});
}

// A round entry button with its caption and an optional marker.
Json Entry(const std::string& name, const std::string& icon, const std::string& caption,
           const Json& pos, const List& markers = {}) {
    List children = {
        Node("Caption", {Rt({120, 36}, {0, -58}), Txt(caption, 28, kWhite, {.outline = kNavy})})};
    // Markers go after the caption, so they are drawn over it. They become direct children of the
    // button, which the paths "SignBtn/SignHint1" and "TaskBtn/TaskPointer" in HomePage rely on.
    children.insert(children.end(), markers.begin(), markers.end());
    return Node(name,
                {Rt({88, 88}, pos),
                 Img(kWhite, {.sprite = Sprite(icon), .ray = true}),
                 {{"type", "Button"},
                  {"pressed", {{"color", "#D0D0D0"}}},
                  {"disabled", {{"color", "#8088A0"}}}}},
                children);
}

// Placed for the 88 wide Entry button: the dot spans 18 to 46 on both axes, so it sits on the
// upper right corner and sticks out by 2.
Json RedDot(const std::string& name) {
    return Node(name, {Rt({28, 28}, {32, 32}), Img(kWhite, {.sprite = Sprite("red_dot")})}, {},
                false);
}

// One side of the home page: the glow behind the model, the model on its pedestal and the
// block that pins the side.
List Side(const std::string& side, const std::string& title, const std::string& pin, int x) {
    // `side` is the prefix of all the node names here and is also compared with "Survivor" to set
    // isSurvivor. HomePage spells out the resulting names, so only "Survivor" and "Hitman" fit, in
    // exactly this spelling.
    const std::string view = side + "View";
    // The nodes are returned as a flat list, in drawing order: glow, pedestal and ring come before
    // the model so that it stands in front of them. RoleRoot sits on a sibling of the glow and the
    // ring, so it reaches them with paths from the template's root; its own parts use relative
    // ones. The model's turn is 200 on the left and 160 on the right, 20 either way from 180, so
    // the two mirror each other.
    return {
        Node(side + "Light", {Rt({380, 380}, {x, 40}), Img(kGold, {.sprite = Sprite("glow")})}, {},
             false),
        Node(side + "Pedestal",
             {Rt({300, 96}, {x, -176}), Img(kWhite, {.sprite = Sprite("pedestal")})}),
        Node(side + "Effect", {Rt({320, 110}, {x, -172}), Img(kGold, {.sprite = kRing})}, {},
             false),
        Node(view, {Rt({320, 470}, {x, 36}),
                    {{"type", "ModelView"},
                     {"rotateSpeed", 0},
                     {"modelRotation", {0, x < 0 ? 200 : 160, 0}},
                     {"cameraOffset", {0, 1.6, -5.0}},
                     {"lookAtHeight", 1.15},
                     {"fieldOfView", 30}},
                    {{"type", "DrugMod"}, {"speed", 5}}}),
        Node(side + "CountDown",
             {Rt({260, 40}, {x, 236}),
              Txt("试用中", 28, kGold, {.outline = kNavy}),
              {{"type", "TryCountDown"}, {"isSurvivor", side == "Survivor"}}},
             {}, false),
        Node(side + "Root",
             {Rt({260, 180}, {x, -290}),
              {{"type", "RoleRoot"},
               {"selectLight", "/Pages/Content/HomePage/" + side + "Light"},
               {"selectEffect", "/Pages/Content/HomePage/" + side + "Effect"},
               {"selectBtnLight", "Btn/Check"},
               {"AdCharacterTitle", "Btn/AdTitle"},
               {"normalTitle", "Btn/NormalTitle"},
               {"btnImage", "Btn"},
               {"titleImage", "Title"},
               {"unselect", Sprite("role_off")},
               {"selected", Sprite("role_on")},
               {"titleUnselect", Sprite("title_off")},
               {"titleSelected", Sprite("title_on")}}},
             {Node("Title", {Rt({220, 56}, {0, 48}), Img(kWhite, {.sprite = Sprite("title_off")})},
                   {Node("Label", {Stretch(), Txt(title, 32, kWhite, {.outline = kNavy})})}),
              Node("Btn",
                   {Rt({240, 84}, {0, -30}),
                    Img(kWhite, {.sprite = Sprite("role_off"), .ray = true}),
                    {{"type", "Button"},
                     {"pressed", {{"color", "#D0D0D0"}}},
                     {"disabled", {{"color", "#8088A0"}}}}},
                   {Node("NormalTitle", {Stretch(), Txt(pin, 32, kWhite, {.outline = kNavy})}),
                    Node("AdTitle", {Stretch(), Txt("看视频指定", 32, kWhite, {.outline = kNavy})},
                         {}, false),
                    Node("Check",
                         {Rt({40, 40}, {104, 30}), Img(kWhite, {.sprite = Sprite("stamp")})}, {},
                         false)})})};
}

Json HomePageNode() {
    List children = {
        RankBadge(),
        Node(
            "TaskHintRoot",
            {Rt({420, 56}, {-130, 252}), Img(kBar, {.sprite = kPanel, .border = {24, 24, 24, 24}})},
            {Node("TaskHint",
                  {Rt({300, 48}, {-50, 0}), Txt("", 26, kWhite, {.align = "MiddleLeft"})}),
             Node("TaskProgress",
                  {Rt({110, 48}, {150, 0}), Txt("(0/1)", 26, kGold, {.align = "MiddleRight"})})},
            false),
        Entry("SignBtn", "sign", "签到", {290, 440},
              {RedDot("SignHint1"),
               Node("SignHint2",
                    {Rt({110, 34}, {-96, 30}),
                     Img(kRed, {.sprite = kButton, .border = {20, 20, 20, 20}})},
                    {Node("Label", {Stretch(), Txt("可领取", 22, kWhite)})}, false)}),
        Entry("TaskBtn", "task", "任务", {290, 320}, {RedDot("TaskPointer")}),
        Entry("HelpBtn", "help", "帮助", {290, 200})};
    // Each side's nodes are added directly to the page instead of being wrapped in a parent,
    // because paths such as "SurvivorView" and "/Pages/Content/HomePage/HitmanLight" expect them
    // one level below HomePage.
    for (const List& side : {Side("Survivor", "求生者", "指定求生者", -170),
                             Side("Hitman", "监管者", "指定监管者", 170)})
        children.insert(children.end(), side.begin(), side.end());
    children.push_back(
        Button("StartBtn", "开始游戏", kGold, {440, 140}, {0, -446}, {.textSize = 60}));
    // The size equals one grid cell of Content. Plain paths start at HomePage; the guide masks and
    // the gesture live outside the page, directly under MainPanel, and so need the leading slash.
    // RankPanel appears twice because the same node carries both the Button and the RankPanel
    // component.
    return Node("HomePage",
                {Rt({720, 1280}),
                 {{"type", "HomePage"},
                  {"modPos1", "SurvivorView"},
                  {"modPos2", "HitmanView"},
                  {"startButton", "StartBtn"},
                  {"helpButton", "HelpBtn"},
                  {"signButton", "SignBtn"},
                  {"taskButton", "TaskBtn"},
                  {"rankButton", "RankPanel"},
                  {"rankPanel", "RankPanel"},
                  {"survivorShowRoot", "SurvivorRoot"},
                  {"hitManShowRoot", "HitmanRoot"},
                  {"guideMask1", "/GuideMask1"},
                  {"guideMask2", "/GuideMask2"},
                  {"guideGesture", "/GuideGesture"},
                  {"guideText", "/GuideMask1/Tip"},
                  {"taskPointer", "TaskBtn/TaskPointer"},
                  {"taskHintRoot", "TaskHintRoot"},
                  {"signHint1", "SignBtn/SignHint1"},
                  {"signHint2", "SignBtn/SignHint2"},
                  {"countDownSurvivor", "SurvivorCountDown"},
                  {"countDownHitman", "HitmanCountDown"},
                  {"taskHint", "TaskHintRoot/TaskHint"},
                  {"taskPorgress", "TaskHintRoot/TaskProgress"}}},
                children);
}

// An inactive template. The coin, diamond and star ones differ in name, sprite and size alone, so
// a change to the timing or distances here affects all three.
Json Fly(const std::string& name, const std::string& sprite, int size) {
    return Node(name,
                {Rt({size, size}),
                 Img(kWhite, {.sprite = sprite}),
                 {{"type", "AccountRewardItem"},
                  {"flyOutTime", 0.25},
                  {"flyTime", 0.65},
                  {"minFlyOutDistance", 40},
                  {"maxFlyOutDistance", 120},
                  {"startSize", {1, 1, 1}},
                  {"endSize", {0.6, 0.6, 0.6}}}},
                {}, false);
}

void Write(const std::filesystem::path& ui) {
    // Content is one row of two 720 wide cells, hence 1440; a third page would need 2160, another
    // entry in `page` and another tab. Its anchor and pivot are both the top left corner, so the
    // first child, the home page, is the one in view at the start. PageScroll finds MainPanel
    // through "/", the template's root.
    const Json pages =
        Node("Pages",
             {Stretch(),
              Img("#00000001", {.ray = true}),
              {{"type", "RectMask"}},
              {{"type", "ScrollRect"},
               {"content", "Pages/Content"},
               {"horizontal", true},
               {"vertical", false},
               {"inertia", false}},
              {{"type", "PageScroll"}, {"mainPanel", "/"}, {"page", {0, 1}}, {"smooting", 4}}},
             {Node("Content",
                   {Rt({1440, 1280}, {0, 0}, {0, 1}, {.pivot = {0, 1}}),
                    {{"type", "GridLayoutGroup"},
                     {"cellSize", {720, 1280}},
                     {"constraint", "FixedRowCount"},
                     {"constraintCount", 1},
                     {"fitContent", true}},
                    {{"type", "PageContent"}}},
                   {HomePageNode(), ShopPageNode()})});
    // Anchor and pivot both lie on the top edge, as they do on the bottom edge for Bottom, so each
    // bar stays against its edge whatever the screen height.
    const Json top = Node("TopBar", {Rt({720, 130}, {0, 0}, {0.5, 1}, {.pivot = {0.5, 1}})},
                          {CurrencyBar("Coin", "coin", "FreeCoinBtn", -210),
                           CurrencyBar("Diamond", "diamond", "FreeDiamondBtn", 40), Settings()});
    // MainPanel's numberHint path "Bottom/NumberHint" has to match the name of the node that
    // UpgradeBadgeNode returns, as the two tabs have other names.
    const Json bottom = Node(
        "Bottom", {Rt({720, 128}, {0, 0}, {0.5, 0}, {.pivot = {0.5, 0}}), Img(kBar, {.ray = true})},
        {Tab("HomeTab", "主 页", 0, -180), Tab("ShopTab", "角 色", 1, 180), UpgradeBadgeNode()});
    // Child order is drawing order. The glows lie behind the pages, the bars above them, the guide
    // masks over everything a player could press, and the hand over the masks. Flying comes last,
    // so reward icons pass in front of it all. The hand's pivot of 0.2, 0.9 makes its position
    // refer to a point near the sprite's upper left corner and not to its middle. starIcon names
    // the rank badge's bar, as the top bar has no star counter.
    Json panel = Node(
        "MainPanel",
        {Stretch(),
         Img(kBackdrop),
         {{"type", "MainPanel"},
          {"bottomToggleGroup", {"Bottom/HomeTab", "Bottom/ShopTab"}},
          {"pageScroll", "Pages"},
          {"diamondCount", "TopBar/Diamond/Count"},
          {"coinCount", "TopBar/Coin/Count"},
          {"diamondIcon", "TopBar/Diamond/Icon"},
          {"coinIcon", "TopBar/Coin/Icon"},
          {"starIcon", "Pages/Content/HomePage/RankPanel/Bar"},
          {"starTemplate", "Flying/StarFly"},
          {"coinTemplate", "Flying/CoinFly"},
          {"diamondTemplate", "Flying/DiamondFly"},
          {"homePage", "Pages/Content/HomePage"},
          {"shopPage", "Pages/Content/ShopPage"},
          {"settingPanel", "TopBar/Setting"},
          {"freeCoinButton", "TopBar/Coin/FreeCoinBtn"},
          {"freeDiamondButton", "TopBar/Diamond/FreeDiamondBtn"},
          {"numberHint", "Bottom/NumberHint"},
          {"characterTryButton", "CharacterTryButton"}}},
        {Node("Glow1", {Rt({900, 900}, {-300, 380}), Img("#3E4DA0", {.sprite = Sprite("glow")})}),
         Node("Glow2", {Rt({800, 800}, {320, -260}), Img("#3A66B0", {.sprite = Sprite("glow")})}),
         pages, top, bottom, TryButtonNode(),
         GuideMask("GuideMask1", 560, "点击开始游戏", 190, {150, -40}),
         GuideMask("GuideMask2", 420, "点击领取段位奖励", -190, {130, -60}),
         Node("GuideGesture",
              {Rt({96, 96}, {0, 0}, {0.5, 0.5}, {.pivot = {0.2, 0.9}}),
               Img(kWhite, {.sprite = Sprite("hand")}),
               {{"type", "GesturePulse"}}},
              {}, false),
         Node("Flying", {Stretch()},
              {Fly("CoinFly", Sprite("coin"), 48), Fly("DiamondFly", Sprite("diamond"), 48),
               Fly("StarFly", "UI/BaseView/Sprites/star", 64)})});
    Save(ui, "BaseView/MainPanel.json", panel);
}

// Tab, Write and kAdded are also names in the help screen's code; the unnamed namespace keeps them
// apart, while the step name "Home" tells the registered steps apart.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Home", &Write);

}  // namespace
}  // namespace Ui
