#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class Window;
}

namespace TestSupport {
// A fresh folder under the system temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& text);

// A hidden window with a GL context on SDL's offscreen driver, the size of a portrait phone
// screen unless told; null (with the reason) where no GL context can be made.
std::unique_ptr<Engine::Window> OffscreenWindow(std::string& error, int width = 720,
                                                int height = 1280);
}  // namespace TestSupport
