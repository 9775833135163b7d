#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Bitmap.h"

namespace Engine {

// Reads an image file (PNG and the other formats SDL2_image knows) into RGBA8.
std::optional<Bitmap> LoadBitmap(const std::filesystem::path& file, std::string* error = nullptr);
// Writes a bitmap as PNG; false with `error` set when it cannot.
bool SavePng(const Bitmap& bitmap, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace Engine
