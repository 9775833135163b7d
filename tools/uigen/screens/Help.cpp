// The help screen of the home page (BaseView/GuideHelp): how each side plays, one page each.
#include "tools/uigen/UiKit.h"

#include <string>
#include <utility>
#include <vector>

namespace Ui {
namespace {

const std::string kSprites = "UI/BaseView/Sprites/";

using Lines = std::vector<std::pair<std::string, std::string>>;  // icon, text

// Stacks one card per line, 120 apart and 104 high, so 16 stays free between rows. Five lines land
// at 250, 130, 10, -110 and -230; a seventh would sit at -470 and run into the close button. The
// row's icon is the bare sprite name appended to kSprites.
Json Page(const std::string& name, const Lines& lines, bool active) {
    List rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The cast keeps the sum signed, since from the fourth row on (i = 3 gives -110) the cards
        // lie below the centre.
        const int y = 250 - static_cast<int>(i) * 120;
        rows.push_back(Card(
            "Row" + std::to_string(i + 1), {580, 104}, {0, y}, kCardLight,
            {Node("Icon",
                  {Rt({64, 64}, {-236, 0}), Img(kWhite, {.sprite = kSprites + lines[i].first})}),
             Node("Text", {Rt({450, 96}, {40, 0}), Txt(lines[i].second, 30, kWhite,
                                                       {.align = "MiddleLeft", .wrap = true})})}));
    }
    return Node(name, {Rt({600, 760}, {0, 10})}, rows, active);
}

// The gold Selected plate covers the navy face, and the label comes after it so that the text
// stays on top of both.
Json Tab(const std::string& name, const std::string& label, int x, bool selected) {
    return Node(
        name,
        {Rt({270, 84}, {x, 396}),
         Img(kNavy, {.sprite = kButton, .border = {20, 20, 20, 20}, .ray = true}),
         {{"type", "Button"}, {"pressed", {{"color", "#D0D0D0"}}}}},
        {Node("Selected", {Stretch(), Img(kGold, {.sprite = kButton, .border = {20, 20, 20, 20}})},
              {}, selected),
         Label(label, 38)});
}

void Write(const std::filesystem::path& ui) {
    const Lines survivor = {{"key", "搜索宝箱，收集钥匙"},
                            {"key", "集齐4把钥匙，大门就会打开"},
                            {"side_survivor", "从打开的大门逃脱，取得胜利"},
                            {"status_3", "血量耗尽会被击倒；队友可以为你治疗"},
                            {"status_1", "90秒内没有逃脱也算失败"}};
    const Lines hitman = {{"side_hitman", "视野范围内的求生者会被发现"},
                          {"status_3", "靠近求生者发起攻击，将其击倒"},
                          {"star", "同时击倒所有求生者即可获胜"},
                          {"status_0", "坚持到时间结束也能获胜"},
                          {"side_survivor", "有求生者从大门逃脱则失败"}};
    // Paths start at GuideHelp itself, hence the "Card/" prefix; renaming a node below means
    // changing its path here. The tab and the page that start selected must belong to the same
    // side.
    Json help = Node(
        "GuideHelp",
        {Stretch(),
         Img(kDim, {.ray = true}),
         {{"type", "GuideHelp"},
          {"survivorRoot", "Card/SurvivorRoot"},
          {"HitmanRoot", "Card/HitmanRoot"},
          {"survivorTab", "Card/SurvivorTab"},
          {"hitmanTab", "Card/HitmanTab"},
          {"survivorButton", "Card/SurvivorTab"},
          {"hitmanButton", "Card/HitmanTab"},
          {"closeButton", "Card/CloseBtn"}}},
        {Card("Card", {660, 1060}, {0, 0}, kCard,
              {Node("Title",
                    {Rt({560, 80}, {0, 480}), Txt("玩法帮助", 52, kGold, {.outline = kNavy})}),
               Tab("SurvivorTab", "求生者", -142, true), Tab("HitmanTab", "监管者", 142, false),
               Page("SurvivorRoot", survivor, true), Page("HitmanRoot", hitman, false),
               Escape(Button("CloseBtn", "我知道了", kGreen, {400, 100}, {0, -450}))})});
    Save(ui, "BaseView/GuideHelp.json", help);
}

// Initialising this constant registers Write, so main needs no list of screens.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Help", &Write);

}  // namespace
}  // namespace Ui
