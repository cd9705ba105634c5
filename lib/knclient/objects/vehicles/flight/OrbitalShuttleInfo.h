#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "knclient/objects/vehicles/flight/ShuttleEffectSequencer.h"

// The orbital shuttle's animation timing: the lengths of its two
// animations, the durations they are played over, and the hold a
// passenger's camera waits at while the shuttle climbs out of sight.
struct ShuttleTiming {
    static constexpr float kDefaultLength = 10.0f;
    static constexpr float kDefaultHoldHeight = 300.0f;
    static constexpr float kDefaultStasisTime = 1.0f;

    // Lengths of animation 0 (lift-off) and 1 (landing), seconds.
    float liftoffLength = kDefaultLength;
    float landingLength = kDefaultLength;
    // "land_anim_duration" and "liftoff_anim_duration".
    float durationA = kDefaultLength;
    float durationB = kDefaultLength;
    // Set by the network layer; not read here.
    uint32_t networkValue = 0;
    float holdHeight = kDefaultHoldHeight;
    float stasisTime = kDefaultStasisTime;
    // Time spent in the hold.
    float stasisTimer = 0.0f;
    Vector3d heldPosition;
    Vector3d padPosition;
};

// What the orbital shuttle (a flight vehicle) keeps beside the other flight
// vehicles: the time offsets of the shuttle time message, the delays of its
// take-off and landing sounds, its fade and its launch and landing effect
// sequencer, which it owns.
struct OrbitalShuttleInfo {
    OrbitalShuttleInfo() = default;
    virtual ~OrbitalShuttleInfo() = default;
    OrbitalShuttleInfo(const OrbitalShuttleInfo&) = delete;
    OrbitalShuttleInfo& operator=(const OrbitalShuttleInfo&) = delete;

    // Made by the flight vehicle when it sets up its animations.
    std::unique_ptr<ShuttleEffectSequencer> sequencer;
    // Kept for the flight vehicle.
    uint32_t words[4] = {0, 0, 0, 0};
    // Added to the next animation step; -1 when none.
    float animTimeOffset = -1.0f;
    // The message's time value in seconds (the message carries tenths): the
    // extra duration added to both animation durations.
    float messageTime = 0.0f;
    // The step the last animation event asks for: -1 none, 0 after the
    // lift-off, 1 after the landing.
    int32_t slot = -1;
    // Seconds left before the take-off and landing sounds start.
    float takeoffDelay = 0.0f;
    float landingDelay = 0.0f;
    // Seconds since the lift-off (or a near landing) started, and the
    // elapsed time at which the shuttle starts to fade out.
    float elapsed = 0.0f;
    float fadeStart = 0.0f;
};
