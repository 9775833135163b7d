/*
 * Builds a small match that tests drive by hand, frame by frame. CharWorld sets up the
 * configuration, floor and controller in its constructor; Survivor and Hitman then add characters
 * and link them to that controller, Wall and Item add obstacles and pickups, and Step or Run
 * advances time. The controller, reached through gp, is the shared state: the helpers record the
 * characters, the item list and the player's MoveComp there. MsgSpy listens beside it for messages
 * sent through the dispatcher.
 */
#pragma once
// A small headless match for the character tests: a floor with a navigation mesh, the real
// match controller and tuning sheet, and characters made from the shipped templates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "flow/GameComponents.h"
#include "match/CharacterHooks.h"
#include "match/FootComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanComp.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/SpeedUpComp.h"
#include "match/SurvivorComp.h"

namespace CharTest {

using namespace Engine;
using namespace Tovu;

constexpr float kFrame = 1.0f / 60;

// Records every message of one type while it lives.
class MsgSpy {
public:
    // The closure captures this, so the spy must stay at one address while registered; that is why
    // copying is deleted. The handler is kept as a member because the destructor needs the same
    // one to unregister.
    explicit MsgSpy(MsgType type) : type_(type) {
        handler_ = MsgHandler::Closure([this](const Payload& p) { got.push_back(p); });
        MsgDispatcher::Register(type_, handler_);
    }
    ~MsgSpy() { MsgDispatcher::UnRegister(type_, handler_); }
    MsgSpy(const MsgSpy&) = delete;
    MsgSpy& operator=(const MsgSpy&) = delete;
    // Payloads in order of arrival, so back() is the latest message.
    std::vector<Payload> got;

private:
    MsgType type_;
    MsgHandler handler_;
};

// A path that does not load is reported as a test failure that names the path.
inline const Template& Tmpl(const std::string& path) {
    const Template* t = Resources::LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
}

class CharWorld {
public:
    // `wins` is the player's win count: 0 is level 1, 1 is level 2, more is a full match.
    explicit CharWorld(int wins = 5) {
        RegisterEngineComponents();
        RegisterGameComponents();
        // Bots here have no brain: they stand where the test puts them (the AI module installs
        // its components process-wide when its own tests run).
        CharacterHooks::SetSurvivorAIFactory({});
        CharacterHooks::SetHitmanAIFactory({});
        // ConfigMan is shared by the whole process, so every CharWorld sets the win count again,
        // before asking for the tutorial of its level.
        Config::ConfigMan::Instance().SetWinCount(wins);
        // A fixed seed gives each test the same random sequence on every run.
        world.random().InitState(1234);
        auto& floor = world.CreateObject("Floor");
        floor.AddComponent<NavMeshSurface>().size = {40, 0, 40};
        auto& ctrl = world.CreateObject("GamePlay");
        params = &ctrl.AddComponent<Parameters>();
        gp = &ctrl.AddComponent<GamePlayComp>();
        gp->setup.level = wins + 1;
        gp->setup.tutorial = Config::ConfigMan::Instance().TutorialFor(wins + 1);
        gp->sp_cure = &Tmpl("templates/Effects/sp_cure");
        gp->sp_die = &Tmpl("templates/Effects/sp_die");
        gp->sp_dizziness = &Tmpl("templates/Effects/sp_dizziness");
        gp->sp_damage = &Tmpl("templates/Effects/sp_damage");
        gp->pools.sp_speedUp = &Tmpl("templates/Effects/sp_speedUp");
        gp->sp_change = &Tmpl("templates/Effects/sp_change");
        gp->sp_flash = &Tmpl("templates/Effects/sp_flash");
        gp->sp_xiaochou = &Tmpl("templates/Effects/sp_xiaochou");
        gp->pools.footTemplate = &Tmpl("templates/Match/Foot");
        // Puts the match straight into the hunting state, without playing through what leads up to
        // it.
        gp->gameState = GamePlayComp::STATE::HUNTER;
        // Gives the controller one frame of its own before any character exists.
        Step();
    }

    // Adds a survivor and enters it in the controller's list. Only a player's survivor gets a
    // MoveComp, which the controller then also points to; others stand where they are placed.
    SurvivorComp& Survivor(int skin, Vector3 pos, bool player, int level = 1) {
        GameObject* go = Instantiate(Tmpl("templates/Characters/Survivor" + std::to_string(skin)),
                                     nullptr, pos, Quat::Identity());
        auto& s = go->AddComponent<SurvivorComp>();
        MoveComp* move = nullptr;
        if (player) {
            move = &go->AddComponent<MoveComp>();
            gp->moveComp = move;
        }
        s.InitProperty(skin, level, level);
        // Taken before the push_back below, so idx equals the survivor's position in the list: 0
        // for the first, 1 for the second.
        s.idx = static_cast<int>(gp->survivorComps.size());
        s.gamePlayComp = gp;
        gp->survivorComps.push_back(&s);
        s.IsAI(!player);
        // Comes last because it passes on moveBaseSpeed, which must be read after InitProperty has
        // run.
        if (move)
            move->Init(&s, nullptr, s.moveBaseSpeed);
        return s;
    }

    // Adds the match's one hitman; a second call would replace the controller's pointer to the
    // first. The yaw is in degrees, and 0 faces along +z.
    HitmanComp& Hitman(int skin, Vector3 pos, float yaw, bool player) {
        GameObject* go = Instantiate(Tmpl("templates/Characters/Hitman" + std::to_string(skin)),
                                     nullptr, pos, Quat::Euler(0, yaw, 0));
        auto& h = go->AddComponent<HitmanComp>();
        gp->hitmanComp = &h;
        h.Init(*gp);
        MoveComp* move = nullptr;
        if (player) {
            move = &go->AddComponent<MoveComp>();
            gp->moveComp = move;
            gp->selfIsHitman = true;
        }
        // The ring hangs under Model and is linked to the hitman before InitProperty runs.
        GameObject* ring =
            Instantiate(Tmpl("templates/Match/HitmanCircle"), go->transform().Find("Model"));
        h.hitmanCircleComp = ring->GetComponent<HitmanCircleComp>();
        h.InitProperty(skin, 1, 1);
        h.IsAI(!player);
        if (move)
            move->Init(nullptr, &h, h.moveBaseSpeed);
        // Set after all the initialisation, so the hitman enters its first frame in MOVE whatever
        // those calls left behind.
        h.hitmanState = HitmanState::MOVE;
        return h;
    }

    // Adds a collider without a renderer. The box is centred on pos: at z = 3 with a depth of 0.4
    // its near face is at 2.8.
    GameObject& Wall(const std::string& name, Vector3 pos, Vector3 size) {
        auto& go = world.CreateObject(name);
        go.transform().SetPosition(pos);
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }

    // Every name other than "banana" gives the shoes template, and the object takes the name it
    // was asked for. The item also joins the controller's list.
    GameObject& Item(const std::string& name, Vector3 pos) {
        GameObject* go =
            Instantiate(Tmpl(name == "banana" ? "templates/Items/Banana" : "templates/Items/Shoes"),
                        nullptr, pos, Quat::Identity());
        go->SetName(name);
        gp->items.itemList.emplace_back(go);
        return *go;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    // Rounds to the nearest whole frame, as a float quotient may fall just short of it: 0.4 s is
    // 24 frames, where truncation could give 23.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // Owns the objects; params and gp are plain pointers to components inside it and are valid
    // only as long as it lives.
    World world;
    Parameters* params = nullptr;
    GamePlayComp* gp = nullptr;
};

// Distance on the floor plane; height is ignored.
inline float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace CharTest
