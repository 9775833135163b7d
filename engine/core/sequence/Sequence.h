#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace Engine {

using SequenceId = std::uint32_t;

// Coroutine frames are kept by size for the next sequence, so starting one allocates nothing
// once a frame of its size has been used and ended (attacks, stuns and box openings restart
// their sequences all match long).
namespace detail {
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

// A frame-stepped sequence: a C++20 coroutine the world resumes once per frame when what it
// waits for has happened.
//
//     Sequence DoorComp::Open() {
//         co_await Wait(1.5f);                  // scaled game time
//         co_await NextFrame();
//         co_await Until([this] { return ready; });
//         co_await Slide();                     // another sequence, run to its end
//     }
//
// Waits never end in the frame they begin. Start one with Component::StartSequence.
class Sequence {
public:
    enum class WaitKind : std::uint8_t { None, Frame, Scaled, Realtime, Predicate };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;             // end time of a timed wait
        std::int64_t sinceFrame = 0;  // frame in which the wait began
        void* predicate = nullptr;    // Until's callable, alive in the coroutine frame
        bool (*test)(void*) = nullptr;
        std::coroutine_handle<promise_type> child;  // a sequence being awaited
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeFrame(frame, size);
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child)
                child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_)
            handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it as a child: it starts at once, and the parent goes on when
    // the child has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
void BeginWait(Sequence::promise_type& p, Sequence::WaitKind kind, double seconds);

struct TimedAwaiter {
    Sequence::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { BeginWait(h.promise(), kind, seconds); }
    void await_resume() const noexcept {}
};

template <class F>
struct UntilAwaiter {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        BeginWait(h.promise(), Sequence::WaitKind::Predicate, 0);
        h.promise().predicate = &predicate;
        h.promise().test = [](void* f) { return static_cast<bool>((*static_cast<F*>(f))()); };
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time (never ends while the time scale is 0).
inline detail::TimedAwaiter Wait(double seconds) {
    return {Sequence::WaitKind::Scaled, seconds};
}
// Waits `seconds` of unscaled time.
inline detail::TimedAwaiter WaitRealtime(double seconds) {
    return {Sequence::WaitKind::Realtime, seconds};
}
// Resumes in the next frame.
inline detail::TimedAwaiter NextFrame() {
    return {Sequence::WaitKind::Frame, 0};
}
// Resumes in the first later frame in which `predicate()` holds.
template <class F>
detail::UntilAwaiter<std::decay_t<F>> Until(F&& predicate) {
    // GCC 12 destroys a closure that is a temporary inside a co_await expression twice, so a
    // lambda capturing a shared_ptr or a string by value releases it twice. Captures of
    // pointers and references are safe; a predicate that owns objects is named first.
    static_assert(std::is_lvalue_reference_v<F> ||
                      std::is_trivially_destructible_v<std::remove_reference_t<F>>,
                  "name a predicate that owns objects in a local variable before awaiting it");
    return {std::forward<F>(predicate)};
}

}  // namespace Engine
