#pragma once
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// The client object's own names, sounds and vectors, interned and filled
// when the program starts.  Only the client game object's sources use them.
namespace client_object_atoms {

extern const StringRef none;                        // a first mesh name "none": no meshes
extern const StringRef isHackedSound;               // "is_hacked.wav"
extern const StringRef isTargetedSound;             // "is_targeted.wav"
extern const StringRef spawnObjectCompletedEffect;  // "spawn_object_completed_effect"
extern const StringRef explosionName;               // "explosionname" (a property key)
extern const StringRef empBurn;                     // "emp_burn"
extern const StringRef genericDestruction;          // "generic_destruction"

extern const SoundEntry deconstructionSound;  // "nanite_deconstruction.wav" 1.0, 30.0
extern const SoundEntry jammedLoopSound;      // "equipment_grenade_jammer_active2.wav" 0.75, 30.0
extern const SoundEntry
    burningLoopSound;                    // "equipment_plasma_grenade_continous_burn.wav" 0.6, 20.0
extern const SoundEntry flameLoopSound;  // "flamer_flame_loop2.wav" 0.9, 20.0

extern const Vector3d zeroVector;    // (0, 0, 0)
extern const Vector3d markerOffset;  // (0, 0, 2.0)

}  // namespace client_object_atoms
