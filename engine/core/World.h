#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/sequence/Sequence.h"

namespace Engine {

// Where each engine module sits among the systems of one phase (lower runs first).
namespace SystemOrder {
inline constexpr int Navigation = 100;  // agents move, then drive their bodies
inline constexpr int Physics = 200;     // step, then trigger callbacks
inline constexpr int UiInput = 300;     // pointer events reach the widgets before Update
inline constexpr int Tweens = 400;
inline constexpr int Animation = 500;
inline constexpr int Audio = 600;
inline constexpr int UiLayout = 800;  // lays out the canvas and builds its draw list
inline constexpr int Render = 900;
}  // namespace SystemOrder

// An engine module that takes part in the frame (physics, navigation, tweens, rendering).
// The world owns one of each kind; within a phase they run by ascending order().
class System {
public:
    virtual ~System() = default;
    virtual int order() const { return 0; }
    virtual void OnPhysics(float /*dt*/) {}      // after Start, before Update
    virtual void OnEarlyUpdate(float /*dt*/) {}  // after physics, before Update (UI input)
    virtual void OnAnimate(float /*dt*/) {}      // after the sequences, before LateUpdate
    virtual void OnRender() {}                   // after LateUpdate
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloaded(const std::string& /*name*/) {}
};

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // unscaled seconds since start
    double realtime = 0;      // wall seconds since start (simulated when headless)
    float deltaTime = 0;      // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall never becomes one giant step
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
};

// Everything that runs: the objects of every loaded scene, time, the random generator, the
// systems and the frame loop. There is one current world; the static helpers (Time, Random,
// GameObject::Find) use it. Tests build their own and drive it with Step.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Objects. New roots go to the active scene.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Destroyed at the end of this frame, or after `delaySeconds` of scaled time.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component);

    // Scenes.
    Scene& activeScene() const { return *active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene* GetScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // An empty scene made at run time.
    Scene& CreateScene(std::string name);
    // Loads "scenes/<name>.json" next to the scenes already loaded; done in the next frame.
    std::shared_ptr<AsyncOperation> LoadSceneAdditive(std::string name);
    // Destroys every object of the scene; done at the end of the next frame.
    std::shared_ptr<AsyncOperation> UnloadScene(std::string name);

    // One frame, in this order: pending scene loads, Start of new components, physics and
    // triggers, UI input, Update, sequences, tweens and animation, LateUpdate, render, then the
    // objects destroyed during the frame go away.
    void Step(float unscaledDeltaSeconds);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Calls OnApplicationQuit on every live component once.
    void DeliverApplicationQuit();

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RandomGenerator& random() { return random_; }

    template <class T>
    T& GetSystem() {
        if (T* s = FindSystem<T>())
            return *s;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(T)))
                return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // Sequences (use Component::StartSequence).
    SequenceId StartSequence(Component& owner, Sequence sequence);
    void StopSequence(SequenceId id);
    void StopSequences(const Component& owner);
    int runningSequenceCount() const;

    // Counts for tests and benchmarks.
    std::size_t objectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };
    struct SequenceEntry {
        SequenceId id;
        Component* owner;
        Sequence::Handle root;
        bool stopped;
    };
    struct DelayedDestroy {
        double at;
        Ref<GameObject> object;
    };
    struct PendingSceneOp {
        bool load;
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::int64_t requestedFrame;
    };

    void AddSystem(std::type_index type, std::unique_ptr<System> system);
    template <class F>
    void EachSystem(F&& call);
    void RegisterComponent(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunSequences();
    bool ResumeSequence(SequenceEntry& e);  // false when finished
    void RunSceneOps(bool afterFrame);
    void LoadSceneNow(PendingSceneOp& p);
    void FinishDestroys();
    void MarkDestroyed(GameObject& go);
    void AddRoot(Scene& scene, GameObject& go);
    void RemoveRoot(GameObject& go);

    TimeState time_;
    RandomGenerator random_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // update order; null slots compacted at frame end
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<PendingSceneOp> sceneOps_;
    std::vector<PendingSceneOp> unloadsInFlight_;
    std::vector<SystemEntry> systems_;
    std::vector<SequenceEntry> sequences_;
    std::vector<Sequence::Handle> running_;  // sequences executing right now, innermost last
    std::vector<Component*> scratchComps_;
    std::vector<GameObject*> scratchObjs_;
    std::vector<GameObject*> scratchSubtree_;
    SequenceId nextSequenceId_ = 1;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    bool componentsDirty_ = false;
};

// Shorthands on the current world.
inline void Destroy(GameObject& object, float delaySeconds = 0) {
    World::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Component& component) {
    World::Current().Destroy(component);
}

}  // namespace Engine
