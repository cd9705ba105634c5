/*
 * Puts a battle frame on ground that a test scripts through plain fields. The fixture's
 * constructor registers GroundFrame as the class built for battle frames, and the makers point
 * each new frame at the fixture's one Ground. From then on the frame's queries for feet, root and
 * ground are answered from that struct, which a test may change between calls, and probes write
 * their count and depth back into it. A test that needs a sound system calls UseSound first, and
 * TearDown takes it out of the services again.
 */
#pragma once
// A battle frame on scripted ground: its feet, root and the ground under
// them answered by the test, its contact surface and camera view set by the
// test, and the fixture's sound system for what it queues.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ClientFrameVehicleTestSupport.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

namespace framegroundtest {

using frametest::ScriptedFrame;

// The ground under the feet: one plane normal, hit at a height; feet at
// fixed places.
struct Ground {
    // Becomes the return value of GetFootPositions; the two positions are written even when it is
    // false.
    bool feetKnown = true;
    Vector3d left{0.0f, 1.0f, 0.2f};
    Vector3d right{0.0f, -1.0f, 0.2f};
    bool hits = true;
    float hitHeight = 0.0f;
    Vector3d normal{0.0f, 0.0f, 1.0f};
    Vector3d root{0.0f, 0.0f, 1.0f};
    int probes = 0;
    // Start height minus end height of the last probe, so a downward probe gives a positive depth.
    float lastDepth = 0.0f;
};

class GroundFrame : public ScriptedFrame {
public:
    using ScriptedFrame::ScriptedFrame;
    bool GetFootPositions(Vector3d& l, Vector3d& r) const override {
        if (ground == nullptr) {
            // A frame has no ground until a maker sets it, so queries made during its creation
            // take the base class's answer.
            return ScriptedFrame::GetFootPositions(l, r);
        }
        l = ground->left;
        r = ground->right;
        return ground->feetKnown;
    }
    bool ProbeGround(const Vector3d& start, const Vector3d& end, uint32_t traceClass, Vector3d& hit,
                     Vector3d& normal) const override {
        if (ground == nullptr) {
            return ScriptedFrame::ProbeGround(start, end, traceClass, hit, normal);
        }
        ++ground->probes;
        ground->lastDepth = start.z - end.z;
        // The hit lies straight below or above the start, at the scripted height, even when that
        // is beyond the end of the probe. Hit and normal are filled in for a miss too.
        hit = Vector3d(start.x, start.y, ground->hitHeight);
        normal = ground->normal;
        return ground->hits;
    }
    int32_t GetContactSurface(const Vector3d& point) const override {
        // -100 means not scripted; -1 can't serve for that because tests use it as a real answer,
        // a point without a surface.
        return surface != -100 ? surface : ScriptedFrame::GetContactSurface(point);
    }
    bool GetRootPosition(Vector3d& root) const override {
        if (ground == nullptr) {
            return ScriptedFrame::GetRootPosition(root);
        }
        root = ground->root;
        return true;
    }
    bool IsThirdPersonView() const override { return thirdPerson; }
    void SetFlying(bool on) { GetFrameVehicle()->SetFlightStatus(on); }
    bool thirdPerson = true;
    Ground* ground = nullptr;
    int32_t surface = -100;
};

// The normal of ground rising by the angle toward -x (the body pitches).
inline Vector3d Slope(float degrees) {
    // 30 degrees gives (0.5, 0, 0.866), a unit normal tipped toward +x.
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(r), 0.0f, std::cos(r)};
}

class ClientFrameGroundTest : public frametest::ClientFrameVehicleTest {
protected:
    ClientFrameGroundTest() {
        // Must run before a frame is made: the casts in Driven and Remote rely on the registry
        // building a GroundFrame.
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FrameVehicle),
            &ClientObjectRegistry::ConstructInPlace<GroundFrame>);
    }
    // A frame this client drives, its contact window open.
    GroundFrame* Driven(uint16_t guid, const std::string& type = "strider") {
        auto* frame = static_cast<GroundFrame*>(MakeDriven(type, guid));
        if (frame != nullptr) {
            frame->ground = &ground;
            frame->scripted = true;
            frame->GetContacts().SetStepHeight(0.5f);
            // A tilt time of now is what opens the contact window; CloseContactWindow sets it a
            // second back.
            frame->GetDrive().SetTiltTime(clock.Now());
        }
        return frame;
    }
    GroundFrame* Flyer(uint16_t guid) {
        // The type is added once per test, however many flyers it makes.
        if (!hopperAdded) {
            hopperAdded = true;
            objects.AddRecords({{"hopper",
                                 {{"type", "framevehicle"},
                                  {"meshsequence", "tank_mesh"},
                                  {"has_flight_pack", "true"},
                                  {"water_check_necessary", "false"}}}});
        }
        GroundFrame* frame = Driven(guid, "hopper");
        if (frame != nullptr) {
            frame->SetFlying(true);
            EXPECT_TRUE(frame->IsFlying());
        }
        return frame;
    }
    GroundFrame* Remote(uint16_t guid) {
        auto* frame = static_cast<GroundFrame*>(MakeFrame("strider", guid));
        if (frame != nullptr) {
            frame->ground = &ground;
            frame->scripted = true;
        }
        return frame;
    }
    // Past the contact window: the body turns toward its target step by step.
    void CloseContactWindow(GroundFrame& frame) {
        Advance(1000);
        frame.GetDrive().SetTiltTime(clock.Now() - 1000);
    }
    std::array<int32_t, 2> Tilt(GroundFrame& frame, const std::array<int32_t, 3>& now) {
        int32_t t1 = 0;
        int32_t t2 = 0;
        frame.ComputeBodyTilt(1.0f / 60.0f, now, t1, t2);
        return {t1, t2};
    }
    void UseSound() {
        soundwriter::BankWriter bank;
        // The bank holds one sample. The landing tests still find other names in the queue, so a
        // name needn't be in the bank to be queued.
        bank.Add("BFM_land_grass.wav", soundwriter::MakeFill(4410, 0));
        ASSERT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        ASSERT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager->GetServices().sound = sound.get();
    }
    void TearDown() override {
        // The services hold a bare pointer to a member of this fixture, so it is cleared while
        // both still exist.
        manager->GetServices().sound = nullptr;
        ClientFrameVehicleTest::TearDown();
    }
    std::vector<std::string> QueuedSounds() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            out.push_back(queue.GetSound(i).name.c_str());
        }
        return out;
    }

    Ground ground;
    std::unique_ptr<SoundSystem> sound;
    bool hopperAdded = false;
};

}  // namespace framegroundtest
