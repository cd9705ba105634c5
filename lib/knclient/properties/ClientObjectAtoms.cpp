/*
 * Defines the client object's shared constants, which are filled from top to bottom while the
 * program starts. The order between source files is not fixed, so the initialiser of a global
 * elsewhere must not read them.
 */
#include "knclient/properties/ClientObjectAtoms.h"

namespace client_object_atoms {

const StringRef none = InternName("none");
const StringRef isHackedSound = InternName("is_hacked.wav");
const StringRef isTargetedSound = InternName("is_targeted.wav");
const StringRef spawnObjectCompletedEffect = InternName("spawn_object_completed_effect");
const StringRef explosionName = InternName("explosionname");
const StringRef empBurn = InternName("emp_burn");
const StringRef genericDestruction = InternName("generic_destruction");

// The values follow the order of the SoundEntry fields: the name, then the two numbers.
const SoundEntry deconstructionSound{InternName("nanite_deconstruction.wav"), 1.0f, 30.0f};
const SoundEntry jammedLoopSound{InternName("equipment_grenade_jammer_active2.wav"), 0.75f, 30.0f};
const SoundEntry burningLoopSound{InternName("equipment_plasma_grenade_continous_burn.wav"), 0.6f,
                                  20.0f};
const SoundEntry flameLoopSound{InternName("flamer_flame_loop2.wav"), 0.9f, 20.0f};

const Vector3d zeroVector(0.0f, 0.0f, 0.0f);
const Vector3d markerOffset(0.0f, 0.0f, 2.0f);

}  // namespace client_object_atoms
