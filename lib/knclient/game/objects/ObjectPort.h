#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class GameObject;

// What the session asks of any object's client half, whatever its family:
// fades, flags and state bits, busy times, detection and inspection, the
// sphere tree, local and network motion, the timed operations.  The base
// client object answers them and each family refines its own; an object
// without a client half answers these defaults.
class ObjectPort {
public:
    virtual ~ObjectPort() = default;

    // --- death, fades and visibility ---------------------------------------------
    // Death and fading of an object whose deletion waits for them.
    virtual void StartDeath() {}
    // The object lives again: its deconstruction look ends and its colour
    // returns to (255, 0, 0, 1, 1, 0).
    virtual void EndDeconstructionLook() {}
    virtual void StartFadeOut(float seconds) { (void)seconds; }
    virtual void MarkHidden() {}
    virtual void MarkVisible() {}
    // Shows or hides the object with its children and then refreshes what
    // its visibility decides (effects, opacity, the soldier's aim).
    virtual void SetShown(bool shown) { shown ? MarkVisible() : MarkHidden(); }

    // --- attributes, actions, flags and state bits -------------------------------
    // The client object takes an attribute; false when it does not know it.
    virtual bool ApplyAttribute(uint32_t attribute, uint32_t value) {
        return (void)attribute, (void)value, false;
    }
    // The client object claims a generic object action first; true when it
    // took it.
    virtual bool HandleAction(uint32_t action) { return (void)action, false; }
    // The player object's own handling of a game action: one-shot actions
    // reach the soldier, a seated driver's reach the vehicle too.
    virtual void DoObjectAction(int32_t action) { (void)action; }
    // Sets or clears bits of the object's client flag word, or tests them
    // (0x20: seen through force domes).
    virtual void SetClientFlags(uint32_t mask, bool on) { (void)mask, (void)on; }
    virtual bool TestClientFlags(uint32_t mask) const { return (void)mask, false; }
    // One bit of the object's own state bits, by its class's numbering (the
    // soldier's deploy bits 9, 55 and 58; 16 on a root soldier that fires
    // from his weapon's muzzle).
    virtual bool TestClientStateBit(uint32_t bit) const { return (void)bit, false; }
    virtual void SetClientStateBit(uint32_t bit, bool on) { (void)bit, (void)on; }
    // The client object's state word (0x200 of a wreck: it may be used).
    virtual uint32_t GetObjectState() { return 0; }
    // Whether the client flags make hits on the object count as none.
    virtual bool IgnoresHits() { return false; }

    // --- busy times ------------------------------------------------------------------
    // The busy countdown of the object's client side rises to at least this.
    virtual void SetBusyTime(float seconds) { (void)seconds; }
    // The player's deployment begins: the soldier is busy for the seconds and
    // deploying until EndDeployBusy (a client side that keeps no deployment
    // is only busy).
    virtual void BeginDeployBusy(float seconds) { SetBusyTime(seconds); }
    virtual void EndDeployBusy() {}

    // --- detection, inspection and fields --------------------------------------------
    // The detector saw the object (kind 2: a soldier's eyes).
    virtual void RecordDetection(uint16_t detectorGuid, int32_t kind) {
        (void)detectorGuid, (void)kind;
    }
    // The detection mark takes the value; `heard` tells that the player's
    // audio amplifier hears the object.
    virtual void RefreshDetectionMark(uint32_t value, bool heard) { (void)value, (void)heard; }
    // A sensor or a detector marks its contacts (a bot takes the first as
    // its target).
    virtual void MarkContacts(const std::vector<GameObject*>& contacts) { (void)contacts; }
    // The name the crosshair shows for the object and the range it shows it
    // within; false when the object has no inspect name.
    virtual bool GetInspectInfo(std::string& name, float& range) {
        return (void)name, (void)range, false;
    }
    // An object the crosshair may not inspect.
    virtual bool RefusesInspection() { return false; }
    // The offset of the object's name tag from its position; false when the
    // name display places it by its own rule.
    virtual bool GetNameTagOffset(Vector3d& offset) const { return (void)offset, false; }
    // The force dome the object stands in (0: none).
    virtual uint16_t GetDomeGuid() const { return 0; }
    // Whether the object stands outdoors.
    virtual bool IsOutside() const { return true; }
    // Whether the object's field stands: a spawn vehicle deployed and not
    // leaving its deployment, a shield generator with its dome up.
    virtual bool IsForceFieldUp() const { return false; }

    // --- hits and oxygen ---------------------------------------------------------------
    // The object reacts to an instant hit (a soldier flinches).
    virtual void PlayHitReaction(uint32_t hitLocation) { (void)hitLocation; }
    // The server's oxygen report (0 to 1 of the object's maximum) and warning:
    // the soldier's or the vehicle's meter.
    virtual void SetOxygen(float level, bool warning) { (void)level, (void)warning; }

    // --- the sphere tree and effects ---------------------------------------------------
    // The object leaves the engine's sphere tree; false when it had no entry.
    virtual bool RemoveFromSpatialWorld() { return false; }
    // The object's "enterworld" effect at its position, when it has one.
    virtual void PlayEnterWorldEffect() {}
    // An effect attached to the object.
    virtual void PlayAttachedEffect(const std::string& name, uint32_t first, uint32_t second) {
        (void)name, (void)first, (void)second;
    }

    // --- local and network motion ------------------------------------------------------
    // The player object becomes locally controlled: its physics body is made
    // when missing and its network motion dropped; the old player object
    // gives local control up.
    virtual void TakeLocalControl() {}
    virtual void ReleaseLocalControl() {}
    // A parent the player left drops its local motion; a vehicle the player
    // now drives drops its network motion.
    virtual void DropLocalMotion() {}
    virtual void DropNetworkMotion() {}
    virtual void SetMotionVelocity(const Vector3d& velocity) { (void)velocity; }
    // The server moved the player's soldier: his client velocity follows and
    // his 500 ms settle timer starts again (replacing a pending one).
    virtual void SettleAfterShift(const Vector3d& velocity) { (void)velocity; }
    // A new object from the server: its motion behaviour starts from the
    // state it was made with.
    virtual void ResyncMotion() {}
    // Milliseconds since the object's last state update.
    virtual uint32_t GetStateAge() const { return 0; }

    // --- timed operations ----------------------------------------------------------------
    // The object runs its first (0) or second (1) timed operation.
    virtual void RunTimedOperation(int32_t which, uint32_t now) { (void)which, (void)now; }
};
