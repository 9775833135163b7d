// The rank road (BaseView/RankRewardPanel) and its ladder item (UIItem/RewardItem): every rank
// from the top down on a line that fills to the player's place, each with the box it pays.
#include "tools/uigen/UiKit.h"

#include <string>

namespace Ui {
namespace {

// Writes two layouts that depend on each other's measurements: one ladder item, and the scrolling
// panel that names that item by path and lays its copies out in a single column. kStep ties them
// together, being the item's height, the grid's cell height, the unit for the content and line
// lengths, and the stepHeight handed to the panel's component. The panel also carries two dimmed
// tutorial masks, both built by Mask, which differ in whether a press inside the hole goes
// through. Each layout is built whole as a Json tree and then saved.
const std::string kHome = "UI/Home/";
const std::string kBar = "#141A36E6";
// Has to match the file WriteItem saves, UIItem/RewardItem.json, with the UI/ prefix and without
// the extension.
const std::string kItem = "UI/UIItem/RewardItem";
// The tallest part of an item, the 196 high Current frame, leaves 16 free in each step, so the
// frames of neighbouring ranks do not touch.
constexpr int kStep = 212;
constexpr int kRanks = 27;  // the shipped ladder; the panel sizes itself to the table

// A node drawn at `scale` (native-size sprites that should show smaller).
Json ScaledNode(Json node, double scale) {
    // The node is taken by value, so the caller's copy stays as it was. Only the scale key
    // changes: the rectangle keeps its native size, and children shrink along with the node.
    node["scale"] = {scale, scale, scale};
    return node;
}

// One reward line of the box: an icon and what it pays.
Json Slot(const std::string& name, int y) {
    // The 96 wide icon at 0.42 shows at about 40, which fits the 44 high line. WriteItem places
    // three of these at y 48, 0 and -48, leaving 4 between lines, and all three stay inside the
    // 160 high reward box.
    return Node(name, {Rt({230, 44}, {0, y})},
                {ScaledNode(Node("Icon", {Rt({96, 96}, {-80, 0}),
                                          Img(kWhite, {.sprite = "UI/RankSprite/1"})}),
                            0.42),
                 Node("Count", {Rt({150, 44}, {34, 0}),
                                Txt("0", 30, kWhite, {.align = "MiddleLeft", .outline = kNavy})})});
}

// Layers depend on child order, later children being drawn over earlier ones. Inside the card, the
// green AvailableBg (572 by 192) comes before Face (556 by 176), so Face covers its middle and
// leaves a rim 8 wide. Current stands before Card for the same reason and shows as a gold frame
// around it. RankLevel is a sibling of Badge, not its child, so the 0.72 scale does not reach it.
// rewardBg and selfButton both point at Card/RewardBg, the box that takes the press, and GetMask
// comes last there to lie over the reward lines.
void WriteItem(const std::filesystem::path& ui) {
    Json item = Node(
        "RewardItem",
        {Rt({720, kStep}),
         {{"type", "RewardItem"},
          {"getPoint", "GetPoint"},
          {"rankIcon", "Card/Badge/RankIcon"},
          {"rankLevel", "Card/RankLevel"},
          {"rewardBg", "Card/RewardBg"},
          {"rankName", "Card/RankName"},
          {"rewardSlots",
           {"Card/RewardBg/Coins", "Card/RewardBg/Diamonds", "Card/RewardBg/Character"}},
          {"selfButton", "Card/RewardBg"},
          {"getMask", "Card/RewardBg/GetMask"},
          {"availableBg", "Card/AvailableBg"},
          {"lockIcon", "Card/RewardBg/Lock"},
          {"current", "Current"},
          {"getSp", kHome + "dot_on"},
          {"unGetSp", kHome + "dot_off"}}},
        {Node("Current",
              {Rt({592, 196}, {60, 0}), Img(kGold, {.sprite = kPanel, .border = {24, 24, 24, 24}})},
              {}, false),
         Node("GetPoint", {Rt({44, 44}, {-250, 0}), Img(kWhite, {.sprite = kHome + "dot_off"})}),
         Card(
             "Card", {560, 180}, {60, 0}, kCard,
             {Node("AvailableBg",
                   {Rt({572, 192}), Img(kGreen, {.sprite = kPanel, .border = {24, 24, 24, 24}})},
                   {}, false),
              Node("Face",
                   {Rt({556, 176}), Img(kCard, {.sprite = kPanel, .border = {24, 24, 24, 24}})}),
              ScaledNode(
                  Node("Badge", {Rt({192, 192}, {-196, 14})},
                       {Node("RankIcon", {Rt({192, 192}),
                                          Img(kWhite, {.sprite = "UI/RankSprite/rank_home_1"})})}),
                  0.72),
              Node("RankLevel", {Rt({96, 32}, {-196, -62}),
                                 Img(kWhite, {.sprite = "UI/RankSprite/rank_level_3"})}),
              Node("RankName",
                   {Rt({170, 48}, {-40, 40}), Txt("青铜 III", 34, kGold, {.outline = kNavy})}),
              Node("RewardBg",
                   {Rt({250, 160}, {146, 0}),
                    Img(kCardLight, {.sprite = kPanel, .border = {24, 24, 24, 24}, .ray = true}),
                    {{"type", "Button"},
                     {"pressed", {{"color", "#D0D0D0"}}},
                     {"disabled", {{"color", "#FFFFFF"}}}}},
                   {Slot("Coins", 48), Slot("Diamonds", 0), Slot("Character", -48),
                    Node("Lock", {Rt({48, 48}, {104, 56}), Img(kWhite, {.sprite = kHome + "lock"})},
                         {}, false),
                    Node("GetMask",
                         {Stretch(), Img("#0E1226A0"), {{"type", "GetMask"}, {"icon", "Stamp"}}},
                         {Node("Stamp", {Rt({110, 110}), Img(kWhite, {.sprite = kHome + "stamp"})}),
                          Node("Label", {Rt({200, 36}, {0, -58}),
                                         Txt("已领取", 28, kWhite, {.outline = kNavy})})},
                         false)})})});
    Save(ui, "UIItem/RewardItem.json", item);
}

// The tutorial's dimmed screen with a hole; `passThrough` lets presses inside the hole reach
// what is under it.
Json Mask(const std::string& name, int hole, bool passThrough, const List& extra) {
    // Integer division, so hole should be even; an odd size would put the side panels half a unit
    // inside the hole's edge.
    const int half = hole / 2;
    // Four panels close off everything around the hole. With hole = 300, half is 150 and Top is
    // centred at 1650; being 3000 tall, its lower edge lands exactly on 150. Top and Bottom are
    // 6000 wide and take the corners, while Left and Right are only as tall as the hole, so no two
    // panels overlap and darken the dim colour twice. They take presses whatever passThrough says;
    // that flag changes only the Hole sprite.
    List children = {
        Node("Hole",
             {Rt({hole, hole}), Img(kDim, {.sprite = kHome + "guide_hole", .ray = !passThrough})}),
        Node("Top", {Rt({6000, 3000}, {0, half + 1500}), Img(kDim, {.ray = true})}),
        Node("Bottom", {Rt({6000, 3000}, {0, -half - 1500}), Img(kDim, {.ray = true})}),
        Node("Left", {Rt({3000, hole}, {-half - 1500, 0}), Img(kDim, {.ray = true})}),
        Node("Right", {Rt({3000, hole}, {half + 1500, 0}), Img(kDim, {.ray = true})})};
    // The extras go in last, so they lie over the dim panels and the hole.
    children.insert(children.end(), extra.begin(), extra.end());
    // Everything is placed relative to this hole-sized node, so moving it carries the opening, the
    // panels and the extras together.
    return Node(name, {Rt({hole, hole})}, children, false);
}

void WritePanel(const std::filesystem::path& ui) {
    // The line joins the middle of the first step to the middle of the last, so it is one step
    // shorter than the content: 26 * 212 = 5512 against 27 * 212 = 5724. Starting half a step
    // down, at -106, it ends at -5618, which is 106 above the bottom. Its x of -250 is that of
    // GetPoint in the item, so the dots sit on the line.
    const int span = (kRanks - 1) * kStep;
    // Scroll stretches over the panel but is 140 shorter and shifted down by 70, which leaves the
    // top 140 to Header. The ScrollRect paths start at the panel's root, like the panel's own
    // fields, and not at Scroll. Line comes before Items in Content so that the items are drawn
    // over it. GuideMask3 blocks its hole and puts MaskBtn there to take the press itself;
    // GuideMask4 lets the press through to what lies beneath. Images coloured #00000001 can hardly
    // be seen, yet still catch the pointer.
    Json panel = Node(
        "RankRewardPanel",
        {Stretch(),
         Img("#243072", {.ray = true}),
         {{"type", "RankRewardPanel"},
          {"rewardItem", kItem},
          {"rewardItemContent", "Scroll/Viewport/Content/Items"},
          {"content", "Scroll/Viewport/Content"},
          {"scrollRect", "Scroll"},
          {"guideMask3", "GuideMask3"},
          {"guideMask4", "GuideMask4"},
          {"maskButton", "GuideMask3/MaskBtn"},
          {"backButton", "Header/BackBtn"},
          {"progress", "Scroll/Viewport/Content/Line"},
          {"fill", "Scroll/Viewport/Content/Line/Fill"},
          {"stepHeight", kStep}}},
        {Node(
             "Scroll",
             {Rt({0, -140}, {0, -70}, {0, 0}, {.amax = {1, 1}}),
              {{"type", "ScrollRect"},
               {"content", "Scroll/Viewport/Content"},
               {"viewport", "Scroll/Viewport"},
               {"horizontal", false},
               {"vertical", true}}},
             {Node("Viewport", {Stretch(), Img("#00000001", {.ray = true}), {{"type", "RectMask"}}},
                   {Node("Content",
                         {Rt({720, kRanks * kStep}, {0, 0}, {0.5, 1}, {.pivot = {0.5, 1}})},
                         {Node("Line",
                               {Rt({14, span}, {-250, -kStep / 2}, {0.5, 1}, {.pivot = {0.5, 1}}),
                                Img(kNavy, {.sprite = "UI/Common/bar"})},
                               {Node("Fill", {Stretch(),
                                              {{"type", "Image"},
                                               {"color", kGold},
                                               {"raycastTarget", false},
                                               {"imageType", "Filled"},
                                               {"fillMethod", "Vertical"},
                                               {"fillOrigin", 1},
                                               {"fillAmount", 0}}})}),
                          Node("Items", {Stretch(),
                                         {{"type", "GridLayoutGroup"},
                                          {"cellSize", {720, kStep}},
                                          {"constraint", "FixedColumnCount"},
                                          {"constraintCount", 1}}})})})}),
         Node("Header", {Rt({720, 140}, {0, 0}, {0.5, 1}, {.pivot = {0.5, 1}}), Img(kBar)},
              {Escape(Button("BackBtn", "返回", kBlue, {150, 84}, {-265, -2}, {.textSize = 36})),
               Node("Title",
                    {Rt({400, 80}, {0, 0}), Txt("段位之路", 52, kGold, {.outline = kNavy})})}),
         Mask("GuideMask3", 300, false,
              {Node("MaskBtn",
                    {Rt({250, 170}), Img("#00000001", {.ray = true}), {{"type", "Button"}}}),
               Node("Tip", {Rt({600, 70}, {0, 200}),
                            Txt("点击领取段位奖励", 42, kGold, {.outline = kNavy})}),
               Node("Hand", {Rt({96, 96}, {70, -60}),
                             Img(kWhite, {.sprite = kHome + "hand"}),
                             {{"type", "GesturePulse"}}})}),
         Mask("GuideMask4", 220, true,
              {Node("Tip",
                    {Rt({500, 70}, {170, -150}), Txt("返回主页", 42, kGold, {.outline = kNavy})}),
               Node("Hand", {Rt({96, 96}, {60, -60}),
                             Img(kWhite, {.sprite = kHome + "hand"}),
                             {{"type", "GesturePulse"}}})})});
    Save(ui, "BaseView/RankRewardPanel.json", panel);
}

void Write(const std::filesystem::path& ui) {
    WriteItem(ui);
    WritePanel(ui);
}

// Registers Write as the Rank step during static initialisation; the unnamed namespace lets each
// screen file use the names Write and kAdded without a clash.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Rank", &Write);

}  // namespace
}  // namespace Ui
