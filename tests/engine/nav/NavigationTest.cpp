#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A 20 x 20 m floor with a 10 m wall across the middle (x -5..5, z -0.5..0.5) and a closed
// 3 x 3 m room in one corner; one agent south of the wall.
struct Level {
    World world;
    GameObject* wall = nullptr;
    NavMeshAgent* agent = nullptr;
    NavigationSystem& nav() { return world.GetSystem<NavigationSystem>(); }

    GameObject& Box(const std::string& name, Vector3 pos, Vector3 size) {
        auto& go = world.CreateObject(name);
        go.transform().SetPosition(pos);
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }

    // A moving wall is carved by the tile cache rather than baked in; its floor has the levels'
    // cells (0.2 m), so that the tiles are large enough for the wall to be carved.
    explicit Level(bool movingWall = false) {
        auto& floor = world.CreateObject("Floor");
        auto& surface = floor.AddComponent<NavMeshSurface>();
        surface.size = {20, 0, 20};
        wall = &Box("Wall", {0, 0, 0}, {10, 2, 1});
        if (movingWall) {
            surface.cellSize = 0.2f;
            wall->AddComponent<NavMeshObstacle>();
        }
        // The room: inside x 5.5..8.5, z 5.5..8.5.
        Box("RoomS", {7, 0, 5.25f}, {4, 2, 0.5f});
        Box("RoomN", {7, 0, 8.75f}, {4, 2, 0.5f});
        Box("RoomW", {5.25f, 0, 7}, {0.5f, 2, 4});
        Box("RoomE", {8.75f, 0, 7}, {0.5f, 2, 4});
        auto& hero = world.CreateObject("Hero");
        hero.transform().SetPosition({0, 0, -5});
        hero.AddComponent<CapsuleCollider>();
        hero.AddComponent<Rigidbody>().SetKinematic(true);
        agent = &hero.AddComponent<NavMeshAgent>();
        agent->speed = 4;
    }

    // Steps until the agent has no path left (or the frame limit).
    int WalkUntilArrived(int maxFrames = 1200) {
        int frames = 0;
        while (agent->hasPath() && frames < maxFrames) {
            world.Step(kFrame);
            ++frames;
        }
        return frames;
    }
};

bool InsideWall(const Vector3& p) {
    return std::fabs(p.x) < 5 && std::fabs(p.z) < 0.5f;
}

// True when some leg of the path runs through a collider.
bool PathCrossesACollider(const NavMeshPath& path) {
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vector3 a = path.corners[i - 1], b = path.corners[i];
        if (Physics::Raycast(a, b - a, Vec3::Distance(a, b)))
            return true;
    }
    return false;
}

}  // namespace

TEST(Navigation, AgentGoesRoundAWallAndItsCornersAvoidIt) {
    Level l;
    ASSERT_TRUE(l.nav().hasMesh());
    ASSERT_TRUE(l.agent->isOnNavMesh());
    ASSERT_TRUE(l.agent->SetDestination({0, 0, 5}));
    EXPECT_EQ(l.agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const auto corners = l.agent->path().corners;
    ASSERT_GE(corners.size(), 3u);  // start, at least one turn round the wall's end, goal
    EXPECT_NEAR(corners.front().z, -5, 1e-3f);
    for (size_t i = 1; i < corners.size(); ++i) {
        Vector3 a = corners[i - 1], b = corners[i];
        // No leg of the path crosses the wall.
        EXPECT_FALSE(Physics::Raycast(a, b - a, Vec3::Distance(a, b))) << "leg " << i;
    }
    float expected = l.agent->path().Length();
    EXPECT_NEAR(l.agent->remainingDistance(), expected, 1e-3f);
    EXPECT_GT(expected, 10.0f);  // straight through would be 10

    int frames = 0;
    while (l.agent->hasPath() && frames < 1200) {
        l.world.Step(kFrame);
        ++frames;
        ASSERT_FALSE(InsideWall(l.agent->transform().position())) << "frame " << frames;
    }
    Vector3 end = l.agent->transform().position();
    EXPECT_NEAR(end.x, 0, 0.05f);
    EXPECT_NEAR(end.z, 5, 0.05f);
    EXPECT_NEAR(end.y, 0, 0.01f);
    // At 4 m/s the walk takes the path's length over the speed, give or take a frame.
    EXPECT_NEAR(frames * kFrame, expected / 4, 2 * kFrame);
    EXPECT_EQ(l.agent->velocity(), Vec3::zero);
    EXPECT_NEAR(l.agent->remainingDistance(), 0, 0.01f);
    EXPECT_GT(l.agent->transform().forward().z, 0.5f);  // turned towards where it walked
}

TEST(Navigation, MoveIntoAWallStopsAtTheWallAndSlidesAlongIt) {
    Level l;
    for (int i = 0; i < 100; ++i)
        l.agent->Move({0, 0, 0.1f});
    Vector3 p = l.agent->transform().position();
    EXPECT_TRUE(l.agent->isOnNavMesh());
    // Wall face at z = -0.5, agent clearance 0.4 (give or take a cell).
    EXPECT_NEAR(p.z, -0.9f, 0.15f);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    Vector3 onMesh;
    EXPECT_TRUE(l.nav().SamplePosition(p, 0.01f, onMesh));

    for (int i = 0; i < 20; ++i)
        l.agent->Move({0.1f, 0, 0.1f});
    Vector3 q = l.agent->transform().position();
    EXPECT_NEAR(q.x, 2.0f, 0.1f);  // the sideways part of the move survives
    EXPECT_NEAR(q.z, p.z, 0.05f);

    // And off the floor's edge: it stops inside the floor.
    for (int i = 0; i < 200; ++i)
        l.agent->Move({0, 0, -0.1f});
    EXPECT_NEAR(l.agent->transform().position().z, -9.6f, 0.15f);
}

TEST(Navigation, DestinationOffTheMeshEndsAtTheNearestReachablePointLikeCalculatePath) {
    Level l;
    struct Case {
        const char* what;
        Vector3 target;
        bool found;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"beyond the floor's edge", {0, 0, -11}, true, NavMeshPathStatus::PathComplete},
        {"inside the closed room", {7, 0, 7}, true, NavMeshPathStatus::PathPartial},
        {"far from any floor", {100, 0, 100}, false, NavMeshPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        bool calculated = l.agent->CalculatePath(c.target, path);
        bool set = l.agent->SetDestination(c.target);
        EXPECT_EQ(calculated, c.found);
        EXPECT_EQ(set, c.found);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(l.agent->hasPath(), c.found);
        if (!c.found) {
            EXPECT_TRUE(path.corners.empty());
            EXPECT_TRUE(std::isinf(l.agent->remainingDistance()));
            continue;
        }
        EXPECT_EQ(l.agent->pathStatus(), c.status);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT(Vec3::Distance(path.corners.back(), l.agent->destination()), 0.05f);
        l.WalkUntilArrived();
        Vector3 end = l.agent->transform().position();
        EXPECT_LT(Vec3::Distance(end, l.agent->destination()), 0.05f);
        // The reachable point is not where we asked; it is outside the room and on the floor.
        EXPECT_GT(Vec3::Distance(Vec3::Flat(end), c.target), 0.5f);
        EXPECT_FALSE(end.x > 5.5f && end.x < 8.5f && end.z > 5.5f && end.z < 8.5f);
        l.agent->Warp({0, 0, -5});
    }
}

TEST(Navigation, StopKeepsThePathResumeFinishesItWithinTheStoppingDistance) {
    Level l;
    l.agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(l.agent->SetDestination({-8, 0, -5}));
    for (int i = 0; i < 30; ++i)
        l.world.Step(kFrame);
    Vector3 at = l.agent->transform().position();
    EXPECT_NEAR(at.x, -2, 0.05f);  // half a second at 4 m/s

    l.agent->isStopped = true;
    for (int i = 0; i < 30; ++i)
        l.world.Step(kFrame);
    EXPECT_EQ(l.agent->transform().position(), at);
    EXPECT_EQ(l.agent->velocity(), Vec3::zero);
    EXPECT_TRUE(l.agent->hasPath());
    EXPECT_NEAR(l.agent->remainingDistance(), 6, 0.05f);

    l.agent->isStopped = false;
    l.world.Step(kFrame);
    EXPECT_NEAR(l.agent->velocity().x, -4, 0.01f);
    l.WalkUntilArrived();
    EXPECT_NEAR(l.agent->transform().position().x, -7, 0.05f);
    EXPECT_FALSE(l.agent->hasPath());
    EXPECT_NEAR(l.agent->remainingDistance(), 1.0f, 0.05f);

    l.agent->ResetPath();
    EXPECT_TRUE(std::isinf(l.agent->remainingDistance()));
}

TEST(Navigation, ObstaclesComingAndGoingRebuildTheMeshUnderThem) {
    Level l;
    l.wall->GetComponent<BoxCollider>()->SetEnabled(false);
    l.nav().FlushChanges();
    NavMeshPath path;
    ASSERT_TRUE(l.agent->CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.corners.size(), 2u);  // straight through where the wall was

    // Ignored obstacles never cut the mesh.
    l.wall->AddComponent<NavMeshModifier>();
    l.wall->GetComponent<BoxCollider>()->SetEnabled(true);
    l.nav().FlushChanges();
    ASSERT_TRUE(l.agent->CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.corners.size(), 2u);

    // Without the modifier the wall is back after the rebuild interval, with no call.
    l.wall->GetComponent<NavMeshModifier>()->ignoreFromBuild = false;
    l.wall->transform().SetPosition({0, 0, 0.5f});
    l.wall->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 20; ++i)
        l.world.Step(kFrame);
    ASSERT_TRUE(l.agent->CalculatePath({0, 0, 5}, path));
    EXPECT_GT(path.corners.size(), 2u);
    EXPECT_EQ(l.nav().bakeCount(), 1);  // all of it by tile rebuilds
    EXPECT_GT(l.nav().tileRebakeCount(), 0);
}

TEST(Navigation, MovingObstaclesAreCarvedAsTheyComeGoAndTurnWithoutBakingATile) {
    Level l(true);
    NavMeshPath path;
    ASSERT_TRUE(l.agent->CalculatePath({0, 0, 5}, path));
    EXPECT_GT(path.corners.size(), 2u);
    EXPECT_FALSE(PathCrossesACollider(path));

    l.wall->SetActive(false);
    l.nav().FlushChanges();
    ASSERT_TRUE(l.agent->CalculatePath({0, 0, 5}, path));
    EXPECT_EQ(path.corners.size(), 2u);

    // Back, turned so that its ends point at the start and the goal: the cut turns with it.
    for (float yaw : {35.0f, -35.0f}) {
        SCOPED_TRACE(yaw);
        l.wall->SetActive(true);
        l.wall->transform().SetEulerAngles({0, yaw, 0});
        for (int i = 0; i < 20; ++i)
            l.world.Step(kFrame);
        ASSERT_TRUE(l.agent->CalculatePath({0, 0, 5}, path));
        EXPECT_GT(path.corners.size(), 2u);
        EXPECT_FALSE(PathCrossesACollider(path));
        // Its corners keep the agent radius (0.4) from it.
        for (const Vector3& c : path.corners)
            for (int d = 0; d < 8; ++d) {
                float a = d * Mathf::PI / 4;
                EXPECT_FALSE(Physics::Raycast(c, {std::cos(a), 0, std::sin(a)}, 0.4f));
            }
        l.wall->SetActive(false);
        l.nav().FlushChanges();
    }
    EXPECT_EQ(l.nav().tileRebakeCount(), 0);
    EXPECT_EQ(l.nav().bakeCount(), 1);

    // An agent walking the straight way round when the wall comes back goes round it.
    ASSERT_TRUE(l.agent->SetDestination({0, 0, 5}));
    l.world.Step(kFrame);
    l.wall->transform().SetEulerAngles({0, 0, 0});
    l.wall->SetActive(true);
    int frames = 0;
    while (l.agent->hasPath() && frames < 1200) {
        l.world.Step(kFrame);
        ++frames;
        ASSERT_FALSE(InsideWall(l.agent->transform().position())) << "frame " << frames;
    }
    EXPECT_LT(Vec3::Distance(l.agent->transform().position(), {0, 0, 5}), 0.05f);
}

TEST(Navigation, ExternalMovesSlideOverTheMeshAndJumpsReplaceTheAgent) {
    Level l;
    // A push into the wall (as a body collision or a tween might do) ends at the wall.
    l.agent->transform().SetPosition({0, 0, -0.2f});
    l.world.Step(kFrame);
    EXPECT_NEAR(l.agent->transform().position().z, -0.9f, 0.15f);
    // A jump over it is a new place; an active path is planned again from there.
    ASSERT_TRUE(l.agent->SetDestination({0, 0, 8}));
    l.agent->transform().SetPosition({0, 0, 4});
    l.world.Step(kFrame);
    EXPECT_NEAR(l.agent->transform().position().z, 4 + 4 * kFrame, 0.01f);
    EXPECT_NEAR(l.agent->remainingDistance(), 4 - 4 * kFrame, 0.02f);
}

TEST(Navigation, SceneLoadBakesItsFloorDeterministicallyAndUnloadClearsIt) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir.path() / "scenes" / "NavLevel.json", R"({
      "name": "NavLevel",
      "objects": [
        { "name": "Floor", "position": [0, 0, 0],
          "components": [ { "type": "NavMeshSurface", "size": [40, 0, 40], "agentRadius": 0.3 } ] },
        { "name": "Wall", "position": [0, 0, 0],
          "components": [ { "type": "BoxCollider", "size": [20, 3, 1] } ] },
        { "name": "Bush", "position": [0, 0, 5],
          "components": [ { "type": "BoxCollider", "size": [4, 1, 4] },
                          { "type": "NavMeshModifier" } ] },
        { "name": "Hunter", "position": [0, 0, -6],
          "components": [ { "type": "NavMeshAgent", "speed": 5, "stoppingDistance": 0.5 } ] }
      ] })");
    RegisterEngineComponents();
    Resources::SetRoot(dir.path());
    int polygons = 0;
    std::vector<Vector3> firstCorners;
    for (int run = 0; run < 2; ++run) {
        World w;
        auto op = w.LoadSceneAdditive("NavLevel");
        w.Step(kFrame);
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        auto& nav = w.GetSystem<NavigationSystem>();
        ASSERT_TRUE(nav.hasMesh());
        auto* agent = GameObject::Find("Hunter")->GetComponent<NavMeshAgent>();
        EXPECT_EQ(agent->speed, 5);
        EXPECT_EQ(agent->stoppingDistance, 0.5f);
        NavMeshPath path;
        ASSERT_TRUE(agent->CalculatePath({0, 0, 6}, path));
        EXPECT_GT(path.corners.size(), 2u);
        if (run == 0) {
            polygons = nav.polygonCount();
            firstCorners = path.corners;
        } else {
            EXPECT_EQ(nav.polygonCount(), polygons);
            EXPECT_EQ(path.corners, firstCorners);
        }
        w.UnloadScene("NavLevel");
        w.Step(kFrame);
        w.Step(kFrame);
        EXPECT_FALSE(nav.hasMesh());
    }
    Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
}

TEST(Navigation, ASceneLoadsItsFreshNavigationFileAndBakesInsteadOfAStaleOrDamagedOne) {
    TestSupport::TempDir dir;
    auto writeScene = [&](float wallX, float doorX) {
        TestSupport::WriteFile(dir.path() / "scenes" / "Yard.json", R"({
          "name": "Yard",
          "objects": [
            { "name": "Floor", "components": [ { "type": "NavMeshSurface", "size": [30, 0, 30],
                                                 "cellSize": 0.2, "agentRadius": 0.5 } ] },
            { "name": "Wall", "position": [)" + std::to_string(wallX) + R"(, 0, 0],
              "components": [ { "type": "BoxCollider", "size": [16, 3, 1] } ] },
            { "name": "Door", "position": [)" + std::to_string(doorX) + R"(, 0, 4],
              "components": [ { "type": "BoxCollider", "size": [3, 3, 0.4] },
                              { "type": "NavMeshObstacle" } ] }
          ] })");
    };
    const std::filesystem::path file = dir.path() / "nav" / "Yard.navmesh";
    struct Run {
        NavMeshSource source = NavMeshSource::None;
        std::vector<Vector3> corners;
        int polygons = 0;
        std::vector<unsigned char> saved;
    };
    auto load = [&] {
        Run r;
        World w;
        auto op = w.LoadSceneAdditive("Yard");
        w.Step(kFrame);
        EXPECT_TRUE(op->isDone() && !op->failed()) << op->error();
        auto& nav = w.GetSystem<NavigationSystem>();
        NavMeshPath path;
        EXPECT_TRUE(nav.CalculatePath({0, 0, -6}, {0, 0, 6}, path));
        r.source = nav.meshSource();
        r.corners = path.corners;
        r.polygons = nav.polygonCount();
        r.saved = nav.SaveBakedFile();
        return r;
    };
    RegisterEngineComponents();
    Resources::SetRoot(dir.path());
    writeScene(0, 6);
    const Run baked = load();
    EXPECT_EQ(baked.source, NavMeshSource::BakedNow);  // no file yet
    ASSERT_FALSE(baked.saved.empty());
    auto writeFile = [&](const std::vector<unsigned char>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    writeFile(baked.saved);
    const Run fresh = load();
    EXPECT_EQ(fresh.source, NavMeshSource::BakedFile);
    EXPECT_EQ(fresh.corners, baked.corners);
    EXPECT_EQ(fresh.polygons, baked.polygons);
    EXPECT_EQ(fresh.saved, baked.saved);
    // The door is a moving obstacle, carved at load: moving it leaves the file fresh.
    writeScene(0, 8);
    EXPECT_EQ(load().source, NavMeshSource::BakedFile);

    struct Case {
        const char* what;
        float wallX;
        std::vector<unsigned char> bytes;
        const char* warning;
    };
    std::vector<unsigned char> flipped = baked.saved;
    flipped[flipped.size() - 7] ^= 0x40;
    const std::string text = "not a mesh";
    const Case cases[] = {
        {"the wall moved", 2, baked.saved, "nav/Yard.navmesh is stale"},
        {"cut short", 0, {baked.saved.begin(), baked.saved.begin() + 40}, "is damaged"},
        {"a byte flipped", 0, flipped, "is damaged"},
        {"another kind of file", 0, {text.begin(), text.end()}, "is damaged"},
        {"empty", 0, {}, "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeScene(c.wallX, 6);
        writeFile(c.bytes);
        LogCapture log;
        const Run r = load();
        EXPECT_EQ(r.source, NavMeshSource::BakedNow);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        if (c.wallX == 0)
            EXPECT_EQ(r.corners, baked.corners);
        else
            EXPECT_FALSE(r.corners.empty());
    }
    Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
}

TEST(Navigation, WalkersPassEachOtherAndGiveWayToThoseStanding) {
    Level l;
    auto makeAgent = [&](const char* name, Vector3 at) {
        auto& go = l.world.CreateObject(name);
        go.transform().SetPosition(at);
        auto& a = go.AddComponent<NavMeshAgent>();
        a.speed = 4;
        return &a;
    };
    NavMeshAgent* a = l.agent;
    a->Warp({-8, 0, -6});
    NavMeshAgent* b = makeAgent("Other", {8, 0, -6});
    NavMeshAgent* post = makeAgent("Standing", {0, 0, -3});
    ASSERT_TRUE(a->SetDestination({8, 0, -6}));
    ASSERT_TRUE(b->SetDestination({-8, 0, -6}));
    float closest = INFINITY;
    int frames = 0;
    while ((a->hasPath() || b->hasPath()) && frames < 600) {
        l.world.Step(kFrame);
        ++frames;
        closest =
            std::min(closest, Vec3::Distance(a->transform().position(), b->transform().position()));
    }
    EXPECT_LT(frames, 300);  // 16 m at 4 m/s, plus a little for stepping aside
    EXPECT_GT(closest, 0.8f);
    EXPECT_LT(Vec3::Distance(a->transform().position(), {8, 0, -6}), 0.05f);
    EXPECT_LT(Vec3::Distance(b->transform().position(), {-8, 0, -6}), 0.05f);

    // Straight through a standing agent: the walker goes round and the other stays put.
    Vector3 postAt = post->transform().position();
    a->Warp({0, 0, -1.2f});
    ASSERT_TRUE(a->SetDestination({0, 0, -8}));
    closest = INFINITY;
    frames = 0;
    while (a->hasPath() && frames < 600) {
        l.world.Step(kFrame);
        ++frames;
        closest = std::min(closest, Vec3::Distance(a->transform().position(), postAt));
    }
    EXPECT_LT(frames, 300);
    EXPECT_GT(closest, 0.75f);  // pushed back at most half a step, so it leans in a little
    EXPECT_EQ(post->transform().position(), postAt);
    EXPECT_LT(Vec3::Distance(a->transform().position(), {0, 0, -8}), 0.05f);
}

namespace {
// A destination right beside one who stands there (two bots sent to the same spawn point): the
// walker used to be pushed back as far as it stepped and stood short of it for good.
TEST(Navigation, AWalkerReachesADestinationBesideOneStandingThere) {
    Level l;
    auto& go = l.world.CreateObject("Idler");
    go.transform().SetPosition({0, 0, -6});
    go.AddComponent<NavMeshAgent>();
    NavMeshAgent* a = l.agent;
    a->Warp({0, 0, -9});
    ASSERT_TRUE(a->SetDestination({0, 0, -6.45f}));
    EXPECT_LT(l.WalkUntilArrived(600), 300);
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(Vec3::Distance(go.transform().position(), {0, 0, -6}), 0.01f);  // not shoved aside
}
}  // namespace
