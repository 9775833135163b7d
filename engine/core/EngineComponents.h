#pragma once

namespace Engine {
// Registers every component type the engine offers to scene and template files.
void RegisterEngineComponents();
}  // namespace Engine
