/*
 * Keeps one list of named steps, which AddStep fills and Run later works through against the
 * output folder given on the command line. Run sorts a copy of the list by name, because
 * initialisers in different source files have no dependable order. The writers share MakeFolder
 * and report trouble by throwing. Run catches the exception, prints the step's name with the
 * message and returns 1, so later steps are skipped while files already written stay on disk.
 */
#include "tools/common/Generator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/BitmapIO.h"

namespace Gen {
namespace {

struct NamedStep {
    std::string name;
    Step step;
};

// A function-local list, so steps registered from other files' initialisers find it built.
std::vector<NamedStep>& Steps() {
    static std::vector<NamedStep> steps;
    return steps;
}

void MakeFolder(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        throw std::runtime_error(file.parent_path().string() + ": " + ec.message());
}

}  // namespace

bool AddStep(std::string_view name, Step step) {
    // Names are not checked for duplicates: two steps with one name both run, in no guaranteed
    // order between them.
    Steps().push_back({std::string(name), step});
    return true;
}

int Run(std::string_view tool, int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %.*s <output folder>\n", static_cast<int>(tool.size()),
                     tool.data());
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::vector<NamedStep> steps = Steps();
    std::sort(steps.begin(), steps.end(),
              [](const NamedStep& a, const NamedStep& b) { return a.name < b.name; });
    for (const NamedStep& s : steps) {
        try {
            s.step(out);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%.*s: %s: %s\n", static_cast<int>(tool.size()), tool.data(),
                         s.name.c_str(), e.what());
            return 1;
        }
    }
    std::printf("%.*s: %zu groups written under %s\n", static_cast<int>(tool.size()), tool.data(),
                steps.size(), out.string().c_str());
    return 0;
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
    MakeFolder(file);
    std::ofstream o(file, std::ios::binary);
    o.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the test flushes the buffer, so a disk that fills up is seen here and not
    // lost in the destructor.
    o.close();
    if (!o)
        throw std::runtime_error(file.string() + ": cannot be written");
}

void WriteJson(const std::filesystem::path& file, const Json& value) {
    WriteText(file, value.dump(1) + "\n");
}

void WritePng(const std::filesystem::path& file, const Engine::Bitmap& bitmap) {
    MakeFolder(file);
    std::string error;
    if (!Engine::SavePng(bitmap, file, &error))
        throw std::runtime_error(error.starts_with(file.string()) ? error
                                                                  : file.string() + ": " + error);
}

}  // namespace Gen
