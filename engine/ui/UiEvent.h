#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Engine::UI {

// A list of callbacks a widget raises (a button's click, a joystick's touch move). Listeners
// are called in the order they were added; one added or removed while the event runs takes
// effect from the next raise.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = ++nextId_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        if (listeners_.empty())
            return;
        auto copy = listeners_;  // a listener may remove itself or others
        for (auto& e : copy)
            if (e.fn)
                e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace Engine::UI
