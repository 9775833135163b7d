#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace Tovu::UI {

// The game's small pooling library: a pool hands out objects made by its factory and takes
// them back for reuse, so repeated matches never rebuild their health bars.
template <class T>
class IPool {
public:
    virtual ~IPool() = default;
    virtual T Allocate() = 0;
    virtual bool Recycle(T obj) = 0;
};

template <class T>
class IObjectFactory {
public:
    virtual ~IObjectFactory() = default;
    virtual T Create() = 0;
};

template <class T>
class CustomObjectFactroy final : public IObjectFactory<T> {
public:
    explicit CustomObjectFactroy(std::function<T()> factoryMethod)
        : mFactroyMethod(std::move(factoryMethod)) {}
    T Create() override { return mFactroyMethod(); }

private:
    std::function<T()> mFactroyMethod;
};

template <class T>
class Pool : public IPool<T> {
public:
    int CatchCount() const { return static_cast<int>(mCacheStack.size()); }
    int UsingCount() const { return static_cast<int>(mUsingStack.size()); }

    // A free object if there is one, else a new one from the factory; either way in use.
    T Allocate() override {
        T obj;
        if (!mCacheStack.empty()) {
            obj = std::move(mCacheStack.back());
            mCacheStack.pop_back();
        } else {
            obj = mFactory->Create();
        }
        mUsingStack.push_back(obj);
        return obj;
    }
    bool Recycle(T obj) override = 0;
    virtual void RecycleAll() = 0;
    // Forgets an object without resetting it (it was destroyed elsewhere).
    void Forget(const T& obj) {
        std::erase(mUsingStack, obj);
        std::erase(mCacheStack, obj);
    }

protected:
    std::vector<T> mCacheStack;  // free objects, top at the back
    std::vector<T> mUsingStack;  // objects handed out, in order
    std::unique_ptr<IObjectFactory<T>> mFactory;
};

template <class T>
class SimpleObjectPool final : public Pool<T> {
public:
    SimpleObjectPool(std::function<T()> factoryMethod, std::function<void(T)> resetMethod,
                     int initCount = 0)
        : mResetMethod(std::move(resetMethod)) {
        this->mFactory = std::make_unique<CustomObjectFactroy<T>>(std::move(factoryMethod));
        for (int i = 0; i < initCount; ++i)
            this->mCacheStack.push_back(this->mFactory->Create());
    }

    // Takes the object back (an object recycled twice is stored twice, as callers expect
    // nothing else).
    bool Recycle(T obj) override {
        auto& using_ = this->mUsingStack;
        if (auto it = std::find(using_.begin(), using_.end(), obj); it != using_.end())
            using_.erase(it);
        if (mResetMethod)
            mResetMethod(obj);
        this->mCacheStack.push_back(std::move(obj));
        return true;
    }

    void RecycleAll() override {
        for (auto& obj : this->mUsingStack) {
            if (mResetMethod)
                mResetMethod(obj);
            this->mCacheStack.push_back(obj);
        }
        this->mUsingStack.clear();
    }

private:
    std::function<void(T)> mResetMethod;
};

// The second, callback-based pool: it owns its elements, creates one when none is free and
// runs the get and release callbacks.
template <class T>
class ObjectPool {
public:
    ObjectPool(std::function<void(T&)> actionOnGet, std::function<void(T&)> actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    int countAll() const { return countAll_; }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll_ - countInactive(); }

    T* Get() {
        T* element;
        if (m_Stack.empty()) {
            owned_.push_back(std::make_unique<T>());
            element = owned_.back().get();
            ++countAll_;
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
        }
        if (m_ActionOnGet)
            m_ActionOnGet(*element);
        return element;
    }

    void Release(T* element) {
        if (!m_Stack.empty() && m_Stack.back() == element)
            Engine::Log::Error(
                "Internal error. Trying to destroy object that is already released to pool.");
        if (m_ActionOnRelease)
            m_ActionOnRelease(*element);
        m_Stack.push_back(element);
    }

private:
    std::vector<T*> m_Stack;
    std::vector<std::unique_ptr<T>> owned_;
    std::function<void(T&)> m_ActionOnGet, m_ActionOnRelease;
    int countAll_ = 0;
};

// Pooled lists for code that needs a scratch list for a moment.
template <class T>
class ListPool {
public:
    static std::vector<T>* Get() { return Pool().Get(); }
    static void Release(std::vector<T>* list) { Pool().Release(list); }

private:
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& l) { l.clear(); });
        return pool;
    }
};

}  // namespace Tovu::UI
