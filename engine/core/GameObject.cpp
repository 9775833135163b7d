/*
 * Carries activation through the object tree and delivers component hooks. A change of active
 * state sets the object's flag, runs the hooks of its components and then descends to its
 * children. Since hooks may change the object again, the flags are written before each hook and
 * checked after it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// Only a root stores its scene, so the walk goes up to the top parent.
Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->gameObject().rootScene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // An unchanged result ends the walk: a child that is itself inactive shields its whole
    // subtree.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    if (!constructing_ && !destroyed_) {
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now)
                ActivateComponent(c);
            else
                DeactivateComponent(c);
            // The nested call has already updated the children to the newer state, so going on
            // would deliver stale hooks.
            if (activeInHierarchy_ != now)
                return;  // a hook flipped the object back
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().RefreshActiveInHierarchy();
}

void GameObject::ActivateComponent(Component& c) {
    if (c.destroying_)
        return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Checked after Awake, which may have disabled the component, deactivated the object or
    // destroyed either.
    if (c.enabled_ && !c.live_ && activeInHierarchy_ && !c.destroying_) {
        c.live_ = true;
        c.OnEnable();
        if (!c.started_)
            world_->QueueStart(c);
    }
}

void GameObject::DeactivateComponent(Component& c) {
    if (!c.live_)
        return;
    // Cleared before the hook, so a nested deactivation from inside OnDisable does not call it
    // twice.
    c.live_ = false;
    c.OnDisable();
    world_->StopSequences(c);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.go_ = this;
    if (c.typeName_.empty())
        c.typeName_ = ComponentRegistry::Instance().NameOf(c);
    components_.push_back(std::move(component));
    world_->RegisterComponent(c);
    // During construction the hooks wait for SceneBuilder::Finish, after the fields are loaded.
    if (!constructing_ && activeInHierarchy_ && !destroyed_)
        ActivateComponent(c);
    return c;
}

void GameObject::SendTriggerEnter(Collider& other) {
    if (destroyed_ || !activeInHierarchy_)
        return;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->awoken_ && !components_[i]->destroying_)
            components_[i]->OnTriggerEnter(other);
}

void GameObject::SendTriggerExit(Collider& other) {
    // Unlike enter, exit is also delivered to an inactive object, so a contact can still be closed
    // after deactivation.
    if (destroyed_)
        return;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->awoken_ && !components_[i]->destroying_)
            components_[i]->OnTriggerExit(other);
}

GameObject* GameObject::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // "GameScene/Scene/AllBoxes" splits into root "GameScene" and rest "Scene/AllBoxes". If that
    // root lacks the rest or the match is inactive, the search goes on to other roots of the same
    // name.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& scene : World::Current().scenes()) {
        if (!scene->isLoaded())
            continue;
        for (GameObject* root : scene->roots()) {
            if (root->isDestroyed() || root->name() != rootName)
                continue;
            GameObject* found = root;
            if (!rest.empty()) {
                Transform* t = root->transform().Find(rest);
                found = t ? &t->gameObject() : nullptr;
            }
            if (found && found->activeInHierarchy())
                return found;
        }
    }
    return nullptr;
}

}  // namespace Engine
