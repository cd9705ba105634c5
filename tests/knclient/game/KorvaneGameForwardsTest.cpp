// Messages the hub hands on (property overrides, missions, game variables,
// terminals) and its small helpers for other subsystems.
#include <string>
#include <vector>

#include "core/BitStream.h"
#include "core/math/Matrix.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/TacticsLayer.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"

using gametest::GameFixture;

namespace {

// Records game variables and vehicle notices as strings. The window switch lets a test play a HUD
// that has no place for the variables.
class VariableHud : public gametest::RecordingHud {
public:
    bool HasGameVarWindow() override { return window; }
    // "variable:index=value".
    void SetGameVariable(uint32_t variable, uint32_t index, const std::string& value) override {
        variables.push_back(std::to_string(variable) + ":" + std::to_string(index) + "=" + value);
    }
    void ShowVehicleNotice(const std::string& key, const std::string& vehicle) override {
        notices.push_back(key + "|" + vehicle);
    }
    bool window = true;
    std::vector<std::string> variables;
    std::vector<std::string> notices;
};

// Adds two projectile types that differ in a single property, the fire-and-forget one, so a
// difference in how they are treated can only come from it.
class KorvaneGameForwardsTest : public GameFixture {
protected:
    KorvaneGameForwardsTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord(),
            {"seeker", {{"type", "projectile"}, {"autolock", "true"}}},
            {"fireforget",
             {{"type", "projectile"},
              {"autolock", "true"},
              {"autolock_fire_and_forget_projectile", "true"}}},
        });
        game->SetHud(&variableHud);
    }
    Avatar* MakeAvatar(uint16_t guid, int32_t empire) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        // A function that returns a pointer can't use ASSERT_NE, which returns without a value.
        EXPECT_NE(avatar, nullptr);
        avatar->SetEmpire(empire);
        return avatar;
    }

    VariableHud variableHud;
};

// Each row sends one update and lists what the HUD should have been given; an empty list means the
// update was ignored. That holds for kind 0, a missing window, the unknown type 5 and an object
// type number that names nothing.
TEST_F(KorvaneGameForwardsTest, GameVariablesTakeTheWindowsKindAndTheirType) {
    struct Case {
        uint32_t kind, type, value;
        bool window;
        std::vector<std::string> set;
    };
    // Type 4 names an object type by its number; 0 is the empty name.
    const uint32_t crate = objects.GetTypeIndex(StringRef("crate"));
    // The same bits 0xFFFFFFFE show how the type decides the reading: type 1 is signed and gives
    // -2, type 3 is unsigned and gives 4294967294.
    const Case cases[] = {
        {1, 1, 0xFFFFFFFEu, true, {"1:2=-2"}},
        // The step progress is the integer value, as the other counts.
        {1, 2, 7, true, {"2:2=7"}},
        {1, 3, 0xFFFFFFFEu, true, {"3:2=4294967294"}},
        {1, 4, crate, true, {"4:2=crate"}},
        {1, 4, 0, true, {"4:2="}},
        {1, 4, 999, true, {}},
        {0, 1, 5, true, {}},
        {1, 1, 5, false, {}},
        {1, 5, 5, true, {}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure as kind and type in one number: kind 1 with type 4 reads 104.
        SCOPED_TRACE(c.kind * 100 + c.type);
        variableHud.variables.clear();
        variableHud.window = c.window;
        GameVarUpdate message;
        message.mTarget = c.kind;
        message.mVariable = c.type;
        // The index is the same in each row and appears after the colon, as in "1:2=-2".
        message.mIndex = 2;
        message.mIntValue = c.value;
        game->Receiver().OnGameVarUpdate(message);
        EXPECT_EQ(variableHud.variables, c.set);
    }
}

// Overrides are nested by zone, then object type number, then property name, and the values stay
// text. The message fills zone 0 and zone 9, and both must come out under their own keys.
TEST_F(KorvaneGameForwardsTest, PropertyOverridesOfTheWorldAndTheCurrentZoneReachTheGameState) {
    ASSERT_TRUE(game->Initialize());
    PropertyOverrideMessage message;
    const uint32_t crate = objects.GetTypeIndex(StringRef("crate"));
    message.mZones[0][crate]["maxhealth"] = "50";
    message.mZones[9][crate]["maxhealth"] = "70";
    game->Receiver().OnReceive(message);
    // Both are kept for later map loads; applying needs the client manager.
    const auto& stored = game->GetGameState()->GetStoredOverrides();
    ASSERT_EQ(stored.size(), 2u);
    // at() throws on a missing key, so an override that was lost or filed under another zone fails
    // the test here.
    EXPECT_EQ(stored.at(0).at(crate).at("maxhealth"), "50");
    EXPECT_EQ(stored.at(9).at(crate).at("maxhealth"), "70");
}

// Of the two actions sent, only number 1 marks its mission as completed. The second, with number
// 2, must leave the player's record alone.
TEST_F(KorvaneGameForwardsTest, ACompletedMissionIsRecordedOnThePlayer) {
    Avatar* avatar = MakeAvatar(10, 0);
    game->SetPlayerObject(avatar, 0, 0);
    MissionActionMessage done(1);
    done.SetName("train01");
    MissionActionMessage other(2);
    other.SetName("train02");
    game->Receiver().OnMissionAction(done);
    game->Receiver().OnMissionAction(other);
    EXPECT_TRUE(avatar->HasCompletedMission(StringRef("train01")));
    EXPECT_FALSE(avatar->HasCompletedMission(StringRef("train02")));
}

// Option 0 goes by empire, option 1 by squad, and option 2 leaves all three avatars out. The ally
// shares only the empire and the squadmate both, which is what tells the first two options apart.
TEST_F(KorvaneGameForwardsTest, GroupNamesFollowTheOption) {
    Avatar* player = MakeAvatar(10, 1);
    Avatar* ally = MakeAvatar(11, 1);
    Avatar* squadmate = MakeAvatar(12, 1);
    Avatar* enemy = MakeAvatar(13, 2);
    // Without a player avatar option 0 counts everyone in, option 1 nobody.
    EXPECT_TRUE(game->Managers().IsInPlayerGroup(enemy));
    game->Managers().SetGroupNameOption(1);
    EXPECT_FALSE(game->Managers().IsInPlayerGroup(ally));

    game->SetPlayerObject(player, 0, 0);
    // Only the player and the squadmate get squad 5; the ally keeps the squad id he was created
    // with.
    player->SetSquadId(5);
    squadmate->SetSquadId(5);
    struct Case {
        int32_t option;
        bool ally, squadmate, enemy;
    };
    const Case cases[] = {
        {0, true, true, false}, {1, false, true, false}, {2, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        game->Managers().SetGroupNameOption(c.option);
        EXPECT_EQ(game->Managers().IsInPlayerGroup(ally), c.ally);
        EXPECT_EQ(game->Managers().IsInPlayerGroup(squadmate), c.squadmate);
        EXPECT_EQ(game->Managers().IsInPlayerGroup(enemy), c.enemy);
    }
}

// The reference jeep stands at (100, 100) and not at the origin, so a test on bare positions
// instead of the offset between the two would give wrong answers.
TEST_F(KorvaneGameForwardsTest, AheadMeansInFrontOrLevel) {
    GameObject* jeep = objects.Create("jeep", 20);
    GameObject* front = objects.Create("jeep", 21);
    GameObject* side = objects.Create("jeep", 22);
    GameObject* behind = objects.Create("jeep", 23);
    jeep->SetPosition(Vector3d(100.0f, 100.0f, 0.0f));
    Matrix rotation;
    rotation.SetRotationAngles(0, 0, 0);
    // Forward is read from the matrix for zero angles, so the test doesn't have to assume which
    // axis a vehicle faces.
    const Vector3d forward = rotation.GetRow(0);
    // Forward turned by a quarter in the ground plane. Its dot product with forward is -y*x + x*y
    // = 0, the exact border case, and the border counts as ahead.
    const Vector3d across(-forward.y, forward.x, 0.0f);
    front->SetPosition(jeep->GetPosition() + forward * 10.0f);
    side->SetPosition(jeep->GetPosition() + across * 10.0f);
    behind->SetPosition(jeep->GetPosition() - forward * 10.0f);
    EXPECT_TRUE(KorvaneGame::IsAhead(jeep, front));
    EXPECT_TRUE(KorvaneGame::IsAhead(jeep, side));
    EXPECT_FALSE(KorvaneGame::IsAhead(jeep, behind));
    // A missing other object is a valid argument and is simply not ahead.
    EXPECT_FALSE(KorvaneGame::IsAhead(jeep, nullptr));
}

// Every notice is about vehicle 20; what changes is the avatar named, the kind, and whether the
// player sits in the vehicle.
TEST_F(KorvaneGameForwardsTest, LinkDeadNoticesNeedThePlayerInOrUnderThatVehicle) {
    Avatar* player = MakeAvatar(10, 0);
    game->SetPlayerObject(player, 0, 0);
    GameObject* jeep = objects.Create("jeep", 20);
    // Clears the list before sending and returns a copy of it, so each expectation sees the
    // notices of its own message alone.
    auto notify = [&](uint16_t avatar, uint32_t kind) {
        variableHud.notices.clear();
        game->Receiver().OnLinkDeadAwareness(LinkDeadAwarenessMsg(avatar, 20, kind));
        return variableHud.notices;
    };
    // Landing and bad-position notices need only the player; driver notices
    // need him aboard.
    EXPECT_EQ(notify(10, 7), std::vector<std::string>{"@VehicleIsNowLanding|jeep"});
    EXPECT_TRUE(notify(10, 1).empty());
    // Kind 7 worked for avatar 10 above. Avatar 11 isn't the player, so the same kind shows
    // nothing.
    EXPECT_TRUE(notify(11, 7).empty());
    jeep->AddChild(player, 0);
    // Makes sure that the mount took effect; otherwise the driver notices below would be missing
    // for another reason than the one tested.
    ASSERT_EQ(player->GetParent(), jeep);
    EXPECT_EQ(notify(10, 1), std::vector<std::string>{"@DriverIsLinkDead|jeep"});
    EXPECT_EQ(notify(10, 0), std::vector<std::string>{"@DriverMayBeLinkDead|jeep"});
    // Carried-vehicle and parent notices do not apply to a vehicle on its own.
    EXPECT_TRUE(notify(10, 3).empty());
    EXPECT_TRUE(notify(10, 5).empty());
}

// The first message arrives while the player is outside the vehicle, and the power state stays 0.
// The same message is sent again once he is seated, so the seat alone accounts for the difference.
TEST_F(KorvaneGameForwardsTest, VehiclePowerFollowsTheServerForThePlayersOwnVehicle) {
    Avatar* player = MakeAvatar(10, 0);
    game->SetPlayerObject(player, 0, 0);
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 20));
    OffshoreVehicleMessage message;
    message.mAvatarGuid = 10;
    message.mVehicleGuid = 20;
    message.mOffshoreState = 2;
    game->Receiver().OnReceive(message);
    EXPECT_EQ(jeep->GetPowerState(), 0);
    jeep->AddChild(player, 0);
    ASSERT_EQ(player->GetParent(), jeep);
    game->Receiver().OnReceive(message);
    EXPECT_EQ(jeep->GetPowerState(), 2);
    // Going to state 2 is silent here; the chat line comes with the return to 0.
    EXPECT_TRUE(host.chat.empty());
    message.mOffshoreState = 0;
    game->Receiver().OnReceive(message);
    EXPECT_EQ(jeep->GetPowerState(), 0);
    EXPECT_EQ(host.chat, std::vector<std::string>{"@VehiclePowerNormal"});
}

// Both shots have the same target and are both registered as the player's own. Releasing gives the
// seeker a guidance target, while the fire-and-forget shot is passed over.
TEST_F(KorvaneGameForwardsTest, ReleasedLockFollowingShotsHomeOnTheirTarget) {
    GameObject* target = objects.Create("jeep", 30);
    auto* seeker = static_cast<Projectile*>(objects.Create("seeker", 31));
    auto* fireForget = static_cast<Projectile*>(objects.Create("fireforget", 32));
    ASSERT_NE(seeker, nullptr);
    ASSERT_NE(fireForget, nullptr);
    seeker->SetTarget(target, true);
    fireForget->SetTarget(target, true);
    game->Shots().AddOwnProjectile(seeker);
    game->Shots().AddOwnProjectile(fireForget);
    // Without a player avatar nothing is released.
    game->Shots().ReleaseSteeredProjectiles();
    // The early call must not use up the list either: the seeker is still there to be released
    // once the player is set.
    EXPECT_FALSE(seeker->GetStates().Has(GameObjectState::kGuidanceTarget));
    game->SetPlayerObject(MakeAvatar(10, 0), 0, 0);
    game->Shots().ReleaseSteeredProjectiles();
    EXPECT_TRUE(seeker->GetStates().Has(GameObjectState::kGuidanceTarget));
    EXPECT_FALSE(fireForget->GetStates().Has(GameObjectState::kGuidanceTarget));
}

}  // namespace

namespace {

// Needs nothing beyond the common fixture, which hands the hub its object manager and so gives it
// the squad and tactics managers used below.
class KorvaneGameSquadManagersTest : public GameFixture {};

// Each list is packed into one stream and read back through a second one over the bytes written,
// so packing, unpacking and the hand-over to the manager are covered together.
TEST_F(KorvaneGameSquadManagersTest, SquadAndTacticsStreamsReachTheSessionsManagers) {
    // A running session: the hub was given its object manager.
    ClientSquadDefinitionManager* squads = game->Managers().GetSquadDefinitions();
    TacticsLayer* tactics = game->Managers().GetTactics();
    ASSERT_NE(squads, nullptr);
    ASSERT_NE(tactics, nullptr);

    TacticsVector cells;
    TacticsCell cell;
    cell.mActive.mValue = true;
    cells.Append(cell);
    // A second, default cell: the count of two shows that the whole list was read, while cell 0
    // shows that its contents survived.
    cells.Append(TacticsCell());
    BitStream tacticsOut(32);
    cells.Pack(tacticsOut, 0);
    BitStream tacticsIn(tacticsOut.GetData(), tacticsOut.GetBytesWritten());
    EXPECT_TRUE(game->Receiver().OnTactics(TacticsMessage(), tacticsIn));
    ASSERT_EQ(tactics->GetVector().GetCount(), 2u);
    EXPECT_TRUE(tactics->GetVector().At(0).IsActive());

    ClientSquadDefinitionManager::SummaryList summaries;
    ClientSquadSummaryDefinition entry;
    entry.mId.mValue = 9;
    entry.mLeaderName.mValue = u"Oz";
    summaries.Append(entry);
    BitStream squadsOut(64);
    summaries.Pack(squadsOut, 0);
    BitStream squadsIn(squadsOut.GetData(), squadsOut.GetBytesWritten());
    EXPECT_TRUE(game->Receiver().OnReplicationStream(ReplicationStreamMessage(), squadsIn));
    ASSERT_EQ(squads->GetSummaries().GetCount(), 1u);
    // Leader names are UTF-16 strings, hence the u prefix on both sides of the round trip.
    EXPECT_EQ(squads->GetSummaries().At(0).GetLeaderName(), u"Oz");
}

// One generic action, 44, has to empty both managers. They are first filled through the same
// streams as in the test above.
TEST_F(KorvaneGameSquadManagersTest, TheSquadChangeActionClearsTheSquadRecordsAndTheTacticsCells) {
    ClientSquadDefinitionManager* squads = game->Managers().GetSquadDefinitions();
    TacticsLayer* tactics = game->Managers().GetTactics();
    ASSERT_NE(squads, nullptr);
    ASSERT_NE(tactics, nullptr);
    TacticsVector cells;
    cells.Append(TacticsCell());
    BitStream tacticsOut(32);
    cells.Pack(tacticsOut, 0);
    BitStream tacticsIn(tacticsOut.GetData(), tacticsOut.GetBytesWritten());
    ASSERT_TRUE(game->Receiver().OnTactics(TacticsMessage(), tacticsIn));
    ClientSquadDefinitionManager::SummaryList summaries;
    ClientSquadSummaryDefinition entry;
    entry.mId.mValue = 4;
    summaries.Append(entry);
    BitStream squadsOut(64);
    summaries.Pack(squadsOut, 0);
    BitStream squadsIn(squadsOut.GetData(), squadsOut.GetBytesWritten());
    ASSERT_TRUE(game->Receiver().OnReplicationStream(ReplicationStreamMessage(), squadsIn));
    // Both must hold something before the action, or the zero counts at the end would pass without
    // anything having been cleared.
    ASSERT_EQ(tactics->GetVector().GetCount(), 1u);
    ASSERT_EQ(squads->GetSummaries().GetCount(), 1u);

    game->Receiver().OnReceive(GenericActionMessage(44));

    EXPECT_EQ(tactics->GetVector().GetCount(), 0u);
    EXPECT_EQ(squads->GetSummaries().GetCount(), 0u);
}

TEST_F(KorvaneGameSquadManagersTest, SquadRequestsGoUpstreamOnlyOnAWorldConnection) {
    ClientSquadDefinitionManager* squads = game->Managers().GetSquadDefinitions();
    ASSERT_NE(squads, nullptr);
    squads->Publish();
    EXPECT_TRUE(host.sent.empty());
    host.worldConnected = true;
    squads->Publish();
    // Exactly one message after two calls: the request made without a connection was dropped and
    // not queued for later.
    EXPECT_EQ(host.sent, std::vector<int>{SquadDefinitionActionMessage::kOpcode});
}

TEST_F(KorvaneGameSquadManagersTest, TheManagersFollowTheObjectManager) {
    objtest::MountingObjectManager other;
    // Changing the object manager replaces the squad and tactics managers, so they are fetched
    // from the hub again after each change and no earlier pointer is used.
    game->SetObjectManager(&other);
    // Made anew over the new manager: what the old ones held is gone.
    ASSERT_NE(game->Managers().GetTactics(), nullptr);
    EXPECT_EQ(game->Managers().GetTactics()->GetVector().GetCount(), 0u);
    ASSERT_NE(game->Managers().GetSquadDefinitions(), nullptr);
    // Without a manager there is nobody to hand the streams to: the router
    // skips them.
    game->SetObjectManager(nullptr);
    EXPECT_EQ(game->Managers().GetSquadDefinitions(), nullptr);
    EXPECT_EQ(game->Managers().GetTactics(), nullptr);
    BitStream empty(4);
    // Without its manager the receiver answers false, which tells the caller that the stream was
    // not taken.
    EXPECT_FALSE(game->Receiver().OnTactics(TacticsMessage(), empty));
    EXPECT_FALSE(game->Receiver().OnReplicationStream(ReplicationStreamMessage(), empty));
    // Gives the hub the fixture's own object manager back, so the test ends with the one it
    // started with.
    game->SetObjectManager(&objects);
}

// Both panels are hackable and of the same type, and the same block is sent for each. Only the map
// object flag decides whether the block is read.
TEST_F(KorvaneGameSquadManagersTest, OnlyAMapObjectReadsItsStateBlock) {
    objects.Initialize();
    objects.AddRecords({{"panel", {{"type", "vehicle"}, {"hackable", "true"}}}});
    GameObject* mapped = objects.Create("panel", 60);
    GameObject* loose = objects.Create("panel", 61);
    ASSERT_NE(mapped, nullptr);
    ASSERT_NE(loose, nullptr);
    mapped->AssignFlag(GameObject::kFlagAuxState, true);
    // The block of a hackable object: hacked by empire 2, no time limit.
    BitStream block(16);
    // Second arguments are widths in bits: 1 + 2 + 32 + 8 = 43 bits, which take up six bytes. Two
    // bits are enough for an empire number from 0 to 3.
    block.WriteUInt32(1, 1);
    block.WriteUInt32(2, 2);
    block.WriteUInt32(0xFFFFFFFFu, 32);
    block.WriteUInt32(7, 8);
    using Result = GameMessageReceiver::StateBlockResult;
    struct Case {
        const char* what;
        uint16_t guid;
        Result result;
        const char* logged;
    };
    // The two refusals come before the block that is read. Each leaves a log line that says why,
    // one for an object without the flag and one for a guid nobody has.
    const Case cases[] = {
        {"not a map object", 61, Result::kRefused, "object 61 (panel), not a map object"},
        {"no object", 62, Result::kRefused, "unknown object 62"},
        {"a map object", 60, Result::kRead, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader for each row, as reading moves the position; a shared one could reach the
        // last row already used up.
        BitStream in(block.GetData(), block.GetBytesWritten());
        MapObjectStateBlockMessage message;
        message.mObjectGuid = c.guid;
        EXPECT_EQ(game->Receiver().OnReceive(message, in), c.result);
        if (c.logged != nullptr) {
            EXPECT_EQ(logs.log->CountContaining(c.logged), 1);
        }
    }
    EXPECT_TRUE(mapped->IsHacked());
    // A refusal must leave the object as it was, not just return the right result.
    EXPECT_FALSE(loose->IsHacked());
}

}  // namespace

namespace {

// The rows set the two words against each other: first the display bit without the state bit, then
// the reverse, then both. The flag follows the state word in all three.
TEST_F(KorvaneGameForwardsTest, TheZipLineFlagIsTheStateWordsBitNotTheDisplayWords) {
    Avatar* player = MakePlayer(10);
    player->SetPosition({5, 6, 7});
    ClientSettings& settings = ClientSettings::Get();
    // The settings are shared by the whole process, so the display word is kept here and put back
    // at the end for the tests that run later.
    const uint32_t display = settings.displayFlags;
    struct Case {
        uint32_t state, display;
        bool flag;
    };
    // The display word's bit 15 (DXT1, on by default) says nothing about zip lines.
    const Case cases[] = {
        {0, ClientSettings::kInitialDisplayFlags | ClientSettings::kDisplayDxt1, false},
        {ClientSettings::kStateZipLine, 0, true},
        {ClientSettings::kStateZipLine, ClientSettings::kDisplayDxt1, true}};
    for (const Case& c : cases) {
        settings.stateFlags = c.state;
        settings.displayFlags = c.display;
        // Emptied before each update, so a size of one proves a single call in that frame. The
        // centres are not emptied, which is why their last entry is read.
        world.zipLineFlags.clear();
        // The clock advances by the same 20 milliseconds that the update is given as its frame
        // time.
        clock.Advance(20);
        game->Update(0.02f);
        // Once a frame, with the player's sphere.
        ASSERT_EQ(world.zipLineFlags.size(), 1u);
        EXPECT_EQ(world.zipLineFlags[0], c.flag) << c.state << " " << c.display;
        // The player's z is 7, so the centre of the sphere lies 0.8 above his position.
        EXPECT_FLOAT_EQ(world.zipLineCenters.back().z, 7.8f);
    }
    settings.displayFlags = display;
}

}  // namespace
