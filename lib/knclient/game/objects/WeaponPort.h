#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/math/Vector3d.h"

class GameObject;
struct CrosshairColors;
struct FirstPersonWeapon;

// What the session asks of a weapon's client object: its shots and
// muzzles, lock-on target, reloads, sights and the first-person view's
// description of it.  Each client weapon answers for itself; an object
// that is no weapon answers these defaults.
class WeaponPort {
public:
    virtual ~WeaponPort() = default;

    // --- shots and muzzles ----------------------------------------------------------
    // A shot: the player's own (local) or another holder's, now or after its
    // fire delay.
    virtual void FireWeapon(float charge, bool local, bool delayed) {
        (void)charge, (void)local, (void)delayed;
    }
    // The last fire hint in game-clock ms; false before the first.
    virtual bool GetLastFireHintTime(uint32_t& time) { return (void)time, false; }
    virtual void SetLastFireHintTime(uint32_t time) { (void)time; }
    // The weapon moves to the next fire mesh of its current mode; false when
    // the mode has none.
    virtual bool AdvanceFireMesh() { return false; }
    virtual void PlayMuzzleEffect() {}
    // The muzzle bone of the fire mesh as a position and angles (16384 units
    // a turn); false without one.
    virtual bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) {
        return (void)position, (void)angles, false;
    }
    // The barrel the next shot leaves (0 for a single barrel); the barrel
    // counter moves on, wrapping after the last.
    virtual int32_t TakeMuzzleBarrel() { return 0; }
    // The muzzle bone of one barrel of the fire mesh.
    virtual bool GetBarrelMuzzlePose(int32_t barrel, Vector3d& position,
                                     std::array<int32_t, 3>& angles) {
        (void)barrel;
        return GetMuzzlePose(position, angles);
    }
    // The kind of the current fire mode (kFireModeInstant hits at once,
    // without a flying projectile), whether it is a use (a tool, not a
    // shot), and one of its flags (0x100: its shots drop from a vehicle
    // mount onto the aim point).
    static constexpr int32_t kFireModeInstant = 3;
    virtual int32_t GetFireModeKind() { return 0; }
    virtual bool IsUseFireMode() { return false; }
    virtual bool IsFireModeFlagged(uint32_t flag) const { return (void)flag, false; }
    // The flag word (0x4000: a laze weapon that fires at once).
    virtual uint32_t GetWeaponClientFlags() { return 0; }
    // The weapon's own fire action; false when it declines.
    virtual bool RunFireAction() { return false; }
    // Keeps the choice made in a held tool's window (a virus, a turret
    // upgrade) for the use it starts.
    virtual void SetToolChoice(int32_t choice) { (void)choice; }
    // Releases a charge the weapon holds; false when it holds none.
    virtual bool ReleaseHeldCharge() { return false; }
    // A thrown weapon's launch speed, and its mark once thrown.
    virtual float GetThrowSpeed() { return 0.0f; }
    virtual void MarkThrown() {}
    // Whether the weapon places its deployable directly.
    virtual bool IsDirectDeployable() { return false; }

    // --- targets and sights ---------------------------------------------------------
    // The target and the hit location of its target record (0 without one);
    // null without a target.
    virtual GameObject* GetWeaponTarget(uint32_t& hitLocation) {
        return (void)hitLocation, nullptr;
    }
    virtual void ClearWeaponTarget() {}
    // The lock-on target (null: none).
    virtual void SetWeaponTarget(GameObject* target) { (void)target; }
    // The aim point; false without one.
    virtual bool GetWeaponAimPoint(Vector3d& point) { return (void)point, false; }
    // A laze weapon's laze point: kept (its laze effect refreshed), and read
    // back; false without one.
    virtual void SetLazePoint(const Vector3d& point) { (void)point; }
    virtual bool GetLazePoint(Vector3d& point) { return (void)point, false; }
    // The alternate-mode value (an OICW: 0 while its grenade sight is up).
    virtual int32_t GetAlternateModeValue() { return 1; }
    // The sound an enemy weapon's lock on the player plays (its record's
    // locking or locked sound); empty or "null" for none.
    virtual std::string GetLockSound(bool locked) { return (void)locked, std::string(); }
    // The crosshair record of its client properties; false without one.
    virtual bool GetCrosshairColors(CrosshairColors& colors) { return (void)colors, false; }

    // --- reloads and the first-person view --------------------------------------------
    // Whether a reload may start now (not mid-shot or mid-switch).
    virtual bool MayReloadNow() const { return false; }
    // The weapon leaves its first-person state (an armour change).
    virtual void DropFirstPersonState() {}
    // What the first-person view reads of the weapon the avatar holds;
    // false without first-person properties.
    virtual bool DescribeFirstPersonWeapon(GameObject& avatar, FirstPersonWeapon& out) {
        return (void)avatar, (void)out, false;
    }
};
