#pragma once
#include <memory>

namespace Engine {

// Base of everything that lives in the world and can be destroyed while others still point at
// it. The lifeline is only a liveness token for Ref<T>, never ownership: the world owns objects.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> Lifeline() const { return life_; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

// A non-owning reference that reads as null once its object has been destroyed, so code holding
// on to a character or a panel never touches freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p)
            life_ = p->Lifeline();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // Two refs are equal when they name the same live object (two dead refs are equal too).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace Engine
