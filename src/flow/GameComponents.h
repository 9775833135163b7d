#pragma once

namespace Tovu {
// Registers every game component type with the engine's registry, so scene and template files
// can name them.
void RegisterGameComponents();
}  // namespace Tovu
