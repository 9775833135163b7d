// The match HUD (BaseView/GameUIPanel): top bar with keys, clock and survivor status, the
// joystick, the box-opening dial, the count-in, the time-up animation and the two guides.
#include "tools/uigen/UiKit.h"

#include <string>

namespace Ui {
namespace {

// Shared by the empty key slots, their gold fill and the flying KeyItem, so the fill covers its
// slot exactly and the flying key has the same shape.
const std::string kKey = "UI/BaseView/Sprites/key";
const std::string kGlow = "UI/BaseView/Sprites/glow";
const std::string kDark = "#14183ACC";
const std::string kCone = "UI/BaseView/Sprites/radar_cone";

// A guide page: title, three text cards and the dismiss button, over a dimmed screen.
Json Guide(const std::string& name, const std::string& title,
           const std::vector<std::string>& lines) {
    List pages = {
        Node("Title", {Rt({560, 80}, {0, 330}), Txt(title, 48, kGold, {.outline = kNavy})})};
    // The cards are centred at 190, 20 and -150, each 150 high with 20 between them. GameGuide
    // below names Image1 to Image3, so `lines` must hold exactly three texts: with fewer, a path
    // would have no node, and a fourth card at -320 would run into the button at -340.
    for (size_t i = 0; i < lines.size(); ++i)
        pages.push_back(Card(
            "Image" + std::to_string(i + 1), {560, 150}, {0, 190 - static_cast<int>(i) * 170},
            kCardLight, {Node("Text", {Stretch(), Txt(lines[i], 34, kWhite, {.wrap = true})})}));
    pages.push_back(Button("Button", "我知道了", kGreen, {400, 100}, {0, -340}));
    return Node(name,
                {Stretch(),
                 Img(kDim, {.ray = true}),
                 {{"type", "GameGuide"},
                  {"image1", "UIRoot/Image1"},
                  {"image2", "UIRoot/Image2"},
                  {"image3", "UIRoot/Image3"},
                  {"UIRoot", "UIRoot"},
                  {"button", "UIRoot/Button"}}},
                {Card("UIRoot", {640, 860}, {0, 0}, kCard, pages)}, false);
}

Json TopBar() {
    List keyBar = {Node(
        "Label", {Rt({80, 60}, {14, 0}, {0, 0.5}, {.pivot = {0, 0.5}}), Txt("钥匙", 32, kSoft)})};
    // The arrays are filled in the same loop that creates the nodes, so entry i belongs to slot or
    // icon i. Their object paths are relative to KeyBar and Status, the nodes that carry the
    // components, and not to TopBar.
    Json keyFill = Json::array();
    Json statusIcons = Json::array();
    Json statusSprites = Json::array();
    List icons;
    // One bound serves the key slots, the status icons and the status sprites, so changing it
    // changes all three. The slots' left edges are at 96, 160, 224 and 288, and the last ends at
    // 348, inside the 360 wide KeyBar; a fifth would not fit.
    for (int i = 0; i < 4; ++i) {
        keyBar.push_back(
            Node("Slot" + std::to_string(i),
                 {Rt({60, 60}, {96 + i * 64, 0}, {0, 0.5}, {.pivot = {0, 0.5}}),
                  Img("#FFFFFF40", {.sprite = kKey})},
                 {Node("Fill", {Stretch(), Img(kGold, {.sprite = kKey, .fill = 0})})}));
        keyFill.push_back("Slot" + std::to_string(i) + "/Fill");
        // Icons are placed from the right edge: Icon0 at -20 - 3 * 64 = -212 and Icon3 at -20, so
        // they still read from left to right in index order.
        icons.push_back(Node("Icon" + std::to_string(i),
                             {Rt({60, 60}, {-20 - (3 - i) * 64, 0}, {1, 0.5}, {.pivot = {1, 0.5}}),
                              Img(kWhite, {.sprite = "UI/BaseView/Sprites/status_0"})}));
        statusIcons.push_back("Icon" + std::to_string(i));
        // These are the sprites for the different states, not one per icon: each icon starts out
        // with status_0.
        statusSprites.push_back("UI/BaseView/Sprites/status_" + std::to_string(i));
    }
    // The anchors span the parent's full width, so -24 is a difference and not a width: the bar is
    // 24 narrower than the screen, 12 on each side, or 696 on a 720 wide one. In Clock, Time and
    // Warning fill the same area and only Time starts active, so the two texts never overlap at
    // the start. TimeEnd is outside this bar, hence its path from the root.
    return Node(
        "TopBar",
        {Rt({-24, 180}, {0, -12}, {0, 1}, {.amax = {1, 1}, .pivot = {0.5, 1}}),
         Img("#14183AB3", {.sprite = kPanel, .border = {24, 24, 24, 24}})},
        {Node("KeyBar",
              {Rt({360, 80}, {0, 44}, {0, 0}, {.pivot = {0, 0.5}}),
               {{"type", "KeyStatus"}, {"keyFill", keyFill}}},
              keyBar),
         Node("Clock",
              {Rt({220, 84}, {0, -10}, {0.5, 1}, {.pivot = {0.5, 1}}),
               Img(kNavy, {.sprite = kPanel, .border = {24, 24, 24, 24}}),
               {{"type", "CountDown"},
                {"countDownText", "Time"},
                {"countDownTextWarning", "Warning"},
                {"endAnim", "/TimeEnd"}}},
              {Node("Time", {Stretch(), Txt("01:30", 52, kWhite, {.outline = kNavy})}),
               Node("Warning", {Stretch(), Txt("01:30", 52, kRed)}, {}, false)}),
         Node("PauseBtn", {Rt({72, 72}, {14, -14}, {0, 1}, {.pivot = {0, 1}}),
                           Img(kWhite, {.sprite = "UI/BaseView/Sprites/pause", .ray = true}),
                           {{"type", "Button"},
                            {"pressed", {{"color", "#D0D0D0"}}},
                            {"disabled", {{"color", "#9A9A9A"}}}}}),
         Node("Status",
              {Rt({300, 80}, {0, 44}, {1, 0}, {.pivot = {1, 0.5}}),
               {{"type", "CharacterStatus"},
                {"statusIcons", statusIcons},
                {"statSp", statusSprites}}},
              icons)});
}

// The pointer's pivot is the middle of its lower end and lies on the dial's centre, so turning it
// swings it around the hub like a clock hand. It is 140 long in a dial of radius 150, which keeps
// the tip 10 inside the rim.
Json OpenBoxPanel() {
    return Node(
        "OpenBoxPanel",
        {Stretch(),
         Img(kDim, {.ray = true}),
         {{"type", "OpenBoxPanel"},
          {"pointer", "Card/Dial/Pointer"},
          {"curOpenPercent", "Card/Percent"},
          {"stopButton", "Card/StopBtn"}}},
        {Card("Card", {600, 640}, {0, 0}, kCard,
              {Node("Title",
                    {Rt({540, 80}, {0, 250}), Txt("开启宝箱", 46, kGold, {.outline = kNavy})}),
               Node("Dial", {Rt({300, 300}, {0, 60}), Img(kNavy, {.sprite = kCircle})},
                    {Node("Pointer",
                          {Rt({16, 140}, {0, 0}, {0.5, 0.5}, {.pivot = {0.5, 0}}), Img(kGold)})}),
               Node("Percent", {Rt({300, 70}, {0, -140}), Txt("0%", 48, kWhite)}),
               Button("StopBtn", "停!", kOrange, {360, 100}, {0, -240})})},
        false);
}

// "3", "2", "1", "开始!" over a flash. The count-in moves them above the player's head while it
// runs; this is where they stand when there is no player to follow.
Json ReadyCountDown() {
    struct Step {
        const char* name;
        const char* text;
        int size;
    };
    const Json at = {0, 300};
    // First child, so it is drawn behind the digits.
    List children = {Node("Flash", {Rt({520, 520}, at), Img("#FFFFFF", {.sprite = kGlow})})};
    // The names have to match the entries of "elements" below. The last text is set at 150 because
    // its two full-width characters would already take about 440 at size 220, more than the 400
    // wide box.
    for (const Step& s : {Step{"N3", "3", 220}, Step{"N2", "2", 220}, Step{"N1", "1", 220},
                          Step{"Go", "开始!", 150}})
        children.push_back(
            Node(s.name, {Rt({400, 240}, at),
                          Txt(s.text, s.size, kGold, {.outline = kNavy, .outlineWidth = 8})}));
    // Flash is last in "elements" although it is the first child: this list only names the
    // objects, while the child order decides what is drawn in front. The node starts active,
    // unlike OpenBoxPanel, Pause and TimeEnd.
    return Node("ReadyCountDown",
                {Stretch(),
                 {{"type", "ReadyCountDown"},
                  {"elements", Json::array({"N3", "N2", "N1", "Go", "Flash"})},
                  {"headHeight", 2.0},
                  {"gap", 12},
                  {"clearTop", 200}}},
                children);
}

// A labelled on/off switch of the pause overlay; its "On" face shows while it is on.
Json Switch(const std::string& name, const std::string& label, int y) {
    const ImgOpts pill{.sprite = kButton, .border = {20, 20, 20, 20}};
    // Off has no switching of its own. It stays active, and the opaque green On face, drawn after
    // it, hides it while the toggle is on; that is why On must follow Off and cover the whole
    // toggle. The outer node's name is part of the path PauseMenu uses, such as
    // "Card/Music/Toggle".
    return Node(name, {Rt({440, 90}, {0, y})},
                {Node("Label", {Rt({220, 90}, {-110, 0}),
                                Txt(label, 40, kWhite, {.align = "MiddleLeft", .outline = kNavy})}),
                 Node("Toggle",
                      {Rt({170, 80}, {135, 0}),
                       Img(kNavy, {.sprite = kButton, .border = {20, 20, 20, 20}, .ray = true}),
                       {{"type", "Toggle"}, {"isOn", true}, {"graphic", "On"}}},
                      {Node("Off", {Stretch(), Txt("关", 36, kSoft)}),
                       Node("On", {Stretch(), Img(kGreen, pill)}, {Label("开", 36)})})});
}

// The pause overlay: resume, music and sound, over a dimmed screen that catches every touch.
Json Pause() {
    // The switches are 90 high and centred at 90 and -20, which leaves 20 between them; a third at
    // -130 would overlap the resume button, whose top edge is at -135.
    return Node(
        "Pause",
        {Stretch(),
         Img(kDim, {.ray = true}),
         {{"type", "PauseMenu"},
          {"resumeBtn", "Card/ResumeBtn"},
          {"musicToggle", "Card/Music/Toggle"},
          {"soundToggle", "Card/Sound/Toggle"}}},
        {Card("Card", {540, 600}, {0, 40}, kCard,
              {Node("Title", {Rt({480, 90}, {0, 220}),
                              Txt("暂停", 60, kGold, {.outline = kNavy, .outlineWidth = 5})}),
               Switch("Music", "音乐", 90), Switch("Sound", "音效", -20),
               Button("ResumeBtn", "继续游戏", kGreen, {400, 110}, {0, -190}, {.textSize = 44})})},
        false);
}

// Clock's CountDown refers to this node as "/TimeEnd", so it must keep its name and stay directly
// under the root. Bg has a fill of 0, which is a number and not null, so the image is Filled and
// starts with nothing drawn.
Json TimeEnd() {
    return Node(
        "TimeEnd",
        {Stretch(),
         {{"type", "TimeEndAnim"},
          {"Bg", "Bg"},
          {"animRoot", "AnimRoot"},
          {"clock", "AnimRoot/Clock"},
          {"flashRoot", "AnimRoot/Flash"}}},
        {Node("Bg", {Stretch(), Img("#0E1226B3", {.fill = 0})}),
         Node("AnimRoot", {Rt({600, 400})},
              {Node("Flash", {Rt({420, 420}), Img("#FFC93C80", {.sprite = kRing})}),
               Node("Clock", {Rt({260, 260}, {0, 30}), Img(kRed, {.sprite = kCircle})},
                    {Node("Label", {Stretch(), Txt("时间到", 64, kWhite, {.outline = kNavy})})}),
               Node("Sub",
                    {Rt({560, 80}, {0, -150}), Txt("比赛结束", 40, kGold, {.outline = kNavy})})})},
        false);
}

// The skill button: the recharge (grey face with the charged face sweeping in), the charged
// face with a glow, and the in-use face. The faces' sprites are set per character at run time.
Json SkillButton() {
    // All the faces get the same 150 square, so the charging sweep lies exactly over the grey face
    // beneath it.
    const auto face = [](const std::string& name, Json img) {
        return Node(name, {Rt({150, 150}), std::move(img)});
    };
    // ImgOpts has no option for where the sweep begins, so fillOrigin is written into the finished
    // component. Starting at 0, the charged face is invisible until the fill grows.
    Json fill = Img(kWhite, {.fill = 0, .fillMethod = "Radial360"});
    fill["fillOrigin"] = 2;
    // The three states share one Button, with one root each. Charge alone starts active; exactly
    // one root should be on at a time, as their faces occupy the same place. Glow is 176 wide
    // against a face of 150, so a ring of 13 shows around the charged face.
    return Node("SkillButton",
                {Rt({170, 170}, {-150, 230}, {1, 0}),
                 {{"type", "SkillCharge"},
                  {"skillButton", "Button"},
                  {"skillUncharge", "Button/Charge/Face"},
                  {"chargeFill", "Button/Charge/Fill"},
                  {"skillCharge", "Button/Full/Face"},
                  {"skillInuse", "Button/Inuse/Face"},
                  {"chargeRoot", "Button/Charge"},
                  {"chargeFullRoot", "Button/Full"},
                  {"inuseRoot", "Button/Inuse"}}},
                {Node("Button",
                      {Stretch(),
                       Img("#14183A66", {.sprite = kCircle, .ray = true}),
                       {{"type", "Button"}, {"pressed", {{"color", "#D0D0D0"}}}}},
                      {Node("Charge", {Stretch()}, {face("Face", Img()), face("Fill", fill)}),
                       Node("Full", {Stretch()},
                            {Node("Glow", {Rt({176, 176}), Img(kGold, {.sprite = kRing})}),
                             face("Face", Img())},
                            false),
                       Node("Inuse", {Stretch()}, {face("Face", Img())}, false)})},
                false);
}

// A radar: a disc under the top bar with the player at its centre, a view cone and the ring
// the markers sit on; `marker` is the inactive template each target's marker is made from.
Json Radar(const std::string& name, const std::string& type, const std::string& markerField,
           const std::string& title, const std::string& markerSprite) {
    // An empty `markerSprite`, as the hitman's radar passes, leaves the marker a flat white image,
    // with roleIcon still pointing at it.
    ImgOpts markerImg;
    markerImg.sprite = markerSprite;
    // Both radars take the same place and start inactive, so at most one is meant to be shown.
    // TopBar ends 12 + 180 = 192 below the screen's top and the radar begins at 300 - 90 = 210,
    // which leaves 18 between them. `markerField` becomes the key itself, because the two
    // component types name their template differently: boxIcon and roleIcon.
    return Node(
        name,
        {Rt({150, 180}, {-100, -300}, {1, 1}),
         {{"type", type}, {markerField, "Marker"}, {"viewRange", "Bg/ViewRange"}, {"Bg", "Bg"}}},
        {Node("Bg", {Rt({150, 150}, {0, 15}), Img("#14183AD9", {.sprite = kCircle})},
              {Node("Ring", {Rt({92, 92}), Img("#C9D2FF40", {.sprite = kRing})}),
               Node("ViewRange", {Rt({128, 128}), Img(kWhite, {.sprite = kCone})}),
               Node("Centre", {Rt({18, 18}), Img(kGold, {.sprite = kCircle})})}),
         Node("Title", {Rt({180, 34}, {0, -76}), Txt(title, 24, kSoft, {.outline = kNavy})}),
         Node("Marker", {Rt({96, 96}), Img(kWhite, markerImg)}, {}, false)},
        false);
}

void Write(const std::filesystem::path& ui) {
    // The values are paths from the root and must match the node names below, whatever the
    // spelling of the key: "gudieGesture" points to Gesture. The order of the children decides
    // what covers what: the warning edge lies under everything, the opening dial and the guides
    // over the controls, and Pause comes last so that it covers them all. GuideMessage starts at
    // alpha 0 and with blocksRaycasts off, so that it does not take presses meant for what is
    // beneath it.
    Json hud = Node(
        "GameUIPanel",
        {Stretch(),
         {{"type", "GameUIPanel"},
          {"countDown", "TopBar/Clock"},
          {"characterStatus", "TopBar/Status"},
          {"keyStatus", "TopBar/KeyBar"},
          {"warningEdge", "WarningEdge"},
          {"skillButton", "SkillButton"},
          {"openBoxPanel", "OpenBoxPanel"},
          {"keyItem", "KeyItem"},
          {"readyCountDown", "ReadyCountDown"},
          {"gameRadarSurvivor", "RadarSurvivor"},
          {"gameRadarHitman", "RadarHitman"},
          {"guideMesage", "GuideMessage"},
          {"gudieGesture", "Gesture"},
          {"survivorGuide", "SurvivorGuide"},
          {"hitmanGuide", "HitmanGuide"},
          {"pauseMenu", "Pause"},
          {"pauseBtn", "TopBar/PauseBtn"}}},
        {
            Node("WarningEdge",
                 {Stretch(),
                  Img("#E8454B00", {.sprite = kRing, .border = {40, 40, 40, 40}}),
                  {{"type", "WarningEdge"}}},
                 {}, false),
            TopBar(),
            Node("GuideMessage",
                 {Rt({660, 96}, {0, -212}, {0.5, 1}, {.pivot = {0.5, 1}}),
                  {{"type", "CanvasGroup"}, {"alpha", 0}, {"blocksRaycasts", false}},
                  {{"type", "GuideMesage"}, {"message", "Text"}}},
                 {Node("Back",
                       {Stretch(), Img(kDark, {.sprite = kPanel, .border = {24, 24, 24, 24}})}),
                  Node("Text", {Stretch(), Txt("", 36, kGold, {.outline = kNavy})})},
                 false),
            Node("Joystick",
                 {Rt({280, 280}, {190, 230}, {0, 0}),
                  Img("#14183A59", {.sprite = kCircle, .ray = true}),
                  {{"type", "JoyBtn"},
                   {"handle", "Handle"},
                   {"handleRange", 1},
                   {"joystickType", "Floating"}}},
                 {Node("Ring", {Stretch(), Img("#FFFFFFCC", {.sprite = kRing})}),
                  Node("Handle", {Rt({120, 120}), Img("#FFFFFFD9", {.sprite = kCircle})})}),
            Node("Gesture", {Rt({420, 110}, {250, 420}, {0, 0}), {{"type", "GesturePulse"}}},
                 {Card("Back", {420, 110}, {0, 0}, kDark),
                  Node("Text",
                       {Stretch(), Txt("按住摇杆滑动来移动", 34, kWhite, {.outline = kNavy})})},
                 false),
            SkillButton(),
            Radar("RadarSurvivor", "GameRadarSurvivor", "boxIcon", "宝箱雷达",
                  "UI/BaseView/Sprites/radar_box"),
            Radar("RadarHitman", "GameRadarHitman", "roleIcon", "求生者雷达", ""),
            OpenBoxPanel(),
            ReadyCountDown(),
            TimeEnd(),
            Guide("SurvivorGuide", "求生者玩法",
                  {"寻找宝箱，收集四把钥匙", "钥匙集齐后大门开启", "从大门逃脱，小心杀手！"}),
            Guide("HitmanGuide", "监管者玩法",
                  {"你将扮演杀手", "找到并击倒所有求生者", "在时间结束前阻止他们逃脱"}),
            Node("KeyItem",
                 {Rt({72, 72}, {0, 0}, {0, 0}),
                  Img(kGold, {.sprite = kKey}),
                  {{"type", "KeyItem"},
                   {"flyOutTime", 0.25},
                   {"flyTime", 0.6},
                   {"minFlyOutDistance", 60},
                   {"maxFlyOutDistance", 120},
                   {"startSize", {1.4, 1.4, 1}},
                   {"endSize", {0.85, 0.85, 1}}}},
                 {}, false),
            Pause(),
        });
    // Save resolves the paths by looking through the tree, so it runs once every node named above
    // is in place.
    Save(ui, "BaseView/GameUIPanel.json", hud);
}

// Only the initialiser's side effect matters; nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kAdded = Gen::AddStep("MatchHud", &Write);

}  // namespace
}  // namespace Ui
