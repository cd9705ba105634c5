#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/CommandParser.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/session/NetCommInterface.h"
#include "knclient/session/PlayObjectInterface.h"
#include "knclient/session/SentMessageListener.h"
#include "knclient/session/SessionReceivers.h"

class BugReportMessage;
class TradeMessage;
struct Shortcut;
class DisconnectMessage;
class FrameVehicleStateMessage;
class GenericCollisionMsg;
class HackMessage;
class HitMessage;
class LashMessage;
class PlayerStateMessageUpstream;
class ProjectileStateMessage;
class SplashHitMessage;
class UseItemMessage;
class VehicleStateMessage;
class VehicleSubStateMessage;
class KorvaneBitStream;
class NetMessage;
class NetworkTimestamp;
class ServerConnection;
struct KorvaneCommDispatch;

// The client's one session with the world server: owns the connection that
// carries the world traffic, sends every upstream message through one path,
// decodes and routes every downstream message, counts the bytes both ways,
// notices a silent server and keeps the credentials the login session hands
// over.
class KorvaneComm : public CommandParserInterface, public NetCommInterface {
public:
    // Session bits.
    enum Flags : uint32_t {
        kInitialised = 0x01,
        kLinkStalled = 0x02,
        kOffline = 0x04,
        kConnected = 0x08,
        kClosed = 0x10,
        kDisconnectExpected = 0x20,
        kChangingZoneServers = 0x40,
    };
    enum CommandId { kCommandConnect = 0, kCommandDisconnect = 1 };

    static constexpr int kTokenSize = 32;
    static constexpr int kWorldNameCapacity = 33;
    static constexpr uint32_t kStallMs = 1500;
    static constexpr uint32_t kMaxStallCount = 6;

    KorvaneComm();
    ~KorvaneComm() override;

    bool Initialize(bool offline);
    void Update(uint32_t nowMs);

    bool SendNetMessage(NetMessage& message, bool reliable);
    // Sends with the delivery the catalogue gives the message's class:
    // unreliably for an unreliable class, reliably otherwise (a class that goes
    // unreliably only from a vehicle goes reliably here).
    bool Send(NetMessage& message);
    bool SendMessage(NetMessage& message) { return SendNetMessage(message, true); }
    void SetDeliver(bool on);
    // A fresh idle connection in place of the current one.  The old one is
    // destroyed at once, or when the connection's update returns if it is
    // running now.
    int ResetConnection();

    bool HandleCommand(int id, const ArgList& args) override;

    // NetCommInterface.
    bool IsConnected() const override { return (mFlags & kConnected) != 0; }
    void OnConnectionClosed() override;
    void OnConnectFailed() override;
    void OnConnectionOpened() override;
    void OnConnectionNotice(int) override {}
    // The receive dispatcher.
    void OnReceive(const uint8_t* data, uint32_t length) override;
    void OnPacketHeld() override;
    bool SendRaw(const uint8_t* data, uint32_t length, bool reliable) override;
    void AdoptCallback(ServerConnection& other) override;

    // Ends the world connection with the server's texts.
    void OnDisconnectMessage(const DisconnectMessage& message);

    // ---- Upstream senders: one per kind of request.  Each builds its
    // message, sends it with the delivery its class always uses and drops it;
    // a refused send is dropped as the send path says.  Senders of messages
    // with many fields take the message the caller built and fill in only
    // what the session knows (timestamps, the objects' guids, the fixed kind).
    void SendCharacterCreateRequest(const std::u16string& name, uint8_t head, uint8_t voice,
                                    uint8_t gender, uint8_t empire);
    void SendCharacterRequest(uint32_t characterId);
    void SendCharacterRequestAction(uint32_t characterId, bool flag);
    // Stamps the message with the session's timestamp.
    void SendPlayerStateUpstream(PlayerStateMessageUpstream& message);
    void SendKeepAlive();
    void SendChildObjectState(uint16_t guid, uint32_t angle1, uint32_t angle2);
    // The caller's counter in mValue1 is sent one higher.
    void SendVehicleState(VehicleStateMessage& message);
    void SendFrameVehicleState(FrameVehicleStateMessage& message);
    void SendChangeFireMode(uint16_t weaponGuid, uint32_t fireMode);
    void SendAvatarGrenadeState(uint16_t guid, uint32_t state);
    void SendAvatarJump();
    void SendChangeFireState(uint16_t weaponGuid, uint32_t firingState);
    void SendWeaponFire(const WeaponFireMessage::Shot& shot);
    // A shot message its caller built: stamped with this session's timestamp.
    void SendWeaponFire(WeaponFireMessage& message);
    void SendWeaponDryFire(uint16_t weaponGuid);
    void SendWeaponJammed(uint16_t weaponGuid);
    void SendWeaponDelayFire(uint16_t weaponGuid);
    void SendGenericObjectAction35(uint16_t weaponGuid);
    void SendGenericObjectAction49(uint16_t weaponGuid);
    void SendGenericObjectActionAtPosition(uint16_t guid, const float position[3]);
    void SendGenericObjectAction2(uint16_t guid1, uint16_t guid2);
    void SendWeaponLazeTargetPosition(uint16_t weaponGuid, const float outermostParentPosition[3],
                                      const float targetPosition[3]);
    void SendDeployObject(uint16_t weaponGuid, uint32_t deployValue, const float position[3],
                          const uint32_t orientation[3], uint32_t value);
    // The hint goes first, unreliably, when the target is an avatar.
    // The message carries the rest of the hit; the sender stamps it and sets
    // the target and the projectile.
    void SendHit(PlayObjectInterface* shooter, PlayObjectInterface* target,
                 PlayObjectInterface& projectile, HitMessage& message);
    void SendSplashHit(PlayObjectInterface* target, PlayObjectInterface& projectile,
                       SplashHitMessage& message);
    void SendLash(PlayObjectInterface* shooter, PlayObjectInterface* target, LashMessage& message);
    void SendProjectileState(ProjectileStateMessage& message);
    void SendLongRangeProjectileInfo(uint16_t guid, const float position[3],
                                     const float velocity[3]);
    void SendAIDamage(uint16_t guid1, uint16_t guid2, const PlayObjectInterface& source,
                      uint32_t value);
    void SendChangeAmmo(uint16_t weaponGuid, uint32_t value);
    void SendReload(uint16_t weaponGuid);
    void SendMountVehicle(uint16_t mountingGuid, uint16_t vehicleGuid, uint32_t seat);
    void SendDismountVehicle(uint16_t guid, uint8_t flag1, uint8_t flag2);
    void SendDismountVehicleSimple(uint16_t guid);
    void SendMountVehicleCargo(uint16_t guid1, uint16_t guid2, uint16_t guid3, uint32_t mountPoint);
    void SendDismountVehicleCargo(uint16_t guid1, uint16_t guid2, uint8_t flag1, uint8_t flag2,
                                  uint8_t flag3);
    void SendDismountVehicleCargoSimple(uint16_t guid1, uint16_t guid2, uint8_t flag2);
    void SendDismountBuilding(uint16_t guid1, uint16_t guid2);
    // Kinds 0 and 1 carry whatever the caller filled in.
    void SendGenericCollision(GenericCollisionMsg& message);
    void SendGenericCollisionKind1(GenericCollisionMsg& message);
    // Kind 2, a soldier's fall impact: the soldier, its health as a whole
    // number, the impact velocity, its position and one more vector (in the
    // places kind 0 gives the object, its health, velocity, position and
    // impulse).
    void SendGenericCollisionKind2(uint16_t guid, uint32_t health, const float velocity[3],
                                   const float position[3], const float vector[3]);
    // Kind 3 carries one object and one value.
    void SendGenericCollisionKind3(uint16_t guid, uint32_t value);
    // Selector 1, 2, 4 give attributes 10, 11, 13; other non-zero selectors 12;
    // selector 0 sends 12, 10, 11 and 13 in that order.
    void SendKorvaneAttribute(uint16_t guid, uint32_t value, uint32_t selector);
    void SendUseItem(UseItemMessage& message);
    void SendUnuseItem(uint16_t avatarGuid, uint16_t objectGuid);
    void SendActionCancel(uint32_t actionKind, uint16_t guid1, uint16_t guid2);
    void SendRequestDestroy(uint16_t guid);
    void SendMoveItem(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e);
    void SendPickupItem(uint16_t guid1, uint16_t guid2, uint32_t value1, uint32_t value2);
    void SendLootItem(uint16_t guid1, uint16_t guid2);
    void SendDropItem(uint16_t guid);
    void SendObjectHeld(uint16_t avatarGuid, int32_t heldSlot);
    void SendItemTransaction(uint16_t terminalGuid, uint32_t transactionType, uint32_t value1,
                             const char* itemName, uint32_t value2, uint32_t value3);
    void SendProximityTerminalUse(uint16_t objectGuid, uint16_t terminalGuid);
    void SendCreateShortcut(uint16_t guid, const Shortcut& shortcut);
    void SendChangeShortcutBank(uint16_t guid, uint32_t bank);
    void SendFavoritesRequest(uint16_t guid, uint32_t list, uint32_t index,
                              const std::u16string& name);
    void SendFavoritesDelete(uint16_t guid, uint32_t list, uint32_t index);
    void SendAvatarImplant(uint32_t implant);
    void SendAvatarImplantWithFlag(uint32_t implant);
    // Sent while connected and for chat types other than 0; otherwise the line
    // is shown locally as if it had come from the server.
    void SendChat(uint32_t chatType, const std::u16string& text);
    void SendEmote(uint16_t guid, uint32_t emote);
    void SendReleaseAvatarRequest();
    void SendSpawnRequest(uint32_t value1, uint16_t value2, uint32_t value4);
    void SendDeployRequest(uint16_t guid1, uint16_t guid2, uint32_t deployState, uint32_t value,
                           const float position[3], uint8_t flag);
    void SendDroppodLaunchRequest(uint16_t guid, uint32_t value1, uint32_t value2, uint32_t value3);
    void SendSquadOrderResponse(uint32_t order, uint8_t accepted);
    void SendAvatarSearchCriteria(uint16_t guid, const uint8_t criteria[6]);
    void SendVehicleSubState(VehicleSubStateMessage& message);
    void SendBugReport(BugReportMessage& message);
    void SendVoiceHostRequest(uint16_t guid, uint32_t value);
    void SendVoiceHostRequest2(uint16_t guid, uint32_t value, const std::vector<uint8_t>& data);
    void SendVoiceHostKill();
    void SendInvalidTerrain(uint16_t avatarGuid, uint16_t vehicleGuid, uint8_t onInvalidTerrain,
                            const float position[3]);
    void SendZipLine(uint16_t avatarGuid, uint32_t action, int32_t pathIndex,
                     const float position[3], uint8_t flag);
    void SendFacilityBenefitShieldChargeRequest(uint16_t guid);
    // Asks for the respawn points of a deployed spawn vehicle; sent with no
    // entries.
    void SendRespawnAMSInfo(uint16_t vehicleGuid, uint8_t flag, uint32_t count);
    // A mission action of kind 1 carrying a name.
    void SendMissionAction(const std::string& name);
    // Sends the zone change's answer and restarts the timestamps from now.
    void SendBeginZoning();
    void SendGenericAction10();
    void SendGenericAction11();
    void SendGenericAction15();
    void SendGenericAction16();
    void SendGenericAction17Or18(bool flag);
    void SendGenericAction19();
    void SendGenericAction20();
    void SendGenericAction21();
    void SendGenericAction28();
    void SendGenericAction29();
    void SendGenericAction30();
    void SendGenericAction34();
    void SendGenericAction35();
    void SendGenericAction36Or37(bool flag);
    void SendGenericAction40();

    // ---- Handlers of the messages the session itself handles.
    void OnHack(const HackMessage& message);
    void OnTrade(const TradeMessage& message);
    // Sends a generic action code; a code outside the catalogue's count
    // makes an invalid message, which is not sent.
    void SendGenericAction(uint32_t code);

    // Credentials from the login session.
    void SetSessionToken(const uint8_t (&token)[kTokenSize]);
    void GetSessionToken(uint8_t (&token)[kTokenSize]) const;
    void SetAccountNumber(uint32_t number) { mAccountNumber = number; }
    uint32_t GetAccountNumber() const { return mAccountNumber; }
    void SetAccountName(const char* name);
    const std::vector<uint8_t>& GetAccountName() const { return mAccountName; }
    const char* GetWorldServerName() const { return mWorldServerName; }

    void SetReceivers(const SessionReceivers& receivers) { mReceivers = receivers; }
    const SessionReceivers& GetReceivers() const { return mReceivers; }
    // Told of each message the connection took (null: nobody).
    void SetSentListener(SentMessageListener* listener) { mSentListener = listener; }

    uint32_t GetFlags() const { return mFlags; }
    // The server announced (or withdrew) the end of the session: a link loss
    // then counts as expected.
    void SetDisconnectExpected(bool on) {
        mFlags = on ? (mFlags | kDisconnectExpected) : (mFlags & ~kDisconnectExpected);
    }
    bool IsLinkStalled() const { return (mFlags & kLinkStalled) != 0; }
    ServerConnection* GetConnection() const { return mConnection.get(); }
    NetworkTimestamp* GetTimestamp() const { return mTimestamp.get(); }
    int32_t GetBytesUp() const { return mBytesUp; }
    int32_t GetBytesDown() const { return mBytesDown; }
    uint32_t GetStallCount() const { return mStallCount; }

private:
    friend struct KorvaneCommDispatch;

    // Holds the session busy (update, dispatch, replay) for a scope:
    // connections replaced meanwhile are destroyed when the outermost ends.
    class BusyScope {
    public:
        explicit BusyScope(int& depth) : mDepth(depth) { ++mDepth; }
        ~BusyScope() { --mDepth; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        int& mDepth;
    };

    // Marks the world connection closed and tells the game, with the server's
    // texts when its message closed the connection.
    void MarkClosed(const DisconnectMessage* message);
    // Disconnects, starts a fresh connection and marks the old one closed.
    void DropConnection(const DisconnectMessage* message);
    // Runs a "ui_" console line with the UI's parser as the only allowed owner.
    void RunUICommand(const char* text);
    // Decodes and routes one packet (the dispatcher's body).
    void DispatchPacket(KorvaneBitStream& stream);
    void ReleaseRetiredConnections();
    // The timestamp clock's value now (0 before Initialize).
    uint32_t CurrentTimestamp() const;
    // The HUD's training warning for a shot by a shooter in training at an
    // object of its own empire that is not exempt.
    void ShowTrainingWarningFor(PlayObjectInterface* shooter, PlayObjectInterface* target);
    void SendCollision(uint32_t kind, GenericCollisionMsg& message);

    uint32_t mFlags = kOffline;
    int mBusyDepth = 0;
    std::unique_ptr<ServerConnection> mConnection;
    // Connections replaced while their own update was running.
    std::vector<std::unique_ptr<ServerConnection>> mRetired;
    std::vector<uint8_t> mAccountName;
    uint8_t mSessionToken[kTokenSize] = {};
    uint32_t mAccountNumber = 0;
    char mWorldServerName[kWorldNameCapacity] = {};
    uint32_t mStallDeadline = 0;
    uint32_t mStallCount = 0;
    uint32_t mNextStatisticsTime = 0;
    int32_t mBytesUp = 0;
    int32_t mBytesDown = 0;
    std::unique_ptr<NetworkTimestamp> mTimestamp;
    SessionReceivers mReceivers;
    SentMessageListener* mSentListener = nullptr;
};
