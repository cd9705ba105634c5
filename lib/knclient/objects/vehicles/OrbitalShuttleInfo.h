#pragma once
#include <cstdint>
#include <memory>

#include "knclient/objects/vehicles/ShuttleEffectSequencer.h"

// What the orbital shuttle (a flight vehicle) keeps beside the other flight
// vehicles: the time offsets of the shuttle time message and its launch and
// landing effect sequencer, which it owns.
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
    // The message's time value in seconds (the message carries tenths).
    float messageTime = 0.0f;
    int32_t slot = -1;
};
