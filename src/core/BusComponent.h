#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/MsgDispatcher.h"
#include "engine/core/Component.h"

namespace Tovu {

// Base of every component that listens on the bus. It remembers each registration it makes so
// that leaving a screen can drop one type at once and destruction drops whatever is left.
class BusComponent : public Engine::Component {
public:
    // One registration of one component; records are pooled and never freed.
    struct MsgRecord {
        MsgType Name = MsgType::None;
        MsgHandler OnMsgReceived;

        static MsgRecord& Allocate(MsgType msgName, const MsgHandler& onMsgReceived);
        void Recycle();
        // Records waiting in the shared pool.
        static std::size_t PoolSize();
        // Records ever created.
        static std::size_t CreatedCount();
    };

    BusComponent() = default;
    ~BusComponent() override;

    void RegisterMsg(MsgType msgName, const MsgHandler& onMsgReceived);
    // RegisterMsg<&MainPanel::OnMoneyChanged>(MsgType::OnMoneyChanged)
    template <auto Member>
    void RegisterMsg(MsgType msgName) {
        using R = typename Detail::MemberOf<decltype(Member)>::type;
        RegisterMsg(msgName, MsgHandler::Of<Member>(static_cast<R&>(*this)));
    }
    // Drops every registration of this component for the type, and only those.
    void UnRegisterMsg(MsgType msgName);
    void SendMsg(MsgType msgName, const Payload& data = Payload::Empty()) {
        MsgDispatcher::Send(msgName, data);
    }
    // Calls `onFinished` once after `seconds` of scaled game time, unless this component goes
    // first.
    void Delay(float seconds, std::function<void()> onFinished);

    // Registrations this component holds, in the order made.
    const std::vector<MsgRecord*>& records() const { return mMsgRecorder; }

    // Destruction runs OnBeforeDestroy first, then drops the registrations; subclasses put
    // their own teardown in OnBeforeDestroy.
    void OnDestroy() final;

protected:
    virtual void OnBeforeDestroy() = 0;

private:
    void DropAll();

    std::vector<MsgRecord*> mMsgRecorder;
};

}  // namespace Tovu
