#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TovuApp {

// Everything the command line can say. Every command accepts --data-dir and --assets.
struct Options {
    enum class Command { Play, TablesCheck, Sim };
    Command command = Command::Play;
    bool headless = false;
    bool autoplay = false;
    bool json = false;
    std::int64_t frames = -1;  // -1: run until the game quits
    std::optional<std::uint32_t> seed;
    int matches = 1;
    std::string side = "random";  // survivor | hitman | random
    std::optional<int> level;
    int jobs = 1;
    std::string screenshot;  // PNG path; renders off screen
    std::string at;          // a moment of the first match the screenshot waits for
    std::string open;        // a panel or pop-up opened once the launch has settled
    bool uiTree = false;     // print the open screens and their widgets when the run ends
    std::string dataDir;
    std::string assetsDir;
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and sets `error` to one line naming it.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace TovuApp
