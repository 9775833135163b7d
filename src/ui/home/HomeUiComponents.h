#pragma once

namespace Tovu::UI {
// Registers the home screen's panels and parts (main panel, home page, rank panels, help) with
// the component registry.
void RegisterHomeUiComponents();
}  // namespace Tovu::UI
