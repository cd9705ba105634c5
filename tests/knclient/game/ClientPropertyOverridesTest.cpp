// Server-set property values: the override records of the client manager,
// their availability notices and commit, and the game-state manager that
// stores them per zone and applies them again after a map load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/links/GameItemAvailabilityMessage.h"
#include "knclient/game/objects/ClientGameStateManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

StringRef N(const char* text) {
    return InternName(text);
}

// Notes each notice it hears: its code and, for availability, the type.
class Recorder : public GameObjectObserver {
public:
    // Each code heard goes into codes, but items grows just for availability messages, so the two
    // lists need not line up by index. The type name is copied into a std::string, so it can be
    // read after the message is gone.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        codes.push_back(message->mCode);
        if (auto* item = dynamic_cast<GameItemAvailabilityMessage*>(message)) {
            items.emplace_back(item->mTypeName.c_str());
        }
    }
    int Count(uint32_t code) const {
        int n = 0;
        for (uint32_t c : codes) {
            n += c == code ? 1 : 0;
        }
        return n;
    }
    std::vector<uint32_t> codes;
    std::vector<std::string> items;
};

// Builds a manager with three types. The rifle_kit entry starts at maxhealth 40, allowed, not
// buyable and open to all empires, and the expected values below are measured against that. The
// heard recorder listens for availability notices during the whole test.
class ClientPropertyOverridesTest : public clientobjtest::ClientObjectFixture {
protected:
    ClientPropertyOverridesTest()
        : ClientObjectFixture({
              {"rifle_kit",
               {{"type", "generic"},
                {"maxhealth", "40"},
                {"allowed", "true"},
                {"can_buy", "false"},
                {"purchase_empire", "all"}}},
              {"chain_thing", {{"type", "chain_lash_damager"}}},
              {"game", {{"type", "game"}}},
          }) {
        // The source reads the member when it is called, so a test moves the player to another
        // empire by assigning empire between two overrides.
        manager->SetEmpireSource([this] { return empire; });
        manager->AddCodeObserver(&heard, Game_ItemAvailabilityChanged);
    }
    // The recorder is a member of this class and dies before the base fixture does. It is taken
    // off the manager here so that no notice can go to a destroyed observer.
    ~ClientPropertyOverridesTest() override {
        manager->RemoveCodeObserverAll(&heard, Game_ItemAvailabilityChanged);
    }

    // Reads through the same look-up the game uses, so it shows an override when there is one and
    // the type's own value otherwise. A missing record gives -1, which matches none of the
    // expected values and fails the check without a null access.
    float MaxHealth(const char* type) {
        GameObjectProperties* record = manager->GetGenericProperties(N(type));
        return record != nullptr ? record->maxHealth : -1.0f;
    }

    objtest::LogCapture logs;
    Recorder heard;
    int32_t empire = 1;
};

TEST_F(ClientPropertyOverridesTest, TwoChangesBeforeACommitMakeOneRecordAndOneRefresh) {
    GameObject* kit = Make("rifle_kit", 501);
    ASSERT_NE(kit, nullptr);
    // Taken before any override, so the comparison below can show that the changed values live in
    // a record of their own.
    GameObjectProperties* cached = manager->GetGenericProperties(N("rifle_kit"));
    Recorder refreshes;
    manager->AddObjectObserver(&refreshes, kit, GameObject_PropertiesChanged);

    EXPECT_TRUE(manager->ApplyPropertyOverride(N("rifle_kit"), "maxhealth", "90"));
    // This value equals the one in the type's entry, yet the call still succeeds. It is the second
    // key for the same type and joins the existing record, so the count below stays at 1.
    EXPECT_TRUE(manager->ApplyPropertyOverride(N("rifle_kit"), "purchase_empire", "all"));
    EXPECT_EQ(manager->GetPropertyOverrides().GetObjectCount(), 1u);
    GameObjectProperties* overridden = manager->GetGenericProperties(N("rifle_kit"));
    ASSERT_NE(overridden, cached);
    EXPECT_FLOAT_EQ(overridden->maxHealth, 90.0f);
    // Values the server did not change come from the type's entry.
    EXPECT_TRUE(overridden->TestItemFlag(ItemProperties::kAllowed));
    // Look-ups see the new values at once, but objects already made hear nothing until the commit.
    EXPECT_EQ(refreshes.codes.size(), 0u);

    manager->CommitPropertyOverrides();
    EXPECT_EQ(refreshes.Count(GameObject_PropertiesChanged), 1);
    // The commit also moves the living object over to the override record; new look-ups are not
    // the only thing affected.
    EXPECT_EQ(kit->GetProperties(), overridden);
    EXPECT_EQ(manager->GetPendingOverrideCount(), 0u);
    // Nothing pending: a second commit refreshes nothing.
    manager->CommitPropertyOverrides();
    EXPECT_EQ(refreshes.Count(GameObject_PropertiesChanged), 1);
    // The recorder is local to the test while the manager lives on, so it has to be removed before
    // it goes out of scope.
    manager->RemoveObjectObserver(&refreshes, kit, GameObject_PropertiesChanged);
}

TEST_F(ClientPropertyOverridesTest, AvailabilityNoticesFollowTheChangeAndRequirementKeys) {
    // The notices field is how many new notices the row adds, not a total. Rows build on each
    // other: the purchase_empire row announces a loss just because the first row made the kit
    // available to empire 1. Requirement keys are matched by prefix and without regard to case,
    // which is why REQUIREMENT_certification0 and requirementless both announce.
    struct Case {
        int32_t empire;
        const char* key;
        const char* value;
        int notices;
    };
    // Run in order on one record: availability is judged before and after.
    const Case cases[] = {
        {1, "can_buy", "true", 1},            // now available
        {1, "can_buy", "true", 0},            // the same value again
        {1, "Requirement_x", "anything", 1},  // requirement keys always announce
        {1, "REQUIREMENT_certification0", "", 1},
        {1, "maxhealth", "10", 0},
        {1, "purchase_empire", "AU", 1},   // empire 1 loses it
        {3, "purchase_empire", "all", 0},  // no empire: no change seen
        {3, "requirementless", "1", 1},
    };
    // The recorder is not cleared between rows, so the expected number is a running total: 1, 1,
    // 2, 3, 3, 4, 4, 5.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Must be set before the override is applied, since availability is judged for the current
        // empire during that call.
        empire = c.empire;
        EXPECT_TRUE(manager->ApplyPropertyOverride(N("rifle_kit"), c.key, c.value));
        expected += c.notices;
        EXPECT_EQ(heard.Count(Game_ItemAvailabilityChanged), expected);
    }
    ASSERT_FALSE(heard.items.empty());
    EXPECT_EQ(heard.items.front(), "rifle_kit");
}

TEST_F(ClientPropertyOverridesTest, TypesWithoutAnOverrideClassOrEntryRefuseAndKeepNothing) {
    // This type has an entry but its class takes no overrides; the next one has no entry at all.
    // Both are refused, and neither may leave a record or a pending count behind.
    EXPECT_FALSE(manager->ApplyPropertyOverride(N("chain_thing"), "maxhealth", "5"));
    EXPECT_FALSE(manager->ApplyPropertyOverride(N("no_such_type"), "maxhealth", "5"));
    EXPECT_EQ(manager->GetPropertyOverrides().GetObjectCount(), 0u);
    EXPECT_EQ(manager->GetPendingOverrideCount(), 0u);
    // The game-wide record is of the non-object map.
    EXPECT_TRUE(manager->ApplyPropertyOverride(N("game"), "unknown_key", "1"));
    EXPECT_EQ(manager->GetPropertyOverrides().GetNonObjectCount(), 1u);
    // Non-object records count as pending too, and a key the record does not know is still
    // accepted.
    EXPECT_EQ(manager->GetPendingOverrideCount(), 1u);
}

// Overrides never write into the cached record, so dropping them brings back the same pointer with
// its 40 intact.
TEST_F(ClientPropertyOverridesTest, AfterTheDropLookUpsReturnTheCachedRecord) {
    GameObjectProperties* cached = manager->GetGenericProperties(N("rifle_kit"));
    ASSERT_TRUE(manager->ApplyPropertyOverride(N("rifle_kit"), "maxhealth", "90"));
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 90.0f);
    manager->DropPropertyOverrides();
    EXPECT_EQ(manager->GetGenericProperties(N("rifle_kit")), cached);
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 40.0f);
}

// --- the game-state manager --------------------------------------------------------

class ClientGameStateManagerTest : public ClientPropertyOverridesTest {
protected:
    // Picks two different zones from the list and starts in the first of them. The zone source
    // reads the member when called, so assigning zone is all it takes to change the map. Messages
    // name types by index, hence the look-up of kit.
    ClientGameStateManagerTest() {
        const std::vector<int32_t>& zones = GetZoneNumberList();
        here = static_cast<uint32_t>(zones.at(1));
        there = static_cast<uint32_t>(zones.at(2));
        manager->SetZoneSource([this] { return static_cast<int32_t>(zone); });
        zone = here;
        EXPECT_TRUE(state.Set(manager));
        kit = manager->GetTypeIndex(N("rifle_kit"));
    }

    ClientGameStateManager state;
    uint32_t here = 0;
    uint32_t there = 0;
    uint32_t zone = 0;
    uint32_t kit = 0;
};

TEST_F(ClientGameStateManagerTest, AnotherZonesOverridesAreStoredAppliedLaterAndCommittedOnce) {
    GameObject* object = Make("rifle_kit", 502);
    Recorder refreshes;
    manager->AddObjectObserver(&refreshes, object, GameObject_PropertiesChanged);
    PropertyOverrideMessage message;
    // The nesting is zone, then type index, then key and value.
    message.mZones[there][kit]["maxhealth"] = "70";
    // Storing for another zone counts as success, though no live value changes.
    EXPECT_TRUE(state.HandleMessage(message));
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 40.0f);
    EXPECT_EQ(manager->GetPropertyOverrides().GetObjectCount(), 0u);
    ASSERT_EQ(state.GetStoredOverrides().count(there), 1u);
    EXPECT_EQ(refreshes.codes.size(), 0u);

    // The map of that zone loads: the stored value applies, no commit yet.
    manager->DropPropertyOverrides();
    zone = there;
    // Unlike HandleMessage, this call leaves its overrides pending, so the commit is a separate
    // step for the caller.
    state.ApplyStoredOverrides();
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 70.0f);
    EXPECT_EQ(manager->GetPendingOverrideCount(), 1u);
    manager->RemoveObjectObserver(&refreshes, object, GameObject_PropertiesChanged);
}

// Zone 0 holds values for whichever zone is current. Both write maxhealth, so 50 is applied first
// and 60 replaces it, while allowed=false stays because the zone does not set that key.
TEST_F(ClientGameStateManagerTest, ZoneZeroAppliesFirstSoTheZoneWinsAndBadIdsAreLoggedAndSkipped) {
    PropertyOverrideMessage message;
    message.mZones[0][kit]["maxhealth"] = "50";
    message.mZones[0][kit]["allowed"] = "false";
    message.mZones[here][kit]["maxhealth"] = "60";
    message.mZones[99][kit]["maxhealth"] = "99";
    message.mZones[here][4000]["maxhealth"] = "1";
    // The two bad ids are skipped without turning the result false.
    EXPECT_TRUE(state.HandleMessage(message));
    EXPECT_TRUE(logs.log->Has("Zone ID 99 is not valid."));
    EXPECT_TRUE(logs.log->Has("Game object class ID 4000 is not valid."));
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 60.0f);
    EXPECT_EQ(state.GetStoredOverrides().count(99), 0u);
    EXPECT_EQ(manager->GetPendingOverrideCount(), 0u);  // committed

    // A second message replaces the stored value; a map load applies zone 0
    // first, then the zone's own value.
    PropertyOverrideMessage again;
    again.mZones[here][kit]["maxhealth"] = "65";
    EXPECT_TRUE(state.HandleMessage(again));
    // Dropping clears the live records but not the stored values. The look-up falls back to 40,
    // then applying again gives 50 from zone 0 and 65 from the zone. The second message did not
    // mention zone 0, whose allowed=false is still kept.
    manager->DropPropertyOverrides();
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 40.0f);
    state.ApplyStoredOverrides();
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 65.0f);
    EXPECT_FALSE(
        manager->GetGenericProperties(N("rifle_kit"))->TestItemFlag(ItemProperties::kAllowed));
}

TEST_F(ClientGameStateManagerTest, ResultIsTheLastPairsOutcome) {
    const uint32_t chain = manager->GetTypeIndex(N("chain_thing"));
    PropertyOverrideMessage failing;
    failing.mZones[0][chain]["maxhealth"] = "5";
    EXPECT_FALSE(state.HandleMessage(failing));
    PropertyOverrideMessage empty;
    empty.mZones[99][kit]["maxhealth"] = "5";
    // The one zone in this message is invalid, so no pair is applied and the result is false.
    EXPECT_FALSE(state.HandleMessage(empty));
    // The failed override stays stored.
    EXPECT_EQ(state.GetStoredOverrides().at(0).count(chain), 1u);
}

TEST_F(ClientGameStateManagerTest, OnlyANewValueOfAttribute112Counts) {
    struct Case {
        uint32_t attribute;
        uint32_t value;
        bool changed;
        int32_t kept;
    };
    // The rows share one state: repeating 4 is no change, attribute 113 leaves the 4 in place, and
    // going back to 0 counts as new.
    const Case cases[] = {
        {112, 4, true, 4}, {112, 4, false, 4}, {113, 9, false, 4}, {112, 0, true, 0}};
    for (const Case& c : cases) {
        // Puts both numbers in one label: attribute 113 with value 9 shows as 11309.
        SCOPED_TRACE(c.attribute * 100 + c.value);
        EXPECT_EQ(state.SetGameStateAttribute(KorvaneAttributeMessage(0, c.attribute, c.value)),
                  c.changed);
        EXPECT_EQ(state.GetGameStateValue(), c.kept);
    }
}

TEST_F(ClientGameStateManagerTest, TheSessionHandsItsMessageToTheGameStateAndAppliesAfterAMapLoad) {
    // This is the session's own game state, not the fixture's state member, though both work on
    // the same manager.
    ClientGameStateManager* session = game->GetGameState();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetManager(), manager);
    PropertyOverrideMessage message;
    message.mZones[0][kit]["maxhealth"] = "55";
    game->Receiver().OnReceive(message);
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 55.0f);
    EXPECT_EQ(session->GetStoredOverrides().count(0), 1u);
    session->DropPropertyOverrides();
    EXPECT_FLOAT_EQ(MaxHealth("rifle_kit"), 40.0f);
}

}  // namespace FILE_LOCAL
}  // namespace
