#pragma once
#include "knclient/game/ClientObjectLink.h"

// The session's seam as the client classes of this library answer it: the
// base link's operations plus what the families own (the avatar's item
// sounds, its motion behaviours, the cloak display, the splash checks).  The program installs
// it with KorvaneGame::SetClientObjects.
class ClientFamilyLink : public ClientObjectLink {
public:
    void PlayItemDropSound(GameObject& avatar, GameObject& item) override;
    void PlayItemSound(GameObject& avatar, GameObject& item) override;
    void TakeLocalControl(GameObject& object) override;
    void ReleaseLocalControl(GameObject& object) override;
    void SetCloakDisplay(GameObject& object, bool hidden) override;
    // The server's oxygen report: the soldier's or the vehicle's meter.
    void SetOxygen(GameObject& object, float level, bool warning) override;
    // An avatar bot takes the first contact as its target.
    void MarkContacts(GameObject& detector, const std::vector<GameObject*>& contacts) override;
    // The session's splash damage manager takes the splash.
    void ReportSplash(Projectile& projectile, const Vector3d& position, GameObject* hit,
                      uint32_t hitValue) override;

    // --- the avatar's controls and first-time help (ClientFamilyLink.cpp) -------
    // Keys and one-shot actions reach the soldier; a seated driver's reach the
    // vehicle too (a vehicle's own actions go to it directly).
    bool ProcessKeyMap(GameObject& avatar, KeyMapManager& keys) override;
    void DoObjectAction(GameObject& object, int32_t action) override;
    // An aircraft's pilot steers it by the mouse, and so does a soldier his
    // guided shot.
    bool SteerSeatByMouse(GameObject& avatar, int32_t dx, int32_t dy) override;
    // A driver's controller axes reach his vehicle.
    bool SteerSeatByJoystick(GameObject& avatar, const JoystickReading& reading) override;
    bool ResetZoomForEscape(GameObject& avatar) override;
    bool AllowsExternalView(GameObject& vehicle) override;
    void RequestDismount(GameObject& avatar) override;
    // The player's use of an object, with an item or plainly.
    void Use(GameObject& avatar, GameObject* target, GameObject* item, bool flag) override;
    // The soldier's timed action and pending terminal use.
    ClientAvatarAction* GetCurrentAction(GameObject& avatar) override;
    void CancelAction(GameObject& avatar) override;
    void CancelCurrentAction(GameObject& avatar) override { CancelAction(avatar); }
    bool IsAvatarHacking(GameObject& avatar) override;
    bool IsHackRequestSet(GameObject& avatar) override;
    int32_t GetPendingActionIndex(GameObject& avatar) override;
    void SendPendingActionCancel(GameObject& avatar) override;
    void ClearPendingAction(GameObject& avatar) override;
    void RequestTrainingZone(GameObject& avatar, int32_t zone) override;
    void LeaveNearestBuilding(GameObject& avatar) override;
    bool CanActivateImplant(GameObject& avatar, uint32_t slot, std::string& reason) override;
    void SetZipLine(GameObject& avatar, int32_t line, uint8_t flag) override;
    void PlayEmote(GameObject& avatar, uint32_t emote, bool player) override;
    void SetTalkTime(GameObject& avatar, uint32_t until) override;
    uint32_t GetTalkTime(GameObject& avatar) override;
    void UseHolster(GameObject& avatar, int32_t slot) override;
    void BeginDeployBusy(GameObject& avatar, float seconds) override;
    void EndDeployBusy(GameObject& avatar) override;
    void PlayHitReaction(GameObject& target, uint32_t hitLocation) override;
    void RaiseExperienceEvent(GameObject& avatar, const std::string& event) override;
    // The key-map sets in force for what the player's body is in.
    void RebuildKeyMapStack(GameObject& avatar, bool mapOpen) override;
    const KeyMapPlayer* GetKeyMapPlayer(GameObject& avatar) override;

    // --- the weapons family (ClientFamilyLinkWeapons.cpp) ----------------------
    void FireWeapon(Weapon& weapon, float charge, bool local, bool delayed) override;
    bool GetLastFireHintTime(Weapon& weapon, uint32_t& time) override;
    void SetLastFireHintTime(Weapon& weapon, uint32_t time) override;
    bool AdvanceFireMesh(Weapon& weapon) override;
    void PlayMuzzleEffect(Weapon& weapon) override;
    bool GetMuzzlePose(Weapon& weapon, Vector3d& position, std::array<int32_t, 3>& angles) override;
    int32_t TakeMuzzleBarrel(Weapon& weapon) override;
    bool GetBarrelMuzzlePose(Weapon& weapon, int32_t barrel, Vector3d& position,
                             std::array<int32_t, 3>& angles) override;
    bool IsFireModeFlagged(Weapon& weapon, uint32_t flag) override;
    bool RunFireAction(Weapon& weapon) override;
    void SetToolChoice(GameObject& tool, int32_t choice) override;
    GameObject* GetWeaponTarget(Weapon& weapon, uint32_t& hitLocation) override;
    void ClearWeaponTarget(Weapon& weapon) override;
    void SetWeaponTarget(Weapon& weapon, GameObject* target) override;
    void GetLockCapableWeapons(GameObject& avatar, std::vector<Weapon*>& out) override;
    bool GetWeaponAimPoint(Weapon& weapon, Vector3d& point) override;
    int32_t GetAlternateModeValue(Weapon& weapon) override;
    float GetSecondRange(Weapon& weapon) override;
    std::string GetLockSound(Weapon& weapon, bool locked) override;
    bool MayReloadNow(Weapon& weapon) override;
    bool RequestReload(GameObject& avatar) override;
    void ReloadSeatWeapons(GameObject& avatar) override;
    void DropFirstPersonState(GameObject& weapon) override;
    bool DescribeFirstPersonWeapon(GameObject& avatar, Weapon& weapon,
                                   FirstPersonWeapon& out) override;
    // The client projectile's and the hand grenade's rows
    // (ClientFamilyLinkProjectiles.cpp).
    float GetThrowSpeed(Weapon& weapon) override;
    // The designator's laze point: the server's moves its beam's end.
    void SetLazePoint(Weapon& weapon, const Vector3d& point) override;
    bool GetLazePoint(Weapon& weapon, Vector3d& point) override;
    void MarkThrown(Weapon& weapon) override;
    void SetLaunchPosition(Projectile& projectile, const Vector3d& position) override;
    bool GetLaunchPosition(Projectile& projectile, Vector3d& position) override;
    int32_t GetSpawnedStageCount(Projectile& first) override;
    void SetSpawnedStageCount(Projectile& first, int32_t count) override;
    // A soldier whose melee booster implant is on strikes boosted; such a
    // strike's hit shows the boosted knife effect.
    bool IsMeleeStriking(GameObject& avatar) override;
    void MarkMeleeProjectile(Projectile& projectile) override;
    void FollowWeaponLock(Projectile& projectile, Weapon& weapon) override;
    // The player steers the shot he fired: his soldier takes control of it
    // and the weapon stops firing.
    void StartGuidedShot(GameObject& avatar, Projectile& projectile, Weapon& weapon) override;
    // The soldier's steering of the shot he guides (yaw leftwards positive);
    // false when he guides none.
    static bool SteerGuidedShot(GameObject& avatar, float yaw, float pitch);

    // --- the terminals family (ClientFamilyLinkTerminals.cpp) -----------------
    // The capture terminal's record time (the black-ops time is not used).
    float GetHackSeconds(GameObject& terminal) override;
    bool SetMeshState(GameObject& terminal, int32_t state) override;
    void SetMonolithAlert(GameObject& terminal, bool on) override;
    // The server's word that a proximity terminal starts or stops working.
    void SetProximityUse(GameObject& terminal, uint8_t state) override;
    // The terminal's refusal test for the object (0: it serves it); -1 for
    // anything that is no terminal.
    int32_t TestProximityTerminal(GameObject& terminal, GameObject& object) override;
    // A pain terminal's own tests for the player's soldier: whether it acts
    // on him at all (its affects test), and whether he stands in its field
    // and is hurt now; false for anything that is no pain terminal.
    bool PainTerminalAffects(GameObject& terminal, GameObject& player) override;
    bool PainTerminalDamages(GameObject& terminal, GameObject& player) override;
    // Whether a recharge terminal recharges that weapon (its record and, in
    // a facility, the facility's modules decide); false for anything else.
    bool CanRecharge(GameObject& terminal, GameObject& weapon) override;
    // A terminal under the crosshair within its use radius that serves the
    // player offers its screen: the use-hint code of its kind (0 for
    // anything else).
    int32_t GetUseHint(GameObject& target, GameObject& player) override;
    // A shield generator's dome is a force field while it stands.
    bool IsForceFieldUp(GameObject& object) override;

    // --- the buildings family (ClientFamilyLinkBuildings.cpp) ------------------
    void SetDeployedCounts(GameObject& building,
                           const std::map<uint32_t, uint32_t>& counts) override;
    // The building's display name and its name in the zone data.
    std::string GetBuildingLabel(GameObject& building, int32_t zone) override;
    // A facility's resupply object is its weapon-module recharge terminal,
    // its proximity terminal the healing-module medical terminal.
    GameObject* GetResupplyObject(GameObject& facility) override;
    GameObject* GetProximityTerminal(GameObject& facility) override;
    // A building whose record gives soldiers a mount zone offers a use hint.
    bool HasBuildingHint(GameObject& building) override;
    // The building's info type: its building type (1 to 5 the facilities,
    // 55 without a record); 0 for anything that is no building.
    int32_t GetBuildingInfoKind(GameObject& building) override;
    // The mark of a carried ball's target building.
    void SetTargetMark(GameObject& building, bool shown) override;
    // A point is near a raised force dome when a ray from it toward the
    // dome's facility meets the dome within the reach.
    bool IsNearForceDome(GameObject& dome, const Vector3d& point, float reach) override;

    // --- the vehicles family (ClientFamilyLinkVehicles.cpp) ---------------------
    bool WakeVehicleBody(GameObject& vehicle) override;
    float GetVehicleMass(GameObject& vehicle) override;
    void ApplyVehicleForce(GameObject& vehicle, const Vector3d& force) override;
    bool IsVehicleBodyAtRest(GameObject& vehicle) override;
    void FreezeVehicleBody(GameObject& vehicle) override;
    uint32_t TakeContactMask(GameObject& vehicle) override;
    int32_t GetVehicleKind(GameObject& vehicle) override;
    bool GetVehicleReadout(GameObject& vehicle, VehicleReadout& out) override;
    bool IsFrameAirborne(GameObject& vehicle) override;
    bool GetBattleFrameTarget(GameObject& controller, Vector3d& point) override;
    bool RefusesEquipmentAccess(GameObject& vehicle, GameObject& avatar) override;
    // A wreck (its wreck visuals built) offers no use hint.
    bool HidesUseHint(GameObject& vehicle) override;
    // A vehicle of another empire lets soldiers in while it is hacked.
    bool VehicleAcceptsEmpire(GameObject& vehicle, int32_t empire) override;
    Weapon* GetSeatWeapon(GameObject& avatar) override;
    bool GetWeaponMountPosition(GameObject& vehicle, Weapon& weapon, Vector3d& position) override;
    uint32_t GetStateAge(GameObject& object) override;
    ClientMountPoint* GetMountPointOf(GameObject& vehicle, const GameObject& object) override;
    // The drive: the server's deploy states and control override reach the
    // client vehicle (the player's keys and actions: ClientFamilyLink.cpp).
    void SetDeployState(GameObject& vehicle, uint32_t state, bool own) override;
    void ApplyServerOverride(GameObject& vehicle, const ServerVehicleOverrideMsg& message) override;
    // A hit on one of the vehicle's sides lights its hit indicator.
    void VehicleHit(GameObject& vehicle, int32_t side, float damage, bool react) override;
    void VehicleDetached(GameObject& vehicle) override;
    // A long-range shot's landing: the vehicles' ballistic trace.
    bool ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                 uint16_t shooterGuid, float fall, float seconds,
                                 Vector3d& landing) override;

    // --- aircraft: cargo, flight state, drop pods (ClientFamilyLinkAircraft.cpp) --
    void SetIncomingCargo(GameObject& carrier, GameObject* vehicle) override;
    void SetOutgoingCargo(GameObject& carrier, GameObject* vehicle) override;
    void RefreshCargo(GameObject& carrier) override;
    ClientMountPoint* GetCarrierMountPoint(GameObject& carrier, int32_t number) override;
    ClientMountPoint* FindCarrierMountPointOf(GameObject& carrier,
                                              const GameObject& occupant) override;
    bool HasCargoInTransit(GameObject& carrier) override;
    int32_t GetFlightState(GameObject& aircraft) override;
    void StartFreeFall(GameObject& pod, const DroppodFreefallingMessage& message) override;
    void SetStasis(GameObject& avatar, bool on) override;
    // --- the orbital shuttle pads (ClientFamilyLinkShuttlePad.cpp) -------------
    // The pad keeps its message value; the shuttle's times and state reach
    // the pad it is docked on; the countdown's offset catches the pad up.
    void SetShuttlePad(GameObject& pad, float value, int32_t position) override;
    void SetShuttleTimes(GameObject& shuttle, float first, float second) override;
    int32_t GetShuttleState(GameObject& shuttle) override;
    void SetShuttleState(GameObject& shuttle, int32_t state) override;
    void StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) override;
    bool GetPadMount(GameObject& pad, Vector3d& offset, int32_t& index) override;
    void DockShuttle(GameObject& pad, GameObject& shuttle, int32_t index) override;
    void RefreshWeaponTargeting(GameObject& avatar) override;
    void ClearStateBits30And31(GameObject& avatar) override;
};
