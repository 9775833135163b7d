/*
 * Loads scenes and templates from JSON written to a temporary asset root, then inspects the
 * resulting objects through GameObject::Find and component lookups. The fixture registers Spinner
 * under the type name used in the JSON and holds the AssetRoot, so both are ready before a test
 * body creates its World. Scene loads and unloads are only requested by their calls; a later
 * World::Step carries them out, and the returned operation then reports success or failure.
 * Templates, by contrast, are instantiated at once and need no step.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// A component with fields and a reference, as game components read them from files.
class Spinner : public Component {
public:
    // This default also serves as a marker: the broken-scene test gives speed a string and expects
    // to find 1 afterwards.
    float speed = 1;
    Vector3 axis{0, 1, 0};
    Color tint;
    GameObject* target = nullptr;
    bool targetResolvedBeforeAwake = false;
    void Load(FieldReader& f) override {
        f.Read("speed", speed);
        f.Read("axis", axis);
        f.Read("tint", tint);
        // ReadRef takes a callback instead of a variable. The callback has to run before Awake,
        // which records whether target was already set at that moment.
        f.ReadRef("target", [this](GameObject* g) { target = g; });
    }
    void Awake() override { targetResolvedBeforeAwake = target != nullptr; }
};

// Points the asset root at a throw-away folder for one test.
class AssetRoot {
public:
    // Members are built before the constructor body runs, so dir already has its path here even
    // though it is declared last.
    AssetRoot() { Resources::SetRoot(dir.path()); }
    // The body runs before dir is destroyed, so the process-wide root has left the temporary
    // folder by the time that folder's owner goes away.
    ~AssetRoot() { Resources::SetRoot(TOVU_TEST_ASSETS_DIR); }
    void Write(const std::string& rel, const std::string& text) {
        TestSupport::WriteFile(dir.path() / rel, text);
    }
    TestSupport::TempDir dir;
};

void StepFrames(World& w, int n) {
    for (int i = 0; i < n; ++i)
        w.Step(1.0f / 60);
}

}  // namespace

class SceneTest : public testing::Test {
protected:
    // Runs before each test in the same process, so the registry has to accept the same name being
    // registered again.
    void SetUp() override { ComponentRegistry::Instance().Register<Spinner>("Spinner"); }
    AssetRoot assets;
};

TEST_F(SceneTest, AdditiveLoadThenUnloadLeavesNothingBehind) {
    assets.Write("templates/Crate.json",
                 R"({"name": "Crate", "components": [{"type": "Spinner", "speed": 3}],
        "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
    assets.Write("scenes/Level.json", R"({"objects": [
        {"name": "GameScene", "children": [
            {"name": "Scene", "children": [
                {"name": "AllBoxes", "children": [
                    {"template": "templates/Crate", "name": "Box1", "position": [2, 0, 0]},
                    {"template": "templates/Crate", "name": "Box2", "active": false}]}]}]},
        {"name": "Pivot", "components": [{"type": "Spinner", "target": "GameScene/Scene/AllBoxes/Box1",
                                          "tint": "#FF000080", "axis": [1, 0, 0]}]}]})");
    World world;
    world.CreateObject("Persistent");
    auto op = world.LoadSceneAdditive("Level");
    // The request alone builds nothing that counts as finished; the operation completes inside the
    // next Step.
    EXPECT_FALSE(op->isDone());
    world.Step(1.0f / 60);
    ASSERT_TRUE(op->isDone());
    ASSERT_FALSE(op->failed()) << op->error();
    // The 1 is Persistent. The 8 are GameScene, Scene, AllBoxes, Box1, Box2, Pivot and one Lid for
    // each of the two boxes; inactive Box2 and its Lid count too.
    EXPECT_EQ(world.objectCount(), 1u + 8u);

    GameObject* box1 = GameObject::Find("GameScene/Scene/AllBoxes/Box1");
    ASSERT_NE(box1, nullptr);
    EXPECT_FLOAT_EQ(box1->GetComponent<Spinner>()->speed, 3);
    // Lid sits at local (0, 1, 0) under Box1, whose scene entry places it at (2, 0, 0), so the
    // world position is (2, 1, 0).
    EXPECT_EQ(box1->transform().Find("Lid")->position(), Vector3(2, 1, 0));
    EXPECT_EQ(GameObject::Find("GameScene/Scene/AllBoxes/Box2"), nullptr) << "inactive";
    auto* pivot = GameObject::Find("Pivot")->GetComponent<Spinner>();
    EXPECT_EQ(pivot->target, box1);
    EXPECT_TRUE(pivot->targetResolvedBeforeAwake);
    // The colour string is read as red, green, blue, alpha in hex pairs: FF gives 1, 00 gives 0,
    // and 80 is 128, hence 128/255.
    EXPECT_EQ(pivot->tint, Color(1, 0, 0, 128.0f / 255));

    auto unload = world.UnloadScene("Level");
    world.Step(1.0f / 60);
    ASSERT_TRUE(unload->isDone());
    EXPECT_EQ(world.GetScene("Level"), nullptr);
    // Persistent was created directly in the world and belongs to no loaded scene, so unloading
    // Level must leave it in place.
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_EQ(GameObject::Find("Pivot"), nullptr);

    // And it loads again afterwards.
    auto again = world.LoadSceneAdditive("Level");
    StepFrames(world, 1);
    EXPECT_FALSE(again->failed());
    EXPECT_EQ(world.objectCount(), 9u);
}

TEST_F(SceneTest, BadDefinitionsAreReportedWithWhereAndTheRestStillLoads) {
    // Each object carries a different mistake: A has an unknown component type and a wrongly typed
    // field, B names a template that does not exist, and C has an unknown key.
    assets.Write("scenes/Broken.json", R"({"objects": [
        {"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "Spinner", "speed": "fast"}]},
        {"name": "B", "template": "templates/Missing"},
        {"name": "C", "colour": [1, 2, 3]}]})");
    assets.Write("scenes/NotJson.json", "{ nope");
    World world;
    LogCapture log;
    // Three requests are queued before a single Step, so one failing load must not keep the others
    // from finishing.
    auto ok = world.LoadSceneAdditive("Broken");
    auto bad = world.LoadSceneAdditive("NotJson");
    auto missing = world.LoadSceneAdditive("Nowhere");
    world.Step(1.0f / 60);

    // Mistakes inside individual objects are logged but do not fail the operation; only a file
    // that cannot be parsed or found does.
    EXPECT_FALSE(ok->failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "scenes/Broken.json: A: unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Broken.json: A: Spinner.speed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template \"templates/Missing\" cannot be loaded"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown object key \"colour\""));
    auto* a = GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->GetComponent<Spinner>()->speed, 1) << "a bad value keeps the default";
    EXPECT_NE(GameObject::Find("C"), nullptr);

    EXPECT_TRUE(bad->failed());
    EXPECT_NE(bad->error().find("NotJson.json"), std::string::npos);
    EXPECT_TRUE(missing->failed());
}

TEST_F(SceneTest, InstantiateAtPlaceUnderParentAndCopy) {
    assets.Write("templates/Crate.json",
                 R"({"name": "Crate", "components": [{"type": "Spinner", "target": "Lid"}],
        "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
    World world;
    auto& holder = world.CreateObject("Holder");
    holder.transform().SetLocalPosition({5, 0, 0});
    const Template* t = Resources::LoadTemplate("templates/Crate");
    ASSERT_NE(t, nullptr);
    // The position is in world space. Holder stands at (5, 0, 0), yet the instance must end at (0,
    // 0, 3) and not at (5, 0, 3).
    GameObject* a = Instantiate(*t, &holder.transform(), {0, 0, 3}, Quat::Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), &holder.transform());
    EXPECT_EQ(a->transform().position(), Vector3(0, 0, 3));
    EXPECT_EQ(a->GetComponent<Spinner>()->target, &a->transform().Find("Lid")->gameObject())
        << "references resolve inside the instance";

    GameObject* copy = Instantiate(*a);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->name(), "Crate");
    EXPECT_LT(Vec3::Distance(copy->transform().position(), a->transform().position()), 1e-4f);
    // The copy's reference must point to its own Lid. Copying the pointer as it stands would leave
    // it aimed at the Lid of the original.
    EXPECT_EQ(copy->GetComponent<Spinner>()->target, &copy->transform().Find("Lid")->gameObject());

    EXPECT_EQ(Instantiate("templates/Nope"), nullptr);
}
