#pragma once

namespace Tovu {
// Installs the AI module into the match: the characters' bot factories and the bindings of the
// behaviour machines to GamePlayComp, SurvivorComp and HitmanComp. Called once at start-up.
void InstallAIHooks();
}  // namespace Tovu
