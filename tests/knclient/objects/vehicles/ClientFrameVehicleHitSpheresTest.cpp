// What the world's ray traces meet of a battle frame: its shield sphere
// for shots that ask for its empire's shields while the shield is on, else
// the hit spheres on its bones; one impact sound a frame however many shots
// the shield stops.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ClientFrameVehicleTestSupport.h"
#include "core/Services.h"
#include "core/text/CommandParser.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/world/FrameHitDetectionManager.h"

namespace frametest {
namespace {

// A shield round the whole body (on the root, a unit up), a sphere on the
// spine and one on the head; a second type whose set marks its hits.
constexpr const char* kHitList =
    "frame_hit_detection_type strider_hits\n"
    "sphere_cookie shield\n"
    "sphere_radius 3\n"
    "sphere_bone_tie Bip01\n"
    "sphere_offset 0 0 1\n"
    "sphere_shield\n"
    "sphere_end_info\n"
    "sphere_cookie hull\n"
    "sphere_radius 0.5\n"
    "sphere_bone_tie Bip01_Spine\n"
    "sphere_end_info\n"
    "sphere_cookie head\n"
    "sphere_radius 0.25\n"
    "sphere_bone_tie Bip01_Head\n"
    "sphere_end_info\n"
    "frame_hit_detection_type marked_hits\n"
    "shield_generator\n"
    "sphere_cookie core\n"
    "sphere_radius 1\n"
    "sphere_bone_tie Bip01_Spine\n"
    "sphere_end_info\n";

constexpr uint32_t kEmpire0Shields = 1u << 23;
constexpr uint32_t kEmpire1Shields = 1u << 24;
constexpr uint32_t kInsideIsHit = 1u << 26;

class ClientFrameHitSpheresTest : public ClientFrameVehicleTest {
protected:
    void SetUp() override {
        ClientFrameVehicleTest::SetUp();
        if (CommandParser::GetGlobal() == nullptr) {
            parser.emplace();
        }
        PackWriter pack;
        const std::string text = kHitList;
        pack.AddFile("frame_hit_detection.lst", std::vector<uint8_t>(text.begin(), text.end()));
        ASSERT_TRUE(pack.Write(content / "hits.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("hits")));
        hits.LoadDatabase();
        ASSERT_NE(hits.FindType(InternName("strider_hits")), nullptr);
    }
    // A frame of empire 1 this client drives, its shield on or off.
    ScriptedFrame* MakeShielded(const std::string& type, uint16_t guid, bool shieldOn) {
        ScriptedFrame* frame = MakeDriven(type, guid);
        if (frame == nullptr) {
            return nullptr;
        }
        frame->GetGameObject()->SetEmpire(1);
        frame->GetFrameVehicle()->SetFlag7(shieldOn);
        queue.Reset();
        return frame;
    }
    Vector3d Bone(const ScriptedFrame& frame, const char* name) {
        const engine3d::E3DHandle mesh = frame.GetMeshSequence(0);
        Vector3d at;
        EXPECT_TRUE(Engine().HasBone(mesh, InternName(name))) << name;
        EXPECT_TRUE(Engine().GetBonePos(mesh, Engine().GetBoneIndex(mesh, InternName(name)), at));
        return at;
    }
    // The frame's own test of the segment from..to with the flags.
    struct Traced {
        bool hit = false;
        bool bareSphere = false;
        engine3d::RayTraceTask task;
    };
    static Traced Trace(ScriptedFrame& frame, const Vector3d& from, const Vector3d& to,
                        uint32_t flags) {
        Traced out;
        out.task.Begin(from, to, flags);
        Vector3d direction = to - from;
        const float length = direction.Length();
        direction = direction * (1.0f / length);
        out.hit = frame.RayTrace(out.task, from, direction, length, 0, 0, out.bareSphere);
        return out;
    }
    size_t ImpactSounds() const {
        size_t n = 0;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            n += std::string(queue.GetSound(i).name.c_str()) == "shield_hit.wav" ? 1 : 0;
        }
        return n;
    }

    std::optional<CommandParser> parser;
    FrameHitDetectionManager hits;
    ScopedService<FrameHitDetectionManager> scope{&hits};
};

TEST_F(ClientFrameHitSpheresTest, ShieldRaysStopAtTheShieldOnlyWhileItIsOn) {
    // Level shots from 20 m out along +x at the spine's height; the shield
    // reaches 3 m round a point a unit above the root.
    const struct {
        const char* what;
        uint32_t flags;
        bool shieldOn;
        const char* struck;  // "shield", "hull" or null for a miss
    } cases[] = {
        {"own empire's shields, shield on", kEmpire1Shields, true, "shield"},
        {"own empire's shields, shield off", kEmpire1Shields, false, "hull"},
        {"no shields asked, shield on", 0, true, "hull"},
        {"another empire's shields, shield on", kEmpire0Shields, true, "hull"},
    };
    uint16_t guid = 9700;
    for (const auto& c : cases) {
        ScriptedFrame* frame = MakeShielded("hitstrider", guid++, c.shieldOn);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetHitSphereSets().GetHitSpheres(),
                  hits.FindType(InternName("strider_hits")));
        const Vector3d spine = Bone(*frame, "Bip01_Spine");
        const Vector3d root = Bone(*frame, "Bip01");
        const Vector3d from = spine + Vector3d(20.0f, 0.0f, 0.0f);
        const Traced t = Trace(*frame, from, spine - Vector3d(20.0f, 0.0f, 0.0f), c.flags);
        ASSERT_TRUE(t.hit) << c.what;
        EXPECT_FALSE(t.bareSphere) << c.what;
        EXPECT_EQ(t.task.hitCount, 1) << c.what;
        const std::string struck = c.struck;
        const auto& type = *hits.FindType(InternName("strider_hits"));
        if (struck == "shield") {
            // Where the level line meets the shield sphere.
            const Vector3d centre = root + Vector3d(0.0f, 0.0f, 1.0f);
            const float dz = spine.z - centre.z;
            const float x = centre.x + std::sqrt(9.0f - dz * dz);
            EXPECT_NEAR(t.task.hitPoint.x, x, 1e-3f) << c.what;
            EXPECT_EQ(t.task.wordC, type.shieldSphere->id) << c.what;
        } else {
            EXPECT_NEAR(t.task.hitPoint.x, spine.x + 0.5f, 1e-3f) << c.what;
            EXPECT_EQ(t.task.wordC, type.spheres[1]->id) << c.what;
        }
        EXPECT_NEAR(t.task.bestDistanceSquared,
                    (t.task.hitPoint - from).Dot(t.task.hitPoint - from), 1e-2f)
            << c.what;
        EXPECT_EQ(ImpactSounds(), struck == "shield" ? 1u : 0u) << c.what;
        EXPECT_EQ(queue.GetCreationCount(), struck == "shield" ? 1u : 0u) << c.what;
    }
}

TEST_F(ClientFrameHitSpheresTest, MissesNearerHitsAndFramesWithoutSpheres) {
    ScriptedFrame* frame = MakeShielded("hitstrider", 9710, true);
    ASSERT_NE(frame, nullptr);
    const Vector3d spine = Bone(*frame, "Bip01_Spine");
    // Passing 10 m to the side meets nothing.
    Traced t = Trace(*frame, spine + Vector3d(20.0f, 10.0f, 0.0f),
                     spine + Vector3d(-20.0f, 10.0f, 0.0f), kEmpire1Shields);
    EXPECT_FALSE(t.hit);
    EXPECT_EQ(t.task.hitCount, 0);
    // Stopping a metre short of the hull meets nothing either.
    t = Trace(*frame, spine + Vector3d(20.0f, 0.0f, 0.0f), spine + Vector3d(1.5f, 0.0f, 0.0f), 0);
    EXPECT_FALSE(t.hit);
    // Something already struck nearer keeps the trace.
    t = Traced{};
    t.task.Begin(spine + Vector3d(20.0f, 0.0f, 0.0f), spine, 0);
    t.task.RecordHit(spine + Vector3d(10.0f, 0.0f, 0.0f), 100.0f);
    EXPECT_FALSE(frame->RayTrace(t.task, spine + Vector3d(20.0f, 0.0f, 0.0f),
                                 Vector3d(-1.0f, 0.0f, 0.0f), 20.0f, 0, 0, t.bareSphere));
    EXPECT_NEAR(t.task.hitPoint.x, spine.x + 10.0f, 1e-4f);

    // A frame whose type names no hit spheres leaves the engine's own test
    // to answer.
    ScriptedFrame* plain = MakeShielded("strider", 9711, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetHitSphereSets().GetHitSpheres(), nullptr);
    t = Trace(*plain, spine + Vector3d(20.0f, 0.0f, 0.0f), spine - Vector3d(20.0f, 0.0f, 0.0f),
              kEmpire1Shields);
    EXPECT_FALSE(t.hit);
    EXPECT_TRUE(t.bareSphere);
    EXPECT_EQ(t.task.hitCount, 0);
}

TEST_F(ClientFrameHitSpheresTest, AShotFromInsideTheShieldMeetsTheSpheresUnlessInsideCounts) {
    ScriptedFrame* frame = MakeShielded("hitstrider", 9720, true);
    ASSERT_NE(frame, nullptr);
    const Vector3d spine = Bone(*frame, "Bip01_Spine");
    const Vector3d centre = Bone(*frame, "Bip01") + Vector3d(0.0f, 0.0f, 1.0f);
    // From 2 m out (inside the 3 m shield) toward the spine.
    const Vector3d from = spine + Vector3d(2.0f, 0.0f, 0.0f);
    Traced t = Trace(*frame, from, spine - Vector3d(5.0f, 0.0f, 0.0f), kEmpire1Shields);
    ASSERT_TRUE(t.hit);
    EXPECT_NEAR(t.task.hitPoint.x, spine.x + 0.5f, 1e-3f);
    EXPECT_EQ(queue.GetCreationCount(), 0u);
    // With inside counting as a hit, the start is the hit.
    t = Trace(*frame, from, spine - Vector3d(5.0f, 0.0f, 0.0f), kEmpire1Shields | kInsideIsHit);
    ASSERT_TRUE(t.hit);
    EXPECT_NEAR(t.task.hitPoint.x, from.x, 1e-5f);
    EXPECT_EQ(t.task.bestDistanceSquared, 0.0f);
    // A hit at the shield's very centre has no way out: its effect faces
    // along the axes.
    queue.Reset();
    t = Trace(*frame, centre, centre - Vector3d(5.0f, 0.0f, 0.0f), kEmpire1Shields | kInsideIsHit);
    ASSERT_TRUE(t.hit);
    ASSERT_EQ(queue.GetCreationCount(), 1u);
    const EffectCreateRequest& effect = queue.GetCreation(0);
    EXPECT_EQ(std::string(effect.name.c_str()), "frame_shield_hit_effect");
    EXPECT_EQ(effect.orientation[0], 0);
    EXPECT_EQ(effect.orientation[1], 0);
    EXPECT_EQ(effect.orientation[2], 0);
}

TEST_F(ClientFrameHitSpheresTest, TheShieldSoundsOnceAFrameAndItsEffectFacesOut) {
    ScriptedFrame* frame = MakeShielded("hitstrider", 9730, true);
    ASSERT_NE(frame, nullptr);
    const Vector3d centre = Bone(*frame, "Bip01") + Vector3d(0.0f, 0.0f, 1.0f);
    // Straight down onto the top of the shield, then level from +y.
    (void)Trace(*frame, centre + Vector3d(0.0f, 0.0f, 10.0f), centre, kEmpire1Shields);
    (void)Trace(*frame, centre + Vector3d(0.0f, 10.0f, 0.0f), centre, kEmpire1Shields);
    EXPECT_EQ(ImpactSounds(), 1u);
    ASSERT_EQ(queue.GetCreationCount(), 2u);
    // Out of the top: pitched a quarter turn up (negative), out of +y: a
    // quarter turn round (each cut toward zero from 4095.99).
    EXPECT_EQ(queue.GetCreation(0).orientation[1], -4095);
    EXPECT_EQ(queue.GetCreation(1).orientation[1], 0);
    EXPECT_EQ(queue.GetCreation(1).orientation[2], 4095);
    const SoundRequest& sound = queue.GetSound(0);
    EXPECT_NEAR(sound.position.z, centre.z + 3.0f, 1e-3f);
    // The next frame may sound again.
    queue.Reset();
    (void)frame->Update(0.016f);
    queue.Reset();
    (void)Trace(*frame, centre + Vector3d(0.0f, 0.0f, 10.0f), centre, kEmpire1Shields);
    EXPECT_EQ(ImpactSounds(), 1u);
}

TEST_F(ClientFrameHitSpheresTest, TheEnginesTracesMeetTheFrameThroughItsSpheres) {
    ASSERT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
    ScriptedFrame* frame = MakeShielded("hitstrider", 9740, false);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->GetSpherePack().IsNull());
    const uint32_t packs = engine3d::tracebit::kSpherePacks;
    const Vector3d spine = Bone(*frame, "Bip01_Spine");
    const Vector3d from = spine + Vector3d(20.0f, 0.0f, 0.0f);
    const Vector3d to = spine - Vector3d(20.0f, 0.0f, 0.0f);
    engine3d::RayTraceTask* hit = Engine().RayTrace(from, to, 0, packs, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->hitId, static_cast<int32_t>(frame->GetGameObject()->GetGuid()));
    EXPECT_NEAR(hit->hitPoint.x, spine.x + 0.5f, 1e-3f);
    // Level with the head's sphere but 0.3 m beside it: the frame's
    // bounding sphere is crossed, no hit sphere is.
    const Vector3d head = Bone(*frame, "Bip01_Head");
    hit = Engine().RayTrace(head + Vector3d(20.0f, 0.3f, 0.0f), head + Vector3d(-20.0f, 0.3f, 0.0f),
                            0, packs, nullptr);
    EXPECT_TRUE(hit == nullptr ||
                hit->hitId != static_cast<int32_t>(frame->GetGameObject()->GetGuid()));
    // A frame gone leaves no test on its pack.
    const engine3d::E3DHandle pack = frame->GetSpherePack();
    frame->SetSpherePack({});
    hit = Engine().RayTrace(from, to, 0, packs, nullptr);
    EXPECT_TRUE(hit == nullptr || hit->hitPoint.x != spine.x + 0.5f);
    frame->SetSpherePack(pack);
}

TEST_F(ClientFrameHitSpheresTest, AMarkedSetMarksItsHits) {
    ScriptedFrame* frame = MakeShielded("markedstrider", 9750, true);
    ASSERT_NE(frame, nullptr);
    const Vector3d spine = Bone(*frame, "Bip01_Spine");
    // Its set has no shield sphere: a shield shot meets the core sphere.
    const Traced t = Trace(*frame, spine + Vector3d(20.0f, 0.0f, 0.0f),
                           spine - Vector3d(20.0f, 0.0f, 0.0f), kEmpire1Shields);
    ASSERT_TRUE(t.hit);
    EXPECT_NEAR(t.task.hitPoint.x, spine.x + 1.0f, 1e-3f);
    EXPECT_NE(t.task.wordD & ClientFrameVehicle::kRayHitMarkedSet, 0u);
    EXPECT_EQ(t.task.wordC, hits.FindType(InternName("marked_hits"))->spheres[0]->id);
    EXPECT_TRUE(frame->GetHitSphereSets().DrawHitSpheres(t.task.wordC));
    EXPECT_FALSE(frame->GetHitSphereSets().DrawHitSpheres(999u));
}

TEST_F(ClientFrameHitSpheresTest, TheHitSphereDisplayShowsWhatTheShieldCovers) {
    ScriptedFrame* frame = MakeShielded("hitstrider", 9760, true);
    ASSERT_NE(frame, nullptr);
    // The shield inside the 8 m bounding sphere; the spine and head spheres
    // within the shield.
    EXPECT_EQ(frame->GetHitSphereSets().DrawPhysicsDebug(),
              (std::vector<uint32_t>{0xFFBBBBFFu, 0xFF0022EEu, 0xFF0022EEu}));
    frame->GetFrameVehicle()->SetFlag7(false);
    EXPECT_EQ(frame->GetHitSphereSets().DrawPhysicsDebug(),
              (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u}));
}

// The physics debug draw of the world pass shows the same spheres, with
// the console's hit-sphere option only.
TEST_F(ClientFrameHitSpheresTest, ThePhysicsDebugDrawShowsTheHitSpheresWithTheirOption) {
    ScriptedFrame* frame = MakeShielded("hitstrider", 9770, true);
    ASSERT_NE(frame, nullptr);
    const engine3d::WireTrianglePool& wires = Engine().GetRenderCore().GetWireTriangles();
    const auto drawn = [&](uint32_t flags) {
        const int32_t before = wires.GetActiveCount();
        frame->DrawPhysicsDebug(flags);
        return wires.GetActiveCount() - before;
    };
    EXPECT_EQ(drawn(0), 0);
    EXPECT_EQ(
        drawn(ClientSettings::kOptionShowPhysicsBox | ClientSettings::kOptionShowPhysicsParts), 0);
    const int32_t before = wires.GetActiveCount();
    const size_t spheres = frame->GetHitSphereSets().DrawPhysicsDebug().size();
    const int32_t perCall = wires.GetActiveCount() - before;
    ASSERT_EQ(spheres, 3u);
    ASSERT_GT(perCall, 0);
    EXPECT_EQ(drawn(ClientSettings::kOptionShowHitSpheres), perCall);
}

}  // namespace
}  // namespace frametest
