/*
 * Turns analytics calls into JSON lines appended to one file. The Event and level methods shape
 * their argument into a JSON value and pass it to Append, which checks the stream through Open,
 * stamps the time and writes. Open runs on each append, so an event sent before Start still opens
 * the file.
 */
#include "services/AnalyticsBackend.h"

#include <chrono>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Tovu {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void JsonLinesAnalytics::Start(std::string_view, std::string_view) {
    // The app key identifies the game to a vendor service; our own file has no use for it.
    if (file_.empty())
        file_ = Engine::Application::persistentDataPath() / "analytics.jsonl";
    Open();
}

// One failed attempt sets failed_ for the life of the object, so a bad path is tried and warned
// about once, not for each event. Append mode keeps the lines of earlier runs.
bool JsonLinesAnalytics::Open() {
    if (out_.is_open())
        return true;
    if (failed_)
        return false;
    if (file_.empty())
        file_ = Engine::Application::persistentDataPath() / "analytics.jsonl";
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_) {
        failed_ = true;
        Engine::Log::Warning("analytics: cannot write {}; events are dropped", file_.string());
        return false;
    }
    return true;
}

// An indent of -1 keeps the JSON on one line, and the replace handler substitutes invalid UTF-8
// where the default handler would throw.
template <class V>
void JsonLinesAnalytics::Append(std::string_view id, const V& value) {
    if (!Open())
        return;
    using namespace std::chrono;
    auto now = time_point_cast<milliseconds>(system_clock::now());
    // Cast to whole seconds so that %S prints no fraction of its own: 12:00:05.042 gives 12:00:05
    // and ms 42, padded to "042".
    auto whole = time_point_cast<seconds>(now);
    auto ms = (now - whole).count();
    nlohmann::json line = {{"time", fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", whole, ms)},
                           {"event", std::string(id)},
                           {"value", value}};
    // One whole line per write, flushed, so a crash loses at most the event being written.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

// The null value keeps the "value" key present in lines for events without one.
void JsonLinesAnalytics::Event(std::string_view id) {
    Append(id, nullptr);
}
void JsonLinesAnalytics::Event(std::string_view id, std::string_view value) {
    Append(id, std::string(value));
}
void JsonLinesAnalytics::Event(std::string_view id, const AnalyticsValues& values) {
    // Starting from an explicit object makes an empty map come out as {} and not null.
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [k, v] : values)
        map[k] = v;
    Append(id, map);
}
void JsonLinesAnalytics::LevelStart(std::string_view level) {
    Append("LevelStart", std::string(level));
}
void JsonLinesAnalytics::LevelFinish(std::string_view level) {
    Append("LevelFinish", std::string(level));
}
void JsonLinesAnalytics::LevelFail(std::string_view level) {
    Append("LevelFail", std::string(level));
}

}  // namespace Tovu
