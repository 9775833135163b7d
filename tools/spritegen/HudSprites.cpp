// The match HUD's small icons (survivor status, key, side badges of the matching screen) and
// the win view's star.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <numbers>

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

void Draw(const std::filesystem::path& ui) {
    const std::filesystem::path out = ui / "BaseView/Sprites";
    DrawStatus(out);
    DrawKey(out);
    DrawSides(out);
    DrawStar(out);
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Hud", &Draw);

}  // namespace
}  // namespace Sprites
