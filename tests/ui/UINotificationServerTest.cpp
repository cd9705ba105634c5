#include "ui/UINotificationServer.h"

#include <gtest/gtest.h>

#include "ui/UIClock.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UINotificationServerTest : public UITest {};

TEST_F(UINotificationServerTest, SendsToEveryObserverOnce) {
    UINotificationServer server;
    RecordingObserver a;
    RecordingObserver b;
    server.AddObserver(&a);
    server.AddObserver(&a);
    server.AddCoalescedObserver(&b);
    CountingObject context;
    server.SendNotification(kUINotifyChildAdded, &context);
    ASSERT_EQ(a.heard.size(), 1u);
    EXPECT_EQ(a.heard[0].server, &server);
    EXPECT_EQ(a.heard[0].context, &context);
    EXPECT_EQ(a.heard[0].code, kUINotifyChildAdded);
    server.SendNotification(kUINotifyChanged, nullptr, true);
    EXPECT_EQ(a.heard.size(), 2u);
    EXPECT_EQ(b.heard.size(), 1u);

    // Registering again as ordinary clears the coalesced flag.
    server.AddObserver(&b);
    server.SendNotification(kUINotifyChanged, nullptr, true);
    EXPECT_EQ(b.heard.size(), 2u);
    server.RemoveObserver(&a);
    server.RemoveObserver(&a);
    EXPECT_FALSE(server.HasObserver(&a));
}

TEST_F(UINotificationServerTest, RemovedDuringSendingIsNotCalledAndAddedWaits) {
    UINotificationServer server;
    RecordingObserver first;
    RecordingObserver second;
    RecordingObserver added;
    // Whichever runs first takes the other out and adds a third.
    auto takeOther = [&](RecordingObserver& other) {
        return [&](UINotificationServer*, UIBaseObject*, int32_t) {
            server.RemoveObserver(&other);
            server.AddObserver(&added);
        };
    };
    first.onNotify = takeOther(second);
    second.onNotify = takeOther(first);
    server.AddObserver(&first);
    server.AddObserver(&second);
    server.SendNotification(kUINotifyChanged, nullptr);
    EXPECT_EQ(first.heard.size() + second.heard.size(), 1u);
    EXPECT_TRUE(added.heard.empty());
    server.SendNotification(kUINotifyChanged, nullptr);
    EXPECT_EQ(added.heard.size(), 1u);
}

TEST_F(UINotificationServerTest, AnObserverMayDestroyTheServerItHears) {
    auto server = std::make_unique<UINotificationServer>();
    RecordingObserver killer;
    RecordingObserver other;
    killer.onNotify = [&](UINotificationServer*, UIBaseObject*, int32_t) { server.reset(); };
    other.onNotify = killer.onNotify;
    server->AddObserver(&killer);
    server->AddObserver(&other);
    server->SendNotification(kUINotifyChanged, nullptr);
    EXPECT_EQ(server, nullptr);
    EXPECT_EQ(killer.heard.size() + other.heard.size(), 1u);
}

TEST_F(UINotificationServerTest, ClockTicksReachCoalescedObserversOncePerAdvance) {
    UIClock* clock = UIClock::GetGlobal();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(UIClock::GetGlobal(), clock);
    EXPECT_EQ(UIManager::GetInstance()->GetClocks().count(clock), 1u);
    RecordingObserver ordinary;
    RecordingObserver coalesced;
    clock->AddObserver(&ordinary);
    clock->AddCoalescedObserver(&coalesced);
    const uint32_t before = clock->GetTickCount();
    clock->Advance(3);
    EXPECT_EQ(clock->GetTickCount(), before + 3);
    EXPECT_EQ(ordinary.heard.size(), 3u);
    EXPECT_EQ(coalesced.heard.size(), 1u);
    EXPECT_EQ(ordinary.heard[0].context, clock);
    clock->Advance(0);
    EXPECT_EQ(ordinary.heard.size(), 3u);
    EXPECT_EQ(clock->GetTickCount(), before + 3);
    clock->RemoveObserver(&ordinary);
    clock->RemoveObserver(&coalesced);
}

TEST_F(UINotificationServerTest, ClocksRegisterWhileTheyLiveAndTheGlobalOneGoesWithTheManager) {
    {
        UIRef<UIClock> own = MakeUIRef<UIClock>();
        EXPECT_EQ(UIManager::GetInstance()->GetClocks().count(own.Get()), 1u);
        UIRef<UIBaseObject> clone = own->Clone();
        EXPECT_TRUE(clone->IsA(UITypeId::Clock));
        EXPECT_EQ(UIManager::GetInstance()->GetClocks().size(), 2u);
    }
    EXPECT_TRUE(UIManager::GetInstance()->GetClocks().empty());
    UIClock* global = UIClock::GetGlobal();
    global->Advance(5);
    UIManager::DestroyInstance();
    EXPECT_EQ(UIManager::Find(), nullptr);
    // A new manager makes a new global clock that starts at 0.
    EXPECT_EQ(UIClock::GetGlobal()->GetTickCount(), 0u);
}

}  // namespace
