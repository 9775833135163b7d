/*
 * Moves images between files and RGBA8 bitmaps by way of SDL surfaces. Both directions use
 * SDL_PIXELFORMAT_ABGR8888, which on a little-endian machine lies in memory as R, G, B, A, the
 * order Bitmap::rgba holds. Surfaces sit in a unique_ptr whose deleter frees them, so the early
 * error returns release them too.
 */
#include "engine/render/BitmapIO.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

namespace Engine {
namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::optional<Bitmap> LoadBitmap(const std::filesystem::path& file, std::string* error) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) {
        if (error)
            *error = file.string() + ": " + IMG_GetError();
        return std::nullopt;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba) {
        if (error)
            *error = file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    Bitmap b;
    b.width = rgba->w;
    b.height = rgba->h;
    b.rgba.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4);
    // Copied row by row because SDL may pad its rows: pitch, the byte length of a surface row, can
    // exceed width * 4.
    for (int y = 0; y < b.height; ++y)
        std::memcpy(b.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(b.width) * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(b.width) * 4);
    return b;
}

bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file, std::string* error) {
    // Sizes are multiplied as size_t so a large image does not overflow int.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() <
            static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4) {
        if (error)
            *error = "bitmap is empty or too small for its size";
        return false;
    }
    // SDL only reads the pixels; the const_cast never leads to a write.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.rgba.data()),
                                                    bitmap.width, bitmap.height, 32,
                                                    bitmap.width * 4, SDL_PIXELFORMAT_ABGR8888));
    // The surface borrows the bitmap's pixels without copying them, so it must not outlive
    // `bitmap`.
    if (!s) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(s.get(), file.string().c_str()) != 0) {
        if (error)
            *error = file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace Engine
