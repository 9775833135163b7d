// The world markers over characters: the alert badge and the tutorial's pointing arrow.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>

namespace Sprites {
namespace {

// A yellow badge with an exclamation mark.
Canvas ExclamationMark() {
    Canvas b(64, 96);
    b.Fill([](double x, double y) { return RoundRect(x, y, 8, 2, 56, 94, 24); }, kInk);
    b.Fill([](double x, double y) { return RoundRect(x, y, 12, 6, 52, 90, 20); },
           {1.0, 0.82, 0.2, 1});
    b.Fill([](double x, double y) { return Segment(x, y, 32, 20, 32, 56, 6); }, kInk);
    b.Fill([](double x, double y) { return Circle(x, y, 32, 74, 7); }, kInk);
    return b;
}

// A downward arrow for the tutorial pointer, outlined in ink.
Canvas PointerArrow() {
    Canvas b(64, 80);
    auto arrow = [](double x, double y) {
        // A triangle with its tip at the bottom centre, on a rounded shaft.
        const double d1 = (x - 32) * 0.8 + (y - 76) * 0.6, d2 = -(x - 32) * 0.8 + (y - 76) * 0.6;
        const double tri = std::fmax(std::fmax(d1, d2), 36 - y);
        return std::fmin(tri, RoundRect(x, y, 20, 4, 44, 42, 6));
    };
    b.Fill([&](double x, double y) { return arrow(x, y) - 3; }, kInk);
    b.Fill(arrow, {1.0, 0.55, 0.2, 1});
    return b;
}

void Draw(const std::filesystem::path& ui) {
    ExclamationMark().Save(ui / "UIItem/Sprites/exclamation.png");
    PointerArrow().Save(ui / "UIItem/Sprites/pointer.png");
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Markers", &Draw);

}  // namespace
}  // namespace Sprites
