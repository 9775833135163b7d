/*
 * Gives tests a private folder on disk, a one-call file writer and a hidden GL window, so they
 * need neither shared paths nor a display.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/platform/Window.h"

namespace TestSupport {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("tovu-test-" + std::to_string(rd()));
        // create_directories returns false for a folder that already exists, so a taken name draws
        // another number.
        if (std::filesystem::create_directories(path_))
            break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::unique_ptr<Engine::Window> OffscreenWindow(std::string& error, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::WindowOptions o;
    o.hidden = true;
    o.fitToDisplay = false;
    o.width = width;
    o.height = height;
    return Engine::Window::Create(o, &error);
}

}  // namespace TestSupport
