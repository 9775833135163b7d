#include "core/MsgDispatcher.h"

#include <array>
#include <deque>
#include <new>

#include "engine/core/Log.h"

namespace Tovu {

MsgHandler MsgHandler::Closure(std::function<void(const Payload&)> fn) {
    MsgHandler h;
    h.thunk_ = &CallClosure;
    h.closure_ = std::make_shared<const std::function<void(const Payload&)>>(std::move(fn));
    return h;
}

namespace {

void NoOp(const Payload&) {}

// A registration. Sends are numbered as they begin; a send calls the entries added before it
// began and not removed before it began. Entries removed while some send of their type runs
// stay in place (marked) until no send of the type is running, so the deque never moves an
// entry that is being called.
struct Entry {
    MsgHandler handler;
    std::uint64_t addedAt = 0;
    std::uint64_t removedAt = 0;  // 0 while registered
};

struct HandlerList {
    bool exists = false;
    int dispatching = 0;
    bool hasRemoved = false;
    std::deque<Entry> entries;
};

struct Registry {
    std::array<HandlerList, kMsgTypeCount> mRegisteredMsgs;
    std::uint64_t sendCount = 0;
};

// Never destroyed: listeners torn down during process exit (a world held past main) still
// unregister safely.
Registry& State() {
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry* r = new (storage) Registry();
    return *r;
}

HandlerList* ListOf(MsgType type) {
    auto i = static_cast<std::size_t>(type);
    if (i >= kMsgTypeCount) {
        Engine::Log::Error("message bus: message type {} does not exist", static_cast<int>(i));
        return nullptr;
    }
    return &State().mRegisteredMsgs[i];
}

void Compact(HandlerList& list) {
    if (list.dispatching > 0 || !list.hasRemoved)
        return;
    std::erase_if(list.entries, [](const Entry& e) { return e.removedAt != 0; });
    list.hasRemoved = false;
}

void Remove(HandlerList& list, Entry& e) {
    // Sends numbered up to the current count had begun and still call it; later ones do not.
    e.removedAt = State().sendCount + 1;
    list.hasRemoved = true;
}

}  // namespace

void MsgDispatcher::Register(MsgType msgName, const MsgHandler& onMsgReceived) {
    HandlerList* list = ListOf(msgName);
    if (!list)
        return;
    std::uint64_t now = State().sendCount;
    if (!list->exists) {
        list->exists = true;
        list->entries.push_back({MsgHandler(&NoOp), now, 0});
    }
    list->entries.push_back({onMsgReceived, now, 0});
}

void MsgDispatcher::UnRegister(MsgType msgName, const MsgHandler& onMsgReceived) {
    HandlerList* list = ListOf(msgName);
    if (!list || !list->exists)
        return;
    // The no-op in first place is never removed here.
    for (std::size_t i = list->entries.size(); i-- > 1;) {
        Entry& e = list->entries[i];
        if (e.removedAt == 0 && e.handler == onMsgReceived) {
            Remove(*list, e);
            break;
        }
    }
    Compact(*list);
}

void MsgDispatcher::UnRegisterAll(MsgType msgName) {
    HandlerList* list = ListOf(msgName);
    if (!list || !list->exists)
        return;
    for (Entry& e : list->entries)
        if (e.removedAt == 0)
            Remove(*list, e);
    list->exists = false;
    Compact(*list);
}

void MsgDispatcher::Send(MsgType msgName, const Payload& data) {
    HandlerList* list = ListOf(msgName);
    if (!list || !list->exists)
        return;
    const std::uint64_t send = ++State().sendCount;
    ++list->dispatching;
    struct Leave {
        HandlerList& list;
        ~Leave() {
            --list.dispatching;
            Compact(list);
        }
    } leave{*list};
    // Entries appended meanwhile have addedAt >= send and are skipped; the deque keeps every
    // entry in place while a send of this type runs.
    for (std::size_t i = 0; i < list->entries.size(); ++i) {
        const Entry& e = list->entries[i];
        if (e.addedAt >= send)
            continue;
        if (e.removedAt != 0 && e.removedAt <= send)
            continue;
        e.handler(data);
    }
}

int MsgDispatcher::HandlerCount(MsgType msgName) {
    HandlerList* list = ListOf(msgName);
    if (!list || !list->exists)
        return -1;
    int n = 0;
    for (const Entry& e : list->entries)
        if (e.removedAt == 0)
            ++n;
    return n;
}

}  // namespace Tovu
