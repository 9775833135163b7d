/*
 * Keeps the current-world pointer and runs a world's frames: objects and components are created
 * into flat lists, stepped once per frame and taken down at its end. Destruction is deferred:
 * requests set flags and fill queues during the frame, and FinishDestroys runs the callbacks and
 * frees memory once the update passes are over. Scene loads and unloads are queued the same way
 * and compared with the frame counter, so they begin in a later frame than the request. Sequences
 * are coroutine chains whose waits are polled after the Update pass. Loops that call component
 * code use indexes, because that code may add entries to the lists being walked.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {
// Worlds nest: the newest is current and older ones wait in gPrevious. With A then B built,
// destroying B makes A current again, while destroying A first just takes it out of gPrevious.
World* gCurrent = nullptr;
std::vector<World*> gPrevious;

// Runs one callback of the frame. A failure is logged with who failed and the frame goes on:
// one component's error (a save that could not be written, say) must not end the game.
template <class F>
void Guarded(std::string_view who, std::string_view hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("{}.{} stopped on an error: {}", who, hook, e.what());
    } catch (...) {
        Log::Error("{}.{} stopped on an unknown error", who, hook);
    }
}
}  // namespace

World::World() {
    if (gCurrent)
        gPrevious.push_back(gCurrent);
    gCurrent = this;
    // A root created without a parent goes to the active scene, so one must exist before the first
    // CreateObject. RunSceneOps refuses to unload a scene of this name.
    auto& s = *scenes_.emplace_back(std::make_unique<Scene>("Default"));
    s.loaded_ = true;
    active_ = &s;
    // Reserve once so the frame loop never grows these while a match runs.
    components_.reserve(4096);
    running_.reserve(16);
    pendingStart_.reserve(512);
    sequences_.reserve(512);
    destroyQueue_.reserve(128);
}

World::~World() {
    // Frames go while the components and systems their locals may refer to still exist. Destroying
    // a root also destroys its awaited children through the promise destructor. With the list
    // cleared, the StopSequences calls below find nothing.
    for (auto& e : sequences_)
        if (e.root)
            e.root.destroy();
    sequences_.clear();
    // Tear objects down through the normal path so OnDisable and OnDestroy run, then drop the
    // systems the components were registered with.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        // OnDestroy may create further objects, so marking and destroying repeat until none are
        // left. The limit of 8 passes ends a chain that keeps creating; what remains is dropped by
        // the clear below.
        for (auto& scene : scenes_)
            for (GameObject* root : scene->roots_)
                MarkDestroyed(*root);
        FinishDestroys();
    }
    objects_.clear();
    // The list is sorted by ascending order(), so popping from the back destroys systems in the
    // reverse of their running order.
    while (!systems_.empty())
        systems_.pop_back();
    scenes_.clear();
    if (gCurrent == this) {
        gCurrent = gPrevious.empty() ? nullptr : gPrevious.back();
        if (!gPrevious.empty())
            gPrevious.pop_back();
    } else {
        gPrevious.erase(std::remove(gPrevious.begin(), gPrevious.end(), this), gPrevious.end());
    }
}

World& World::Current() {
    assert(gCurrent && "no Engine::World exists");
    return *gCurrent;
}

World* World::CurrentOrNull() {
    return gCurrent;
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    // FinishDestroys finds the object's slot in objects_ through this index, so it must be kept
    // right whenever an object moves within the list.
    go.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        // A child gets no rootScene_; it belongs to whichever scene holds its topmost parent.
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
        go.transform_.MarkDirty();
    } else {
        AddRoot(*active_, go);
    }
    go.RefreshActiveInHierarchy();
    return go;
}

void World::AddRoot(Scene& scene, GameObject& go) {
    go.rootScene_ = &scene;
    scene.roots_.push_back(&go);
}

void World::RemoveRoot(GameObject& go) {
    if (!go.rootScene_)
        return;
    auto& roots = go.rootScene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    go.rootScene_ = nullptr;
}

void World::RegisterComponent(Component& c) {
    components_.push_back(&c);
}

void World::QueueStart(Component& c) {
    // startQueued_ stays set while a component waits in pendingStart_, inactive ones included, so
    // it gets one entry however often it is queued. started_ keeps Start from running twice.
    if (c.startQueued_ || c.started_)
        return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void World::Destroy(GameObject& object, float delaySeconds) {
    // The deadline is in scaled time: at time 10 a delay of 2 gives 12, and the object goes in the
    // first frame whose time reaches that. With a time scale of 0 it does not come closer. The Ref
    // lets Step notice that the object has gone earlier by another way.
    if (delaySeconds > 0) {
        delayed_.push_back({time_.time + delaySeconds, Ref<GameObject>(&object)});
        return;
    }
    MarkDestroyed(object);
}

void World::MarkDestroyed(GameObject& go) {
    // Marking a parent flags its children, so destroying a child afterwards adds no second entry.
    // If the child was marked first, both are queued, child first, and it is detached before the
    // parent's subtree is collected.
    if (go.destroyed_)
        return;
    destroyQueue_.push_back(&go);
    struct Mark {
        static void Run(GameObject& g) {
            g.destroyed_ = true;
            for (Transform* c : g.transform_.children())
                Run(c->gameObject());
        }
    };
    Mark::Run(go);
}

void World::Destroy(Component& component) {
    // A component of a destroyed object is freed with that object, so it needs no entry of its
    // own.
    if (component.destroying_ || component.go_->destroyed_)
        return;
    component.destroying_ = true;
    componentDestroyQueue_.push_back(&component);
}

namespace {
// Lists parents before their children. FinishDestroys walks the result backwards to delete
// children first.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform().children())
        CollectSubtree(c->gameObject(), out);
}
}  // namespace

// Runs the queued destroys in rounds: single components first, then whole objects. Each round
// swaps the queues into scratch lists, so a callback that destroys something more adds to a fresh
// queue, handled by the next step or round. The scratch lists keep their capacity between frames.
void World::FinishDestroys() {
    auto& comps = scratchComps_;
    auto& objs = scratchObjs_;
    auto& subtree = scratchSubtree_;
    // Slots are nulled instead of erased, which keeps the other components' positions. Step
    // compacts components_ later, and RunStarts skips and removes the nulls in pendingStart_.
    auto forget = [this](Component* c) {
        auto it = std::find(components_.begin(), components_.end(), c);
        if (it != components_.end()) {
            *it = nullptr;
            componentsDirty_ = true;
        }
        std::replace(pendingStart_.begin(), pendingStart_.end(), c,
                     static_cast<Component*>(nullptr));
    };
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->go_->destroyed_)
                continue;  // goes with its object below
            // live_ is cleared before the call so that OnDisable cannot be delivered a second
            // time. A component that never awoke gets no OnDestroy.
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            StopSequences(*c);
            if (c->awoken_)
                c->OnDestroy();
            // Both lists hold raw pointers, so they must let go before the erase below frees the
            // component.
            forget(c);
            auto& list = c->go_->components_;
            auto it =
                std::find_if(list.begin(), list.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            if (it != list.end())
                list.erase(it);
        }
        comps.clear();

        objs.swap(destroyQueue_);
        for (GameObject* go : objs) {
            subtree.clear();
            CollectSubtree(*go, subtree);
            // The whole subtree is disabled and its sequences stopped before the first OnDestroy,
            // so these callbacks still find every object of the subtree in memory. Setting
            // destroyed_ again covers objects parented in after the marking.
            for (GameObject* g : subtree) {
                g->destroyed_ = true;
                for (auto& c : g->components_) {
                    c->destroying_ = true;
                    if (c->live_) {
                        c->live_ = false;
                        c->OnDisable();
                    }
                    StopSequences(*c);
                }
            }
            for (GameObject* g : subtree)
                for (size_t i = 0; i < g->components_.size(); ++i)
                    if (g->components_[i]->awoken_)
                        g->components_[i]->OnDestroy();
            // Comes after the callbacks, which still see the parent, and before the deletion, so a
            // surviving parent keeps no pointer to a freed child.
            go->transform_.DetachFromParent();
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
                GameObject* g = *it;
                for (auto& c : g->components_)
                    forget(c.get());
                if (g->rootScene_)
                    RemoveRoot(*g);
                // Swap-remove keeps deletion O(1); object order carries no meaning.
                std::size_t idx = g->worldIndex_;
                // Removing B from A, B, C, D gives A, D, C, B; D takes index 1 and B is popped. If
                // the object is already last, it swaps with itself and the pop is still right.
                std::swap(objects_[idx], objects_.back());
                objects_[idx]->worldIndex_ = idx;
                objects_.pop_back();
            }
        }
        objs.clear();
    }
}

// ---------------------------------------------------------------- scenes

Scene* World::GetScene(std::string_view name) const {
    // A scene being unloaded is passed over, so its name is free at once. An unload followed by a
    // load of the same name can therefore run in one frame, with both scenes in the list until its
    // end.
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_)
            return s.get();
    return nullptr;
}

// The new scene does not become active, and its name is not checked for duplicates; GetScene
// returns the first match.
Scene& World::CreateScene(std::string name) {
    auto& s = *scenes_.emplace_back(std::make_unique<Scene>(std::move(name)));
    s.loaded_ = true;
    return s;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAdditive(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    // The frame number decides when the request is due: one made in frame 10 runs at the start of
    // frame 11. The caller shares op and can watch it complete.
    sceneOps_.push_back({true, std::move(name), op, time_.frameCount});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadScene(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    sceneOps_.push_back({false, std::move(name), op, time_.frameCount});
    return op;
}

// Every early return goes through fail, which logs the reason and completes the operation as
// failed, so a caller waiting on it is not left hanging.
void World::LoadSceneNow(PendingSceneOp& p) {
    auto fail = [&](std::string error) {
        Log::Error("scene \"{}\" not loaded: {}", p.name, error);
        p.op->Complete(false, std::move(error));
    };
    if (GetScene(p.name))
        return fail("a scene of that name is already loaded");
    std::string error;
    std::string path = "scenes/" + p.name;
    auto text = Resources::LoadText(path, &error);
    if (!text)
        return fail(error);
    auto doc = ParseJson(*text, &error);
    if (!doc)
        return fail(path + ".json: " + error);

    // The scene joins the list before it is built. The pop_back on failure relies on it still
    // being the last entry.
    Scene& scene = *scenes_.emplace_back(std::make_unique<Scene>(p.name));
    SceneBuilder builder(*this, path + ".json");
    if (!builder.BuildScene(*doc, scene, &error)) {
        scenes_.pop_back();
        return fail(error);
    }
    scene.loaded_ = true;
    builder.Finish();
    for (auto& s : systems_)
        s.system->OnSceneLoaded(scene);
    p.op->Complete(true);
}

// Called twice per frame. At the start it performs due loads and marks the objects of scenes to
// unload; after FinishDestroys it removes those scenes. An unload requested in frame 5 marks its
// roots in frame 6 and completes at the end of frame 6.
void World::RunSceneOps(bool afterFrame) {
    if (afterFrame) {
        if (unloadsInFlight_.empty())
            return;
        auto done = std::move(unloadsInFlight_);
        unloadsInFlight_.clear();
        for (auto& p : done) {
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](auto& s) { return s->name_ == p.name && s->unloading_; });
            if (it != scenes_.end()) {
                // CreateObject dereferences active_ for new roots, so it must not stay null once
                // its scene is gone. The first remaining scene takes over, or a new default one.
                if (active_ == it->get())
                    active_ = nullptr;
                // Objects parented into other scenes during the frame went with their root.
                scenes_.erase(it);
                if (!active_)
                    active_ = scenes_.empty() ? &CreateScene("Default") : scenes_.front().get();
            }
            for (auto& s : systems_)
                s.system->OnSceneUnloaded(p.name);
            p.op->Complete(true);
        }
        return;
    }
    if (sceneOps_.empty())
        return;
    // Due requests are copied out before they run. One made by code running during a load joins
    // sceneOps_ with the current frame number and waits for the next frame.
    std::vector<PendingSceneOp> due;
    for (auto& p : sceneOps_)
        if (p.requestedFrame < time_.frameCount)
            due.push_back(p);
    std::erase_if(sceneOps_,
                  [&](const PendingSceneOp& p) { return p.requestedFrame < time_.frameCount; });
    for (auto& p : due) {
        if (p.load) {
            LoadSceneNow(p);
            continue;
        }
        Scene* scene = GetScene(p.name);
        // GetScene also returns null for a scene already unloading, so a second unload request for
        // it completes as failed.
        if (!scene || scene->name_ == "Default") {
            Log::Error("scene \"{}\" not unloaded: it is not loaded", p.name);
            p.op->Complete(false, "not loaded");
            continue;
        }
        scene->unloading_ = true;
        // Marking only sets flags and queues the root, so roots_ does not change under this loop.
        for (GameObject* root : scene->roots_)
            MarkDestroyed(*root);
        unloadsInFlight_.push_back(p);
    }
}

// ---------------------------------------------------------------- frame

void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
    systems_.push_back({type, std::move(system)});
    // The stable sort keeps systems of equal order() in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const SystemEntry& a, const SystemEntry& b) {
                         return a.system->order() < b.system->order();
                     });
}

void World::RunStarts() {
    // The size is read again each time, so a component queued by another's Start is started in the
    // same frame.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c)
            continue;
        if (c->started_) {
            pendingStart_[i] = nullptr;
            continue;
        }
        // A component that is not live keeps its entry and starts in the first frame in which it
        // is.
        if (c->live_ && !c->destroying_ && !c->go_->destroyed_) {
            // Set before the call, so a Start that throws is not retried, and the component still
            // gets its updates.
            c->started_ = true;
            c->startQueued_ = false;
            pendingStart_[i] = nullptr;
            Guarded(c->typeName(), "Start", [c] { c->Start(); });
        }
    }
    std::erase(pendingStart_, nullptr);
}

void World::Step(float unscaledDeltaSeconds) {
    // Negative input counts as 0. realtime takes the full value, the other clocks the capped one:
    // a stall of 2 s with a maximum of 1/3 and a time scale of 0.5 adds 2 to realtime, about 0.333
    // to unscaledTime and about 0.167 to time.
    float raw = std::max(0.0f, unscaledDeltaSeconds);
    float dt = std::min(raw, time_.maximumDeltaTime);
    time_.realtime += raw;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    // Counted before any callback runs, so waits and scene requests made during this frame carry
    // its number and are held until a later one.
    time_.frameCount++;

    RunSceneOps(false);
    RunStarts();
    for (auto& s : systems_)
        Guarded("the physics step", "OnPhysics", [&] { s.system->OnPhysics(time_.deltaTime); });
    for (auto& s : systems_)
        Guarded("input and UI events", "OnEarlyUpdate",
                [&] { s.system->OnEarlyUpdate(time_.deltaTime); });

    // The count is fixed up front, so components registered during the pass are left out. The
    // LateUpdate pass reads a new count, but started_ still holds back those that RunStarts has
    // not reached.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->live_ && !c->destroying_ && !c->go_->destroyed_)
            Guarded(c->typeName(), "Update", [c] { c->Update(); });
    }
    // Runs after Update, so an Until predicate sees what the components changed in this frame.
    RunSequences();
    for (auto& s : systems_)
        Guarded("animation", "OnAnimate", [&] { s.system->OnAnimate(time_.deltaTime); });
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->live_ && !c->destroying_ && !c->go_->destroyed_)
            Guarded(c->typeName(), "LateUpdate", [c] { c->LateUpdate(); });
    }
    for (auto& s : systems_)
        s.system->OnRender();

    if (!delayed_.empty()) {
        for (auto& d : delayed_)
            if (d.at <= time_.time)
                if (GameObject* go = d.object.get())
                    MarkDestroyed(*go);
        // Also drops entries whose object was destroyed before its time came.
        std::erase_if(delayed_,
                      [&](const DelayedDestroy& d) { return d.at <= time_.time || !d.object; });
    }
    // Must precede the scene removal: destroyed roots still point to their scene, and RemoveRoot
    // edits its list.
    FinishDestroys();
    RunSceneOps(true);
    if (componentsDirty_) {
        // No loop is walking the list here, and erasing the nulls keeps the update order of the
        // rest.
        std::erase(components_, nullptr);
        componentsDirty_ = false;
    }
}

void World::DeliverApplicationQuit() {
    if (quitDelivered_)
        return;
    // Set first, so a callback that asks for delivery again does nothing.
    quitDelivered_ = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Asks for awoken_ and not live_, so a disabled component that has awoken is told too.
        if (c && c->awoken_ && !c->destroying_)
            Guarded(c->typeName(), "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

// ---------------------------------------------------------------- sequences

namespace detail {
// Only records the wait in the promise; Ready polls it each frame. A scaled wait of 1.5 begun at
// time 10 ends at 11.5. The old predicate is cleared here, and UntilAwaiter stores its own after
// this call.
void BeginWait(Sequence::promise_type& p, Sequence::WaitKind kind, double seconds) {
    const TimeState& t = World::Current().time();
    p.wait = kind;
    p.sinceFrame = t.frameCount;
    p.predicate = nullptr;
    p.test = nullptr;
    if (kind == Sequence::WaitKind::Scaled)
        p.until = t.time + seconds;
    if (kind == Sequence::WaitKind::Realtime)
        p.until = t.realtime + seconds;
}
}  // namespace detail

namespace {

// While a parent awaits a child, only the last sequence in the chain has a wait that matters.
Sequence::Handle Innermost(Sequence::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

bool Ready(const Sequence::promise_type& p, const TimeState& t) {
    using K = Sequence::WaitKind;
    if (p.wait == K::None)
        return true;
    // Keeps a wait from ending in the frame it began: a wait of 0 seconds begun in frame 7 resumes
    // in frame 8. It also means a predicate is not called before that.
    if (t.frameCount <= p.sinceFrame)
        return false;
    switch (p.wait) {
        case K::Frame:
            return true;
        case K::Scaled:
            return t.time >= p.until;
        case K::Realtime:
            return t.realtime >= p.until;
        case K::Predicate:
            return p.test(p.predicate);
        case K::None:
            break;
    }
    return true;
}

// A failed child is logged here and its exception is not passed on, so the parent continues as if
// the child had ended normally.
void Report(Sequence::promise_type& p) {
    if (!p.error)
        return;
    try {
        std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
        Log::Error("a sequence stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("a sequence stopped on an unknown exception");
    }
    p.error = nullptr;
}

// Resumes the innermost running coroutine and unwinds finished children into their parents.
// Returns true when the whole chain has finished.
bool ResumeChain(Sequence::Handle root) {
    Sequence::Handle h = Innermost(root);
    h.promise().wait = Sequence::WaitKind::None;
    h.resume();
    // If A awaits B and B awaits C, a finished C is destroyed and B resumed, and if B finishes
    // too, A follows in the same call. A finished root is left for the caller to destroy.
    while (h.done()) {
        Report(h.promise());
        if (h == root)
            return true;
        Sequence::Handle parent = root;
        // A child has no link to its parent, so the parent is found by walking down from the root.
        while (parent.promise().child != h)
            parent = parent.promise().child;
        // Cleared before the destroy, because the parent's promise destructor would otherwise
        // destroy the same frame again.
        parent.promise().child = {};
        h.destroy();
        h = parent;
        h.resume();
    }
    return false;
}

}  // namespace

bool Sequence::await_suspend(Handle parent) {
    // Ownership moves from the awaited Sequence object to the parent's promise, so the frame is
    // destroyed once.
    Handle child = Release();
    parent.promise().wait = WaitKind::None;
    parent.promise().child = child;
    child.resume();
    Handle inner = child;
    // A child that finished without waiting lets the parent go straight on.
    if (inner.done()) {
        Report(inner.promise());
        parent.promise().child = {};
        inner.destroy();
        // Returning false resumes the parent at once, without a suspension.
        return false;
    }
    return true;
}

SequenceId World::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.valid())
        return 0;
    // On refusal the frame is still owned by the parameter, whose destructor frees it.
    if (owner.destroying_ || owner.go_->destroyed_ || !owner.go_->activeInHierarchy()) {
        Log::Warning("sequence not started: '{}' is inactive or destroyed", owner.go_->name());
        return 0;
    }
    SequenceId id = nextSequenceId_++;
    // 0 means that nothing is running, so the counter skips it when it wraps past the largest
    // value.
    if (nextSequenceId_ == 0)
        nextSequenceId_ = 1;
    Sequence::Handle h = sequence.Release();
    // The entry exists before the first resume, so the sequence can be stopped from inside its own
    // first part. running_ holds the root for the whole chain, which covers a stop called from a
    // child.
    sequences_.push_back({id, &owner, h, false});
    running_.push_back(h);
    bool done = ResumeChain(h);
    running_.pop_back();
    // The first part may have started other sequences and moved the vector, so the entry is looked
    // up again by id.
    auto it = std::find_if(sequences_.begin(), sequences_.end(),
                           [id](const SequenceEntry& e) { return e.id == id; });
    if (it != sequences_.end() && (done || it->stopped)) {
        if (it->root)
            it->root.destroy();
        it->root = {};
        it->stopped = true;
        return done ? 0 : id;
    }
    return id;
}

void World::RunSequences() {
    // Sequences added during the pass are visited as well, but a wait begun in this frame is not
    // ready yet.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceEntry& e = sequences_[i];
        // Tested before the owner is read: the owner of a stopped entry may already be freed.
        if (e.stopped || !e.root)
            continue;
        if (e.owner->go_->destroyed_ || e.owner->destroying_)
            continue;
        if (!Ready(Innermost(e.root).promise(), time_))
            continue;
        // Copied out because resuming can grow the vector and leave e dangling.
        SequenceId id = e.id;
        Sequence::Handle root = e.root;
        running_.push_back(root);
        bool done = ResumeChain(root);
        running_.pop_back();
        SequenceEntry& after = sequences_[i];  // the vector may have grown meanwhile
        if (after.id != id)
            continue;
        if (done || after.stopped) {
            if (after.root)
                after.root.destroy();
            after.root = {};
            after.stopped = true;
        }
    }
    // Entries are erased only after the pass, so index i means the same entry before and after a
    // resume.
    std::erase_if(sequences_, [](const SequenceEntry& e) { return e.stopped; });
}

void World::StopSequence(SequenceId id) {
    for (auto& e : sequences_) {
        if (e.id != id || e.stopped)
            continue;
        // Set before the destroy, so a destructor in the frame that stops the same id finds
        // nothing to do. An unknown or finished id matches no entry and has no effect.
        e.stopped = true;
        // A sequence that stops itself is destroyed once it has suspended.
        bool running = std::find(running_.begin(), running_.end(), e.root) != running_.end();
        if (e.root && !running) {
            e.root.destroy();
            e.root = {};
        }
    }
}

void World::StopSequences(const Component& owner) {
    for (auto& e : sequences_)
        if (e.owner == &owner && !e.stopped)
            StopSequence(e.id);
}

int World::runningSequenceCount() const {
    return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(),
                                          [](const SequenceEntry& e) { return !e.stopped; }));
}

}  // namespace Engine
