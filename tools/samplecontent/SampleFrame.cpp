// The sample battle frame's leg clips: its two feet, each a bone on the
// root, step under the hull.  While a foot is planted it slides back at the
// walking (or running) speed, so a frame that measures its walk from its
// feet moves as fast as its record says; the swinging foot comes forward
// lifted.  The package binds the clips to the frame's state names.  Its
// hit spheres ride on the root and the feet.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// Half a stride: a planted foot goes from this far ahead of the root to
// this far behind it.
constexpr float kFrameHalfStride = 1.2f;
constexpr float kFrameFootLift = 0.6f;
constexpr float kFrameSideStep = 0.4f;
constexpr int kFrameKeysPerCycle = 16;

struct FrameClip {
    const char* slot;
    // The speed a planted foot slides back at (m/s), negative walking
    // backwards; 0 stands still.
    float speed;
    // Sideways steps (strafing): +1 left, -1 right, 0 none.
    float side;
};

constexpr FrameClip kFrameClips[] = {
    {"idle", 0.0f, 0.0f},  {"walkf", 5.0f, 0.0f},   {"walkb", -5.0f, 0.0f},   {"runf", 10.0f, 0.0f},
    {"runb", -4.0f, 0.0f}, {"strafel", 0.0f, 1.0f}, {"strafer", 0.0f, -1.0f},
};

std::string FrameClipName(const char* slot) {
    return std::string(kFrameType) + "_" + slot;
}

// A planted foot covers a whole stride in half a cycle.
float FrameCycle(const FrameClip& clip) {
    return clip.speed != 0.0f ? 4.0f * kFrameHalfStride / std::fabs(clip.speed) : 1.0f;
}

// Where a foot is at share u (0..1) of its cycle: planted for the first
// half, sliding from ahead to behind (or sideways out and in), then lifted
// and swung back.
void FramePlace(const FrameClip& clip, const FrameFoot& foot, float u, float out[3]) {
    const float ahead = clip.speed > 0.0f   ? kFrameHalfStride
                        : clip.speed < 0.0f ? -kFrameHalfStride
                                            : 0.0f;
    const float out0 = clip.side * kFrameSideStep;
    const bool planted = u < 0.5f;
    const float s = planted ? u / 0.5f : (u - 0.5f) / 0.5f;
    const float along = planted ? ahead - 2.0f * ahead * s : -ahead + 2.0f * ahead * s;
    const float side = planted ? out0 - 2.0f * out0 * s : -out0 + 2.0f * out0 * s;
    const bool moving = clip.speed != 0.0f || clip.side != 0.0f;
    out[0] = along;
    out[1] = foot.y + side;
    out[2] = planted || !moving ? 0.0f : kFrameFootLift * std::sin(3.14159265f * s);
}

animwriter::PackAnimation FrameLegClip(const FrameClip& clip) {
    animwriter::PackAnimation animation;
    animation.name = FrameClipName(clip.slot);
    const float cycle = FrameCycle(clip);
    animation.duration = cycle;
    for (size_t f = 0; f < 2; ++f) {
        const FrameFoot& foot = kFrameFootBones[f];
        // The right foot is half a cycle behind the left.
        const float phase = f == 0 ? 0.0f : 0.5f;
        animwriter::PackTrack track;
        track.name = foot.bone;
        std::vector<float> times;
        std::vector<float> places;
        for (int k = 0; k <= kFrameKeysPerCycle; ++k) {
            const float share = static_cast<float>(k) / kFrameKeysPerCycle;
            float at[3];
            FramePlace(clip, foot, std::fmod(share + phase, 1.0f), at);
            times.push_back(share * cycle);
            places.insert(places.end(), {at[0], at[1], at[2]});
        }
        track.position[0] = places[0];
        track.position[1] = places[1];
        track.position[2] = places[2];
        track.positionKeys = animwriter::MakeKeys(animwriter::kPosition, times, places);
        animation.tracks.push_back(std::move(track));
    }
    return animation;
}

}  // namespace

std::vector<animwriter::PackAnimation> BuildFrameAnimations() {
    std::vector<animwriter::PackAnimation> clips;
    for (const FrameClip& clip : kFrameClips) {
        clips.push_back(FrameLegClip(clip));
    }
    return clips;
}

std::string FrameHitDetectionText() {
    // What shots meet of the frame: a shield round all of it (while it is
    // on), two spheres down the hull and one on each leg, which follow
    // the feet as they step.
    struct HitSphere {
        const char* name;
        const char* bone;
        float offset[3];
        float radius;
        bool shield;
    };
    const HitSphere spheres[] = {
        {"shield", "Bip01", {0.0f, 0.0f, 2.6f}, 3.6f, true},
        {"hull_low", "Bip01", {0.0f, 0.0f, 2.8f}, 1.5f, false},
        {"hull_high", "Bip01", {0.0f, 0.0f, 4.2f}, 1.5f, false},
        {"leg_left", kFrameFootBones[0].bone, {0.0f, 0.0f, 1.0f}, 0.6f, false},
        {"leg_right", kFrameFootBones[1].bone, {0.0f, 0.0f, 1.0f}, 0.6f, false},
    };
    std::string text = std::string("frame_hit_detection_type ") + kFrameType + "\n";
    char line[128];
    for (const HitSphere& sphere : spheres) {
        text += std::string("sphere_cookie ") + sphere.name + "\n";
        std::snprintf(line, sizeof line, "sphere_radius %g\nsphere_bone_tie %s\n",
                      static_cast<double>(sphere.radius), sphere.bone);
        text += line;
        std::snprintf(line, sizeof line, "sphere_offset %g %g %g\n",
                      static_cast<double>(sphere.offset[0]), static_cast<double>(sphere.offset[1]),
                      static_cast<double>(sphere.offset[2]));
        text += line;
        text += sphere.shield ? "sphere_shield\nsphere_end_info\n" : "sphere_end_info\n";
    }
    return text;
}

std::string FramePackageText() {
    std::string text = std::string("ap_begin ") + kFrameType + "\n";
    for (const FrameClip& clip : kFrameClips) {
        text += "ap_add " + FrameClipName(clip.slot) + " " + clip.slot + " false 0 loop\n";
    }
    return text + "ap_end\n";
}

}  // namespace samplecontent
