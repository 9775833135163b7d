#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// SDL video and the GL driver start once and stay up for the rest of the process: unloading the
// driver between windows costs a reload each time and leaks inside Mesa and SDL.
bool StartVideo(std::string* error) {
    static bool started = false;
    static std::string failure;
    if (started)
        return true;
    if (!failure.empty()) {
        *error = failure;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = std::string("no video: ") + SDL_GetError();
        *error = failure;
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        failure = std::string("no OpenGL library: ") + SDL_GetError();
        *error = failure;
        return false;
    }
    // Game controllers are optional: a machine without them still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("no game controller support: {}", SDL_GetError());
    started = true;
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error)
            *error = why;
        return nullptr;
    };
    std::string videoError;
    if (!StartVideo(&videoError))
        return fail(videoError);

    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;

    int width = std::max(1, o.width), height = std::max(1, o.height);
    if (o.fitToDisplay && !w->offscreen_) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Leave room for the title bar; keep the shape.
            float scale = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / width,
                                    static_cast<float>(usable.h) * 0.92f / height});
            width = std::max(1, static_cast<int>(width * scale));
            height = std::max(1, static_cast<int>(height * scale));
        }
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden)
        flags |= SDL_WINDOW_HIDDEN;

    for (int samples : {o.samples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
        SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!win) {
            if (samples == 0)
                return fail(std::string("no window: ") + SDL_GetError());
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        if (!ctx) {
            std::string why = SDL_GetError();
            SDL_DestroyWindow(win);
            if (samples == 0)
                return fail("no OpenGL 3.3 core context: " + why);
            continue;
        }
        w->window_ = win;
        w->context_ = ctx;
        break;
    }
    if (!w->window_)
        return fail("no window");
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->window_), w->context_);
    // Adaptive vsync where offered, plain vsync otherwise.
    if (o.vsync && !w->offscreen_) {
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return w;
}

Window::~Window() {
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return std::max(1, w);
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return std::max(1, h);
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return std::max(1, w);
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return std::max(1, h);
}

float Window::pixelRatio() const {
    return static_cast<float>(drawableWidth()) / static_cast<float>(windowWidth());
}

float Window::displayDpi() const {
    int index = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
    float ddpi = 0;
    if (index >= 0 && SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi;
    return 96.0f;
}

int Window::refreshRate() const {
    int index = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
    SDL_DisplayMode mode;
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace Engine

// Mesa's software rasteriser keeps some buffers until the process ends; they are the driver's,
// not ours, so the leak checker of sanitizer builds is told to let them be.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\n";
}

// The driver loads and unloads plug-ins with thread-local storage of their own; the sanitizer's
// tracking of such storage then reads blocks that are gone and crashes its leak check at exit.
// Our own thread-locals are static, so nothing of ours is lost by not tracking those blocks.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
