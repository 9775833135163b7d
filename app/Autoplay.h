#pragma once
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"

namespace TovuApp {

// A data folder made for one run and removed with it.
class ThrowawayDataDir {
public:
    ThrowawayDataDir();
    ~ThrowawayDataDir();
    ThrowawayDataDir(const ThrowawayDataDir&) = delete;
    ThrowawayDataDir& operator=(const ThrowawayDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

// Autoplay, the simulation, screenshots and runs at a chosen level never touch the player's own
// save: without --data-dir they get a fresh temporary folder (returned, and set in `options`).
std::unique_ptr<ThrowawayDataDir> PrepareThrowawayData(Options& options);

// `tovu --headless --autoplay`: N matches with the bot pilot in the player's seat, one line per
// match and a summary.
int RunAutoplay(const Options& options);

}  // namespace TovuApp
