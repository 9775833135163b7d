/*
 * Keeps one factory for each part that other modules supply, plus the debug switch, in a single
 * shared record. The setters fill it and the Add and Get calls use it, giving null where nothing
 * was installed.
 */
#include "match/CharacterHooks.h"

#include <utility>

namespace Tovu::CharacterHooks {

namespace {
struct Installed {
    SurvivorAIFactory survivorAI;
    HitmanAIFactory hitmanAI;
    HpBarFactory hpBar;
    bool debugViews = false;
};
Installed& State() {
    // Built on the first call, so a setter may run before this file's other statics would exist.
    static Installed s;
    return s;
}
}  // namespace

void SetSurvivorAIFactory(SurvivorAIFactory factory) {
    State().survivorAI = std::move(factory);
}
void SetHitmanAIFactory(HitmanAIFactory factory) {
    State().hitmanAI = std::move(factory);
}
void SetHpBarFactory(HpBarFactory factory) {
    State().hpBar = std::move(factory);
}
ISurvivorAI* AddSurvivorAI(Engine::GameObject& character) {
    // Calling an empty std::function throws, so it is tested first.
    return State().survivorAI ? State().survivorAI(character) : nullptr;
}
IHitmanAI* AddHitmanAI(Engine::GameObject& character) {
    return State().hitmanAI ? State().hitmanAI(character) : nullptr;
}
IHpBar* GetPlayerHpBar(Engine::Transform& holder, float hp) {
    return State().hpBar ? State().hpBar(holder, hp) : nullptr;
}
void SetDebugViews(bool on) {
    State().debugViews = on;
}
bool DebugViews() {
    return State().debugViews;
}

}  // namespace Tovu::CharacterHooks
