#pragma once

namespace Engine::UI {
// Registers the UI component types under the names templates use.
void RegisterUiComponents();
}  // namespace Engine::UI
