/*
 * Implements the enable switch of a component and forwards its sequence calls to the world, with
 * the component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return go_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && go_ && go_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    // While the object is being built, destroyed or inactive, only the flag changes; a later
    // activation reads it and calls OnEnable if it is set.
    if (!go_ || go_->constructing_ || go_->isDestroyed() || !go_->activeInHierarchy())
        return;
    if (on)
        go_->ActivateComponent(*this);
    else
        go_->DeactivateComponent(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
    return go_->world().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) {
    go_->world().StopSequence(id);
}

void Component::StopAllSequences() {
    go_->world().StopSequences(*this);
}

}  // namespace Engine
