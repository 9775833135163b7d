#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// The bodies of the fuzz programs. Each takes one input, feeds it to a decoder of outside text
// the way the game does, and aborts (with a message on stderr) when a property the game relies
// on does not hold; anything else it finds (a crash, a sanitizer report, a hang, a runaway
// allocation) libFuzzer reports itself. The same bodies replay the committed corpus in the test
// suite, so they never depend on libFuzzer.
namespace TovuFuzz {

// The first line names a table ("Level"); the rest is its CSV text. The text is parsed and
// checked to survive a write-back; under a known name it replaces that shipped table and every
// table is loaded and checked as `tovu tables check` does.
int Tables(const std::uint8_t* data, std::size_t size);

// A JSON object definition: a scene (it has "objects") loaded as a level is, or else a template
// instantiated; then a few frames run and the scene is unloaded.
int Scene(const std::uint8_t* data, std::size_t size);

// The stored values of a save, one per line: `key=value` (a property), `key` alone (a NULL
// value), `hero=type,heroId,level1,level2` (a heroLevels row, each field stored as an integer,
// a real or text as it reads). The progress model loads it, plays through its claims, sign-in
// and two match ends, saves, and a reload must give back exactly what was saved.
int Save(const std::uint8_t* data, std::size_t size);

// A broken property: says which and aborts, so the fuzzer keeps the input as a crash.
[[noreturn]] void Fail(std::string_view what);

// A folder of the given name under this process's temporary folder, made on first use.
const std::filesystem::path& ScratchDir(std::string_view name);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace TovuFuzz
