#pragma once

namespace Tovu::UI {
// Registers the match HUD, matching screen and result views with the component registry.
void RegisterMatchUiComponents();
}  // namespace Tovu::UI
