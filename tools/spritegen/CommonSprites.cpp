// The white shapes the UI tints: panels and buttons for nine-slicing, bars, discs and rings.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>

namespace Sprites {
namespace {

// A white rounded panel with a faint lower rim (borders 24).
Canvas Panel() {
    Canvas b(64, 64);
    b.Fill([](double x, double y) { return RoundRect(x, y, 1, 1, 63, 63, 20); },
           {0.86, 0.86, 0.88, 1});
    b.Fill([](double x, double y) { return RoundRect(x, y, 1, 1, 63, 59, 20); }, kWhite);
    return b;
}

// A white button with a thicker shaded bottom so it reads as pressable (borders 24).
Canvas ButtonShape() {
    Canvas b(64, 64);
    b.Fill([](double x, double y) { return RoundRect(x, y, 1, 3, 63, 63, 18); },
           {0.72, 0.72, 0.75, 1});
    b.Fill([](double x, double y) { return RoundRect(x, y, 1, 1, 63, 56, 18); }, kWhite);
    b.Fill([](double x, double y) { return RoundRect(x, y, 8, 6, 56, 16, 5); }, {1, 1, 1, 0.35});
    return b;
}

Canvas Pill() {
    Canvas b(32, 16);
    b.Fill([](double x, double y) { return RoundRect(x, y, 0.5, 0.5, 31.5, 15.5, 7.5); }, kWhite);
    return b;
}

Canvas Disc(int size) {
    Canvas b(size, size);
    const double r = size / 2.0;
    b.Fill([r](double x, double y) { return Circle(x, y, r, r, r - 1); }, kWhite);
    return b;
}

// A faint disc inside a white rim of half width `width`.
Canvas Ring(int size, double width) {
    Canvas b(size, size);
    const double r = size / 2.0;
    b.Fill([r](double x, double y) { return Circle(x, y, r, r, r - 1); }, {1, 1, 1, 0.25});
    b.Fill([r, width](double x,
                      double y) { return std::fabs(Circle(x, y, r, r, r - 1 - width)) - width; },
           kWhite);
    return b;
}

void Draw(const std::filesystem::path& ui) {
    Panel().Save(ui / "Common/panel.png");
    ButtonShape().Save(ui / "Common/button.png");
    Pill().Save(ui / "Common/bar.png");
    Disc(128).Save(ui / "Common/circle.png");
    Ring(192, 6).Save(ui / "Common/ring.png");
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Common", &Draw);

}  // namespace
}  // namespace Sprites
