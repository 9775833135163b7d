// The character shop's art: a portrait card of every character (UI/CharacterSprite, named by
// the Icon column), its round icon for the trial button (UI/CharacterIcon, "Survivor_<id>" and
// "Hitman_<id>"), and the level bar's two segments.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <string>

namespace Sprites {
namespace {

// The body colours of the characters' models, by id.
const Rgba kSurvivorBody[6] = {Hex("#FF8A2A"), Hex("#7BD35B"), Hex("#B58B4C"),
                               Hex("#5D7896"), Hex("#F4F7F6"), Hex("#8E5BD6")};
// What each one wears on top: cap, leaf, hat, helmet, nurse cap, goggles.
const Rgba kSurvivorMark[6] = {Hex("#2F6FD6"), Hex("#4CC23A"), Hex("#6B4A22"),
                               Hex("#C9D2DC"), Hex("#E23B3B"), Hex("#38E1FF")};
const Rgba kHitmanBody[6] = {Hex("#8E3B2E"), Hex("#2D2240"), Hex("#6A2C91"),
                             Hex("#3B3F4A"), Hex("#1FB7C9"), Hex("#7A4E2D")};
const Rgba kHitmanMark[6] = {Hex("#C9D2DC"), Hex("#B8A8FF"), Hex("#FF4FA0"),
                             Hex("#12131A"), Hex("#FFFFFF"), Hex("#6BE36B")};
const Rgba kSkin = Hex("#F2C9A0");
const Rgba kMask = Hex("#2A2630");

Sdf Dot(double cx, double cy, double r) {
    return [=](double x, double y) { return Circle(x, y, cx, cy, r); };
}
Sdf Box(double x0, double y0, double x1, double y1, double r) {
    return [=](double x, double y) { return RoundRect(x, y, x0, y0, x1, y1, r); };
}
Sdf Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::fmin(rx, ry);
    };
}

// Eyes and mouth of a face of radius r: survivors smile, hitmen glare in red.
void PaintFeatures(Canvas& c, double cx, double cy, double r, bool hitman) {
    const Rgba eye = hitman ? Hex("#FF5A5A") : kInk;
    c.Fill(Dot(cx - r * 0.36, cy - r * 0.05, r * 0.14), eye);
    c.Fill(Dot(cx + r * 0.36, cy - r * 0.05, r * 0.14), eye);
    if (hitman) {
        c.Fill(
            [=](double x, double y) {
                return Segment(x, y, cx - r * 0.6, cy - r * 0.42, cx - r * 0.16, cy - r * 0.22,
                               r * 0.07);
            },
            eye);
        c.Fill(
            [=](double x, double y) {
                return Segment(x, y, cx + r * 0.6, cy - r * 0.42, cx + r * 0.16, cy - r * 0.22,
                               r * 0.07);
            },
            eye);
    } else {
        c.Fill([=](double x,
                   double y) { return Arc(x, y, cx, cy + r * 0.1, r * 0.38, 0.5, 2.6, r * 0.07); },
               kInk);
    }
}

// A standing figure on a card: body, head and the mark that tells the character apart.
Canvas Portrait(bool hitman, int id) {
    const int i = (id - 1) % 6;
    const Rgba body = (hitman ? kHitmanBody : kSurvivorBody)[i];
    const Rgba mark = (hitman ? kHitmanMark : kSurvivorMark)[i];
    Canvas c(180, 220);
    c.Fill(Box(2, 2, 178, 218, 22), hitman ? Hex("#5A2038") : Hex("#2E4F96"));
    c.Fill(Box(8, 8, 172, 212, 18), hitman ? Hex("#7A2A48") : Hex("#3A66B0"));
    c.Fill(Ellipse(90, 70, 70, 60), {1, 1, 1, 0.08});
    c.Fill(Ellipse(90, 196, 62, 12), Hex("#141A36", 0.45));
    // Hitmen stand taller and broader in the shoulders.
    const double top = hitman ? 104 : 116;
    const double half = hitman ? 44 : 38;
    c.Fill(Box(90 - half - 3, top - 3, 90 + half + 3, 198, half * 0.7), kInk);
    c.Fill(Box(90 - half, top, 90 + half, 195, half * 0.65), body);
    c.Fill(Box(90 - half * 0.5, top + 18, 90 + half * 0.5, top + 30, 5), mark);
    const double headY = hitman ? 70 : 80;
    const double r = 36;
    c.Fill(Dot(90, headY + 2, r + 3), kInk);
    c.Fill(Dot(90, headY, r), hitman ? kMask : kSkin);
    PaintFeatures(c, 90, headY + 4, r, hitman);
    // The mark on top of the head: a cap or a hood's rim.
    c.Fill(Box(90 - r * 0.9, headY - r - 6, 90 + r * 0.9, headY - r * 0.55, 8), mark);
    return c;
}

// The round face of the trial button.
Canvas Icon(bool hitman, int id) {
    const int i = (id - 1) % 6;
    Canvas c(96, 96);
    c.Fill(Dot(48, 49, 46), kInk);
    c.Fill(Dot(48, 48, 43), (hitman ? kHitmanBody : kSurvivorBody)[i]);
    c.Fill(Dot(48, 50, 28), hitman ? kMask : kSkin);
    c.Fill(Box(24, 14, 72, 30, 7), (hitman ? kHitmanMark : kSurvivorMark)[i]);
    PaintFeatures(c, 48, 52, 26, hitman);
    return c;
}

Canvas LevelSegment(bool bought) {
    Canvas c(40, 22);
    c.Fill(Box(1, 1, 39, 21, 6), bought ? Hex("#C98A12") : Hex("#141A36"));
    c.Fill(Box(3, 3, 37, 19, 5), bought ? Hex("#FFC93C") : Hex("#3A4590"));
    if (bought)
        c.Fill(Box(6, 5, 34, 9, 2), {1, 1, 1, 0.35});
    return c;
}

void Draw(const std::filesystem::path& ui) {
    for (int id = 1; id <= 6; ++id) {
        const std::string n = std::to_string(id);
        Portrait(false, id).Save(ui / "CharacterSprite" / ("Survivor" + n + ".png"));
        Portrait(true, id).Save(ui / "CharacterSprite" / ("Hitman" + n + ".png"));
        Icon(false, id).Save(ui / "CharacterIcon" / ("Survivor_" + n + ".png"));
        Icon(true, id).Save(ui / "CharacterIcon" / ("Hitman_" + n + ".png"));
    }
    LevelSegment(true).Save(ui / "Shop" / "seg_on.png");
    LevelSegment(false).Save(ui / "Shop" / "seg_off.png");
}

[[maybe_unused]] const bool kAdded = Gen::AddStep("Shop", &Draw);

}  // namespace
}  // namespace Sprites
