// Draws the UI sprites from signed distance shapes: soft rounded panels and buttons that the
// UI tints (they are white), and small coloured icons in the same chunky toy style.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/BitmapIO.h"

namespace {

using Engine::Bitmap;

struct Rgba {
    float r, g, b, a;
};

Bitmap Blank(int w, int h) {
    Bitmap b;
    b.width = w;
    b.height = h;
    b.rgba.assign(static_cast<size_t>(w * h * 4), 0);
    return b;
}

// Paints colour `c` over the bitmap wherever the distance function is negative, with one
// pixel of anti-aliasing on the edge.
void Fill(Bitmap& b, const std::function<float(float, float)>& sdf, Rgba c) {
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            float d = sdf(x + 0.5f, y + 0.5f);
            float cover = std::fmin(1.0f, std::fmax(0.0f, 0.5f - d)) * c.a;
            if (cover <= 0)
                continue;
            auto* p = &b.rgba[static_cast<size_t>((y * b.width + x) * 4)];
            float da = p[3] / 255.0f;
            float oa = cover + da * (1 - cover);
            auto mix = [&](int i, float s) {
                float dc = p[i] / 255.0f;
                p[i] = static_cast<std::uint8_t>(
                    std::lround((s * cover + dc * da * (1 - cover)) / oa * 255));
            };
            mix(0, c.r);
            mix(1, c.g);
            mix(2, c.b);
            p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
}

float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::fmax(0.0f, std::fmin(1.0f, (px * dx + py * dy) / (dx * dx + dy * dy)));
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// An arc of the circle (cx, cy, radius) between angles a0..a1 (radians, y down), as a stroke.
float Arc(float x, float y, float cx, float cy, float radius, float a0, float a1, float w) {
    float a = std::atan2(y - cy, x - cx);
    if (a < a0)
        a += 6.2831853f;
    if (a >= a0 && a <= a1)
        return std::fabs(std::hypot(x - cx, y - cy) - radius) - w;
    float e0 = Segment(x, y, cx + std::cos(a0) * radius, cy + std::sin(a0) * radius,
                       cx + std::cos(a0) * radius, cy + std::sin(a0) * radius, w);
    float e1 = Segment(x, y, cx + std::cos(a1) * radius, cy + std::sin(a1) * radius,
                       cx + std::cos(a1) * radius, cy + std::sin(a1) * radius, w);
    return std::fmin(e0, e1);
}

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.22f, 0.16f, 0.14f, 1};

void Save(const Bitmap& b, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!Engine::SavePng(b, file, &error))
        std::fprintf(stderr, "spritegen: %s\n", error.c_str());
}

// A white rounded panel with a faint lower rim, for nine-slicing (borders 24).
Bitmap Panel() {
    Bitmap b = Blank(64, 64);
    Fill(b, [](float x, float y) { return RoundRect(x, y, 1, 1, 63, 63, 20); },
         {0.86f, 0.86f, 0.88f, 1});
    Fill(
        b, [](float x, float y) { return RoundRect(x, y, 1, 1, 63, 59, 20); }, kWhite);
    return b;
}

// A white button with a thicker shaded bottom so it reads as pressable (borders 24).
Bitmap ButtonShape() {
    Bitmap b = Blank(64, 64);
    Fill(b, [](float x, float y) { return RoundRect(x, y, 1, 3, 63, 63, 18); },
         {0.72f, 0.72f, 0.75f, 1});
    Fill(
        b, [](float x, float y) { return RoundRect(x, y, 1, 1, 63, 56, 18); }, kWhite);
    Fill(b, [](float x, float y) { return RoundRect(x, y, 8, 6, 56, 16, 5); }, {1, 1, 1, 0.35f});
    return b;
}

Bitmap Pill() {
    Bitmap b = Blank(32, 16);
    Fill(
        b, [](float x, float y) { return RoundRect(x, y, 0.5f, 0.5f, 31.5f, 15.5f, 7.5f); },
        kWhite);
    return b;
}

Bitmap Disc(int size) {
    Bitmap b = Blank(size, size);
    float r = size / 2.0f;
    Fill(
        b, [r](float x, float y) { return Circle(x, y, r, r, r - 1); }, kWhite);
    return b;
}

Bitmap Ring(int size, float width) {
    Bitmap b = Blank(size, size);
    float r = size / 2.0f;
    Fill(b, [r](float x, float y) { return Circle(x, y, r, r, r - 1); }, {1, 1, 1, 0.25f});
    Fill(
        b,
        [r, width](float x, float y) {
            return std::fabs(Circle(x, y, r, r, r - 1 - width)) - width;
        },
        kWhite);
    return b;
}

// A yellow badge with an exclamation mark.
Bitmap ExclamationMark() {
    Bitmap b = Blank(64, 96);
    Fill(
        b, [](float x, float y) { return RoundRect(x, y, 8, 2, 56, 94, 24); }, kInk);
    Fill(b, [](float x, float y) { return RoundRect(x, y, 12, 6, 52, 90, 20); },
         {1.0f, 0.82f, 0.2f, 1});
    Fill(
        b, [](float x, float y) { return Segment(x, y, 32, 20, 32, 56, 6); }, kInk);
    Fill(
        b, [](float x, float y) { return Circle(x, y, 32, 74, 7); }, kInk);
    return b;
}

// A downward arrow for the tutorial pointer.
Bitmap PointerArrow() {
    Bitmap b = Blank(64, 80);
    auto tri = [](float x, float y) {
        // Triangle with its tip at the bottom centre.
        float d1 = (x - 32) * 0.8f + (y - 76) * 0.6f, d2 = -(x - 32) * 0.8f + (y - 76) * 0.6f;
        return std::fmax(std::fmax(d1, d2), 36 - y);
    };
    Fill(
        b,
        [&](float x, float y) {
            return std::fmin(tri(x, y), RoundRect(x, y, 20, 4, 44, 42, 6)) - 3;
        },
        kInk);
    Fill(b,
         [&](float x, float y) { return std::fmin(tri(x, y), RoundRect(x, y, 20, 4, 44, 42, 6)); },
         {1.0f, 0.55f, 0.2f, 1});
    return b;
}

// Round faces for the emoji bubbles.
enum class Mood { Smug, Scared, Happy, Crying };
Bitmap Face(Mood mood, bool alt) {
    Bitmap b = Blank(64, 64);
    Rgba skin = alt ? Rgba{1.0f, 0.72f, 0.3f, 1} : Rgba{1.0f, 0.85f, 0.3f, 1};
    Fill(
        b, [](float x, float y) { return Circle(x, y, 32, 32, 30); }, kInk);
    Fill(
        b, [](float x, float y) { return Circle(x, y, 32, 32, 27); }, skin);
    switch (mood) {
        case Mood::Smug:
            Fill(
                b, [](float x, float y) { return Segment(x, y, 17, 26, 27, 26, 2.5f); }, kInk);
            Fill(
                b, [](float x, float y) { return Segment(x, y, 37, 26, 47, 26, 2.5f); }, kInk);
            Fill(
                b,
                [alt](float x, float y) {
                    return Arc(x, y, alt ? 36.0f : 32.0f, 34, 12, 0.3f, 2.0f, 2.5f);
                },
                kInk);
            break;
        case Mood::Scared:
            Fill(
                b, [](float x, float y) { return Circle(x, y, 22, 26, 6); }, kWhite);
            Fill(
                b, [](float x, float y) { return Circle(x, y, 42, 26, 6); }, kWhite);
            Fill(
                b, [](float x, float y) { return Circle(x, y, 22, 26, 2.5f); }, kInk);
            Fill(
                b, [](float x, float y) { return Circle(x, y, 42, 26, 2.5f); }, kInk);
            Fill(
                b,
                [alt](float x, float y) {
                    return RoundRect(x, y, 25, 38, 39, alt ? 54.0f : 50.0f, 6);
                },
                kInk);
            break;
        case Mood::Happy:
            Fill(
                b, [](float x, float y) { return Arc(x, y, 22, 28, 5, 3.4f, 6.0f, 2.5f); }, kInk);
            Fill(
                b, [](float x, float y) { return Arc(x, y, 42, 28, 5, 3.4f, 6.0f, 2.5f); }, kInk);
            Fill(
                b, [](float x, float y) { return std::fmax(Circle(x, y, 32, 36, 14), 36 - y); },
                kInk);
            if (alt)
                Fill(b,
                     [](float x, float y) {
                         return std::fmax(Circle(x, y, 32, 52, 7), Circle(x, y, 32, 36, 13));
                     },
                     {0.95f, 0.4f, 0.45f, 1});
            break;
        case Mood::Crying:
            Fill(
                b, [](float x, float y) { return Segment(x, y, 16, 28, 27, 24, 2.5f); }, kInk);
            Fill(
                b, [](float x, float y) { return Segment(x, y, 37, 24, 48, 28, 2.5f); }, kInk);
            Fill(
                b, [](float x, float y) { return Arc(x, y, 32, 54, 10, 3.6f, 5.8f, 2.5f); }, kInk);
            Fill(b,
                 [alt](float x, float y) {
                     float t = Segment(x, y, 20, 32, 18, alt ? 56.0f : 46.0f, 3.5f);
                     return alt ? std::fmin(t, Segment(x, y, 44, 32, 46, 56, 3.5f)) : t;
                 },
                 {0.35f, 0.7f, 1.0f, 0.9f});
            break;
    }
    return b;
}

// Signed distance to a closed polygon (negative inside), by its nearest edge and an even-odd
// crossing count.
float Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [ax, ay] = pts[j];
        auto [bx, by] = pts[i];
        d = std::fmin(d, Segment(x, y, ax, ay, bx, by, 0));
        if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx)
            inside = !inside;
    }
    return inside ? -d : d;
}

std::vector<std::pair<float, float>> StarPoints(float cx, float cy, float outer, float inner) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    return pts;
}

// The nine tiers of the rank ladder, bronze to legend.
const Rgba kTier[9] = {
    {0.80f, 0.50f, 0.26f, 1}, {0.72f, 0.76f, 0.82f, 1}, {1.00f, 0.77f, 0.20f, 1},
    {0.38f, 0.84f, 0.78f, 1}, {0.40f, 0.64f, 1.00f, 1}, {0.68f, 0.46f, 1.00f, 1},
    {1.00f, 0.46f, 0.34f, 1}, {0.93f, 0.30f, 0.56f, 1}, {1.00f, 0.86f, 0.36f, 1}};

// A shield badge in the tier's colour with a star; the home version is larger, with wings.
Bitmap RankBadge(int tier, bool home) {
    const int size = home ? 192 : 128;
    const float k = static_cast<float>(size) / 128.0f;
    Bitmap b = Blank(size, size);
    const Rgba c = kTier[tier];
    const Rgba dark{c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, 1};
    const Rgba light{std::fmin(1.0f, c.r * 0.55f + 0.45f), std::fmin(1.0f, c.g * 0.55f + 0.45f),
                     std::fmin(1.0f, c.b * 0.55f + 0.45f), 1};
    auto shield = [k](float grow) {
        return [k, grow](float x, float y) {
            x /= k;
            y /= k;
            float top = RoundRect(x, y, 22 - grow, 14 - grow, 106 + grow, 76, 22);
            float tip = Polygon(x, y, {{22 - grow, 60}, {106 + grow, 60}, {64, 118 + grow}});
            return std::fmin(top, tip) * k;
        };
    };
    if (home)
        for (int side = -1; side <= 1; side += 2)
            Fill(
                b,
                [k, side](float x, float y) {
                    x /= k;
                    y /= k;
                    float wx = 64 + static_cast<float>(side) * 46;
                    return Polygon(x, y, {{64, 40}, {wx + side * 16.0f, 30}, {wx, 88}, {64, 80}}) *
                           k;
                },
                dark);
    Fill(b, shield(4), dark);
    Fill(b, shield(0), c);
    Fill(b,
         [k](float x, float y) {
             x /= k;
             y /= k;
             return RoundRect(x, y, 30, 20, 98, 34, 7) * k;
         },
         {light.r, light.g, light.b, 0.8f});
    Fill(
        b, [k](float x, float y) { return Polygon(x / k, y / k, StarPoints(64, 62, 26, 11)) * k; },
        kWhite);
    // Higher tiers carry more pips under the star.
    const int pips = tier % 3 + 1;
    for (int i = 0; i < pips; ++i) {
        float px = 64 + (static_cast<float>(i) - (pips - 1) / 2.0f) * 14;
        Fill(
            b, [k, px](float x, float y) { return Circle(x / k, y / k, px, 96, 4.5f) * k; }, light);
    }
    return b;
}

// One to three gold stars: the step within a rank.
Bitmap RankLevel(int stars) {
    Bitmap b = Blank(96, 32);
    for (int i = 0; i < stars; ++i) {
        float cx = 48 + (static_cast<float>(i) - (stars - 1) / 2.0f) * 30;
        Fill(b, [cx](float x, float y) { return Polygon(x, y, StarPoints(cx, 17, 14, 6)); },
             {0.55f, 0.38f, 0.08f, 1});
        Fill(b, [cx](float x, float y) { return Polygon(x, y, StarPoints(cx, 16, 12, 5)); },
             {1.0f, 0.80f, 0.22f, 1});
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: spritegen <assets/UI folder>\n");
        return 2;
    }
    std::filesystem::path ui = argv[1];
    Save(Panel(), ui / "Common/panel.png");
    Save(ButtonShape(), ui / "Common/button.png");
    Save(Pill(), ui / "Common/bar.png");
    Save(Disc(128), ui / "Common/circle.png");
    Save(Ring(192, 6), ui / "Common/ring.png");
    Save(ExclamationMark(), ui / "UIItem/Sprites/exclamation.png");
    Save(PointerArrow(), ui / "UIItem/Sprites/pointer.png");
    const char* names[] = {"deyi", "jingkong", "kaixin", "ku"};
    for (int m = 0; m < 4; ++m)
        for (int v = 0; v < 2; ++v)
            Save(Face(static_cast<Mood>(m), v == 1),
                 ui / "Emojis" / (std::string(names[m]) + "_" + std::to_string(v + 1) + ".png"));
    for (int tier = 0; tier < 9; ++tier) {
        const std::string n = std::to_string(tier + 1);
        Save(RankBadge(tier, false), ui / "RankSprite" / ("rank_" + n + ".png"));
        Save(RankBadge(tier, true), ui / "RankSprite" / ("rank_home_" + n + ".png"));
    }
    for (int stars = 1; stars <= 3; ++stars)
        Save(RankLevel(stars),
             ui / "RankSprite" / ("rank_level_" + std::to_string(stars) + ".png"));
    std::printf("spritegen: sprites written under %s\n", ui.string().c_str());
    return 0;
}
