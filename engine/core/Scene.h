#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sequence/Sequence.h"

namespace Engine {

class GameObject;

// A named set of root objects. Scenes are loaded additively from "scenes/<name>.json"; objects
// created at run time go to the active scene unless given a parent.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Finds an object by a name path whose first segment names a root; inactive ones too.
    GameObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    std::vector<GameObject*> roots_;
    bool loaded_ = false;
    bool unloading_ = false;
};

// A scene load or unload that completes over frames. Callers poll isDone, wait on it in a
// sequence (co_await UntilDone(*op), keeping `op` in a local) or add a completion callback.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return sceneName_; }
    // Runs at completion, or at once when already complete.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class World;
    void Complete(bool ok, std::string error = {});
    std::string sceneName_;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

// Resumes a sequence once `op` has completed; the caller keeps the operation alive.
inline auto UntilDone(const AsyncOperation& op) {
    const AsyncOperation* p = &op;
    return Until([p] { return p->isDone(); });
}

}  // namespace Engine
