/*
 * Finds the centre of a squad in two passes. GetSquadCenter gathers position and weight of the
 * members in the leader's zone, takes their weighted mean, then drops the entry farthest from it
 * and takes the mean again. The caller's array is written only at the end, so each early return
 * leaves it as it was.
 */
#include "knshare/social/SquadExperienceManager.h"

#include <algorithm>
#include <vector>

#include "core/FileLocal.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"

namespace {
namespace FILE_LOCAL {
struct Entry {
    float x = 0.0f;
    float y = 0.0f;
    float weight = 1.0f;
    float weightedDistance = 0.0f;
};

// Centre of the first `count` entries; false when their weights add to 0.
bool Centre(const std::vector<Entry>& entries, size_t count, float centre[2]) {
    float sumX = 0.0f;
    float sumY = 0.0f;
    float sumWeight = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        sumX += entries[i].weight * entries[i].x;
        sumY += entries[i].weight * entries[i].y;
        sumWeight += entries[i].weight;
    }
    // Returns before centre is written, so a caller keeps the value it had.
    if (sumWeight == 0.0f) {
        return false;
    }
    centre[0] = sumX / sumWeight;
    centre[1] = sumY / sumWeight;
    return true;
}

void WeighDistances(std::vector<Entry>& entries, const float centre[2]) {
    for (Entry& entry : entries) {
        const float dx = entry.x - centre[0];
        const float dy = entry.y - centre[1];
        // This is (weight x distance) squared, which sorts the same without a square root: weight
        // 2 at distance 3 gives 4 x 9 = 36.
        entry.weightedDistance = entry.weight * entry.weight * (dx * dx + dy * dy);
    }
}
}  // namespace FILE_LOCAL
}  // namespace

void SquadExperienceManager::GetSquadCenter(const Squad& squad, float center[2]) {
    const SquadMember* leader = squad.GetMember(0);
    if (leader == nullptr) {
        return;
    }
    std::vector<FILE_LOCAL::Entry> entries;
    for (int32_t slot = 0; slot < Squad::kMemberSlots; ++slot) {
        const SquadMember* member = squad.GetMember(slot);
        if (member == nullptr || member->GetZone() != leader->GetZone()) {
            continue;
        }
        float xy[2] = {0.0f, 0.0f};
        member->GetPosition2D(xy);
        entries.push_back({xy[0], xy[1], member->GetFormationWeight(), 0.0f});
    }
    float result[2];
    // Weights of zero everywhere give no centre rather than a division by 0.
    if (entries.empty() || !FILE_LOCAL::Centre(entries, entries.size(), result)) {
        return;
    }
    FILE_LOCAL::WeighDistances(entries, result);
    // Two entries balance around their mean with equal weighted distances, so neither stands out
    // to be dropped.
    if (entries.size() > 2) {
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.weightedDistance < b.weightedDistance;
        });
        // Sorting put the farthest entry last, and count - 1 skips it. With weight 1 at x = 0, 2
        // and 10 the first mean is 4, 10 is dropped and the result is 1. If the remaining weights
        // add to 0, the first mean stands.
        if (FILE_LOCAL::Centre(entries, entries.size() - 1, result)) {
            FILE_LOCAL::WeighDistances(entries, result);
        }
    }
    center[0] = result[0];
    center[1] = result[1];
}
