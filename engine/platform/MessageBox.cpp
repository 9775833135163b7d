/*
 * Shows the box through SDL with no parent window and turns SDL's 0 for success into true.
 */
#include "engine/platform/MessageBox.h"

#include <SDL2/SDL.h>

namespace Engine {

bool ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

}  // namespace Engine
