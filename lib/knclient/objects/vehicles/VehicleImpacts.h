#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/objects/vehicles/effects/VehicleContactAccumulator.h"

class ClientGameObject;
class ClientVehicle;
class GameObject;

// One impact as it runs: the vehicle's velocity and position when it
// began, and the largest value of each component fed to it since.
struct VehicleImpactTracker {
    Vector3d startVelocity;
    Vector3d startPosition;
    Vector3d peak;
    bool started = false;
    void Start(const Vector3d& velocity, const Vector3d& position);
    void Feed(const Vector3d& value);
    void Reset() { *this = VehicleImpactTracker(); }
};

// A soldier or vehicle the vehicle touched: the impact of the touch, the
// other's velocity and position when it began, and its age.  The other is
// held by guid, so a record outlives nothing it points at.
struct VehicleContactRecord {
    VehicleImpactTracker tracker;
    uint16_t otherGuid = 0;
    Vector3d otherStartVelocity;
    Vector3d otherStartPosition;
    float age = 0.0f;
    bool touched = false;
};

// What the vehicle makes of the blows it takes: the impulses of each physics
// step summed, an impact with the world followed from its start to its end,
// the soldiers and vehicles it touched watched for half a second, the damage
// the collision tables give, the check for a vehicle fallen under the
// terrain and the jolt of the player's view.  The vehicle owns one and hands
// it itself at construction; the reports and the felt blow stay the
// vehicle's (its kinds judge and kick in their own ways).
class VehicleImpacts {
public:
    explicit VehicleImpacts(ClientVehicle& vehicle);
    VehicleImpacts(const VehicleImpacts&) = delete;
    VehicleImpacts& operator=(const VehicleImpacts&) = delete;

    // --- the step's sums ---------------------------------------------------------------------
    // Each physics step starts with clear sums and keeps the velocity the
    // step starts from.
    void BeginStep(const Vector3d& velocity);
    void ClearImpulses();
    void AddWorldImpulse(const Vector3d& impulse);
    void AddObjectImpulse(const Vector3d& impulse);
    const Vector3d& GetWorldImpulseSum() const { return mWorldImpulseSum; }
    const Vector3d& GetObjectImpulseSum() const { return mObjectImpulseSum; }
    const Vector3d& GetPreStepVelocity() const { return mPreStepVelocity; }

    // --- impacts with the world -----------------------------------------------------------
    // Marks this frame's tracking done; true when it is the first time this
    // frame and the vehicle is driven here with impacts armed.
    bool BeginImpactFrame();
    // One frame of an impact from this frame's impulse w (the weight taken
    // out): started, followed, or ended and reported; with `counts` false
    // the frame has no blow (an impact under way ends).
    void TrackImpact(const Vector3d& w, bool flipped, bool counts = true);
    const VehicleImpactTracker& GetImpactTracker() const { return mImpactTracker; }
    // A driver takes the driver's seat: the ground record and the running
    // impact start afresh.
    void ResetTracking();
    // The record of the vehicle's impacts with the ground.
    VehicleContactAccumulator& GetGroundImpactRecord() { return mGroundImpact; }

    // --- the collision tables ----------------------------------------------------------------
    // The hit points an impulse costs by the collision tables.
    float GetCollisionDamage(const Vector3d& impulse) const;
    // The damage of a value along one pair of tables: 0 below speeds[lo],
    // the line between the points around it, the last damage from the last
    // speed on (a value equal to a speed takes the segment above it).
    static float TableDamage(const std::array<float, 5>& speeds,
                             const std::array<float, 5>& damages, float value, size_t lo);
    // The side (0..3) of a point seen from a vehicle with the yaw.
    static int32_t HitSideOf(int32_t yaw, const Vector3d& from, const Vector3d& point);

    // --- soldiers and vehicles touched -----------------------------------------------------
    void RecordAvatarContact(const Vector3d& impulse, ClientGameObject& other);
    // Whether a record of the object exists; create adds a fresh one,
    // remove takes the found one out.
    bool FindAvatarContact(uint16_t guid, bool create, bool remove);
    // The records age; each one half a second old is judged and reported by
    // the vehicle.
    void UpdateAvatarContacts(float dt);
    const std::vector<VehicleContactRecord>& GetAvatarContacts() const { return mAvatarContacts; }
    // Another vehicle's body touched this one: it ignores its own velocity a
    // moment (battle frames excepted).
    void OnVehicleContact(ClientGameObject& other);
    // Vehicles this one touched in the last physics steps (the network
    // behaviour holds a vehicle the player's vehicle touches).
    bool HasContactWith(const GameObject* object) const;
    void AddContact(GameObject* object);

    // --- under the terrain, and the jolt -------------------------------------------------------
    // Each second while the player drives: a vehicle fallen under the
    // terrain with no floor below it is reported, from the second failed
    // check on, as a collision with the worst values.
    void CheckUnderTerrain();
    int32_t GetUnderTerrainStrikes() const { return mUnderTerrainStrikes; }
    // A blow of at least `jolt_damage_trigger_value` to the player's
    // vehicle shakes his view for `jolt_damage_turbulence_duration` with a
    // thud; while it lasts the eye sways sideways (false when it does not).
    void StartCameraShake(float value);
    bool GetCameraShakeOffset(Vector3d& out) const;
    void StepCameraShake(float dt);
    float GetShakeTimeLeft() const { return mShakeTimeLeft; }

private:
    ClientVehicle& mVehicle;
    Vector3d mWorldImpulseSum;
    Vector3d mObjectImpulseSum;
    Vector3d mPreStepVelocity;
    VehicleImpactTracker mImpactTracker;
    std::vector<VehicleContactRecord> mAvatarContacts;
    std::vector<GameObject*> mContacts;
    VehicleContactAccumulator mGroundImpact;
    int32_t mUnderTerrainStrikes = 0;
    float mShakeTimeLeft = 0.0f;
};
