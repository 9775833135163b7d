/*
 * Keeps preferences as one in-memory JSON object backed by a file. The constructor loads the file,
 * getters read only the object, and each setter or delete changes the object and then calls Save,
 * which rewrites the whole file. Instance and Reopen share a single slot that owns the open store.
 */
#include "engine/core/Prefs.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {
std::unique_ptr<Prefs>& Slot() {
    static std::unique_ptr<Prefs> prefs;
    return prefs;
}
}  // namespace

// Compares the open store's folder with the current data path, so a changed path replaces the
// store on the next call. References from earlier calls dangle after such a switch or after
// Reopen, so fetch the store anew instead of keeping it.
Prefs& Prefs::Instance() {
    auto& slot = Slot();
    if (!slot || slot->file().parent_path() != Application::persistentDataPath())
        slot = std::make_unique<Prefs>(Application::persistentDataPath() / "prefs.json");
    return *slot;
}

void Prefs::Reopen() {
    Slot().reset();
}

Prefs::Prefs(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto parsed = ParseJson(ss.str(), &error);
    // Only an object is accepted, because every accessor looks values up by key; valid JSON such
    // as `[1]` takes the same path as a parse error.
    if (parsed && parsed->is_object()) {
        values_ = std::move(*parsed);
        return;
    }
    // Keep the unreadable file for inspection instead of overwriting it on the next change.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(stamp);
    fs::rename(file_, aside, ec);
    Log::Error("preferences {} unreadable ({}); moved to {}, starting from defaults",
               file_.string(), parsed ? "not a JSON object" : error, aside.string());
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.contains(key);
}

// A value of another type counts as missing: a stored 3.0 is not an integer and yields
// defaultValue, while GetFloat accepts a stored 3.
int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<float>() : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>()
                                                  : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Save();
}

void Prefs::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    Save();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    Save();
}

void Prefs::DeleteKey(std::string_view key) {
    values_.erase(std::string(key));
    Save();
}

void Prefs::DeleteAll() {
    // An explicit empty object, since a default Json is null and would be rejected on the next
    // load.
    values_ = Json::object();
    Save();
}

bool Prefs::Save() const {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one folder.
    fs::path tmp = file_;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << values_.dump(2);
        out.flush();
        if (!out) {
            Log::Error("cannot write preferences to {}", tmp.string());
            return false;
        }
    }
    fs::rename(tmp, file_, ec);
    if (ec) {
        Log::Error("cannot replace {}: {}", file_.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace Engine
