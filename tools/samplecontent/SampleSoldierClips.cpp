// The sample soldiers' body clips.  The sample body is skinned to its root
// bone "Bip01" alone, so every clip moves that one bone: a breath standing,
// a bob walking and running, a kick of recoil firing, a lurch of pain, a
// fall dying, a hop reloading or drawing.  The packages bind them under the
// client's animation names for the bare hands and each grip.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// "Bip01" in the body file: 0.95 above the feet.
constexpr float kSoldierRootHeight = 0.95f;

// One clip of the root: its rotation about the body's sideways axis (a
// lean forward is positive) and its lift at evenly spaced keys.
struct SoldierClipSpec {
    const char* name;
    float duration;
    const char* mode;
    std::vector<float> lean;
    std::vector<float> lift;
};

const std::vector<SoldierClipSpec>& SoldierClipSpecs() {
    static const std::vector<SoldierClipSpec> specs = {
        {"soldier_stand", 2.0f, "loop", {0.0f}, {0.0f, 0.01f, 0.0f}},
        {"soldier_crouch", 1.0f, "loop", {15.0f}, {-0.3f}},
        {"soldier_walk", 1.0f, "loop", {3.0f}, {0.0f, 0.04f, 0.0f, 0.04f, 0.0f}},
        {"soldier_run", 0.6f, "loop", {10.0f}, {0.0f, 0.08f, 0.0f, 0.08f, 0.0f}},
        {"soldier_fire", 0.3f, "play_once", {0.0f, -6.0f, 0.0f}, {0.0f}},
        {"soldier_pain", 0.5f, "play_once", {0.0f, -15.0f, 0.0f}, {0.0f, -0.05f, 0.0f}},
        // Falls on his back and lies there.
        {"soldier_death", 1.0f, "play_once_hold", {0.0f, -45.0f, -90.0f}, {0.0f, -0.4f, -0.8f}},
        {"soldier_handle", 0.8f, "play_once", {0.0f, 12.0f, 0.0f}, {0.0f, -0.04f, 0.0f}},
        {"soldier_jump", 0.6f, "play_once_hold", {5.0f}, {0.0f, 0.1f}},
        // The heavy suit going down onto its anchors, held there, rising.
        {"soldier_lock_down", 1.0f, "play_once_hold", {0.0f, 10.0f}, {0.0f, -0.25f}},
        {"soldier_locked", 1.0f, "loop", {10.0f}, {-0.25f}},
        {"soldier_lock_up", 1.0f, "play_once", {10.0f, 0.0f}, {-0.25f, 0.0f}},
    };
    return specs;
}

// The rotation of `degrees` about the body's sideways axis, which the body
// file stores as its x axis, as (x, y, z, w).
std::array<float, 4> SoldierLean(float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    return {std::sin(half), 0.0f, 0.0f, std::cos(half)};
}

std::vector<float> SoldierKeyTimes(float duration, size_t count) {
    std::vector<float> times;
    for (size_t k = 0; k < count; ++k) {
        times.push_back(count > 1 ? duration * float(k) / float(count - 1) : 0.0f);
    }
    return times;
}

animwriter::PackAnimation SoldierClip(const SoldierClipSpec& spec) {
    animwriter::PackAnimation animation;
    animation.name = spec.name;
    animation.duration = spec.duration;
    animwriter::PackTrack track;
    track.name = "Bip01";
    track.position[2] = kSoldierRootHeight;
    std::vector<float> rotations;
    for (float degrees : spec.lean) {
        for (float v : SoldierLean(degrees)) {
            rotations.push_back(v);
        }
    }
    track.rotationKeys = animwriter::MakeKeys(
        animwriter::kRotation, SoldierKeyTimes(spec.duration, spec.lean.size()), rotations);
    std::vector<float> places;
    for (float lift : spec.lift) {
        places.insert(places.end(), {0.0f, 0.0f, kSoldierRootHeight + lift});
    }
    track.positionKeys = animwriter::MakeKeys(
        animwriter::kPosition, SoldierKeyTimes(spec.duration, spec.lift.size()), places);
    animation.tracks.push_back(std::move(track));
    return animation;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SoldierClipSlots() {
    std::vector<std::pair<std::string, std::string>> slots;
    auto bind = [&slots](const char* clip, const std::string& slot) {
        slots.emplace_back(clip, slot);
    };
    // "base" stands for the bare hands; each grip puts its word in its place.
    for (const std::string grip : {"base", "pistol", "rifle", "low"}) {
        bind("soldier_stand", grip);
        bind("soldier_crouch", grip + "_crouch");
        for (const char* way : {"forward", "forwardleft", "forwardright", "backward",
                                "backwardleft", "backwardright"}) {
            bind("soldier_walk", std::string("walk") + way + "_" + grip);
            bind("soldier_run", std::string("run") + way + "_" + grip);
            bind("soldier_crouch", std::string("crouch") + way + "_" + grip);
        }
        for (const char* side : {"left", "right"}) {
            bind("soldier_walk", std::string("strafe") + side + "_walk_" + grip);
            bind("soldier_run", std::string("strafe") + side + "_run_" + grip);
            bind("soldier_crouch", std::string("strafe") + side + "_crouch_" + grip);
        }
        for (const char* jump : {"jumpup_", "jumpidle_", "jumpdown_"}) {
            bind("soldier_jump", jump + grip);
        }
        for (int n = 1; n <= 3; ++n) {
            bind("soldier_pain", "pain0" + std::to_string(n) + "_" + grip);
        }
        for (int n = 1; n <= 5; ++n) {
            const std::string death = "death0" + std::to_string(n) + "_" + grip;
            bind("soldier_death", death);
            // The table spells the first crouched rifle death without its "r".
            bind("soldier_death", n == 1 && grip == "rifle" ? death + "_couch" : death + "_crouch");
        }
    }
    bind("soldier_run", "autorunforward_base");
    // The heavy suit's own: anchoring, its arm weapons, jump jets, salute.
    bind("soldier_lock_down", "locking_down");
    bind("soldier_locked", "lockdown");
    bind("soldier_fire", "lockdown_fire");
    bind("soldier_lock_up", "locking_up");
    for (const char* arm : {"comet", "quasar", "starfire"}) {
        bind("soldier_fire", std::string("base_fire_") + arm);
    }
    for (const char* thrust : {"jumpthrust", "jumpthrust_forward", "jumpthrust_backward"}) {
        bind("soldier_jump", thrust);
    }
    bind("soldier_handle", "emote_base_salute");
    for (int n = 1; n <= 3; ++n) {
        bind("soldier_pain", "pain0" + std::to_string(n) + "_lockdown");
        bind("soldier_death", "death0" + std::to_string(n) + "_lockdown");
    }
    bind("soldier_fire", "base_fire");
    for (const std::string grip : {"pistol", "rifle", "low"}) {
        bind("soldier_fire", grip + "_fire");
        bind("soldier_fire", grip + "_fire_crouch");
        bind("soldier_handle", "reload_" + grip);
        for (const char* side : {"left", "right"}) {
            bind("soldier_handle", "equip_" + grip + "_" + side);
            bind("soldier_handle", "holster_" + grip + "_" + side);
        }
    }
    return slots;
}

std::vector<animwriter::PackAnimation> BuildSoldierAnimations() {
    std::vector<animwriter::PackAnimation> clips;
    for (const SoldierClipSpec& spec : SoldierClipSpecs()) {
        clips.push_back(SoldierClip(spec));
    }
    return clips;
}

std::string SoldierPackageText(const std::string& package) {
    std::string text = "ap_begin " + package + "\n";
    for (const auto& [clip, slot] : SoldierClipSlots()) {
        const char* mode = "loop";
        for (const SoldierClipSpec& spec : SoldierClipSpecs()) {
            if (clip == spec.name) {
                mode = spec.mode;
            }
        }
        text += "ap_add " + clip + " " + slot + " false 0 " + mode + "\n";
    }
    return text + "ap_end\n";
}

}  // namespace samplecontent
