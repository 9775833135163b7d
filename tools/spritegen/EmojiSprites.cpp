// Round faces for the emoji bubbles: four moods, two variants each.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <string>

namespace Sprites {
namespace {

// Paints eight 64-pixel round faces and saves them as PNGs, two variants for each of four moods.
// Each face starts as an ink disc with a skin disc on top, and the mood then adds eyes and mouth
// as further fills, later ones covering earlier ones. The enumerator order matters, because the
// drawing loop casts its counter to a mood and indexes the file names with it.
enum class Mood { Smug, Scared, Happy, Crying };

Canvas Face(Mood mood, bool alt) {
    Canvas b(64, 64);
    const Rgba skin = alt ? Rgba{1.0, 0.72, 0.3, 1} : Rgba{1.0, 0.85, 0.3, 1};
    // Radius 30 under radius 27 leaves a 3-pixel ink rim, so the ink must go first.
    b.Fill([](double x, double y) { return Circle(x, y, 32, 32, 30); }, kInk);
    b.Fill([](double x, double y) { return Circle(x, y, 32, 32, 27); }, skin);
    switch (mood) {
        case Mood::Smug:
            b.Fill([](double x, double y) { return Segment(x, y, 17, 26, 27, 26, 2.5); }, kInk);
            b.Fill([](double x, double y) { return Segment(x, y, 37, 26, 47, 26, 2.5); }, kInk);
            // y grows downwards, so angles 0.3 to 2.0 run along the circle's underside, reaching
            // further right than left for a lopsided smirk.
            b.Fill([alt](double x,
                         double y) { return Arc(x, y, alt ? 36.0 : 32.0, 34, 12, 0.3, 2.0, 2.5); },
                   kInk);
            break;
        case Mood::Scared:
            for (double cx : {22.0, 42.0}) {
                b.Fill([cx](double x, double y) { return Circle(x, y, cx, 26, 6); }, kWhite);
                b.Fill([cx](double x, double y) { return Circle(x, y, cx, 26, 2.5); }, kInk);
            }
            b.Fill([alt](double x,
                         double y) { return RoundRect(x, y, 25, 38, 39, alt ? 54.0 : 50.0, 6); },
                   kInk);
            break;
        case Mood::Happy:
            b.Fill([](double x, double y) { return Arc(x, y, 22, 28, 5, 3.4, 6.0, 2.5); }, kInk);
            b.Fill([](double x, double y) { return Arc(x, y, 42, 28, 5, 3.4, 6.0, 2.5); }, kInk);
            // The maximum intersects the disc with y >= 36, leaving its lower half as an open
            // mouth.
            b.Fill([](double x, double y) { return std::fmax(Circle(x, y, 32, 36, 14), 36 - y); },
                   kInk);
            if (alt)
                b.Fill(
                    [](double x, double y) {
                        // Clipping the tongue to radius 13, one less than the mouth, keeps an ink
                        // edge below it.
                        return std::fmax(Circle(x, y, 32, 52, 7), Circle(x, y, 32, 36, 13));
                    },
                    {0.95, 0.4, 0.45, 1});
            break;
        case Mood::Crying:
            b.Fill([](double x, double y) { return Segment(x, y, 16, 28, 27, 24, 2.5); }, kInk);
            b.Fill([](double x, double y) { return Segment(x, y, 37, 24, 48, 28, 2.5); }, kInk);
            b.Fill([](double x, double y) { return Arc(x, y, 32, 54, 10, 3.6, 5.8, 2.5); }, kInk);
            b.Fill(
                [alt](double x, double y) {
                    const double t = Segment(x, y, 20, 32, 18, alt ? 56.0 : 46.0, 3.5);
                    // The minimum joins both tear streaks into one shape.
                    return alt ? std::fmin(t, Segment(x, y, 44, 32, 46, 56, 3.5)) : t;
                },
                {0.35, 0.7, 1.0, 0.9});
            break;
    }
    return b;
}

void Draw(const std::filesystem::path& ui) {
    // Same order as Mood: m = 2, v = 1 saves the alternative Happy face as kaixin_2.png.
    const char* names[] = {"deyi", "jingkong", "kaixin", "ku"};
    for (int m = 0; m < 4; ++m)
        for (int v = 0; v < 2; ++v)
            Face(static_cast<Mood>(m), v == 1)
                .Save(ui / "Emojis" /
                      (std::string(names[m]) + "_" + std::to_string(v + 1) + ".png"));
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Emojis", &Draw);

}  // namespace
}  // namespace Sprites
