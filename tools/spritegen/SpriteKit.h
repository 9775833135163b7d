#pragma once
// The sprite generator's drawing kit: signed distance shapes composited with one pixel of
// anti-aliasing onto a canvas that keeps full precision until it is saved.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Bitmap.h"

namespace Sprites {

struct Rgba {
    double r, g, b, a;
};

// "#RRGGBB" with the given opacity.
Rgba Hex(std::string_view rgb, double alpha = 1);

inline constexpr Rgba kWhite{1, 1, 1, 1};
// The dark brown outline of the toy-style icons.
inline constexpr Rgba kInk{0.22, 0.16, 0.14, 1};

// Distance from (x, y) to a shape's edge: negative inside.
using Sdf = std::function<double(double x, double y)>;

class Canvas {
public:
    Canvas(int width, int height);

    // Paints colour `c` wherever `sdf(x, y)` is negative, over what is already there, sampling
    // each pixel at its centre.
    template <class Shape>
    void Fill(const Shape& sdf, Rgba c) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                Blend(pixels_[static_cast<size_t>(y * width_ + x)],
                      std::fmax(0.0, std::fmin(1.0, 0.5 - sdf(x + 0.5, y + 0.5))) * c.a, c);
    }
    // Rounds each channel to 8 bits (half to even) once, after every layer is in.
    Engine::Bitmap ToBitmap() const;
    // Writes the canvas as PNG; throws naming the file when it cannot.
    void Save(const std::filesystem::path& file) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    // Lays `c` with coverage `cover` over `p`, keeping straight (not premultiplied) colour.
    static void Blend(Rgba& p, double cover, Rgba c);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

double RoundRect(double x, double y, double x0, double y0, double x1, double y1, double r);
double Circle(double x, double y, double cx, double cy, double r);
// A capsule around the segment a..b with radius r (half its stroke width).
double Segment(double x, double y, double ax, double ay, double bx, double by, double r);
// An arc of the circle (cx, cy, radius) between angles a0..a1 (radians, y down), as a stroke of
// half width w.
double Arc(double x, double y, double cx, double cy, double radius, double a0, double a1, double w);

using Points = std::vector<std::pair<double, double>>;
// A closed polygon, by its nearest edge and an even-odd crossing count.
double Polygon(double x, double y, const Points& pts);
// The ten corners of a five-pointed star, the first at the top.
Points StarPoints(double cx, double cy, double outer, double inner);

}  // namespace Sprites
