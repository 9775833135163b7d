#pragma once
// What the asset generators share: the groups of files each one makes, the command line that
// runs them, and writers that stop the run on the first file they cannot write.
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/Bitmap.h"

namespace Gen {

// Keys keep the order they were written in, so the files read as their builders do.
using Json = nlohmann::ordered_json;

// Writes one group of files under the generator's output folder.
using Step = void (*)(const std::filesystem::path& out);

// Each group registers itself from its own source file, from a namespace-scope initialiser:
//   [[maybe_unused]] const bool kAdded = Gen::AddStep("Emojis", &DrawEmojis);
// so a new group is a new file and touches no one else's.
bool AddStep(std::string_view name, Step step);

// `<tool> <output folder>`: runs every step in name order and returns the exit code; a step
// that throws stops the run with its message.
int Run(std::string_view tool, int argc, char** argv);

// Each creates the file's folder and throws std::runtime_error naming the file on failure.
void WriteText(const std::filesystem::path& file, std::string_view text);
void WriteJson(const std::filesystem::path& file, const Json& value);
void WritePng(const std::filesystem::path& file, const Engine::Bitmap& bitmap);

}  // namespace Gen
