/*
 * Looks up objects by path within a scene and finishes asynchronous scene operations.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

// `A/B/C` looks for a root A, then B/C below it. If that root lacks the rest, the search goes on
// to other roots with the same name.
GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots_) {
        if (root->isDestroyed() || root->name() != rootName)
            continue;
        if (rest.empty())
            return root;
        if (Transform* t = root->transform().Find(rest))
            return &t->gameObject();
    }
    return nullptr;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete(bool ok, std::string error) {
    done_ = true;
    failed_ = !ok;
    error_ = std::move(error);
    // Taken out before running, so a callback can register another one: done_ is already set, and
    // the new one runs at once without changing this list.
    auto callbacks = std::move(callbacks_);
    for (auto& cb : callbacks)
        cb(*this);
}

}  // namespace Engine
