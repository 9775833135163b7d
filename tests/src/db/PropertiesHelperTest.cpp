/*
 * Checks how PropertiesHelper turns typed values into stored text and back, and what its readers
 * report for text that does not parse. The rank box and integer tests push tables of cases through
 * a single key, so each case has to overwrite or remove what the previous one left. The remaining
 * tests cover the two character maps across a restart, and what DatabaseManager::RemoveAll empties
 * while Prefs values stay.
 */
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

using namespace Tovu::DB;

namespace {
class SavedProperties : public DbTest::StorageTest {};
}  // namespace

TEST_F(SavedProperties, RankBoxListEncoding) {
    struct Case {
        std::vector<int> list;
        std::string text;
    } cases[] = {{{3, 5}, "3,5"}, {{}, ""}, {{12}, "12"}, {{7, 2, 19, 4}, "7,2,19,4"}};
    PropertiesHelper& p = PropertiesHelper::Instance();
    for (const Case& c : cases) {
        p.SetRankBoxes(c.list);
        EXPECT_EQ(p.GetValue(PropertiesHelper::KeyRankBoxes), c.text);
        // Starts as true so that the check below proves GetRankBoxes clears the flag, even for an
        // empty list.
        bool malformed = true;
        EXPECT_EQ(p.GetRankBoxes(&malformed), c.list);
        EXPECT_FALSE(malformed);
    }
    p.Remove(PropertiesHelper::KeyRankBoxes);
    // A missing row reads as an empty list, just as the stored empty text does.
    EXPECT_TRUE(p.GetRankBoxes().empty());
}

TEST_F(SavedProperties, UnparseableRankBoxPiecesAreSkippedWithAWarning) {
    struct Case {
        std::string text;
        // Good pieces survive around bad ones: ",4" still gives 4, while "2, 6" gives only 2
        // because the space spoils " 6".
        std::vector<int> list;
    } cases[] = {{"3,,5", {3, 5}}, {"3,5,", {3, 5}}, {"x", {}}, {",4", {4}}, {"2, 6", {2}}};
    PropertiesHelper& p = PropertiesHelper::Instance();
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an earlier case's warning from satisfying these
        // checks.
        Engine::LogCapture log;
        p.SetValue(PropertiesHelper::KeyRankBoxes, c.text);
        bool malformed = false;
        EXPECT_EQ(p.GetRankBoxes(&malformed), c.list) << c.text;
        EXPECT_TRUE(malformed) << c.text;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "RankBoxes")) << c.text;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.text)) << c.text;
    }
}

TEST_F(SavedProperties, IntegerValues) {
    struct Case {
        std::optional<std::string> stored;  // nothing: the key has no row
        int read;
        // Marks text that is present but unusable: 2147483647 is the largest int and reads back,
        // while 2147483648 is one too many and reads as 0.
        bool malformed;
    } cases[] = {
        {std::nullopt, 0, false},
        {"42", 42, false},
        {"-7", -7, false},
        {"2147483647", 2147483647, false},
        {"abc", 0, true},
        {"12abc", 0, true},
        {"", 0, true},
        {"2147483648", 0, true},
        {" 5", 0, true},
        {"+5", 0, true},
        {"1.5", 0, true},
    };
    PropertiesHelper& p = PropertiesHelper::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        // Without this, the case with no row would read the value of the case before it.
        p.Remove("n");
        if (c.stored)
            p.SetValue("n", *c.stored);
        Engine::LogCapture log;
        EXPECT_EQ(p.GetIntValue("n"), c.read);
        IntProperty r = p.ReadIntValue("n");
        EXPECT_EQ(r.malformed, c.malformed);
        // GetIntValue gives 0 for both a missing row and a bad one; ReadIntValue tells them apart,
        // with no value in either case but malformed set only for the bad one.
        EXPECT_EQ(r.value.has_value(), c.stored && !c.malformed);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "\"n\""), c.malformed);
    }
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    p.SetValue("n", -2147483647 - 1);
    EXPECT_EQ(p.GetValue("n"), "-2147483648");
    EXPECT_EQ(p.GetIntValue("n"), -2147483647 - 1);
    // Unlike Remove, this leaves a row holding NULL, which counts as malformed rather than
    // missing.
    p.SetValue("n", std::nullopt);
    EXPECT_TRUE(p.ReadIntValue("n").malformed) << "NULL is no integer";
}

TEST_F(SavedProperties, CharacterMapsUpdateInPlaceAndKeepAbsentRows) {
    PropertiesHelper& p = PropertiesHelper::Instance();
    p.SetHitmanDic({{1, {1, 1}}, {3, {2, 4}}});
    p.SetSurvivorDic({{1, {1, 1}}, {2, {5, 5}}});
    p.SetSurvivorDic({{1, {3, 1}}});  // survivor 2 left out of the map
    // Hitman 1 is left out here, yet must keep its row while 3 moves from {2, 4} to {3, 4}.
    p.SetHitmanDic({{3, {3, 4}}});
    Restart();
    PropertiesHelper& q = PropertiesHelper::Instance();
    EXPECT_EQ(q.GetHitmanDic(), (HeroLevelMap{{1, {1, 1}}, {3, {3, 4}}}));
    EXPECT_EQ(q.GetSurvivorDic(), (HeroLevelMap{{1, {3, 1}}, {2, {5, 5}}}));
}

TEST_F(SavedProperties, ResetEmptiesBothTablesButNotTheSoundPreferences) {
    Engine::Prefs::Instance().SetInt("SoundSettingKey", 0);
    Engine::Prefs::Instance().SetInt("MusicSettingKey", 0);
    PropertiesHelper& p = PropertiesHelper::Instance();
    p.SetValue(PropertiesHelper::KeyCoin, 10);
    p.SetHitmanDic({{1, {1, 1}}});
    DatabaseManager::Instance().RemoveAll();
    EXPECT_FALSE(p.KeyExists(PropertiesHelper::KeyCoin));
    EXPECT_TRUE(p.GetHitmanDic().empty());
    Engine::Prefs::Reopen();
    // The fallback is 1, so a lost preference would read as 1 and fail against the stored 0.
    EXPECT_EQ(Engine::Prefs::Instance().GetInt("SoundSettingKey", 1), 0);
    EXPECT_EQ(Engine::Prefs::Instance().GetInt("MusicSettingKey", 1), 0);
}
