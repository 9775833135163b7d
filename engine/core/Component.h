#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/sequence/Sequence.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class FieldReader;

// Base of every behaviour attached to a GameObject. The world calls the hooks at fixed moments:
// Awake when the object first becomes active, OnEnable/OnDisable as it turns on and off, Start
// once before the first Update, then Update and LateUpdate every frame while active and enabled.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *go_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    const std::string& typeName() const { return typeName_; }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Reads the component's fields from its scene or template definition.
    virtual void Load(FieldReader& /*fields*/) {}

    // Starts a frame-stepped sequence owned by this component. It runs at once up to its first
    // wait and stops when the component is disabled or destroyed.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;

    GameObject* go_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
};

}  // namespace Engine
