#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/objects/StateBits.h"
#include "knclient/objects/avatar/AvatarArms.h"
#include "knclient/objects/avatar/AvatarBody.h"
#include "knclient/objects/avatar/AvatarCondition.h"
#include "knclient/objects/avatar/AvatarControls.h"
#include "knclient/objects/avatar/AvatarLooks.h"
#include "knclient/objects/avatar/AvatarPhysics.h"
#include "knclient/objects/avatar/AvatarSeat.h"
#include "knclient/objects/avatar/AvatarSounds.h"
#include "knclient/objects/avatar/PendingVehicleWatch.h"
#include "knclient/objects/weapons/EffectHolder.h"

class Avatar;
class Vehicle;
class VehicleEquipmentMountZone;
class VehicleMountZone;
class ClientVehicle;
class ClientArmorProperties;
class ClientAvatarProperties;
class ClientInventoryObject;
class ClientWeapon;
class CloakHandler;
class CRandom;
class SoundSystem;
class Projectile;
class Weapon;
class JoystickReading;
class KeyMapManager;
class KorvaneComm;
struct SoundEntry;
struct StaticModelRecord;

// The client companion of one shared soldier: the local player's or any
// other in view.  It presents the shared avatar (body animation, crouch
// height, jets, landings, water, footsteps and landing sounds, cloak fade)
// and moves it through its behaviour: LocalPlayerBehavior for the player,
// NetworkPlayerBehavior for the others.
//
// The soldier is made of parts it owns by value, each with its own header
// and state and holding a reference to its soldier: AvatarBody, AvatarPhysics,
// AvatarSeat, AvatarArms, AvatarLooks, AvatarSounds, AvatarControls and
// AvatarCondition.  The class keeps the operations the session, the physics
// and the other objects call on a soldier and answers them through its parts.
class ClientAvatar : public ClientGameObject,
                     public engine3d::E3D_AnimationCallback,
                     public AnimationEventCallback,
                     public PhysicsAvatarRole,
                     public KeyMapPlayer,
                     public SoldierPort,
                     public SoldierKitPort {
public:
    // The parts the soldier is made of, each with its own header and state:
    // Body() the soldier's body: animation, emotes, the lock-down, death and landing.
    // Motion() the soldier's motion in the physics: contacts, the fixed models, zip lines and
    // water. Seat() the soldier's seats: mounting, riding, leaving and the seat cameras. Arms() the
    // soldier's weapons: holsters, reloads, shots, zoom, planting and guided shots. Looks() the
    // soldier's look: head, pieces, decals, shield and keyed effects. Audio() the soldier's voice,
    // loops, footsteps and item sounds. Controls() the player's keys, mouse and one-shot actions
    // and what he is told. Condition() the soldier's condition: implants, charging, notices, air,
    // the death fade and first-time help.
    AvatarBody& Body() { return mBody; }
    AvatarPhysics& Motion() { return mPhysicsPart; }
    AvatarSeat& Seat() { return mSeat; }
    AvatarArms& Arms() { return mArms; }
    AvatarLooks& Looks() { return mLooks; }
    AvatarSounds& Audio() { return mSounds; }
    AvatarControls& Controls() { return mControls; }
    AvatarCondition& Condition() { return mCondition; }
    using ExperienceEventRecord = AvatarCondition::ExperienceEventRecord;
    using DeathFade = AvatarCondition::DeathFade;
    using CollisionShape = AvatarBody::CollisionShape;
    using SeatFade = AvatarSeat::SeatFade;
    using PendingObjectAction = AvatarSeat::PendingObjectAction;
    using PendingMount = AvatarSeat::PendingMount;
    using MountReadiness = AvatarSeat::MountReadiness;
    using ExitPose = AvatarSeat::ExitPose;
    using FireAnimationInput = AvatarArms::FireAnimationInput;
    using FireAnimationChoice = AvatarArms::FireAnimationChoice;
    using ShieldMesh = AvatarLooks::ShieldMesh;
    using KeyedEffect = AvatarLooks::KeyedEffect;
    using AttachedMesh = AvatarLooks::AttachedMesh;
    using VoiceKind = AvatarSounds::VoiceKind;
    using LoopSlot = AvatarSounds::LoopSlot;
    // The session's ports to the soldier (ClientAvatarPorts.cpp).
    SoldierPort* GetSoldierPort() override { return this; }
    SoldierKitPort* GetSoldierKitPort() override { return this; }
    // What the session asks of any object, as the soldier answers it
    // (ClientAvatarPorts.cpp): his one-shot actions (a seated driver's other
    // actions drive the vehicle), his oxygen meter and his hit reaction.
    void DoObjectAction(int32_t action) override;
    void SetOxygen(float level, bool warning) override {
        mCondition.StartOxygenMeter(level, warning);
    }
    void PlayHitReaction(uint32_t hitLocation) override {
        (void)hitLocation;
        mSounds.OnDamaged();
    }
    void Use(GameObject* target, GameObject* item, bool flag) override;
    bool CanActivateImplant(GameObject& avatar, uint32_t slot, std::string& reason) override;
    void CancelAction() override { CancelCurrentAction(); }
    bool IsAvatarHacking() override { return mSeat.IsHacking(); }
    bool ResetZoomForEscape() override;
    const KeyMapPlayer* GetKeyMapPlayer() override { return this; }
    bool RequestReload() override;
    void ReloadSeatWeapons() override;
    Weapon* GetSeatWeapon() override;
    void GetLockCapableWeapons(std::vector<Weapon*>& out) override;
    void SetCloakDisplay(bool hidden) override;
    // A soldier whose melee booster implant is on strikes boosted; such a
    // strike's hit shows the boosted knife effect.
    bool IsMeleeStriking() override;
    // The player steers the shot he fired: he takes control of it and the
    // weapon stops firing.
    void StartGuidedShot(Projectile& projectile, Weapon& weapon) override;
    void PlayEmote(uint32_t emote, bool player) override;
    void PlayItemSound(GameObject& item) override { mSounds.PlayItemPickupSound(item); }
    void RaiseExperienceEvent(const std::string& event) override;
    void SetTalkTime(uint32_t until) override { mBody.SetEmoteTime(until); }
    uint32_t GetTalkTime() override { return mBody.GetEmoteTime(); }
    // His controls as the session hands them on (ClientAvatarSteering.cpp):
    // the keys (a seated driver's reach the vehicle too), the mouse (his
    // guided shot, the aircraft or hover vehicle he pilots, else his look)
    // and a controller (his guided shot or the vehicle he drives).
    bool ProcessKeyMap(KeyMapManager& keys) override;
    bool SteerSeatByMouse(int32_t dx, int32_t dy) override;
    bool SteerSeatByJoystick(const JoystickReading& reading) override;

    // As<ClientAvatar> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kAvatar;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientGameObject::IsOfFamily(family);
    }
    // State bits of mStateBits, by number.
    enum StateBit : uint32_t {
        kBitAutorun = 4,
        kBitForwardHeld = 3,
        kBitAutorunDelay = 18,
        kBitAutorunAccelerating = 19,
        kBitAutorunDecelerating = 20,
        // The server reports the soldier under water: the air drains.
        kBitOxygenDraining = 23,
        // The server holds the soldier in stasis until his drop pod launches.
        kBitStasis = 24,
        kBitRaiseRegardlessOfView = 29,
        kBitSeatRequest = 41,
        kBitCrouchLatch = 45,
        kBitHacking = 46,
        kBitFireReleaseNeeded = 50,
        kBitWalkForced = 59,
        kBitUseOutstanding = 8,
        kBitSmoothZoom = 17,
        kBitInteraction = 9,
        kBitPendingPosition = 11,
        kBitPendingOrientation = 12,
        kBitPoseHanded14 = 14,
        kBitPoseHanded15 = 15,
        kBitBaseAnimation = 16,
        kBitFootEvent = 36,
        kBitBailing37 = 37,
        kBitSecondLayerWater = 39,
        kBitInWater = 40,
        kBitMountReadiness = 41,
        kBitCrouching = 42,
        kBitStandingUp = 43,
        kBitIndoors = 44,
        kBitConstructed47 = 47,
        kBitConstructed49 = 49,
        kBitViewTurn = 51,
        kBitNoRestDamping = 52,
        kBitModuleChargeStart = 62,
        kBitModuleCharge60 = 60,
        kBitModuleCharge61 = 61,
        // The worn armour hums (63); its active loop plays (64); the heavy
        // exosuit's ability is on (65) and its shield mesh is drawn (66).
        kBitArmorAmbient = 63,
        kBitArmorActive = 64,
        kBitShieldUp = 65,
        kBitShieldShown = 66,
        kBitBailFall = 67,
        kBitFadingOut = 68,
        kBitLandingSoundDue = 71,
        kBitWalkableContact = 77,
        // A blocked exit put him at the place of the deployed vehicle he left:
        // its contacts are swallowed until the physics settles.
        kBitPlacedAtDeployedVehicle = 81,
        kBitDeployedContact = 82,
        kBitBallgunSeat = 83,
        // Standing in a spawn tube of its own empire (its physics dropped).
        kBitInSpawnTube = 85,
        // The seat: an exit running (8 and 9), an entry started (15), the
        // cargo dismount wanted and sent (30, 31), the exit point known (32),
        // the bail placement chose the position (38), an animated entry (48),
        // the player's dismount animation (53), dead on arrival (54),
        // seated (72).
        kBitExitRunning = 8,
        kBitSeatEntryStarted = 15,
        kBitCargoDismountWanted = 30,
        kBitCargoDismountSent = 31,
        kBitExitPointKnown = 32,
        kBitBailPlaced = 38,
        kBitSeatEntryAnimating = 48,
        kBitDismountAnimating = 53,
        kBitDeadOnArrival = 54,
        kBitSeated = 72,
        // Holsters: a draw (25) or a put-away (26) animating, a reload
        // running (33), a switch allowed (49, the draw done), the grenade
        // put away came from slot 0 (76).
        kBitDrawing = 25,
        kBitPuttingAway = 26,
        kBitReloading = 33,
        kBitHolsterSwitch = 49,
        // A deployment the player started is not done yet: a fire press is
        // answered with "@BusyDeployingObject".
        kBitDeployBusy = 35,
        kBitGrenadeInSlot0 = 76,
        // The player's grenade was thrown with none left to ready: the next
        // rounds the weapon gets bring the draw again.
        kBitAwaitingRounds = 75,
    };
    // Control bits the input and the behaviours set (the avatar's control word).
    enum ControlBit : uint32_t {
        kControlTurnLeft = 0,
        kControlTurnRight = 1,
        kControlMouseLook = 2,
        kControlZoom = 17,
        kControlJump = 27,
        kControlHalt = 55,
        kControlOrientationHold = 58,
    };
    // The landing state (mFallState): on the ground, a ground contact seen
    // while falling or bailing, landed.
    enum FallState : int32_t { kOnGround = 0, kGroundContact = 1, kLanded = 2 };
    // Timed-event type of the avatar's steps and the data of the bail landing.
    static constexpr int32_t kEventStep = 6;
    static constexpr int32_t kStepBailLanded = 32;
    // The end of the second a fall or bail ignores the vehicle left.
    static constexpr int32_t kEventLeftVehicle = 7;
    // The timed events that only end a state: the ball's drop guard (8),
    // the teleport arrival (9), the settling after a charge (19, bit 79).
    static constexpr int32_t kEventBallDropped = 8;
    static constexpr int32_t kEventTeleportArrival = 9;
    // The shield's fade-out has run: it is no longer drawn.
    static constexpr int32_t kEventShieldDropped = 11;
    // Offline the deployment's end, which nothing reports.
    static constexpr int32_t kEventDeployBusyEnd = 12;
    static constexpr int32_t kEventChargeSettled = 19;
    static constexpr uint32_t kBitChargeSettling = 79;
    static constexpr uint32_t kChargeSettleMs = 5000;
    // Set by the first search-state notice; later ones go to the server.
    static constexpr uint32_t kBitSearchReported = 47;
    // The end of the heavy exosuit's autorun start delay.
    static constexpr int32_t kEventAutorunDelay = 13;
    // The guards after a vehicle-contact report: on a zip line and into an
    // aircraft's cargo box.  While one runs no second report of its kind goes.
    static constexpr int32_t kEventZipContactGuard = 15;
    static constexpr int32_t kEventCargoContactGuard = 17;
    static constexpr uint32_t kContactGuardMs = 1000;
    // The aircraft kind whose cargo box the soldier climbs into.
    static constexpr int32_t kCargoBoxAircraftKind = 34;
    // Movement flags of mMoveFlags: the keys' four and the joystick's two.
    enum MoveFlag : uint32_t {
        kMoveForward = 0x1,
        kMoveBackward = 0x2,
        kMoveStrafeLeft = 0x4,
        kMoveAxisForward = 0x8,
        kMoveStrafeRight = 0x10,
        kMoveAxisBackward = 0x20,
        kMoveKeys = 0x17,
        kMoveAll = 0x3F,
    };
    // The heavy exosuit, whose autorun ramps.
    static constexpr int32_t kHeavyExosuit = 2;
    // The game state value of the event mode (coffins become cakes).
    static constexpr int32_t kEventGameState = 1;
    // The animation table: 409 indices, 12..408 bound on the body.
    static constexpr int32_t kAnimationCount = 409;
    static constexpr int32_t kFirstBoundAnimation = 12;
    // "low_adv_ace_plant_03": its end sets a planted deployable down.
    static constexpr int32_t kPlantingAnimation = 369;
    // The server's planting action, the crouch it waits for when the soldier
    // stands, and the watch over the planting animation: should its end never
    // be reported, the watch sets the deployable down.
    static constexpr uint32_t kActionPlant = 53;
    static constexpr int32_t kEventPlantAfterCrouch = 20;
    static constexpr int32_t kEventPlantingWatch = 21;
    static constexpr uint32_t kPlantAfterCrouchMs = 500;
    static constexpr uint32_t kPlantingWatchMs = 3000;
    // The local player's jets-off code.
    static constexpr uint32_t kJetsOffCode = 122;

    ClientAvatar(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientAvatar() override;

    // --- the object (18.101) -----------------------------------------------------------
    Avatar* GetAvatar() const;
    ClientAvatarProperties* GetAvatarProperties() const { return mAvatarProperties; }
    [[nodiscard]] bool Initialize() override;
    void OnPositionChanged() override;
    std::string GetDisplayName() const override;
    std::string GetTypeDisplayName() const override;
    void GetEyePose(Vector3d& position, std::array<int32_t, 3>& orientation) const override;
    // The camera and aim pose (ClientAvatarWorldPose.cpp); true when the
    // avatar settled it itself: a guided object's view, a vehicle on its
    // creation pad, the cargo, mount and bail-out cameras.
    bool GetViewPose(Vector3d& position, std::array<int32_t, 3>& orientation) const override;
    void GetCenter(Vector3d& position) const override;
    float GetAcceleration() const override { return 450.0f; }
    float GetMinDeceleration() const override { return 1000.0f; }
    bool Update(float dt) override;
    void RefreshVisibility(bool on) override;
    void GetRestConstraint(float& a, float& b) const override;
    void DropLocalBehavior() override;
    void DropNetworkBehavior() override;
    void DetachMeshes() override {}  // DetachMeshSequences: the avatar keeps its meshes

    GameObject* GetHeldObject() const;
    GameObject* GetHeldWeaponObject() const;
    // The weapon the occupant of a vehicle seat controls; null outside one
    // (the client vehicles answer it).
    virtual ClientInventoryObject* GetActiveSeatWeapon() const;
    // The client object of the held weapon; null without one.
    ClientInventoryObject* GetHeldWeapon() const;
    // The weapon whose shots the ballistic aid follows: in a vehicle the one
    // gun of the seat, else the driver's gun; on foot the held weapon; each
    // only while its fire mode asks for ballistic targeting (null: none).
    ClientWeapon* GetBallisticWeapon() const;
    // --- what the physics asks of a soldier (ClientAvatarPhysicsStep.cpp) ----------------
    PhysicsAvatarRole* AsPhysicsAvatar() override { return this; }
    // Each physics step starts with the feet's contact marks cleared.
    void ClearContactFlags() override { mPhysicsPart.ClearLandingBits(); }
    // A zip-line rider touches the world, vehicles and soldiers only where
    // the zone's line options allow it (off a line always).
    bool CollidesWithWorld() override { return mPhysicsPart.ZipLineAllowsFire(); }
    bool CollidesWithVehicles() override { return mPhysicsPart.ZipLineAllowsOption10(); }
    bool CollidesWithAvatars() override { return mPhysicsPart.ZipLineAllowsOption4(); }
    // Physics (ClientAvatarFixedPhysics.cpp): an anchored soldier gets the
    // fixed models (none while anchored in a spawn tube of the player's
    // empire); otherwise the moving body, put into the world at once when
    // he is dead or bailing.  Destroying takes the fixed models when there
    // are any, else the body.
    void CreatePhysics() override;
    void DestroyPhysics() override;
    // The vehicle his outstanding mount request names: the physics lets
    // him sink into it rather than throw him off while the server seats him.
    bool IsMountingVehicle(PhysicsOwner* vehicle) override;
    float GetHealth() override;
    // Contacts with callback geometry (ClientAvatarContacts.cpp): true
    // throws the contact away.  Another player's soldier ignores all but
    // types 26 to 28; the player's reacts to path entrances (3), the
    // shuttle's boarding field (4), warp gates (5), settling (6), building
    // fields (9), force domes (11, 13) and floors (any other type).
    bool OnAvatarStaticContact(const Vector3d& position, const Vector3d& normal, int32_t kind,
                               float penetration) override;
    // After being put at a deployed vehicle's place (bit 81) its contacts
    // are swallowed (and bit 82 marks one) until the physics settles.
    bool OnDeployedVehicleContact(PhysicsOwner* owner) override;
    // Among the buildings whose client has barriers, the nearest; null
    // without one.
    GameObject* FindNearestBuilding() const;
    // Around each physics step: the ground under the feet and the step's
    // building-field contacts start anew; a step without such a contact
    // ends the forced walk.
    void OnPhysicsStepBegin() override;
    void OnPhysicsStepEnd() override;
    // The body's pose read back after a physics step.  The turn comes back
    // truncated to whole units, and on a slope the body's slight tilt has
    // him set upright (and the body turned to his heading) every frame: a
    // heading within one unit of his own is his own, so it does not wear
    // down a unit a frame while he walks.
    using ClientGameObject::SetOrientation;
    void SetOrientation(const int32_t angles[3]) override;
    bool CheckSpawnTube() { return mPhysicsPart.CheckSpawnTubeOverlap(); }
    // Stasis (ClientAvatarStasis.cpp): going in opens the overhead map for
    // the drop-pod choice; a repeat changes nothing.
    void SetStasis(bool on) override;
    using ClientGameObject::OnObjectContact;
    // The pool's vehicle contacts: the base accumulates them; a behaviour
    // that takes impulses gets this one; the local player's contacts with
    // vehicles are reported (ReportVehicleContact).
    void OnObjectContact(PhysicsOwner* other, bool firstOfGroup, const Vector3d& velocity,
                         const Vector3d& normal, const Vector3d& position, int32_t ownMaterial,
                         int32_t otherMaterial, StringRef ownCookie, StringRef otherCookie,
                         int32_t ownAggregate, int32_t otherAggregate) override;
    using ClientGameObject::OnWorldContact;
    // World contacts of the feet: standing on the world, walkable or not.
    void OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                        const Vector3d& velocity1, const Vector3d& velocity2,
                        const Vector3d& normal, const Vector3d& position, int32_t user) override;

    // --- appearance and attachments (ClientAvatarAppearance.cpp) ------------------------
    // Kinds of mAttachedMeshes.
    enum AttachmentKind : int32_t {
        kAttachAward = 0,
        kAttachLeftShin = 1,
        kAttachRightShin = 2,
        kAttachLeftForearm = 3,
        kAttachRightForearm = 4,
        kAttachBackPlate = 5,
        kAttachHat = 7,
        kAttachShades = 8,
        kAttachEarpiece = 9,
    };
    // A coffin lists its empire's corpse model; a living soldier in armour
    // his suit's model; otherwise the record's list.
    // A coffin shows its empire's corpse model, or the event mode's (the
    // game state value 1 the server sets).
    std::vector<StringRef> GetMeshNames() const override;
    // The base's alpha, then the head and the attached pieces at the same
    // alpha and the carried items at it (a quarter of it while cloaked).
    void SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC, bool immediate,
                  int32_t spare = 0) override;
    // A surface effect (a cloak's shimmer, a shield's tint) runs over the
    // whole soldier: his body, his head, every attached piece and the
    // backpack's shield; none while the virtual-training look is on.
    void StartSurfaceEffect(StringRef material, uint32_t colour, float a, float b, float c,
                            int32_t spare = 0) override;
    // A soldier with a suit model has a body even when his record names none.
    bool HasMeshNames() const override;
    // The player's own body stays out of his first-person view: the eye
    // sits inside the head.
    bool GetDrawMeshes() const override;
    // The body, then the head and the pieces hung on it (the engine draws
    // an attached sequence only when asked to).
    void Render(const ClientRenderContext& context) override;
    // The game's event-hat mode (bit 13 of the game properties' flags).
    static bool IsManagerOption13Set();
    // The front end's character view: the soldier shown opaque, walking in
    // place with what he holds.
    void ShowInCharacterView() override;

    // The held continuous-use weapon's firing state, for the cloak.
    void SetCloakFiringFlag(bool firing);
    void CancelReloadEvent();

    // --- zoom and fire-mode keys (ClientAvatarWeaponActions.cpp) ------------------------
    // The zoom key: a scoped weapon cycles its levels, else the soldier's own
    // zoom goes between 1.0 and 2.0 (with the zoom implant usable, neither).
    void ToggleZoom();
    // The first-person camera keys' zoom steps, one way each, without wrap.
    void ZoomIn();
    void ZoomOut();
    // The fire-mode key: a scoped sight's own action, or the server's
    // fire-mode change of the held weapon.
    void ChangeFireMode();

    // --- holsters and the held item (ClientAvatarHolsters.cpp) -------------------------
    // The holster keys' request (slot 0..5, -1 put away): the shared
    // avatar's put-away {8} and draw {9, guid} events.  A heavy exosuit has
    // no holsters; a reload or an implant's switch refuses; an active
    // implant that bars weapons is switched off first and the request
    // replayed when it reports.  An empty holster is refused (the player
    // told, anyone else logged).
    bool UseHolster(int32_t index) override;
    // The heavy suit takes the weapon's loadout and mounts it: on both arms
    // for the AU suit (left and right pieces), on the one arm mount for the
    // others.  Nothing for another suit.
    void AttachHeldItemToHands(GameObject& item);
    // Kinds of held tools (mHeldKindBits).
    static constexpr uint32_t kHeldApplicator = 1;
    static constexpr uint32_t kHeldRemoteKit = 2;
    static constexpr uint32_t kHeldBank = 4;
    static constexpr uint32_t kHeldNanoDispenser = 8;
    static constexpr uint32_t kHeldUplink = 32;
    // The held tool's kinds are the support icons over his name.
    uint32_t GetSupportFlags() const override { return mHeldKindBits; }
    // Timed-event data of the holster steps (type kEventStep), plus the slot:
    // drawn at once (1), drawn after the animation (7), put away at once
    // (13), put away after the animation (19, kStepPutAwayDone).
    static constexpr int32_t kStepDrawn = 1;
    static constexpr int32_t kStepDrawAnimated = 7;
    static constexpr int32_t kStepPutAway = 13;

    // --- reload (ClientAvatarReload.cpp) ---------------------------------------
    // The reload key (action 71): the held weapon's reload asked of the
    // server (offline, the rounds moved at once) when its clip is not full and
    // ammunition for it is carried; no second action until the answer or
    // the weapon's reload time.  True when asked.
    bool Reload();
    // The ammunition key (action 68): the server is asked to load the next
    // kind of ammunition the soldier carries for the held weapon; no second
    // weapon action until its answer or the weapon's reload time (offline
    // the kinds swap at once).  Busy, it says "@Busy" once.  True when asked.
    bool ChangeAmmunition();
    // Whether a crouched soldier may stand: nothing but a non-vehicle object
    // between 0.8 and 1.6 above his feet.  World geometry, a vehicle or a
    // hit without an object keep him down.
    bool HasRoomToStand() const;
    static constexpr int32_t kStepClipHidden = 27;
    static constexpr int32_t kStepClipShown = 28;
    static constexpr int32_t kStepReloadDone = 29;
    static constexpr int32_t kStepActionWait = 30;

    // --- the held weapon's shots (AvatarArmsFireAnimation.cpp) -------------------------
    // The timed event of a shot whose animation waits for the weapon's
    // fire delay.
    static constexpr int32_t kEventFireAnimation = 18;
    // The client flag a charged weapon or the knife's second mode raises.
    static constexpr uint32_t kFlagWeaponCharged = 30;
    static constexpr uint32_t kHeldActiveDeployable = 16;

    // --- death, physics state and collision shape (ClientAvatarDeath.cpp) -----------------
    // The timed step at the end of the death animation.
    static constexpr int32_t kStepDeathSettled = 36;
    // The physics instance is held (in the factory's held set, touching no
    // other instance) while spectating, dead, kept visible or seated, and
    // let go otherwise.
    void UpdatePhysicsForState();
    // The collision cylinder of the sphere pack for the suit and stance;
    // a dead soldier's lies flat around his root bone.
    void UpdateCollisionShape();

    // --- using and leaving (ClientAvatarUse.cpp) --------------------------------------------
    // False when refused (its message shown); a repeat while the first
    // request is under way is true and sends nothing.
    bool RequestDismount() override;
    // The player's use of an object: with an item (a tool on its target,
    // carrying the choice made in the tool's window once), or plainly by
    // the object's kind.  A vehicle without an item goes to UseObject.
    void UseTarget(GameObject* object, bool usingItem, GameObject* item);
    // The player's use of another soldier: a living one of his own empire
    // gets the HUD's menu of actions on him; anyone else gets nothing.
    void UseAvatar(GameObject& other);

    // --- using a vehicle (ClientAvatarMount.cpp) ------------------------------------------
    // The player's use of a vehicle from the ground: the nearest of its seat
    // zone, equipment zone and trunk decides (mount, slot or trunk request).
    // True when a request was sent (or, in local mode, applied); every
    // refusal shows its message.  A soldier holding an item puts it away
    // first and the mount follows when the holster is done.
    bool UseObject(GameObject* target);
    bool IsUseTarget(const GameObject* object) const;
    // Drops the waiting vehicle and the shared avatar's auto-holster state.
    void ClearUseTarget();
    static constexpr int32_t kMountFallbackPathGroup = 1;
    // The end of a grenade throw (its animation's moment, or the timed step).
    static constexpr int32_t kStepGrenadeReady = 35;
    // The timed-event data of the put-away's end (one per holster 0..5).
    static constexpr int32_t kStepPutAwayDone = 19;
    static constexpr int32_t kStepPutAwayLast = 24;
    // Asks the world server for the zone (refused for black ops, except home).
    void RequestTrainingZone(int32_t zone) override;
    // Asks to leave the seat of the nearest building within kLeaveBuildingRange.
    void LeaveNearestBuilding() override;
    void RequestBuildingDismount() { LeaveNearestBuilding(); }
    // The world server's word that the avatar stands in a virtual training
    // zone (or left it): the shared avatar's training state.  An answer, so
    // it asks the server for nothing.
    void SetInTrainingZone(bool on);
    static constexpr float kLeaveBuildingRange = 500.0f;
    // The building kind that offers virtual training.
    static constexpr int32_t kVirtualTrainingBuilding = 17;
    // --- zip lines (ClientAvatarZipLine.cpp) ------------------------------------------------
    // The zip key: on a line, detach at its end or leave it; off one, attach
    // to the line at hand.  At most one request a second.
    void RequestZipLine(bool leave);
    // The server's answer (a ZipLineMessage): the shared avatar's line.
    void SetZipLine(int32_t line, bool forward) override;
    // The line changed (code 175): sounds and the rider's place.
    void OnZipLineChanged();
    static constexpr int32_t kEventZipRequestGuard = 14;
    static constexpr uint32_t kZipRequestGuardMs = 1000;
    // The attach cooldown is a step event (type 6) with this data.
    static constexpr int32_t kStepZipAttachCooldown = 37;
    static constexpr uint32_t kZipAttachCooldownMaxMs = 500;
    static constexpr uint32_t kBitLeftZipLine = 56;
    static constexpr uint32_t kBitZipTravel = 69;
    static constexpr uint32_t kBitShieldPhase = 70;
    // The gravity the physics gives the soldier's body: on a line, or while
    // the heavy suit's autorun accelerates, out is the instance's gravity
    // (0, 0, factor x 9.81); true only off a line.  False without physics.
    bool GetZipLineGravity(Vector3d& out) override;
    // The player's own motion forgets its pending movement impulse.
    void ClearMovementImpulse() override;

    // --- fire permission (ClientAvatarPermission.cpp) -------------------------------------
    // Whether the held weapon may fire; a refusal with a text to show writes
    // it to the reason (silent refusals leave it empty).
    [[nodiscard]] bool CanFireWeapon(std::string* reason) const;
    // Whether the implant of the slot may be activated now: probation, the
    // shared test, then the heavy suit, a vehicle and a queued draw against
    // the implant's tolerances; the refusal's text goes to the reason.
    [[nodiscard]] bool CanActivateImplant(uint32_t slot, std::string* reason) const;
    // Passing through a force dome refuses fire for the game's penalty time.
    void SetFireLockout();
    // The session's deployment: busy for the seconds and deploying until the
    // server reports the deployment (offline, until the seconds are over).
    void BeginDeployBusy(float seconds) override;
    void EndDeployBusy() override;

    // --- first-time help and autorun (ClientAvatarExperience.cpp) -------------------------
    // Shows the help of a first-time event once per life of this client object.
    void ShowExperienceEvent(GameObject* object, StringRef name, bool flag);
    void RaiseExperienceEvent(StringRef name, bool flag) {
        ShowExperienceEvent(mGameObject, name, flag);
    }
    // The shared avatar announced a new first-time event (code 127).
    void OnFirstTimeEventAdded(StringRef name, GameObject* object);
    // Other spellings callers use.
    void TriggerFirstTimeEvent(GameObject* object, StringRef name, bool flag) {
        ShowExperienceEvent(object, name, flag);
    }
    void MarkFirstTimeEvent(StringRef name) { mCondition.MarkExperienceEventShown(name); }
    bool IsFirstTimeEventPending(StringRef name) const {
        return mCondition.IsNewExperienceEvent(name);
    }
    [[nodiscard]] bool StartAutorun();
    // At once: every phase ends now; else the run slows to walking speed
    // first (false while the start delay still runs).
    [[nodiscard]] bool StopAutorun(bool atOnce);
    // The forward speed while autorun accelerates (bit 19) or slows (bit 20).
    float UpdateAutorunSpeed(float dt);
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void Notify(GameObjectMessage* message) override;

    // --- the server's attributes and actions (ClientAvatarAttributes.cpp) -----------------
    // An attribute id and its value applied to the shared avatar; other ids
    // go to the base.  Attribute 28 outside 0..19 is logged and ignored.
    bool SetAttribute(uint32_t id, int32_t value) override;
    // A value-less action of the server (anchoring, autorun, head gear,
    // imprinting, planting); other codes go to the base.
    bool HandleAction(uint32_t code) override;
    // The autorun key: the heavy suit ramps (keep: slow down instead of
    // stopping at once), any other suit flips autorun.
    void ToggleAutorun(bool keep);

    // --- implants (ClientAvatarAttributes.cpp, ClientAvatarNotify.cpp) --------------------
    static constexpr int32_t kImplantTypes = 10;

    // --- implant effects and keyed effects (ClientAvatarImplantEffects.cpp) ----------------
    // An implant's state shown (1 ready, 2 starting, 3 on, 4 off): its start
    // and end sounds, its loop while on, the personal shield's tint and the
    // surge's effects at the toes.
    void OnImplantStateChanged(int32_t type, int32_t state);
    [[nodiscard]] bool StartKeyedEffect(int32_t key, StringRef name, int32_t bone);
    bool HideKeyedEffect(int32_t key);
    bool ShowKeyedEffect(int32_t key);

    // --- notices (ClientAvatarNotify.cpp) --------------------------------------------------
    // Vehicles within 16 of the player's own soldier get their nearby mark.
    void MarkNearbyVehicles();
    // The soldier joined or left the Black Ops: the change's effect on the
    // body, and for the local player the HUD's notice of the new state.
    void PlayBlackOpsChange();
    // The server's telefrag (action 6): the soldier dies silently as his
    // body breaks up in the telefrag effect; the player watches from the
    // death camera.  A dead soldier is left as he is.
    void PlayTelefragEffect();
    // Every weapon he carries works out again whether it locks on; the
    // session asks when the player object changes.
    void RefreshWeaponTargeting() override;

    // --- small services (ClientAvatarServices.cpp) ------------------------------------------
    // How opaque the cloak leaves him, 0..255; 0 without a cloak handler.
    uint32_t GetCloakOpacity() const override;
    // The soldier's collision box: 1.8 wide, 4.0 tall about his centre.
    void GetBounds(Vector3d& boxMin, Vector3d& boxMax, float& a, float& b, float& c,
                   float& d) const override;
    // A dead or bailing soldier's body is held where it is; a body moved
    // by the network takes the velocity the network gave the soldier.
    void ApplyNetworkVelocity() override;
    // The outfit decal of his decal number (attribute 42) for his empire;
    // the null name when the number is 0 or no such material exists.
    void RefreshDecalMaterial();
    // The server's vehicle dismount notice ends a cargo dismount wanted
    // or sent.
    void ForgetCargoDismount() override;
    // The screen's colour factors the fade writes to the display's colour
    // ramp (the player's avatar only); {1, 1, 1} is neutral.
    void ApplyColorGrading(float red, float green, float blue);

    // --- emotes and the lock-down (ClientAvatarEmotes.cpp) ---------------------------------
    // An emote or gesture (the session's emote, the emote menu, a bot's
    // action): the code's animation plus the held weapon's grip offset, on
    // the arms only while crouched or moving.  A dead or seated soldier does
    // nothing; an index outside 12..408 or the unbound 353 is logged and
    // refused.
    void PlayActionAnimation(int32_t code);
    static constexpr int32_t kStepAnchored = 33;
    static constexpr int32_t kStepUnanchored = 34;

    // --- the voice (ClientAvatarVoices.cpp) -------------------------------------------------
    void OnActionHook() override { mSounds.OnDamaged(); }

    // --- burning (ClientAvatarBurn.cpp) -------------------------------------------------
    // The server's burn state (attribute 54): the changed bits of the low
    // four ("plasma_burn", "comet_burn", "napalm_burn", "fire_burn") start
    // or end their effect keys; "fire_burn" starting makes the soldier scream.
    void SetBurnState(int32_t value) override;

    // --- view turns (ClientAvatarViewTurn.cpp) ---------------------------------------------
    // A turn of the view at `rate` units a second toward three angles (a
    // negative angle taken modulo 16384); rate 0 ends it.
    void StartViewTurn(int32_t rate, int32_t a1, int32_t a2, int32_t a3);

    // --- the animation set (18.111) -----------------------------------------------
    void AnimationDone(int slot) override { mBody.OnAnimationEvent(slot); }
    void AnimationEvent(int slot, float time) override {
        (void)time;
        mBody.OnAnimationTrigger(slot);
    }
    void OnAnimationStarted(int32_t argument) override { (void)argument; }
    void OnAnimationFailed(int32_t argument) override;
    void OnAnimationAudio(int kind) override;  // OnAudioEvent
    void OnAvatarEvent(int32_t code, int32_t mode);

    // --- the per-frame update and landing (18.103) --------------------------------------
    // A step of the body that delivered contacts: the soldier settles on
    // what he touched (OnPhysicsSettled).
    void OnPhysicsWake(bool pending, int32_t subStep) override;
    // A glide of the charging states; an end time equal to the start time
    // gives the end position at once.
    void StartWarp(const Vector3d& from, const Vector3d& to, uint32_t startMs, uint32_t endMs);

    // Hooks the later avatar parts fill; neutral here.
    // Until the landing reactions land, a landing counts as the ground
    // contact the next update finishes.
    virtual void OnLanded() { mFallState = kGroundContact; }
    // One step of the view turn, the shorter way round each angle.
    void UpdateViewTurn(float dt);
    // One step of the seat's fade of the soldier (ClientAvatarViewTurn.cpp):
    // the fade factor moves by the record's rate toward 0 (out) or 1 (in);
    // a finished fade-in drops the record.
    void UpdateSeatFade(float dt);
    virtual void UpdateHelpWindow(float dt) { (void)dt; }
    // --- the heavy exosuit's ability (AvatarLooksCapacitor.cpp) ----------------------------
    // How a hit shows on the soldier: kDamageFlagBody always, with
    // kDamageFlagHeavy for the heavy suit and kDamageFlagShielded while the
    // suit's shield is up or the personal shield implant runs (the hit then
    // flashes the shield instead of a flinch).
    enum DamageEffectFlag : uint32_t {
        kDamageFlagBody = 1,
        kDamageFlagHeavy = 2,
        kDamageFlagShielded = 4,
    };
    // The oxygen step under water; the HUD's oxygen meter fills it.
    virtual void UpdateBreath(float dt, float lifespan, float recovery, bool alive) {
        (void)dt, (void)lifespan, (void)recovery, (void)alive;
    }
    virtual int32_t GetZipLineAnimation(int32_t a, int32_t b) const {
        (void)a, (void)b;
        return 117;
    }

    // --- footsteps, landing and item sounds (18.124) -----------------------------------
    // 0..7 as the ground classes; anything else gives the null name.
    StringRef GetFootstepSound(int32_t weight, bool walking, int32_t surface);
    static StringRef GetLandingSound(int32_t weight, int32_t surface);
    void PlayItemDropSound(GameObject& item) override;

    // --- what the behaviours and tests read and write ------------------------------------
    AvatarStateBits& GetStateBits() { return mStateBits; }
    // The session's reads and writes of the soldier's bits go to this table.
    bool TestClientStateBit(uint32_t bit) const override { return mStateBits.Test(bit); }
    void SetClientStateBit(uint32_t bit, bool on) override { mStateBits.Set(bit, on); }

    // The timed action the player runs on an object with a tool (kind 1 a
    // hack, 2 a repair or heal); the server's results, progress and cancels
    // work on it.
    ClientAvatarAction* GetCurrentAction() override { return &mCurrentAction; }
    // Ends the running timed action: the hacking state leaves the shared
    // object, the action bits are cleared and the record is emptied.
    void CancelCurrentAction() override;
    // The player's tool use asked to hack (bit 46) and the hack has not
    // started: the server's start then adds the hacking state.
    bool IsHackRequestSet() const override { return mStateBits.Test(kBitHacking); }
    void ClearPendingAction() override { mPendingAction = PendingObjectAction(); }
    // The pending action's value; kNoPendingAction without one.
    int32_t GetPendingActionIndex() const override;
    // Tells the server the pending use is given up and clears it.  Returns
    // the object whose use ended (null when nothing was pending or the
    // object is gone), so the caller can stop a medical terminal's use.
    GameObject* SendPendingActionCancel() override;
    void SetActiveImplant(int32_t implant, bool on);

    // --- vehicle seating (ClientAvatarSeating.cpp) ---------------------------------------
    // The full-body actions of the seat: entering, dismounting, bailing and
    // the bail-out fall's idle.
    static constexpr int32_t kSeatEntering = 2;
    static constexpr int32_t kSeatDismounting = 3;
    static constexpr int32_t kSeatBailing = 4;
    static constexpr int32_t kBailIdle = 147;
    // Timed-event data of the seat steps (type kEventStep).
    static constexpr int32_t kStepSeatEntered = 25;
    static constexpr int32_t kStepSeatLeft = 26;
    static constexpr int32_t kStepBailFall = 31;
    // Settings flag: the "use_help" mode (no seat animations, the readiness wait).
    static constexpr uint32_t kUseHelpFlag = 0x1000;
    // The seat animation set for the seat the soldier now occupies, bound to
    // the vehicle's model; without a body or a package the soldier has none
    // and his entries and exits are instant.
    void CreateSeatAnimations();
    // The dismount of a soldier whose vehicle rides in the carrier's hold:
    // the body bound to the carrier's model, its exit seat's dismount.
    void CreateCarrierExitAnimation(ClientVehicle& carrier);
    // The player's HUD closes the seat's panels of its item strip.
    void CloseSeatItems();
    // Where a drop pod's rider stands on leaving it: a ray down from 1.0
    // below the terrain under him, else the terrain.
    float DropPodGroundHeight();
    // The carrier's seat and mount zone (indices) a carried vehicle's
    // soldiers leave it by.
    static constexpr int32_t kCarrierExitSeat = 9;
    static constexpr int32_t kCarrierExitZone = 9;
    void StartSeatEntry(Vehicle& vehicle, int32_t seat, bool instant);
    void FinishSeatEntry();
    void StartSeatExit(Vehicle* vehicle, int32_t seat, bool bail);
    // Places the soldier outside the vehicle being left (the exit point, else
    // where his body stood), unless the way out is blocked.
    void FinishSeatExit();
    // Puts the soldier at the seat's exit point (or the carrier's cargo zone)
    // falling, in the bail-out idle.
    void PlaceAtBailPoint(ClientGameObject& vehicle, ClientGameObject* carrier);
    // The seat's base pose starts over (a battle frame's pilot takes its
    // own): no queued or base animation is left.
    void ResetSeatAnimation();
    // Tells the server that the soldier leaves his vehicle now.
    void RequestBail();

    // --- the seat hand-over (ClientAvatarSeatHandover.cpp) --------------------------------
    void EnterSeat(Vehicle* vehicle, int32_t seat);
    void LeaveSeat(Vehicle* vehicle, int32_t seat);
    // The hover vehicle the soldier rides while it sinks for his entry or
    // exit (null: none); the ride watches the vehicle's going away.
    void SetRiddenVehicle(ClientGameObject* vehicle);
    // The readiness wait of a mount or dismount (the "use_help" mode), every frame.
    void UpdateMountReadiness(float dt);
    // The seat name the vehicle's own animations are built from: the heavy
    // exosuit's S + "_" + empire + the vehicle's heavy string, else the
    // female prefix "z_" (unless the vehicle's animations are unisex) + S.
    bool BuildSeatAnimationName(const ClientGameObject& vehicle, std::string& out) const;
    // Whether the object leans more than 45 degrees from upright.
    static bool IsTiltedOver(const ClientGameObject* object);
    // The nearest vehicle, aircraft, hover vehicle or battle frame within 15
    // of the soldier (of his seat's exit point while he dismounts); on equal
    // distances the kind earlier in that order wins.
    GameObject* FindNearestMountable() const;
    // The key-map sets in force for the player's situation, searched from
    // the last entry (global, always last): with the overhead map open the
    // map's set; dead none other; on foot the soldier's (and the heavy
    // suit's), in a vehicle its kind's and the vehicles' set, then the
    // general one (ClientAvatarKeyMaps.cpp).  Only the local player's
    // avatar keeps a list; the HUD's key labels follow each rebuild.
    void RebuildKeyMapStack(bool mapOpen) override;
    // The camera modes (key-map sets) allowed to the local player: the map's
    // set while locked or while the HUD shows the overhead map, else as above.
    void RefreshCameraModes(bool locked);
    const std::vector<int32_t>& GetActiveKeyMapSets() const override { return mKeyMapSets; }
    int32_t GetAnimationIndex(int32_t row, int32_t column) const {
        return mSeat.GetGripAnimation(row, column);
    }
    // The watched object whose zone value the soldier mirrors (0: none).
    void SetWatchedObject(uint16_t guid);

private:
    struct WarpRecord {
        Vector3d start;
        Vector3d end;
        uint32_t startMs = 0;
        uint32_t endMs = 0;
    };
    struct FootEffect {
        uint32_t time = 0;
        Vector3d position;
        std::array<int32_t, 3> orientation{};
        StringRef name = StringRef::NullName();
    };

    bool IsLocalPlayer() const { return TestFlag(Flag::kPlayerObject); }
    bool IsOnZipLine() const;
    bool IsInView() const { return TestFlag(Flag::kDrawn); }
    SoundSystem* Sounds() const;

    AvatarStateBits mStateBits;
    ClientAvatarProperties* mAvatarProperties = nullptr;
    engine3d::E3DHandle mBodyAnimation;
    engine3d::E3DHandle mMountAnimation;
    int32_t mBaseAnimation = -1;
    int32_t mQueuedAnimation = -1;
    float mHeadTimer = 10.0f;
    int32_t mAimPitch = -1;
    int32_t mAimYaw = -1;
    int32_t mFullBodyAnimation = -1;
    uint32_t mMoveFlags = 0;
    uint16_t mActiveImplants = 0;
    int32_t mHeadBone = 0;
    std::array<int32_t, 3> mFootBones{};  // "Bip01", "Bip01_R_Toe0", "Bip01_L_Toe0"
    float mPelvisHeight = 0.0f;
    Vector3d mPendingPosition;
    std::array<int32_t, 3> mPendingOrientation{};
    GameObject* mGroundObject = nullptr;
    // The velocity before the physics step and the contacts' estimated push
    // in it (AddGroundContact).
    Vector3d mPreStepVelocity;
    Vector3d mStepContactPush;
    uint32_t mCreatedTime = 0;
    float mBobPhase = 0.0f;
    float mVerticalOffset = 0.0f;
    // Written by the const world pose (its call count and the cargo camera).
    mutable Vector3d mSmoothedPose;
    mutable uint16_t mPoseCount = 0;
    float mTargetZoom = 1.0f;
    int32_t mSeatNumber = -1;
    int32_t mFallState = 0;
    int32_t mActionCode = -1;
    ClientAvatarAction mCurrentAction;
    PendingObjectAction mPendingAction;
    FootEffect mFootEffect;
    float mWaterDepth = 0.0f;
    float mWaterLevel = 0.0f;
    uint32_t mBusyUntil = 0;
    TimedEvent* mWeaponActionEvent = nullptr;
    // A shot's fire animation waiting for the weapon's delay.
    TimedEvent* mFireAnimationEvent = nullptr;
    engine3d::E3DHandle mWakeEffect;
    engine3d::E3DHandle mBailEffect;
    std::unique_ptr<PendingMount> mPendingMount;
    std::unique_ptr<WarpRecord> mWarpRecord;
    std::unique_ptr<CloakHandler> mCloakHandler;
    int32_t mLastRefusedAction = -1;
    PendingVehicleWatch mUseTarget;
    PendingVehicleWatch mMountRequestVehicle;
    PendingVehicleWatch mRidingVehicle;
    std::vector<StaticModelRecord*> mFixedPhysics;
    float mFrameSeconds = 0.0f;
    float mOxygen = 1.0f;
    // Set by the first frame (a full breath) or the server's report.
    bool mOxygenKnown = false;
    uint32_t mFireLockoutUntil = 0;
    Vector3d mSeatEntryPoint{-1.0f, -1.0f, -1.0f};
    // The seat: where the soldier leaves it, the mount zone naming its
    // animations (-1: the seat's own name) and that name.
    Vector3d mSeatExitPoint;
    int32_t mSeatZoneIndex = -1;
    StringRef mSeatAnimationName = StringRef::NullName();
    std::unique_ptr<SeatFade> mSeatFade;
    TimedEvent* mSeatExitEvent = nullptr;
    uint16_t mTrackedGuid = 0;
    Vector3d mSeatVehiclePosition;
    std::array<int32_t, 3> mSeatVehicleOrientation{};
    float mMountSector = 0.0f;
    float mMountRadius = 5.0f;
    uint16_t mLeftVehicleGuid = 0;
    TimedEvent* mLeftVehicleEvent = nullptr;
    TimedEvent* mPlantingWatch = nullptr;
    std::unique_ptr<ExitPose> mPendingExitPose;
    std::unique_ptr<MountReadiness> mMountReadiness;
    std::vector<int32_t> mKeyMapSets;
    TimedEvent* mAutorunEvent = nullptr;
    TimedEvent* mZipContactGuard = nullptr;
    TimedEvent* mCargoContactGuard = nullptr;
    int32_t mHeldHolster = -1;
    int32_t mPendingHolster = -1;
    uint32_t mHeldKindBits = 0;
    uint32_t mBurnMask = 0;
    // The last put-away plays its animation; its timed end retries a mount.
    bool mPutAwayTimed = false;
    uint16_t mHackWeaponGuid = 0;
    bool mJetSoundPlayed = false;
    uint32_t mJetSoundTime = 0;
    uint32_t mAttributeTimeStamp = 0;
    std::unique_ptr<DeathFade> mDeathFade;
    std::array<float, 3> mColorGrading{1.0f, 1.0f, 1.0f};
    int32_t mViewTurnRate = 0;
    std::array<int32_t, 3> mViewTurnTarget{};
    TimedEvent* mZipRequestGuard = nullptr;
    TimedEvent* mZipAttachCooldown = nullptr;
    int32_t mContactCount = 0;
    // The effect package whose "teleporting" effect the last arrival faded in.
    size_t mTeleportEffectPackage = 0;
    bool mObservesServerSettings = false;
    std::map<int32_t, KeyedEffect> mKeyedEffects;
    E3DHandle mHeadMesh;
    std::vector<AttachedMesh> mAttachedMeshes;
    StringRef mDecalMaterial = StringRef::NullName();
    AvatarSounds mSounds{*this};
    friend class AvatarSounds;
    AvatarLooks mLooks{*this};
    friend class AvatarLooks;
    AvatarArms mArms{*this};
    friend class AvatarArms;
    AvatarSeat mSeat{*this};
    friend class AvatarSeat;
    AvatarBody mBody{*this};
    friend class AvatarBody;
    AvatarPhysics mPhysicsPart{*this};
    friend class AvatarPhysics;
    AvatarControls mControls{*this};
    friend class AvatarControls;
    AvatarCondition mCondition{*this};
    friend class AvatarCondition;
};
