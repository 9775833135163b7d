#pragma once

namespace Tovu::UI {
// Registers the framework's own component types (the world-following items).
void RegisterFrameworkComponents();
}  // namespace Tovu::UI
