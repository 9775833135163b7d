/*
 * Ties bus registrations to a component's lifetime. Each registration goes to the dispatcher and
 * is mirrored in a pooled record held by the component, so it can later be withdrawn with the same
 * type and handler. Withdrawn records return to a pool shared by all components and are reused
 * before new ones are made. Delayed calls run as sequences started on the component.
 */
#include "core/BusComponent.h"

#include <new>

#include "engine/core/sequence/Sequence.h"

namespace Tovu {
namespace {

struct RecordPool {
    std::vector<std::unique_ptr<BusComponent::MsgRecord>> all;
    std::vector<BusComponent::MsgRecord*> mMsgRecordPool;
};

// Never destroyed, like the dispatcher's registry: records are recycled until the very end.
RecordPool& Pool() {
    alignas(RecordPool) static unsigned char storage[sizeof(RecordPool)];
    static RecordPool* p = new (storage) RecordPool();
    return *p;
}

// Both parameters are taken by value so the coroutine frame owns the callback across the wait; a
// reference could dangle once Delay returns.
Engine::Sequence DelaySequence(float seconds, std::function<void()> onFinished) {
    co_await Engine::Wait(seconds);
    onFinished();
}

}  // namespace

BusComponent::MsgRecord& BusComponent::MsgRecord::Allocate(MsgType msgName,
                                                           const MsgHandler& onMsgReceived) {
    RecordPool& pool = Pool();
    MsgRecord* r;
    if (!pool.mMsgRecordPool.empty()) {
        r = pool.mMsgRecordPool.back();
        pool.mMsgRecordPool.pop_back();
    } else {
        pool.all.push_back(std::make_unique<MsgRecord>());
        r = pool.all.back().get();
    }
    r->Name = msgName;
    r->OnMsgReceived = onMsgReceived;
    return *r;
}

void BusComponent::MsgRecord::Recycle() {
    Name = MsgType::None;
    // Dropping the handler here releases a closure's shared state now, not when the record is next
    // reused.
    OnMsgReceived = MsgHandler();
    Pool().mMsgRecordPool.push_back(this);
}

std::size_t BusComponent::MsgRecord::PoolSize() {
    return Pool().mMsgRecordPool.size();
}
std::size_t BusComponent::MsgRecord::CreatedCount() {
    return Pool().all.size();
}

BusComponent::~BusComponent() {
    DropAll();
}

void BusComponent::RegisterMsg(MsgType msgName, const MsgHandler& onMsgReceived) {
    MsgDispatcher::Register(msgName, onMsgReceived);
    mMsgRecorder.push_back(&MsgRecord::Allocate(msgName, onMsgReceived));
}

void BusComponent::UnRegisterMsg(MsgType msgName) {
    // Each matching record withdraws one registration, so a handler added twice is removed twice.
    // The dispatcher call must come before Recycle, which wipes the name and handler it needs.
    std::erase_if(mMsgRecorder, [msgName](MsgRecord* r) {
        if (r->Name != msgName)
            return false;
        MsgDispatcher::UnRegister(r->Name, r->OnMsgReceived);
        r->Recycle();
        return true;
    });
}

void BusComponent::Delay(float seconds, std::function<void()> onFinished) {
    StartSequence(DelaySequence(seconds, std::move(onFinished)));
}

void BusComponent::OnDestroy() {
    OnBeforeDestroy();
    DropAll();
}

// Also run from the destructor, so a component torn down without OnDestroy (never woken)
// leaves no handler pointing at freed memory.
void BusComponent::DropAll() {
    for (MsgRecord* r : mMsgRecorder) {
        MsgDispatcher::UnRegister(r->Name, r->OnMsgReceived);
        r->Recycle();
    }
    // The records now belong to the pool; emptying the list keeps the destructor's pass after
    // OnDestroy from recycling them again.
    mMsgRecorder.clear();
}

}  // namespace Tovu
