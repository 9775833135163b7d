/*
 * Drives the analytics manager and its JSON Lines sink against real files in temporary folders,
 * then parses the lines back to check what was written. The fixture hands the manager a sink on a
 * file in its own folder, so a test sends events, reads the file and compares records by position.
 * The sink tests at the end build JsonLinesAnalytics directly, with no world or manager, for the
 * default path, appending and a file that cannot be written.
 */
#include "services/AnayticsManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AnalyticsEvents.h"

namespace Tovu {
namespace {

// An empty or malformed line makes parse throw, which fails the calling test. A file that cannot
// be opened gives an empty list, so callers assert the count before they index.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public testing::Test {
protected:
    AnalyticsTest()
        : file(dir.path() / "analytics.jsonl"),
          manager(world.CreateObject("AnayticsManager")
                      .AddComponent<AnayticsManager>(std::make_unique<JsonLinesAnalytics>(file))) {}
    // Declaration order matters: file needs dir, and manager needs both file and world.
    // Destruction runs in reverse, so the world goes before the folder.
    TestSupport::TempDir dir;
    std::filesystem::path file;
    Engine::World world;
    AnayticsManager& manager;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithTimeEventAndValue) {
    EXPECT_EQ(&AnayticsManager::Instacce(), &manager);
    manager.Event(Analytics::kHitmanFail);
    manager.Event(Analytics::kMatching, "3");
    manager.Event(Analytics::kSurvivorFail, {{"level", "2"}, {"reason", "timeup"}});
    manager.LevelStart(3);
    // The flag means failed: false is recorded as LevelFinish and true as LevelFail.
    manager.LevelEnd(3, false);
    manager.LevelEnd(3, true);
    // The quote and newline must be escaped on disk. A raw newline would split the record in two
    // and break the parse.
    manager.Event(Analytics::kGetNewCharacter, "引号\"和\n换行");
    // The manager is still alive here, so events must reach the file without waiting for the sink
    // to be destroyed.
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& l : lines) {
        ASSERT_EQ(l.size(), 3u) << l.dump();  // time, event, value and nothing else
        EXPECT_TRUE(std::regex_match(l.at("time").get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
            << l["time"];
    }
    EXPECT_EQ(lines[0]["event"], "BasePlay-HitmanFail");
    EXPECT_TRUE(lines[0]["value"].is_null());
    EXPECT_EQ(lines[1]["value"], "3");
    EXPECT_EQ(lines[2]["value"], (nlohmann::json{{"level", "2"}, {"reason", "timeup"}}));
    // Start and end of the same level carry the same plain decimal text.
    EXPECT_EQ(lines[3]["event"], "LevelStart");
    EXPECT_EQ(lines[4]["event"], "LevelFinish");
    EXPECT_EQ(lines[5]["event"], "LevelFail");
    EXPECT_EQ(lines[3]["value"], "3");
    EXPECT_EQ(lines[4]["value"], lines[3]["value"]);
    EXPECT_EQ(lines[6]["event"], "BasePlay - GetNewCharacter");
    EXPECT_EQ(lines[6]["value"], "引号\"和\n换行");
}

TEST_F(AnalyticsTest, PausingSendsQuitWithThePageAndResumingSendsNothing) {
    manager.ShowPage(Analytics::kInGamingPage);
    manager.ShowPopup(Analytics::kGameWinPage);
    manager.OnApplicationPause(true);
    manager.OnApplicationPause(false);
    // Closing the popup puts curPage back to the page under it, so the second Quit reports
    // InGamingPage and not GameWinPage.
    manager.ClosePopup();
    EXPECT_EQ(manager.curPage, "InGamingPage");
    manager.playingAD = true;
    world.DeliverApplicationQuit();
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "Quit");
    // The AD flag is written as the text "False" or "True", not as a JSON boolean.
    EXPECT_EQ(lines[0]["value"], (nlohmann::json{{"curPage", "GameWinPage"}, {"AD", "False"}}));
    EXPECT_EQ(lines[1]["value"], (nlohmann::json{{"curPage", "InGamingPage"}, {"AD", "True"}}));
}

TEST_F(AnalyticsTest, StartsWithTheHomePageAndASurvivor) {
    EXPECT_EQ(manager.basePage, "HomePage");
    EXPECT_EQ(manager.curPage, "HomePage");
    EXPECT_TRUE(manager.isSurvivor);
    EXPECT_FALSE(manager.playingAD);
}

TEST(AnalyticsSink, DefaultsToTheDataFolderAndAppends) {
    TestSupport::TempDir data;
    // The data path is shared by the whole process, so the old one is kept and put back before the
    // checks.
    auto old = Engine::Application::persistentDataPath();
    ASSERT_TRUE(Engine::Application::SetPersistentDataPath(data.path()));
    {
        JsonLinesAnalytics sink;
        sink.Start("0123456789abcdef01234567", "test");
        sink.Event("A");
    }
    {
        // The first sink is already destroyed when this one opens the same file. Finding both A
        // and B afterwards shows that opening does not truncate.
        JsonLinesAnalytics sink;
        sink.Start("0123456789abcdef01234567", "test");
        sink.Event("B");
    }
    Engine::Application::SetPersistentDataPath(old);
    auto lines = ReadLines(data.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "B");
    std::ifstream in(data.path() / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.find("0123456789abcdef01234567"), std::string::npos);  // no key on disk
}

TEST(AnalyticsSink, AnUnwritableFileDropsEventsWithAWarning) {
    TestSupport::TempDir dir;
    Engine::LogCapture log;
    JsonLinesAnalytics sink(dir.path() / "missing" / "folder" / "analytics.jsonl");
    sink.Start("", "");
    sink.Event("A");
    sink.Event("B");
    // Two events are dropped but only one warning is logged, so the warning is not repeated for
    // each event.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace Tovu
