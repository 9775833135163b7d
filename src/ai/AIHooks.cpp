/*
 * Connects the AI components to a running match through two adapter classes, one for survivors and
 * one for the hitman. Each adapter holds references to the match controller and to its own
 * character, and answers from their current fields without keeping copies. Searches go to the
 * match's query object, while movement, animation and state calls go to the character.
 * InstallAIHooks sets the factories that create the AI components and their adapters, so it has to
 * run before characters ask for an AI.
 */
#include "ai/AIHooks.h"

#include "ai/HitmanAIComp.h"
#include "ai/SurvivorAIComp.h"
#include "engine/core/GameObject.h"
#include "match/BoxTriggerComp.h"
#include "match/CharacterHooks.h"
#include "match/DoorComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/Parameters.h"
#include "match/SurvivorComp.h"

namespace Tovu {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// Lets the search methods hand out plain objects in place of match component types; null stays
// null.
template <class T>
GameObject* ObjectOf(T* comp) {
    return comp ? &comp->gameObject() : nullptr;
}

// The survivor AI's view of a real match. Both the controller and the survivor outlive the AI
// component, which sits on the survivor's own object.
class MatchSurvivorAIContext final : public SurvivorAIContext {
public:
    // The references are kept for the adapter's whole life, so both objects must stay alive for as
    // long as the AI uses it.
    MatchSurvivorAIContext(GamePlayComp& g, SurvivorComp& s) : game_(g), self_(s) {}

    // States cross this interface as plain ints, which keeps the match enum types out of the AI's
    // calls.
    int GameState() const override { return static_cast<int>(game_.gameState); }
    bool IsGameStart() const override { return game_.isGameStart; }
    bool IsGameEnd() const override { return game_.isGameEnd; }
    int DoorOpen() const override { return game_.doorOpen; }
    float H3Rate() const override { return Parameters::Get().H3Rate; }
    bool HasHitman() const override { return game_.hitmanComp != nullptr; }
    // Without a hitman this gives the origin, which is also a possible real position, so HasHitman
    // has to be asked first to tell the two apart.
    Vector3 HitmanPosition() const override {
        return game_.hitmanComp ? game_.hitmanComp->transform().position() : Vector3(0, 0, 0);
    }
    // Zero stands for no hitman as well as for a radius of zero.
    float HitmanScanRadius() const override {
        return game_.hitmanComp ? game_.hitmanComp->scanRadius : 0;
    }
    bool HitmanInClone() const override { return game_.hitmanComp && game_.hitmanComp->inClone; }
    bool SFindHitman(const SurvivorAIComp& ai) override {
        return game_.queries.SFindHitman(ai.position(), ai.viewRadius());
    }
    // The query reports success by its return value and fills door; the pointer is used only on
    // success, so a failed search gives null. The other object searches follow the same pattern.
    GameObject* SFindDoor(const SurvivorAIComp& ai) override {
        DoorComp* door = nullptr;
        return game_.queries.SFindDoor(ai.position(), ai.viewRadius(), door) ? ObjectOf(door)
                                                                             : nullptr;
    }
    GameObject* SFindBoxTrigger(const SurvivorAIComp& ai) override {
        BoxTriggerComp* box = nullptr;
        return game_.queries.SFindBoxTrigger(ai.position(), ai.viewRadius(), box) ? ObjectOf(box)
                                                                                  : nullptr;
    }
    GameObject* SFindDeadSurvivor(const SurvivorAIComp& ai) override {
        SurvivorComp* s = nullptr;
        return game_.queries.SFindDeadSurvivor(ai.position(), ai.viewRadius(), s) ? ObjectOf(s)
                                                                                  : nullptr;
    }
    Vector3 RandomBornPos(const Vector3& curPos, float radius) override {
        return game_.queries.RandomBornPos(curPos, radius);
    }
    // An object without a BoxTriggerComp is ignored.
    void PlayOpenAnim(GameObject& box) override {
        if (auto* b = box.GetComponent<BoxTriggerComp>())
            b->PlayOpenAnim(false);
    }
    int SurvivorState() const override { return static_cast<int>(self_.survivorState); }
    void SetSurvivorState(int state) override {
        // The number must belong to a Tovu::SurvivorState value. The full name is needed because
        // the method SurvivorState hides the enum inside this class.
        self_.survivorState = static_cast<Tovu::SurvivorState>(state);
    }
    bool IsMoveEnd() const override { return self_.IsMoveEnd(); }
    void PlayAnim(std::string_view stateName) override { self_.PlayAnim(stateName); }
    void LeaveCure() override { self_.LeaveCure(); }
    void AddOwnKey() override { ++self_.ownKey; }
    Engine::NavMeshAgent* Agent() override { return self_.navMeshAgent; }
    const AIEntityRowList& EntityRows() const override {
        // The method returns a reference, so the empty list is static to outlive the call. It
        // stands in when the survivor has no AI info.
        static const AIEntityRowList none;
        return self_.survivorAIInfo ? self_.survivorAIInfo->entityRows : none;
    }
    bool HasCurer(GameObject& fallen) const override {
        auto* s = fallen.GetComponent<SurvivorComp>();
        // An object that is not a survivor counts as having no curer.
        return s && s->whoCureMeSurvivorComp;
    }
    // The curer's side: this survivor starts the cure on the fallen one. StartBeCure is the other
    // half, called on the fallen survivor with this one as the curer. Each does nothing when the
    // object has no SurvivorComp.
    void StartCure(GameObject& fallen) override {
        if (auto* s = fallen.GetComponent<SurvivorComp>())
            self_.StartCure(*s);
    }
    void StartBeCure(GameObject& fallen) override {
        if (auto* s = fallen.GetComponent<SurvivorComp>())
            s->StartBeCure(self_);
    }

private:
    GamePlayComp& game_;
    SurvivorComp& self_;
};

// The hitman's counterpart works the same way, but needs no checks for a missing hitman, since
// self_ is the hitman and is given at construction.
class MatchHitmanAIContext final : public HitmanAIContext {
public:
    MatchHitmanAIContext(GamePlayComp& g, HitmanComp& h) : game_(g), self_(h) {}

    int GameState() const override { return static_cast<int>(game_.gameState); }
    bool IsGameStart() const override { return game_.isGameStart; }
    bool IsGameEnd() const override { return game_.isGameEnd; }
    int DoorOpen() const override { return game_.doorOpen; }
    // A false result from the query gives null, whatever s holds by then.
    GameObject* HFindSurvivor(const HitmanAIComp& ai) override {
        SurvivorComp* s = nullptr;
        return game_.queries.HFindSurvivor(ai.position(), ai.viewRadius(), s) ? ObjectOf(s)
                                                                              : nullptr;
    }
    GameObject* HFindDoor(const HitmanAIComp& ai) override {
        DoorComp* door = nullptr;
        return game_.queries.HFindDoor(ai.position(), ai.viewRadius(), door) ? ObjectOf(door)
                                                                             : nullptr;
    }
    GameObject* HFindBoxTrigger(const HitmanAIComp& ai) override {
        BoxTriggerComp* box = nullptr;
        return game_.queries.HFindBoxTrigger(ai.position(), ai.viewRadius(), box) ? ObjectOf(box)
                                                                                  : nullptr;
    }
    Vector3 RandomBornPos(const Vector3& curPos, float radius) override {
        return game_.queries.RandomBornPos(curPos, radius);
    }
    int HitmanState() const override { return static_cast<int>(self_.hitmanState); }
    void PlayAnim(std::string_view stateName) override { self_.PlayAnim(stateName); }
    void StopMove(bool stop) override { self_.StopMove(stop); }
    bool IsMoveEnd() const override { return self_.IsMoveEnd(); }
    Engine::NavMeshAgent* Agent() override { return self_.navMeshAgent; }
    // These rows come from the match setup, not from the character as they do for survivors, so
    // each hitman AI in one match reads the same list.
    const AIEntityRowList& EntityRows() const override { return game_.setup.botHitmanRows; }

private:
    GamePlayComp& game_;
    HitmanComp& self_;
};

}  // namespace

void InstallAIHooks() {
    // Loaded before the factories are set, so an AI created through them finds the configuration
    // in place.
    AIMan::Instance().LoadAIConfig();
    // The factories capture nothing and get the match and the character as arguments, so they can
    // stay installed from one match to the next. Each call makes a new adapter, owned by whoever
    // receives the pointer.
    SurvivorAIComp::SetContextFactory([](GamePlayComp& g, SurvivorComp& s) {
        return std::make_unique<MatchSurvivorAIContext>(g, s);
    });
    HitmanAIComp::SetContextFactory([](GamePlayComp& g, HitmanComp& h) {
        return std::make_unique<MatchHitmanAIContext>(g, h);
    });
    CharacterHooks::SetSurvivorAIFactory([](GameObject& character) -> ISurvivorAI* {
        // AddComponent puts the AI on the character's own object. The caller gets a plain
        // interface pointer and must not delete it.
        return &character.AddComponent<SurvivorAIComp>();
    });
    CharacterHooks::SetHitmanAIFactory([](GameObject& character) -> IHitmanAI* {
        return &character.AddComponent<HitmanAIComp>();
    });
}

}  // namespace Tovu
