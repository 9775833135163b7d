// The rank ladder's badges (nine tiers, bronze to legend, in a small and a home-screen size)
// and the one-to-three star marks of the step within a rank.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <string>

namespace Sprites {
namespace {

const Rgba kTier[9] = {{0.80, 0.50, 0.26, 1}, {0.72, 0.76, 0.82, 1}, {1.00, 0.77, 0.20, 1},
                       {0.38, 0.84, 0.78, 1}, {0.40, 0.64, 1.00, 1}, {0.68, 0.46, 1.00, 1},
                       {1.00, 0.46, 0.34, 1}, {0.93, 0.30, 0.56, 1}, {1.00, 0.86, 0.36, 1}};

// A shield badge in the tier's colour with a star; the home version is larger, with wings.
// Shapes are laid out on a 128 grid and scaled by k.
Canvas RankBadge(int tier, bool home) {
    const int size = home ? 192 : 128;
    const double k = size / 128.0;
    Canvas b(size, size);
    const Rgba c = kTier[tier];
    const Rgba dark{c.r * 0.62, c.g * 0.62, c.b * 0.62, 1};
    const Rgba light{std::fmin(1.0, c.r * 0.55 + 0.45), std::fmin(1.0, c.g * 0.55 + 0.45),
                     std::fmin(1.0, c.b * 0.55 + 0.45), 1};
    auto shield = [k](double grow) {
        return [k, grow, tip = Points{{22 - grow, 60}, {106 + grow, 60}, {64, 118 + grow}}](
                   double x, double y) {
            x /= k;
            y /= k;
            return std::fmin(RoundRect(x, y, 22 - grow, 14 - grow, 106 + grow, 76, 22),
                             Polygon(x, y, tip)) *
                   k;
        };
    };
    if (home)
        for (int side = -1; side <= 1; side += 2) {
            const double wx = 64 + side * 46.0;
            const Points wing = {{64, 40}, {wx + side * 16.0, 30}, {wx, 88}, {64, 80}};
            b.Fill([k, &wing](double x, double y) { return Polygon(x / k, y / k, wing) * k; },
                   dark);
        }
    b.Fill(shield(4), dark);
    b.Fill(shield(0), c);
    b.Fill([k](double x, double y) { return RoundRect(x / k, y / k, 30, 20, 98, 34, 7) * k; },
           {light.r, light.g, light.b, 0.8});
    const Points star = StarPoints(64, 62, 26, 11);
    b.Fill([k, &star](double x, double y) { return Polygon(x / k, y / k, star) * k; }, kWhite);
    // Higher tiers carry more pips under the star.
    const int pips = tier % 3 + 1;
    for (int i = 0; i < pips; ++i) {
        const double px = 64 + (i - (pips - 1) / 2.0) * 14;
        b.Fill([k, px](double x, double y) { return Circle(x / k, y / k, px, 96, 4.5) * k; },
               light);
    }
    return b;
}

Canvas RankLevel(int stars) {
    Canvas b(96, 32);
    for (int i = 0; i < stars; ++i) {
        const double cx = 48 + (i - (stars - 1) / 2.0) * 30;
        const Points shadow = StarPoints(cx, 17, 14, 6), star = StarPoints(cx, 16, 12, 5);
        b.Fill([&](double x, double y) { return Polygon(x, y, shadow); }, {0.55, 0.38, 0.08, 1});
        b.Fill([&](double x, double y) { return Polygon(x, y, star); }, {1.0, 0.80, 0.22, 1});
    }
    return b;
}

void Draw(const std::filesystem::path& ui) {
    for (int tier = 0; tier < 9; ++tier) {
        const std::string n = std::to_string(tier + 1);
        RankBadge(tier, false).Save(ui / "RankSprite" / ("rank_" + n + ".png"));
        RankBadge(tier, true).Save(ui / "RankSprite" / ("rank_home_" + n + ".png"));
    }
    for (int stars = 1; stars <= 3; ++stars)
        RankLevel(stars).Save(ui / "RankSprite" / ("rank_level_" + std::to_string(stars) + ".png"));
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Rank", &Draw);

}  // namespace
}  // namespace Sprites
