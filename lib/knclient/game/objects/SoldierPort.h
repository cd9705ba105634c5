#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/math/Vector3d.h"

class GameObject;
class JoystickReading;
class KeyMapManager;
class KeyMapPlayer;
struct ClientAvatarAction;

// What the session asks of a soldier's client object: his uses, timed and
// pending actions, seats and rides, and the key maps of what he controls.
// The client avatar answers for itself; an object that is no soldier
// answers these defaults.
class SoldierPort {
public:
    virtual ~SoldierPort() = default;

    // --- uses and seats ---------------------------------------------------------------
    // He draws the holster slot (-1: holsters); false when he may not.
    virtual bool UseHolster(int32_t slot) { return (void)slot, false; }
    // His use of a target with an item (or none).
    virtual void Use(GameObject* target, GameObject* item, bool flag) {
        (void)target, (void)item, (void)flag;
    }
    // He asks to leave his vehicle; false when no request went.
    virtual bool RequestDismount() { return false; }
    // The training selection's requests: a training zone (or home), and
    // leaving the nearest building's seat.
    virtual void RequestTrainingZone(int32_t zone) { (void)zone; }
    virtual void LeaveNearestBuilding() {}
    // Where and how his path ride starts.
    virtual void SetPathMountPose(const Vector3d& start, const std::array<int32_t, 3>& angles) {
        (void)start, (void)angles;
    }
    // Escape's zoom step: a zoomed view (above 1.0) goes back to 1.0 with its
    // weapon's zoom, else a seat or held weapon leaves its zoom level; false
    // when there was nothing to reset.
    virtual bool ResetZoomForEscape() { return false; }
    // Whether his implant in the slot may be activated now; a refusal's text
    // goes to the reason.  The defaults answer with the shared avatar's own
    // test.
    virtual bool CanActivateImplant(GameObject& avatar, uint32_t slot, std::string& reason);
    // The vehicle he sat in last.
    virtual GameObject* GetLastVehicle() { return nullptr; }
    // A remote-mounted soldier drops his pending mount target and his watches.
    virtual void DropPendingMount() {}
    // A zip-line ride (its line number) in the direction the flag gives.
    virtual void SetZipLine(int32_t line, bool forward) { (void)line, (void)forward; }
    // He waits for his drop pod in stasis, or leaves it.
    virtual void SetStasis(bool on) { (void)on; }
    // The server's vehicle dismount notice: he forgets a cargo dismount he
    // wanted or sent.
    virtual void ForgetCargoDismount() {}

    // --- timed and pending actions -------------------------------------------------
    // His current timed action (hack, repair, heal); null without one.
    virtual ClientAvatarAction* GetCurrentAction() { return nullptr; }
    // When his timed action (a module charge, an imprint) began, in
    // game-clock ms.
    virtual uint32_t GetTimedActionStart() { return 0; }
    // His own busy check (an action under way).
    virtual bool IsAvatarBusy() { return false; }
    // Whether his current action may go on, and its ending when it may not;
    // his active action cancelled (he died).
    virtual bool MayContinueAction() { return true; }
    virtual void CancelCurrentAction() {}
    virtual void CancelAction() {}
    // Whether his timed hack runs; whether he asked to hack with his held
    // tool and the server has not yet started the hack.
    virtual bool IsAvatarHacking() { return false; }
    virtual bool IsHackRequestSet() const { return false; }
    // His pending action (an index; kNoPendingAction for none), which keeps
    // him off teleport pads.
    static constexpr int32_t kNoPendingAction = -1;
    virtual int32_t GetPendingActionIndex() const { return kNoPendingAction; }
    // His pending use of a terminal is given up: the server is told, and a
    // medical terminal stops its use.  The object he was using, or null.
    virtual GameObject* SendPendingActionCancel() { return nullptr; }
    // The server ended his pending use.
    virtual void ClearPendingAction() {}

    // --- what he may do ---------------------------------------------------------------
    // Why he may not deconstruct: 0 he may, 1 capture flag, 2 monolith unit,
    // 3 module, other values the ball.
    virtual int32_t GetDeconstructRefusal() { return 0; }
    // A bit of his control word (35: he may place nothing).
    virtual bool TestAvatarControlBit(uint32_t bit) { return (void)bit, false; }
    // He may imprint at a module factory; and whether the imprint would be a
    // free-play one (which the player is warned of).
    virtual bool MayImprint() { return false; }
    virtual bool MayImprintForFreePlay() { return false; }
    // The special object he carries (flag, monolith unit, module): its kind
    // (1 to 3, other values generic) and sub-kind; 0 for none.
    virtual int32_t GetCarriedObjectKind(int32_t& subKind) { return subKind = 0, 0; }
    // Whether he keeps the field he holds wherever he stands (his control
    // bit 8).
    virtual bool KeepsForceField() { return false; }

    // --- controls -----------------------------------------------------------------------
    // He reads the active key maps (a seated driver's keys reach his
    // vehicle too); true when his movement changed.
    virtual bool ProcessKeyMap(KeyMapManager& keys) { return (void)keys, false; }
    // The mouse's movement under mouse look (dx leftwards, dy downwards): a
    // guided shot or a piloted vehicle that steers by it, else his own look;
    // false when nothing took it.
    virtual bool SteerSeatByMouse(int32_t dx, int32_t dy) { return (void)dx, (void)dy, false; }
    // A controller's axes: his guided shot, or the vehicle he drives; false
    // when nothing took them.
    virtual bool SteerSeatByJoystick(const JoystickReading& reading) {
        return (void)reading, false;
    }
    // His auto-run switched off (forced).
    virtual void StopAutorun() {}
    // His stance from before he was replaced.
    virtual void RestoreStance() {}
    // His list of active key-map sets built again for what he now controls,
    // with the overhead map open or shut; and those sets as the key maps see
    // them.
    virtual void RebuildKeyMapStack(bool mapOpen) { (void)mapOpen; }
    virtual const KeyMapPlayer* GetKeyMapPlayer() { return nullptr; }
};
