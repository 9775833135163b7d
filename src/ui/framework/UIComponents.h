#pragma once

namespace Tovu::UI {
// Registers the framework's own component types (the world-following items) and hands the
// survivors their health bars from the item pools.
void RegisterFrameworkComponents();
}  // namespace Tovu::UI
