/*
 * Drives an object's state list through adding, replacing, ticking, ending and streaming its
 * states, and checks what its client object hears. The fixture hooks the client of `a`, so state
 * messages sent there become entries in `notices`, while `b` and `c` serve as targets. Tests clear
 * `notices` just before the step they measure and then compare the whole list, so the order of
 * messages counts as much as their content. The streaming tests go through the auxiliary block,
 * which a second object reads back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// A state notice as the client object saw it: code, kind and value.
struct StateNotice {
    uint32_t code;
    int32_t kind;
    int32_t value;
    bool operator==(const StateNotice& o) const {
        return code == o.code && kind == o.kind && value == o.value;
    }
};

class GameObjectStateTest : public ObjectModelTest {
protected:
    GameObjectStateTest() {
        // The first argument names the type and the second is the guid, so `b` and `c` share a
        // type but are separate objects.
        a = manager.Create("a", 1);
        b = manager.Create("b", 2);
        c = manager.Create("b", 3);
        Client(a)->onNotice = [this](GameObjectMessage* message) {
            if (message->mCode == GameObject_StateChanged) {
                auto* changed = static_cast<GameObjectStateChangedMessage*>(message);
                // For a state change the value is 1 when the state was added and 0 when it ended;
                // for a sub-state change it is the new sub-state.
                notices.push_back({message->mCode, changed->mKind, changed->mAdded});
            } else if (message->mCode == GameObject_SubStateChanged) {
                auto* changed = static_cast<GameObjectSubStateChangedMessage*>(message);
                notices.push_back({message->mCode, changed->mKind, changed->mValue});
            } else if (message->mCode == GameObject_StateUpdated) {
                notices.push_back({message->mCode, 0, 0});
            }
        };
    }
    GameObject* a;
    GameObject* b;
    GameObject* c;
    std::vector<StateNotice> notices;
};

TEST_F(GameObjectStateTest, AddingAPresentKindReplacesIt) {
    a->SetTraining(true);
    notices.clear();
    a->GetStates().AddState(std::make_unique<GameObjectStateTraining>());
    // Replacing a present kind announces the update first, then the end of the old state (14, 0),
    // then the start of the new one (14, 1).
    EXPECT_EQ(notices, (std::vector<StateNotice>{{GameObject_StateUpdated, 0, 0},
                                                 {GameObject_StateChanged, 14, 0},
                                                 {GameObject_StateChanged, 14, 1}}));
    EXPECT_TRUE(a->IsTraining());
    // The training code's own values stay with the state it keeps.
    auto values = [this] {
        // The state is looked up again on each call, because a pointer kept across SetTraining
        // would dangle if that call replaced the state. A null result means that the state is
        // gone.
        auto* state = static_cast<GameObjectStateTraining*>(
            a->GetStates().FindState(GameObjectState::kTraining));
        return state != nullptr ? &state->GetValues() : nullptr;
    };
    ASSERT_NE(values(), nullptr);
    (*values())[7] = 3;
    (*values())[2] = 9;
    a->SetTraining(true);  // kept
    ASSERT_NE(values(), nullptr);
    EXPECT_EQ(*values(), (std::map<int32_t, int32_t>{{2, 9}, {7, 3}}));
    a->SetTraining(false);
    // Ending a state that is no longer present has to do nothing; the mask of 0 below shows that
    // no bit stays behind.
    a->SetTraining(false);
    EXPECT_FALSE(a->IsTraining());
    EXPECT_EQ(a->GetStates().GetMask(), 0u);
}

TEST_F(GameObjectStateTest, DetectionProgressAndHackDurations) {
    // With a duration of zero the first tick completes the state: it reports 100 percent, then the
    // end, and Tick returns false.
    a->SetDetected(2, 0.0f);
    notices.clear();
    EXPECT_FALSE(a->GetStates().Tick(0.1f));
    EXPECT_EQ(notices, (std::vector<StateNotice>{{GameObject_SubStateChanged, 11, 100},
                                                 {GameObject_StateChanged, 11, 0}}));
    a->SetDetected(2, 4.9f);  // four whole seconds
    a->GetStates().Tick(1.0f);
    a->GetStates().Tick(1.0f);
    // 25 is one second out of four, although two one-second ticks have run, so at this point the
    // percentage lags one tick behind.
    EXPECT_EQ(a->GetStates().FindState(11)->GetSubState(), 25);
    a->SetDetected(2, 4.0f);  // present: restarted
    EXPECT_EQ(a->GetStates().FindState(11)->GetElapsed(), 0.0f);

    manager.AddRecord("vehicle_x", {{"type", "vehicle"}});
    GameObject* tank = manager.Create("vehicle_x", 9);
    // A negative duration means no time limit, so the 1000 seconds ticked below do not end the
    // hack.
    tank->SetHacked(1, a, -1.0f, 0, 3);
    for (int i = 0; i < 100; ++i) {
        tank->GetStates().Tick(10.0f);
    }
    EXPECT_TRUE(tank->IsHacked());
    EXPECT_EQ(tank->GetHackingEmpire(), 1);
    EXPECT_TRUE(tank->IsHackedWith(3));
    // IsHackedWith is no plain comparison with the value given to SetHacked: the hack was made
    // with 3, yet 8 matches too.
    EXPECT_TRUE(tank->IsHackedWith(8));
    EXPECT_FALSE(a->IsHacked());
    a->SetHacked(1, nullptr, -1.0f, 0, 3);  // neither a vehicle nor hackable
    EXPECT_FALSE(a->IsHacked());
    EXPECT_EQ(a->GetHackingEmpire(), GameObject::kNeutralEmpire);
}

TEST_F(GameObjectStateTest, StatesEndWithTheObjectsTheyWatch) {
    a->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(b));
    a->GetStates().AddState(std::make_unique<GameObjectStateGuiding>(c));
    // The list owns its states, so this pointer is good only until the state ends; it must not be
    // used after `c` is destroyed.
    auto* targeting = static_cast<GameObjectStateTargeting*>(a->GetStates().FindState(4));
    targeting->AddTarget(c);  // watched, while the target stays b
    EXPECT_TRUE(c->GetStates().Has(GameObjectState::kGuided));
    EXPECT_EQ(a->GetGuidedObject(), c);
    notices.clear();
    manager.DestroyGameObject(c, true);
    manager.ProcessFrame();
    // Losing `c` ends both states, even the targeting one whose target is still `b`. Guiding (2)
    // goes before targeting (4), although it was added later.
    EXPECT_EQ(notices, (std::vector<StateNotice>{{GameObject_StateChanged, 2, 0},
                                                 {GameObject_StateChanged, 4, 0}}));
    EXPECT_EQ(a->GetStates().GetCount(), 0u);
    EXPECT_EQ(a->GetGuidedObject(), nullptr);
    // A state that ends must also give up its watch on `b`, or a later deletion of `b` would be
    // sent to a state that no longer exists.
    EXPECT_EQ(b->FindObservers(GameObject_Deleting)->size(), 0u);
}

TEST_F(GameObjectStateTest, ADestroyedOwnersStatesVanishSilently) {
    a->SetTraining(true);
    a->AddBotAiState();
    ASSERT_NE(a->StartAutoTargeting(2), nullptr);
    EXPECT_EQ(a->GetAutoTargetGuid(), 2);
    // An unknown guid yields null and also ends the auto-targeting that was running on object 2.
    EXPECT_EQ(a->StartAutoTargeting(999), nullptr);
    EXPECT_FALSE(a->IsAutoTargeting());
    EXPECT_TRUE(a->GetStates().Tick(0.1f));
    EXPECT_EQ(a->GetStates().FindState(GameObjectState::kBotAI)->GetSubState(), 1);
    a->SetHealth(0.0f);
    // Cleared after the health change, so the empty list below speaks for the tick alone: the tick
    // drops the states of a destroyed owner without announcing it.
    notices.clear();
    EXPECT_FALSE(a->GetStates().Tick(0.1f));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(a->GetStates().GetCount(), 0u);
}

TEST_F(GameObjectStateTest, TargetingLocksHoldsAndLoses) {
    a->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(b));
    auto* t = static_cast<GameObjectStateTargeting*>(a->GetStates().FindState(4));
    EXPECT_EQ(t->GetSubState(), GameObjectStateTargeting::kAcquiring);
    a->GetStates().Tick(1.5f);
    // The 1.5 seconds ticked exceed the first limit of 1.0, so this call locks. The next call
    // moves on to holding with no time passed in between.
    t->Track(b, 1.0f, 2.0f);
    EXPECT_EQ(t->GetSubState(), GameObjectStateTargeting::kLocked);
    t->Track(b, 1.0f, 2.0f);
    EXPECT_EQ(t->GetSubState(), GameObjectStateTargeting::kHolding);
    t->Track(c, 1.0f, 2.0f);
    EXPECT_EQ(t->GetSubState(), GameObjectStateTargeting::kHoldingOn);
    a->GetStates().Tick(2.5f);
    // Tracking `c` first gives only kHoldingOn. Once 2.5 seconds have exceeded the second limit of
    // 2.0, `c` is the target and acquiring starts over.
    t->Track(c, 1.0f, 2.0f);
    EXPECT_EQ(t->GetSubState(), GameObjectStateTargeting::kAcquiring);
    EXPECT_EQ(t->GetTarget(), c);
}

TEST_F(GameObjectStateTest, HackStatesTravelInTheAuxiliaryBlock) {
    manager.AddRecords({{"panel", {{"type", "generic"}, {"hackable", "true"}}}});
    GameObject* panel = manager.Create("panel", 20);
    GameObject* inner = manager.Create("panel", 21);
    panel->AddChild(inner, 0);
    panel->AssignFlag(GameObject::kFlagAuxState, true);
    inner->AssignFlag(GameObject::kFlagAuxState, true);
    panel->SetHacked(2, nullptr, 30.0f, 0, 5);
    panel->GetStates().Tick(10.0f);
    inner->SetHacked(1, nullptr, -1.0f, 0, 7);
    BitStream stream(16);
    panel->WriteAuxState(stream);
    // Two entries, parent and child, of 43 bits each: 1 for presence, 2 for the empire, 32 for the
    // duration in milliseconds and 8 for the value. That makes 86 bits with no room for an object
    // count.
    EXPECT_EQ(stream.GetWritePosition(), 2 * (1 + 2 + 32 + 8));

    GameObject* copy = manager.Create("panel", 22);
    GameObject* copyInner = manager.Create("panel", 23);
    copy->AddChild(copyInner, 0);
    // The reader finds the entries by walking its own tree, so children and aux flags have to
    // match the writer's or the bits would be assigned wrongly.
    copy->AssignFlag(GameObject::kFlagAuxState, true);
    copyInner->AssignFlag(GameObject::kFlagAuxState, true);
    copy->ReadAuxState(stream);
    const auto* hacked = static_cast<const GameObjectStateHacked*>(copy->GetStates().FindState(9));
    ASSERT_NE(hacked, nullptr);
    EXPECT_EQ(hacked->GetEmpire(), 2);
    EXPECT_EQ(hacked->GetValue(), 5);
    // The time left is what travels: 30 seconds less the 10 already ticked.
    EXPECT_NEAR(hacked->GetDuration(), 20.0f, 0.001f);
    const auto* innerHack =
        static_cast<const GameObjectStateHacked*>(copyInner->GetStates().FindState(9));
    ASSERT_NE(innerHack, nullptr);
    EXPECT_EQ(innerHack->GetDuration(), -1.0f);

    BitStream cleared(4);
    // A presence bit of 0 is an order to end the hack, not an entry to skip; one bit each for the
    // parent and the child.
    cleared.WriteUInt32(0, 1);
    cleared.WriteUInt32(0, 1);
    copy->ReadAuxState(cleared);
    EXPECT_FALSE(copy->IsHacked());
    EXPECT_FALSE(copyInner->IsHacked());
}

// All bits set mean "no time limit": a hack too long for the field is sent
// as the longest limited one instead of turning into an endless hack.
TEST_F(GameObjectStateTest, AHackTooLongForTheFieldStaysLimited) {
    manager.AddRecords({{"panel", {{"type", "generic"}, {"hackable", "true"}}}});
    GameObject* panel = manager.Create("panel", 20);
    panel->AssignFlag(GameObject::kFlagAuxState, true);
    GameObject* copy = manager.Create("panel", 21);
    copy->AssignFlag(GameObject::kFlagAuxState, true);
    struct Case {
        float seconds;
        uint32_t milliseconds;
    };
    // 5.0e6 seconds are 5,000,000,000 ms, above the 32-bit maximum of 4,294,967,295, so the field
    // gets the highest value but one. 4.0e6 seconds still fit unchanged.
    for (const Case& c :
         {Case{5.0e6f, 0xFFFFFFFEu}, Case{4.0e6f, 4000000000u}, Case{-1.0f, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.seconds);
        panel->SetHacked(1, nullptr, c.seconds, 0, 3);
        BitStream stream(16);
        panel->WriteAuxState(stream);
        EXPECT_EQ(stream.ReadUInt32(1), 1u);
        EXPECT_EQ(stream.ReadUInt32(2), 1u);
        EXPECT_EQ(stream.ReadUInt32(32), c.milliseconds);
        // The raw reads above consumed 35 bits, so the stream is rewound before the copy reads the
        // same entry.
        stream.SetReadPosition(0);
        copy->ReadAuxState(stream);
        const auto* hacked =
            static_cast<const GameObjectStateHacked*>(copy->GetStates().FindState(9));
        ASSERT_NE(hacked, nullptr);
        EXPECT_EQ(hacked->GetDuration() < 0.0f, c.seconds < 0.0f);
    }
}

}  // namespace objtest
