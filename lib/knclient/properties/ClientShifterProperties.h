#pragma once
#include <cstdint>
#include <vector>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/items/ShifterProperties.h"

// The client record of the shifter creature: its neck bone and how far the
// head turns, its pain and death sounds, footstep volumes and intervals.
class ClientShifterProperties : public ClientGameObjectProperties,
                                public virtual ShifterProperties {
public:
    static constexpr const char* kSourceName = "lib/knclient/ClientShifterProperties";

    ClientShifterProperties();
    ~ClientShifterProperties() override;

    // The shifter keys, then the client base, then the shared shifter record.
    bool SetProperty(StringRef key, const char* text) override;

    // One of the sounds, picked by the process-wide generator; the empty name
    // for an empty list.
    StringRef GetRandomPainSound() const;
    StringRef GetRandomDeathSound() const;

    StringRef neckBone = StringRef::EmptyName();
    // Yaw minimum and maximum, then pitch minimum and maximum, angle units.
    int32_t neckLimits[4] = {-2048, 2048, -2048, 2048};
    std::vector<StringRef> painSounds;
    float painSoundVolume = 0.8f;
    float painSoundRange = 30.0f;
    float painSoundInterval = 1.2f;
    std::vector<StringRef> deathSounds;
    float deathSoundVolume = 0.8f;
    float deathSoundRange = 50.0f;
    float footstepWalkVolume = 0.3f;
    float footstepWalkRange = 25.0f;
    float footstepRunVolume = 0.4f;
    float footstepRunRange = 30.0f;
    float footstepIntervalWalk = 0.4f;
    float footstepIntervalJog = 0.3f;
    float footstepIntervalRun = 0.2f;
    float footstepIntervalBackingUp = 0.4f;

private:
    // A word and four numbers in degrees; anything less changes nothing.
    bool ReadNeckBone(const char* text);
};
