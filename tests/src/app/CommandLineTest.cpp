/*
 * Checks the command line from both ends. ParseCommandLine is called directly on argument lists,
 * yielding either options or an error text, and TovuApp::Main is run in this process with its
 * standard output captured. The runs through Main share process-wide state with the other tests,
 * such as the data path, the open database and the UI, so each works in a temporary folder and
 * puts back what it touched before judging the output.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using TovuApp::Options;
using TovuApp::ParseCommandLine;

TEST(CommandLine, ParsesTheDocumentedForms) {
    std::string error;
    auto o =
        ParseCommandLine({"--headless", "--autoplay", "--matches", "3", "--seed", "9", "--side",
                          "hitman", "--level", "4", "--data-dir", "/tmp/x", "--json"},
                         error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless && o->autoplay && o->json);
    EXPECT_EQ(o->matches, 3);
    // seed and level are optional, so value_or(0) turns an unset one into a failed comparison with
    // 9 or 4 instead of a read of an empty optional.
    EXPECT_EQ(o->seed.value_or(0), 9u);
    EXPECT_EQ(o->side, "hitman");
    EXPECT_EQ(o->level.value_or(0), 4);
    EXPECT_EQ(o->dataDir, "/tmp/x");

    auto sim = ParseCommandLine({"sim", "--matches", "10", "--level", "3", "--jobs", "4"}, error);
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->command, Options::Command::Sim);
    EXPECT_EQ(sim->jobs, 4);
    auto check = ParseCommandLine({"tables", "check", "--assets", "a"}, error);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->command, Options::Command::TablesCheck);
}

TEST(CommandLine, BadArgumentsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each fragment must occur somewhere in the message, so the wording around it may change. "0"
    // parses as a whole number and is refused for its range, while "ten" fails earlier as no
    // number.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "\"ten\" is not a whole number"},
        {{"--matches", "0"}, "at least 1"},
        {{"--side", "both"}, "\"both\" is not one of"},
        {{"--fly"}, "unknown argument \"--fly\""},
        {{"tables"}, "tables check"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

#include "TestSupport.h"
#include "app/Run.h"
#include "engine/core/Application.h"

TEST(CommandLine, HeadlessRunLoadsTheMainSceneAndRunsTheFrames) {
    TestSupport::TempDir data;
    auto previous = Engine::Application::persistentDataPath();
    // argv borrows this string's characters, so it has to outlive the call to Main.
    std::string dir = data.path().string();
    const char* argv[] = {"tovu",       "--headless", "--frames", "30",
                          "--data-dir", dir.c_str(),  "--assets", TOVU_TEST_ASSETS_DIR};
    testing::internal::CaptureStdout();
    // The count must match argv: the program name plus seven arguments make 8.
    int rc = TovuApp::Main(8, const_cast<char**>(argv));
    std::string out = testing::internal::GetCapturedStdout();
    Engine::Application::SetPersistentDataPath(previous);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out.find("ran 30 frames"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "tovu.log"));
}

TEST(CommandLine, OpenTakesTheNameOfAScreen) {
    std::string error;
    auto o = ParseCommandLine({"--open", "RankRewardPanel", "--ui-tree"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->open, "RankRewardPanel");
    EXPECT_TRUE(o->uiTree);
    EXPECT_FALSE(ParseCommandLine({"--open", "ShopScreen"}, error));
    EXPECT_NE(error.find("unknown screen \"ShopScreen\""), std::string::npos) << error;
    // The refusal must also list the names that would work; these four are a sample of them.
    for (const char* known : {"MainPanel", "GuideHelp", "WinPanel", "TaskPanel"})
        EXPECT_NE(error.find(known), std::string::npos) << error;
}

#include <nlohmann/json.hpp>

#include "db/DatabaseManager.h"
#include "ui/framework/UIManager.h"

// A new player's run ends up in the first match; the help screen opened over it is in the tree,
// printed as the one document on stdout.
TEST(CommandLine, UiTreePrintsTheOpenScreensAfterOpen) {
    TestSupport::TempDir data;
    auto previous = Engine::Application::persistentDataPath();
    Tovu::DB::DatabaseManager::Reopen();  // the run's own save, as a fresh process has
    std::string dir = data.path().string();
    const char* argv[] = {"tovu",      "--headless", "--ui-tree",
                          "--open",    "GuideHelp",  "--data-dir",
                          dir.c_str(), "--assets",   TOVU_TEST_ASSETS_DIR};
    testing::internal::CaptureStdout();
    int rc = TovuApp::Main(9, const_cast<char**>(argv));
    std::string out = testing::internal::GetCapturedStdout();
    Tovu::UI::UIManager::Instance().Reset();
    Tovu::DB::DatabaseManager::Reopen();
    Engine::Application::SetPersistentDataPath(previous);
    // ASSERT_EQ leaves the test at once on failure, so the clean-up above has to come first or
    // later tests would inherit this run's UI and data path.
    ASSERT_EQ(rc, 0) << out;
    // parse throws on text before or after the document, so a stray line on stdout fails the test
    // too.
    const auto tree = nlohmann::json::parse(out);
    ASSERT_EQ(tree["panels"].size(), 2u) << out;
    EXPECT_EQ(tree["panels"][0]["name"], "GameUIPanel");
    // The match's own panel stays in the tree beneath the help screen but is reported as not
    // shown.
    EXPECT_FALSE(tree["panels"][0]["shown"].get<bool>());
    EXPECT_EQ(tree["panels"][1]["name"], "GuideHelp");
    bool close = false;
    for (const auto& w : tree["panels"][1]["widgets"])
        close = close || (w["kind"] == "button" && w["text"] == "我知道了");
    EXPECT_TRUE(close) << out;
}
