#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Engine::UI {

// Drives the UI as a player would, for tests and the bot pilot: it finds a widget by its name
// path ("Canvas/MainPanel/StartBtn"), works out where it is on screen and pushes pointer
// events into Engine::Input at that point. What the player would hit there is what gets hit:
// a popup over the button takes the click instead. The events are handled in the next frame;
// Step runs frames the way the main loop does.
namespace UiBot {
// The widget's centre in top-left screen pixels, laying the UI out first; false when no
// active object has that path or it is not a UI element.
bool ScreenPointOf(World& world, std::string_view path, Vector2& out);
// Presses and releases over the widget in the next frame. False when it cannot be found.
bool Click(World& world, std::string_view path);
// Presses and releases at a screen point (top-left pixels).
void ClickAt(Vector2 point, int pointerId = 0);
// Presses at `from`, moves in `steps` equal moves to `to` (one frame each) and releases.
void Drag(World& world, Vector2 from, Vector2 to, int steps = 5, int pointerId = 0);
// Clears this frame's input edges and runs `frames` frames of 1/60 s, as the loop does.
void Step(World& world, int frames = 1);
// Clicks and runs one frame; false when the widget was not found.
bool ClickAndStep(World& world, std::string_view path);
}  // namespace UiBot

}  // namespace Engine::UI
