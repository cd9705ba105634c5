// The sample shifter: a small four-legged creature of two rigid parts (a
// body on "Bip01_Body" and a head on "Bip01_Neck"), its record, its 25
// animation clips in the loose pack "anims.ubr", the package that binds them
// under the names the client plays, and its pain, death and footstep sounds.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "dbcompiler/DbCompiler.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "samplecontent/SampleContent.h"
#include "soundwriter/SoundWriter.h"

namespace samplecontent {

void AppendSolidBox(MeshFileSection& section, const std::array<float, 3>& lo,
                    const std::array<float, 3>& hi, uint32_t argb) {
    const auto base = static_cast<uint16_t>(section.vertexCount);
    const float corners[8][3] = {
        {lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]},
        {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
    for (const auto& c : corners) {
        AppendLitVertex(section.vertices, c[0], c[1], c[2], argb, 0, c[2] > lo[2] ? 1.0f : 0.0f);
    }
    section.vertexCount += 8;
    static constexpr uint16_t kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                              {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : kFaces) {
        for (uint16_t index :
             {f[0], f[1], f[2], f[0], f[2], f[3], f[0], f[2], f[1], f[0], f[3], f[2]}) {
            section.indices.push_back(static_cast<uint16_t>(base + index));
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        section.bounds[size_t(axis)] = std::min(section.bounds[size_t(axis)], lo[size_t(axis)]);
        section.bounds[size_t(axis + 3)] =
            std::max(section.bounds[size_t(axis + 3)], hi[size_t(axis)]);
    }
}

namespace {

// The rest pose: the body 0.9 above the root, the neck at the body's front.
constexpr float kBodyRest[3] = {0.0f, 0.0f, 0.9f};
constexpr float kNeckRest[3] = {0.75f, 0.0f, 0.25f};
constexpr uint32_t kBodyColour = 0xFF7A5C3Au;
constexpr uint32_t kHeadColour = 0xFF5A4030u;

MeshFileMesh Part(const std::string& name,
                  std::vector<std::pair<std::array<float, 3>, std::array<float, 3>>> boxes,
                  uint32_t argb) {
    MeshFileSection section;
    section.material = kShifterType;
    section.vertexFormat = 1;
    section.bounds = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const auto& [lo, hi] : boxes) {
        AppendSolidBox(section, lo, hi, argb);
    }
    MeshFileMesh mesh;
    mesh.name = name;
    mesh.bounds = section.bounds;
    mesh.sections.push_back(std::move(section));
    return mesh;
}

// A rotation of `degrees` about one axis (0 x, 1 y, 2 z) as (x, y, z, w).
std::array<float, 4> Turn(int axis, float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    std::array<float, 4> q{0, 0, 0, std::cos(half)};
    q[size_t(axis)] = std::sin(half);
    return q;
}

// One bone's motion over a clip: its place and its rotation about one axis
// at evenly spaced keys from 0 to the clip's end.
struct Motion {
    int axis = 2;
    std::vector<float> degrees{0.0f};
    std::vector<float> lift{0.0f};   // added to the rest height
    std::vector<float> shift{0.0f};  // added along the body's length
};

animwriter::PackTrack Track(const char* bone, const float rest[3], const Motion& motion,
                            float duration) {
    animwriter::PackTrack track;
    track.name = bone;
    for (int i = 0; i < 3; ++i) {
        track.position[i] = rest[i];
    }
    auto times = [duration](size_t count) {
        std::vector<float> t;
        for (size_t k = 0; k < count; ++k) {
            t.push_back(count > 1 ? duration * float(k) / float(count - 1) : 0.0f);
        }
        return t;
    };
    std::vector<float> rotations;
    for (float d : motion.degrees) {
        for (float v : Turn(motion.axis, d)) {
            rotations.push_back(v);
        }
    }
    track.rotationKeys =
        animwriter::MakeKeys(animwriter::kRotation, times(motion.degrees.size()), rotations);
    const size_t places = std::max(motion.lift.size(), motion.shift.size());
    std::vector<float> positions;
    for (size_t k = 0; k < places; ++k) {
        const float lift = k < motion.lift.size() ? motion.lift[k] : motion.lift.back();
        const float shift = k < motion.shift.size() ? motion.shift[k] : motion.shift.back();
        positions.insert(positions.end(), {rest[0] + shift, rest[1], rest[2] + lift});
    }
    track.positionKeys = animwriter::MakeKeys(animwriter::kPosition, times(places), positions);
    return track;
}

// A clip: its slot name, length, play mode, and the body's and head's motion.
struct Clip {
    const char* slot;
    float duration;
    const char* mode;
    Motion body;
    Motion neck;
};

Motion Pitch(std::vector<float> degrees) {
    Motion m;
    m.axis = 1;
    m.degrees = std::move(degrees);
    return m;
}
Motion Yaw(std::vector<float> degrees) {
    Motion m;
    m.axis = 2;
    m.degrees = std::move(degrees);
    return m;
}
Motion Roll(std::vector<float> degrees, std::vector<float> lift = {0.0f}) {
    Motion m;
    m.axis = 0;
    m.degrees = std::move(degrees);
    m.lift = std::move(lift);
    return m;
}
Motion Bob(std::vector<float> lift, std::vector<float> pitch = {0.0f}) {
    Motion m = Pitch(std::move(pitch));
    m.lift = std::move(lift);
    return m;
}

// In the order of the client's animation slots.  A positive pitch lowers
// the head; the turns end an eighth of a turn round, where the creature
// itself then stands.
std::vector<Clip> Clips() {
    std::vector<Clip> clips = {
        {"idle1", 2.0f, "loop", Bob({0, 0.03f, 0}), Pitch({0, 5, 0})},
        {"idle2", 2.4f, "loop", Bob({0}), Yaw({0, 30, 0, -30, 0})},
        {"scent", 1.6f, "play_once", Bob({0}), Pitch({0, 35, 35, 0})},
        {"sniffing_air", 1.6f, "play_once", Bob({0}), Pitch({0, -30, -20, -30, 0})},
        {"scratching_dirt", 1.6f, "play_once", Bob({0, 0, 0, 0, 0}, {0, 10, 0, 10, 0}),
         Pitch({0, 20, 0})},
        {"walk", 1.0f, "loop", Bob({0, 0.05f, 0, 0.05f, 0}), Pitch({0, 4, 0, 4, 0})},
        {"jog", 0.7f, "loop", Bob({0, 0.1f, 0, 0.1f, 0}), Pitch({0, 6, 0, 6, 0})},
        {"run", 0.5f, "loop", Bob({0, 0.15f, 0, 0.15f, 0}, {0, -8, 0, 8, 0}), Pitch({0})},
        {"turning_left", 1.0f, "play_once", Yaw({0, 22.5f, 45}), Yaw({0, 15, 0})},
        {"turning_right", 1.0f, "play_once", Yaw({0, -22.5f, -45}), Yaw({0, -15, 0})},
        {"backing_up", 1.2f, "loop", Bob({0, 0.04f, 0}), Pitch({0, -5, 0})},
    };
    for (int k = 1; k <= 5; ++k) {
        // Five lunges, each a little harder than the one before.
        static const char* kAttacks[] = {"attack1", "attack2", "attack3", "attack4", "attack5"};
        Motion body = Bob({0, -0.05f, 0}, {0, 6.0f + 3.0f * float(k), 0});
        body.shift = {0, 0.1f * float(k), 0};
        clips.push_back({kAttacks[k - 1], 0.8f, "play_once", body, Pitch({0, -20, 15, 0})});
    }
    clips.push_back({"howl", 2.0f, "play_once", Bob({0}), Pitch({0, -50, -50, 0})});
    // Falling over and lying still: on its right side, its left, its chin.
    clips.push_back({"death1", 1.2f, "play_once_hold", Roll({0, 90}, {0, -0.55f}), Pitch({0, 20})});
    clips.push_back(
        {"death2", 1.2f, "play_once_hold", Roll({0, -90}, {0, -0.55f}), Pitch({0, 20})});
    clips.push_back({"death3", 1.2f, "play_once_hold", Bob({0, -0.6f}, {0, 15}), Pitch({0, 40})});
    clips.push_back({"pain1", 0.5f, "play_once", Roll({0, 12, 0}), Pitch({0, -15, 0})});
    clips.push_back({"pain2", 0.5f, "play_once", Roll({0, -12, 0}), Pitch({0, -15, 0})});
    clips.push_back({"shield_start", 0.8f, "play_once", Bob({0, -0.3f}), Pitch({0, 25})});
    clips.push_back({"shield_idle", 1.0f, "loop", Bob({-0.3f, -0.28f, -0.3f}), Pitch({25, 25})});
    clips.push_back({"shield_end", 0.8f, "play_once", Bob({-0.3f, 0}), Pitch({25, 0})});
    return clips;
}

std::string ClipName(const char* slot) {
    return std::string(kShifterType) + "_" + slot;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ShifterRecordKeys() {
    return {{"type", "shifter"},
            {"meshsequence", kShifterType},
            {"maxhealth", "100"},
            {"MinSize", "0.8"},
            {"MaxSize", "1.2"},
            // The head turns up to 30° either way and nods up to 20°.
            {"neck_bone", "Bip01_Neck -30 30 -20 20"},
            {"sounds_pain", "shifter_pain.wav"},
            {"sound_pain_volume", "0.8"},
            {"sound_pain_range", "40"},
            {"sound_pain_interval", "2.0"},
            {"sounds_death", "shifter_death.wav"},
            {"sound_death_volume", "1.0"},
            {"sound_death_range", "60"},
            {"sound_footstep_walk_volume", "0.3"},
            {"sound_footstep_walk_range", "20"},
            {"sound_footstep_run_volume", "0.5"},
            {"sound_footstep_run_range", "30"}};
}

void AddShifterRecord(DbCompiler& compiler) {
    std::string text = std::string("add_resource ") + kShifterType + "\n";
    for (const auto& [key, value] : ShifterRecordKeys()) {
        text += std::string("add_property ") + kShifterType + " " + key + " " + value + "\n";
    }
    compiler.AddRecordText(kShifterType, text);
}

std::vector<std::string> ShifterSlotNames() {
    std::vector<std::string> names;
    for (const Clip& clip : Clips()) {
        names.emplace_back(clip.slot);
    }
    return names;
}

MeshFile ShifterMeshFile() {
    MeshFile file;
    file.name = kShifterType;
    file.flags |= MeshFile::kSkeletons;
    // Body and legs; the head sits round the neck's rest place (0.75, 0,
    // 1.15), so the neck turns it on the spot.
    file.meshes.push_back(Part(std::string(kShifterType) + "_body",
                               {{{-0.8f, -0.35f, 0.6f}, {0.8f, 0.35f, 1.2f}},
                                {{0.5f, 0.2f, 0.0f}, {0.66f, 0.32f, 0.6f}},
                                {{0.5f, -0.32f, 0.0f}, {0.66f, -0.2f, 0.6f}},
                                {{-0.66f, 0.2f, 0.0f}, {-0.5f, 0.32f, 0.6f}},
                                {{-0.66f, -0.32f, 0.0f}, {-0.5f, -0.2f, 0.6f}}},
                               kBodyColour));
    file.meshes.push_back(Part(
        std::string(kShifterType) + "_head",
        {{{0.75f, -0.22f, 1.0f}, {1.2f, 0.22f, 1.4f}}, {{1.2f, -0.1f, 1.02f}, {1.45f, 0.1f, 1.2f}}},
        kHeadColour));
    file.bounds = {-0.8f, -0.35f, 0.0f, 1.45f, 0.35f, 1.4f};
    MeshFileSkeleton skeleton;
    skeleton.name = "Bip01";
    MeshFileBone root;
    root.name = "Bip01";
    root.parent = -1;
    MeshFileBone body;
    body.name = "Bip01_Body";
    body.parent = 0;
    body.position = {kBodyRest[0], kBodyRest[1], kBodyRest[2]};
    MeshFileBone neck;
    neck.name = "Bip01_Neck";
    neck.parent = 1;
    neck.position = {kNeckRest[0], kNeckRest[1], kNeckRest[2]};
    skeleton.bones = {root, body, neck};
    skeleton.skins = {{std::string(kShifterType) + "_body", 1},
                      {std::string(kShifterType) + "_head", 2}};
    file.skeletons.push_back(std::move(skeleton));
    return file;
}

SampleFile BuildShifterMesh() {
    return {std::string(kShifterType) + ".msh", BuildMeshFile(ShifterMeshFile())};
}

std::vector<animwriter::PackAnimation> BuildShifterAnimations() {
    std::vector<animwriter::PackAnimation> animations;
    for (const Clip& clip : Clips()) {
        animwriter::PackAnimation animation;
        animation.name = ClipName(clip.slot);
        animation.duration = clip.duration;
        animation.tracks.push_back(Track("Bip01_Body", kBodyRest, clip.body, clip.duration));
        animation.tracks.push_back(Track("Bip01_Neck", kNeckRest, clip.neck, clip.duration));
        animations.push_back(std::move(animation));
    }
    return animations;
}

std::string ShifterPackageText() {
    std::string text = std::string("ap_begin ") + kShifterType + "\n";
    for (const Clip& clip : Clips()) {
        text += "ap_add " + ClipName(clip.slot) + " " + clip.slot + " false 0 " + clip.mode + "\n";
    }
    // Its walking and running clips step: walk is the quiet footstep, jog
    // and run the running one.
    text += "ap_audio_callback " + ClipName("walk") + " walk\n";
    text += "ap_audio_callback " + ClipName("jog") + " run\n";
    text += "ap_audio_callback " + ClipName("run") + " run\n";
    text += "ap_end\n";
    return text;
}

std::vector<uint8_t> BuildAnimationPackages() {
    DbCompiler compiler("ap_begin");
    compiler.AddRecordText(kShifterType, ShifterPackageText());
    compiler.AddRecordText(kShuttleType, ShuttlePackageText());
    // The pad has no clips; its package makes the pad the map places an
    // animated item, whose instance carries the pad's warning lights.
    compiler.AddRecordText(kShuttlePadType,
                           std::string("ap_begin ") + kShuttlePadType + "\nap_end\n");
    compiler.AddRecordText(kFrameType, FramePackageText());
    for (const char* soldier : {"olmlite", "olflite", "auhev", "olhev", "zuhev"}) {
        compiler.AddRecordText(soldier, SoldierPackageText(soldier));
    }
    return compiler.BuildFile();
}

std::vector<SampleFile> BuildShifterSounds() {
    const struct {
        const char* name;
        uint32_t hertz;
        uint32_t milliseconds;
    } tones[] = {{"shifter_pain.wav", 740, 200},
                 {"shifter_death.wav", 160, 700},
                 {"light_walk_run_01.wav", 90, 60}};
    std::vector<SampleFile> files;
    for (const auto& tone : tones) {
        files.push_back(
            {tone.name, soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, tone.milliseconds,
                                                                    0.3f, tone.hertz),
                                              22050, 16, 1)});
    }
    return files;
}

}  // namespace samplecontent
