#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace Engine {

// What the UI asks the renderer to draw on top of the 3D scene each frame: indexed triangles
// in screen pixels (origin at the top left, y down), grouped into commands that share a
// texture and a clip rectangle. Built by the UI layer, drawn by the renderer, in order.
struct Vertex2D {
    Vector2 position;  // screen pixels
    Vector2 uv;        // 0..1, v = 0 at the top of the bitmap
    Color color;       // multiplies the texture; alpha already includes group fades
};

struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels; width <= 0 means no clip
    bool enabled() const { return width > 0 && height > 0; }
};

struct DrawCommand2D {
    const Bitmap* texture = nullptr;  // null draws plain colour
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    ClipRect clip;
};

class DrawList2D {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Adds a quad given by its four corners, clockwise from the top left.
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                 const Bitmap* texture, const ClipRect& clip = {}) {
        std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back({corners[i], uvs[i], color});
        const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        AddTriangles(quad, 6, texture, clip);
    }
    // Appends indices into `vertices` (already pushed) as part of the current batch.
    void AddTriangles(const std::uint32_t* idx, std::uint32_t count, const Bitmap* texture,
                      const ClipRect& clip = {}) {
        bool same = !commands.empty() && commands.back().texture == texture &&
                    commands.back().clip.x == clip.x && commands.back().clip.y == clip.y &&
                    commands.back().clip.width == clip.width &&
                    commands.back().clip.height == clip.height;
        if (!same)
            commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0, clip});
        indices.insert(indices.end(), idx, idx + count);
        commands.back().indexCount += count;
    }

    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;
};

}  // namespace Engine
