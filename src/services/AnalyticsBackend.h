#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace Tovu {

using AnalyticsValues = std::map<std::string, std::string, std::less<>>;

// What the game needs from an analytics service; a vendor SDK can stand behind it.
class IAnalyticsBackend {
public:
    virtual ~IAnalyticsBackend() = default;
    virtual void Start(std::string_view appKey, std::string_view channel) = 0;
    virtual void Event(std::string_view id) = 0;
    virtual void Event(std::string_view id, std::string_view value) = 0;
    virtual void Event(std::string_view id, const AnalyticsValues& values) = 0;
    virtual void LevelStart(std::string_view level) = 0;
    virtual void LevelFinish(std::string_view level) = 0;
    virtual void LevelFail(std::string_view level) = 0;
};

// Our own service: every event appended as one JSON line {"time", "event", "value"} to
// analytics.jsonl in the data folder. Only the event data goes in: no key, no device or
// player identity. A file that cannot be written costs the events, never the game.
class JsonLinesAnalytics : public IAnalyticsBackend {
public:
    // `file` defaults to analytics.jsonl in the player data folder, resolved on Start.
    explicit JsonLinesAnalytics(std::filesystem::path file = {});

    void Start(std::string_view appKey, std::string_view channel) override;
    void Event(std::string_view id) override;
    void Event(std::string_view id, std::string_view value) override;
    void Event(std::string_view id, const AnalyticsValues& values) override;
    void LevelStart(std::string_view level) override;
    void LevelFinish(std::string_view level) override;
    void LevelFail(std::string_view level) override;

    const std::filesystem::path& file() const { return file_; }

private:
    template <class V>
    void Append(std::string_view id, const V& value);
    bool Open();

    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace Tovu
