/*
 * Pins when component hooks run: on creation, within a step, on activation, on destruction, at
 * quit and after an exception. Probes write a line per hook into a journal the test owns, and the
 * test compares, searches or counts those lines, clearing them between phases so that a check sees
 * just the latest calls. Probes hold the journal by reference and the world's teardown still
 * writes to it, so it is declared before the world and destroyed after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Records every hook it receives into a shared journal as "<name>.<Hook>".
class Probe : public Component {
public:
    Probe(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationQuit() override { Log("OnApplicationQuit"); }

private:
    void Log(const char* hook) { journal_.push_back(name_ + "." + hook); }
    std::vector<std::string>& journal_;
    std::string name_;
};

// Creates another object with a probe during its first Update.
class Spawner : public Component {
public:
    Spawner(std::vector<std::string>& journal) : journal_(journal) {}
    void Update() override {
        if (done_)
            return;
        // Set before anything is created, so later updates add no second object.
        done_ = true;
        gameObject().world().CreateObject("Spawned").AddComponent<Probe>(journal_, "s");
    }

private:
    std::vector<std::string>& journal_;
    bool done_ = false;
};

using Journal = std::vector<std::string>;

// Gives the journal's size when the line is absent, so callers test for equal to size (it did not
// run) or less than size (it did).
size_t IndexOf(const Journal& j, const std::string& e) {
    return static_cast<size_t>(std::find(j.begin(), j.end(), e) - j.begin());
}

constexpr float kDt = 1.0f / 60;

}  // namespace

TEST(Lifecycle, AwakeBeforeAnyStartStartOnceBeforeFirstUpdateLateAfterAllUpdates) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    auto& a = world.CreateObject("A");
    a.AddComponent<Probe>(j, "a");
    auto& b = world.CreateObject("B");
    b.AddComponent<Probe>(j, "b");
    auto& c = world.CreateObject("C", &b.transform());
    c.AddComponent<Probe>(j, "c");
    // Awake and OnEnable have already run by the time AddComponent returns; no step is needed.
    EXPECT_EQ(j,
              (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));

    j.clear();
    world.Step(kDt);
    // Each phase finishes for the three objects before the next begins, in the order they were
    // made.
    EXPECT_EQ(j, (Journal{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update",
                          "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    j.clear();
    world.Step(kDt);
    EXPECT_EQ(j, (Journal{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                          "c.LateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Journal j;
    World world;
    world.CreateObject("Spawner").AddComponent<Spawner>(j);
    world.Step(kDt);
    EXPECT_EQ(j, (Journal{"s.Awake", "s.OnEnable"}));  // no Update in the frame it was made
    j.clear();
    world.Step(kDt);
    EXPECT_EQ(j, (Journal{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsWaitForAwakeAndGetNoUpdate) {
    Journal j;
    World world;
    auto& parent = world.CreateObject("P");
    // Switched off before the child exists, so that the probe is added without being awoken.
    parent.SetActive(false);
    auto& child = world.CreateObject("Child", &parent.transform());
    child.AddComponent<Probe>(j, "c");
    // The object's own flag is untouched; only the combined state down from the parent is off.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    world.Step(kDt);
    EXPECT_TRUE(j.empty()) << "an object under an inactive parent is neither awoken nor updated";

    parent.SetActive(true);
    // The waiting Awake is delivered inside SetActive, ahead of the next step.
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
    j.clear();
    world.Step(kDt);
    EXPECT_EQ(j, (Journal{"c.Start", "c.Update", "c.LateUpdate"}));

    j.clear();
    parent.SetActive(false);
    world.Step(kDt);
    EXPECT_EQ(j, (Journal{"c.OnDisable"}));
    j.clear();
    parent.SetActive(true);
    world.Step(kDt);
    EXPECT_EQ(j, (Journal{"c.OnEnable", "c.Update", "c.LateUpdate"})) << "Awake and Start run once";
}

TEST(Lifecycle, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
    Journal j;
    World world;
    auto& go = world.CreateObject("A");
    auto& p = go.AddComponent<Probe>(j, "a");
    p.SetEnabled(false);
    // Drops the lines from creation and disabling, so that the next check covers the step alone.
    j.clear();
    world.Step(kDt);
    EXPECT_TRUE(j.empty());
    p.SetEnabled(true);
    world.Step(kDt);
    // Start was held back while the component was disabled and still comes before its first
    // Update.
    EXPECT_EQ(j, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToFrameEndThenNothingRunsAndLookupsMiss) {
    Journal j;
    World world;
    auto& root = world.CreateObject("Root");
    auto& child = world.CreateObject("Kid", &root.transform());
    child.AddComponent<Probe>(j, "k");
    world.Step(kDt);
    // A Ref turns false once its object is gone. The plain reference dangles after the next step,
    // so only the Ref may be asked then.
    Ref<GameObject> ref(&child);

    j.clear();
    world.Destroy(child);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    EXPECT_TRUE(child.isDestroyed());
    EXPECT_EQ(root.transform().Find("Kid"), nullptr) << "lookups stop finding it at once";
    world.Step(kDt);
    EXPECT_EQ(j, (Journal{"k.OnDisable", "k.OnDestroy"})) << "no Update after Destroy";
    EXPECT_FALSE(ref);
    // The parent's child list must lose the entry too, not just the lookup.
    EXPECT_EQ(root.transform().childCount(), 0);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Lifecycle, DestroyParentTakesChildrenAndDelayedDestroyWaits) {
    Journal j;
    World world;
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B", &a.transform());
    b.AddComponent<Probe>(j, "b");
    auto& later = world.CreateObject("Later");
    world.Destroy(later, 0.5f);
    world.Destroy(a);
    world.Step(kDt);
    // B went with its parent A, which leaves the object whose delay is still running.
    EXPECT_EQ(world.objectCount(), 1u);
    Ref<GameObject> l(&later);
    for (int i = 0; i < 25; ++i)
        world.Step(kDt);
    // 1 + 25 = 26 frames are about 0.43 s, short of the 0.5 s delay.
    EXPECT_TRUE(l);
    for (int i = 0; i < 10; ++i)
        world.Step(kDt);
    // Ten more make 36 frames, or 0.6 s, which is past it.
    EXPECT_FALSE(l);
}

TEST(Lifecycle, DestroyComponentAloneAndApplicationQuit) {
    Journal j;
    World world;
    auto& go = world.CreateObject("A");
    auto& p = go.AddComponent<Probe>(j, "a");
    go.AddComponent<Probe>(j, "b");
    world.Step(kDt);
    j.clear();
    world.Destroy(p);
    // A lookup right after Destroy must still find a probe, as the second one stays. The type name
    // comes without its namespace.
    EXPECT_EQ(go.GetComponent<Probe>()->typeName(), "Probe");
    world.Step(kDt);
    // The destroyed probe got no further Update but did get its OnDestroy, while its object and
    // the other probe live on.
    EXPECT_EQ(IndexOf(j, "a.Update"), j.size());
    EXPECT_LT(IndexOf(j, "a.OnDestroy"), j.size());
    EXPECT_EQ(go.components().size(), 1u);
    j.clear();
    world.DeliverApplicationQuit();
    // The second call must deliver nothing, so that quit work runs once.
    world.DeliverApplicationQuit();
    EXPECT_EQ(j, (Journal{"b.OnApplicationQuit"}));
}

namespace {
// Fails in every hook the frame calls.
class Failing : public Component {
public:
    void Start() override { throw std::runtime_error("no start"); }
    void Update() override { throw std::runtime_error("disk I/O error"); }
    // An int carries no message, which takes the path that logs an unknown error.
    void LateUpdate() override { throw 7; }
    void OnApplicationQuit() override { throw std::runtime_error("no quit"); }
};
}  // namespace

// One component's failure is logged with its name and hook; every other component still runs
// and the frame, and the game, go on.
TEST(Lifecycle, AFailingComponentIsLoggedAndTheFrameGoesOn) {
    Journal j;
    World world;
    // Made first, so that the failing hooks run ahead of the probe's and would cut it off if an
    // exception escaped.
    world.CreateObject("bad").AddComponent<Failing>();
    world.CreateObject("good").AddComponent<Probe>(j, "g");
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        world.Step(kDt);
    world.DeliverApplicationQuit();
    // Three updates for three steps show that no frame was cut short.
    EXPECT_EQ(std::count(j.begin(), j.end(), "g.Update"), 3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "g.LateUpdate"), 3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "g.OnApplicationQuit"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failing.Start stopped on an error: no start"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Failing.Update stopped on an error: disk I/O error"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failing.LateUpdate stopped on an unknown error"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failing.OnApplicationQuit stopped on an error"));
    // One Start, three Updates, three LateUpdates and one quit make 8. A failed Start is not tried
    // again, and it does not keep the updates from running.
    EXPECT_EQ(log.Count(LogLevel::Error), 8);
}
