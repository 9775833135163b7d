/*
 * Fans each log message out to stderr, an optional file and the live LogCapture objects. All of
 * them hang off one shared state whose mutex Write holds for the whole delivery, so messages reach
 * them in the same order. Each capture guards its entries with a second mutex, taken after the
 * shared one during a write. Code that runs inside that delivery must not log, since the shared
 * mutex is not recursive.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;
    std::atomic<int> errors{0};
    std::atomic<int> warnings{0};

    LogState() {
        console = std::make_shared<spdlog::logger>(
            "tovu", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        console->set_level(spdlog::level::info);
    }
};

// Built on first use, with thread-safe initialisation, so logging works even from another file's
// static constructors.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Counted before any level filter, so messages hidden from the console still add to the
    // totals.
    if (level == LogLevel::Error)
        s.errors++;
    if (level == LogLevel::Warning)
        s.warnings++;
    std::lock_guard lock(s.mutex);
    if (s.consoleEnabled)
        s.console->log(ToSpd(level), message);
    if (s.file)
        s.file->log(ToSpd(level), message);
    // Captures get every level, including Debug lines that the file logger drops.
    for (LogCapture* c : s.captures)
        c->Add(level, message);
}

void Log::OpenFile(const std::filesystem::path& folder) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    try {
        // A false second argument means append. The sink opens the file here and throws on
        // failure, before `s.file` is touched, so a previously opened log stays in use.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
            (folder / "tovu.log").string(), false);
        s.file = std::make_shared<spdlog::logger>("tovu-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->set_level(spdlog::level::info);
        s.file->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the console logger because Log::Error would lock the same mutex again;
        // the message is therefore neither counted nor captured.
        s.console->error("cannot open the log file in {}: {}", folder.string(), e.what());
    }
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.reset();
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().console->set_level(ToSpd(level));
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

int Log::ErrorCount() {
    return State().errors.load();
}
int Log::WarningCount() {
    return State().warnings.load();
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

// Taking the shared lock waits out a Write in progress, so none can call Add on a destroyed
// object.
LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Add(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Engine
