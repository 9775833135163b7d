/*
 * Exercises the message bus from three sides: the static dispatcher that keeps handlers per
 * message type, the component base that remembers its own registrations, and the payload that
 * carries the arguments. Handlers append to a shared journal, so comparing it checks who was
 * called, how often and in what order. The dispatcher outlives each test's world and is therefore
 * emptied before every bus test. A send works on the handlers present when it began, and a
 * component's registrations go away with the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BusComponent.h"
#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Tovu {
namespace {

// Shared by the handlers in these tests, including captureless lambdas and the free function,
// which have no other place to report to. A test clears it between two sends to look at the second
// one alone.
std::vector<std::string> journal;

// A listening panel in miniature: registers on enable, removes the same types on disable.
class Listener : public BusComponent {
public:
    explicit Listener(std::string name = "l") : name_(std::move(name)) {}
    void OnMoney(const Payload&) { journal.push_back(name_ + ".money"); }
    void OnSign(const Payload&) { journal.push_back(name_ + ".sign"); }
    void OnKey(const Payload& p) {
        Engine::Vector3 at;
        bool byPlayer = false;
        // TryUnpack fills the variables in element order. On a missing or wrongly typed element it
        // logs an error with the given prefix and returns false, so nothing reaches the journal.
        if (TryUnpack(p, "参数错误：", at, byPlayer))
            journal.push_back(name_ + ".key " + std::to_string(static_cast<int>(at.x)) +
                              (byPlayer ? " player" : " bot"));
    }

    // Off by default, so tests that register by hand get no extra handlers. It must be set before
    // the component is enabled, since OnEnable reads it.
    bool panelMode = false;
    void OnEnable() override {
        if (!panelMode)
            return;
        RegisterMsg<&Listener::OnMoney>(MsgType::OnMoneyChanged);
        RegisterMsg<&Listener::OnSign>(MsgType::OnSign);
    }
    // Has to mirror OnEnable: a type left registered here would be registered a second time on the
    // next enable, and one message would then arrive twice.
    void OnDisable() override {
        if (!panelMode)
            return;
        UnRegisterMsg(MsgType::OnMoneyChanged);
        UnRegisterMsg(MsgType::OnSign);
    }
    int beforeDestroyCalls = 0;

protected:
    void OnBeforeDestroy() override { ++beforeDestroyCalls; }

private:
    std::string name_;
};

// A handler without a receiver, compared by its function address.
void FreeHandler(const Payload&) {
    journal.push_back("free");
}

class MsgBus : public testing::Test {
protected:
    // The handler lists are static and some tests end with closures still registered that refer to
    // their own local variables. Emptying every type first keeps a later send from calling them,
    // and makes the expected handler counts independent of test order.
    void SetUp() override {
        journal.clear();
        for (std::size_t i = 0; i < kMsgTypeCount; ++i)
            MsgDispatcher::UnRegisterAll(static_cast<MsgType>(i));
    }
    // Gives the object and its listener the same name, so journal entries such as "a.money" tell
    // which object received the message. The world owns the listener; the reference is good until
    // the object is destroyed.
    Listener& Make(std::string name) {
        return world.CreateObject(name).AddComponent<Listener>(name);
    }
    Engine::World world;
};

TEST_F(MsgBus, SendWithoutEntryDoesNothingAndRemovedHandlersLeaveTheNoOp) {
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    // -1 says that the type has no entry at all, which differs from an entry without real
    // handlers.
    EXPECT_EQ(MsgDispatcher::HandlerCount(MsgType::OnMoneyChanged), -1);
    MsgDispatcher::Register(MsgType::OnMoneyChanged, &FreeHandler);
    // The first registration creates the entry with a no-op in it, so the count is 2: the no-op
    // and FreeHandler.
    EXPECT_EQ(MsgDispatcher::HandlerCount(MsgType::OnMoneyChanged), 2);
    MsgDispatcher::UnRegister(MsgType::OnMoneyChanged, &FreeHandler);
    MsgDispatcher::UnRegister(MsgType::OnMoneyChanged, &FreeHandler);  // not there: no change
    // Removing the last real handler leaves the no-op, hence 1 and not -1. Only UnRegisterAll
    // drops the entry itself.
    EXPECT_EQ(MsgDispatcher::HandlerCount(MsgType::OnMoneyChanged), 1);
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    EXPECT_TRUE(journal.empty());
    MsgDispatcher::UnRegisterAll(MsgType::OnMoneyChanged);
    EXPECT_EQ(MsgDispatcher::HandlerCount(MsgType::OnMoneyChanged), -1);
}

TEST_F(MsgBus, DuplicateRegistrationRunsTwiceAndOneRemovalLeavesOne) {
    Listener& a = Make("a");
    auto h = MsgHandler::Of<&Listener::OnMoney>(a);
    MsgDispatcher::Register(MsgType::OnMoneyChanged, h);
    MsgDispatcher::Register(MsgType::OnMoneyChanged, h);
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.money", "a.money"}));
    journal.clear();
    // A freshly built handler for the same object and member equals the registered one, so callers
    // need not keep the original. It removes one of the two copies.
    MsgDispatcher::UnRegister(MsgType::OnMoneyChanged, MsgHandler::Of<&Listener::OnMoney>(a));
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.money"}));
}

TEST_F(MsgBus, HandlerEqualityGoesByReceiverAndMemberOrByToken) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    EXPECT_EQ(MsgHandler::Of<&Listener::OnMoney>(a), MsgHandler::Of<&Listener::OnMoney>(a));
    EXPECT_FALSE(MsgHandler::Of<&Listener::OnMoney>(a) == MsgHandler::Of<&Listener::OnMoney>(b));
    EXPECT_FALSE(MsgHandler::Of<&Listener::OnMoney>(a) == MsgHandler::Of<&Listener::OnSign>(a));
    EXPECT_EQ(MsgHandler(&FreeHandler), MsgHandler(&FreeHandler));
    auto lambda = [](const Payload&) { journal.push_back("closure"); };
    // A closure has nothing to compare by, so each Closure() call makes a new identity that copies
    // of the handler share. Whoever wants to unregister a closure must keep the handler.
    MsgHandler token = MsgHandler::Closure(lambda);
    EXPECT_EQ(token, MsgHandler(token));
    EXPECT_FALSE(token == MsgHandler::Closure(lambda));

    MsgDispatcher::Register(MsgType::OnSign, token);
    MsgDispatcher::Register(MsgType::OnSign, MsgHandler::Of<&Listener::OnSign>(a));
    MsgDispatcher::Register(MsgType::OnSign, MsgHandler::Of<&Listener::OnSign>(b));
    // Wraps the same lambda but carries a different identity, so it matches nothing and the first
    // closure stays registered.
    MsgDispatcher::UnRegister(MsgType::OnSign, MsgHandler::Closure(lambda));  // another token
    MsgDispatcher::UnRegister(MsgType::OnSign, MsgHandler::Of<&Listener::OnSign>(b));
    MsgDispatcher::Send(MsgType::OnSign);
    EXPECT_EQ(journal, (std::vector<std::string>{"closure", "a.sign"}));
    journal.clear();
    MsgDispatcher::UnRegister(MsgType::OnSign, token);
    MsgDispatcher::Send(MsgType::OnSign);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.sign"}));
}

TEST_F(MsgBus, UnRegisterMsgDropsAllOfTheComponentsOwnRegistrationsOfThatTypeOnly) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    a.RegisterMsg<&Listener::OnMoney>(MsgType::OnMoneyChanged);
    a.RegisterMsg<&Listener::OnMoney>(MsgType::OnMoneyChanged);
    a.RegisterMsg<&Listener::OnSign>(MsgType::OnSign);
    b.RegisterMsg<&Listener::OnMoney>(MsgType::OnMoneyChanged);
    a.UnRegisterMsg(MsgType::OnMoneyChanged);
    // Three records shrink to one: both OnMoney records go in a single call and OnSign stays. The
    // registration of b for the same type is untouched, as the journal shows.
    EXPECT_EQ(a.records().size(), 1u);
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    MsgDispatcher::Send(MsgType::OnSign);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.money", "a.sign"}));
}

TEST_F(MsgBus, ADispatchCallsTheHandlersItStartedWith) {
    Listener& a = Make("a");
    MsgHandler late = MsgHandler::Closure([](const Payload&) { journal.push_back("late"); });
    MsgHandler second = MsgHandler::Closure([](const Payload&) { journal.push_back("second"); });
    // Declared before it is assigned so that the closure can capture it by reference. By the time
    // the closure runs, the variable holds the registered handler, and unregistering it finds a
    // match.
    MsgHandler first;
    first = MsgHandler::Closure([&](const Payload&) {
        journal.push_back("first");
        MsgDispatcher::UnRegister(MsgType::OnSign, first);   // itself
        MsgDispatcher::UnRegister(MsgType::OnSign, second);  // a later one
        MsgDispatcher::Register(MsgType::OnSign, late);
    });
    MsgDispatcher::Register(MsgType::OnSign, first);
    MsgDispatcher::Register(MsgType::OnSign, second);
    a.RegisterMsg<&Listener::OnSign>(MsgType::OnSign);
    MsgDispatcher::Send(MsgType::OnSign);
    // The second handler still runs although the first has just removed it, and the late one has
    // to wait, because this send goes through the list as it was at the start.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "a.sign"}));
    journal.clear();
    MsgDispatcher::Send(MsgType::OnSign);
    // The changes show in the next send: both removed handlers are gone and the late one stands at
    // the end, behind a.sign.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.sign", "late"}));
}

TEST_F(MsgBus, NestedSendsFinishBeforeTheOuterGoesOn) {
    MsgHandler m2 = MsgHandler::Closure([](const Payload&) { journal.push_back("m2"); });
    MsgHandler m1 = MsgHandler::Closure([](const Payload&) {
        journal.push_back("m1 start");
        MsgDispatcher::Send(MsgType::OnSign);
        journal.push_back("m1 end");
    });
    // Removes an outer handler from inside the nested send: the outer send had already begun,
    // so it still calls it.
    MsgHandler s1 = MsgHandler::Closure([&](const Payload&) {
        journal.push_back("s1");
        MsgDispatcher::UnRegister(MsgType::OnMoneyChanged, m2);
    });
    MsgHandler s2 = MsgHandler::Closure([](const Payload&) { journal.push_back("s2"); });
    MsgDispatcher::Register(MsgType::OnMoneyChanged, m1);
    MsgDispatcher::Register(MsgType::OnMoneyChanged, m2);
    MsgDispatcher::Register(MsgType::OnSign, s1);
    MsgDispatcher::Register(MsgType::OnSign, s2);
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    // m1 sends OnSign from inside its own call, so s1 and s2 both run before "m1 end". s1 takes m2
    // off the list, yet m2 still closes the outer send.
    EXPECT_EQ(journal, (std::vector<std::string>{"m1 start", "s1", "s2", "m1 end", "m2"}));
    journal.clear();
    MsgDispatcher::UnRegister(MsgType::OnSign, s1);
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    // Now m2 is really gone, and s1 was removed just before this send.
    EXPECT_EQ(journal, (std::vector<std::string>{"m1 start", "s2", "m1 end"}));
}

TEST_F(MsgBus, NestedSendOfTheSameTypeRunsBetweenOuterHandlers) {
    int level = 0;
    MsgHandler a = MsgHandler::Closure([&](const Payload&) {
        journal.push_back("a" + std::to_string(level));
        // Only the first call sends again; without this guard the handler would recurse without
        // end.
        if (level++ == 0)
            MsgDispatcher::Send(MsgType::GuideStep, Payload{1});
    });
    MsgHandler b = MsgHandler::Closure([&](const Payload& p) {
        journal.push_back("b" + std::to_string(p.empty() ? 0 : p.GetInt(0)));
    });
    MsgDispatcher::Register(MsgType::GuideStep, a);
    MsgDispatcher::Register(MsgType::GuideStep, b);
    MsgDispatcher::Send(MsgType::GuideStep, Payload{0});
    // The outer send calls a at level 0, which sends payload 1. That inner send runs a at level 1
    // and then b with 1. Only then does the outer send reach b with its own payload 0.
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "a1", "b1", "b0"}));
}

TEST_F(MsgBus, DestroyingAComponentDropsEverythingAndRecyclesItsRecords) {
    Listener& a = Make("a");
    a.RegisterMsg<&Listener::OnMoney>(MsgType::OnMoneyChanged);
    a.RegisterMsg<&Listener::OnSign>(MsgType::OnSign);
    // The pool is static and may hold records from earlier tests, so only the difference of two
    // counts.
    std::size_t pooled = BusComponent::MsgRecord::PoolSize();
    world.Destroy(a.gameObject());
    // Destroy is followed by one step so that the removal has taken place before the checks.
    world.Step(1.0f / 60);
    EXPECT_EQ(BusComponent::MsgRecord::PoolSize(), pooled + 2);
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    MsgDispatcher::Send(MsgType::OnSign);
    EXPECT_TRUE(journal.empty());
    // The no-op remains, so the entry outlives the component.
    EXPECT_EQ(MsgDispatcher::HandlerCount(MsgType::OnSign), 1);
}

TEST_F(MsgBus, APanelEnteredAgainReceivesOnceAndReusesItsRecords) {
    auto& go = world.CreateObject("panel");
    // Inactive while the component is added, so that panelMode is set before the first OnEnable.
    go.SetActive(false);
    Listener& p = go.AddComponent<Listener>("p");
    p.panelMode = true;
    go.SetActive(true);
    go.SetActive(false);
    // Taken after one full enable and disable, which has put two records into the pool. Entering
    // again needs two, so no new one may be created.
    std::size_t created = BusComponent::MsgRecord::CreatedCount();
    go.SetActive(true);
    EXPECT_EQ(BusComponent::MsgRecord::CreatedCount(), created);
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    MsgDispatcher::Send(MsgType::OnSign);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.money", "p.sign"}));
    go.SetActive(false);
    journal.clear();
    MsgDispatcher::Send(MsgType::OnSign);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MsgBus, AFailingHandlerStopsTheSendAndReachesTheSender) {
    MsgDispatcher::Register(MsgType::OnSign, MsgHandler::Closure([](const Payload&) {
                                throw std::runtime_error("boom");
                            }));
    MsgDispatcher::Register(MsgType::OnSign, &FreeHandler);
    // The exception passes through Send to its caller, and FreeHandler, next in line, is not
    // called.
    EXPECT_THROW(MsgDispatcher::Send(MsgType::OnSign), std::runtime_error);
    EXPECT_TRUE(journal.empty());
    // The bus is still sound afterwards.
    MsgDispatcher::UnRegister(MsgType::OnSign, &FreeHandler);
    // The no-op and the throwing handler are left; throwing does not unregister a handler.
    EXPECT_EQ(MsgDispatcher::HandlerCount(MsgType::OnSign), 2);
}

TEST_F(MsgBus, MalformedPayloadsAreLoggedAndIgnored) {
    Engine::LogCapture log;
    Listener& a = Make("a");
    a.RegisterMsg<&Listener::OnKey>(MsgType::GetKey);
    MsgDispatcher::Send(MsgType::GetKey, Payload{Engine::Vector3(3, 0, 1), true});
    // An int where a position belongs, and in the next send no elements at all: each gives its own
    // error text and no journal entry.
    MsgDispatcher::Send(MsgType::GetKey, Payload{7, true});
    MsgDispatcher::Send(MsgType::GetKey);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.key 3 player"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "参数错误：element 0 is an int, expected a position"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "参数错误：element 0 is missing"));
}

TEST_F(MsgBus, DelayRunsOnceAfterScaledTimeUnlessTheComponentGoesFirst) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    int ranA = 0, ranB = 0;
    a.Delay(0.5f, [&] { ++ranA; });
    b.Delay(0.5f, [&] { ++ranB; });
    // Three steps make 0.3 s, short of the 0.5 s delay, so b goes while its callback is still
    // pending. The ten later steps take a well past its delay and would reveal a second run.
    for (int i = 0; i < 3; ++i)
        world.Step(0.1f);
    world.Destroy(b.gameObject());
    for (int i = 0; i < 10; ++i)
        world.Step(0.1f);
    EXPECT_EQ(ranA, 1);
    EXPECT_EQ(ranB, 0);
}

TEST(Payload, HoldsTheElementKindsOfTheMessageTable) {
    int called = 0;
    Payload p{true,
              42,
              std::string("name"),
              Engine::Vector3(1, 2, 3),
              PayloadCallback([&](const Payload& args) { called += args.GetInt(0); }),
              std::monostate{}};
    // The null element counts towards the size like the others.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_TRUE(p.GetBool(0));
    EXPECT_EQ(p.GetInt(1), 42);
    EXPECT_EQ(p.GetString(2), "name");
    EXPECT_EQ(p.GetPosition(3).z, 3.0f);
    // The callback takes a payload of its own, here 5, and adds its first element to the counter.
    p.GetCallback(4)(Payload{5});
    EXPECT_EQ(called, 5);
    EXPECT_TRUE(p.IsNull(5));
    EXPECT_TRUE(p.IsNull(6));  // past the end reads as null
    EXPECT_FALSE(p.IsNull(1));
    // Reading an element as the wrong kind throws; the int 42 is not converted to text.
    EXPECT_THROW(p.GetString(1), PayloadError);
    EXPECT_TRUE(Payload::Empty().empty());
    // The empty payload is one shared object, so both calls give the same address.
    EXPECT_EQ(&Payload::Empty(), &Payload::Empty());
    Payload full;
    for (std::size_t i = 0; i < Payload::kCapacity; ++i)
        full.Add(static_cast<int>(i));
    // Capacity is fixed: one element past kCapacity throws instead of growing.
    EXPECT_THROW(full.Add(1), std::length_error);
}

// The numeric value of the last member and names picked along the table reveal a member that was
// inserted, dropped or moved. 46 is one past the last value, 45, and must give "?" instead of
// reading beyond the table.
TEST(MsgTypeTable, HasTheFortySixMembersInOrder) {
    EXPECT_EQ(static_cast<int>(MsgType::OnTriggerStartGame), 45);
    EXPECT_EQ(MsgTypeName(MsgType::None), "None");
    EXPECT_EQ(MsgTypeName(MsgType::GetKey), "GetKey");
    EXPECT_EQ(MsgTypeName(MsgType::RefreshTaskPointer), "RefreshTaskPointer");
    EXPECT_EQ(MsgTypeName(MsgType::OnTriggerStartGame), "OnTriggerStartGame");
    EXPECT_EQ(MsgTypeName(static_cast<MsgType>(46)), "?");
}

}  // namespace
}  // namespace Tovu
