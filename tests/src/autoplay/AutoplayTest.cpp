// Whole matches with the bot pilot in the seat, through the game's scene flow and HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "core/Saturate.h"
#include "db/DatabaseManager.h"
#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"
#include "db/Shop.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "flow/AutoplayRunner.h"
#include "flow/GameComponents.h"
#include "flow/GameMan.h"
#include "flow/ShopTaps.h"
#include "match/GamePlayComp.h"
#include "match/SurvivorComp.h"
#include "src/db/ProgressTestSupport.h"
#include "ui/framework/UIManager.h"

namespace Tovu::Autoplay {
namespace {

// Counts one message type while it lives.
struct MsgCounter {
    explicit MsgCounter(MsgType t) : type(t) {
        handler = MsgHandler::Closure([this](const Payload&) { ++count; });
        MsgDispatcher::Register(type, handler);
    }
    ~MsgCounter() { MsgDispatcher::UnRegister(type, handler); }
    MsgType type;
    MsgHandler handler;
    int count = 0;
};

class AutoplayMatch : public DbTest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The match reads the wins through the game's own tables, as it does in the game.
        DB::GameDataMan::UseConfig(&Config::ConfigMan::Instance());
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
        Engine::Input::Instance().Reset();
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        UI::UIManager::Instance().Reset();
    }
    void TearDown() override {
        UI::UIManager::Instance().Reset();
        Engine::Input::Instance().Reset();
        ProgressTest::TearDown();
    }

    struct Run {
        std::vector<std::string> lines;
        int startsBefore = 0, startsAfter = 0, booked = 0, readyEnds = 0;
        std::string firstLevelScene;
        std::vector<std::string> events;  // the analytics events, in order
    };
    // A whole autoplay run as the command line makes it: a fresh save, a world of its own.
    static Run Play(std::uint32_t seed, int matches, int level, const char* side) {
        TestSupport::TempDir data;
        Engine::Application::SetPersistentDataPath(data.path());
        DB::DatabaseManager::Reopen();
        Run run;
        run.startsBefore = DB::GameDataMan::Instance().startGameCount;
        MsgCounter ready(MsgType::OnGameReady);
        {
            Engine::World world;
            {
                AutoplayRunner runner(world);
                for (int i = 0; i < matches; ++i) {
                    run.lines.push_back(FormatLine(
                        runner.PlayOne(seed + static_cast<std::uint32_t>(i), level, side), true));
                    if (i == 0 && GameMan::Instance())
                        run.firstLevelScene = GameMan::Instance()->curLevelName;
                }
            }
            run.startsAfter = DB::GameDataMan::Instance().startGameCount;
            run.booked = DB::GameDataMan::Instance().gameCount;
            run.readyEnds = ready.count;
            UI::UIManager::Instance().Reset();
            DB::DatabaseManager::Reopen();  // the model and its timers go before the world
        }
        Engine::Input::Instance().Reset();
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            run.events.push_back(nlohmann::json::parse(line).value("event", ""));
        return run;
    }
};

// A new player's first three matches: GameMan launches the tutorial, the HUD counts in and
// calls the match controller, the result views are claimed, the progress model books each one,
// and the third starts from the home screen's start button (its side is the tutorial's).
TEST_F(AutoplayMatch, ANewPlayersRunGoesThroughTheFlowAndRepeatsBySeed) {
    const Run first = Play(21, 3, 0, "random");
    ASSERT_EQ(first.lines.size(), 3u);
    for (const std::string& line : first.lines)
        EXPECT_EQ(line.find("\"error\""), std::string::npos) << line;
    EXPECT_EQ(first.firstLevelScene, "Tutorial");
    const auto opening = ParseJsonLine(first.lines[0]);
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->level, 1);
    EXPECT_EQ(first.startsAfter, first.startsBefore + 3);
    EXPECT_EQ(first.booked, 3);
    // The HUD's start of play (its ReadyEnd call) came in every match; later tutorial matches
    // send it once more when their picture guide is dismissed.
    EXPECT_GE(first.readyEnds, 3);
    // Back home after the second win the tutorial points at the start button, and the third
    // match starts from it.
    auto at = [&](std::string_view e) {
        return std::find(first.events.begin(), first.events.end(), e) - first.events.begin();
    };
    const auto n = static_cast<std::ptrdiff_t>(first.events.size());
    EXPECT_LT(at("Tutorial-Level2-BackHomePage"), at("Tutorial-Level3-ClickStartGame"));
    EXPECT_LT(at("Tutorial-Level3-ClickStartGame"), n);
    EXPECT_LT(at("Tutorial-Level3-ClickStartGame"), at("Tutorial-Level3-ShowTutorialImage"));

    const Run second = Play(21, 3, 0, "random");
    EXPECT_EQ(first.lines, second.lines);
}

TEST_F(AutoplayMatch, SameSeedSameMatchAtADesignersLevel) {
    const Run first = Play(21, 1, 6, "survivor");
    const Run second = Play(21, 1, 6, "survivor");
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.lines[0].find("\"error\""), std::string::npos) << first.lines[0];
    const auto r = ParseJsonLine(first.lines[0]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 6);
}

// Every level's map and both seats; TOVU_SOAK_MATCHES sets how many (the release-speed soak
// runs 200).
TEST_F(AutoplayMatch, SoakEveryMatchEndsCleanly) {
    int matches = 6;
    if (const char* n = std::getenv("TOVU_SOAK_MATCHES"))
        matches = std::max(1, std::atoi(n));
    const int levels =
        static_cast<int>(Config::ConfigMan::Instance().Data<Config::Level>().NumRows());
    Engine::World world;
    Engine::LogCapture log;
    {
        AutoplayRunner runner(world);
        for (int i = 0; i < matches; ++i) {
            const int level = 1 + (i * 7) % levels;
            const char* side = i % 2 ? "hitman" : "survivor";
            const int booked = DB::GameDataMan::Instance().gameCount;
            const MatchResult r = runner.PlayOne(1000 + static_cast<std::uint32_t>(i), level, side);
            // Matches played on the other side first are booked, and the report says so.
            EXPECT_EQ(DB::GameDataMan::Instance().gameCount - booked, 1 + r.otherSide)
                << FormatLine(r, false);
            ASSERT_NE(r.result, "error") << FormatLine(r, false);
            EXPECT_TRUE(r.result == "win" || r.result == "lose") << FormatLine(r, false);
            EXPECT_EQ(r.level, level);
            const Config::Level::Row* row =
                Config::ConfigMan::Instance().Data<Config::Level>().Find_level(
                    std::to_string(level));
            ASSERT_TRUE(row && GameMan::Instance());
            EXPECT_EQ(GameMan::Instance()->curLevelName, row->MapName) << FormatLine(r, false);
            // From level 4 on either seat can come up: the one asked for is the one reported.
            if (level >= 4) {
                EXPECT_EQ(r.side, side) << FormatLine(r, false);
            }
            EXPECT_LE(r.duration, AutoplayRunner::kMatchClock + 0.01f);
            EXPECT_LE(r.longestStuck, 10.0f) << FormatLine(r, false);
            // Every survivor left is escaped, down, or was still up when the match ended.
            if (GamePlayComp* game = GamePlayComp::Instance()) {
                for (SurvivorComp* s : game->survivorComps) {
                    EXPECT_NE(s->survivorState, SurvivorState::BEATTACK);
                }
            }
        }
    }
    UI::UIManager::Instance().Reset();
    DB::DatabaseManager::Reopen();
    int errors = 0;
    for (const auto& e : log.entries())
        if (e.level == Engine::LogLevel::Error) {
            ++errors;
            ADD_FAILURE() << e.message;
            if (errors > 5)
                break;
        }
}

}  // namespace
}  // namespace Tovu::Autoplay

namespace Tovu::Autoplay {
namespace {

// A save with every counter and balance at the top of an int plays whole matches: they load at
// the cap, stay there through the match, the result views and the save, and nothing overflows
// (the sanitizer build stops at the first overflow).
TEST_F(AutoplayMatch, ASaveWithEveryCounterAtTheTopPlaysOn) {
    TestSupport::TempDir data;
    Engine::Application::SetPersistentDataPath(data.path());
    DB::DatabaseManager::Reopen();
    DB::GameDataMan::Instance();
    using P = DB::PropertiesHelper;
    for (const char* key :
         {P::KeyStartGameCount, P::KeyGameCount, P::KeyGameWin, P::KeyHitmanWin, P::KeyHitmanLose,
          P::KeySurvivorWin, P::KeySurvivorLose, P::KeyKeyNum, P::KeyKillNum, P::KeyRescue,
          P::KeyCoin, P::KeyDiamond, P::KeySignCount, P::KeyRankStar})
        P::Instance().SetValue(key, INT_MAX);
    DB::DatabaseManager::Reopen();
    {
        Engine::World world;
        {
            AutoplayRunner runner(world);
            for (std::uint32_t seed : {5u}) {
                const MatchResult r = runner.PlayOne(seed, 0, "survivor");
                EXPECT_TRUE(r.result == "win" || r.result == "lose") << FormatLine(r, false);
                EXPECT_EQ(r.level, kCountCap + 1);
            }
        }
        const DB::GameDataMan& m = DB::GameDataMan::Instance();
        EXPECT_EQ(m.gameWin, kCountCap);
        EXPECT_EQ(m.gameCount, kCountCap);
        // The pilot shops between matches: a visit's few upgrades at most, never past the cap.
        EXPECT_LE(m.coin, kCountCap);
        EXPECT_GT(m.coin, kCountCap - 20000);
        UI::UIManager::Instance().Reset();
        DB::DatabaseManager::Reopen();
    }
    EXPECT_EQ(DB::PropertiesHelper::Instance().GetIntValue(P::KeyGameWin), kCountCap);
}

}  // namespace
}  // namespace Tovu::Autoplay

namespace Tovu::Autoplay {
namespace {

// The seat plays the character the save selects and fires its skill through the button; the
// match start is logged once, for the side the seat really plays, and so are the results.
TEST_F(AutoplayMatch, TheSeatUsesItsCharactersSkillAndAnalyticsFollowItsSide) {
    struct Case {
        const char* side;
        int id;
    };
    for (const Case c : {Case{"hitman", 3}, Case{"survivor", 2}}) {
        SCOPED_TRACE(c.side);
        TestSupport::TempDir data;
        Engine::Application::SetPersistentDataPath(data.path());
        DB::DatabaseManager::Reopen();
        DB::GameDataMan& model = DB::GameDataMan::Instance();
        (c.side == std::string("hitman") ? model.curHitmanId : model.curSurvivorId) = c.id;
        model.SaveAll();
        // Two matches: a short one can end before the first recharge does.
        constexpr int kMatches = 2;
        int uses = 0;
        {
            Engine::World world;
            {
                AutoplayRunner runner(world);
                for (std::uint32_t seed = 1; seed <= kMatches; ++seed) {
                    const MatchResult r = runner.PlayOne(seed, 10, c.side);
                    EXPECT_EQ(r.side, c.side) << FormatLine(r, false);
                    EXPECT_EQ(r.character, c.id);
                    uses += r.skillUses;
                    const auto back = ParseJsonLine(FormatLine(r, true));
                    ASSERT_TRUE(back);
                    EXPECT_EQ(back->character, c.id);
                    EXPECT_EQ(back->skillUses, r.skillUses);
                }
            }
            UI::UIManager::Instance().Reset();
            DB::DatabaseManager::Reopen();
        }
        EXPECT_GT(uses, 0);

        const bool hitman = c.side == std::string("hitman");
        int starts = 0;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const Engine::Json e = Engine::Json::parse(line);
            const std::string event = e.at("event").get<std::string>();
            if (event == "BasePlay-Start") {
                ++starts;
                EXPECT_EQ(e["value"]["Identity"], hitman ? "Hitman" : "Survivor");
                EXPECT_EQ(e["value"]["CharacterID"], std::to_string(c.id));
            }
            // Result events name the seat's side only.
            EXPECT_EQ(event.find(hitman ? "BasePlay-Survivor" : "BasePlay-Hitman"),
                      std::string::npos)
                << line;
        }
        EXPECT_EQ(starts, kMatches);
    }
}

// Watches the balances every frame: a frame in which a character's level rose or a character
// was gained must have cost exactly the table price, and no balance may go below zero.
class EconomyWatch : public Engine::Component {
public:
    void Update() override {
        const DB::GameDataMan* m = DB::GameDataMan::InstanceOrNull();
        if (!m)
            return;
        EXPECT_GE(m->coin, 0);
        EXPECT_GE(m->diamond, 0);
        if (seen_) {
            int coins = 0, diamonds = 0;
            for (bool survivor : {true, false}) {
                const DB::HeroLevelMap& now = survivor ? m->survivorDic : m->hitmanDic;
                const DB::HeroLevelMap& before = survivor ? survivors_ : hitmen_;
                for (const auto& [id, levels] : now) {
                    const DB::Shop::Hero hero{survivor, id};
                    auto old = before.find(id);
                    if (old == before.end()) {
                        diamonds += DB::Shop::DiamondPrice(*m, hero).value_or(0);
                        ++gained;
                        continue;
                    }
                    coins += Price(*m, hero, old->second.level1, levels.level1, true);
                    coins += Price(*m, hero, old->second.level2, levels.level2, false);
                }
            }
            if (coins > 0 || diamonds > 0) {
                EXPECT_EQ(coin_ - m->coin, coins) << "an upgrade costs its table price";
                EXPECT_EQ(diamond_ - m->diamond, diamonds) << "a character costs its price";
                spentCoins += coins;
            } else {
                earnedCoins += m->coin - coin_;
            }
        }
        seen_ = true;
        coin_ = m->coin;
        diamond_ = m->diamond;
        survivors_ = m->survivorDic;
        hitmen_ = m->hitmanDic;
    }
    // Sum of the SpeedCost or second-track cost columns of the levels from+1 .. to.
    static int Price(const DB::GameDataMan& m, const DB::Shop::Hero& hero, int from, int to,
                     bool speed) {
        int total = 0;
        auto& config = m.config();
        const std::string id = std::to_string(hero.id);
        for (int level = from + 1; level <= to; ++level) {
            const std::string lv = std::to_string(level);
            if (hero.isSurvivor) {
                for (const auto* row : config.Data<Config::SurvivorLevel>().FindAll_Id(id))
                    if (row->Level == lv)
                        total += std::stoi(speed ? row->SpeedCost : row->CureTimeCost);
            } else {
                for (const auto* row : config.Data<Config::HitmanLevel>().FindAll_Id(id))
                    if (row->Level == lv)
                        total += std::stoi(speed ? row->SpeedCost : row->RadiusCost);
            }
        }
        return total;
    }
    int spentCoins = 0;
    int earnedCoins = 0;
    int gained = 0;

private:
    bool seen_ = false;
    int coin_ = 0, diamond_ = 0;
    DB::HeroLevelMap survivors_, hitmen_;
};

// A rich save at level 10: between matches the pilot buys upgrades through the shop; each cost
// its table price, the stored levels show them, and the coins are the start, less what was
// spent, plus what the matches paid.
TEST_F(AutoplayMatch, ThePilotSpendsBetweenMatchesAtTablePrices) {
    TestSupport::TempDir data;
    Engine::Application::SetPersistentDataPath(data.path());
    DB::DatabaseManager::Reopen();
    DB::GameDataMan::Instance().coin = 100000;
    DB::GameDataMan::Instance().SaveAll();
    DB::DatabaseManager::Reopen();
    {
        Engine::World world;
        auto& watch = world.CreateObject("EconomyWatch").AddComponent<EconomyWatch>();
        {
            AutoplayRunner runner(world);
            for (std::uint32_t seed = 1; seed <= 3; ++seed) {
                const MatchResult r = runner.PlayOne(seed, 10, "survivor");
                EXPECT_TRUE(r.result == "win" || r.result == "lose") << FormatLine(r, false);
            }
        }
        const DB::GameDataMan& m = DB::GameDataMan::Instance();
        EXPECT_GT(watch.spentCoins, 0);
        EXPECT_EQ(m.coin, 100000 - watch.spentCoins + watch.earnedCoins);
        UI::UIManager::Instance().Reset();
        DB::DatabaseManager::Reopen();
    }
    // The stored levels hold what was bought.
    const DB::HeroLevelMap survivors = DB::PropertiesHelper::Instance().GetSurvivorDic();
    const DB::HeroLevelMap hitmen = DB::PropertiesHelper::Instance().GetHitmanDic();
    int levels = 0;
    for (const auto* dic : {&survivors, &hitmen})
        for (const auto& [id, l] : *dic)
            levels += l.level1 + l.level2 - 2;
    EXPECT_GE(levels, 2 * kBuysPerVisit) << "two visits of upgrades at least";
}

}  // namespace
}  // namespace Tovu::Autoplay
