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

    // --- the weapons the soldier holds (ClientFamilyLinkWeapons.cpp) and the
    // shots he guides or strikes (ClientFamilyLinkProjectiles.cpp) ------------------
    void GetLockCapableWeapons(GameObject& avatar, std::vector<Weapon*>& out) override;
    float GetSecondRange(Weapon& weapon) override;
    bool RequestReload(GameObject& avatar) override;
    void ReloadSeatWeapons(GameObject& avatar) override;
    // A soldier whose melee booster implant is on strikes boosted; such a
    // strike's hit shows the boosted knife effect.
    bool IsMeleeStriking(GameObject& avatar) override;
    // The player steers the shot he fired: his soldier takes control of it
    // and the weapon stops firing.
    void StartGuidedShot(GameObject& avatar, Projectile& projectile, Weapon& weapon) override;
    // The soldier's steering of the shot he guides (yaw leftwards positive);
    // false when he guides none.
    static bool SteerGuidedShot(GameObject& avatar, float yaw, float pitch);

    // A shield generator's dome is a force field while it stands, and so is
    // a deployed spawn vehicle's.
    bool IsForceFieldUp(GameObject& object) override;

    // --- the buildings family (ClientFamilyLinkBuildings.cpp) ------------------
    // The building's display name and its name in the zone data.
    std::string GetBuildingLabel(GameObject& building, int32_t zone) override;

    // --- where a client vehicle answers for another object
    // (ClientFamilyLinkVehicles.cpp) ------------------------------------------------
    bool GetBattleFrameTarget(GameObject& controller, Vector3d& point) override;
    Weapon* GetSeatWeapon(GameObject& avatar) override;
    uint32_t GetStateAge(GameObject& object) override;
    // The server's deploy states reach the client vehicle; without its client
    // half the shared vehicle keeps the state.
    void SetDeployState(GameObject& vehicle, uint32_t state, bool own) override;
    // A long-range shot's landing: the vehicles' ballistic trace.
    bool ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                 uint16_t shooterGuid, float fall, float seconds,
                                 Vector3d& landing) override;
    // The soldier waits for his drop pod in stasis (ClientFamilyLink.cpp).
    void SetStasis(GameObject& avatar, bool on) override;
    // --- the orbital shuttle pads (ClientFamilyLinkShuttlePad.cpp) -------------
    // The shuttle's times and state reach the pad it is docked on; the
    // countdown's offset catches the pad up.
    void SetShuttleTimes(GameObject& shuttle, float first, float second) override;
    int32_t GetShuttleState(GameObject& shuttle) override;
    void SetShuttleState(GameObject& shuttle, int32_t state) override;
    void StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) override;
    void RefreshWeaponTargeting(GameObject& avatar) override;
    void ClearStateBits30And31(GameObject& avatar) override;
};
