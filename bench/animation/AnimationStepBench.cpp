// One animation frame of 100 model instances of 40 bones, each playing two
// controls (a full-body loop and a half-weight overlay on a higher layer):
// every track sampled on its B-spline curves and blended into the bones.
// Beside it, the plain loop someone would write over the same keys: a
// binary search per sample, linear position and normalised-lerp rotation,
// and a weighted blend of the two results.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SequenceDrawBench.h"
#include "animwriter/AnimWriter.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/animation/MeshSequence.h"
#include "support/Ratios.h"

namespace {

constexpr int kSequences = 100, kBones = 40, kKeys = 24;
constexpr float kFrame = 1.0f / 60.0f;

// The least the animation factory can be linked with: no file, alias or packed file is found,
// names resolve to themselves, and an error aborts the run.
class NoFiles : public engine3d::E3D_FileServices {
public:
    std::vector<uint8_t> LoadFile(StringRef) override { return {}; }
    bool FileExists(StringRef) override { return false; }
    std::string ResolveFileName(StringRef name) override { return name.c_str(); }
    [[noreturn]] void RaiseError(const char*, const char*, int) override { std::abort(); }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }
};

// Both the clips' tracks and the sequences' bones take their names from here, so the two sides
// match by name.
std::string BoneName(int i) {
    return "bone" + std::to_string(i);
}

// Position and rotation keys of one track: a slow swing, different per bone.
void Keys(int bone, float phase, std::vector<float>& times, std::vector<float>& positions,
          std::vector<float>& rotations) {
    // The times run from 0 to exactly 2.0 s, the clip's duration, and the sine makes one full turn
    // over them. The first and last keys therefore hold the same pose, and the loop closes without
    // a jump.
    for (int k = 0; k < kKeys; ++k) {
        const float t = float(k) / float(kKeys - 1);
        const float a = std::sin(6.2831853f * t + phase + 0.1f * float(bone)) * 0.5f;
        times.push_back(t * 2.0f);
        positions.insert(positions.end(), {a, 0.1f * float(bone), a * a});
        // A unit quaternion in x, y, z, w order: a turn of a radians about the y axis, with a
        // between -0.5 and 0.5.
        rotations.insert(rotations.end(), {0, std::sin(a * 0.5f), 0, std::cos(a * 0.5f)});
    }
}

// Builds one clip with a position and a rotation track per bone. The phase shifts the swing, so
// two clips with different phases give the blend different poses to mix.
animwriter::PackAnimation Clip(const std::string& name, float phase) {
    animwriter::PackAnimation a;
    a.name = name;
    a.duration = 2.0f;
    for (int b = 0; b < kBones; ++b) {
        animwriter::PackTrack t;
        t.name = BoneName(b);
        std::vector<float> times, positions, rotations;
        Keys(b, phase, times, positions, rotations);
        t.positionKeys = animwriter::MakeKeys(animwriter::kPosition, times, positions);
        t.rotationKeys = animwriter::MakeKeys(animwriter::kRotation, times, rotations);
        a.tracks.push_back(t);
    }
    return a;
}

// Owns everything the engine side needs. The constructor writes the two clips to a pack in the
// temporary folder, opens it through the factory, then gives each sequence its bones and its two
// controls.
struct Scene {
    Scene() {
        folder = std::filesystem::temp_directory_path() / "korvane-animation-bench";
        std::filesystem::create_directories(folder);
        // The pack must be on disk before OpenPack below asks for it, and its file name matches
        // the name given there.
        animwriter::WriteAnimationPack((folder / "anims.ubr").string(),
                                       {Clip("walk", 0.0f), Clip("wave", 1.3f)});
        engine3d::AnimationFactoryLinks links;
        // The factory gets the address of a member, so files is declared before cache and outlives
        // it.
        links.files = &files;
        links.contentRoot = folder.string();
        cache = std::make_unique<engine3d::AnimationFactory>(links);
        cache->OpenPack("anims", 0);
        std::vector<StringRef> bones;
        for (int b = 0; b < kBones; ++b) {
            bones.push_back(InternName(BoneName(b).c_str()));
        }
        for (int s = 0; s < kSequences; ++s) {
            auto& seq = sequences.emplace_back(std::make_unique<engine3d::MeshSequence>());
            seq->SetBones(bones);
            engine3d::MeshControl* walk = seq->CreateControl("walk", nullptr, nullptr);
            walk->Start();
            walk->SetWeight(1.0f, 0.02f * float(s));
            engine3d::MeshControl* wave = seq->CreateControl("wave", nullptr, nullptr);
            wave->SetLayer(2.0f);
            wave->Start();
            wave->SetWeight(0.5f, 0.03f * float(s));
        }
    }
    // Sequences go before the factory their controls were made from, and the folder last. The
    // error-code form of remove_all reports a failed removal through ec instead of throwing from a
    // destructor.
    ~Scene() {
        sequences.clear();
        cache.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    NoFiles files;
    std::unique_ptr<engine3d::AnimationFactory> cache;
    std::vector<std::unique_ptr<engine3d::MeshSequence>> sequences;
};

// The same keys as plain arrays, sampled the obvious way.
struct PlainTrack {
    // Flat arrays sharing one key index: key k has its time at k, its position at 3k and its
    // rotation at 4k.
    std::vector<float> times, positions, rotations;
};
struct PlainPose {
    float p[3];
    float q[4];
};
// Holds the same two clips, built by Keys with the same phases as Scene's, so both benchmarks work
// on equal data.
struct PlainScene {
    PlainScene() {
        for (int c = 0; c < 2; ++c) {
            for (int b = 0; b < kBones; ++b) {
                PlainTrack& t = clips[c].emplace_back();
                Keys(b, c == 0 ? 0.0f : 1.3f, t.times, t.positions, t.rotations);
            }
        }
        for (int s = 0; s < kSequences; ++s) {
            // The first time belongs to clips[0] and the second to clips[1]; the offsets spread
            // the instances over the clips, so they don't all sample the same keys.
            clock.push_back({0.02f * float(s), 0.03f * float(s)});
            poses.emplace_back(kBones);
        }
    }
    // Finds the keys around x and mixes them by u. Keys lie 2/23 s apart, about 0.087, so x = 0.1
    // gives hi = 2, lo = 1 and u of about 0.15.
    static void Sample(const PlainTrack& t, float x, PlainPose& out) {
        const auto it = std::upper_bound(t.times.begin(), t.times.end(), x);
        // Past the last key upper_bound returns the end, so hi is held to the last index. Before
        // the first key hi and lo are both 0, the span is 0 and u stays 0, which avoids a division
        // by zero.
        const size_t hi = std::min<size_t>(size_t(it - t.times.begin()), t.times.size() - 1);
        const size_t lo = hi == 0 ? 0 : hi - 1;
        const float span = t.times[hi] - t.times[lo];
        const float u = span > 0 ? std::clamp((x - t.times[lo]) / span, 0.0f, 1.0f) : 0.0f;
        for (int i = 0; i < 3; ++i) {
            out.p[i] = t.positions[lo * 3 + i] * (1 - u) + t.positions[hi * 3 + i] * u;
        }
        // Mixing two unit quaternions component by component gives a shorter one, so n gathers the
        // squared length and then becomes the factor that restores length 1.
        float n = 0;
        for (int i = 0; i < 4; ++i) {
            out.q[i] = t.rotations[lo * 4 + i] * (1 - u) + t.rotations[hi * 4 + i] * u;
            n += out.q[i] * out.q[i];
        }
        n = 1.0f / std::sqrt(n);
        for (float& v : out.q) {
            v *= n;
        }
    }
    void Step() {
        for (int s = 0; s < kSequences; ++s) {
            float* times = clock[size_t(s)].data();
            for (float& t : clock[size_t(s)]) {
                // Wraps each clock at the clip's 2 s: 1.99 plus a sixtieth of a second is about
                // 2.007 and becomes 0.007.
                t = std::fmod(t + kFrame, 2.0f);
            }
            for (int b = 0; b < kBones; ++b) {
                PlainPose a, w;
                Sample(clips[0][size_t(b)], times[0], a);
                Sample(clips[1][size_t(b)], times[1], w);
                PlainPose& out = poses[size_t(s)][size_t(b)];
                for (int i = 0; i < 3; ++i) {
                    // The half-weight overlay leaves the other half to the loop beneath it, so
                    // both poses count 0.5.
                    out.p[i] = a.p[i] * 0.5f + w.p[i] * 0.5f;
                }
                float n = 0;
                for (int i = 0; i < 4; ++i) {
                    out.q[i] = a.q[i] * 0.5f + w.q[i] * 0.5f;
                    n += out.q[i] * out.q[i];
                }
                n = 1.0f / std::sqrt(n);
                for (float& v : out.q) {
                    v *= n;
                }
            }
        }
    }
    std::vector<PlainTrack> clips[2];
    std::vector<std::array<float, 2>> clock;
    std::vector<std::vector<PlainPose>> poses;
};

void BM_SequenceStep(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count. Being
    // static, the scene and its pack are made once, and the animations carry on from where they
    // stood.
    static Scene scene;
    for (auto _ : state) {
        for (auto& seq : scene.sequences) {
            seq->StepAnimations(kFrame);
        }
    }
    benchmark::DoNotOptimize(scene.sequences[0]->GetBone(0).pose.position.x);
    // One item is one sequence, here and in BM_PlainStep, so the two rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * kSequences);
}
BENCHMARK(BM_SequenceStep);

void BM_PlainStep(benchmark::State& state) {
    static PlainScene scene;
    for (auto _ : state) {
        scene.Step();
    }
    benchmark::DoNotOptimize(scene.poses[0][0].p[0]);
    state.SetItemsProcessed(state.iterations() * kSequences);
}
BENCHMARK(BM_PlainStep);

}  // namespace

int main(int argc, char** argv) {
    // The drawing benchmarks are registered by this call and not by a macro, so it must come
    // before the run whose second comparison names them.
    sequencebench::RegisterSequenceDraw();
    return benchratio::RunAndCompare(argc, argv,
                                     {{"100 sequences x 40 bones x 2 controls", "BM_SequenceStep",
                                       "BM_PlainStep", "items_per_second", true},
                                      {"one frame of 500 drawn sequences", "BM_SequenceDraw",
                                       "BM_PlainDraw", "items_per_second", true}});
}
