#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"

// The shared part of one training mission record: who may run it and where.
class MissionData {
public:
    // Certification numbers 0..45.
    static constexpr size_t kCertificationBits = 46;

    explicit MissionData(StringRef name) : mName(name) {}
    virtual ~MissionData() = default;
    MissionData(const MissionData&) = delete;
    MissionData& operator=(const MissionData&) = delete;

    StringRef mName;
    uint32_t mVersion = 0;
    // The player's empire must equal it, unless it is 3 (any empire).
    int32_t mEmpire = 3;
    std::vector<StringRef> mPrerequisites;
    uint32_t mBattleRank = 1;
    uint32_t mCommandRank = 0;
    std::bitset<kCertificationBits> mCertifications;
    std::vector<int32_t> mAwards;
    // Empty: open in every zone.
    std::vector<int32_t> mZones;
};
