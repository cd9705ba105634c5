#pragma once
#include <array>
#include <cstdint>
#include <map>

#include "core/math/Vector3d.h"

// The turns and slides a vehicle gathers for the bones of its main mesh
// between two clock ticks: each bone's sums, written to the mesh once per
// tick. The root bone (0) is never overridden.
class VehicleBoneOverrides {
public:
    struct Entry {
        std::array<int32_t, 3> rotation{};
        Vector3d translation;
        bool changed = false;
    };

    // Every entry's sums start again from nothing; the bones keep their
    // entries.
    void ClearSums();
    // A bone the vehicle turns or slides gets its entry (no bone: -1, and
    // the root, are left alone).
    void Register(int32_t bone) { (void)EntryOf(bone); }
    void AddRotation(int32_t bone, const std::array<int32_t, 3>& rotation);
    void ReplaceRotation(int32_t bone, const std::array<int32_t, 3>& rotation);
    void AddTranslation(int32_t bone, const Vector3d& offset);
    // Null for a bone without an entry.
    const Entry* Find(int32_t bone) const;
    // Each changed entry once, in bone order; afterwards no entry is
    // changed and the sums start again.
    template <class Apply>
    void TakeChanged(Apply&& apply) {
        for (auto& [bone, entry] : mEntries) {
            if (entry.changed) {
                apply(bone, entry);
            }
        }
        ClearSums();
    }
    size_t GetEntryCount() const { return mEntries.size(); }

private:
    Entry* EntryOf(int32_t bone);

    std::map<int32_t, Entry> mEntries;
};
