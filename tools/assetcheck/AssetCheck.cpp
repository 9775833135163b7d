// assetcheck <generated folder> <committed folder> <command that regenerates>
// Compares every file a generator just wrote into a scratch folder with the committed one and
// names each that is missing or differs. Images count as equal when their pixels are, so a
// different PNG encoder build does not fail the check; everything else must match byte for byte.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/BitmapIO.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SamePixels(const fs::path& a, const fs::path& b) {
    const auto x = Engine::LoadBitmap(a);
    const auto y = Engine::LoadBitmap(b);
    return x && y && x->width == y->width && x->height == y->height && x->rgba == y->rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: assetcheck <generated folder> <committed folder> <command>\n");
        return 2;
    }
    const fs::path generated = argv[1];
    const fs::path committed = argv[2];
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(generated, ec))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), generated));
    if (ec || files.empty()) {
        std::fprintf(stderr, "assetcheck: the generator wrote nothing into %s\n",
                     generated.string().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    int stale = 0;
    for (const fs::path& rel : files) {
        const fs::path mine = committed / rel;
        const char* problem = nullptr;
        if (!fs::exists(mine))
            problem = "is missing";
        else if (ReadAll(generated / rel) != ReadAll(mine) &&
                 !(rel.extension() == ".png" && SamePixels(generated / rel, mine)))
            problem = "differs from what its generator makes now";
        if (problem) {
            std::fprintf(stderr, "%s %s\n", mine.string().c_str(), problem);
            ++stale;
        }
    }
    if (stale) {
        std::fprintf(stderr,
                     "%d of %zu generated files are out of date; regenerate them with:\n  %s\n",
                     stale, files.size(), argv[3]);
        return 1;
    }
    std::printf("%zu generated files under %s are up to date\n", files.size(),
                committed.string().c_str());
    return 0;
}
