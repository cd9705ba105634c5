#pragma once
#include "game_engine/Engine3d.h"

namespace engine3d {

// Undoes Engine3d::SuppressAnimRot for every bone of a mesh sequence: its
// animations turn the sampled positions of its bones again.  A bad handle is
// logged and changes nothing.
void RestoreAnimRot(Engine3d& engine, E3DHandle sequence);

}  // namespace engine3d
