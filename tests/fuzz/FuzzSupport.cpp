/*
 * Serves the fuzz bodies with a way to stop on a broken property and with named scratch folders.
 * All folders sit under one root that is made on the first request and removed at normal exit.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "FuzzTargets.h"

namespace TovuFuzz {
namespace {

// One temporary folder per process for every scratch folder, removed when the process ends.
class ScratchRoot {
public:
    ScratchRoot() {
        std::string templ = (std::filesystem::temp_directory_path() / "tovu-fuzz-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so `templ` holds the real path afterwards.
        if (!mkdtemp(templ.data())) {
            std::fprintf(stderr, "tovu fuzz: cannot make a temporary folder: %s\n",
                         std::strerror(errno));
            std::abort();
        }
        path_ = templ;
    }
    ~ScratchRoot() {
        std::error_code ec;
        // The error_code overload reports failure without throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

void Fail(std::string_view what) {
    std::fprintf(stderr, "tovu fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

const std::filesystem::path& ScratchDir(std::string_view name) {
    static ScratchRoot root;
    // Map nodes do not move, so references handed out earlier stay valid as names are added.
    static std::map<std::string, std::filesystem::path, std::less<>> dirs;
    auto it = dirs.find(name);
    if (it == dirs.end()) {
        std::filesystem::path dir = root.path() / std::string(name);
        std::filesystem::create_directories(dir);
        it = dirs.emplace(std::string(name), std::move(dir)).first;
    }
    return it->second;
}

}  // namespace TovuFuzz
