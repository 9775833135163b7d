#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// An RGBA8 image in memory (row 0 at the top). Sprites, rendered text and generated icons are
// bitmaps; the renderer uploads one to the GPU when it first sees its id or a newer version.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    std::uint64_t id = NewId();
    std::uint32_t version = 1;  // bump after changing the pixels

    static std::uint64_t NewId() {
        static std::uint64_t next = 1;
        return next++;
    }
};

}  // namespace Engine
