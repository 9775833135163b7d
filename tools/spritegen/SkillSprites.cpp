// The skill button faces of the ten skilled characters (UI/SkillBtnSprite/<NameEN>1..3:
// recharging, charged, in use), the survivors' radar icons (UI/SkillBtnSprite/SurvivorIcon/<id>)
// and the radar's box marker and view cone.
#include "tools/common/Generator.h"
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Sprites {
namespace {

// Hex parses these during static initialisation, so a malformed string throws before main starts,
// where nothing can catch it. The colours in kSkilled are parsed later, when a button is drawn.
const Rgba kNavy = Hex("#1B2140");
const Rgba kGold = Hex("#FFC93C");
const Rgba kGrey = Hex("#7A7F99");
const Rgba kGreyGlyph = Hex("#C4C8D8");
constexpr double kPi = std::numbers::pi;

// Buttons are drawn at twice their usual on-screen size so they stay crisp on dense phones.
constexpr int kButton = 160;
// The centre in both axes, 80. Glyphs are laid out as offsets from it, and y grows downward, so kB
// - 30 lies above the middle.
constexpr double kB = kButton / 2.0;

Sdf Dot(double cx, double cy, double r) {
    return [=](double x, double y) { return Circle(x, y, cx, cy, r); };
}
// Takes the full stroke width and halves it, since Segment wants a radius. The caps are round and
// reach past both ends: width 13 adds 6.5 px there.
Sdf Line(double ax, double ay, double bx, double by, double w) {
    return [=](double x, double y) { return Segment(x, y, ax, ay, bx, by, w / 2); };
}
// The absolute value turns the disc's edge into the middle of a band, so radius 30 and width 9
// cover radii 25.5 to 34.5.
Sdf Loop(double cx, double cy, double r, double w) {
    return [=](double x, double y) { return std::fabs(Circle(x, y, cx, cy, r)) - w / 2; };
}
// Polygon reads the points by reference on each sample, so the closure takes them over and keeps
// them alive as long as the shape.
Sdf Poly(Points pts) {
    return [pts = std::move(pts)](double x, double y) { return Polygon(x, y, pts); };
}
Sdf Bow(double cx, double cy, double r, double a0, double a1, double w) {
    return [=](double x, double y) { return Arc(x, y, cx, cy, r, a0, a1, w / 2); };
}

// A skill glyph, drawn in one colour on a 160 px button centred at (80, 80).
using Glyph = void (*)(Canvas& c, Rgba ink);

void Chevrons(Canvas& c, Rgba ink) {  // shrink and sprint
    for (double dx : {-18.0, 14.0}) {
        c.Fill(Line(kB - 20 + dx, kB - 30, kB + 6 + dx, kB, 13), ink);
        c.Fill(Line(kB + 6 + dx, kB, kB - 20 + dx, kB + 30, 13), ink);
    }
}

void Crosshair(Canvas& c, Rgba ink) {  // stun gun
    c.Fill(Loop(kB, kB, 30, 9), ink);
    c.Fill(Line(kB, kB - 46, kB, kB - 18, 9), ink);
    c.Fill(Line(kB, kB + 18, kB, kB + 46, 9), ink);
    c.Fill(Line(kB - 46, kB, kB - 18, kB, 9), ink);
    c.Fill(Line(kB + 18, kB, kB + 46, kB, 9), ink);
    c.Fill(Dot(kB, kB, 7), ink);
}

void Shield(Canvas& c, Rgba ink) {
    c.Fill(Poly({{kB - 32, kB - 36},
                 {kB, kB - 46},
                 {kB + 32, kB - 36},
                 {kB + 28, kB + 8},
                 {kB, kB + 44},
                 {kB - 28, kB + 8}}),
           ink);
}

void Plus(Canvas& c, Rgba ink) {  // self-heal
    // The two bars overlap in the middle. That shows no seam because the inks DrawButton passes
    // are opaque; a translucent one would come out denser there.
    c.Fill(
        [](double x, double y) { return RoundRect(x, y, kB - 12, kB - 40, kB + 12, kB + 40, 5); },
        ink);
    c.Fill(
        [](double x, double y) { return RoundRect(x, y, kB - 40, kB - 12, kB + 40, kB + 12, 5); },
        ink);
}

void BoxRadar(Canvas& c, Rgba ink) {  // the radar toward the boxes
    // Both arcs are centred at y 114, below the middle, and open upward over about 100 degrees.
    // The inner stroke ends at y 76, which leaves 8 px above the box that starts at 84.
    c.Fill(Bow(kB, kB + 34, 62, -kPi * 0.78, -kPi * 0.22, 8), ink);
    c.Fill(Bow(kB, kB + 34, 42, -kPi * 0.78, -kPi * 0.22, 8), ink);
    c.Fill([](double x, double y) { return RoundRect(x, y, kB - 17, kB + 4, kB + 17, kB + 34, 4); },
           ink);
}

void Bolt(Canvas& c, Rgba ink) {  // blink
    c.Fill(Poly({{kB + 10, kB - 48},
                 {kB - 26, kB + 6},
                 {kB - 2, kB + 6},
                 {kB - 12, kB + 48},
                 {kB + 26, kB - 8},
                 {kB + 2, kB - 8}}),
           ink);
}

void Mask(Canvas& c, Rgba ink) {  // disguise
    c.Fill(
        [](double x, double y) {
            const double face = Circle(x, y, kB, kB, 40);
            const double eyes =
                std::fmin(Circle(x, y, kB - 15, kB - 10, 8), Circle(x, y, kB + 15, kB - 10, 8));
            const double smile = Arc(x, y, kB, kB + 2, 22, kPi * 0.15, kPi * 0.85, 4.5);
            // Cuts the eyes and smile out of the disc, so the button shows through. At the left
            // eye's centre the disc gives about -22 and the eye -8; the negated eye, 8, wins and
            // the pixel stays unpainted.
            return std::fmax(face, -std::fmin(eyes, smile));
        },
        ink);
}

void HiddenEye(Canvas& c, Rgba ink) {  // invisibility
    // Each lid is a radius 50 arc centred 34 px across the middle, so the two bulge to y 64 and 96
    // and cross about 37 px to either side.
    c.Fill(Bow(kB, kB + 34, 50, -kPi * 0.8, -kPi * 0.2, 9), ink);
    c.Fill(Bow(kB, kB - 34, 50, kPi * 0.2, kPi * 0.8, 9), ink);
    c.Fill(Dot(kB, kB, 12), ink);
    c.Fill(Line(kB - 38, kB + 34, kB + 38, kB - 34, 10), ink);
}

void Wind(Canvas& c, Rgba ink) {  // sprint
    c.Fill(Line(kB - 40, kB - 22, kB + 18, kB - 22, 10), ink);
    c.Fill(Line(kB - 28, kB, kB + 34, kB, 10), ink);
    c.Fill(Line(kB - 40, kB + 22, kB + 10, kB + 22, 10), ink);
    c.Fill(Line(kB + 22, kB - 34, kB + 44, kB, 10), ink);
    c.Fill(Line(kB + 44, kB, kB + 22, kB + 34, 10), ink);
}

void SweepRadar(Canvas& c, Rgba ink) {  // the radar toward the survivors
    c.Fill(Loop(kB, kB, 42, 7), ink);
    c.Fill(Loop(kB, kB, 22, 6), ink);
    // Runs about 42.4 px diagonally, just enough to meet the outer ring of radius 42.
    c.Fill(Line(kB, kB, kB + 30, kB - 30, 7), ink);
    c.Fill(Dot(kB - 20, kB + 26, 7), ink);
    c.Fill(Dot(kB + 26, kB + 12, 7), ink);
}

struct Skilled {
    const char* nameEN;
    const char* colour;  // the character's body colour
    Glyph glyph;
};

constexpr Skilled kSkilled[] = {
    {"Sprout", "#5FB845", &Chevrons}, {"Ranger", "#B58B4C", &Crosshair},
    {"Shield", "#5D7896", &Shield},   {"Medic", "#33B5A5", &Plus},
    {"Scout", "#8E5BD6", &BoxRadar},  {"Phantom", "#4A3A70", &Bolt},
    {"Joker", "#6A2C91", &Mask},      {"Shade", "#3B3F4A", &HiddenEye},
    {"Gale", "#1FB7C9", &Wind},       {"Hawk", "#7A4E2D", &SweepRadar},
};

// 1: recharging (greyed, the charged face sweeps in over it); 2: charged; 3: in use (gold
// rim and a pulse ring).
void DrawButton(const std::filesystem::path& out, const Skilled& s) {
    const Rgba face = Hex(s.colour);

    Canvas grey(kButton, kButton);
    grey.Fill(Dot(kB, kB, 76), kNavy);
    grey.Fill(Dot(kB, kB, 66), kGrey);
    s.glyph(grey, kGreyGlyph);
    grey.Save(out / (std::string(s.nameEN) + "1.png"));

    Canvas charged(kButton, kButton);
    charged.Fill(Dot(kB, kB, 76), kNavy);
    charged.Fill(Dot(kB, kB, 66), face);
    charged.Fill(Bow(kB, kB, 58, -kPi * 0.85, -kPi * 0.55, 6), Hex("#FFFFFF", 0.45));
    s.glyph(charged, kWhite);
    charged.Save(out / (std::string(s.nameEN) + "2.png"));

    Canvas inuse(kButton, kButton);
    // Radius 78 leaves 2 px to the canvas edge. Layers go from large to small: 10 px of gold stay
    // visible, then 6 px of navy.
    inuse.Fill(Dot(kB, kB, 78), kGold);
    inuse.Fill(Dot(kB, kB, 68), kNavy);
    inuse.Fill(Dot(kB, kB, 62), face);
    inuse.Fill(Loop(kB, kB, 54, 4), Hex("#FFE9A8", 0.8));
    s.glyph(inuse, kGold);
    inuse.Save(out / (std::string(s.nameEN) + "3.png"));
}

// A survivor on the hitman radar: a badge in its colour with a white figure.
void DrawSurvivorIcon(const std::filesystem::path& out, int id, const char* colour) {
    constexpr double c = 48;
    Canvas icon(96, 96);
    icon.Fill(Dot(c, c, 46), kNavy);
    icon.Fill(Dot(c, c, 39), Hex(colour));
    icon.Fill(Dot(c, c - 12, 12), kWhite);
    icon.Fill([](double x, double y) { return RoundRect(x, y, c - 19, c + 4, c + 19, c + 30, 12); },
              kWhite);
    icon.Save(out / (std::to_string(id) + ".png"));
}

// A box on the survivor radar.
void DrawRadarBox(const std::filesystem::path& out) {
    Canvas box(96, 96);
    box.Fill([](double x, double y) { return RoundRect(x, y, 6, 14, 90, 86, 12); }, kNavy);
    box.Fill([](double x, double y) { return RoundRect(x, y, 14, 22, 82, 78, 7); }, kGold);
    box.Fill(Line(14, 42, 82, 42, 7), Hex("#A8743F"));
    box.Fill([](double x, double y) { return RoundRect(x, y, 40, 34, 56, 54, 3); }, Hex("#A8743F"));
    box.Save(out / "radar_box.png");
}

// The view cone: a 70 degree wedge from the centre, pointing up, fading outward.
void DrawRadarCone(const std::filesystem::path& out) {
    constexpr double c = 64;
    Canvas cone(128, 128);
    for (int band = 0; band < 4; ++band) {
        // Radii 62, 48, 34 and 20 overlap, and the stacking makes the fade: opacity is 0.16 in the
        // outermost band and 1 - 0.84^4, about 0.50, near the centre.
        const double r = 62 - band * 14;
        cone.Fill(
            [r](double x, double y) {
                // Flipping y and passing dx first measures the angle from straight up, and the
                // absolute value folds left onto right.
                const double dx = x - c, dy = c - y;
                const double bearing = std::fabs(std::atan2(dx, dy));
                // The angle past the 35 degree half width times the distance gives roughly pixels,
                // which Fill's edge blending expects. One degree outside at 40 px comes to 0.7.
                const double wedge = (bearing - 35 * kPi / 180) * std::hypot(dx, dy);
                return std::fmax(wedge, std::hypot(dx, dy) - r);
            },
            Hex("#9BE7FF", 0.16));
    }
    cone.Save(out / "radar_cone.png");
}

void Draw(const std::filesystem::path& ui) {
    const std::filesystem::path out = ui / "SkillBtnSprite";
    for (const Skilled& s : kSkilled)
        DrawButton(out, s);
    // Indexed by id - 1. Entries 2 to 6 repeat the colours of Sprout, Ranger, Shield, Medic and
    // Scout in kSkilled, so a change belongs in both places.
    const char* survivorColours[] = {"#FF8A2A", "#5FB845", "#B58B4C",
                                     "#5D7896", "#33B5A5", "#8E5BD6"};
    for (int id = 1; id <= 6; ++id)
        DrawSurvivorIcon(out / "SurvivorIcon", id, survivorColours[id - 1]);
    DrawRadarBox(ui / "BaseView/Sprites");
    DrawRadarCone(ui / "BaseView/Sprites");
}

// Registers Draw as a side effect of static initialisation; nothing here reads the flag.
[[maybe_unused]] const bool kAdded = Gen::AddStep("Skill", &Draw);

}  // namespace
}  // namespace Sprites
