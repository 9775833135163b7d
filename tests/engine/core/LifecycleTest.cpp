#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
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

private:
    void Log(const char* hook) { journal_.push_back(name_ + "." + hook); }
    std::vector<std::string>& journal_;
    std::string name_;
};

std::vector<std::string> Only(const std::vector<std::string>& all, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : all)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

}  // namespace

TEST(Lifecycle, AwakeOnCreationStartOnceBeforeFirstUpdateLateAfterAllUpdates) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    World world;
    auto& a = world.CreateObject("A");
    a.AddComponent<Probe>(j, "a");
    auto& b = world.CreateObject("B");
    b.AddComponent<Probe>(j, "b");
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    j.clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                           "a.LateUpdate", "b.LateUpdate"}));
    j.clear();
    world.Step(1.0f / 60);
    EXPECT_TRUE(Only(j, ".Start").empty());
    EXPECT_EQ(j, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}
