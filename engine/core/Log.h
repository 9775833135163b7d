#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine log: information, warnings and errors go to stderr and, once a data folder is
// known, to tovu.log in it. Failures are logged and the game carries on. Debug lines (what fires
// every key, advert load or animation) are for developers and shown only when asked for.
namespace Log {
void Write(LogLevel level, std::string_view message);

template <class... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Adds the log file in `folder`; later messages are appended to it as well, each written
// through at once so a crash or a kill loses nothing.
void OpenFile(const std::filesystem::path& folder);
// Stops writing to the log file (tests; the process closes it on exit).
void CloseFile();
// Lowest level written to stderr (information by default; the file takes information and up).
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool enabled);
// Counts since start; the soak runs check that no error was logged.
int ErrorCount();
int WarningCount();
}  // namespace Log

// Collects every message logged while it is alive, for tests and tools that check the log.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> entries() const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view);
    void Add(LogLevel level, std::string_view message);
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace Engine
