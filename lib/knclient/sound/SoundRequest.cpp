/*
 * Stores the arguments of a sound call and later replays them on a SoundSystem, with kind choosing
 * the call. Play leaves the request unchanged, and reads only the fields that its kind needs.
 */
#include "knclient/sound/SoundRequest.h"

#include "knclient/sound/SoundSystem.h"

SoundRequest::SoundRequest(StringRef name, int32_t loopCount, const Vector3d& position, float range,
                           float volume, uint32_t playFlags) {
    Fill(name, loopCount, position, range, volume, playFlags);
}

// Sets the kind back to kAttenuated, so a caller wanting another kind must set it after this call.
// Velocity, minimum distance and pitch are left alone and have to be set for the kinds that read
// them.
void SoundRequest::Fill(StringRef name_, int32_t loopCount_, const Vector3d& position_,
                        float range_, float volume_, uint32_t playFlags_) {
    kind = kAttenuated;
    name = name_;
    loopCount = loopCount_;
    position = position_;
    range = range_;
    volume = volume_;
    playFlags = playFlags_;
}

void SoundRequest::Play(SoundSystem& sound) const {
    switch (kind) {
        case kAttenuated:
            sound.PlaySound3DAttenuated(name, loopCount, position, range, volume, playFlags);
            break;
        case kAttenuatedWithPitch: {
            const int32_t playId =
                sound.PlaySound3DAttenuated(name, loopCount, position, range, volume, playFlags);
            // 0 means that no sound started, so there is no voice to give the pitch to.
            if (playId != 0) {
                sound.SetSoundPitch(playId, pitch);
            }
            break;
        }
        case kWithVelocity:
            sound.PlaySound3DWithVelocity(name, loopCount, position, velocity, range, volume,
                                          playFlags);
            break;
        case kExplicit:
            sound.PlaySound3D(name, loopCount, position, velocity, minDistance, range, volume,
                              playFlags);
            break;
        // Uses just the name and loop count; position, range and volume are ignored.
        case kTwoD:
            sound.PlaySound(name, loopCount);
            break;
        // An unknown kind plays nothing.
        default:
            break;
    }
}
