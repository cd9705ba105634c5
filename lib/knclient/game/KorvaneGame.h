#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CommandParser.h"
#include "core/TimedEvent.h"
#include "knclient/game/GameStateBits.h"
#include "knclient/game/LoadMapRequest.h"
#include "knclient/game/SessionGameStateManager.h"
#include "knclient/game/SharedPlayObject.h"
#include "knclient/session/SessionReceivers.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class KorvaneGameHost;
class LocalGuidFactory;
class SessionRegistryLinks;
class SyncMessage;
struct SyncRecord;

// The hub of a running game: the player's object, the per-frame update, the
// staged map load and zone entry, the upstream state report and the "knc_"
// console commands.  One instance per process (GetInstance); the sessions
// reach it as their `game` receiver.
//
// The sessions name their callbacks their own way; the hub's meanings are:
//   OnLoginConnectionOpened  = OnLoginAuthenticating
//   OnLoginSucceeded         = OnLoginAccepted
//   OnLoginFailed            = OnLoginConnectFailed
//   OnLoginAttempt           = OnLoginConnecting
//   OnLoginConnectionClosed  = OnLoginDisconnected
//   OnWorldConnectionOpened  = OnWorldConnected
//   ShowTransferFailed       = OnWorldConnectFailed
//   OnWorldDisconnected      = OnConnectionLost
class KorvaneGame : public CommandParserInterface,
                    public KorvaneGameInterface,
                    public SocialGameInterface,
                    public GameObjectObserver,
                    public TimedEventCallbackInterface {
public:
    // State bits named by the hub.
    enum StateBit : size_t {
        kBitDeadState = 0,
        kBitCameraRay = 1,
        kBitOffline = 2,
        kBitActionBar = 5,
        kBitSanctuaryLoad = 6,
        kBitSanctuary = 7,
        kBitShuttleTimes = 8,
        kBitMapLoaded = 9,
        kBitZoneEntered = 10,
        kBitChecksumAccepted = 12,
        kBitMapFlag13 = 13,
        kBitRespawnPending = 15,
        kBitTimedHelper = 33,
    };
    // Console command ids.
    enum Command : int {
        kCmdCurrent = 0,
        kCmdGetCurrent = 1,
        kCmdLoadMap = 2,
        kCmdBail = 3,
        kCmdLaunchDropPod = 4,
        kCmdDismountDropPod = 5,
        kCmdHideMap = 6,
        kCmdUseItem = 7,
        kCmdUseItemNoConfirm = 8,
    };
    static constexpr int kActionUse = 33;
    // Codes broadcast through the object manager.
    static constexpr uint32_t kCodeDeviceLost = 283;
    static constexpr uint32_t kCodeDeviceRestored = 284;
    static constexpr uint32_t kWatchMilliseconds = 5000;
    static constexpr uint32_t kStateReportMilliseconds = 250;
    static constexpr float kTargetingTick = 1.0f / 60.0f;

    // The process's instance, created on the first call.
    static KorvaneGame* GetInstance();
    // Null before the first GetInstance and after DestroyInstance.
    static KorvaneGame* GetCurrent();
    static void DestroyInstance();

    KorvaneGame();
    ~KorvaneGame() override;

    // Collaborators (not owned).  Without a host the hub talks to nobody.
    void SetHost(KorvaneGameHost* host) { mHost = host; }
    // Creates the session's managers with what exists so far; the shared
    // objects' own defaults (standard ammunition, vehicle children) are the
    // server's to send, so they are switched off.  True when all were made.
    bool Initialize();
    SessionGameStateManager* GetGameState() const { return mGameState.get(); }
    // Subscribes the hub to the codes it watches on every object.
    void SetObjectManager(GameObjectManager* manager);
    // Connects the registries a world session needs (experience events,
    // squad lookups, the buildings' zone data); kept until destruction.
    void StartWorldSession();
    SessionRegistryLinks* GetRegistryLinks() const { return mRegistryLinks.get(); }
    GameObjectManager* GetObjectManager() const { return mObjectManager; }

    // State bits; an index above 33 throws std::out_of_range.
    bool TestStateBit(size_t bit) const { return mStateBits.Test(bit); }
    void SetStateBit(size_t bit, bool on = true) { mStateBits.Set(bit, on); }

    // --- per frame -------------------------------------------------------
    void Update(float dt);
    // The key maps changed the avatar's movement: report this frame.
    void OnMovementChanged() { mNextStateReport = 0; }
    // True when a report went out.
    bool ReportPlayerState();
    void ResetWorldState();

    // --- player ----------------------------------------------------------
    void SetPlayerObject(GameObject* object, uint32_t valueA, uint32_t valueB);
    // False (after a logged error) when the guid names no object.
    bool SetPlayerObjectByGuid(uint16_t guid, uint32_t valueA, uint32_t valueB);
    GameObject* GetPlayerObject() const { return mPlayerObject; }
    GameObject* GetPlayerAvatar() const;

    // Deferred deletion: the object is destroyed 5000 ms after `stamp`.
    void WatchObject(GameObject* object, uint32_t stamp);
    bool IsWatched(const GameObject* object) const;

    // --- map loading ------------------------------------------------------
    // False (after a logged error) when the map name is refused.
    bool RequestLoadMap(const std::string& mapName, const std::string& zoneCode, uint16_t guidFirst,
                        uint16_t guidCount, uint8_t pvp, int32_t serverChecksum);
    // One stage step; false only in stage 1.
    bool LoadMap();
    void EnterZone();
    void LeaveWorld(bool quit);
    const LoadMapRequest* GetLoadMapRequest() const { return mLoadMapRequest.get(); }
    const std::string& GetMapName() const { return mMapName; }
    const std::string& GetZoneCode() const { return mZoneCode; }
    int32_t GetZone() const { return mZone; }
    const LocalGuidFactory* GetGuidFactory() const { return mGuidFactory.get(); }
    const LocalGuidFactory* GetZoneGuidFactory() const { return mGuidFactory2.get(); }

    // --- commands and actions ---------------------------------------------
    bool HandleCommand(int id, const ArgList& args) override;
    bool DoAction(int action);
    int32_t GetUseMode() const { return mUseMode; }
    void SetUseMode(int32_t mode) { mUseMode = mode; }
    // How many targeting ticks have run (the tick's own work belongs to the
    // targeting aids).
    uint32_t GetTargetingTickCount() const { return mTargetingTickCount; }
    float GetTargetingTimer() const { return mTargetingTimer; }
    // How many times the use action ran (the use itself belongs to the
    // client avatar).
    uint32_t GetUseCount() const { return mUseCount; }

    // One Error line of the category from the source "KNGame", cut at 4096
    // bytes.  Text from the server goes in as an argument, never the format.
    static void LogError(const char* category, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // --- SocialGameInterface -------------------------------------------------
    // The world sync report and the data checksum check.
    void OnSync(const SyncMessage& message) override;
    const SyncRecord* GetSyncRecord() const { return mSyncRecord.get(); }

    // --- KorvaneGameInterface ----------------------------------------------
    void OnWorldConnectionOpened() override;
    void ShowTransferFailed(const char* key) override;
    void OnWorldDisconnected(bool expected, const std::string* text1, const std::string* text2,
                             const std::string* text3) override;
    void RequestLoadMap(const LoadMapMessage& message) override;
    void OnLoginConnectionOpened() override;
    void OnLoginSucceeded(bool flag) override;
    void OnLoginFailed() override;
    void OnLoginAttempt(int attempt) override;
    void OnLoginConnectionClosed(bool closedByThisSide) override;
    // Views of the shared objects for the sessions, valid until the next
    // call of the same operation.
    PlayObjectInterface* GetClientObject(uint16_t guid) override;
    PlayObjectInterface* GetLocalPlayerObject() override;

    // --- timed events ----------------------------------------------------------
    enum TimedEventId : int {
        kEventInvalidChecksum = 3,
        kEventAvatarDestroyed = 4,
        kEventBending = 7,
        kEventFlagOn = 9,
        kEventFlagOff = 10,
    };
    static constexpr int kMaxBendSteps = 4;
    static constexpr uint32_t kBendMilliseconds = 6000;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "KorvaneGame"; }
    TimedEventManager* GetTimedEvents() const { return mTimedEvents.get(); }
    // Starts the "bending" sequence: one step now, then every 6 s up to four.
    void StartBending(uint32_t delay);
    int32_t GetBendCount() const { return mBendCount; }

    // --- notifications ---------------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // --- object lifecycle and state (world messages) --------------------------
    bool OnReceive(ObjectCreateMessage& message) override;
    void OnReceive(const ObjectDeleteMessage& message) override;
    void OnReceive(const SetCurrentAvatarMessage& message) override;
    void OnReceive(const ObjectAttachMessage& message) override;
    void OnReceive(const ObjectDetachMessage& message) override;
    void OnReceive(const QuantityUpdateMessage& message) override;
    void OnReceive(const QuantityDeltaUpdateMessage& message) override;
    void OnReceive(const InventoryStateMessage& message) override;
    void OnReceive(const GenericObjectStateMsg& message) override;
    using KorvaneGameInterface::OnReceive;
    // Object walks up the parent chain are cut here, so a parent loop in
    // the registry cannot hang the frame.
    static constexpr int kMaxParentDepth = 64;

private:
    struct WatchedObject {
        uint32_t stamp;
        GameObject* object;
    };

    void RegisterCommands();
    void UpdateDeviceLost();
    void TargetingTick();
    void ExpireWatchedObjects();
    void ConsolePrint(const std::string& text);
    void CommandCurrent(const ArgList& args);
    void CommandGetCurrent();
    void CommandLoadMap(const ArgList& args);
    void CommandUseItemNoConfirm(const ArgList& args);
    void UseByMode();
    void PrintSyncReport();
    void DestroyNow(GameObject* object);
    // Drops the object's entry (and the hub's code-58 watch); false when it
    // was not watched.
    bool Unwatch(GameObject* object);
    bool IsPlayerOrItsContainer(const GameObject* object) const;

    GameStateBits mStateBits;
    KorvaneGameHost* mHost = nullptr;
    GameObjectManager* mObjectManager = nullptr;
    std::unique_ptr<LoadMapRequest> mLoadMapRequest;
    std::unique_ptr<SessionRegistryLinks> mRegistryLinks;
    std::unique_ptr<SyncRecord> mSyncRecord;
    std::unique_ptr<TimedEventManager> mTimedEvents;
    std::unique_ptr<SessionGameStateManager> mGameState;
    int32_t mBendCount = 0;
    SharedPlayObject mClientObjectView;
    SharedPlayObject mPlayerObjectView;
    std::vector<WatchedObject> mWatchedObjects;
    GameObject* mPlayerObject = nullptr;
    int32_t mPlayerEmpire = 3;
    uint32_t mNextStateReport = 0;
    uint32_t mAvatarValueA = 0;
    uint32_t mAvatarValueB = 0;
    int32_t mTargetingTicks = 0;
    float mTargetingTimer = 0.0f;
    uint32_t mTargetingTickCount = 0;
    std::unique_ptr<LocalGuidFactory> mGuidFactory;
    std::unique_ptr<LocalGuidFactory> mGuidFactory2;
    std::unique_ptr<LocalGuidFactory> mGuidFactory3;
    std::string mZoneCode;
    int32_t mZone = 0;
    std::string mMapName;
    uint32_t mLoadTime = 0;
    int32_t mUseMode = 0;
    uint32_t mUseCount = 0;
    // The device-lost bit at the last update; empty before the first.
    std::optional<bool> mDeviceLost;
};
