#include "app/Autoplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/AutoplayRunner.h"

namespace fs = std::filesystem;

namespace TovuApp {

int RunAutoplay(const Options& o) {
    Engine::Application::SetHeadless(true);
    Engine::World world;
    Tovu::Autoplay::AutoplayRunner runner(world);
    const std::uint32_t seedBase = o.seed.value_or(1);
    std::vector<Tovu::Autoplay::MatchResult> results;
    int errors = 0;
    for (int i = 0; i < o.matches; ++i) {
        // Without --level the seat climbs the ladder like a player: the next level of the save.
        // --level L sets the save's win count to L - 1 before every match.
        const int level = o.level ? *o.level : 0;
        const int logErrors = Engine::Log::ErrorCount();
        Tovu::Autoplay::MatchResult r =
            runner.PlayOne(seedBase + static_cast<std::uint32_t>(i), level, o.side);
        if (r.result != "error" && Engine::Log::ErrorCount() > logErrors) {
            r.reason = r.result + "/" + r.reason + " with errors in the log";
            r.result = "error";
        }
        errors += r.result == "error";
        std::printf("%s\n", Tovu::Autoplay::FormatLine(r, o.json).c_str());
        std::fflush(stdout);
        results.push_back(std::move(r));
    }
    std::printf("%s",
                Tovu::Autoplay::FormatSummary(Tovu::Autoplay::Summarise(results), o.json).c_str());
    return errors ? 1 : 0;
}

}  // namespace TovuApp
