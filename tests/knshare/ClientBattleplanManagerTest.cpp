/*
 * Tests the manager that keeps one battle plan per owner and forwards edits to the local player's
 * plan. RecordingFactory makes RecordingPlan objects that write the calls they get into a log held
 * by the factory, so the tests can follow what the manager passes on and when it destroys a plan.
 * LocalPlayer stands for the source of the local identity, which the manager asks for before it
 * edits. That source is set through a static function, so the fixture sets it before each test and
 * clears it afterwards.
 */
#include "knshare/zones/ClientBattleplanManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plan that records what reaches it; published and subscribed flags are
// set by the test.
class RecordingPlan : public ClientBattleplan {
public:
    // The plan keeps pointers to the factory's log and death count without owning them, so the
    // factory must outlive the plans it makes.
    RecordingPlan(uint32_t owner, std::vector<std::string>* log, int* deaths)
        : owner_(owner), log_(log), deaths_(deaths) {}
    ~RecordingPlan() override { ++*deaths_; }

    uint32_t GetOwnerId() const override { return owner_; }
    bool IsPublished() const override { return published; }
    bool IsSubscribed() const override { return subscribed; }
    void ApplyMessage(const BattleplanMessage&) override {
        log_->push_back("apply " + std::to_string(owner_));
        // The flag changes while the message is applied, so a manager that decides whether to keep
        // the plan after this call sees the new value.
        published = publishAfterMessage;
    }
    void Update(float seconds) override { elapsed += seconds; }
    void SetTool(int32_t t) override { tool = t; }
    void SetToolAndColour(int32_t t, int32_t c) override {
        tool = t;
        colour = c;
    }
    int32_t GetTool() const override { return tool; }
    int32_t GetColour() const override { return colour; }
    bool CanEdit() const override { return true; }
    bool BeginPlan(int32_t zone) override { return Note("begin", zone); }
    bool ApplyStyle(int32_t zone) override { return Note("style", zone); }
    bool AddLinePoint(int32_t zone, const BattleplanPoint&) override { return Note("line", zone); }
    bool FinishLines(int32_t zone) override { return Note("finish", zone); }
    bool BeginStroke(int32_t zone) override { return Note("stroke", zone); }
    bool AddStrokePoint(int32_t zone, const BattleplanPoint&, int32_t) override {
        return Note("strokepoint", zone);
    }
    bool PlaceMarker(int32_t zone, const BattleplanPoint&, uint8_t, uint8_t,
                     const std::u16string&) override {
        return Note("marker", zone);
    }
    bool DeleteMarker(int32_t zone, int32_t) override { return Note("delete", zone); }
    bool FindFreeMarkerSlot(int32_t, int32_t& slot) const override {
        // Slot 15 here, and 4 from FindMarkerAt, are fixed answers that differ from the -1 used
        // for no result, so a test can tell that the value came from the plan.
        slot = 15;
        return true;
    }
    const BattleplanMarker* GetMarker(int32_t, int32_t) const override { return &marker; }
    int32_t FindMarkerAt(int32_t, const BattleplanPoint&) const override { return 4; }

    bool published = true;
    bool subscribed = false;
    bool publishAfterMessage = true;
    int32_t tool = 0;
    int32_t colour = 0;
    float elapsed = 0.0f;
    BattleplanMarker marker;

private:
    bool Note(const char* what, int32_t zone) {
        // Records the call name and the zone, such as "begin 4", and reports success, so a false
        // result from the manager means that the plan refused nothing and the manager stopped the
        // call itself.
        log_->push_back(std::string(what) + " " + std::to_string(zone));
        return true;
    }

    uint32_t owner_;
    std::vector<std::string>* log_;
    int* deaths_;
};

class RecordingFactory : public ClientBattleplanFactory {
public:
    std::unique_ptr<ClientBattleplan> CreatePlan(uint32_t ownerId) override {
        // Counting creations shows whether a lookup made a new plan or returned the one already
        // held.
        ++made;
        return std::make_unique<RecordingPlan>(ownerId, &log, &deaths);
    }
    int made = 0;
    int deaths = 0;
    std::vector<std::string> log;
};

class LocalPlayer : public BattleplanLocalPlayer {
public:
    bool GetLocalPlayer(uint32_t& id, int32_t& rank, std::u16string& name) const override {
        // When no player is present the outputs stay untouched, so the caller has to look at the
        // result before using them.
        if (!present) {
            return false;
        }
        id = characterId;
        rank = commandRank;
        name = u"Marshal";
        return true;
    }
    bool present = false;
    uint32_t characterId = 0;
    int32_t commandRank = 0;
};

class ClientBattleplanManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source is set before Reset so that the test starts with no plans and no cached
        // identity.
        ClientBattleplanManager::SetLocalPlayerSource(&local);
        manager.Reset();
    }
    void TearDown() override {
        manager.Reset();
        // The source points into this fixture, which is about to be destroyed, so the static
        // pointer must not keep it.
        ClientBattleplanManager::SetLocalPlayerSource(nullptr);
    }

    RecordingFactory factory;
    LocalPlayer local;
    // Declared after the factory and so destroyed before it, which keeps the factory's log and
    // death count alive while plans are destroyed.
    ClientBattleplanManager manager{&factory};
};

TEST_F(ClientBattleplanManagerTest, PlansAreMadeOncePerOwner) {
    EXPECT_EQ(ClientBattleplanManager::GetInstance(), &manager);
    // With false as the second argument a lookup makes nothing, so an unknown owner gives null.
    EXPECT_EQ(manager.GetPlan(7, false), nullptr);
    EXPECT_EQ(factory.made, 0);
    ClientBattleplan* plan = manager.GetPlan(7, true);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(manager.GetPlan(7, true), plan);
    EXPECT_EQ(manager.GetPlan(8, true)->GetOwnerId(), 8u);
    EXPECT_EQ(manager.GetPlan(7, false), plan);
    EXPECT_EQ(factory.made, 2);
    EXPECT_EQ(manager.GetPlanCount(), 2u);

    // Removing a plan destroys it, which leaves the local pointer dangling; the checks below ask
    // for owner 7 again instead of using it. Passing null is allowed and does nothing.
    manager.RemovePlan(plan);
    EXPECT_EQ(factory.deaths, 1);
    EXPECT_EQ(manager.GetPlan(7, false), nullptr);
    manager.RemovePlan(nullptr);

    manager.UpdatePlans(0.5f);
    EXPECT_FLOAT_EQ(static_cast<RecordingPlan*>(manager.GetPlan(8, false))->elapsed, 0.5f);
    EXPECT_FALSE(manager.AnyPlanSubscribed());
    static_cast<RecordingPlan*>(manager.GetPlan(8, false))->subscribed = true;
    EXPECT_TRUE(manager.AnyPlanSubscribed());
}

TEST_F(ClientBattleplanManagerTest, MessagesDropPlansThatNeitherPublishNorSubscribe) {
    // The manager only passes the message on; the recording plan never reads it.
    alignas(16) static const unsigned char kStandIn[256] = {};
    const auto& message = *reinterpret_cast<const BattleplanMessage*>(kStandIn);
    // The first message creates the plan for owner 21. It stays because publishAfterMessage starts
    // as true.
    manager.HandleBattleplanMessage(21, message);
    ASSERT_NE(manager.GetPlan(21, false), nullptr);
    static_cast<RecordingPlan*>(manager.GetPlan(21, false))->publishAfterMessage = false;
    // This message leaves the plan neither published nor subscribed, so it is dropped. The log
    // below still shows two applies, because the message reaches the plan before the decision.
    manager.HandleBattleplanMessage(21, message);
    EXPECT_EQ(manager.GetPlan(21, false), nullptr);
    EXPECT_EQ(factory.deaths, 1);
    EXPECT_EQ(factory.log, (std::vector<std::string>{"apply 21", "apply 21"}));
}

TEST_F(ClientBattleplanManagerTest, EditingNeedsALocalIdentity) {
    // With no local player, edits and queries fall back to false, null, -1 or 0. None of them may
    // create a plan, since there is no owner to make it for.
    manager.SetTool(2);
    EXPECT_FALSE(manager.BeginPlan(4));
    EXPECT_EQ(manager.GetMarker(4, 0), nullptr);
    EXPECT_EQ(manager.FindMarkerAt(4, {}), -1);
    EXPECT_EQ(manager.GetLocalCharacterId(), 0u);
    EXPECT_EQ(factory.made, 0);

    local.present = true;
    local.characterId = 500;
    local.commandRank = 3;
    // The first edit after the player appears fetches the identity and creates the plan.
    EXPECT_TRUE(manager.BeginPlan(4));
    manager.SetToolAndColour(1, 6);
    EXPECT_EQ(manager.GetTool(), 1);
    EXPECT_EQ(manager.GetColour(), 6);
    EXPECT_TRUE(manager.PlaceMarker(4, {1.0f, 2.0f}, 1, 2, u"rally"));
    int32_t slot = -1;
    EXPECT_TRUE(manager.FindFreeMarkerSlot(4, slot));
    EXPECT_EQ(slot, 15);
    EXPECT_EQ(manager.FindMarkerAt(4, {}), 4);
    // The calls since BeginPlan share the single plan of owner 500.
    EXPECT_EQ(factory.made, 1);
    EXPECT_EQ(manager.GetPlan(500, false)->GetOwnerId(), 500u);

    // Without an avatar the cached identity stays.
    local.present = false;
    EXPECT_EQ(manager.GetLocalCommandRank(), 3);
    std::u16string name;
    manager.GetLocalName(name);
    EXPECT_EQ(name, u"Marshal");
    // Deleting still works because the cached id 500 leads to the same plan.
    EXPECT_TRUE(manager.DeleteMarker(4, 1));

    // Reset clears the plans and the cached identity. The source still reports no player, so the
    // id can't be fetched again and stays 0.
    manager.Reset();
    EXPECT_EQ(manager.GetLocalCharacterId(), 0u);
    EXPECT_EQ(manager.GetPlanCount(), 0u);
    EXPECT_FALSE(manager.CanEdit());
}

}  // namespace
