// The hub as the world session's game receiver, over the loopback test peer.
#include <chrono>
#include <functional>
#include <thread>

#include "core/BitStream.h"
#include "core/files/DataBaseManager.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/NetMessageTestSupport.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "support/AssetTestFolder.h"
#include "support/WorldLink.h"
#include "testpeer/MapObjectPackets.h"
#include "testpeer/ObjectCreatePacket.h"
#include "testpeer/TestPeer.h"

using gametest::GameFixture;
using testpeer::Bytes;
using testpeer::TestPeer;

namespace {

// Runs the game hub behind a real session. What the server sends goes through the session's
// connection into the hub, and what the hub sends goes through the session host to the peer. Tests
// inject a server message directly with Arrive, which has taken effect when the call returns, or
// let traffic cross the loopback with Pump and then look at what the peer received.
class KorvaneGameSessionTest : public GameFixture {
protected:
    // The receivers are set before the world starts, so the first message to come in already has a
    // hub and an object table to go to. The hub's host is switched last: from then on its upstream
    // messages leave through the session.
    void SetUp() override {
        SessionReceivers receivers;
        receivers.game = &game->Receiver();
        receivers.objects = &objects;
        comm.SetReceivers(receivers);
        ASSERT_TRUE(world.Start());
        game->SetHost(&world.sessionHost);
    }
    // The hub belongs to the base fixture and outlives the world member, which is destroyed first.
    // Putting the plain host back keeps the hub from holding a pointer into a destroyed world.
    void TearDown() override { game->SetHost(&host); }
    // Hands the bytes to the connection as one received packet, without the loopback, so a test
    // need not wait for the connection first. The packet may hold several messages back to back.
    void Arrive(const Bytes& packet) {
        comm.GetConnection()->OnPacket(packet.data(), static_cast<uint32_t>(packet.size()));
    }
    // Runs both ends until the condition holds; false means it did not come true. The condition is
    // evaluated again at every step, which some tests use to count steps when there is no event to
    // wait for.
    bool Pump(const std::function<bool()>& done) { return world.Pump(done); }
    // Looks at the first byte of the packets the peer has received so far. A message that follows
    // another in the same packet is not found, and one sent earlier in the test still counts.
    bool PeerSaw(int opcode) const {
        for (const Bytes& packet : peer.GetWorldPackets()) {
            if (!packet.empty() && packet[0] == opcode) {
                return true;
            }
        }
        return false;
    }
    // The create message of a plain object of the type, as the server sends it.
    Bytes CreatePacket(const char* type, uint16_t guid) {
        // A model has to exist to be serialised. It sits under guid 999 while the packet announces
        // the caller's guid, so that guid stays free for the object the message is to make.
        GameObject* model = objects.Create(type, 999);
        Bytes packet =
            testpeer::ObjectCreatePacket(*model, objects.GetTypeIndex(InternName(type)), guid);
        // The packet is complete by now, so the model can go. The frame after the destroy call
        // lets the object table finish the removal before the test goes on.
        objects.DestroyGameObject(model, true);
        objects.ProcessFrame();
        return packet;
    }

    // Must stay ahead of the two references below: members are initialised in declaration order,
    // and both bind to parts of this one.
    peertest::WorldLink world{&host, clock};
    KorvaneComm& comm = world.comm;
    TestPeer& peer = world.peer;
};

// A map request stops delivery in the middle of a packet. What follows it is held and delivered in
// the update that finishes the load.
TEST_F(KorvaneGameSessionTest, MessagesAfterTheMapRequestWaitForTheLoadedMap) {
    LoadMapMessage load;
    load.SetNames("testmap", "");
    SetCurrentAvatarMessage avatar;
    avatar.mObjectGuid = 5;
    Bytes packet = TestPeer::Serialise(load);
    Bytes rest = TestPeer::Serialise(avatar);
    // Both messages travel in one packet, so the avatar message is already in the connection's
    // hands when the map request is handled. The held count of 1 below is this message.
    packet.insert(packet.end(), rest.begin(), rest.end());
    Arrive(packet);
    ASSERT_NE(game->GetLoadMapRequest(), nullptr);
    EXPECT_EQ(comm.GetConnection()->GetHeldCount(), 1u);
    // The map request forgot the old world; the avatar's object comes with the new.
    GameObject* object = objects.Create("crate", 5);
    ASSERT_NE(object, nullptr);
    // Three updates bring the load to its last stage, where it stays because the host does not
    // report the map as loaded. The avatar message must still be waiting, although its object 5
    // exists.
    game->Update(0.01f);
    game->Update(0.01f);
    game->Update(0.01f);
    EXPECT_EQ(game->GetPlayerObject(), nullptr);
    // With the map loaded, one more update both ends the load and delivers the held message, so
    // the player object is set without another packet.
    host.mapLoaded = true;
    game->Update(0.01f);
    EXPECT_EQ(comm.GetConnection()->GetHeldCount(), 0u);
    EXPECT_EQ(game->GetPlayerObject(), object);
}

TEST_F(KorvaneGameSessionTest, ObjectsCreatedDuringTheLoadArriveAfterStage3) {
    objects.Initialize();
    objects.AddRecords({{"box", {{"type", "generic"}}}});
    LoadMapMessage load;
    load.SetNames("testmap", "");
    // The create message is built before anything arrives, because building it makes and destroys
    // a model in the same object table the load works on.
    Bytes packet = TestPeer::Serialise(load);
    Bytes create = CreatePacket("box", 77);
    packet.insert(packet.end(), create.begin(), create.end());
    Arrive(packet);
    // Guid 77 must stay unknown through stages 1 and 2. A create handled this early would put an
    // object into a world that is still being loaded.
    for (int stage = 1; stage <= 2; ++stage) {
        game->Update(0.01f);
        EXPECT_EQ(objects.GetObject(77), nullptr) << stage;
    }
    game->Update(0.01f);  // the engine has not finished: stage 3 again
    EXPECT_EQ(objects.GetObject(77), nullptr);
    host.mapLoaded = true;
    game->Update(0.01f);
    ASSERT_NE(objects.GetObject(77), nullptr);
    EXPECT_EQ(objects.GetObject(77)->GetClassName(), StringRef("box"));
}

TEST_F(KorvaneGameSessionTest, BeginZoningAndUpstreamReportsReachThePeer) {
    // Upstream messages need a live link, so the connection comes first. The tests that use Arrive
    // alone can do without it.
    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    // Set before the updates, so the third one can finish the load at once: one update for each of
    // the three stages.
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    // The finished load is what makes the hub announce zoning. The test waits for it here, before
    // it sets up an avatar and reports its state.
    ASSERT_TRUE(Pump([&] { return PeerSaw(BeginZoningMessage::kOpcode); }));
    objects.Initialize();
    objects.AddRecords({{"avatar", {{"type", "avatar"}}}});
    GameObject* avatar = objects.Create("avatar", 78);
    ASSERT_NE(avatar, nullptr);
    game->SetPlayerObject(avatar, 0, 0);
    clock.Advance(300);
    ASSERT_TRUE(game->StateReports().ReportPlayerState());
    EXPECT_TRUE(Pump([&] { return PeerSaw(PlayerStateMessageUpstream::kOpcode); }));
}

// The hub fills in what the caller leaves out: the query is asked for with 1 and 5, yet must leave
// with guid 81, the vehicle made below.
TEST_F(KorvaneGameSessionTest, SpawnVehicleQueryAndMissionActionLeaveAsTheSessionBuildsThem) {
    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    objects.Initialize();
    objects.AddRecords({{"avatar", {{"type", "avatar"}}}, {"ams", {{"type", "vehicle"}}}});
    GameObject* avatar = objects.Create("avatar", 80);
    GameObject* ams = objects.Create("ams", 81);
    ASSERT_TRUE(avatar != nullptr && ams != nullptr);
    game->SetPlayerObject(avatar, 0, 0);
    ASSERT_TRUE(game->RequestRespawnAMSInfo(1, 5));
    game->SendMissionAction("gate_open");
    RespawnAMSInfoMessage query(81, 1, 5);
    MissionActionMessage mission(1);
    mission.SetName("gate_open");
    // The expected bytes come from messages built by hand, so the comparison covers the whole
    // encoding, not just the opcode.
    const Bytes expectQuery = TestPeer::Serialise(query);
    const Bytes expectMission = TestPeer::Serialise(mission);
    // The mission action was sent second. Once it has arrived the query must be there too, so the
    // next check does not pump again.
    ASSERT_TRUE(Pump([&] { return PeerSaw(MissionActionMessage::kOpcode); }));
    ASSERT_TRUE(PeerSaw(RespawnAMSInfoMessage::kOpcode));
    // Compares whole packets, so each of the two messages has to travel in a packet of its own;
    // anything packed behind it would make the bytes differ.
    for (const Bytes& packet : peer.GetWorldPackets()) {
        if (packet.empty()) {
            continue;
        }
        if (packet[0] == RespawnAMSInfoMessage::kOpcode) {
            EXPECT_EQ(packet, expectQuery);
        } else if (packet[0] == MissionActionMessage::kOpcode) {
            EXPECT_EQ(packet, expectMission);
        }
    }
}

TEST_F(KorvaneGameSessionTest, TheServerAnnouncesAndWithdrawsTheEndOfTheSession) {
    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    // Action 41 raises the disconnect-expected flag and 42 lowers it again. The flag can be read
    // straight after Arrive because the message is handled within the call.
    GenericActionMessage expect(41);
    GenericActionMessage withdraw(42);
    Arrive(TestPeer::Serialise(expect));
    EXPECT_NE(comm.GetFlags() & KorvaneComm::kDisconnectExpected, 0u);
    Arrive(TestPeer::Serialise(withdraw));
    EXPECT_EQ(comm.GetFlags() & KorvaneComm::kDisconnectExpected, 0u);
}

// A name that leads out of its folder starts no load. Delivery must then stay on: it is the end of
// a load that releases held messages, and here no load would ever end.
TEST_F(KorvaneGameSessionTest, RefusedMapNameKeepsDeliveryOn) {
    LoadMapMessage load;
    load.SetNames("../evil", "");
    Arrive(TestPeer::Serialise(load));
    EXPECT_EQ(game->GetLoadMapRequest(), nullptr);
    EXPECT_TRUE(comm.GetConnection()->IsDelivering());
}

TEST_F(KorvaneGameSessionTest, TheServersFireStateAndReloadReachTheWeapon) {
    objects.Initialize();
    objects.AddRecords({
        gametest::AvatarRecord(),
        {"rifle", {{"type", "weapon"}}},
        {"clip", {{"type", "ammunition"}, {"projectile", "bullet"}}},
        {"bullet", {{"type", "projectile"}}},
    });
    auto* avatar = static_cast<Avatar*>(objects.Create("avatar", 70));
    auto* rifle = static_cast<Weapon*>(objects.Create("rifle", 71));
    GameObject* clip = objects.Create("clip", 72);
    ASSERT_TRUE(avatar != nullptr && rifle != nullptr && clip != nullptr);
    avatar->SetActive(true);
    // The clip has to be in the rifle's slot 0 before the reload arrives, since the message names
    // the weapon and the new count ends up on that ammo box.
    rifle->AddChild(clip, 0);
    avatar->AddChild(rifle, 0);
    rifle->SetController(avatar);
    ReloadMessage reload;
    reload.mWeaponGuid = 71;
    // The round count the reload sets: the box in slot 0 must hold 9 afterwards.
    reload.mValue1 = 9;
    reload.mValue2 = 0;
    ChangeFireStateMessage start(71, 1);
    ChangeFireStateMessage stop(71, 0);
    // Start and reload share a packet, so this also checks that the second message is read from
    // where the first one ends. The stop goes separately, to let the firing state be seen in
    // between.
    Bytes packet = TestPeer::Serialise(start);
    Bytes rest = TestPeer::Serialise(reload);
    packet.insert(packet.end(), rest.begin(), rest.end());
    Arrive(packet);
    EXPECT_TRUE(rifle->IsFiring());
    EXPECT_EQ(rifle->GetAmmoBox(0)->GetQuantity(), 9);
    Arrive(TestPeer::Serialise(stop));
    EXPECT_FALSE(rifle->IsFiring());
}

TEST_F(KorvaneGameSessionTest, TheServersSeatAndCargoDecisionsReachTheObjects) {
    objects.Initialize();
    objects.AddRecords({
        gametest::AvatarRecord(),
        gametest::JeepRecord(),
        {"lifter", {{"type", "flightvehicle"}}},
    });
    auto* avatar = static_cast<Avatar*>(objects.Create("avatar", 80));
    GameObject* jeep = objects.Create("jeep", 81);
    ASSERT_TRUE(objects.Create("lifter", 82) != nullptr && avatar != nullptr && jeep != nullptr);
    avatar->SetActive(true);
    // The avatar must be seated in the jeep for the dismount to have a vehicle to leave; the exit
    // recorded below names that jeep.
    jeep->AddChild(avatar, 0);
    avatar->AssignFlag(GameObject::kFlagBusy, true);
    // Gives the status message a mount point to land on. Number 2 matches the message, and its
    // default values make the changes visible.
    clientObjects.carrierPoints[2] = ClientMountPoint{};
    CargoMountPointStatusMessage status;
    status.mCarrierGuid = 82;
    status.mMountPoint = 2;
    status.mStatus = 5;
    status.mOrientation = 2;
    DismountVehicleMsg bail(80, 1, 0);
    Bytes packet = TestPeer::Serialise(bail);
    Bytes rest = TestPeer::Serialise(status);
    packet.insert(packet.end(), rest.begin(), rest.end());
    Arrive(packet);
    // The dismount shows in two places: one exit reported for the jeep, and one bail event queued
    // on the avatar.
    EXPECT_EQ(clientObjects.exits, std::vector<GameObject*>{jeep});
    ASSERT_EQ(avatar->GetEvents().size(), 1u);
    EXPECT_EQ(avatar->GetEvents()[0].kind, KorvaneGameMounting::kEventBail);
    // The status 5 is taken over as it is, while the orientation is translated: value 2 becomes an
    // angular rate of -4096.
    EXPECT_EQ(clientObjects.carrierPoints[2].state, 5);
    EXPECT_EQ(clientObjects.carrierPoints[2].angularRate, -4096);
    avatar->AssignFlag(GameObject::kFlagBusy, false);
}

TEST_F(KorvaneGameSessionTest, ADirectHitOnAnAvatarReachesThePeerAfterItsHint) {
    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    objects.Initialize();
    objects.AddRecords({
        gametest::AvatarRecord(),
        {"slug", {{"type", "projectile"}, {"damage_type", "0"}}},
    });
    auto* shooter = static_cast<Avatar*>(objects.Create("avatar", 90));
    auto* target = static_cast<Avatar*>(objects.Create("avatar", 91));
    auto* slug = static_cast<Projectile*>(objects.Create("slug", 92));
    ASSERT_TRUE(shooter != nullptr && target != nullptr && slug != nullptr);
    shooter->SetActive(true);
    target->SetActive(true);
    // The shooter is made the local player before the detonation, so that the hit is the client's
    // own to report.
    game->SetPlayerObject(shooter, 0, 0);
    ProjectileDetonatedMessage detonated(slug, target, Vector3d(1, 2, 3), 3, 0, 0);
    game->NotifyObjectChanged(&detonated);
    // The hint goes out first, so once the hit has arrived the hint must already be among the
    // packets.
    ASSERT_TRUE(Pump([&] { return PeerSaw(HitMessage::kOpcode); }));
    // Position of the first packet of either kind, or -1 if there was none. The "< 0" tests below
    // keep a later repeat from overwriting the first find.
    int hint = -1;
    int hit = -1;
    int index = 0;
    for (const Bytes& packet : peer.GetWorldPackets()) {
        if (!packet.empty() && packet[0] == HitHint::kOpcode && hint < 0) {
            hint = index;
        }
        if (!packet.empty() && packet[0] == HitMessage::kOpcode && hit < 0) {
            hit = index;
        }
        ++index;
    }
    // Needed beside the order check: a missing hint would leave -1, which is less than any hit
    // position and would pass unnoticed.
    EXPECT_GE(hint, 0);
    EXPECT_LT(hint, hit);
}

TEST_F(KorvaneGameSessionTest, AShotGoesUpWithTheSessionsTimestamp) {
    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    // Starts the session's tick count again from zero, which makes the timestamp expected below a
    // fixed number.
    comm.SendBeginZoning();
    clock.Advance(1000);  // 30 ticks of 1/30 s since the zoning reset
    WeaponFireMessage::Shot shot;
    shot.weaponGuid = 0x0201;
    WeaponFireMessage fire(777, shot);  // not the session's count
    // Goes straight to the session host, without the hub. The host replaces the 777 with its own
    // count: 1000 ms at 30 ticks a second gives 30.
    world.sessionHost.SendUpstream(fire);
    ASSERT_TRUE(Pump([&] { return PeerSaw(WeaponFireMessage::kOpcode); }));
    WeaponFireMessage sent;
    for (const Bytes& packet : peer.GetWorldPackets()) {
        if (!packet.empty() && packet[0] == WeaponFireMessage::kOpcode) {
            ReadFromBytes(sent, packet);
        }
    }
    // The two bytes of this guid differ, so a swapped byte order would show as 0x0102.
    EXPECT_EQ(sent.mWeaponGuid, 0x0201);
    EXPECT_EQ(sent.mTimestamp, 30u);
}

// Both weapons get the same message in one packet, and both exist. The single point recorded must
// therefore come from the type check and not from an unknown guid.
TEST_F(KorvaneGameSessionTest, ALazePointReachesOnlyALazeWeapon) {
    objects.Initialize();
    objects.AddRecords({
        {"designator", {{"type", "lazer"}}},
        {"rifle", {{"type", "weapon"}}},
    });
    GameObject* designator = objects.Create("designator", 95);
    ASSERT_TRUE(designator != nullptr && objects.Create("rifle", 96) != nullptr);
    const float first[3] = {10.0f, 20.0f, 30.0f};
    const float second[3] = {0.0f, 0.0f, 0.0f};
    WeaponLazeTargetPositionMessage laze(95, first, second);
    WeaponLazeTargetPositionMessage other(96, first, second);
    Bytes packet = TestPeer::Serialise(laze);
    Bytes rest = TestPeer::Serialise(other);
    packet.insert(packet.end(), rest.begin(), rest.end());
    Arrive(packet);
    ASSERT_EQ(clientObjects.lazePoints.size(), 1u);
    EXPECT_EQ(clientObjects.lazePoints[0].weapon, designator);
    // The point is taken from the first of the message's two positions; the second is all zeros so
    // the two cannot be confused.
    EXPECT_EQ(clientObjects.lazePoints[0].point, Vector3d(10.0f, 20.0f, 30.0f));
}

// The peer's world announces a map's placed objects once the client tells it
// that zoning begins, as a world server does; the hub makes each of them
// where the contents file places it.  Types the records do not know are
// left out and named.
TEST_F(KorvaneGameSessionTest, TheZoneEntryBringsTheMapsPlacedObjects) {
    AssetTestFolder folder;
    mapcontentswriter::MapContentsWriter contents;
    contents.AddObject("gate_door", 1033.0f, 1023.0f, 100.0f);
    contents.AddObject("no_such_type", 1030.0f, 1030.0f, 100.0f);
    // The one object with a turn. The others stay at 0, so the yaw checks at the end can tell a
    // transmitted orientation from a default one.
    contents.AddObject("field_mine", 1030.0f, 1026.0f, 100.5f).orientation[2] = 4096;
    contents.AddObject("loose_rifle", 1027.0f, 1019.0f, 100.25f);
    // The map name is part of the file name: the packets are built for "peermap" below. The client
    // itself loads "testmap", so the objects can come to it only from the peer.
    ASSERT_TRUE(contents.Write(folder / "contents_peermap.mpo"));
    DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
    // Removes the database on every way out, including the early return of a failed ASSERT.
    // Declared after the folder, it is destroyed before it, so the database does not outlive its
    // files.
    struct DatabaseGone {
        ~DatabaseGone() { DataBaseManager::DestroyInstance(); }
    } databaseGone;
    objects.Initialize();
    objects.AddRecords({{"gate_door", {{"type", "door"}}},
                        {"field_mine", {{"type", "he_mine"}}},
                        {"loose_rifle", {{"type", "weapon"}}}});

    std::vector<std::string> skipped;
    // Guids are handed out in file order starting at 0x0F01. The unknown type uses none up, so the
    // door gets 0x0F01, the mine 0x0F02 and the rifle 0x0F03.
    std::vector<testpeer::MapObjectPacket> placed =
        testpeer::BuildMapObjectPackets(objects, "peermap", 0x0F01, &skipped);
    EXPECT_EQ(skipped, (std::vector<std::string>{"no_such_type"}));
    ASSERT_EQ(placed.size(), 3u);
    // Without a contents file there is nothing to announce.
    EXPECT_TRUE(testpeer::BuildMapObjectPackets(objects, "nosuchmap", 0x0F01).empty());
    // The models were let go; nothing was made under the announced guids yet.
    EXPECT_EQ(objects.GetObject(0xFFF1), nullptr);
    EXPECT_EQ(objects.GetObject(0x0F01), nullptr);
    // Queued before the link is up, so the packets are ready when the peer sees zoning begin.
    for (testpeer::MapObjectPacket& object : placed) {
        peer.script.afterZoneEntry.push_back(object.packet);
    }

    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    // Waits for the last guid. The packets are sent in order, so the two before it have been made
    // by then.
    ASSERT_TRUE(Pump([&] { return objects.GetObject(0x0F03) != nullptr; }));
    EXPECT_TRUE(PeerSaw(BeginZoningMessage::kOpcode));
    struct Made {
        uint16_t guid;
        const char* type;
        Vector3d at;
        int32_t yaw;
    };
    const Made made[] = {{0x0F01, "gate_door", {1033.0f, 1023.0f, 100.0f}, 0},
                         {0x0F02, "field_mine", {1030.0f, 1026.0f, 100.5f}, 4096},
                         {0x0F03, "loose_rifle", {1027.0f, 1019.0f, 100.25f}, 0}};
    for (const Made& m : made) {
        SCOPED_TRACE(m.type);
        GameObject* object = objects.GetObject(m.guid);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassName(), StringRef(m.type));
        // Turns the guid back into an index: 0x0F02 - 0x0F01 = 1, the mine, which is second in the
        // list.
        EXPECT_EQ(placed[static_cast<size_t>(m.guid - 0x0F01)].type, m.type);
        // Positions travel quantized: 20 bits over 8192 units, 16 over 1024.
        EXPECT_NEAR(object->GetPosition().x, m.at.x, 0.01f);
        EXPECT_NEAR(object->GetPosition().y, m.at.y, 0.01f);
        // The tolerances sit just above one quantization step: 8192 / 2^20 is about 0.008 for x
        // and y, and 1024 / 2^16 about 0.016 for z.
        EXPECT_NEAR(object->GetPosition().z, m.at.z, 0.02f);
        EXPECT_EQ(object->GetOrientation()[2], m.yaw);
    }
}

TEST_F(KorvaneGameSessionTest, TheWorldsDoorStateOpensAndClosesTheMapsOwnDoor) {
    objects.Initialize();
    objects.AddRecords({{"gate_door", {{"type", "door"}}}, {"loose_rifle", {{"type", "weapon"}}}});
    // Only a door type gives a block; the model was let go again.
    EXPECT_TRUE(testpeer::DoorStatePacket(objects, InternName("loose_rifle"), 1, true).empty());
    // An unknown type and an empty name give an empty packet as well, so a caller can tell from
    // the result that there is nothing to send.
    EXPECT_TRUE(testpeer::DoorStatePacket(objects, InternName("no_such_type"), 1, true).empty());
    EXPECT_TRUE(testpeer::DoorStatePacket(objects, StringRef(), 1, true).empty());
    EXPECT_EQ(objects.GetObject(0xFFF1), nullptr);

    // The opening block is queued before the door exists on the client. The door is made after the
    // load and before the next Pump, so it is in place when the block arrives.
    peer.script.afterZoneEntry.push_back(
        testpeer::DoorStatePacket(objects, InternName("gate_door"), 1, true));
    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    host.mapLoaded = true;
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    // The door as the map loader makes it with the map: the first guid, the
    // map's flag.
    auto* door = dynamic_cast<Door*>(objects.Create("gate_door", 1));
    ASSERT_NE(door, nullptr);
    door->AssignFlag(GameObject::kFlagAuxState, true);
    ASSERT_TRUE(Pump([&] { return door->IsOpen(); }));
    // A closing block after it, then an opening one for a guid nobody has
    // (refused: it opens nothing).
    ASSERT_TRUE(peer.SendToWorldClient(
        testpeer::DoorStatePacket(objects, InternName("gate_door"), 1, false)));
    // Waiting for the closed state first makes the last check meaningful: the door is known to be
    // shut when the block for guid 2 goes out.
    ASSERT_TRUE(Pump([&] { return !door->IsOpen(); }));
    ASSERT_TRUE(peer.SendToWorldClient(
        testpeer::DoorStatePacket(objects, InternName("gate_door"), 2, true)));
    // A refused block leaves nothing to wait for, so the link simply runs on; the condition turns
    // true on its 51st call, which gives the packet time to arrive.
    int steps = 0;
    ASSERT_TRUE(Pump([&] { return ++steps > 50; }));
    EXPECT_FALSE(door->IsOpen());
}

TEST_F(KorvaneGameSessionTest, TheBuiltInWorldsKeepAlivesKeepAQuietLinkLive) {
    ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    // A silent world: once its deadline has passed, the seventh late update
    // calls the link stalled (the program then shows its link-dead page).
    clock.Advance(10000);
    // Runs 21 steps, well past the seven late updates that it takes to call the link stalled.
    int steps = 0;
    ASSERT_TRUE(Pump([&] { return ++steps > 20; }));
    EXPECT_TRUE(comm.IsLinkStalled());
    // The peer's keep-alives refresh the deadline as a live world's traffic
    // would.
    peer.script.worldKeepAliveMs = 1;
    // Counts again from zero, now with keep-alives arriving. The link has to recover from the
    // stall as well as avoid a new one, so the flag and the count must both be back at rest.
    steps = 0;
    ASSERT_TRUE(Pump([&] { return ++steps > 200; }));
    EXPECT_FALSE(comm.IsLinkStalled());
    EXPECT_EQ(comm.GetStallCount(), 0u);
}

// A soldier the world creates arrives with what he carries: the rifle in his
// back holster with its magazine, and a box of rounds in his backpack's
// first cells.  The rifle in his hands is told in the message's last bits,
// which share a byte with nothing else.
TEST_F(KorvaneGameSessionTest, ASoldiersCreateCarriesHisHolstersAndBackpack) {
    // Set before the table is initialised and the avatars are made; the checks at the end need a
    // real grid on the soldier.
    objects.makeInventoryGrids = true;
    objects.Initialize();
    objects.AddRecords({
        gametest::AvatarRecord(),
        {"olmlite",
         {{"type", "armor"},
          {"armortype", "lite_armor"},
          {"inventory_x_dim", "9"},
          {"inventory_y_dim", "6"},
          {"hasrightbackholster", "true"}}},
        {"rifle",
         {{"type", "weapon"},
          {"icon_width", "2"},
          {"icon_height", "3"},
          {"firemode0_ammo_types", "clip"}}},
        {"clip",
         {{"type", "ammunition"},
          {"projectile", "bullet"},
          {"icon_width", "2"},
          {"icon_height", "2"}}},
        {"bullet", {{"type", "projectile"}}},
    });
    host.mapLoaded = true;
    auto* model = static_cast<Avatar*>(objects.Create("avatar", 90));
    ASSERT_NE(model, nullptr);
    model->SetEmpire(1);
    model->SetSex(1);
    // Comes before the children are added: the holsters and the size of the backpack are those of
    // the armor, and without them slot 2 would have no place for the rifle.
    model->SetExosuit(0, 0);
    ASSERT_TRUE(model->HasHolster(2));
    auto* rifle = static_cast<Weapon*>(objects.Create("rifle", 91));
    auto* magazine = dynamic_cast<InventoryObject*>(objects.Create("clip", 92));
    auto* packed = dynamic_cast<InventoryObject*>(objects.Create("clip", 93));
    ASSERT_TRUE(rifle != nullptr && magazine != nullptr && packed != nullptr);
    // Different counts, 30 in the rifle and 60 in the backpack, so that a mix-up of the two boxes
    // would show.
    magazine->SetQuantity(30);
    packed->SetQuantity(60);
    rifle->AddChild(magazine, 0);
    model->AddChild(rifle, 2);
    model->AddChild(packed, Avatar::kGridFirstSlot);
    ASSERT_EQ(model->GetChildAt(2), rifle);
    // Two, not three: the magazine is a child of the rifle and travels with it.
    ASSERT_EQ(model->GetStreamedChildren(true).size(), 2u);
    model->SetHeldObject(rifle);
    ASSERT_EQ(model->GetHeldObject(), rifle);
    BitStream body(4096);
    (void)model->WriteBodyToStream(body, true);
    // Makes sure the body ends inside a byte. If it ended on a boundary, a reader or writer that
    // drops the last partial byte would pass this test.
    ASSERT_NE(body.GetWritePosition() % 8, 0);
    const Bytes packet =
        testpeer::ObjectCreatePacket(*model, objects.GetTypeIndex(InternName("avatar")), 100, true);
    // The model goes with everything it carried, the backpack's box too:
    // the guids are free for the soldier the message makes.
    objects.DestroyGameObject(model, true);
    objects.ProcessFrame();
    // Checked before the packet arrives, since a leftover rifle or box would let the lookups below
    // succeed without the message having made anything.
    for (const uint16_t guid : {90, 91, 92, 93}) {
        ASSERT_EQ(objects.GetObject(guid), nullptr) << guid;
    }

    Arrive(packet);
    game->Update(0.01f);
    auto* soldier = dynamic_cast<Avatar*>(objects.GetObject(100));
    ASSERT_NE(soldier, nullptr);
    // The soldier takes the packet's guid 100 in place of the model's 90, but what he carries
    // keeps its own guids, 91 for the rifle and 93 for the box.
    ASSERT_NE(objects.GetObject(91), nullptr);
    EXPECT_EQ(objects.GetObject(91)->GetParent(), soldier);
    ASSERT_NE(soldier->GetInventoryGrid(), nullptr);
    EXPECT_EQ(soldier->GetInventoryGrid()->GetWidth(), 9u);
    GameObject* holstered = soldier->GetChildAt(2);
    ASSERT_NE(holstered, nullptr);
    EXPECT_EQ(holstered->GetGuid(), 91);
    // Guards the static casts that follow, which would be undefined on an object of another kind.
    ASSERT_TRUE(holstered->IsKindOf(Weapon::kTypeId));
    ASSERT_NE(static_cast<Weapon*>(holstered)->GetAmmoBox(0), nullptr);
    EXPECT_EQ(static_cast<Weapon*>(holstered)->GetAmmoBox(0)->GetQuantity(), 30);
    GameObject* box = soldier->GetChildAt(Avatar::kGridFirstSlot);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetGuid(), 93);
    EXPECT_EQ(static_cast<InventoryObject*>(box)->GetQuantity(), 60);
    // The held object must be the very rifle in the holster, not a second copy of it.
    EXPECT_EQ(soldier->GetHeldObject(), holstered);
    // The 2 x 2 box covers the first two cells of the first two rows.
    EXPECT_EQ(soldier->GetInventoryGrid()->GetCell(1, 1), box);
    // Column 2 is the first one outside the box, so it must be empty; together with the filled
    // cell (1, 1) this pins down the box's width.
    EXPECT_EQ(soldier->GetInventoryGrid()->GetCell(2, 0), nullptr);
}

}  // namespace
