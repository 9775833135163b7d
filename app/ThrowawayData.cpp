/*
 * Gives certain runs a fresh temporary data folder that is deleted with its owner.
 * PrepareThrowawayData writes the path into the options, so the returned object must outlive all
 * use of that folder.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Autoplay.h"

namespace fs = std::filesystem;

namespace TovuApp {

ThrowawayDataDir::ThrowawayDataDir() {
    std::error_code ec;
    std::string templ = (fs::temp_directory_path(ec) / "tovu-autoplay-XXXXXX").string();
    // mkdtemp fills in the X's in place, so templ then holds the real name; on failure path_ stays
    // empty and the destructor removes nothing.
    if (mkdtemp(templ.data()))
        path_ = templ;
    else
        std::fprintf(stderr, "tovu: cannot make a temporary data folder: %s\n",
                     std::strerror(errno));
}

ThrowawayDataDir::~ThrowawayDataDir() {
    std::error_code ec;
    if (!path_.empty())
        fs::remove_all(path_, ec);
}

std::unique_ptr<ThrowawayDataDir> PrepareThrowawayData(Options& o) {
    // --level rewrites the save's win count, and a screenshot run books the match it shows.
    const bool throwaway = o.autoplay || o.command == Options::Command::Sim ||
                           !o.screenshot.empty() || o.level.has_value();
    if (!throwaway || !o.dataDir.empty())
        return nullptr;
    auto dir = std::make_unique<ThrowawayDataDir>();
    // On failure dataDir stays empty but the object is still returned, unlike the null that means
    // none was needed.
    if (dir->ok())
        o.dataDir = dir->path().string();
    return dir;
}

}  // namespace TovuApp
