#include <gtest/gtest.h>

#include "CrashHarness.h"
#include "DbTestSupport.h"
#include "db/DatabaseManager.h"
#include "db/PropertiesHelper.h"

using namespace Tovu::DB;

namespace {

class CrashSafety : public DbTest::StorageTest {};

constexpr int kKeys = 24;

// Snapshot n: every key and both character maps derive from n.
void SaveSnapshot(int n) {
    PropertiesHelper& p = PropertiesHelper::Instance();
    DatabaseManager::Instance().RunInTransaction([&] {
        for (int k = 0; k < kKeys; ++k)
            p.SetValue("key" + std::to_string(k), n * 100 + k);
        p.SetRankBoxes({n, n + 1});
        p.SetHitmanDic({{1, {n, n}}, {2, {n, n + 1}}});
        p.SetSurvivorDic({{1, {n, n}}});
    });
}

std::optional<int> ReadSnapshot() {
    PropertiesHelper& p = PropertiesHelper::Instance();
    if (!p.KeyExists("key0"))
        return p.GetHitmanDic().empty() ? std::optional<int>(0) : std::nullopt;
    int n = p.GetIntValue("key0") / 100;
    for (int k = 0; k < kKeys; ++k)
        if (p.GetIntValue("key" + std::to_string(k)) != n * 100 + k)
            return std::nullopt;
    if (p.GetRankBoxes() != std::vector<int>{n, n + 1})
        return std::nullopt;
    if (p.GetHitmanDic() != HeroLevelMap{{1, {n, n}}, {2, {n, n + 1}}})
        return std::nullopt;
    if (p.GetSurvivorDic() != HeroLevelMap{{1, {n, n}}})
        return std::nullopt;
    return n;
}

}  // namespace

TEST_F(CrashSafety, MultiValueSaveKilledAtRandomLandsWholeOrNotAtAll) {
    CrashHarness::Options o;
    o.kills = 200;
    o.seed = 11;
    CrashHarness::Stats s = CrashHarness::Run(o, SaveSnapshot, ReadSnapshot);
    EXPECT_EQ(s.kills, 200);
    EXPECT_GT(s.lastSnapshot, o.kills / 2) << "the children got to save between kills";
    RecordProperty("snapshots", s.lastSnapshot);
    RecordProperty("inFlightLanded", s.inFlightLanded);
}
