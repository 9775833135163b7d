// The matching screen (BaseView/MatchingPanel): five player rows filling in one by one, the
// mode line and a tip.
#include "tools/uigen/UiKit.h"

#include <string>

namespace Ui {
namespace {

// Builds one JSON layout as a tree of nested nodes and saves it when the registered step runs.
// Write makes the five rows first and gathers the path of each, so that the panel's component
// lists them under infoItems in the same order as the row nodes. Component fields here name nodes
// by slash-separated path, counted from the node that holds the component, so renaming a node
// means changing each path that leads to it.
const std::string kUnknown = "UI/BaseView/Sprites/side_unknown";

// Row i sits 128 below the one before: row 0 at y 330, row 4 at -182, which leaves 16 between
// cards 112 tall. Name and Matching start at the same spot, as Spinner and RankIcon share theirs,
// so showing both of a pair would draw one over the other.
Json PlayerRow(int i) {
    return Card(
        "Item" + std::to_string(i), {640, 112}, {0, 330 - i * 128}, kCardLight,
        {Node("Identity", {Rt({72, 72}, {60, 0}, {0, 0.5}), Img(kWhite, {.sprite = kUnknown})}),
         Node("Name",
              {Rt({300, 60}, {130, 0}, {0, 0.5}, {.pivot = {0, 0.5}}),
               Txt("", 34, kWhite, {.align = "MiddleLeft"})},
              {}, false),
         Node("Matching", {Rt({340, 60}, {130, 0}, {0, 0.5}, {.pivot = {0, 0.5}}),
                           Txt("正在寻找玩家...", 32, kSoft, {.align = "MiddleLeft"}),
                           {{"type", "TextMatching"}}}),
         Node("Spinner", {Rt({64, 64}, {-60, 0}, {1, 0.5}),
                          Img(kGold, {.sprite = kRing}),
                          {{"type", "MatchingIcon"}}}),
         Node("RankIcon", {Rt({72, 72}, {-60, 0}, {1, 0.5})},
              {Node("Level", {Rt({60, 24}, {0, -40})})}, false)},
        {.extra = {{{"type", "InfoItem"},
                    {"rankIcon", "RankIcon"},
                    {"rankLevel", "RankIcon/Level"},
                    {"Bg", nullptr},
                    {"playerName", "Name"},
                    {"matching", "Matching"},
                    {"playerIdentity", "Identity"},
                    {"matchingIcon", "Spinner"},
                    {"AIBg", kPanel},
                    {"playerBg", kPanel},
                    {"unknowSp", kUnknown},
                    {"survivorSp", "UI/BaseView/Sprites/side_survivor"},
                    {"HitmanSp", "UI/BaseView/Sprites/side_hitman"}}}});
}

void Write(const std::filesystem::path& ui) {
    List rows;
    Json rowRefs = Json::array();
    for (int i = 0; i < 5; ++i) {
        rows.push_back(PlayerRow(i));
        // Must repeat the name PlayerRow gives the node and the parent it is put under: i = 2
        // gives Items/Item2.
        rowRefs.push_back("Items/Item" + std::to_string(i));
    }
    // NewBee and Normal take the same strip at y -200, one caption for each mode.
    Json matching = Node(
        "MatchingPanel",
        {Stretch(),
         Img(kNavy, {.ray = true}),
         {{"type", "MatchingPanel"},
          {"tips", "TipsCard/Tips"},
          {"infoItems", rowRefs},
          {"newBeeRoot", "NewBee"},
          {"normalRoot", "Normal"}}},
        {Node("Title",
              {Rt({640, 100}, {0, -120}, {0.5, 1}), Txt("匹配中", 64, kGold, {.outline = kNavy})}),
         Node("NewBee", {Rt({640, 70}, {0, -200}, {0.5, 1})},
              {Node("Text", {Stretch(), Txt("新手教学 · 熟悉操作", 36, kSoft)})}),
         Node("Normal", {Rt({640, 70}, {0, -200}, {0.5, 1})},
              {Node("Text", {Stretch(), Txt("排位赛 · 1 名监管者 对 4 名求生者", 36, kSoft)})}),
         Node("Items", {Rt({640, 660}, {0, 10})}, rows),
         Card("TipsCard", {640, 150}, {0, 150}, kCardLight,
              {Node("Head", {Rt({200, 40}, {24, -14}, {0, 1}, {.pivot = {0, 1}}),
                             Txt("小贴士", 30, kGold, {.align = "MiddleLeft"})}),
               Node("Tips", {Rt({590, 90}, {0, -16}),
                             Txt("", 30, kWhite, {.align = "MiddleLeft", .wrap = true})})},
              {.amin = {0.5, 0}})});
    Save(ui, "BaseView/MatchingPanel.json", matching);
}

// Initialising this constant is what registers Write; nothing in the file reads it, hence
// maybe_unused.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Matching", &Write);

}  // namespace
}  // namespace Ui
