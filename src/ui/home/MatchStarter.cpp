/*
 * Keeps one process-wide callback that starts matches: Start hands its parameters to the callback
 * installed last, and logs an error and returns false while none is set.
 */
#include "ui/home/MatchStarter.h"

#include "engine/core/Log.h"

namespace Tovu::UI::MatchStarter {
namespace {
Starter& Installed() {
    static Starter starter;
    return starter;
}
}  // namespace

void Install(Starter starter) {
    Installed() = std::move(starter);
}

void Uninstall() {
    Installed() = nullptr;
}

bool Start(const MatchParams& params) {
    if (!Installed()) {
        Engine::Log::Error("no scene flow to start a match (side {})", params.startType);
        return false;
    }
    Installed()(params);
    return true;
}

}  // namespace Tovu::UI::MatchStarter
