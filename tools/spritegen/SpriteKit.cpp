/*
 * Turns shapes given as signed distances into anti-aliased pixels and PNG files. A caller makes a
 * Canvas, calls Fill once per layer from back to front, then saves; Fill samples the distance at
 * each pixel centre and hands the coverage to Blend. The distances are in pixels, so half a pixel
 * either side of an edge becomes the soft rim.
 */
#include "tools/spritegen/SpriteKit.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/common/Generator.h"

namespace Sprites {

Rgba Hex(std::string_view rgb, double alpha) {
    if (rgb.size() != 7 || rgb[0] != '#')
        throw std::invalid_argument("colour '" + std::string(rgb) + "' is not #RRGGBB");
    auto channel = [&](size_t at) {
        const std::string digits(rgb.substr(at, 2));
        char* end = nullptr;
        const long v = std::strtol(digits.c_str(), &end, 16);
        if (*end != '\0')
            throw std::invalid_argument("colour '" + std::string(rgb) + "' is not #RRGGBB");
        return static_cast<double>(v) / 255;
    };
    return {channel(1), channel(3), channel(5), alpha};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), {0, 0, 0, 0}) {}

void Canvas::Blend(Rgba& p, double cover, Rgba c) {
    if (cover <= 0)
        return;
    // Opacity after layering; it is above zero here because cover is, so the divisions are
    // defined. Half-covered red over an empty pixel gives alpha 0.5 and full red, as the old
    // colour is weighted by its own alpha.
    const double oa = cover + p.a * (1 - cover);
    p.r = (c.r * cover + p.r * p.a * (1 - cover)) / oa;
    p.g = (c.g * cover + p.g * p.a * (1 - cover)) / oa;
    p.b = (c.b * cover + p.b * p.a * (1 - cover)) / oa;
    p.a = oa;
}

Engine::Bitmap Canvas::ToBitmap() const {
    Engine::Bitmap b;
    b.width = width_;
    b.height = height_;
    b.rgba.reserve(pixels_.size() * 4);
    // nearbyint rounds half to even in the default rounding mode.
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::nearbyint(v * 255)); };
    for (const Rgba& p : pixels_) {
        b.rgba.push_back(byte(p.r));
        b.rgba.push_back(byte(p.g));
        b.rgba.push_back(byte(p.b));
        b.rgba.push_back(byte(p.a));
    }
    return b;
}

void Canvas::Save(const std::filesystem::path& file) const {
    Gen::WritePng(file, ToBitmap());
}

double RoundRect(double x, double y, double x0, double y0, double x1, double y1, double r) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    // Measures from the rectangle shrunk by r, then takes r off again, which rounds the corners. r
    // should not exceed half the shorter side.
    const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const double ox = std::fmax(qx, 0.0), oy = std::fmax(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0) - r;
}

double Circle(double x, double y, double cx, double cy, double r) {
    return std::hypot(x - cx, y - cy) - r;
}

double Segment(double x, double y, double ax, double ay, double bx, double by, double r) {
    const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point between the ends; a zero-length segment falls back to a
    // circle around a.
    const double t = len2 > 0 ? std::fmax(0.0, std::fmin(1.0, (px * dx + py * dy) / len2)) : 0.0;
    return std::hypot(px - dx * t, py - dy * t) - r;
}

double Arc(double x, double y, double cx, double cy, double radius, double a0, double a1,
           double w) {
    double a = std::atan2(y - cy, x - cx);
    // atan2 ends at pi, so angles below a0 go up a full turn; this lets an arc run past pi.
    if (a < a0)
        a += 2 * std::numbers::pi;
    if (a >= a0 && a <= a1)
        return std::fabs(std::hypot(x - cx, y - cy) - radius) - w;
    // Round caps at both ends.
    const double e0 = Circle(x, y, cx + std::cos(a0) * radius, cy + std::sin(a0) * radius, w);
    const double e1 = Circle(x, y, cx + std::cos(a1) * radius, cy + std::sin(a1) * radius, w);
    return std::fmin(e0, e1);
}

double Polygon(double x, double y, const Points& pts) {
    // Stays this large for an empty list, so nothing is painted.
    double d = 1e9;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [ax, ay] = pts[j];
        const auto [bx, by] = pts[i];
        d = std::fmin(d, Segment(x, y, ax, ay, bx, by, 0));
        // The first test holds only when the edge crosses this height, so ay and by differ and the
        // division is defined.
        if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx)
            inside = !inside;
    }
    return inside ? -d : d;
}

Points StarPoints(double cx, double cy, double outer, double inner) {
    Points pts;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y points down, and steps 36 degrees, alternating outer and inner
        // corners.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    return pts;
}

}  // namespace Sprites
