#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class World;
class Scene;

// A named node of the scene hierarchy carrying a transform and components. Objects are owned by
// the world; create them with World::CreateObject or Instantiate, remove them with Destroy.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    // The scene of the object's root.
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy has been called; the object goes away at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    std::string tag;
    int layer = 0;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        GetComponents(out);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers a trigger contact to every component of this object.
    void SendTriggerEnter(Collider& other);
    void SendTriggerExit(Collider& other);

    // The definition the object was built from, kept so Instantiate can copy the object.
    const Json* definition() const { return definition_.get(); }
    void SetDefinition(std::shared_ptr<const Json> def) { definition_ = std::move(def); }

    // Finds an active object by a name path from the roots of the loaded scenes
    // ("GameScene/Scene/AllBoxes"); the first segment names a root object.
    static GameObject* Find(std::string_view path);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    void RefreshActiveInHierarchy();
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);

    World* world_;
    std::size_t worldIndex_ = 0;  // slot in the world's object list
    Scene* rootScene_ = nullptr;  // set while the object is a root
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Json> definition_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool constructing_ = false;  // being built from a definition: hooks wait until it is done
};

template <class T>
T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}

}  // namespace Engine
