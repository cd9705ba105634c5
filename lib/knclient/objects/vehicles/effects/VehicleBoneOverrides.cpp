/*
 * Sums turns and slides per bone in an ordered map, and TakeChanged later hands out the changed
 * sums and clears them.
 */
#include "knclient/objects/vehicles/effects/VehicleBoneOverrides.h"

void VehicleBoneOverrides::ClearSums() {
    for (auto& [bone, entry] : mEntries) {
        (void)bone;
        entry = Entry{};
    }
}

VehicleBoneOverrides::Entry* VehicleBoneOverrides::EntryOf(int32_t bone) {
    // operator[] inserts a zero entry on a bone's first use. std::map never moves its elements, so
    // the pointer stays valid while other bones are added.
    return bone > 0 ? &mEntries[bone] : nullptr;
}

void VehicleBoneOverrides::AddRotation(int32_t bone, const std::array<int32_t, 3>& rotation) {
    if (Entry* entry = EntryOf(bone)) {
        for (size_t axis = 0; axis < 3; ++axis) {
            entry->rotation[axis] += rotation[axis];
        }
        entry->changed = true;
    }
}

void VehicleBoneOverrides::ReplaceRotation(int32_t bone, const std::array<int32_t, 3>& rotation) {
    if (Entry* entry = EntryOf(bone)) {
        // Drops whatever this bone had summed since the last clear; a later AddRotation adds to
        // the new value.
        entry->rotation = rotation;
        entry->changed = true;
    }
}

void VehicleBoneOverrides::AddTranslation(int32_t bone, const Vector3d& offset) {
    if (Entry* entry = EntryOf(bone)) {
        entry->translation =
            Vector3d(entry->translation.x + offset.x, entry->translation.y + offset.y,
                     entry->translation.z + offset.z);
        entry->changed = true;
    }
}

const VehicleBoneOverrides::Entry* VehicleBoneOverrides::Find(int32_t bone) const {
    const auto it = mEntries.find(bone);
    return it != mEntries.end() ? &it->second : nullptr;
}
