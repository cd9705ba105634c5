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
#include "knclient/game/links/GameStateBits.h"
#include "knclient/game/links/LoadMapRequest.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/ClientGameStateManager.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/DeployableObjectProcessor.h"
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knclient/game/objects/SharedPlayObject.h"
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

// The landed sound pieces the session drives; any may be null.
struct GameSoundLinks {
    SoundSystem* sound = nullptr;
    MusicManager* music = nullptr;
    AmbientSoundFactory* ambient = nullptr;
    VehicleSoundManager* vehicles = nullptr;
};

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
                    public E3D_RayTraceCallback,
                    public KorvaneGameInterface,
                    public SocialGameInterface,
                    public GameObjectObserver,
                    public PhysicsSession,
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

    // Collaborators (not owned).  Without a host the hub talks to nobody;
    // without the others it acts as a client without those subsystems.
    void SetHost(KorvaneGameHost* host) { mHost = host; }
    void SetWorld(GameWorldHost* world) {
        mWorld = world;
        WireClientObjects();
    }
    // The HUD's parts (null or a part-less GameHud: a client without a HUD).
    void SetHud(const GameHud& hud);
    void SetClientObjects(ClientObjectHost* clientObjects);
    ClientObjectHost* GetClientObjects() const { return mClientObjects; }
    // The force-field manager over the session's own object manager; null
    // without one.
    ClientForceFieldManager* GetForceFields() const { return mForceFields.get(); }
    NearbyObjectProcessor* GetNearbyObjects() const { return mNearbyObjects.get(); }
    DeployableObjectProcessor* GetDeployables() const { return mDeployables.get(); }
    // The music starts its session state with the session: silent until
    // the title intro (none without its file), then what the zone asks for.
    void SetSound(const GameSoundLinks& links);
    const GameSoundLinks& GetSoundLinks() const { return mSound; }
    // Creates the session's managers with what exists so far; the shared
    // objects' own defaults (standard ammunition, vehicle children) are the
    // server's to send, so they are switched off.  True when all were made.
    bool Initialize();
    ClientGameStateManager* GetGameState() const { return mGameState.get(); }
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
    ClientGameObject* OwnedClientOf(const GameObject* object) const;
    ClientGameObjectManager* GetOwnedObjectManager() const { return mOwnedObjects.get(); }
    // Connects the registries a world session needs (experience events,
    // squad lookups, the buildings' zone data); kept until destruction.
    void StartWorldSession();
    SessionRegistryLinks* GetRegistryLinks() const { return mRegistryLinks.get(); }
    GameObjectManager* GetObjectManager() const { return mObjectManager; }
    // The game-wide properties record; null without an object manager or
    // while its records hold none.
    GameProperties* GetGameProperties() const;
    // Every object strictly inside the radius, of any kind; empty without
    // an object manager.
    void FindObjectsInRadius(const Vector3d& point, float radius,
                             std::vector<GameObject*>& objects) const;

    // State bits; an index above 33 throws std::out_of_range.
    bool TestStateBit(size_t bit) const { return mStateBits.Test(bit); }
    void SetStateBit(size_t bit, bool on = true) { mStateBits.Set(bit, on); }

    // --- per frame -------------------------------------------------------
    // The game's frame: the steps of GameStep in their order.
    void Update(float dt);
    // Told after each step of Update (null: nobody); they outlive the hub's
    // frames.
    void SetFrameObservers(const FrameObservers* observers) { mFrameObservers = observers; }
    // The key maps changed the avatar's movement: report this frame.
    void OnMovementChanged() { mNextStateReport = 0; }
    // The avatar reads the active key maps; game action 29 is push-to-talk.
    void ProcessKeyMap(KeyMapManager& keys);
    // The overhead map opened or shut: the player's avatar takes the map's
    // key set or gives it back.
    void OnOverheadMapToggled(bool open);
    // True when a report went out.
    bool ReportPlayerState();
    // The player's own projectiles whose state this client reports (kinds
    // that exist on remote clients); watched for their detonation and end.
    void AddOwnProjectile(GameObject* projectile);
    // A projectile this client spawned: its detonation is reported here.
    void WatchProjectile(GameObject* projectile);
    bool IsOwnProjectile(const GameObject* projectile) const;
    // A timed use of the player shown as a progress bar (start and end ms).
    void SetActionTimes(uint32_t start, uint32_t end);
    bool HasActionTimes() const { return mActionTimes.has_value(); }
    void ShowActionBar(GameObject* object);
    // The object under the crosshair (null: none); watched until it goes.
    void SetInspectedObject(GameObject* object);
    GameObject* GetInspectedObject() const { return mInspectedObject; }
    // The player's dead state 0 to 3.
    void SetDeadState(int32_t state) { mDeadState = state; }

    // --- ray traces ----------------------------------------------------------
    // Queues the crosshair's ray through the object manager's engine; state
    // bit 1 is set until its result arrives.  False when nothing was queued.
    bool QueueCameraRay(const Vector3d& from, const Vector3d& to);
    void OnRayTraceResult(bool hit, const RayTraceHit& record) override;
    bool FilterHit(uint32_t objectId, const Vector3d& position) override {
        (void)position;
        return AcceptRayTraceHit(static_cast<int32_t>(objectId));
    }
    // Whether the object of the guid stops the crosshair's ray.
    bool AcceptRayTraceHit(int32_t guid) const;
    const Vector3d& GetCrosshairHitPoint() const { return mCrosshairHitPoint; }
    void ResetWorldState();

    // --- player ----------------------------------------------------------
    void SetPlayerObject(GameObject* object, uint32_t valueA, uint32_t valueB);
    // False (after a logged error) when the guid names no object.
    bool SetPlayerObjectByGuid(uint16_t guid, uint32_t valueA, uint32_t valueB);
    GameObject* GetPlayerObject() const { return mPlayerObject; }
    // The force field that holds the player (0: none); the force-field
    // manager keeps it.
    uint16_t GetPlayerDomeGuid() const { return mPlayerDomeGuid; }
    void SetPlayerDomeGuid(uint16_t guid) { mPlayerDomeGuid = guid; }
    // --- PhysicsSession: what the physics step reads of the session -----------
    // The player's client object (null before one exists) and the client
    // objects of the sphere packs around a point.
    PhysicsOwner* GetPhysicsPlayer() override;
    void FindOwnersInRadius(const Vector3d& center, float radius,
                            std::vector<PhysicsOwner*>& out) override;
    bool HasObjectManager() override { return mObjectManager != nullptr; }
    bool IsDeveloperSwitchOn() override { return TestStateBit(kBitOffline); }
    uint32_t GetDebugFlags() override;
    GameObject* GetPlayerAvatar() const;
    // The same object typed as the avatar it is checked to be; null when the
    // player object is no avatar.
    Avatar* PlayerAvatar() const;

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
    // Creates the objects of the loaded map (stage 3).
    void LoadMapObjects();
    const std::vector<GameObject*>& GetMapObjects() const { return mMapObjects; }
    // The key names a string-table text whose placeholders take the two
    // arguments; without it the link-lost page shows no text.
    void LeaveWorld(bool quit, const std::string* key = nullptr, const std::string* arg1 = nullptr,
                    const std::string* arg2 = nullptr);
    // True while the current zone is a virtual training zone.
    static bool IsTrainingZone();
    // The last map requested in this process and the wall-clock second of
    // the request.
    struct LastMapRequest {
        std::string mapName;
        int64_t wallSeconds = 0;
    };
    static const LastMapRequest& GetLastMapRequest();
    const LoadMapRequest* GetLoadMapRequest() const { return mLoadMapRequest.get(); }
    const std::string& GetMapName() const { return mMapName; }
    const std::string& GetZoneCode() const { return mZoneCode; }
    int32_t GetZone() const { return mZone; }
    const LocalGuidFactory* GetGuidFactory() const { return mGuidFactory.get(); }
    const LocalGuidFactory* GetZoneGuidFactory() const { return mGuidFactory2.get(); }

    // --- commands and actions ---------------------------------------------
    bool HandleCommand(int id, const ArgList& args) override;
    bool DoAction(int action);
    // Uses the target with the held item (or none); with the flag the item
    // is applied as its class says.
    void UseItem(GameObject* target, GameObject* item, bool flag);
    // The shortcut key of the slot.
    void UseShortcut(int32_t slot);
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
    // The user's first-time help switch: on starts the help watcher on the
    // player's avatar (when there is one), off stops a running watcher.
    void SetHelpWatcher(bool on);
    // The user options the actions change and the frame reads (null: none).
    void SetOptions(Settings* options) { mOptions = options; }
    Settings* GetOptions() const { return mOptions; }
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
    // Views of the shared objects for the sessions: one per guid, each
    // pointing at the object of its last call.
    PlayObjectInterface* GetClientObject(uint16_t guid) override;
    PlayObjectInterface* GetLocalPlayerObject() override;
    // The session's view of the object (the same view for the same guid).
    SharedPlayObject* ViewOf(GameObject& object);
    // A trade only with a soldier of the player's empire, while the player
    // has an avatar.
    bool CanTradeWith(PlayObjectInterface& avatar) override;
    // The "game ignore trade requests" option: 0 accepts everyone the empire
    // rule lets through, 1 only a soldier sharing the player's squad,
    // platoon or outfit, anything else nobody.  Never without both soldiers.
    bool AcceptsTradeFrom(PlayObjectInterface& inviter) override;
    static constexpr int32_t kTradeAcceptAll = 0;
    static constexpr int32_t kTradeIgnoreStrangers = 1;
    // The friends manager's ignore list, without regard to letter case.
    bool IsIgnored(const std::string& name) override;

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
    TimedEventManager* GetTimedEvents() const { return mTimedEvents.get(); }
    // Starts the "bending" sequence: one step now, then every 6 s up to four.
    void StartBending(uint32_t delay);
    int32_t GetBendCount() const { return mBendCount; }
    // Weapons whose delayed shot waits for its timed event.
    size_t GetDelayedShotCount() const { return mDelayedShots.size(); }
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
    void OnReceive(const PlayerStateMessage& message) override;
    void OnReceive(const VehicleStateMessage& message) override;
    void OnReceive(const FrameVehicleStateMessage& message) override;
    void OnReceive(const ProjectileStateMessage& message) override;
    void OnReceive(const ObjectHeldMessage& message) override;
    void OnReceive(const ArmorChangedMessage& message) override;
    void OnReceive(const PlayerStateShiftMessage& message) override;
    // The player's own avatar goes into stasis (the drop-pod choice) or out.
    void OnReceive(const PlayerStasisMessage& message) override;
    void OnReceive(const TargetingInfoMessage& message) override;
    void OnReceive(const KorvaneAttributeMessage& message) override;
    void OnReceive(const KorvaneStringAttributeMessage& message) override;
    using KorvaneGameInterface::OnReceive;
    // --- weapons and projectiles ---------------------------------------------
    void OnReceive(const WeaponFireMessage& message) override;
    void OnReceive(const WeaponDryFireMessage& message) override;
    void OnReceive(const WeaponJammedMessage& message) override;
    void OnReceive(const ReloadMessage& message) override;
    void OnReceive(const ChangeFireModeMessage& message) override;
    void OnReceive(const ChangeAmmoMessage& message) override;
    void OnReceive(const ChangeFireStateMessage& message) override;
    void OnReceive(const FireHintMessage& message) override;
    // A laze weapon's point as the server confirms it.
    void OnReceive(const WeaponLazeTargetPositionMessage& message) override;

    // What the spawn ray of a local shot hit on its way from the shooter to
    // the muzzle.
    struct SpawnRayHit {
        static constexpr uint32_t kHit = 1u << 0;
        static constexpr uint32_t kHitForceDome = 1u << 1;
        static constexpr uint32_t kHitWater = 1u << 2;
        static constexpr uint32_t kHitPassOn = 1u << 3;
        uint32_t flags = 0;
        uint32_t objectId = 0;
        Vector3d point;
        Vector3d normal;
        uint32_t value = 0;
    };
    // The player's weapon fired (charged: a charged or delayed shot coming
    // due).
    void OnLocalWeaponFired(Weapon& weapon, float charge, bool charged);
    // Makes the projectiles of one local shot; false when none could be made.
    bool SpawnLocalProjectile(Weapon& weapon, float charge, std::array<int32_t, 3>& aim,
                              std::vector<Projectile*>& created, SpawnRayHit& rayHit);
    // Another holder's weapon fired: this client makes its own copies.
    void SpawnRemoteProjectile(Weapon& weapon, float charge);
    void LaunchProjectile(Projectile& projectile, Weapon& weapon, const Vector3d& position,
                          const std::array<int32_t, 3>& orientation);
    // An instant fire mode's shot: the client weapon's target is hit at once
    // (reported with a stand-in projectile); without a live target the miss
    // (a laze weapon: its laze point) is reported.
    void FireInstantWeapon(Weapon& weapon);
    // Timed events 5 and 11 carry the weapon's guid (low 16 bits) and its
    // fire mode.
    static int32_t PackDeployEvent(uint16_t weaponGuid, uint32_t fireMode);
    // A remote shot whose path the camera cannot see is not made while the
    // tracer has more than this many queued requests.
    static constexpr int32_t kRemoteCullQueueLoad = 192;
    // The shot's first projectile: player guidance and the weapon's lock.
    void GuideFirstProjectile(Weapon& weapon, Projectile& projectile);
    // The projectile homes on the target (null: it stops homing).
    static void SetHomingTarget(Projectile& projectile, GameObject* target);
    // Whether another holder's shot is worth making here: not while the
    // tracer is busy and the camera cannot see the shot's straight path.
    bool IsRemoteShotWorthMaking(Weapon& weapon, GameObject& controller, const Vector3d& start,
                                 const std::array<int32_t, 3>& angles);
    // The root soldier's own state bit (his body animates in view): his
    // remote shots leave his weapon's muzzle.
    static constexpr uint32_t kClientBitMuzzleShots = 16;
    // The aim of a shot leaving the muzzle, by the projectile type's muzzle
    // mode: 1 the muzzle bone's own; 2 at the crosshair's point (or 50 units
    // along the eye); 3 at the battle frame's target.
    std::array<int32_t, 3> AimFromMuzzle(int32_t muzzleMode, GameObject& controller,
                                         const Vector3d& muzzle,
                                         const std::array<int32_t, 3>& muzzleAngles,
                                         const Vector3d& eye,
                                         const std::array<int32_t, 3>& eyeAngles);
    static constexpr float kMuzzleAimDistance = 50.0f;
    // Weapon state: its shots' lifetime follows its range.
    static constexpr uint32_t kWeaponRangeScaled = 12;
    // The horizontal velocity that lets a shot dropped from the weapon's
    // vehicle mount fall onto the weapon's aim point; zero when the weapon
    // is on no vehicle mount or the aim point is not below the mount.
    Vector3d GetDropVelocity(Weapon& weapon);
    static constexpr uint32_t kFireModeDropShots = 0x100;
    // 2 / 9.81: the square of a fall's time per unit of height.
    static constexpr float kFallTimeSquaredPerUnit = 0.20387359f;
    // The next stage of a multi-stage projectile, launched and watched; null
    // when it could not be made (the caller logs).
    GameObject* SpawnSecondStageProjectile(Projectile* first);
    // The lob that carries stage k from a first stage launched along its
    // orientation onto its target; zero otherwise.
    Vector3d GetLobVelocity(Projectile& first, int32_t stage);
    // A long-range shot tells the server where it will come down.
    void ReportLongRangeLanding(Projectile& projectile, GameObject& controller,
                                const Vector3d& start, const Vector3d& velocity);
    // A deployable weapon places its object (after its deploy time).
    void FireDeployable(Weapon& weapon);
    // Timed events 5 and 11: the deployment's end.
    void EndDeployment(int32_t eventValue, bool destroyHeld);
    // The guids of the player's own projectiles.
    LocalGuidFactory* GetProjectileGuidFactory() const { return mGuidFactory2.get(); }
    // Offset of a thrown grenade's start from the eye, in the eye's frame.
    static constexpr float kGrenadeOffset[3] = {0.0f, -0.5f, 0.175f};
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kWallBackOff = 0.01f;

    // --- seats, cargo and path rides --------------------------------------------
    // Avatar events the seat changes post (vehicle guid and seat with 6).
    static constexpr int32_t kEventMount = 6;
    static constexpr int32_t kEventDismount = 7;
    static constexpr int32_t kEventBail = 20;
    // A cargo door turns a quarter turn a second.
    static constexpr int32_t kCargoDoorRate = 4096;
    static constexpr uint32_t kCargoMessageMilliseconds = 2000;
    void MountVehicle(uint16_t soldierGuid, uint16_t vehicleGuid, uint32_t seat);
    void DismountVehicle(uint16_t soldierGuid, bool bail);
    // Checks the links of a vehicle mounted as cargo; changes nothing.
    void MountVehicleCargo(uint16_t mountingGuid, uint16_t childGuid, uint16_t value3,
                           uint32_t value4);
    // A vehicle becomes cargo of the carrier at the mount point number.
    void MountVehicle(uint16_t childGuid, uint16_t mountingGuid, uint16_t carrierGuid,
                      int32_t mountPoint);
    // A cargo vehicle leaves its carrier.
    void DismountVehicle(uint16_t childGuid, uint16_t dismountingGuid, bool bail);
    void OnReceive(const MountVehicleMsg& message) override;
    void OnReceive(const DismountVehicleMsg& message) override;
    void OnReceive(const MountVehicleCargoMsg& message) override;
    void OnReceive(const DismountVehicleCargoMsg& message) override;
    void OnReceive(const CargoMountPointStatusMessage& message) override;
    void OnReceive(const DelayedPathMountMsg& message) override;
    void OnReceive(const ServerVehicleOverrideMsg& message) override;
    // Where a path ride starts: four units beyond the path's first point,
    // away from the second, facing the second horizontally.
    static void ComputePathMountPose(const Vector3d& first, const Vector3d& second, Vector3d& start,
                                     std::array<int32_t, 3>& angles);

    // --- vehicles this client drives ------------------------------------------
    // A vehicle set in motion here is simulated and reported by this client
    // until it comes to rest or its drive time runs out.
    static constexpr float kDriveSeconds = 10.0f;
    static constexpr float kDriveReportSeconds = 0.25f;
    static constexpr float kDriveDownForce = -98.0f;
    // False for null, and for a listed vehicle (whose timer restarts).
    bool AddDrivenVehicle(GameObject* vehicle);
    void RemoveDrivenVehicle(GameObject* vehicle);
    bool IsDrivenVehicle(const GameObject* vehicle) const;
    void ClearDrivenVehicles();
    // One report of the vehicle; false when it is not listed or there is no
    // player avatar.
    bool UpdateDrivenVehicle(GameObject* vehicle, float dt);
    void UpdateDrivenVehicles(float dt);
    // The drive timer: seconds left while listed, -1 once finished, 0 once
    // removed; nullopt for a vehicle never driven.
    std::optional<float> GetDriveTimer(const GameObject* vehicle) const;

    // --- projectile stages -----------------------------------------------------
    // What a second stage's launch is made of.  Launched along the first
    // stage's own orientation, or from one of its stage points (a direction
    // in the first stage's frame).
    struct StageLaunch {
        bool alongOrientation = false;
        std::array<int32_t, 3> firstOrientation{0, 0, 0};
        Vector3d firstVelocity;
        bool inheritVelocity = false;
        float initialSpeed = 0.0f;
        // Added along the orientation: the lob towards the target.
        Vector3d lobVelocity;
        Vector3d stageDirection{1.0f, 0.0f, 0.0f};
    };
    // A stage launched along the orientation never leaves faster than this
    // on any axis.
    static constexpr float kStageSpeedLimit = 400.0f;
    static void ComputeStageLaunch(const StageLaunch& launch, Vector3d& velocity,
                                   std::array<int32_t, 3>& orientation);

    // --- lock-on ----------------------------------------------------------------
    // The lock target of the weapon among the candidates of its cone: the
    // inspected object first (key 0), then the weapon's current target (key
    // 0.1), then the others by their distance from the camera; an eligible
    // candidate other than the inspected object counts only when a ray from
    // the aim origin reaches it.  Null when none qualifies.
    GameObject* ChooseLockTarget(Weapon& weapon, const std::vector<GameObject*>& candidates,
                                 GameObject* currentTarget, const Vector3d& camera,
                                 const Vector3d& aimOrigin);
    // Per frame: each lock-capable weapon of the player picks its target
    // while lock-on runs (first person, an active living avatar whose client
    // state allows it), else its target is cleared.
    void UpdateLockOnTargets();
    // The weapon's lock target, handed to its client weapon; null when it
    // cannot lock or nothing qualifies.
    GameObject* SelectLockOnTarget(Weapon& weapon);
    // The objects in the lock cone (from the first-person muzzle when asked
    // and there is one, else from the camera) plus the inspected object when
    // it is alive and in range; the cone's apex becomes the aim origin.
    void CollectTargetCandidates(float angle, float range, bool useMuzzle,
                                 std::vector<GameObject*>& out);
    const Vector3d& GetAimOrigin() const { return mAimOrigin; }
    // The crosshair's label for the object (null clears it): its name, the
    // distance in green within the held weapon's range and red beyond it,
    // an avatar's update age while connected and an invulnerable mark.
    void UpdateInspectText(GameObject* object);
    static constexpr uint32_t kStaleStateMilliseconds = 500;
    // Lock-on runs for the player's own soldier: the base object's flag
    // of the local player (not a bit of the soldier's own table).
    static constexpr uint32_t kClientFlagLockOn = 1u << ClientObjectFlags::kPlayerObject;
    static constexpr float kInspectedLockKey = 0.0f;
    static constexpr float kCurrentTargetLockKey = 0.1f;

    // --- lock warning tones ---------------------------------------------------
    // State bits of the two tones.
    static constexpr size_t kBitLockingTone = 23;
    static constexpr size_t kBitLockedTone = 24;
    static constexpr float kLockToneVolume = 0.5f;
    // An enemy weapon's lock on the player changed.
    void OnWeaponLocking(Weapon& weapon);
    void OnWeaponLocked(Weapon& weapon);
    void OnWeaponLockReleased(Weapon& weapon);
    // The tone that plays (0: none).
    uint32_t GetLockToneHandle() const { return mLockToneHandle; }
    size_t GetLockingWeaponCount() const { return mLockingWeapons.size(); }
    size_t GetLockedWeaponCount() const { return mLockedWeapons.size(); }
    // The player's own weapons' tones: a seeking weapon plays its "seeking"
    // sound, a locked one its "lock" sound (each from its client record);
    // a weapon is in one set at most.  Nothing plays while sound is off.
    void StartTargetSeekTone(Weapon& weapon);
    void StartTargetLockTone(Weapon& weapon);
    void StopTargetTones(Weapon& weapon);
    size_t GetSeekingToneCount() const { return mSeekingTones.size(); }
    size_t GetLockedToneCount() const { return mLockedTones.size(); }
    // The weapon's aim target reported upstream (ObjectDetectedMessage with
    // the player's guid twice and the report kind).
    void SendObjectDetected(GameObject* object, int32_t kind);

    // --- use prompts ----------------------------------------------------------
    static constexpr size_t kBitStrikeTargetChosen = 17;
    static constexpr size_t kBitStrikeCountdown = 19;
    static constexpr size_t kBitDriverUseA = 20;
    static constexpr size_t kBitDriverUseB = 26;
    // The nearby-object scan's state byte.
    static constexpr uint8_t kNearbyDeconstruct = 0x4;
    static constexpr uint8_t kNearbyHacking = 0x8;
    static constexpr int32_t kUseHintStrikeCountdown = 97;
    // This frame's use-hint code (mUseMode).
    void UpdateUseHint();
    // Shows the prompt of this frame's code.
    void ShowUseHint();
    // The vehicle hint the nearby-object scan chose (0: none).
    void SetUseHintCode(int32_t code) { mUseHintCode = code; }
    int32_t GetUseHintCode() const { return mUseHintCode; }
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
    // An orbital strike falls at the game-clock time; the countdown runs.
    void StartStrikeCountdown(uint32_t time);

    // --- hacking checks -------------------------------------------------------
    // What stands in the way of the avatar hacking the target: 0 nothing; 1
    // not possible here; 2 own building's terminal not hacked; 3 a neutral
    // terminal hacked by the own empire; 4 no friendly link; 5 a capitol
    // without enough friendly links; 6 a capitol under its force dome; 7 the
    // neutral bases an empire-3 player may hold are all held.
    int32_t CheckHackTarget(GameObject* avatar, GameObject* target);
    static constexpr float kJackReach = 3.0f;
    static constexpr uint32_t kJackCollisionMask = 6;

    // --- vehicle use hints -----------------------------------------------------
    static constexpr float kUseHintRange2 = 225.0f;
    static constexpr float kUseHintHeight = 1.6f;
    static constexpr float kTrunkReach = 2.25f;
    static constexpr int32_t kUseHintMount = 57;
    static constexpr int32_t kUseHintTrunk = 56;
    // A hinted vehicle inside a building: parked in its bay, or in a
    // building being captured.
    static constexpr int32_t kUseHintInBay = 84;
    static constexpr int32_t kUseHintBuildingCaptured = 85;
    // An equipment zone refused by the vehicle's access permissions, or
    // one that waits for the vehicle to deploy.
    static constexpr int32_t kUseHintEquipmentRefused = 62;
    static constexpr int32_t kUseHintNotDeployed = 58;
    // The client vehicle's own state bit that keeps its equipment closed.
    static constexpr uint32_t kClientBitEquipmentClosed = 27;
    const VehicleEquipmentMountZone* GetUseHintEquipmentZone() const {
        return mUseHintEquipmentZone;
    }
    const VehicleCargoMountZone* GetUseHintCargoZone() const { return mUseHintCargoZone; }
    // A driver's cargo hints: the place's reach, and the codes of a refusal.
    static constexpr float kCargoReach = 2.5f;
    static constexpr int32_t kUseHintCargoClassRefused = 68;
    static constexpr int32_t kUseHintCargoVehicleRefuses = 70;
    static constexpr int32_t kUseHintCargoRefused1 = 69;
    static constexpr int32_t kUseHintCargoRefused2 = 71;
    static constexpr int32_t kUseHintCargoRefused = 72;
    // Equipment zone flag: the zone serves aircraft in the air.
    static constexpr uint32_t kZoneFlagAirborne = 8;
    // Vehicle kind never offered equipment from the driver's seat.
    static constexpr int32_t kVehicleKindNoEquipment = 34;
    static constexpr int32_t kFlightStateTransition = 4;
    // The nearby-object scan's vehicle step: the hint code, the vehicle and
    // the seat zone it speaks of.
    void UpdateVehicleUseHint(const std::vector<GameObject*>& nearby);
    // Forgets the hinted vehicle and zones (and their watch).
    void ClearUseHintVehicle();
    // Watches the hinted vehicle's codes 58 and 44.
    void WatchUseHintVehicle();
    GameObject* GetUseHintVehicle() const { return mUseHintVehicle; }
    const VehicleMountZone* GetUseHintSeatZone() const { return mUseHintSeatZone; }
    // The use-hint code a seat refusal reason gives; 0 for none.
    static int32_t SeatRefusalHint(int32_t reason);

    // --- enemy detection ------------------------------------------------------
    // Detection levels run from 0 to this many seconds of sight.
    static constexpr float kFullDetection = 3.0f;
    static constexpr float kScanRange2 = 62500.0f;
    static constexpr float kFriendNear2 = 3600.0f;
    static constexpr float kFriendFar2 = 40000.0f;
    static constexpr float kEnemyNear2 = 1600.0f;
    static constexpr float kEnemyFar2 = 40000.0f;
    static constexpr float kEnemyFarTargeting2 = 62500.0f;
    static constexpr float kTraceRange2 = 90000.0f;
    static constexpr float kAimLength = 300.0f;
    // The implant type that widens the sight range.
    static constexpr int32_t kTargetingImplantType = 1;
    // The implant type whose wearer hears enemies within its range (the
    // first value of its record's effect data).
    static constexpr int32_t kAudioAmplifierImplantType = 2;
    // What the session knows of one object it may see.
    struct DetectionState {
        static constexpr uint32_t kInSightRange = 0x10000;
        static constexpr uint32_t kLineOfSight = 0x20000;
        float level = 0.0f;
        float rate = 0.0f;
        uint32_t flags = 0;
        bool detected = false;
        // Game-clock time of the last targeting reply about the object; 0
        // for none.
        uint32_t targetingReplyTime = 0;
    };
    // Per frame while the map window exists.
    void UpdateDetection(float dt);
    void OnReceive(const ObjectDetectedMessage& message) override;
    // Reports one object the player's weapon detected.
    void ReportDetectedObject(GameObject* object, uint32_t value);
    // Reports every object in sight as entering it.
    void RefreshTargetingImplant();
    uint32_t GetTargetingRefreshTime() const { return mTargetingRefreshTime; }
    bool IsDetected(const GameObject* object) const;
    bool IsInSightList(const GameObject* object) const;
    void GetDetectedObjects(std::vector<GameObject*>& out) const;
    bool RemoveFromSightList(GameObject* object);
    // The detection state of an object; null before the scan first met it.
    const DetectionState* GetDetectionState(const GameObject* object) const;
    bool HasTargetingImplant() const;
    // Game-clock time the player's last targeting request went out.
    uint32_t GetTargetingRequestTime() const { return mTargetingRefreshTime; }
    // The server said this avatar, driving a vehicle near the player, is
    // link-dead (his name shows " (LD)"), until it says he is back or the
    // avatar goes.
    bool IsLinkDead(const GameObject& avatar) const;
    // The object's detection mark takes the value, flagged when the player's
    // audio amplifier hears it: an enemy of the player's avatar within the
    // active implant's range.
    void RefreshDetection(GameObject& object, uint32_t value);

    // --- first-person view, muzzles, prompts, help and name tags ---------------
    // The first-person view (not owned; null: none): a charged or delayed
    // shot of the player replays its fire animation there.
    void SetFirstPerson(KorvaneFirstPerson* view) { mFirstPerson = view; }
    KorvaneFirstPerson* GetFirstPerson() const { return mFirstPerson; }
    // Where a shot of the weapon starts: the first-person muzzle (barrel 0)
    // for the player's own weapon seen from inside, else the muzzle of the
    // fire mesh's next barrel.  False without a muzzle.
    bool GetMuzzle(Weapon& weapon, Vector3d& point, std::array<int32_t, 3>& angles,
                   int32_t& barrel);
    // The first-person weapon model's muzzle: the view's own when it has a
    // weapon model, else what the client objects know of it.
    bool GetFirstPersonMuzzle(Vector3d& point, std::array<int32_t, 3>& angles);
    // What the crosshair's label may speak of: the inspected object unless
    // it is hidden from the player (cloaked enemies, wrecks, other empires'
    // objects, other contexts); a map object stands for its game object.
    GameObject* FilterInspectedObject(GameObject* object);
    static constexpr uint32_t kClientFlagAnyEmpire = 1u << 4;
    // The hacking tool's prompt for what the player aims at; true when it
    // took the frame's prompt (shown, refused, or a hack already running).
    bool ShowHackHint();
    // The avatar's client flag: the prompt allowed the hack.
    static constexpr uint32_t kClientFlagHackAllowed = 0x100000;
    // The nearby-object scan's building step: the nearest building with a
    // use hint while the player is on foot.
    void FindNearestHintBuilding();
    GameObject* GetUseHintBuilding() const { return mUseHintBuilding; }
    // First-time help for the inspected object once the player has stood
    // near it long enough; runs while state bit 30 is set.
    void UpdateInspectHelp(float dt);
    float GetInspectTimer() const { return mInspectTimer; }
    static constexpr size_t kBitInspectHelp = 30;
    // The draw step: the objects' overlays for the camera in the name-tag
    // mode, then the name tags (not under a full-screen page).
    void DrawObjectOverlays(const Vector3d& camera, int32_t mode);
    void DrawNameTags();
    // The world pass of the frame after the engine front's world: the
    // active client objects draw for the view, then the first-person view
    // and the objects' overlays.  EndWorldPass closes the pass with the
    // engine front's finish.
    void DrawClientObjects(const Vector3d& eye, float dt);
    void EndWorldPass(float dt);

    // --- death, respawn and player state ----------------------------------------
    static constexpr size_t kBitImprintExpires = 25;
    static constexpr size_t kBitChatSilenced = 31;
    // Spawn options are bit positions of a 32-bit set.
    static constexpr uint32_t kSpawnOptionCount = 32;
    void OnReceive(const AvatarDeadStateMessage& message) override;
    int32_t GetDeadState() const { return mDeadState; }
    // The HUD's respawn menu: the avatar asks to be released.
    void RequestRelease();
    // The overhead map's respawn controls.
    void RequestSpawn(uint32_t value1, uint16_t value2, uint32_t value4);
    // An option beyond the set answers false.
    [[nodiscard]] bool IsSpawnOptionAllowed(uint32_t option) const;
    // False (and nothing changes) for an option beyond the set.
    bool SetSpawnOption(uint32_t option, bool on);
    uint32_t GetSpawnOptions() const { return mSpawnOptions; }
    // Shows or hides the action progress bar of the object.
    void SetActionProgress(uint16_t guid, bool show, uint32_t type);
    GameObject* GetActionBarObject() const { return mActionBarObject; }
    // True when the player's avatar, outside any container, was uncloaked.
    bool UncloakPlayer();
    void SetChatSilenced(bool on);
    bool IsCommandChatSilenced() const { return mStateBits.Test(kBitChatSilenced); }

    // Special lights: each saves the light setup in use and restores it.
    void BeginNightVision();
    void EndNightVision();
    void BeginBallGunLight();
    void EndBallGunLight();
    void BeginTeleportLight();
    void EndTeleportLight();

    // --- implants -----------------------------------------------------------------
    void OnReceive(const AvatarImplantMessage& message) override;
    void OnReceive(const UseItemMessage& message) override;
    void OnReceive(const UnuseItemMessage& message) override;
    // Without a server the player's use of an object is answered here: the
    // object's interface opens by its class, as the server's answer to the
    // use (user, item, object) would open it.  False when nothing opened
    // (an unknown object, a user who is not the player, no HUD).
    bool OpenObjectView(uint16_t userGuid, uint16_t itemGuid, uint16_t objectGuid);
    // A shortcut-bar entry or the bank the server keeps for an avatar.
    void OnReceive(const CreateShortcutMessage& message) override;
    void OnReceive(const ChangeShortcutBankMessage& message) override;
    static constexpr int32_t kEventUseAvatar = 4;
    static constexpr int32_t kEventUseObject = 2;
    // Whether a request went out (or would, without a world session).
    bool ActivateImplant(uint32_t slot);
    // The implant test before a request goes out: the client avatar's
    // (through the client objects) or, without them, the shared avatar's.
    bool CanPlayerActivateImplant(Avatar& avatar, uint32_t slot, std::string& reason);
    bool DeactivateImplant(uint32_t slot);
    // Drawing an item: every active implant that may be switched off is.
    bool DeactivateAllImplants();

    // --- combat feedback and generic actions ------------------------------------
    // The HUD's direction marker of a hint always shows this magnitude.
    static constexpr float kHitHintMagnitude = 20.0f;
    static constexpr uint32_t kEmoteCount = 12;
    static constexpr uint32_t kCenterMessageMilliseconds = 2000;
    static constexpr uint32_t kImprintWarningMilliseconds = 5000;
    void OnReceive(const HitHint& message) override;
    void OnReceive(const GenericActionMessage& message) override;
    void OnReceive(const EmoteMsg& message) override;
    // Damage to the player or to what the player sits in.
    void OnReceive(const DamageMessage& message) override;
    void OnReceive(const DamageWithPositionMessage& message) override;
    static constexpr int32_t kEventDamage = 18;
    // False (after the debug line) for an invalid emote id or no avatar.
    bool Emote(uint16_t guid, uint32_t emote);
    void PlayErrorFeedbackSound();
    // The hit feedback of the player's last hit: the empire of what was hit
    // and how strongly (a siphon draining an enemy gives 0.45).
    void SetHitFeedback(int32_t empire, float strength) {
        mHitFeedbackEmpire = empire;
        mHitFeedbackStrength = strength;
    }
    int32_t GetHitFeedbackEmpire() const { return mHitFeedbackEmpire; }
    float GetHitFeedbackStrength() const { return mHitFeedbackStrength; }
    // A noise the player heard through his audio amplifier: its source, how
    // far it was from him and whether it moved.  Showing it is the HUD's
    // business.
    struct NoiseReport {
        uint16_t guid = 0;
        float distance = 0.0f;
        bool moving = false;
    };
    // A client object makes a noise (a creature moving out of sight): heard
    // when the player's avatar is of another empire than the object and its
    // audio amplifier implant is active.  True when heard.
    bool ReportNoise(ClientGameObject* object, int32_t moving);
    const std::optional<NoiseReport>& GetLastNoiseReport() const { return mLastNoise; }
    uint32_t GetNoiseReportCount() const { return mNoiseReportCount; }
    // HUD angle units (16,384 a turn) of the direction from one point to the
    // other in the ground plane, rounded.
    static int32_t HudAngle(const Vector3d& from, const Vector3d& to);

    // --- timed actions, world events and deployment feedback (events) ---------
    void OnReceive(const ActionResultMessage& message) override;
    void OnReceive(const ActionProgressMessage& message) override;
    void OnReceive(const ActionCancelMessage& message) override;
    void OnReceive(const ActionCancelAcknowledgeMessage& message) override;
    void OnReceive(const RepairMessage& message) override;
    void OnReceive(const AvatarVehicleTimerMessage& message) override;
    void OnReceive(const AvatarGrenadeStateMessage& message) override;
    void OnReceive(const DestroyMessage& message) override;
    void OnReceive(const AggravatedDamageMessage& message) override;
    void OnReceive(const GenericObjectActionMessage& message) override;
    void OnReceive(const GenericObjectAction2Message& message) override;
    void OnTriggerSound(const TriggerSoundMessage& message) override;
    void OnReceive(const DamageFeedbackMessage& message) override;
    void OnReceive(const ObjectDeployedMessage& message) override;
    void OnReceive(const ObjectDeployedCountMessage& message) override;
    void OnReceive(const DeployRequestMessage& message) override;
    void OnReceive(const ComponentDamageMessage& message) override;
    void OnReceive(const TriggerBotAction& message) override;
    static constexpr int32_t kEventDestroy = 0;
    static constexpr int32_t kEventActionResult = 19;
    // The revive window of the applicator's progress, in game-clock ms.
    struct ReviveWindow {
        uint32_t start;
        uint32_t end;
    };
    const ReviveWindow* GetReviveWindow() const { return mReviveWindow.get(); }
    // The sanctuary music variant: in a vehicle of kind 12, or indoors after
    // leaving a vehicle that asks for it.
    void UpdateMusicVariant();
    // Overhead-map icons of deployed objects, by deployable type 0..11.
    void AddDeployableIcon(uint16_t guid, float x, float y, uint32_t type, uint16_t ownerGuid);
    void RemoveDeployableIcon(uint16_t guid, uint32_t type);
    void ClearDeployableIcons();
    void RecolourOwnDeployableIcons();
    static constexpr uint32_t kDeployableTypeCount = 12;
    static constexpr uint32_t kOwnIconBit = 0x10000;
    // The chat line of a damage feedback message (empty: none).
    std::string FormatDamageFeedback(const DamageFeedbackMessage& message);
    // --- zone, warp, effect, experience and voice events ------------------------
    static constexpr float kOutfitDomainLeaveMargin = 16.0f;
    // The drop-pod search widens by this much a round from its first radius
    // and gives up once the radius passes the map's extent.
    static constexpr int32_t kLandingSearchRadius = 300;
    static constexpr int32_t kLandingSearchStep = 100;
    static constexpr int32_t kLandingSearchLimit = 8192;
    static constexpr size_t kBitUplinkPending = 18;
    static constexpr size_t kBitUplinkRequested = 16;
    static constexpr uint32_t kStrikeCountdownMilliseconds = 10000;
    static constexpr uint32_t kVoiceFlagHostGone = 0x2;
    static constexpr uint32_t kVoiceFlagHostKnown = 0x4;
    // The voice manager the commands drive (null: the offline one) and the
    // squad handler's voice and waypoint side (null: no squad handler).
    void SetVoiceManager(VoiceManager* voice) { mVoice = voice; }
    void SetSquadHandler(GameSquadHost* squads) { mSquadHandler = squads; }
    // Warp queue, training-zone kick and warpgate states.
    void OnWarpgateResponse(const WarpgateResponse& message) override;
    void OnTrainingZoneKick() override;
    // The current zone's capture-flag list sets every main terminal's
    // monolith alert: on while a monolith unit is bound for its building.
    void OnCaptureFlags(const CaptureFlagUpdateMessage& message) override;
    void UpdateWarpgateDestinations();
    void UpdateCurrentFacility();
    // The facility check sets the current facility (SetCurrentFacility); its
    // destruction clears it.
    // Timed event 6 runs it every 5 s.
    void CheckOutfitDomain();
    uint32_t GetOutfitDomainZone() const { return mOutfitDomainZone; }
    uint16_t GetOutfitDomainBuilding() const { return mOutfitDomainBuilding; }
    // The point where a drop pod aimed at `point` lands; false after the
    // player was told why there is none.
    bool FindDropPodLandingPoint(int32_t zone, Vector3d& point);
    const Vector3d& GetLandingPoint() const { return mLandingPoint; }
    bool SetWaypointAtPlayer(GameObject* avatar);
    // The buildings of the class name, and of other buildings the children
    // of that class; only once the map's shuttles are placed (state bit 6).
    bool FindMapObjectsByName(StringRef className, std::vector<GameObject*>& found) const;
    // The offline map's shuttles: one of the map record's shuttle class on
    // each pad its "orbital_shuttle_parent_name" names, with guids counting
    // up from `firstGuid`.
    void CreateOrbitalShuttles(const Properties& parent, uint16_t firstGuid);
    // Shuttle and vehicle creation pads without a building join the nearest
    // building within kPadAdoptionRange that takes pads.
    void AttachVehiclePads();
    // The personal waypoint on the building the player's carried ball is due
    // at, or its removal.
    void UpdateCarriedObjectWaypoint();
    static constexpr uint16_t kFirstShuttleGuid = 17000;
    static constexpr float kPadAdoptionRange = 500.0f;
    // The personal waypoint of a carried ball's target by the player's
    // empire.
    static constexpr int32_t kCarriedTargetWaypoints[3] = {53, 52, 54};
    // Facility benefit bits of the resupply and the proximity terminal.
    static constexpr uint32_t kBenefitResupply = 0x20;
    static constexpr uint32_t kBenefitProximityTerminal = 0x40;
    // Earthquakes, strike markers, uplinks and one-shot effects.
    void OnReceive(const ActOfGodMessage& message) override;
    void OnReceive(const TriggerEnvironmentalDamageMessage& message) override;
    void OnReceive(const ChainLashMessage& message) override;
    void OnReceive(const ZipLineMessage& message) override;
    void OnOrbitalStrikeWaypoint(const OrbitalStrikeWaypointMessage& message) override;
    void OnUplinkResponse(const UplinkResponse& message) override;
    void OnTriggerEffect(const TriggerEffectMessage& message) override;
    // The server's timed sequence of centre messages and sounds.
    void OnAudioSequence(const AudioSequenceMessage& message) override;
    bool IsEarthquakeRunning() const { return mEarthquake.has_value(); }
    // Where the earthquake shakes from: false without a player or while the
    // player flies in a state the shaking would upset.
    bool GetShakeSource(int32_t kind, Vector3d* out);
    void OnEarthquakeFinished();
    void AddStrikeMarker(uint16_t guid, float x, float y);
    void RemoveStrikeMarker(uint16_t guid);
    void ClearStrikeMarkers();
    size_t GetStrikeMarkerCount() const { return mStrikeMarkers.size(); }
    // Experience, awards and scores.
    void OnBattleExperience(const BattleExperienceMessage& message) override;
    void OnAvatarAward(const AvatarAwardMessage& message) override;
    void OnSoulMark(const SoulMarkMessage& message) override;
    void OnRabbitUpdate(const RabbitUpdateMessage& message) override;
    void OnGameScoreUpdate(const GameScoreUpdateMessage& message) override;
    // Voice chat: the chat manager's voice commands (words[0] is the command
    // itself) and the server's word on the squad's voice host.
    enum VoiceCommandType : uint32_t {
        kVoiceHost = 282,
        kVoiceRemoteHost = 283,
        kVoiceKillHost = 284,
        kVoiceConnect = 285,
        kVoiceDisconnect = 286,
        kVoiceIsConnected = 287,
        kVoiceEnableVox = 288,
        kVoiceSetVoxLevel = 289,
        kVoiceSetVoxDelay = 290,
        kVoiceEnableLoopback = 291,
        kVoiceAmplifyIn = 292,
        kVoiceAmplifyOut = 293,
        kVoiceWho = 294,
        kVoiceSetCodec = 295,
    };
    void HandleVoiceCommand(uint32_t chatType, const std::vector<std::string>& words);
    void RunVoiceCommand(uint32_t chatType, const std::vector<std::string>& words) {
        HandleVoiceCommand(chatType, words);
    }
    void OnVoiceHostInfo(const VoiceHostInfo& message) override;

    uint32_t GetAvatarValueA() const { return mAvatarValueA; }
    uint32_t GetAvatarValueB() const { return mAvatarValueB; }
    // Object walks up the parent chain are cut here, so a parent loop in
    // the registry cannot hang the frame.
    static constexpr int kMaxParentDepth = 64;

    // --- world, empire, chat and zoning events; forwarded messages -------------
    // Bind slots are bit positions of the 32-bit availability mask; slot 1 is
    // the mobile spawn vehicle, slot 3 is only recorded.
    static constexpr uint32_t kBindSlotCount = 32;
    struct BindRecord {
        uint32_t zone = 0;
        uint32_t value = 0;
        Vector3d position;
        std::string name;
    };
    void OnReceive(const BindPlayerMessage& message) override;
    void OnReceive(const SetEmpireMessage& message) override;
    void OnReceive(const DroppodLaunchResponseMessage& message) override;
    void OnReceive(const OrbitalShuttleTimeMsg& message) override;
    void OnReceive(const DroppodFreefallingMessage& message) override;
    void OnReceive(const DeployableObjectsInfoMessage& message) override;
    void OnReceive(const OxygenStateMessage& message) override;
    void OnReceive(const OffshoreVehicleMessage& message) override;
    void OnReceive(const ItemTransactionResultMessage& message) override;
    void OnReceive(const ProximityTerminalUseMessage& message) override;
    void OnReceive(const PropertyOverrideMessage& message) override;
    // Only a map object (aux-state flag) reads the block; anything else is
    // logged and the block left unread.
    StateBlockResult OnReceive(const MapObjectStateBlockMessage& message,
                               BitStream& stream) override;
    void OnBeginZoning() override;
    void OnChat(const ChatMsg& message) override;
    void OnFavoritesResponse(const FavoritesResponse& message) override;
    void OnLinkDeadAwareness(const LinkDeadAwarenessMsg& message) override;
    void OnEmpireIncentives(const EmpireIncentivesMessage& message) override;
    void OnEmpireBenefits(const EmpireBenefitsMessage& message) override;
    void OnForceEmpire(const ForceEmpireMessage& message) override;
    void OnMissionAction(const MissionActionMessage& message) override;
    void OnGameVarUpdate(const GameVarUpdate& message) override;
    // Squad records and the tactical layer take their messages unchanged.
    void OnAvatarSearchResponse(const AvatarSearchResponse& message) override;
    bool OnReplicationStream(const ReplicationStreamMessage& message, BitStream& stream) override;
    void OnSquadDefinitionAction(const SquadDefinitionActionMessage& message) override;
    bool OnSquadDetailDefinitionUpdate(const SquadDetailDefinitionUpdateMessage& message,
                                       BitStream& stream) override;
    bool OnTactics(const TacticsMessage& message, BitStream& stream) override;
    void OnSquadInvitationRequest(const SquadInvitationRequestMessage& message) override;
    void OnCharacterKnowledge(const CharacterKnowledgeMessage& message) override;
    // The owners of the forwarded squad and tactics messages, made over each
    // object manager the hub is given (null without one: the messages are
    // dropped, their streams skipped).
    ClientSquadDefinitionManager* GetSquadDefinitions() const { return mSquadDefinitions.get(); }
    TacticsLayer* GetTactics() const { return mTactics.get(); }
    // What the squad-definition manager's host reads of the hub.
    const GameHud* GetHud() const { return mHud; }
    KorvaneGameHost* GetGameHost() const { return mHost; }
    GameWorldHost* GetWorldHost() const { return mWorld; }
    // A door that opens for those who walk up to it: one that stands (not
    // destroyed) and has an opening radius.
    static bool IsUsableDoor(const GameObject& object);
    GameSquadHost* GetSquadHandler() const { return mSquadHandler; }

    // The slot's record; null for a slot beyond the mask or never bound.
    const BindRecord* GetBindRecord(uint32_t slot) const;
    uint32_t GetBindMask() const { return mBindMask; }
    // The names of bind slot 5 and of the available slot 2.
    const std::string& GetBindNameSlot5() const { return mBindNames[0]; }
    const std::string& GetAvailableBindNameSlot2() const { return mBindNames[1]; }
    int32_t GetForcedEmpire() const { return mForcedEmpire; }

    // A string-table key followed by its arguments, each as "^argument~".
    // Arguments lose the two marker characters, so a server text can never
    // end its argument early and add keys of its own.
    static std::string KeyWithArguments(const char* key, std::initializer_list<std::string> args);
    // A system chat line; a centre message of the key for 2.0 s (nothing
    // without a HUD host).
    void PrintChatLine(const std::string& text);
    void ShowHUDMessage(const std::string& key);
    // The player avatar's empire, 3 without one.
    int32_t GetPlayerEmpire() const;
    // The warpgate a destination is chosen for (null: none).  Kept by guid:
    // a gate that has gone since is none.
    void SetNearbyWarpgate(GameObject* warpgate);
    GameObject* GetNearbyWarpgate() const;
    // False when no request went out (no warpgate).
    bool RequestWarp(GameObject* warpgate);
    bool RequestWarpTo(uint16_t destination, uint32_t value);
    bool IsMapUseRestricted() const;
    bool IsPlayerIncapacitated() const;
    void SetPlayerVisible(bool visible);
    // A client-only object (front-end previews); null when the type is unknown.
    GameObject* CreateLocalObject(uint16_t guid, const char* typeName, const Vector3d& position,
                                  const std::array<int32_t, 3>& orientation, bool dead);
    // A front-end preview joins the client objects' frame: the manager's
    // clock ticks it (animation, fades) though it stands in no world.  False
    // without a client object or a client object manager.
    bool AddPreviewObject(GameObject& object);
    void RemoveFromSpatialWorld(GameObject& object);
    void StopWatchingObject(GameObject* object);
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
    // The incentives of the current zone for the empire (3: none).
    float GetExperienceFactor(int32_t empire) const;
    float GetIncentiveValue(int32_t empire) const;
    // The empire's health bonus of the current zone, in whole percent.
    float GetEmpireHealthBonus(int32_t empire) const;
    // The front end's spellings.
    float GetEmpireExperienceBonus(int32_t empire) const { return GetExperienceFactor(empire); }
    float GetEmpireIncentiveProgress(int32_t empire) const { return GetIncentiveValue(empire); }
    // Value `index` (0 to 6) of the player's empire; 0 outside.
    float GetIncentiveBaseValue(int32_t index) const;
    float GetPlayerIncentiveValue() const;
    // The player's maximum-health adjustment in the current zone, in
    // percent (0 without an avatar's empire).
    float GetMaxHealthAdjustment() const;
    // True when `to` lies in front of `from` or level with it.
    static bool IsAhead(const GameObject* from, const GameObject* to);
    static bool IsOpenDoor(const GameObject* object);
    bool AssetExists(const char* name) const;
    void UpdateZipLineProximity();
    // The frame's end of an action the avatar may not go on with (not while
    // a hack runs), and the user's nice-level pause.
    void CancelStoppedAction();
    void YieldNiceLevel();
    void UpdateNameDisplay();
    // The name tags' grouping: option 0 same empire, 1 same squad, platoon or
    // outfit, anything else nobody.
    void SetGroupNameOption(int32_t option) { mGroupNameOption = option; }
    bool IsInPlayerGroup(const GameObject* object) const;
    void SendMissionAction(const std::string& name);
    // False when nothing was sent (no avatar, or no squad).
    bool SendSquadMainTerminal(uint32_t action);
    // False when no spawn vehicle is near.
    bool RequestRespawnAMSInfo(uint8_t flag, uint32_t count);
    // The player's lock-following shots go on homing by themselves.
    void ReleaseSteeredProjectiles();
    int32_t GetGameStateValue() const;
    // --- combat and aim: crosshair, camera ray, first-person view ----------------
    // The crosshair's ray from the camera along its view, ignoring the
    // player's vehicle (or the player); nothing while one is outstanding.
    // False when nothing was queued.
    bool QueueCameraRay();
    static constexpr float kCameraRayLength = 500.0f;
    // The crosshair's colour for the target (null: none) by the held (or
    // seat) weapon's crosshair record, and its empire label's countdown.
    void UpdateCrosshairColor(GameObject* target);
    // The label shows the empire for the seconds.
    void ShowCrosshairEmpire(int32_t empire, float seconds);
    // Session state bit: no target, yet the crosshair shows the enemy colour.
    static constexpr size_t kBitCrosshairEnemy = 21;
    // The label's colour when the settings do not ask for empire colours.
    static constexpr uint32_t kStateEmpireLabelColors = 0x80000;
    // The show-physics debug switch: the draw step draws the physics too.
    void SetPhysicsDebugDraw(bool on) { mPhysicsDebugDraw = on; }
    // The first-person view the session made and watches the player with;
    // the engine's models come from the program (a view without models
    // plays nothing until then).
    void SetFirstPersonModels(std::unique_ptr<FirstPersonModels> models);
    // The draw step of the view: first person draws the arms, any other
    // camera hides them.
    void DrawFirstPerson(const Vector3d& eye, float dt);
    // The player object's eye pose (the view's target); nothing without a
    // player object.
    void GetPlayerEyePose(Vector3d& position, std::array<int32_t, 3>& angles);
    // The player object's world pose, which the view's camera follows (the
    // eye pose when its client object does not answer); true when the
    // object settled the camera itself, which the view shows as a forced
    // external view.
    bool GetPlayerWorldPose(Vector3d& position, std::array<int32_t, 3>& angles);
    // The camera manager of the view that shows this session (not owned).
    void SetCameraManager(CameraManager* camera) { mCameraManager = camera; }
    CameraManager* GetCameraManager() const { return mCameraManager; }

private:
    // The player's avatar hears it used an object; the request goes upstream.
    void SendWarpgateRequest(uint16_t warpgate, uint16_t destination, uint32_t value);
    struct WatchedObject {
        uint32_t stamp;
        GameObject* object;
    };
    struct OwnProjectile {
        GameObject* object;
        uint32_t sequence;
    };
    struct ActionTimes {
        uint32_t start;
        uint32_t end;
    };

    void RegisterCommands();
    void SetSoundMuted(bool muted);
    // Update's steps.
    void Ran(GameStep step) const;
    bool IsSimulating() const;
    void RunTimedEvents();
    void UpdatePlayerFrame();
    void UpdateWeatherIndoors();
    void UpdateObjects(float dt);
    void UpdateManagers(float dt);
    // False while the map's load goes on (the world's steps wait).
    bool StepMapLoad();
    void UpdateWorldSounds(float dt);
    void UpdateZoneCheck(float dt);
    void StepPhysics(float dt);
    void UpdateMapWindow(float dt);
    void RunTargeting(float dt);
    void UpdateActionProgress();
    void UpdateActionBarAndHelp(float dt);
    void UpdateHud(float dt);
    void UpdateSoundMute();
    void UpdateProgressDisplay();
    void UpdateActionBar();
    void ReportSeat(Avatar& avatar, GameObject& container);
    bool RemoveOwnProjectile(GameObject* projectile);
    // Code 58 of a watched object: every list of the hub forgets it.
    void OnObjectGoing(GameObject* subject);
    void SubscribeSessionCodes(GameObjectManager& manager);
    void WatchPlayerCodes(GameObject* object, bool on);
    void UnsubscribeSessionCodes(GameObjectManager& manager);
    void OnDuplicateGuid(uint16_t guid);
    bool IsPlayersWeapon(const GameObject* object) const;
    void SendWeaponNotice(NetMessage&& message);
    void OnWeaponFired(Weapon& weapon, float charge);
    void ScheduleDelayedShot(Weapon& weapon, int eventType);
    // The weapon of a delayed-shot event, which leaves the pending list.
    Weapon* TakeDelayedShot(TimedEvent* event);
    void CancelDelayedShot(GameObject* object);
    void OnProjectileDetonated(Projectile& projectile, const ProjectileDetonatedMessage& message);
    void SendHitReport(GameObject* target, Projectile& projectile,
                       const ProjectileDetonatedMessage& detonation, bool ends, bool extraFlag);
    // The object of a state message when it exists and is of the kind; else
    // the Network error ("Received <what> state for object ...") and null.
    GameObject* FindStateObject(uint16_t guid, uint32_t typeId, const char* what, const char* kind);
    void ReleaseClientProjectile(Projectile& projectile);
    // The weapon of a weapon message; null when the guid names none or no
    // weapon (the caller logs which).
    GameObject* FindObjectByGuid(uint16_t guid) const;
    // Posts a reload-like event to the weapon's controller (with the weapon's
    // guid) when it holds the weapon, else to the weapon; false without a
    // controller.
    bool PostWeaponEvent(Weapon& weapon, int32_t kind);
    void GetEyePose(GameObject& object, Vector3d& position, std::array<int32_t, 3>& angles);
    // Creates a projectile of the type; null (after the log line) when the
    // object made is none or no projectile.
    Projectile* CreateProjectile(StringRef type, uint16_t guid, const char* category);
    void ReportLocalShot(Weapon& weapon, Projectile& projectile, const SpawnRayHit& rayHit);
    // The object a lock on the candidate takes (the candidate, or the
    // vehicle that carries it); null when the candidate is not eligible.
    GameObject* GetLockStandIn(GameObject& candidate, const ProjectileProperties& record) const;
    // In the player's force dome, or seen through domes.
    bool IsInPlayerDome(GameObject& object) const;
    enum class DetectStatus { kUnchanged, kVisible, kHidden };
    DetectStatus DetectFriend(GameObject& object, DetectionState& state, float dt, float d2,
                              const Vector3d& aim, const Vector3d& eye);
    DetectStatus DetectEnemy(GameObject& object, DetectionState& state, float dt, float d2,
                             const Vector3d& aim, const Vector3d& eye,
                             TargetingImplantRequest& implant);
    bool CheckLineOfSight(GameObject& object, DetectionState& state, float d2, const Vector3d& aim,
                          const Vector3d& eye);
    static bool IsInAimCone(const GameObject& object, const Vector3d& aim, const Vector3d& eye,
                            float d2, bool friendly);
    void Undetect(GameObject* object);
    // Forgets every detected and sighted object (and their watches); each
    // is told its mark is cleared.
    void ClearDetection();
    // The player's avatar when its implant of the type is active (the slot
    // set); null otherwise.
    Avatar* FindActivePlayerImplant(int32_t type, uint32_t& slot) const;
    // RefreshDetection with the player's audio amplifier already looked up
    // (its avatar, null when none is active, and its slot).
    void RefreshDetection(GameObject& object, uint32_t value, const Avatar* avatar, uint32_t slot);
    // The squad handler's local waypoint in the slot at the point's x and y
    // (on the ground) in the current zone, or its removal; every local
    // waypoint the session sets goes through these two.  Nothing happens
    // without a squad handler.
    void SetLocalWaypoint(int32_t slot, const Vector3d& at);
    void ClearLocalWaypoint(int32_t slot);
    void FinishMapLoad(const LoadMapRequest& request);
    // Zone entry: implants that switch on by themselves are asked for.
    void SwitchOnAutomaticImplants();
    void UpdateDeviceLost();
    void TargetingTick();
    void ExpireWatchedObjects();
    void ConsolePrint(const std::string& text);
    void CommandCurrent(const ArgList& args);
    void CommandGetCurrent();
    void CommandLoadMap(const ArgList& args);
    void CommandUseItemNoConfirm(const ArgList& args);
    void CommandBail();
    void CommandLaunchDropPod();
    void SendUse(uint16_t userGuid, uint16_t itemGuid, const GameObject* target);
    void UseImplantShortcut(Avatar& avatar, const std::string& name);
    void SendImplant(uint32_t slot, bool activate);
    // The prompts of the codes that speak of the targeted soldier or the
    // hinted vehicle; false for any other code.
    bool ShowSubjectUseHint(int32_t code);
    void UseByMode();
    void PrintSyncReport();
    void DestroyNow(GameObject* object);
    // Drops the object's entry (and the hub's code-58 watch); false when it
    // was not watched.
    bool Unwatch(GameObject* object);
    bool IsPlayerOrItsContainer(const GameObject* object) const;

    GameStateBits mStateBits;
    KorvaneGameHost* mHost = nullptr;
    GameWorldHost* mWorld = nullptr;
    // The parts SetHud gave, and mHud pointing at them while a HUD is set.
    std::unique_ptr<GameHud> mHudParts;
    const GameHud* mHud = nullptr;
    int32_t mHitFeedbackEmpire = 3;
    float mHitFeedbackStrength = 0.0f;
    std::optional<NoiseReport> mLastNoise;
    uint32_t mNoiseReportCount = 0;
    CameraManager* mCameraManager = nullptr;
    ClientObjectHost* mClientObjects = nullptr;
    GameSoundLinks mSound;
    std::vector<GameObject*> mMapObjects;
    // The force dome around the player, kept by the force-field manager.
    uint16_t mPlayerDomeGuid = 0;
    std::vector<OwnProjectile> mOwnProjectiles;
    std::optional<ActionTimes> mActionTimes;
    // The one object whose progress bar is shown (a timed use, a repair, a
    // shield's upgrade), watched while set so its end clears it.
    GameObject* mActionBarObject = nullptr;
    void SetActionBarObject(GameObject* object);
    GameObject* mInspectedObject = nullptr;
    // Points the slot at the object and moves this game's deleting watch from
    // the old one to it. Subscriptions count, so a watch the object holds for
    // another reason stays.
    void ReplaceWatchedSlot(GameObject*& slot, GameObject* object);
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
    std::map<Weapon*, TimedEvent*> mDelayedShots;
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
    std::vector<WatchedObject> mWatchedObjects;
    GameObject* mPlayerObject = nullptr;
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
    float mDetectionTimer = 0.0f;
    std::map<uint16_t, GameObject*> mDetectedObjects;
    std::vector<GameObject*> mSightList;
    std::map<const GameObject*, DetectionState> mDetection;
    uint32_t mTargetingRefreshTime = 0;
    std::optional<float> mIdentificationRange2;
    bool mSightCastThisFrame = false;
    int32_t mUseHintCode = 0;
    VehicleMountZone* mUseHintSeatZone = nullptr;
    float mUseHintDistance = 3.4028235e38f;
    bool mUseHintWatched = false;
    uint8_t mNearbyState = 0;
    std::array<uint32_t, 2> mBlockingValues{};
    uint16_t mCurrentTube = 0;
    uint32_t mOrbitalStrikeTime = 0;
    bool CanHearLockTones() const;
    // Starts the weapon's tone of the kind and sets the bit when it plays.
    void StartLockTone(Weapon& weapon, bool locked);
    void StopLockTone(size_t bit);
    Vector3d mAimOrigin;
    std::set<uint16_t> mLinkDeadDrivers;
    std::set<uint16_t> mLockingWeapons;
    std::set<uint16_t> mLockedWeapons;
    // The player's weapons whose seek or lock tone plays, with its sample.
    std::map<uint16_t, uint32_t> mSeekingTones;
    std::map<uint16_t, uint32_t> mLockedTones;
    uint32_t mLockToneHandle = 0;
    struct DrivenVehicle {
        GameObject* vehicle;
        float timer;
    };
    std::vector<DrivenVehicle> mDrivenVehicles;
    // The last timer of vehicles that left the list, until they go away.
    std::map<const GameObject*, float> mDriveTimersLeft;
    // Death, respawn and generic actions.
    uint32_t mSpawnOptions = 0;
    // The light setup in use before a special light was switched on.
    std::string mSavedLight;
    void SwitchToSpecialLight(const char* name, uint32_t stateBits);
    void RestoreSavedLight();
    void ImprintPlayer();
    // A vehicle of the player was hit: a random side, and the hit reaction
    // when a weapon hit it.
    void ReactToVehicleHit(GameObject& vehicle, float damage, bool byWeapon);
    // HUD message (faded in, held 3 s) and the same key as a chat line.
    void ShowLongMessage(const char* key);
    void ReturnFromDeconstruction(const char* key);
    // The device-lost bit at the last update; empty before the first.
    std::optional<bool> mDeviceLost;
    // Timed actions, world events and deployment feedback (events).
    std::unique_ptr<ReviveWindow> mReviveWindow;
    void ShowNoRepairMessage();
    void HideRepairBar();
    void ShowRepairBar(GameObject* subject, uint32_t percent);
    bool IsInPlayersFacility(GameObject& object) const;
    void SendOrderTerminalBug(GameObject& terminal);
    void RehideCloakedObjects();
    std::string FeedbackName(bool byGuid, bool byName, uint16_t guid, const std::u16string& name,
                             uint32_t typeNumber) const;
    KorvaneFirstPerson* mFirstPerson = nullptr;
    GameObject* mUseHintBuilding = nullptr;
    float mInspectTimer = 0.0f;

    // --- session core: auto reload, the player's set-up, the finer use rules,
    //     ball and parent notices, outfit domain, cavern progress, message
    //     scripts ----------------------------------------------------------------
public:
    // One step of a timed sequence of centre messages and sounds.
    struct MessageScriptStep {
        std::string text;
        std::string sound;
        // Until the next step; the text shows for 1000 ms less.
        uint32_t delay = 0;
    };
    static constexpr int kEventOutfitDomain = 6;
    static constexpr int kEventCavernProgress = 8;
    static constexpr int kEventMessageScript = 12;
    static constexpr uint32_t kOutfitDomainMilliseconds = 5000;
    static constexpr uint32_t kCavernMessageMilliseconds = 3000;
    static constexpr uint32_t kMessageScriptTextLead = 1000;
    // The local waypoints of a carried ball by the carrier's empire.
    static constexpr int32_t kBallWaypoints[3] = {50, 49, 51};
    // The nearby-object processor's state bits the player's changes set.
    static constexpr uint8_t kNearbyPlayerChanged = 0x2;
    static constexpr uint8_t kNearbyInDeployedVehicle = 0x20;
    uint8_t GetNearbyState() const { return mNearbyState; }
    // Replaces a running script; the first step runs after the delay.
    void StartMessageScript(std::vector<MessageScriptStep> steps, uint32_t delay);
    size_t GetMessageScriptStepsLeft() const { return mMessageScript.size() - mMessageScriptStep; }
    // The facility the player stands in (kept by the facility check).
    void SetCurrentFacility(GameObject* facility) { mCurrentFacility = facility; }
    GameObject* GetCurrentFacility() const { return mCurrentFacility; }

private:
    // The frame's reload of the avatar's weapon when the option asks for it.
    void UpdateAutoReload(Avatar& avatar);
    // Steps of SetPlayerObject that need the client objects.
    void ReleasePlayerControl(GameObject& old);
    void TakePlayerControl(GameObject& object, bool firstSpawn);
    void OnBallCarrierChanged(GameObject& subject, uint32_t value);
    void OnPlayerParentChanged(GameObject* oldParent, uint32_t oldSlot, GameObject* newParent);
    void ShowCavernProgress();
    void RunMessageScriptStep();
    // Class checks of a flagged use; true when the use goes on to the avatar.
    bool CheckItemUse(Avatar& avatar, GameObject* target, GameObject& item);
    bool CanUseHintVehicle(Avatar& avatar, GameObject& vehicle);
    std::vector<MessageScriptStep> mMessageScript;
    size_t mMessageScriptStep = 0;
    GameObject* mCurrentFacility = nullptr;
    bool mOutfitDomainPending = false;
    // The session made the process's statistics handler (and deletes it).
    bool mOwnsStatistics = false;
    // Whether the last player avatar was spectating when it was replaced.
    bool mRestoreStance = false;
    // World, empire, chat and zoning events.
    std::map<uint32_t, BindRecord> mBindRecords;
    uint32_t mBindMask = 0;
    std::string mBindNames[2];
    int32_t mForcedEmpire = 3;
    bool mHasNearbyWarpgate = false;
    uint16_t mNearbyWarpgateGuid = 0;
    // Made over the object manager and gone before it (they watch its codes).
    std::unique_ptr<SessionSquadDefinitionHost> mSquadDefinitionHost;
    std::unique_ptr<ClientSquadDefinitionManager> mSquadDefinitions;
    std::unique_ptr<TacticsLayer> mTactics;
    void CreateSquadManagers();
    int32_t mGroupNameOption = 0;
    // The player's maximum-health adjustment (percent) the incentives last
    // gave.
    void ApplyBind(const BindPlayerMessage& message, GameObject* avatar);
    void AnnounceBuildingEmpire(GameObject& building, int32_t empire);
    // Zone, warp, effect, experience and voice events.
    struct EarthquakeRun {
        int32_t magnitude = 0;
        uint32_t duration = 0;
    };
    VoiceManager& Voice();
    // Makes the session's voice manager, starts it and applies the voice
    // options; DestroyVoiceManager undoes it.
    void CreateVoiceManager();
    void DestroyVoiceManager();
    void ChatLocalized(const std::string& key, const std::vector<std::string>& args);
    void CloseWarpQueue();
    // The strike marker of the guid goes, leaving its decal where the engine
    // still knows the marker's place.
    void DropStrikeMarker(uint16_t guid, int32_t empire);
    // What the facility the player stands in gives him: a shield charge, a
    // resupply of his weapons, the proximity terminal's service.
    void ApplyFacilityBenefits(Building& facility);
    VoiceManager* mVoice = nullptr;
    // The session's own voice manager, made with it (the offline control on
    // a machine without voice chat) and the options' reach into it.
    std::unique_ptr<VoiceManager> mOwnedVoice;
    std::unique_ptr<VoiceOptionsTarget> mVoiceOptions;
    GameSquadHost* mSquadHandler = nullptr;
    uint32_t mOutfitDomainZone = 0;
    uint16_t mOutfitDomainBuilding = 0;
    float mDropPodHeight = -1.0f;
    Vector3d mLandingPoint;
    std::optional<EarthquakeRun> mEarthquake;
    std::map<uint16_t, uint32_t> mStrikeMarkers;
    // --- combat and aim ------------------------------------------------------------
    float mCameraRayLength = kCameraRayLength;
    int32_t mCrosshairEmpire = 3;
    float mCrosshairLabelTime = 0.0f;
    bool mPhysicsDebugDraw = false;
    std::unique_ptr<FirstPersonModels> mFirstPersonModels;
    std::unique_ptr<KorvaneFirstPerson> mOwnedFirstPerson;
    void CreateFirstPerson();
    // Destroys the view this game made (a view set from outside stays).
    void DropOwnedFirstPerson();
    // The hint's vehicle and code, for a driver or on foot.
    void ChooseVehicleUseHint(const std::vector<GameObject*>& nearby);
    void ChooseEquipmentUseHint(Vehicle& vehicle, GameObject& avatar,
                                VehicleEquipmentMountZone* zone, float distance);
    // The driver's part: a carrier's cargo place or equipment zone.
    void ChooseDrivingUseHint(Vehicle& driven, const std::vector<GameObject*>& nearby);
    bool FitsFlightState(GameObject& carrier, const VehicleEquipmentMountZone& zone);
    // Keeps the vehicle the hint speaks of (its zones cleared when it changes).
    void SetUseHintVehicleKept(GameObject* vehicle);
    VehicleCargoMountZone* mUseHintCargoZone = nullptr;
    VehicleEquipmentMountZone* mUseHintEquipmentZone = nullptr;
    // Friendly or enemy by empire for avatars, vehicles and shield
    // generators; false (the colour stays) for other targets.
    bool PickEmpireColor(GameObject& target, const CrosshairColors& colors, UIColor& color) const;
    // --- owned session managers: name display, splash damage, squad handler,
    //     outfits and battle plans -------------------------------------------
public:
    // The client zone data over the session's property records; false
    // (logged) when it cannot load.  Replaces an earlier one.
    bool SetUpZoneData();
    // Replaces the manager of the kind (null: the do-nothing one) and starts
    // it; false when its start failed (it stays installed).
    bool InstallManager(SessionManagerKind kind, std::unique_ptr<SessionManager> manager);
    // Null only for the name display after ReleaseNameDisplay.
    SessionManager* GetManager(SessionManagerKind kind) const {
        return mManagers[static_cast<size_t>(kind)].get();
    }
    // The name display's slot; null only after ReleaseNameDisplay.
    SessionNameDisplay* GetNameDisplay() const;
    // The UI module takes the name tags down before the hub goes.
    void ReleaseNameDisplay() {
        mManagers[static_cast<size_t>(SessionManagerKind::kNameDisplay)].reset();
    }
    // The player's own outfit record from the installed outfits manager;
    // null without one or when the player has no outfit.
    Outfit* GetOutfitRecord() const;
    // The squad handler, outfits and battle plans start afresh.
    void ResetSocialManagers();
    // The client vehicle kind of the orbital shuttle.
    static constexpr int32_t kOrbitalShuttleKind = 12;

private:
    void UpdateManager(SessionManagerKind kind, float dt);
    // Step 3 of the player's set-up: the orbital shuttle's experience event
    // goes out once per session.
    void RaiseOrbitalShuttleEvent(GameObject& avatar);
    std::array<std::unique_ptr<SessionManager>, static_cast<size_t>(SessionManagerKind::kCount)>
        mManagers;
    bool mOrbitalShuttleEventRaised = false;
};
