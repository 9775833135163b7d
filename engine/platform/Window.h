#pragma once
#include <memory>
#include <string>

namespace Engine {

struct WindowOptions {
    std::string title = "Tovu";
    // The drawable size asked for, in pixels: a portrait phone screen by default.
    int width = 720;
    int height = 1280;
    // Shrinks the window, keeping its shape, when the desktop is smaller than asked.
    bool fitToDisplay = true;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    // Multisampling for smooth edges; falls back to none when the driver refuses.
    int samples = 4;
};

// An SDL window with a current OpenGL 3.3 core context (libepoxy loads the functions). With
// SDL_VIDEODRIVER=offscreen it has no display at all and still renders (Mesa llvmpipe).
class Window {
public:
    // Null with the reason in `error` when SDL or the context cannot be started.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in pixels of what GL draws into (larger than the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Size in window coordinates, as SDL reports mouse positions.
    int windowWidth() const;
    int windowHeight() const;
    // Drawable pixels per window unit.
    float pixelRatio() const;
    // Dots per inch of the display the window is on (96 when unknown).
    float displayDpi() const;
    bool vsync() const { return vsync_; }
    bool offscreen() const { return offscreen_; }
    // The display refresh rate in Hz (60 when unknown).
    int refreshRate() const;
    // Presents the frame just drawn.
    void Swap();
    // The SDL_Window, for the backend's event handling.
    void* sdlWindow() const { return window_; }

private:
    Window() = default;
    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
    bool offscreen_ = false;
};

}  // namespace Engine
