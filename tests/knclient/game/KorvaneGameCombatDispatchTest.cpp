// The weapon, seat and cargo messages of the world server reach the game's
// OnReceive overloads from one packet, in order, with their fields.
#include <string>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/SessionReceivers.h"
#include "testpeer/TestPeer.h"

using gametest::GameFixture;
using testpeer::Bytes;
using testpeer::TestPeer;

namespace {

// Notes each combat message the dispatcher hands over.
struct CombatGame : KorvaneGameInterface {
    // Builds the start of an entry from a label and a number, such as "reload 13". Overloads with
    // a second field worth checking append it after a space, which gives "mount 14 2" for guid 14
    // and seat 2.
    static std::string Guid(const char* what, uint32_t value) {
        return std::string(what) + " " + std::to_string(value);
    }
    void OnReceive(const ReloadMessage& m) override {
        seen.push_back(Guid("reload", m.mWeaponGuid));
    }
    void OnReceive(const MountVehicleMsg& m) override {
        seen.push_back(Guid("mount", m.mMountingGuid) + " " + std::to_string(m.mSeat));
    }
    void OnReceive(const DismountVehicleMsg& m) override {
        seen.push_back(Guid("dismount", m.mGuid) + " " + std::to_string(m.mFlag1));
    }
    void OnReceive(const WeaponFireMessage& m) override {
        seen.push_back(Guid("fire", m.mWeaponGuid));
    }
    void OnReceive(const ChangeFireStateMessage& m) override {
        // Notes the opcode instead of the flag. One message type travels under two opcodes, 57 for
        // flag 1 and 58 for flag 0, and both have to end up in this one overload.
        seen.push_back(Guid("fire state", m.mWeaponGuid) + " " + std::to_string(m.GetOpcode()));
    }
    void OnReceive(const MountVehicleCargoMsg& m) override {
        seen.push_back(Guid("cargo mount", m.mGuid1));
    }
    void OnReceive(const DismountVehicleCargoMsg& m) override {
        seen.push_back(Guid("cargo dismount", m.mGuid1) + " " + std::to_string(m.mFlags[0]));
    }
    void OnReceive(const CargoMountPointStatusMessage& m) override {
        seen.push_back(Guid("cargo status", m.mCarrierGuid) + " " + std::to_string(m.mOrientation));
    }
    void OnReceive(const ChangeFireModeMessage& m) override {
        seen.push_back(Guid("fire mode", m.mWeaponGuid) + " " + std::to_string(m.mFireMode));
    }
    void OnReceive(const ChangeAmmoMessage& m) override {
        seen.push_back(Guid("ammo", m.mWeaponGuid) + " " + std::to_string(m.mValue));
    }
    void OnReceive(const ServerVehicleOverrideMsg& m) override {
        // The entry has no guid, just the direction, so it starts with the bare label.
        seen.push_back("override " + std::to_string(m.mLockDirection));
    }
    void OnReceive(const WeaponDryFireMessage& m) override {
        seen.push_back(Guid("dry fire", m.mWeaponGuid));
    }
    void OnReceive(const DelayedPathMountMsg& m) override {
        seen.push_back(Guid("path mount", m.mAvatarGuid) + " " + std::to_string(m.mPathIndex));
    }
    void OnReceive(const ObjectDetectedMessage& m) override {
        // Records how many guids the list holds, not which ones. The message built with a single
        // detected guid, 5, gives "detected 97 1".
        seen.push_back(Guid("detected", m.mGuid1) + " " + std::to_string(m.GetDetected().size()));
    }
    void OnReceive(const WeaponJammedMessage& m) override {
        seen.push_back(Guid("jammed", m.mWeaponGuid));
    }
    void OnReceive(const FireHintMessage& m) override {
        seen.push_back(Guid("hint", m.GetWeaponGuid()) + " " + std::to_string(m.GetLaunchKind()));
    }
    void OnReceive(const WeaponLazeTargetPositionMessage& m) override {
        seen.push_back(Guid("laze", m.mObjectGuid));
    }
    // Shared by all the overloads, so the entries stand in the order in which the dispatcher made
    // its calls.
    std::vector<std::string> seen;
};

// Serialises one message for each handler of CombatGame, two for the fire state, joins them into a
// single packet and lets KorvaneComm take it apart. The text list that the receiver collects must
// match the order and the fields of the messages sent.
class KorvaneGameCombatDispatchTest : public GameFixture {};

TEST_F(KorvaneGameCombatDispatchTest, EveryCombatOpcodeReachesItsHandler) {
    CombatGame receiver;
    KorvaneComm comm;
    SessionReceivers receivers;
    // Only the game's slot is filled; the other receivers keep their defaults, as the packet holds
    // nothing but messages meant for the game.
    receivers.game = &receiver;
    comm.SetReceivers(receivers);
    ASSERT_TRUE(comm.Initialize(false));

    WeaponFireMessage fire;
    fire.mWeaponGuid = 52;
    CargoMountPointStatusMessage status;
    status.mCarrierGuid = 66;
    // Door motion travels in two bits.
    status.mOrientation = 2;
    ServerVehicleOverrideMsg override;
    override.mLockDirection = 1;
    DelayedPathMountMsg path;
    path.mAvatarGuid = 90;
    path.mPathIndex = 4;
    FireHintMessage hint;
    hint.SetWeaponGuid(161);
    hint.SetLaunchKind(3);
    const float point[3] = {1.0f, 2.0f, 3.0f};
    // Writes a message, also one made in place.
    const auto Wire = [](auto&& message) { return TestPeer::Serialise(message); };
    // The order here is the order expected in the list below. Each message that names an object
    // has a different guid, so an entry can be traced to its message even if two handlers were
    // mixed up. The fire state guids repeat the opcodes 57 and 58, which is why those entries show
    // the number twice.
    const std::vector<Bytes> parts = {
        Wire(ReloadMessage(13)),
        Wire(MountVehicleMsg(14, 7, 2)),
        Wire(DismountVehicleMsg(15, 1, 0)),
        Wire(fire),
        Wire(ChangeFireStateMessage(57, 1)),
        Wire(ChangeFireStateMessage(58, 0)),
        Wire(MountVehicleCargoMsg(64, 1, 2, 3)),
        Wire(DismountVehicleCargoMsg(65, 1, 1, 0, 0)),
        Wire(status),
        Wire(ChangeFireModeMessage(70, 2)),
        Wire(ChangeAmmoMessage(71, 30)),
        Wire(override),
        Wire(WeaponDryFireMessage(82)),
        Wire(path),
        Wire(ObjectDetectedMessage(97, 1, 0, 5)),
        Wire(WeaponJammedMessage(102)),
        Wire(hint),
        Wire(WeaponLazeTargetPositionMessage(200, point, point)),
    };
    // The parts are joined with nothing added between them, so the reader finds the start of a
    // message only by having decoded the previous one to its exact end. One field read too long or
    // too short would upset every entry after it.
    Bytes packet;
    for (const Bytes& part : parts) {
        packet.insert(packet.end(), part.begin(), part.end());
    }
    comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    // Comparing the whole list catches a message that is lost, handled twice or out of order as
    // well as a wrong field. Eighteen messages must give eighteen entries from seventeen
    // overloads.
    EXPECT_EQ(receiver.seen,
              (std::vector<std::string>{
                  "reload 13", "mount 14 2", "dismount 15 1", "fire 52", "fire state 57 57",
                  "fire state 58 58", "cargo mount 64", "cargo dismount 65 1", "cargo status 66 2",
                  "fire mode 70 2", "ammo 71 30", "override 1", "dry fire 82", "path mount 90 4",
                  "detected 97 1", "jammed 102", "hint 161 3", "laze 200"}));
}

}  // namespace
