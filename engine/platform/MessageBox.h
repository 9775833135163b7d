#pragma once
#include <string>

namespace Engine {

// A modal error box with one OK button, for what a player must read before the game can run (no
// window of the game is open yet). False when no display can show it.
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace Engine
