#pragma once
// The battle frame on the client-object fixture: the frame records, a
// physics instance that records what the steps hand it, key maps, a frame
// whose state animations are scripted (durations, plays that succeed or
// fail), and the fixture's clock and water map.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "packwriter/PackWriter.h"
#include "worldwriter/WorldWriter.h"

namespace frametest {

constexpr const char* kModels =
    "phys_model strider\n"
    "phys_box root 100 2 2 4 0 0 2\n"
    "phys_cookie root\n"
    "phys_end_info\n"
    "phys_model strider_remote\n"
    "phys_box root 100 2 2 4 0 0 2\n"
    "phys_cookie root\n"
    "phys_end_info\n";

// A physics instance that answers a body orientation and mass and keeps the
// velocity changes and orientation targets it was handed.
class StepPhysics : public vehicletest::RecordingPhysics {
public:
    StepPhysics() { enabled = true; }
    void GetOrientation(int32_t out[3]) override {
        out[0] = body[0], out[1] = body[1], out[2] = body[2];
    }
    float GetMass() override { return mass; }
    void AddVelocityChange(const Vector3d& c) override { changes.push_back({c, false}); }
    void AddVelocityChangeAgainstGravity(const Vector3d& c) override {
        changes.push_back({c, true});
    }
    bool SetConstraintOrientation(const int32_t angles[3]) override {
        targets.push_back({angles[0], angles[1], angles[2]});
        return true;
    }
    struct Change {
        Vector3d v;
        bool weighted;
    };
    std::array<int32_t, 3> body{};
    float mass = 100.0f;
    std::vector<Change> changes;
    std::vector<std::array<int32_t, 3>> targets;
};

class FrameKeys : public DriveKeys {
public:
    FrameKeys(std::initializer_list<int32_t> held) : now(held) {}
    bool IsActionActive(int32_t action) const override { return now.count(action) != 0; }
    bool WasActionActive(int32_t action) const override { return (void)action, false; }
    std::set<int32_t> now;
};

class ScriptedFrame : public ClientFrameVehicle {
public:
    using ClientFrameVehicle::ClientFrameVehicle;
    ~ScriptedFrame() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
    void SetCruise(float speed) { mCruiseSpeed = speed; }
    void SetUnderwaterTime(float seconds) { mUnderwaterTimeLeft = seconds; }
    void SetKey(uint32_t bit, bool on) { mVehicleFlags.Set(bit, on); }
    void SetAutorunTimerValue(float seconds) { GetDrive().SetAutorunTimer(seconds); }

    // Once scripted, the state animations are these instead of the engine's:
    // every play succeeds unless its state is in `failing`, the durations
    // come from `durations` (0 when absent) and the animation names from
    // `known`.
    bool PlayStateAnimation(int32_t state, float rate) override {
        if (!scripted) {
            return ClientFrameVehicle::PlayStateAnimation(state, rate);
        }
        plays.push_back({state, rate});
        return failing.count(state) == 0;
    }
    float GetStateAnimationDuration(int32_t state) const override {
        if (!scripted) {
            return ClientFrameVehicle::GetStateAnimationDuration(state);
        }
        const auto it = durations.find(state);
        return it != durations.end() ? it->second : 0.0f;
    }
    void AdjustStateAnimationSpeed(float factor) override {
        if (!scripted) {
            ClientFrameVehicle::AdjustStateAnimationSpeed(factor);
            return;
        }
        speedFactors.push_back(factor);
        speed = factor < 0.0f ? 1.0f : factor;
    }
    float GetStateAnimationSpeed() const override {
        return scripted ? speed : ClientFrameVehicle::GetStateAnimationSpeed();
    }
    bool HasStateAnimation(StringRef name) const override {
        return scripted ? known.count(name.c_str()) != 0
                        : ClientFrameVehicle::HasStateAnimation(name);
    }
    void BindStateAnimation(int32_t state, StringRef name) override {
        if (!scripted) {
            ClientFrameVehicle::BindStateAnimation(state, name);
            return;
        }
        bound[state] = name.c_str();
    }
    // With flatGround the feet's ground probes find level ground right
    // under them, so the body's tilt target is level.
    bool ProbeGround(const Vector3d& start, const Vector3d& end, uint32_t traceClass, Vector3d& hit,
                     Vector3d& normal) const override {
        if (!flatGround) {
            return ClientFrameVehicle::ProbeGround(start, end, traceClass, hit, normal);
        }
        hit = start;
        normal = Vector3d(0.0f, 0.0f, 1.0f);
        return true;
    }
    // Once `script->sightScripted`, the pilot's sight line meets `sight` (nothing
    // when it has no hit) and each line traced is kept.
    bool TraceSight(const Vector3d& start, const Vector3d& end, RayTraceHit& hit) const override {
        if (!script->sightScripted) {
            return ClientFrameVehicle::TraceSight(start, end, hit);
        }
        script->sightLines.push_back({start, end});
        hit = script->sight;
        return script->sight.hit;
    }
    void SetEyePose(const Vector3d& position, const std::array<int32_t, 3>& orientation) {
        mEyePosition = position;
        mEyeOrientation = orientation;
    }
    // The seats' animation lengths by name, while scripted.
    float GetSeatAnimationDuration(StringRef name) const override {
        if (!scripted) {
            return ClientFrameVehicle::GetSeatAnimationDuration(name);
        }
        const auto it = script->seatDurations.find(name.c_str());
        return it != script->seatDurations.end() ? it->second : 0.0f;
    }
    // An animation system handle for SetUpAnimations (never used by the
    // engine while scripted).
    void GiveAnimationSystem(E3DHandle system) { mAnimationSystem = system; }
    // The last play, or {-1, 0} without one.
    std::pair<int32_t, float> LastPlay() const {
        return plays.empty() ? std::pair<int32_t, float>{-1, 0.0f} : plays.back();
    }

    bool scripted = false;
    bool flatGround = false;
    std::set<int32_t> failing;
    std::map<int32_t, float> durations;
    std::set<std::string> known;
    std::map<int32_t, std::string> bound;
    std::vector<std::pair<int32_t, float>> plays;
    std::vector<float> speedFactors;
    float speed = 1.0f;
    // The sight line and the seats' animations as scripted (kept apart: the
    // frame must still fit its pool block).
    struct Script {
        bool sightScripted = false;
        RayTraceHit sight;
        std::vector<std::pair<Vector3d, Vector3d>> sightLines;
        std::map<std::string, float> seatDurations;
    };
    std::unique_ptr<Script> script = std::make_unique<Script>();
};

inline std::vector<gametest::ObjectRecord> FrameRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // Runs at 10 m/s, walks at the default 18 km/h (5 m/s).
    records.push_back({"strider",
                       {{"type", "framevehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"physics", "strider"},
                        {"destroyedphysics", "strider_wreck"},
                        {"remote_physics_name", "strider_remote"},
                        {"movement_run_forwards_speed", "10"},
                        {"movement_run_backwards_speed", "4"},
                        {"collision_z_height2", "-1"},
                        {"water_check_necessary", "false"},
                        {"left_foot_bone_name", "Bip01_Spine"},
                        {"right_foot_bone_name", "Bip01_Head"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"}}});
    // A frame that deploys: while deployed it may not start running.
    records.push_back({"deploystrider",
                       {{"type", "framevehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"canvehiclebedeployed", "true"},
                        {"deploy1_rotbonename", "Bip01_Spine"},
                        {"deploy1_rotmaxangle", "90 0 0"},
                        {"water_check_necessary", "false"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"}}});
    // Takes no time to reach full throttle or strafe, and checks the water.
    records.push_back({"wader",
                       {{"type", "framevehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"secondstofullthrottle", "0"},
                        {"secondstomaxstrafe", "0"},
                        {"water_check_necessary", "true"},
                        {"water_maxdragdepth", "2"},
                        {"water_maxspeedpercentage", "0.5"},
                        // Degrees: both 455 units.
                        {"min_angle_diff_when_hitting_something", "10"},
                        {"max_angle_diff_when_hitting_something", "10"}}});
    // A frame whose pilot controls three arm weapons.
    records.push_back({"armstrider",
                       {{"type", "framevehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"water_check_necessary", "false"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1 2 3"},
                        {"weaponpoint1_AttachBones", "Bip01"},
                        {"weaponpoint2_AttachBones", "Bip01"},
                        {"weaponpoint3_AttachBones", "Bip01"}}});
    // A frame with a gunner's seat of its own, his gun on one arm.
    records.push_back({"gunstrider",
                       {{"type", "framevehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"water_check_necessary", "false"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint2_name", "gunner"},
                        {"mountpoint2_weaponmountpointindexes", "1"},
                        {"weaponpoint1_AttachBones", "Bip01"}}});
    // An arm gun on the three-bone mesh that names its own turning bones,
    // and a frame whose three mounts take their bones from different
    // sources: the yaw bones from the gun, the pitch bone from the gun
    // (named by word), and the pitch bone from a gun that may be missing.
    records.push_back({"armgun",
                       {{"type", "weapon"},
                        {"meshsequence", "tank_mesh"},
                        {"pitch_bone_name", "Bip01_Head"},
                        {"yaw_bone_name", "Bip01_Spine"}}});
    records.push_back({"sourcedstrider",
                       {{"type", "framevehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"water_check_necessary", "false"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1 2 3"},
                        {"weaponpoint1_pitchbone", "Bip01_Spine Bip01_Head"},
                        {"weaponpoint1_yawbone", "Bip01_Head Bip01_Head"},
                        {"weaponpoint1_yaw_bone_type", "1"},
                        {"weaponpoint2_pitchbone", "Bip01_Spine"},
                        {"weaponpoint2_yawbone", "Bip01_Head"},
                        {"weaponpoint2_pitch_bone_type", "weapon"},
                        {"weaponpoint3_pitchbone", "Bip01_Spine"},
                        {"weaponpoint3_yawbone", "Bip01_Head"},
                        {"weaponpoint3_pitch_bone_type", "1"}}});
    // Frames hit through the hit spheres their types name; their sphere
    // packs reach round the spheres.
    for (const char* type : {"hitstrider", "markedstrider"}) {
        records.push_back({type,
                           {{"type", "framevehicle"},
                            {"meshsequence", "tank_mesh"},
                            {"water_check_necessary", "false"},
                            {"radius", "8"},
                            {"hit_detection_info", type[0] == 'h' ? "strider_hits" : "marked_hits"},
                            {"sound_shield_impact", "shield_hit.wav 0.9 150"}}});
    }
    return records;
}

class ClientFrameVehicleTest : public mapobjtest::MapObjectFixture {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientFrameVehicleTest() override { DestroyObjects(); }
    ClientFrameVehicleTest() : MapObjectFixture(FrameRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FrameVehicle),
            &ClientObjectRegistry::ConstructInPlace<ScriptedFrame>);
    }
    void SetUp() override { ASSERT_NE(OpenPhysicsModels(kModels), nullptr); }
    void TearDown() override {
        for (ScriptedFrame* frame : frames) {
            frame->UsePhysics(nullptr);
            frame->SetBehavior(nullptr);
        }
        PhysicsFactory_C::DestroyInstance();
        LoadLake(-1.0f, false);
    }
    ScriptedFrame* MakeFrame(const std::string& type, uint16_t guid,
                             const Vector3d& at = Vector3d()) {
        GameObject* shared = Make(type, guid, at);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        auto* frame = dynamic_cast<ScriptedFrame*>(Client(shared));
        EXPECT_NE(frame, nullptr) << type;
        if (frame != nullptr) {
            frames.push_back(frame);
        }
        return frame;
    }
    // A frame this client drives, on the scripted physics.
    ScriptedFrame* MakeDriven(const std::string& type, uint16_t guid) {
        ScriptedFrame* frame = MakeFrame(type, guid);
        if (frame != nullptr) {
            frame->UsePhysics(&physics);
            frame->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        }
        return frame;
    }
    // A 1024-unit map of 32-unit cells whose first row is water at `level`.
    static void LoadLake(float level, bool wet = true) {
        worldwriter::WaterMapWriter writer(1024, 32);
        worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({level});
        if (wet) {
            layer.rows[0] = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
        }
        writer.SetFirstLayer(layer);
        const std::vector<uint8_t> bytes = writer.Build();
        ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));
    }
    size_t CountCenter(const std::string& key) const {
        size_t n = 0;
        for (const std::string& line : host.centerMessages) {
            n += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    size_t CountChat(const std::string& key) const {
        size_t n = 0;
        for (const std::string& line : host.chat) {
            n += line == key ? 1 : 0;
        }
        return n;
    }

    // Moves the game clock on and runs the timed events that fell due.
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    StepPhysics physics;
    std::vector<ScriptedFrame*> frames;
};

}  // namespace frametest
