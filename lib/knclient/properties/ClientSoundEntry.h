#pragma once
#include "core/text/StringRef.h"
#include "knobjects/shared/properties/Properties.h"

// The client's reading of the shared SoundEntry: name, volume (first) and
// audible range in world units (second).
inline SoundEntry MakeSoundEntry(float volume, float range) {
    return SoundEntry{StringRef::EmptyName(), volume, range};
}
