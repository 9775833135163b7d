// Resources, Random and Prefs: the small process-wide services.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

using namespace Engine;
namespace fs = std::filesystem;

// Sets up a root with one ordinary file and two symbolic links, one to a file and one to a folder,
// both leading outside. Lexical checks on the path alone would not notice the links; the real
// location has to be compared with the root.
TEST(Resources, LoadsInsideTheRootAndRefusesEverythingThatLeavesIt) {
    TestSupport::TempDir outside;
    TestSupport::TempDir root;
    TestSupport::WriteFile(root.path() / "CSV" / "Level.csv", "Id\n1\n");
    TestSupport::WriteFile(outside.path() / "secret.txt", "secret");
    fs::create_directories(root.path() / "UI");
    fs::create_symlink(outside.path() / "secret.txt", root.path() / "UI" / "link.txt");
    fs::create_directory_symlink(outside.path(), root.path() / "escape");
    Resources::SetRoot(root.path());

    // The name is given without its extension, and Level.csv is found for it.
    EXPECT_EQ(Resources::LoadText("CSV/Level").value_or(""), "Id\n1\n");
    LogCapture log;
    for (const char* bad :
         {"../x", "/etc/passwd", "CSV/../../etc/passwd", "UI/link.txt", "escape/secret.txt", ""}) {
        std::string error;
        EXPECT_FALSE(Resources::LoadText(bad, &error)) << bad;
        // The reason matters as well as the failure: a path leading out says "refused", while a
        // missing file inside the root says "not found".
        EXPECT_NE(error.find("refused"), std::string::npos) << bad << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(Resources::LoadText("CSV/Missing", &error));
    EXPECT_NE(error.find("not found"), std::string::npos);
    // The root is shared by the whole process, so later tests would otherwise look in this test's
    // temporary folder.
    Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
}

TEST(Log, TheFileHoldsEveryLineAsSoonAsItIsLogged) {
    TestSupport::TempDir dir;
    Log::SetConsoleEnabled(false);
    Log::OpenFile(dir.path());
    Log::Info("an info line {}", 1);
    // Read while the file is still open: nothing may wait in a buffer.
    std::ifstream in(dir.path() / "tovu.log");
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closing comes after the read, since closing would flush a buffer and hide a late write.
    Log::CloseFile();
    Log::SetConsoleEnabled(true);
    EXPECT_NE(text.find("an info line 1"), std::string::npos) << text;
}

// The integer range includes its first bound and excludes its second, whichever is larger, while
// the float range may return either end. The fixed seed makes the draws repeatable.
TEST(Random, DrawRules) {
    RandomGenerator r(7);
    EXPECT_EQ(r.Range(5, 5), 5) << "a..a returns a";
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4) << "the upper end is excluded";
        seen.insert(v);
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // 2000 draws over four values make it practically certain that 0, 1, 2 and 3 have all come up.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 200; ++i) {
        int v = r.Range(5, 2);  // reversed: one of 3, 4, 5
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }

    RandomGenerator a(42), b(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "same seed, same draws";
}

TEST(Prefs, SurviveReopenAndAnUnreadableFileIsMovedAside) {
    TestSupport::TempDir dir;
    fs::path file = dir.path() / "prefs.json";
    {
        // No save is called explicitly, so the values must have reached the file by the time this
        // object leaves its block.
        Prefs p(file);
        p.SetInt("SoundSettingKey", 0);
        p.SetString("name", "玩家");
        p.SetFloat("volume", 0.5f);
    }
    {
        Prefs p(file);
        // The stored 0 differs from the fallback 1, which shows that a stored zero is not mistaken
        // for a missing key.
        EXPECT_EQ(p.GetInt("SoundSettingKey", 1), 0);
        EXPECT_EQ(p.GetString("name"), "玩家");
        EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
        EXPECT_EQ(p.GetInt("missing", 7), 7);
        EXPECT_EQ(p.GetInt("name", 3), 3) << "a string is not an int";
        p.DeleteKey("name");
    }
    EXPECT_FALSE(Prefs(file).HasKey("name"));

    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before Prefs opens the file.
    std::ofstream(file) << "{ broken";
    LogCapture log;
    Prefs p(file);
    // The 0 saved earlier is gone with the unreadable file, so the fallback is returned.
    EXPECT_EQ(p.GetInt("SoundSettingKey", 1), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json unreadable"));
    int asides = 0;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find("prefs.json.corrupt-") == 0)
            ++asides;
    EXPECT_EQ(asides, 1) << "the bad file is kept for inspection";
}
