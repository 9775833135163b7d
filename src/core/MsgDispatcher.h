#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/MsgType.h"
#include "core/Payload.h"

namespace Tovu {

namespace Detail {
template <class M>
struct MemberOf;
template <class R>
struct MemberOf<void (R::*)(const Payload&)> {
    using type = R;
};
}  // namespace Detail

// A callable taking one payload, with the identity registration and removal go by: a member
// function bound to a receiver equals the same member bound to the same receiver; a free
// function equals itself; a closure gets a token at creation and equals only its own copies.
class MsgHandler {
public:
    using Function = void (*)(const Payload&);

    MsgHandler() = default;
    MsgHandler(Function fn) : thunk_(&CallFunction), fn_(fn) {}

    // MsgHandler::Of<&MainPanel::OnMoneyChanged>(*this)
    template <auto Member>
    static MsgHandler Of(typename Detail::MemberOf<decltype(Member)>::type& receiver) {
        using R = typename Detail::MemberOf<decltype(Member)>::type;
        MsgHandler h;
        h.receiver_ = &receiver;
        h.thunk_ = [](const MsgHandler& self, const Payload& p) {
            (static_cast<R*>(self.receiver_)->*Member)(p);
        };
        return h;
    }

    // A closure; keep the returned handler (the token) to remove it again.
    static MsgHandler Closure(std::function<void(const Payload&)> fn);

    explicit operator bool() const { return thunk_ != nullptr; }
    void operator()(const Payload& p) const { thunk_(*this, p); }
    // The object a member handler is bound to (null for functions and closures).
    const void* receiver() const { return receiver_; }

    friend bool operator==(const MsgHandler& a, const MsgHandler& b) {
        return a.thunk_ == b.thunk_ && a.receiver_ == b.receiver_ && a.fn_ == b.fn_ &&
               a.closure_ == b.closure_;
    }

private:
    static void CallFunction(const MsgHandler& self, const Payload& p) { self.fn_(p); }
    static void CallClosure(const MsgHandler& self, const Payload& p) { (*self.closure_)(p); }

    void* receiver_ = nullptr;
    void (*thunk_)(const MsgHandler&, const Payload&) = nullptr;
    Function fn_ = nullptr;
    std::shared_ptr<const std::function<void(const Payload&)>> closure_;
};

// The process-wide registry of handlers per message type. Handlers run at once, on the
// sender's stack, in the order they were added; a dispatch calls exactly the handlers that were
// registered when it began, whatever they add or remove meanwhile.
class MsgDispatcher {
public:
    MsgDispatcher() = delete;

    // Appends the handler (a type's first registration also creates its entry, which starts
    // with a shared no-op handler). The same handler may be added more than once.
    static void Register(MsgType msgName, const MsgHandler& onMsgReceived);
    // Removes the last registration equal to the handler; the entry itself stays.
    static void UnRegister(MsgType msgName, const MsgHandler& onMsgReceived);
    // Removes the entry with every handler, the no-op included.
    static void UnRegisterAll(MsgType msgName);
    static void Send(MsgType msgName, const Payload& data = Payload::Empty());

    // Handlers a send of the type would call now, the no-op included; -1 without an entry.
    static int HandlerCount(MsgType msgName);
};

}  // namespace Tovu
