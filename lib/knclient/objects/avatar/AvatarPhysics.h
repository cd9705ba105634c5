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

class ClientAvatar;

// The soldier and the physics: his contacts with the world, buildings,
// fields, domes and vehicles, the fixed models of an anchored suit, the
// spawn tube, the zip-line ride, the water he stands in, and the pose the
// network and the body report.
class AvatarPhysics {
public:
    using E3DHandle = engine3d::E3DHandle;
    explicit AvatarPhysics(ClientAvatar& soldier);
    ~AvatarPhysics();
    AvatarPhysics(const AvatarPhysics&) = delete;
    AvatarPhysics& operator=(const AvatarPhysics&) = delete;

    bool GetWorldPose(Vector3d& position, std::array<int32_t, 3>& orientation) const;
    float GetMotionAcceleration() const;
    float GetMotionMinDeceleration() const;
    void GetRestDamping(float& a, float& b) const;
    void ClearLandingBits();
    void CreateFixedPhysics();
    void DestroyFixedPhysics();
    const std::vector<StaticModelRecord*>& GetFixedPhysics() const;
    // The ground step of the player's soldier: the push his contacts gave
    // him in the step just ended goes to his behaviour's fall-impact watch.
    // The physics reports no contact impulses, so each contact's push is
    // estimated from the velocity it stopped along its normal (mass x 60 a
    // second), from the velocity before the step.
    // A contact's push in this step; a moving object's contact pushes by
    // the closing speed.
    void AddGroundContact(const Vector3d& normal, const Vector3d& otherVelocity = Vector3d());
    // The weight those estimates use: the type's "avatar_mass".
    float ContactMass() const;
    const Vector3d& GetStepContactPush() const;
    // Building-field contacts of the running physics step.
    int32_t GetContactCount() const;
    void AddFieldContact();
    // A path entrance remembers the building, ends autorun and, with a
    // physics instance, steps the soldier into the path.
    void EnterBuildingPath();
    // The soldier moves his radius toward the first point of the nearest
    // path (from its lowest later point, so the step follows the path in)
    // and faces that point.
    void StepIntoPath();
    // The building of the last path entrance touched; null once it is gone.
    GameObject* GetPathBuilding() const { return mPathBuilding.GetObject(); }
    void BoardShuttleThroughField();
    bool BuildingFieldContact();
    bool ForceDomeContact();
    void StrikeLethalDome();
    bool FloorContact();
    bool IsInBallgunSeat() const;
    void SetInBallgunSeat(bool on);
    // Within 3 units of the nearest spawn tube, that tube of the avatar's
    // empire: the avatar drops its physics and marks itself in the tube;
    // otherwise the mark is cleared.  Returns the mark.
    bool CheckSpawnTubeOverlap();
    bool IsInSpawnTube() const;
    bool IsInStasis() const;
    // A contact of the feet with the ground (the world or an object): the
    // object under the feet, a due landing sound on an object, and whether the
    // ground is walkable (its normal's height above the sine of the soldier's
    // slope limit).
    void OnFeetContact(GameObject* ground, const Vector3d& normal);
    // The local player touched a vehicle: on a zip line the collision goes
    // to the world server, off one the aircraft's cargo box is asked for;
    // each at most once a second.
    void ReportVehicleContact(GameObject& vehicle);
    bool IsReportGuarded(int32_t type) const;
    // Whether the zone has a line of the number.
    static bool IsZipLineNumber(int32_t line);
    bool IsZipAttachCoolingDown() const;
    // One frame of a ride: the soldier moves along his line (his physics
    // pulled toward the next place, a teleport line leaving the physics
    // alone).  True when he has reached the end he travels toward.
    bool MoveAlongZipLine(float dt);
    // The zone's line options for a rider: true off a line, else the
    // manager's terrain (8), vehicle (0x10) and soldier (4) collision flags.
    bool ZipLineAllowsFire() const;
    bool ZipLineAllowsOption10() const;
    bool ZipLineAllowsOption4() const;
    float GetWaterDepth() const;
    float GetWaterLevel() const;
    // The wake effect running this frame (null name: none).
    StringRef GetWakeEffectName() const { return mWakeName; }
    // The eye's offset from the standing height (0 standing, negative lower).
    float GetViewHeightOffset() const { return mViewHeightOffset; }
    void SetViewHeightOffset(float offset) { mViewHeightOffset = offset; }
    // When the last state message for a remote soldier arrived (game-clock ms).
    uint32_t GetLastStateMessageTime() const { return mLastStateMessageTime; }
    void SetLastStateMessageTime(uint32_t ms) { mLastStateMessageTime = ms; }
    float GetOdometer() const { return mOdometer; }
    void AddOdometer(float distance) { mOdometer += distance; }
    void SetGroundObject(GameObject* object);
    float GetVerticalOffset() const;
    void SetVerticalOffset(float value);
    // A queued foot effect (name, position, orientation) the next update starts.
    void SetFootEffect(StringRef name, const Vector3d& position,
                       const std::array<int32_t, 3>& orientation);
    void QueueZipSound(const SoundEntry& entry, const Vector3d& at) const;
    void RunWaterTest(Avatar& avatar);

private:
    friend class ClientAvatar;
    ClientAvatar& mSoldier;
    float mViewHeightOffset = 0.0f;
    float mOdometer = 0.0f;
    uint32_t mLastStateMessageTime = 0;
    StringRef mWakeName = StringRef::NullName();
    PendingVehicleWatch mPathBuilding;
};
