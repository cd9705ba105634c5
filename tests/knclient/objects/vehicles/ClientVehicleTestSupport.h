#pragma once
// The client vehicle on the client-object fixture: soldier records beside
// vehicle types of our own (a buggy with three seats, a treaded tank, the
// cloaked turret and tank traps), a physics instance that records the
// constraint, force and wake calls made on it, and a client vehicle double
// that records its step hooks and answers the aircraft values.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../avatar/AvatarTestSupport.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace vehicletest {

// A physics instance without bodies: it keeps what it was asked.
class RecordingPhysics : public Physics_C {
public:
    struct Triple {
        float x, y, z;
        bool operator==(const Triple& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    void ConstrainPosition(float x, float y, float z) override { positions.push_back({x, y, z}); }
    void ConstrainOrientation(float x, float y, float z) override {
        orientations.push_back({x, y, z});
    }
    void ConstrainOrientation(bool enable) override { orientationEnabled = enable; }
    void SyncConstraintToBody(bool, bool, bool, bool) override { ++syncs; }
    bool IsPrimaryBodyEnabled() override { return enabled; }
    void EnableAll() override { ++wakes; }
    void FreezeModels() override { ++freezes; }
    void AddForce(const Vector3d& force) override { forces.push_back(force); }
    void GetVelocityVector(Vector3d& out) override { out = velocity; }
    void SetVelocityVector(const Vector3d& v) override { velocity = v; }
    void SetOrientation(const int32_t angles[3]) override {
        placedAngles = {angles[0], angles[1], angles[2]};
    }
    bool SetConstraintPosition(const Vector3d& position) override {
        target = position;
        return true;
    }

    std::vector<Triple> positions;
    std::vector<Triple> orientations;
    std::vector<Vector3d> forces;
    std::array<int32_t, 3> placedAngles{};
    Vector3d velocity;
    Vector3d target;
    bool orientationEnabled = false;
    bool enabled = false;
    int syncs = 0, wakes = 0, freezes = 0;
};

// The client vehicle with its step hooks recorded and the aircraft values
// answered by the test.
class ScriptedVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    ~ScriptedVehicle() override { mPhysics = nullptr; }

    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
    void PreStep(float) override { hooks.push_back("pre"); }
    void LocalDriveStep(float) override { hooks.push_back("drive"); }
    void NetworkPreMotion(float) override { hooks.push_back("wheels"); }
    void MotionStep(float, float, int32_t) override { hooks.push_back("motion"); }
    void PostMotion(float) override { hooks.push_back("post"); }
    float GetTurnValue() const override { return turn; }
    FlightTurn GetFlightTurn() const override { return flightTurn; }
    float GetReferenceSpeed() const override { return referenceSpeed; }

    std::vector<std::string> hooks;
    float turn = 0.0f;
    FlightTurn flightTurn;
    float referenceSpeed = 0.0f;
};

inline std::vector<gametest::ObjectRecord> VehicleRecords() {
    std::vector<gametest::ObjectRecord> records = avatartest::AvatarRecords();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const gametest::ObjectRecord& r) { return r.first == "jeep"; }),
                  records.end());
    records.push_back({"buggy",
                       {{"type", "vehicle"},
                        {"mass", "1000"},
                        {"collision_z_height1", "5"},
                        {"collision_z_height2", "-1"},
                        {"collision_z_hp2", "-1"},
                        {"numdeathanims", "1"},
                        {"mountpoint1_name", "DriverB"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint1_renderifcurrentchildin1stperson", "false"},
                        {"mountpoint2_name", "gunner"},
                        {"mountpoint2_isgunner", "true"},
                        {"mountpoint2_viewpointtype", "viewpoint_use_bone_xy_but_root_z"},
                        {"mountpoint2_refposeup", "0"},
                        {"mountpoint3_name", "passenger"},
                        {"hasattachedmountzones", "true"},
                        {"mountzone1_mountpointindexes", "1"}}});
    records.push_back(
        {"tank", {{"type", "vehicle"}, {"istreaded", "true"}, {"engineidlename", "idle.wav"}}});
    records.push_back({"spitfire_cloaked",
                       {{"type", "vehicle"},
                        {"cloak_isactive", "true"},
                        {"soundkey_cloak", "turret_cloak.wav"}}});
    records.push_back({"tank_traps", {{"type", "vehicle"}}});
    // On the fixture's rigid mesh (bones Bip01, Bip01_Spine one up,
    // Bip01_Head one more): bones of its own, extra meshes (one that no file
    // holds), a seat that sees from a bone and works a turret.
    records.push_back({"rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"steeringwheelbone", "Bip01_Spine"},
                        {"chasecamerabonename", "Bip01_Head"},
                        {"freecamerabonename", "no_such_bone"},
                        {"attach_sequence_mesh_name", "crate_mesh no_such_mesh"},
                        {"attach_sequence_my_bone_name", "Bip01_Head Bip01_Spine"},
                        {"child_attach_sequence_mesh_name", "crate_mesh"},
                        {"child_attach_sequence_parent_mesh_name", "crate_mesh"},
                        {"child_attach_sequence_parent_bone_name", "Bip01_Spine"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_viewpointbone", "Bip01_Spine"},
                        {"mountpoint1_viewpoint_alternatebone", "Bip01_Head"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"mountpoint1_lookuplimit", "1000"},
                        {"weaponpoint1_pitchbone", "Bip01_Spine"},
                        {"weaponpoint1_yawbone", "Bip01_Head"},
                        {"weaponpoint1_AttachBones", "Bip01_Head Bip01"},
                        {"weaponpoint1_elevatebone", "Bip01"}}});
    // A gun for the rover's turret, hung by its root bone.
    records.push_back(
        {"cannon",
         {{"type", "weapon"}, {"meshsequence", "crate_mesh"}, {"weaponattachbonenames", "Bip01"}}});
    // A vehicle whose force field shows an effect of the test's.
    records.push_back(
        {"shielded", {{"type", "vehicle"}, {"force_field_damage_effect", "ff_test_fx"}}});
    // The same mesh without seat animations, its steering wheel the root.
    records.push_back({"still_rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"steeringwheelbone", "Bip01"},
                        {"noanims", "true"}}});
    // A steering wheel on the spine with no turret that turns that bone.
    records.push_back({"wheel_rover",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"steeringwheelbone", "Bip01_Spine"}}});
    records.push_back({"walker", {{"type", "framevehicle"}}});
    return records;
}

class ClientVehicleFixture : public mapobjtest::MapObjectFixture {
protected:
    explicit ClientVehicleFixture(std::vector<gametest::ObjectRecord> records = VehicleRecords(),
                                  const std::vector<MeshFile>& models = {})
        : MapObjectFixture(std::move(records), models) {}

    ClientVehicle* MakeVehicle(const std::string& type, uint16_t guid,
                               const Vector3d& position = Vector3d()) {
        GameObject* shared = Make(type, guid, position);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        auto* client = dynamic_cast<ClientVehicle*>(Client(shared));
        EXPECT_NE(client, nullptr) << type;
        return client;
    }
    // An active soldier of empire 0.
    Avatar* MakeSoldier(uint16_t guid, const Vector3d& position = Vector3d()) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid, position));
        EXPECT_NE(avatar, nullptr);
        if (avatar != nullptr) {
            avatar->SetActive(true);
            avatar->SetEmpire(0);
        }
        return avatar;
    }
    // Seats the soldier by its own parent link; it is left seated when the
    // objects go, as a session may end with the player in a seat.
    bool Seat(Avatar* avatar, ClientVehicle* vehicle, uint32_t slot) {
        return avatar->SetParent(vehicle->GetGameObject(), slot);
    }
    // Moves the game clock on and runs the timed events that fell due.
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
};

// A controller reading the test scripts by mode and function; functions
// without a row have no axis.
class ScriptedJoystickReading : public JoystickReading {
public:
    Axis GetFunctionAxis(Mode mode, Function function) const override {
        const auto it = axes.find({mode, function});
        return it != axes.end() ? it->second : Axis{};
    }
    // A present axis at the value, moved by the last poll and deflected
    // unless told otherwise.
    void Put(Mode mode, Function function, float value, bool changed = true,
             bool deflected = true) {
        axes[{mode, function}] = Axis{true, value, changed, deflected};
    }
    std::map<std::pair<Mode, Function>, Axis> axes;
};

// Level ground at z 0 under the engine's world for as long as it lives (the
// ground the height checks and landing tests trace down to).
class FlatGroundWorld {
public:
    explicit FlatGroundWorld(engine3d::Universe& universe) : mUniverse(universe) {
        mGround.AddQuad({-2000, -2000, 0}, {2000, -2000, 0}, {2000, 2000, 0}, {-2000, 2000, 0});
        mUniverse.SetWorld("flat", nullptr, nullptr, &mGround, nullptr);
    }
    ~FlatGroundWorld() { mUniverse.SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr); }
    FlatGroundWorld(const FlatGroundWorld&) = delete;
    FlatGroundWorld& operator=(const FlatGroundWorld&) = delete;

private:
    engine3d::Universe& mUniverse;
    engine3d::TriangleSet mGround;
};

}  // namespace vehicletest
