// The match HUD's small icons (survivor status, key, side badges of the matching screen, pause),
// the count-in's glow, and what the result views show: star, coin, diamond, figure badges,
// the character's platforms, the sweat drop and the revive mark.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Sprites {
namespace {

const Rgba kNavy = Hex("#1B2140");
const Rgba kGold = Hex("#FFC93C");
const Rgba kGreen = Hex("#3CC46A");
const Rgba kRed = Hex("#E8454B");
constexpr int kSize = 72;
constexpr double kC = 36;

// A stroke of full width w from a to b.
Sdf Line(double ax, double ay, double bx, double by, double w) {
    return [=](double x, double y) { return Segment(x, y, ax, ay, bx, by, w / 2); };
}

Sdf Dot(double cx, double cy, double r) {
    return [=](double x, double y) { return Circle(x, y, cx, cy, r); };
}

// A circle outline of full width w.
Sdf Loop(double cx, double cy, double r, double w) {
    return [=](double x, double y) { return std::fabs(Circle(x, y, cx, cy, r)) - w / 2; };
}

// The navy-rimmed disc every round icon stands on.
Canvas Badge(Rgba face) {
    Canvas b(kSize, kSize);
    b.Fill(Dot(kC, kC, 33), kNavy);
    b.Fill(Dot(kC, kC, 28), face);
    return b;
}

// Survivor status: 0 fine, 1 being cured, 3 down (2 is never sent and looks like 0).
void DrawStatus(const std::filesystem::path& out) {
    Canvas fine = Badge(kGreen);
    fine.Fill(Dot(kC - 9, kC - 5, 4), kWhite);
    fine.Fill(Dot(kC + 9, kC - 5, 4), kWhite);
    fine.Fill(Line(kC - 10, kC + 10, kC + 10, kC + 10, 5), kWhite);
    fine.Save(out / "status_0.png");
    fine.Save(out / "status_2.png");

    Canvas cured = Badge(Hex("#3AA0FF"));
    cured.Fill(Line(kC, kC - 16, kC, kC + 16, 9), kWhite);
    cured.Fill(Line(kC - 16, kC, kC + 16, kC, 9), kWhite);
    cured.Save(out / "status_1.png");

    Canvas down = Badge(Hex("#7A7F99"));
    down.Fill(Line(kC - 13, kC - 13, kC + 13, kC + 13, 8), kRed);
    down.Fill(Line(kC - 13, kC + 13, kC + 13, kC - 13, 8), kRed);
    down.Save(out / "status_3.png");
}

// The key of the key bar and the flying key.
void DrawKey(const std::filesystem::path& out) {
    Canvas key(kSize, kSize);
    key.Fill(Loop(22, 36, 12, 8), kGold);
    key.Fill(Line(32, 36, 62, 36, 8), kGold);
    key.Fill(Line(52, 36, 52, 48, 7), kGold);
    key.Fill(Line(62, 36, 62, 46, 7), kGold);
    key.Save(out / "key.png");
}

// Side badges of the matching screen: unknown, survivor, hitman.
void DrawSides(const std::filesystem::path& out) {
    const Rgba soft = Hex("#C9D2FF");
    Canvas unknown(kSize, kSize);
    unknown.Fill(Dot(kC, kC, 33), kNavy);
    unknown.Fill(Loop(kC, kC, 24, 6), soft);
    unknown.Fill(Dot(kC, kC + 14, 4), soft);
    unknown.Save(out / "side_unknown.png");

    Canvas survivor = Badge(kGreen);
    survivor.Fill(Dot(kC, kC - 8, 9), kWhite);
    survivor.Fill(Line(kC, kC + 2, kC, kC + 18, 14), kWhite);
    survivor.Save(out / "side_survivor.png");

    Canvas hitman = Badge(kRed);
    hitman.Fill(Line(kC - 12, kC + 12, kC + 12, kC - 12, 7), kWhite);
    hitman.Fill(Line(kC + 5, kC - 12, kC + 12, kC - 5, 7), kWhite);
    hitman.Save(out / "side_hitman.png");
}

// A five-pointed star of the win view, its radius swelling towards the points.
void DrawStar(const std::filesystem::path& out) {
    Canvas star(96, 96);
    star.Fill(
        [](double x, double y) {
            const double angle = std::atan2(y - 48, x - 48);
            const double k = (std::cos(5 * (angle + std::numbers::pi / 2)) + 1) / 2;
            return std::hypot(x - 48, y - 48) - (20 + 24 * std::pow(k, 2));
        },
        kGold);
    star.Save(out / "star.png");
}

// An ellipse with half axes a and b, its distance scaled to roughly pixels.
Sdf Oval(double cx, double cy, double a, double b) {
    return [=](double x, double y) {
        return (std::hypot((x - cx) / a, (y - cy) / b) - 1) * std::fmin(a, b);
    };
}

// A shape with a navy rim of width w around it.
void Rimmed(Canvas& c, const Sdf& shape, Rgba face, double w = 4) {
    c.Fill([&](double x, double y) { return shape(x, y) - w; }, kNavy);
    c.Fill(shape, face);
}

// The pause button: two white bars on a navy disc.
void DrawPause(const std::filesystem::path& out) {
    Canvas pause(kSize, kSize);
    pause.Fill(Dot(kC, kC, 33), kNavy);
    pause.Fill(Loop(kC, kC, 30, 3), Hex("#C9D2FF"));
    pause.Fill(Line(kC - 8, kC - 13, kC - 8, kC + 13, 9), kWhite);
    pause.Fill(Line(kC + 8, kC - 13, kC + 8, kC + 13, 9), kWhite);
    pause.Save(out / "pause.png");
}

// The flash behind the count-in: white, fading out from the middle.
void DrawGlow(const std::filesystem::path& out) {
    Canvas glow(256, 256);
    glow.Fill([](double x, double y) { return std::hypot(x - 128, y - 128) / 127 - 0.5; }, kWhite);
    glow.Save(out / "glow.png");
}

// A gold coin with a square hole, and a cut diamond.
void DrawMoney(const std::filesystem::path& out) {
    Canvas coin(96, 96);
    Rimmed(coin, Dot(48, 48, 40), Hex("#E0A020"));
    coin.Fill(Dot(48, 48, 33), kGold);
    coin.Fill(Loop(48, 48, 27, 3), Hex("#FFE49A"));
    coin.Fill([](double x, double y) { return RoundRect(x, y, 39, 39, 57, 57, 3); },
              Hex("#C98A1B"));
    coin.Fill(Dot(36, 34, 5), {1, 1, 1, 0.7});
    coin.Save(out / "coin.png");

    Canvas gem(96, 96);
    const Points outline = {{26, 22}, {70, 22}, {88, 42}, {48, 86}, {8, 42}};
    Rimmed(
        gem, [&](double x, double y) { return Polygon(x, y, outline); }, Hex("#3FC6EE"));
    const Points table = {{26, 22}, {70, 22}, {80, 42}, {16, 42}};
    gem.Fill([&](double x, double y) { return Polygon(x, y, table); }, Hex("#9AEEFF"));
    const Points pavilion = {{30, 42}, {66, 42}, {48, 82}};
    gem.Fill([&](double x, double y) { return Polygon(x, y, pavilion); }, Hex("#6FE3FF"));
    gem.Fill(Line(30, 28, 40, 28, 4), {1, 1, 1, 0.8});
    gem.Save(out / "diamond.png");
}

// Figure badges of the result views: keys found, survivors cured, survivors downed.
void DrawFigures(const std::filesystem::path& out) {
    Canvas key = Badge(kGold);
    key.Fill(Loop(24, 36, 8, 6), kNavy);
    key.Fill(Line(31, 36, 54, 36, 6), kNavy);
    key.Fill(Line(47, 36, 47, 45, 5), kNavy);
    key.Fill(Line(54, 36, 54, 44, 5), kNavy);
    key.Save(out / "figure_key.png");

    Canvas rescue = Badge(Hex("#3AA0FF"));
    rescue.Fill(Dot(kC - 8, kC - 5, 9), kWhite);
    rescue.Fill(Dot(kC + 8, kC - 5, 9), kWhite);
    const Points tip = {{kC - 16.5, kC - 1}, {kC + 16.5, kC - 1}, {kC, kC + 17}};
    rescue.Fill([&](double x, double y) { return Polygon(x, y, tip); }, kWhite);
    rescue.Save(out / "figure_rescue.png");

    Canvas kill = Badge(kRed);
    kill.Fill(Dot(kC, kC - 4, 15), kWhite);
    kill.Fill(
        [](double x, double y) { return RoundRect(x, y, kC - 9, kC + 4, kC + 9, kC + 17, 3); },
        kWhite);
    kill.Fill(Dot(kC - 6, kC - 5, 4.5), kRed);
    kill.Fill(Dot(kC + 6, kC - 5, 4.5), kRed);
    kill.Fill(Line(kC - 3, kC + 9, kC - 3, kC + 16, 2.5), kRed);
    kill.Fill(Line(kC + 3, kC + 9, kC + 3, kC + 16, 2.5), kRed);
    kill.Save(out / "figure_kill.png");
}

// The stage the result views stand a character on, one colour per side.
void DrawPlatforms(const std::filesystem::path& out) {
    for (auto [name, face] : {std::pair{"platform_survivor.png", Hex("#3CC46A")},
                              std::pair{"platform_hitman.png", Hex("#E8454B")}}) {
        Canvas p(300, 96);
        p.Fill(Oval(150, 54, 146, 40), kNavy);
        p.Fill(Oval(150, 48, 140, 36), face);
        p.Fill(Oval(150, 44, 112, 24), {1, 1, 1, 0.25});
        p.Save(out / name);
    }
}

// The lose view's sweat drop and the revive view's exclamation mark.
void DrawMarks(const std::filesystem::path& out) {
    Canvas drop(64, 88);
    const Points cone = {{32, 4}, {53, 52}, {11, 52}};
    const auto shape = [&](double x, double y) {
        return std::fmin(Polygon(x, y, cone), Circle(x, y, 32, 58, 23));
    };
    Rimmed(drop, shape, Hex("#6FE3FF"), 3);
    drop.Fill(Dot(24, 58, 6), {1, 1, 1, 0.8});
    drop.Save(out / "sweat.png");

    Canvas mark = Badge(kGold);
    mark.Fill(Line(kC, kC - 18, kC, kC + 6, 9), kNavy);
    mark.Fill(Dot(kC, kC + 17, 5), kNavy);
    mark.Save(out / "mark.png");

    // The revive view's countdown: a plain thick ring that the view fills around.
    Canvas ring(256, 256);
    ring.Fill(Loop(128, 128, 112, 26), kWhite);
    ring.Save(out / "countdown_ring.png");

    // The rewarded-video sign on the buttons that play one (white, tinted by the button).
    Canvas video(56, 56);
    video.Fill(
        [](double x, double y) { return std::fabs(RoundRect(x, y, 4, 10, 52, 46, 8)) - 2.5; },
        kWhite);
    const Points play = {{22, 18}, {38, 28}, {22, 38}};
    video.Fill([&](double x, double y) { return Polygon(x, y, play); }, kWhite);
    video.Save(out / "video.png");
}

void Draw(const std::filesystem::path& ui) {
    const std::filesystem::path out = ui / "BaseView/Sprites";
    DrawStatus(out);
    DrawKey(out);
    DrawSides(out);
    DrawStar(out);
    DrawPause(out);
    DrawGlow(out);
    DrawMoney(out);
    DrawFigures(out);
    DrawPlatforms(out);
    DrawMarks(out);
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Hud", &Draw);

}  // namespace
}  // namespace Sprites
