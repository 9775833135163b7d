/*
 * Pins the order of the phases inside one World::Step. A system and a component push a word into a
 * shared journal as their hooks run, and the test compares the whole list after a step, clearing
 * it in between. It covers an object's first frame, a destroyed object and a frame with a running
 * sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {
using Journal = std::vector<std::string>;
// Must point at a live journal before the first step, because the hooks write through it
// unchecked.
Journal* gJournal = nullptr;

class PhaseSystem : public System {
public:
    explicit PhaseSystem(World&) {}
    void OnPhysics(float) override { gJournal->push_back("physics"); }
    void OnEarlyUpdate(float) override { gJournal->push_back("early"); }
    void OnAnimate(float) override { gJournal->push_back("animate"); }
    void OnRender() override { gJournal->push_back("render"); }
};

class Hooks : public Component {
public:
    void Start() override {
        gJournal->push_back("start");
        StartSequence(Loop());
    }
    void Update() override { gJournal->push_back("update"); }
    void LateUpdate() override { gJournal->push_back("late"); }
    void OnDestroy() override { gJournal->push_back("destroy"); }
    Sequence Loop() {
        for (;;) {
            // The wait comes first, so the frame that starts the sequence logs nothing from it.
            co_await NextFrame();
            gJournal->push_back("sequence");
        }
    }
};
}  // namespace

TEST(FrameOrder, StartPhysicsInputUpdateSequencesAnimateLateRenderThenDestroy) {
    Journal j;
    gJournal = &j;
    {
        World world;
        // Asking for the system creates it; without this no phase words would appear.
        world.GetSystem<PhaseSystem>();
        auto& go = world.CreateObject("A");
        go.AddComponent<Hooks>();
        world.Step(1.0f / 60);
        EXPECT_EQ(j, (Journal{"start", "physics", "early", "update", "animate", "late", "render"}));
        j.clear();
        world.Destroy(go);
        world.Step(1.0f / 60);
        // Destroyed during the frame before it ran: nothing of it runs, it goes at the end.
        EXPECT_EQ(j, (Journal{"physics", "early", "animate", "render", "destroy"}));
        j.clear();
        auto& b = world.CreateObject("B");
        b.AddComponent<Hooks>();
        world.Step(1.0f / 60);
        j.clear();
        world.Step(1.0f / 60);
        EXPECT_EQ(j,
                  (Journal{"physics", "early", "update", "sequence", "animate", "late", "render"}));
    }
    // The world is gone by now; its teardown still calls OnDestroy, which needs the pointer.
    gJournal = nullptr;
}
