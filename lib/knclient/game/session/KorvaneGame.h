#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TimedEvent.h"
#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "knclient/game/parts/GameMessageReceiver.h"
#include "knclient/game/parts/KorvaneGameActionBar.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/parts/KorvaneGameBinds.h"
#include "knclient/game/parts/KorvaneGameCommands.h"
#include "knclient/game/parts/KorvaneGameCrosshair.h"
#include "knclient/game/parts/KorvaneGameDeployFeedback.h"
#include "knclient/game/parts/KorvaneGameDetection.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"
#include "knclient/game/parts/KorvaneGameFire.h"
#include "knclient/game/parts/KorvaneGameFirstPerson.h"
#include "knclient/game/parts/KorvaneGameFrame.h"
#include "knclient/game/parts/KorvaneGameImplants.h"
#include "knclient/game/parts/KorvaneGameIncentives.h"
#include "knclient/game/parts/KorvaneGameLights.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/parts/KorvaneGameMapLoad.h"
#include "knclient/game/parts/KorvaneGameMessageScripts.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/parts/KorvaneGameRespawn.h"
#include "knclient/game/parts/KorvaneGameShots.h"
#include "knclient/game/parts/KorvaneGameStateReports.h"
#include "knclient/game/parts/KorvaneGameUseHints.h"
#include "knclient/game/parts/KorvaneGameVoice.h"
#include "knclient/game/parts/KorvaneGameWarp.h"
#include "knclient/game/parts/KorvaneGameWatches.h"
#include "knclient/game/parts/KorvaneGameWorldDraw.h"
#include "knclient/game/parts/KorvaneGameZones.h"
#include "knclient/game/links/GameStateBits.h"
#include "knclient/game/links/LoadMapRequest.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/ClientGameStateManager.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/DeployableObjectProcessor.h"
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knclient/game/objects/SharedPlayObject.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/session/SessionReceivers.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/registry/MyThunk.h"

// The world messages the game receives come declared with KorvaneGameInterface.
class AmbientSoundFactory;
class GameProperties;
class CameraManager;
class ClientGameObject;
class ClientGameObjectManager;
class Avatar;
class NetMessage;
class Projectile;
class ProjectileProperties;
class Properties;
class Building;
class ProjectileDetonatedMessage;
class TimedEvent;
class Weapon;
class VehicleMountZone;
class VehicleEquipmentMountZone;
class VehicleCargoMountZone;
class Vehicle;
class ClientObjectHost;
struct GameHud;
class Settings;
class GameObject;
class GameObjectManager;
class GameWorldHost;
class KeyMapManager;
class KorvaneComm;
class FrameObservers;
enum class GameStep : uint8_t;
class KorvaneFirstPerson;
class FirstPersonModels;
struct CrosshairColors;
struct UIColor;
class KorvaneGameHost;
class MusicManager;
class SoundSystem;
class VehicleSoundManager;
class LocalGuidFactory;
class SessionRegistryLinks;
class SessionZoneDataHost;
class SyncMessage;
class TriggerSoundMessage;
struct SyncRecord;
class ClientSquadDefinitionManager;
class TacticsLayer;
class SessionSquadDefinitionHost;
class GameSquadHost;
class VoiceManager;
class VoiceOptionsTarget;

// The hub of a running game: the player's object, the per-frame update, the
// staged map load and zone entry, the upstream state report and the "knc_"
// console commands.  One instance per process (GetInstance); the sessions
// reach it through its message receiver (Receiver), their `game` receiver.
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
class KorvaneGame : public SessionFace,
                    public CommandParserInterface,
                    public E3D_RayTraceCallback,
                    public GameObjectObserver,
                    public PhysicsSession,
                    public TimedEventCallbackInterface {
public:
    // The state bits (kBit...) are named by SessionFace.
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
    // Codes broadcast through the object manager.
    static constexpr uint32_t kCodeDeviceLost = 283;
    static constexpr uint32_t kCodeDeviceRestored = 284;
    static constexpr uint32_t kWatchMilliseconds = 5000;
    static constexpr uint32_t kStateReportMilliseconds = 250;
    static constexpr float kTargetingTick = 1.0f / 60.0f;

    // The process's instance: the one its owner (the client's sessions)
    // made and registered.  Tests and tools, which allow services made on
    // first use, get one made on the first call; the program stops instead.
    static KorvaneGame* GetInstance();
    // Null before the instance exists and after DestroyInstance.
    static KorvaneGame* GetCurrent();
    // The registered game (its owner's) lets go of its place; one made on
    // first use is deleted.
    static void DestroyInstance();
    // The owner's game becomes the instance while it lives (its destructor
    // lets go), unless there is one already.
    static void Register(KorvaneGame* game);

    KorvaneGame();
    ~KorvaneGame() override;

    // Collaborators (not owned).  Without a host the hub talks to nobody;
    // without the others it acts as a client without those subsystems.
    void SetHost(KorvaneGameHost* host) { mHost = host; }
    // What the sessions report to: the world, login and social messages.
    GameMessageReceiver& Receiver() override { return mReceiver; }
    KorvaneGameMapLoad& MapLoad() { return mMapLoad; }
    KorvaneGameWorldDraw& WorldDraw() { return mWorldDraw; }
    KorvaneGameWatches& Watches() { return mWatches; }
    KorvaneGameManagers& Managers() override { return mManagersPart; }
    const KorvaneGameManagers& Managers() const override { return mManagersPart; }
    KorvaneGameActions& Actions() override { return mActions; }
    KorvaneGameMessageScripts& MessageScripts() { return mMessageScripts; }
    KorvaneGameShots& Shots() override { return mShots; }
    KorvaneGameStateReports& StateReports() override { return mStateReports; }
    KorvaneGameCommands& Commands() { return mCommands; }
    KorvaneGameFrame& FrameSteps() { return mFrame; }
    KorvaneGameCrosshair& Crosshair() { return mCrosshair; }
    KorvaneGameFirstPerson& FirstPersonView() { return mFirstPersonPart; }
    KorvaneGameActionBar& ActionBar() { return mActionBar; }
    KorvaneGameWarp& Warp() override { return mWarp; }
    KorvaneGameIncentives& Incentives() override { return mIncentives; }
    const KorvaneGameIncentives& Incentives() const override { return mIncentives; }
    KorvaneGameVoice& VoiceChat() override { return mVoiceChat; }
    KorvaneGameFeedback& Feedback() override { return mFeedback; }
    KorvaneGameImplants& ImplantControl() override { return mImplants; }
    KorvaneGameRespawn& Respawn() override { return mRespawn; }
    KorvaneGameDeployFeedback& DeployFeedback() { return mDeployFeedback; }
    KorvaneGameLights& Lights() override { return mLights; }
    KorvaneGameBinds& Binds() override { return mBinds; }
    const KorvaneGameBinds& Binds() const override { return mBinds; }
    KorvaneGameZones& Zones() override { return mZones; }
    KorvaneGameUseHints& UseHints() { return mUseHints; }
    KorvaneGameFire& Fire() override { return mFire; }
    KorvaneGameLockOn& LockOn() override { return mLockOn; }
    KorvaneGameDetection& Detection() override { return mDetector; }
    KorvaneGameMounting& Mounting() override { return mMounting; }
    const KorvaneGameMounting& Mounting() const override { return mMounting; }
    // The world host is told which session holds it, and the one let go
    // that none does.
    void SetWorld(GameWorldHost* world);
    // The HUD's parts (null or a part-less GameHud: a client without a HUD).
    void SetHud(const GameHud& hud);
    void SetClientObjects(ClientObjectHost* clientObjects);
    ClientObjectHost* GetClientObjects() const override { return mClientObjects; }
    // The force-field manager over the session's own object manager; null
    // without one.
    ClientForceFieldManager* GetForceFields() const { return mForceFields.get(); }
    NearbyObjectProcessor* GetNearbyObjects() const { return mNearbyObjects.get(); }
    DeployableObjectProcessor* GetDeployables() const { return mDeployables.get(); }
    // The music starts its session state with the session: silent until
    // the title intro (none without its file), then what the zone asks for.
    void SetSound(const GameSoundLinks& links);
    const GameSoundLinks& GetSoundLinks() const override { return mSound; }
    // Creates the session's managers with what exists so far; the shared
    // objects' own defaults (standard ammunition, vehicle children) are the
    // server's to send, so they are switched off.  True when all were made.
    bool Initialize();
    ClientGameStateManager* GetGameState() const override { return mGameState.get(); }
    // Subscribes the hub to the codes it watches on every object.
    void SetObjectManager(GameObjectManager* manager);
    // Makes, initialises and installs the session's own object manager over
    // the hub's guid factory and timed events (replacing one set before);
    // false when its records could not be opened (it is installed anyway).
    bool CreateObjectManager();
    // Hands the owned manager's client objects the world's queue, the sound
    // system and the world-connection test.
    void WireClientObjects();
    // The client half of an object of the session's own manager; null for
    // objects of other managers and objects without one.
    ClientGameObject* OwnedClientOf(const GameObject* object) const override;
    ClientGameObjectManager* GetOwnedObjectManager() const { return mOwnedObjects.get(); }
    // Connects the registries a world session needs (experience events,
    // squad lookups, the buildings' zone data); kept until destruction.
    void StartWorldSession();
    SessionRegistryLinks* GetRegistryLinks() const { return mRegistryLinks.get(); }
    GameObjectManager* GetObjectManager() const override { return mObjectManager; }
    // The game-wide properties record; null without an object manager or
    // while its records hold none.
    GameProperties* GetGameProperties() const override;
    // Every object strictly inside the radius, of any kind; empty without
    // an object manager.
    void FindObjectsInRadius(const Vector3d& point, float radius,
                             std::vector<GameObject*>& objects) const override;

    // State bits; an index above 33 throws std::out_of_range.
    bool TestStateBit(size_t bit) const override { return mStateBits.Test(bit); }
    void SetStateBit(size_t bit, bool on = true) override { mStateBits.Set(bit, on); }

    // --- per frame -------------------------------------------------------
    // The game's frame: the steps of GameStep in their order.
    void Update(float dt);
    // Told after each step of Update (null: nobody); they outlive the hub's
    // frames.
    void SetFrameObservers(const FrameObservers* observers) { mFrameObservers = observers; }
    // The avatar reads the active key maps; game action 29 is push-to-talk.
    void ProcessKeyMap(KeyMapManager& keys);
    // The overhead map opened or shut: the player's avatar takes the map's
    // key set or gives it back.
    void OnOverheadMapToggled(bool open);
    // The object under the crosshair (null: none); watched until it goes.
    void SetInspectedObject(GameObject* object);
    GameObject* GetInspectedObject() const override { return mInspectedObject; }
    // The player's dead state 0 to 3.
    void SetDeadState(int32_t state) { mDeadState = state; }

    void OnRayTraceResult(bool hit, const RayTraceHit& record) override;
    bool FilterHit(uint32_t objectId, const Vector3d& position) override {
        (void)position;
        return AcceptRayTraceHit(static_cast<int32_t>(objectId));
    }
    // Whether the object of the guid stops the crosshair's ray.
    bool AcceptRayTraceHit(int32_t guid) const;
    const Vector3d& GetCrosshairHitPoint() const override { return mCrosshairHitPoint; }
    void ResetWorldState();

    // --- player ----------------------------------------------------------
    void SetPlayerObject(GameObject* object, uint32_t valueA, uint32_t valueB) override;
    // False (after a logged error) when the guid names no object.
    bool SetPlayerObjectByGuid(uint16_t guid, uint32_t valueA, uint32_t valueB);
    GameObject* GetPlayerObject() const override { return mPlayerObject; }
    // The force field that holds the player (0: none); the force-field
    // manager keeps it.
    uint16_t GetPlayerDomeGuid() const override { return mPlayerDomeGuid; }
    void SetPlayerDomeGuid(uint16_t guid) override { mPlayerDomeGuid = guid; }
    // --- PhysicsSession: what the physics step reads of the session -----------
    // The player's client object (null before one exists) and the client
    // objects of the sphere packs around a point.
    PhysicsOwner* GetPhysicsPlayer() override;
    void FindOwnersInRadius(const Vector3d& center, float radius,
                            std::vector<PhysicsOwner*>& out) override;
    bool HasObjectManager() override { return mObjectManager != nullptr; }
    bool IsDeveloperSwitchOn() override { return TestStateBit(kBitOffline); }
    uint32_t GetDebugFlags() override;
    GameObject* GetPlayerAvatar() const override;
    // The same object typed as the avatar it is checked to be; null when the
    // player object is no avatar.
    Avatar* PlayerAvatar() const override;

    const std::vector<GameObject*>& GetMapObjects() const { return mMapObjects; }
    // The last map requested in this process and the wall-clock second of
    // the request.
    struct LastMapRequest {
        std::string mapName;
        int64_t wallSeconds = 0;
    };
    static const LastMapRequest& GetLastMapRequest();
    const LoadMapRequest* GetLoadMapRequest() const override { return mLoadMapRequest.get(); }
    const std::string& GetMapName() const override { return mMapName; }
    const std::string& GetZoneCode() const { return mZoneCode; }
    int32_t GetZone() const override { return mZone; }
    const LocalGuidFactory* GetGuidFactory() const { return mGuidFactory.get(); }
    const LocalGuidFactory* GetZoneGuidFactory() const { return mGuidFactory2.get(); }

    // --- commands and actions ---------------------------------------------
    bool HandleCommand(int id, const ArgList& args) override;
    // What the targeting scan found for the use modes.
    void SetUseHintVehicle(GameObject* vehicle) { mUseHintVehicle = vehicle; }
    void SetNearbyTerminals(GameObject* first, GameObject* second) {
        mNearbyTerminals[0] = first, mNearbyTerminals[1] = second;
    }
    void SetDeconstructTarget(GameObject* object) { mDeconstructTarget = object; }
    int32_t GetNameDisplayMode() const { return mNameDisplayMode; }
    // The user's name display type: 0..2, anything else is 0; the name
    // display takes it too.
    void SetNameDisplayMode(int32_t mode);
    // The user options the actions change and the frame reads (null: none).
    void SetOptions(Settings* options) { mOptions = options; }
    Settings* GetOptions() const override { return mOptions; }
    int32_t GetUseMode() const { return mUseMode; }
    void SetUseMode(int32_t mode) { mUseMode = mode; }
    // How many targeting ticks have run (the tick's own work belongs to the
    // targeting aids).
    uint32_t GetTargetingTickCount() const { return mTargetingTickCount; }
    float GetTargetingTimer() const { return mTargetingTimer; }

    const SyncRecord* GetSyncRecord() const { return mSyncRecord.get(); }

    // The session's view of the object (the same view for the same guid).
    SharedPlayObject* ViewOf(GameObject& object);

    // --- timed events ----------------------------------------------------------
    enum TimedEventId : int {
        kEventLocalDelayedShot = 0,
        kEventRemoteDelayedShot = 1,
        kEventDropHeld = 2,
        kEventInvalidChecksum = 3,
        kEventAvatarDestroyed = 4,
        kEventDestroyHeld = 5,
        kEventBending = 7,
        kEventFlagOn = 9,
        kEventFlagOff = 10,
        kEventDeployDirect = 11,
    };
    static constexpr int kMaxBendSteps = 4;
    static constexpr uint32_t kBendMilliseconds = 6000;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "KorvaneGame"; }
    TimedEventManager* GetTimedEvents() const override { return mTimedEvents.get(); }
    // Starts the "bending" sequence: one step now, then every 6 s up to four.
    void StartBending(uint32_t delay);
    int32_t GetBendCount() const { return mBendCount; }
    // Codes the hub hears from the player object.
    static constexpr uint32_t kPlayerCodes[] = {
        GameObject_Deleting,     GameObject_ParentChanged, Avatar_HeldObjectChanged,
        Avatar_ForcedStale,      Avatar_SpectatorChanged,  GameObject_BallCarrierChanged,
        GameObject_StateChanged, GameObject_Flag12Changed};
    // Codes the hub hears from every object.
    static constexpr uint32_t kSessionCodes[] = {Weapon_Fired,
                                                 Weapon_OutOfAmmunition,
                                                 Weapon_FiringChanged,
                                                 Game_DuplicateGuid,
                                                 GameObject_UnexpectedChild,
                                                 Door_Opened,
                                                 Door_Closed,
                                                 GameObject_EmpireChanged,
                                                 Building_ResourceStateChanged,
                                                 Game_EmpireBenefitChanged};

    // --- notifications ---------------------------------------------------------
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // The guids of the player's own projectiles.
    LocalGuidFactory* GetProjectileGuidFactory() const { return mGuidFactory2.get(); }

    // The nearby-object scan's state byte.
    static constexpr uint8_t kNearbyDeconstruct = 0x4;
    static constexpr uint8_t kNearbyHacking = 0x8;
    void SetNearbyState(uint8_t state) { mNearbyState = state; }
    // Values that hold the nearby-object processor while non-zero (the
    // first holds its scan, the second its refuel hint); 0 to 1.
    uint32_t GetBlockingValue(size_t index) const {
        return index < mBlockingValues.size() ? mBlockingValues[index] : 0;
    }
    void SetBlockingValue(size_t index, uint32_t value) {
        if (index < mBlockingValues.size()) {
            mBlockingValues[index] = value;
        }
    }
    // The respawn tube the player stands in (0: none), which the nearby
    // scan keeps and a spawn clears.
    uint16_t GetCurrentTube() const { return mCurrentTube; }
    void SetCurrentTube(uint16_t guid) { mCurrentTube = guid; }

    GameObject* GetUseHintVehicle() const { return mUseHintVehicle; }

    // --- first-person view, muzzles, prompts, help and name tags ---------------
    // The first-person view (not owned; null: none): a charged or delayed
    // shot of the player replays its fire animation there.
    void SetFirstPerson(KorvaneFirstPerson* view) { mFirstPerson = view; }
    KorvaneFirstPerson* GetFirstPerson() const override { return mFirstPerson; }
    GameObject* GetUseHintBuilding() const { return mUseHintBuilding; }

    // --- death, respawn and player state ----------------------------------------
    int32_t GetDeadState() const override { return mDeadState; }

    static constexpr int32_t kEventDestroy = 0;
    static constexpr int32_t kEventActionResult = 19;
    static constexpr uint32_t kStrikeCountdownMilliseconds = 10000;
    void SetSquadHandler(GameSquadHost* squads) { mSquadHandler = squads; }

    // Object walks up the parent chain are cut here, so a parent loop in
    // the registry cannot hang the frame.
    static constexpr int kMaxParentDepth = 64;

    // What the squad-definition manager's host reads of the hub.
    const GameHud* GetHud() const override { return mHud; }
    KorvaneGameHost* GetGameHost() const override { return mHost; }
    GameWorldHost* GetWorldHost() const override { return mWorld; }
    GameSquadHost* GetSquadHandler() const override { return mSquadHandler; }

    // A system chat line; a centre message of the key for 2.0 s (nothing
    // without a HUD host).
    void PrintChatLine(const std::string& text) override;
    void ShowHUDMessage(const std::string& key) override;
    // The player avatar's empire, 3 without one.
    int32_t GetPlayerEmpire() const override;
    bool IsMapUseRestricted() const;
    bool IsPlayerIncapacitated() const;
    void SetPlayerVisible(bool visible);
    // A client-only object (front-end previews); null when the type is unknown.
    GameObject* CreateLocalObject(uint16_t guid, const char* typeName, const Vector3d& position,
                                  const std::array<int32_t, 3>& orientation, bool dead) override;
    // A front-end preview joins the client objects' frame: the manager's
    // clock ticks it (animation, fades) though it stands in no world.  False
    // without a client object or a client object manager.
    bool AddPreviewObject(GameObject& object) override;
    void RemoveFromSpatialWorld(GameObject& object);
    void OnColorSchemeChanged(int32_t code);
    // The HUD colour table's notice after every store (its change callback).
    void OnColorChanged(int32_t index) { OnColorSchemeChanged(index); }
    static constexpr int32_t kColorCodeDeployables = 35;
    // Codes broadcast when the orbital shuttles change state (1 to 4).
    static constexpr uint32_t kCodeShuttleStateFirst = 224;
    static constexpr uint32_t kCodeIncentivesChanged = 1;

    // --- small helpers -------------------------------------------------------------
    // The hint n (1 to 99) in the UI's message dialog; 0 shows nothing.
    void ShowMonolithHint(int32_t n);
    // True when `to` lies in front of `from` or level with it.
    static bool IsAhead(const GameObject* from, const GameObject* to);
    static bool IsOpenDoor(const GameObject* object);
    bool AssetExists(const char* name) const;
    void SendMissionAction(const std::string& name) override;
    // False when no spawn vehicle is near.
    bool RequestRespawnAMSInfo(uint8_t flag, uint32_t count);
    int32_t GetGameStateValue() const;
    // The show-physics debug switch: the draw step draws the physics too.
    void SetPhysicsDebugDraw(bool on) { mPhysicsDebugDraw = on; }
    // The player object's eye pose (the view's target); nothing without a
    // player object.
    void GetPlayerEyePose(Vector3d& position, std::array<int32_t, 3>& angles) override;
    // The player object's world pose, which the view's camera follows (the
    // eye pose when its client object does not answer); true when the
    // object settled the camera itself, which the view shows as a forced
    // external view.
    bool GetPlayerWorldPose(Vector3d& position, std::array<int32_t, 3>& angles);
    // The camera manager of the view that shows this session (not owned).
    void SetCameraManager(CameraManager* camera) { mCameraManager = camera; }
    CameraManager* GetCameraManager() const override { return mCameraManager; }

private:
    // Code 58 of a watched object: every list of the hub forgets it.
    void OnObjectGoing(GameObject* subject);
    void SubscribeSessionCodes(GameObjectManager& manager);
    void WatchPlayerCodes(GameObject* object, bool on);
    void UnsubscribeSessionCodes(GameObjectManager& manager);
    void OnDuplicateGuid(uint16_t guid);
    // The object of a state message when it exists and is of the kind; else
    // the Network error ("Received <what> state for object ...") and null.
    GameObject* FindStateObject(uint16_t guid, uint32_t typeId, const char* what, const char* kind);
    // Posts a reload-like event to the weapon's controller (with the weapon's
    // guid) when it holds the weapon, else to the weapon; false without a
    // controller.
    bool PostWeaponEvent(Weapon& weapon, int32_t kind);
    bool IsPlayerOrItsContainer(const GameObject* object) const;

    GameStateBits mStateBits;
    KorvaneGameHost* mHost = nullptr;
    GameWorldHost* mWorld = nullptr;
    // The parts SetHud gave, and mHud pointing at them while a HUD is set.
    std::unique_ptr<GameHud> mHudParts;
    const GameHud* mHud = nullptr;
    CameraManager* mCameraManager = nullptr;
    ClientObjectHost* mClientObjects = nullptr;
    GameSoundLinks mSound;
    std::vector<GameObject*> mMapObjects;
    // The force dome around the player, kept by the force-field manager.
    uint16_t mPlayerDomeGuid = 0;
    GameObject* mInspectedObject = nullptr;
    Vector3d mCrosshairHitPoint;
    Vector3d mListenerPosition;
    bool mIndoors = false;
    // What the weather was last told.
    bool mWeatherIndoors = false;
    const FrameObservers* mFrameObservers = nullptr;
    float mSanctuaryTimer = 0.0f;
    int32_t mDeadState = 0;
    Settings* mOptions = nullptr;
    GameObject* mUseHintVehicle = nullptr;
    GameObject* mNearbyTerminals[2] = {nullptr, nullptr};
    GameObject* mDeconstructTarget = nullptr;
    int32_t mNameDisplayMode = 0;
    // Set while a server message changes the shared objects, so their
    // notices are not reported back.
    bool mApplyingServerState = false;
    GameObjectManager* mObjectManager = nullptr;
    std::unique_ptr<LoadMapRequest> mLoadMapRequest;
    std::unique_ptr<SessionRegistryLinks> mRegistryLinks;
    // What the client zone data asks of this session (made with it).
    std::unique_ptr<SessionZoneDataHost> mZoneDataHost;
    std::unique_ptr<SyncRecord> mSyncRecord;
    std::unique_ptr<TimedEventManager> mTimedEvents;
    std::unique_ptr<ClientGameStateManager> mGameState;
    std::unique_ptr<ClientGameObjectManager> mOwnedObjects;
    // Over the owned manager; declared after it, so it goes first.
    std::unique_ptr<ClientForceFieldManager> mForceFields;
    // Made with the session; the world's scan and reset reach it.
    std::unique_ptr<NearbyObjectProcessor> mNearbyObjects;
    std::unique_ptr<DeployableObjectProcessor> mDeployables;
    int32_t mBendCount = 0;
    // One view per guid, so that a handler may hold several objects (a
    // hacker and his target) and compare them with the player's.
    std::unordered_map<uint16_t, SharedPlayObject> mObjectViews;
    GameObject* mPlayerObject = nullptr;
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
    uint8_t mNearbyState = 0;
    std::array<uint32_t, 2> mBlockingValues{};
    uint16_t mCurrentTube = 0;
    // The device-lost bit at the last update; empty before the first.
    std::optional<bool> mDeviceLost;
    bool IsInPlayersFacility(GameObject& object) const;
    void SendOrderTerminalBug(GameObject& terminal);
    KorvaneFirstPerson* mFirstPerson = nullptr;
    GameObject* mUseHintBuilding = nullptr;

    // --- session core: auto reload, the player's set-up, the finer use rules,
    //     ball and parent notices, outfit domain, cavern progress, message
    //     scripts ----------------------------------------------------------------
public:
    static constexpr int kEventOutfitDomain = 6;
    static constexpr int kEventCavernProgress = 8;
    static constexpr int kEventMessageScript = 12;
    static constexpr uint32_t kOutfitDomainMilliseconds = 5000;
    // The local waypoints of a carried ball by the carrier's empire.
    static constexpr int32_t kBallWaypoints[3] = {50, 49, 51};
    // The nearby-object processor's state bits the player's changes set.
    static constexpr uint8_t kNearbyPlayerChanged = 0x2;
    static constexpr uint8_t kNearbyInDeployedVehicle = 0x20;
    uint8_t GetNearbyState() const { return mNearbyState; }
    // The facility the player stands in (kept by the facility check).
    void SetCurrentFacility(GameObject* facility) { mCurrentFacility = facility; }
    GameObject* GetCurrentFacility() const { return mCurrentFacility; }

private:
    // Steps of SetPlayerObject that need the client objects.
    void ReleasePlayerControl(GameObject& old);
    void TakePlayerControl(GameObject& object, bool firstSpawn);
    void OnBallCarrierChanged(GameObject& subject, uint32_t value);
    void OnPlayerParentChanged(GameObject* oldParent, uint32_t oldSlot, GameObject* newParent);
    GameObject* mCurrentFacility = nullptr;
    bool mOutfitDomainPending = false;
    // The session made the process's statistics handler (and deletes it).
    bool mOwnsStatistics = false;
    // Whether the last player avatar was spectating when it was replaced.
    bool mRestoreStance = false;
    // Made over the object manager and gone before it (they watch its codes).
    std::unique_ptr<SessionSquadDefinitionHost> mSquadDefinitionHost;
    std::unique_ptr<ClientSquadDefinitionManager> mSquadDefinitions;
    std::unique_ptr<TacticsLayer> mTactics;
    void ChatLocalized(const std::string& key, const std::vector<std::string>& args);
    GameSquadHost* mSquadHandler = nullptr;
    bool mPhysicsDebugDraw = false;
    // --- owned session managers: name display, splash damage, squad handler,
    //     outfits and battle plans -------------------------------------------
public:
    // The client vehicle kind of the orbital shuttle.
    static constexpr int32_t kOrbitalShuttleKind = 12;

private:
    // Step 3 of the player's set-up: the orbital shuttle's experience event
    // goes out once per session.
    void RaiseOrbitalShuttleEvent(GameObject& avatar);
    std::array<std::unique_ptr<SessionManager>, static_cast<size_t>(SessionManagerKind::kCount)>
        mManagers;
    bool mOrbitalShuttleEventRaised = false;

    // The game's parts.  Declared last, they go before the game's own
    // members.
    friend class GameMessageReceiver;
    friend class KorvaneGameMapLoad;
    friend class KorvaneGameWorldDraw;
    friend class KorvaneGameWatches;
    friend class KorvaneGameManagers;
    friend class KorvaneGameActions;
    friend class KorvaneGameMessageScripts;
    friend class KorvaneGameShots;
    friend class KorvaneGameStateReports;
    friend class KorvaneGameCommands;
    friend class KorvaneGameFrame;
    friend class KorvaneGameCrosshair;
    friend class KorvaneGameFirstPerson;
    friend class KorvaneGameActionBar;
    friend class KorvaneGameWarp;
    friend class KorvaneGameIncentives;
    friend class KorvaneGameVoice;
    friend class KorvaneGameFeedback;
    friend class KorvaneGameImplants;
    friend class KorvaneGameRespawn;
    friend class KorvaneGameDeployFeedback;
    friend class KorvaneGameLights;
    friend class KorvaneGameBinds;
    friend class KorvaneGameZones;
    friend class KorvaneGameUseHints;
    friend class KorvaneGameFire;
    friend class KorvaneGameLockOn;
    friend class KorvaneGameDetection;
    friend class KorvaneGameMounting;
    GameMessageReceiver mReceiver{*this};
    KorvaneGameMapLoad mMapLoad{*this};
    KorvaneGameWorldDraw mWorldDraw{*this};
    KorvaneGameWatches mWatches{*this};
    KorvaneGameManagers mManagersPart{*this};
    KorvaneGameActions mActions{*this};
    KorvaneGameMessageScripts mMessageScripts{*this};
    KorvaneGameShots mShots{*this};
    KorvaneGameStateReports mStateReports{*this};
    KorvaneGameCommands mCommands{*this};
    KorvaneGameFrame mFrame{*this};
    KorvaneGameCrosshair mCrosshair{*this};
    KorvaneGameFirstPerson mFirstPersonPart{*this};
    KorvaneGameActionBar mActionBar{*this};
    KorvaneGameWarp mWarp{*this};
    KorvaneGameIncentives mIncentives{*this};
    KorvaneGameVoice mVoiceChat{*this};
    KorvaneGameFeedback mFeedback{*this};
    KorvaneGameImplants mImplants{*this};
    KorvaneGameRespawn mRespawn{*this};
    KorvaneGameDeployFeedback mDeployFeedback{*this};
    KorvaneGameLights mLights{*this};
    KorvaneGameBinds mBinds{*this};
    KorvaneGameZones mZones{*this};
    KorvaneGameUseHints mUseHints{*this};
    KorvaneGameFire mFire{*this};
    KorvaneGameLockOn mLockOn{*this};
    KorvaneGameDetection mDetector{*this, *this};
    KorvaneGameMounting mMounting{*this};
};
