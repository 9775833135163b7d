#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace Engine {

// A small persistent key/value store (integers, floats, strings) in prefs.json in the data
// folder. Every change is written through at once, atomically (temporary file, then rename),
// so a crash never leaves a half-written file.
class Prefs {
public:
    // The store of the current data folder, opened on first use.
    static Prefs& Instance();
    // Forgets the open store; the next Instance() reads the file again (as after a restart).
    static void Reopen();

    explicit Prefs(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store; false (and a logged error) when the file cannot be written.
    bool Save() const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    Json values_ = Json::object();
};

}  // namespace Engine
