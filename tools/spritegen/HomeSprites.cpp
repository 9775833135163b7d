// The home screen's icons: coin and diamond, the top bar's buttons, the side switches, the
// entry buttons and their markers, the tutorial's hand and mask, the rank road's boxes and
// marks; and the reward icons of the rank ladder (coins, diamonds and every character) in
// RankSprite, plain and on a badge.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Sprites {
namespace {

const Rgba kNavy = Hex("#1B2140");
const Rgba kGold = Hex("#FFC93C");
const Rgba kGoldDark = Hex("#C98A12");
const Rgba kGem = Hex("#6FE3FF");
const Rgba kGemDark = Hex("#2A8FC9");
const Rgba kGreen = Hex("#3CC46A");
const Rgba kRed = Hex("#E8454B");
const Rgba kGrey = Hex("#7A7F99");
const Rgba kOrange = Hex("#FF8A3D");

Sdf Dot(double cx, double cy, double r) {
    return [=](double x, double y) { return Circle(x, y, cx, cy, r); };
}
Sdf Line(double ax, double ay, double bx, double by, double w) {
    return [=](double x, double y) { return Segment(x, y, ax, ay, bx, by, w / 2); };
}
Sdf Box(double x0, double y0, double x1, double y1, double r) {
    return [=](double x, double y) { return RoundRect(x, y, x0, y0, x1, y1, r); };
}
Sdf Poly(Points pts) {
    return [pts = std::move(pts)](double x, double y) { return Polygon(x, y, pts); };
}
// The outline of a shape, `w` wide, grown out of it.
Sdf Grown(Sdf shape, double w) {
    return [shape = std::move(shape), w](double x, double y) { return shape(x, y) - w; };
}
// A shape drawn on a grid of its own, scaled by k and moved by `off` on both axes.
Sdf Placed(Sdf shape, double k, double off = 0) {
    return [shape = std::move(shape), k, off](double x, double y) {
        return shape((x - off) / k, (y - off) / k) * k;
    };
}

// A gold coin with a raised rim and a star, on a 64 grid.
void PaintCoin(Canvas& c, double k) {
    c.Fill(Placed(Dot(32, 33, 29), k), kGoldDark);
    c.Fill(Placed(Dot(32, 31, 28), k), kGold);
    c.Fill(Placed([](double x, double y) { return std::fabs(Circle(x, y, 32, 31, 21)) - 1.5; }, k),
           kGoldDark);
    c.Fill(Placed(Poly(StarPoints(32, 31, 13, 6)), k), Hex("#FFF1B8"));
}

// A cut gem with three facets, on a 64 grid.
void PaintDiamond(Canvas& c, double k, double off = 0) {
    const Points outline = {{14, 24}, {24, 12}, {40, 12}, {50, 24}, {32, 54}};
    c.Fill(Placed(Grown(Poly(outline), 2.5), k, off), kGemDark);
    c.Fill(Placed(Poly(outline), k, off), kGem);
    c.Fill(Placed(Poly({{14, 24}, {50, 24}, {32, 54}}), k, off), Hex("#46C3F0"));
    c.Fill(Placed(Poly({{24, 12}, {40, 12}, {34, 24}, {30, 24}}), k, off), Hex("#D8F8FF"));
}

Canvas Coin() {
    Canvas c(64, 64);
    PaintCoin(c, 1);
    return c;
}

Canvas Diamond() {
    Canvas c(64, 64);
    PaintDiamond(c, 1);
    return c;
}

Canvas Plus() {
    Canvas c(48, 48);
    c.Fill(Dot(24, 24, 22), Hex("#238A47"));
    c.Fill(Dot(24, 23, 20), kGreen);
    c.Fill(Line(24, 13, 24, 33, 7), kWhite);
    c.Fill(Line(14, 23, 34, 23, 7), kWhite);
    return c;
}

// A white gear for tinting.
Canvas Gear() {
    Canvas c(64, 64);
    auto gear = [](double x, double y) {
        const double dx = x - 32, dy = y - 32;
        const double a = std::atan2(dy, dx);
        const double teeth = std::cos(a * 8) > 0.2 ? 27.0 : 21.0;
        return std::hypot(dx, dy) - teeth;
    };
    c.Fill(gear, kWhite);
    c.Fill(Dot(32, 32, 9), kNavy);
    return c;
}

Canvas Chevron() {
    Canvas c(32, 32);
    c.Fill(Line(7, 11, 16, 21, 5), kWhite);
    c.Fill(Line(16, 21, 25, 11, 5), kWhite);
    return c;
}

// A round switch with a music note or a speaker; off is grey and struck through.
Canvas Switch(bool music, bool on) {
    Canvas c(80, 80);
    c.Fill(Dot(40, 40, 38), kNavy);
    c.Fill(Dot(40, 40, 33), on ? Hex("#3AA0FF") : kGrey);
    if (music) {
        c.Fill(Line(34, 22, 34, 52, 5), kWhite);
        c.Fill(Line(34, 22, 52, 18, 5), kWhite);
        c.Fill(Line(52, 18, 52, 48, 5), kWhite);
        c.Fill(Dot(29, 54, 7), kWhite);
        c.Fill(Dot(47, 50, 7), kWhite);
    } else {
        c.Fill(Box(20, 32, 30, 48, 2), kWhite);
        c.Fill(Poly({{28, 33}, {44, 20}, {44, 60}, {28, 47}}), kWhite);
        c.Fill([](double x, double y) { return Arc(x, y, 46, 40, 12, -0.9, 0.9, 2.5); }, kWhite);
        c.Fill([](double x, double y) { return Arc(x, y, 46, 40, 20, -0.8, 0.8, 2.5); }, kWhite);
    }
    if (!on)
        c.Fill(Line(18, 62, 62, 18, 6), kRed);
    return c;
}

Canvas RedDot() {
    Canvas c(28, 28);
    c.Fill(Dot(14, 14, 13), kWhite);
    c.Fill(Dot(14, 14, 10), kRed);
    return c;
}

// The round entry buttons: a calendar, a task list and a question mark.
Canvas EntryIcon(int kind) {
    Canvas c(88, 88);
    c.Fill(Dot(44, 45, 42), Hex("#141A36"));
    c.Fill(Dot(44, 43, 40), kind == 0 ? kOrange : kind == 1 ? Hex("#3CC46A") : Hex("#3AA0FF"));
    if (kind == 0) {
        c.Fill(Box(22, 26, 66, 64, 6), kWhite);
        c.Fill(Box(22, 26, 66, 36, 6), kRed);
        for (double x : {32.0, 56.0})
            c.Fill(Line(x, 20, x, 30, 5), kNavy);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                c.Fill(Box(28 + i * 12, 42 + j * 10, 36 + i * 12, 48 + j * 10, 1.5), kNavy);
    } else if (kind == 1) {
        c.Fill(Box(26, 20, 62, 68, 5), kWhite);
        c.Fill(Box(36, 16, 52, 24, 3), kNavy);
        for (int i = 0; i < 3; ++i) {
            c.Fill(Line(32, 34 + i * 11, 36, 38 + i * 11, 3.5), kGreen);
            c.Fill(Line(36, 38 + i * 11, 42, 31 + i * 11, 3.5), kGreen);
            c.Fill(Line(46, 35 + i * 11, 56, 35 + i * 11, 4), kNavy);
        }
    } else {
        c.Fill([](double x, double y) { return Arc(x, y, 44, 35, 11, -3.3, 0.9, 4.5); }, kWhite);
        c.Fill(Line(50, 43, 44, 50, 9), kWhite);
        c.Fill(Line(44, 50, 44, 54, 9), kWhite);
        c.Fill(Dot(44, 65, 5), kWhite);
    }
    return c;
}

// The tutorial's pointing hand, index finger up-left.
Canvas Hand() {
    Canvas c(96, 96);
    auto hand = [](double x, double y) {
        return std::fmin(
            std::fmin(RoundRect(x, y, 34, 40, 78, 84, 16), Segment(x, y, 26, 14, 44, 44, 8)),
            std::fmin(Segment(x, y, 48, 44, 52, 34, 6), Segment(x, y, 60, 46, 64, 38, 6)));
    };
    c.Fill([&](double x, double y) { return hand(x, y) - 4; }, kNavy);
    c.Fill(hand, kWhite);
    c.Fill(Box(40, 72, 74, 84, 6), Hex("#D9DEF5"));
    return c;
}

// The tutorial mask's hole: opaque outside a soft-edged circle. Drawn white, tinted dark.
Canvas Hole() {
    Canvas c(256, 256);
    c.Fill([](double x, double y) { return -Circle(x, y, 128, 128, 112); }, kWhite);
    c.Fill([](double x, double y) { return std::fabs(Circle(x, y, 128, 128, 114)) - 3; },
           {1, 1, 1, 0.7});
    return c;
}

// A treasure chest; open shows its raised lid and the light inside.
Canvas Chest(bool open) {
    Canvas c(96, 96);
    const Rgba wood = Hex("#B8652E"), dark = Hex("#7A3E17");
    if (open) {
        c.Fill(Dot(48, 40, 30), {1, 0.95, 0.6, 0.55});
        c.Fill(Poly({{16, 40}, {80, 40}, {72, 14}, {24, 14}}), dark);
        c.Fill(Poly({{20, 38}, {76, 38}, {69, 18}, {27, 18}}), wood);
        c.Fill(Box(18, 44, 78, 52, 2), Hex("#FFE27A"));
    } else {
        c.Fill(Box(14, 24, 82, 50, 14), dark);
        c.Fill(Box(18, 28, 78, 48, 11), wood);
    }
    c.Fill(Box(14, 48, 82, 86, 6), dark);
    c.Fill(Box(18, 52, 78, 82, 4), wood);
    c.Fill(Box(14, 46, 82, 54, 2), kGold);
    c.Fill(Box(40, 44, 56, 64, 3), kGold);
    c.Fill(Dot(48, 56, 3), dark);
    return c;
}

Canvas Lock() {
    Canvas c(48, 48);
    c.Fill([](double x, double y) { return std::fabs(Circle(x, y, 24, 20, 10)) - 3.5; }, kGrey);
    c.Fill(Box(10, 20, 38, 44, 6), kNavy);
    c.Fill(Box(12, 22, 36, 42, 5), kGrey);
    c.Fill(Dot(24, 30, 4), kNavy);
    c.Fill(Line(24, 30, 24, 37, 3.5), kNavy);
    return c;
}

// The ladder's rank marks: reached (gold with a star) and not yet (a hollow ring).
Canvas LadderDot(bool reached) {
    Canvas c(44, 44);
    c.Fill(Dot(22, 22, 20), kNavy);
    if (reached) {
        c.Fill(Dot(22, 22, 16), kGold);
        c.Fill(Poly(StarPoints(22, 22, 10, 4.5)), kWhite);
    } else {
        c.Fill([](double x, double y) { return std::fabs(Circle(x, y, 22, 22, 13)) - 3; }, kGrey);
    }
    return c;
}

// The claimed stamp: a green seal with a tick.
Canvas Stamp() {
    Canvas c(120, 120);
    c.Fill([](double x, double y) { return std::fabs(Circle(x, y, 60, 60, 52)) - 5; },
           {0.24, 0.77, 0.42, 0.95});
    c.Fill(Dot(60, 60, 40), {0.24, 0.77, 0.42, 0.85});
    c.Fill(Line(40, 60, 54, 74, 11), kWhite);
    c.Fill(Line(54, 74, 82, 44, 11), kWhite);
    return c;
}

// A soft radial glow, white for tinting.
Canvas Glow() {
    Canvas c(128, 128);
    for (int ring = 0; ring < 16; ++ring) {
        const double r = 62 - ring * 3.6;
        c.Fill(Dot(64, 64, r), {1, 1, 1, 0.07});
    }
    return c;
}

// The side switch under a model: a pill, lit gold when pinned.
Canvas RolePill(bool on) {
    Canvas c(240, 84);
    c.Fill(Box(2, 6, 238, 82, 36), on ? kGoldDark : Hex("#141A36"));
    c.Fill(Box(2, 2, 238, 76, 36), on ? kGold : Hex("#3A4590"));
    if (!on)
        c.Fill(
            [](double x, double y) { return std::fabs(RoundRect(x, y, 5, 5, 235, 73, 33)) - 1.5; },
            Hex("#7C88D0"));
    return c;
}

// The side title ribbon over the switch.
Canvas TitleRibbon(bool on) {
    Canvas c(220, 56);
    const Rgba face = on ? Hex("#FF8A3D") : Hex("#2C3570");
    c.Fill(Poly({{0, 8}, {220, 8}, {206, 28}, {220, 48}, {0, 48}, {14, 28}}), face);
    c.Fill(Box(14, 12, 206, 20, 3), {1, 1, 1, on ? 0.3 : 0.12});
    return c;
}

// The pedestal under a home model.
Canvas Pedestal() {
    Canvas c(300, 96);
    auto ellipse = [](double cx, double cy, double rx, double ry) {
        return [=](double x, double y) {
            return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::fmin(rx, ry);
        };
    };
    c.Fill(ellipse(150, 56, 146, 36), Hex("#141A36", 0.9));
    c.Fill(ellipse(150, 46, 140, 34), Hex("#4A56A8"));
    c.Fill(ellipse(150, 44, 120, 26), Hex("#5E6BC4"));
    return c;
}

// A character's face in its body colour, for the reward icons.
void PaintFace(Canvas& c, double cx, double cy, double r, Rgba body, bool hitman) {
    c.Fill(Dot(cx, cy + r * 0.06, r), kInk);
    c.Fill(Dot(cx, cy, r * 0.9), body);
    c.Fill(Dot(cx, cy - r * 0.05, r * 0.58), hitman ? Hex("#2A2630") : Hex("#F2C9A0"));
    const Rgba eye = hitman ? Hex("#FF5A5A") : kInk;
    c.Fill(Dot(cx - r * 0.22, cy - r * 0.1, r * 0.1), eye);
    c.Fill(Dot(cx + r * 0.22, cy - r * 0.1, r * 0.1), eye);
    if (hitman) {
        c.Fill(Line(cx - r * 0.36, cy - r * 0.34, cx - r * 0.1, cy - r * 0.22, r * 0.08), eye);
        c.Fill(Line(cx + r * 0.36, cy - r * 0.34, cx + r * 0.1, cy - r * 0.22, r * 0.08), eye);
    } else {
        c.Fill([=](double x,
                   double y) { return Arc(x, y, cx, cy + r * 0.05, r * 0.25, 0.5, 2.6, r * 0.05); },
               kInk);
    }
}

// The badge the underscore variants stand on (the home badge's corner).
void PaintBadge(Canvas& c) {
    c.Fill(Dot(48, 49, 46), kNavy);
    c.Fill(Dot(48, 47, 43), Hex("#3A4590"));
    c.Fill([](double x, double y) { return std::fabs(Circle(x, y, 48, 47, 40)) - 2; }, kGold);
}

const Rgba kSurvivorBody[6] = {Hex("#FF8A2A"), Hex("#7BD35B"), Hex("#B58B4C"),
                               Hex("#5D7896"), Hex("#F4F7F6"), Hex("#8E5BD6")};
const Rgba kHitmanBody[6] = {Hex("#8E3B2E"), Hex("#2D2240"), Hex("#6A2C91"),
                             Hex("#3B3F4A"), Hex("#1FB7C9"), Hex("#7A4E2D")};

// Reward icon `key` (1 coins, 2 diamonds, otherwise a character code), plain or on a badge.
Canvas RewardIcon(int key, bool badge) {
    Canvas c(96, 96);
    if (badge)
        PaintBadge(c);
    const double k = badge ? 1.05 : 1.4;
    const double off = badge ? 14.4 : 3.2;  // centres the 64 grid
    if (key == 1) {
        c.Fill(Placed(Dot(26, 36, 20), k, off), kGoldDark);
        c.Fill(Placed(Dot(26, 34, 19), k, off), kGold);
        c.Fill(Placed(Dot(38, 30, 22), k, off), kGoldDark);
        c.Fill(Placed(Dot(38, 28, 21), k, off), kGold);
        c.Fill(Placed(Poly(StarPoints(38, 28, 11, 5)), k, off), Hex("#FFF1B8"));
        return c;
    }
    if (key == 2) {
        PaintDiamond(c, k, off);
        return c;
    }
    const bool hitman = key > 1000;
    const int id = hitman ? key - 1000 : key;
    const Rgba body = (hitman ? kHitmanBody : kSurvivorBody)[(id - 1) % 6];
    PaintFace(c, 48, 48, badge ? 30 : 40, body, hitman);
    return c;
}

void Draw(const std::filesystem::path& ui) {
    const std::filesystem::path home = ui / "Home";
    Coin().Save(home / "coin.png");
    Diamond().Save(home / "diamond.png");
    Plus().Save(home / "plus.png");
    Gear().Save(home / "gear.png");
    Chevron().Save(home / "chevron.png");
    Switch(true, true).Save(home / "music_on.png");
    Switch(true, false).Save(home / "music_off.png");
    Switch(false, true).Save(home / "sound_on.png");
    Switch(false, false).Save(home / "sound_off.png");
    RedDot().Save(home / "red_dot.png");
    EntryIcon(0).Save(home / "sign.png");
    EntryIcon(1).Save(home / "task.png");
    EntryIcon(2).Save(home / "help.png");
    Hand().Save(home / "hand.png");
    Hole().Save(home / "guide_hole.png");
    Chest(false).Save(home / "box_close.png");
    Chest(true).Save(home / "box_open.png");
    Lock().Save(home / "lock.png");
    LadderDot(true).Save(home / "dot_on.png");
    LadderDot(false).Save(home / "dot_off.png");
    Stamp().Save(home / "stamp.png");
    Glow().Save(home / "glow.png");
    RolePill(false).Save(home / "role_off.png");
    RolePill(true).Save(home / "role_on.png");
    TitleRibbon(false).Save(home / "title_off.png");
    TitleRibbon(true).Save(home / "title_on.png");
    Pedestal().Save(home / "pedestal.png");
    // Keys 1 and 2 are coins and diamonds, so survivors 1 and 2 (owned from the start, never a
    // reward) have no icon of their own here.
    std::vector<int> keys = {1, 2};
    for (int id = 3; id <= 6; ++id)
        keys.push_back(id);
    for (int id = 1; id <= 6; ++id)
        keys.push_back(1000 + id);
    for (int key : keys) {
        const std::string n = std::to_string(key);
        RewardIcon(key, false).Save(ui / "RankSprite" / (n + ".png"));
        RewardIcon(key, true).Save(ui / "RankSprite" / ("_" + n + ".png"));
    }
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Home", &Draw);

}  // namespace
}  // namespace Sprites
