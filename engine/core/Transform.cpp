/*
 * Maintains the transform hierarchy and derives world layout from local values on demand. Changes
 * to local values or to the parent end in MarkDirty, which flags the whole subtree; the next world
 * query runs UpdateWorld, which refreshes ancestors first. World-space setters convert their input
 * into the parent's space and then use the local setters. Top-level objects have no parent and are
 * listed in their scene's roots instead, so reparenting and sibling order handle both lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// Visits the whole subtree even when it is already dirty, because changeStamp_ must move on every
// change for systems that compare it.
void Transform::MarkDirty() {
    dirty_ = true;
    ++changeStamp_;
    for (Transform* c : children_)
        c->MarkDirty();
}

// A clean transform has clean ancestors, since marking goes down to every descendant and updating
// starts from the top. That is why the early return needs no look at the parent.
void Transform::UpdateWorld() const {
    if (!dirty_)
        return;
    // Applied right to left: scale, then rotation, then translation.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(Matrix4x4(1.0f), localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        // Rotation is tracked apart from the matrix, where scale is mixed in. Normalizing stops
        // rounding errors from building up along the chain.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return Vector3(world_[3]);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// World rotation is parent times local, so the local value is the parent's inverse times q.
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s *= t->localScale_;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

// Inverts the full matrix, so scale is undone as well; the fourth component 1 makes translation
// count, while TransformVector uses 0 to leave it out.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

// In Self space the delta is rotated but not scaled: a delta of length 1 moves the object 1 world
// unit whatever its scale.
void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion r = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 d = worldPoint - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation is
    // kept.
    if (Vec3::SqrMagnitude(d) < 1e-12f)
        return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Counts a transform as a child of itself, which is how SetParent also refuses to make an object
// its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

// Leaves the object in neither a parent's list nor the scene's roots, so the caller must attach it
// again, as SetParent does.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else {
        go_->world().RemoveRoot(*go_);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("cannot make '{}' a child of its own descendant '{}'", go_->name(),
                   newParent->go_->name());
        return;
    }
    // World values and scene are read before detaching, while the old parent still defines them.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = go_->scene();

    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        World& w = go_->world();
        w.AddRoot(scene ? *scene : w.activeScene(), *go_);
    }

    // Fields are written directly rather than through the setters, so the subtree is marked once,
    // below.
    if (worldPositionStays) {
        if (parent_) {
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            localPosition_ = parent_->InverseTransformPoint(wp);
            Vector3 ps = parent_->lossyScale();
            // World scale 2 under a parent of scale 4 becomes local 0.5. An axis where the
            // parent's scale is 0 keeps the world value to avoid dividing by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values were kept, because the new parent changes the world
    // layout.
    MarkDirty();
    go_->RefreshActiveInHierarchy();
}

// Each segment is matched against direct children, and the first live match is followed without
// backtracking: with two children named A, `A/B` searches only the first. An empty path gives
// null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_) {
            if (!c->go_->isDestroyed() && c->go_->name() == segment) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (list) {
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    if (Scene* s = go_->scene()) {
        auto it = std::find(s->roots_.begin(), s->roots_.end(), go_);
        return static_cast<int>(it - s->roots_.begin());
    }
    return 0;
}

namespace {
// The index is the final position, counted after removal: moving a to 2 in [a, b, c, d] gives [b,
// c, a, d]. Values out of range are clamped to the ends, and an item not in the list changes
// nothing.
template <class T>
void MoveTo(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

// Order does not affect world layout, so nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveTo(parent_->children_, this, index);
    } else if (Scene* s = go_->scene()) {
        MoveTo(s->roots_, go_, index);
    }
}

void Transform::SetAsLastSibling() {
    // An index beyond any realistic list, which MoveTo clamps to the end.
    SetSiblingIndex(1 << 30);
}

}  // namespace Engine
